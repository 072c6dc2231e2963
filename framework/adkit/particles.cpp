// The particle emitter (framework/adkit/particles.h): the factory with its defaults and its
// two refusals, the paced births, the motion and fade from the host clock, and the one-call
// draw through the program shared by every emitter. Application thread, GL context current.
#include "framework/adkit/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "framework/adkit/faded_program.h"
#include "framework/core/documents_path.h"
#include "framework/core/frame_time.h"
#include "framework/core/gl_state.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/matrix2.h"
#include "framework/core/object.h"
#include "framework/core/random.h"
#include "framework/core/zipfile.h"
#include "framework/draw/effect_helper2.h"
#include "framework/draw/picture.h"
#include "platform/platform.h"

namespace zt::adkit {
namespace {

struct particle_program : faded_program {
  GLint projection = -1, view = -1, model = -1, alpha = -1, texture = -1;
};

particle_program buildProgram() {
  particle_program p;
  static_cast<faded_program&>(p) = loadFadedProgram("particles program", "particle.vert", "particle.frag",
                                                    {"u_projection", "u_view", "u_model", "u_alpha", "u_texture"});
  p.projection = p.record.handle("u_projection");
  p.view = p.record.handle("u_view");
  p.model = p.record.handle("u_model");
  p.alpha = p.record.handle("u_alpha");
  p.texture = p.record.handle("u_texture");
  return p;
}

const particle_program& program() {
  static ProgramSlot<particle_program> slot(buildProgram);
  return slot.get();
}

// splitmix64: small, fast, and the same sequence on every host.
std::uint64_t mix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A finite setting or its default; a NaN from a caller must not reach the particles.
double finiteOr(const std::optional<double>& value, double fallback) {
  return value && std::isfinite(*value) ? *value : fallback;
}

}  // namespace

double emitterRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }

particle_emitter::particle_emitter(GlTexture texture, std::uint64_t seed)
    : texture_(std::move(texture)), random_(seed) {}

double particle_emitter::nextRandom() { return static_cast<double>(mix(random_) >> 11) * 0x1.0p-53; }

void particle_emitter::start() {
  const double now = host::nowMs();
  started_ = true;
  timestamp = now;
  particleCreationTimestamp = now;
  paceStartMs_ = now;
  paceBirths_ = 0;
  paceRate_ = std::isfinite(emitter.frequency) ? emitter.frequency : 0;
  const int burst = std::clamp(initialParticleCount, 0, kParticleLimit);
  for (int k = 0; k < burst; ++k) spawn(now);
}

bool particle_emitter::makeRoom() {
  if (live_ < static_cast<int>(particleData.size())) return true;
  if (particleData.size() >= static_cast<size_t>(kParticleLimit)) return false;
  const size_t grown = std::min(particleData.size() * 2, static_cast<size_t>(kParticleLimit));
  particleData.resize(grown);
  vertices_.resize(grown * 6 * 5);
  return true;
}

void particle_emitter::spawn(double nowMs) {
  if (!makeRoom()) return;
  for (ParticleData& p : particleData) {
    if (p.live) continue;
    const emitter_settings& e = emitter;
    const double along = (nextRandom() * 2 - 1) * e.radius;
    double bx = e.x, by = e.y;
    if (e.shape == emitter_shape::line) {
      // Across the emission direction.
      bx += -std::sin(e.angle) * along;
      by += std::cos(e.angle) * along;
    } else {
      const double r = e.radius * std::sqrt(nextRandom());
      const double turn = nextRandom() * 2 * std::numbers::pi;
      bx += r * std::cos(turn);
      by += r * std::sin(turn);
    }
    const double direction = e.angle + (nextRandom() * 2 - 1) * e.angleVariation;
    const double speed = (e.speed + (nextRandom() * 2 - 1) * e.speedVariation) / kFrameMs;
    p.x0 = p.x = static_cast<float>(bx);
    p.y0 = p.y = static_cast<float>(by);
    p.vx = static_cast<float>(std::cos(direction) * speed);
    p.vy = static_cast<float>(std::sin(direction) * speed);
    p.bornMs = nowMs;
    p.alpha = 1;
    p.live = true;
    ++live_;
    return;
  }
}

void particle_emitter::update() {
  if (!started_) return;
  const double now = host::nowMs();
  timestamp = now;
  const emitter_settings& e = emitter;
  for (ParticleData& p : particleData) {
    if (!p.live) continue;
    const double age = now - p.bornMs;
    if (age >= e.lifespan) {
      p.live = false;
      --live_;
      continue;
    }
    p.x = static_cast<float>(p.x0 + p.vx * age);
    p.y = static_cast<float>(p.y0 + p.vy * age);
    const double left = e.lifespan - age;
    p.alpha = e.fadeoutTime > 0 && left < e.fadeoutTime ? static_cast<float>(left / e.fadeoutTime) : 1.0f;
  }
  // Births at the paced rate, counted from the stream's start rather than summed period by
  // period, so a run repeats exactly whatever the clock's value when the stream began; a long
  // pause (the ad not drawn) gives at most one life's worth.
  const double rate = std::isfinite(e.frequency) ? e.frequency : 0;
  if (rate <= 0 || rate != paceRate_) {
    paceRate_ = rate;
    paceStartMs_ = now;
    paceBirths_ = 0;
    particleCreationTimestamp = now;
    if (rate <= 0) return;
  }
  const double period = 1000.0 / rate;
  const auto dueTotal = static_cast<long long>(std::floor((now - paceStartMs_) * rate / 1000.0));
  long long due = dueTotal - paceBirths_;
  if (due < 1) return;
  const auto lifeWorth = static_cast<long long>(
      std::min<double>(kParticleLimit, std::max(1.0, std::ceil(rate * std::max(e.lifespan, 0.0) / 1000.0))));
  if (due > lifeWorth) {
    paceBirths_ = dueTotal - lifeWorth;  // the missed ones are not made up for
    due = lifeWorth;
  }
  for (long long k = 0; k < due && live_ < kParticleLimit; ++k) spawn(now);
  paceBirths_ += due;
  particleCreationTimestamp = paceStartMs_ + static_cast<double>(paceBirths_) * period;
}

int particle_emitter::draw(const object& node, double alpha) {
  if (!texture_.get() || live_ == 0) return 0;
  const particle_program& prog = program();
  if (!prog.record.program) return 0;
  // Emitter units (half the screen width) to the node's model space.
  const double unit = node.translateScale;
  MatrixTable model = node.modelMatrix;
  matrix2::scale(model, unit, unit, 1);
  Mat4 model4;
  mat4::set(model4, model.cols);
  const float half = static_cast<float>(emitter.size / screenWidth);
  size_t n = 0;
  for (const ParticleData& p : particleData) {
    if (!p.live) continue;
    const float corners[6][4] = {{p.x - half, p.y - half, 0, 1}, {p.x + half, p.y - half, 1, 1},
                                 {p.x - half, p.y + half, 0, 0}, {p.x - half, p.y + half, 0, 0},
                                 {p.x + half, p.y - half, 1, 1}, {p.x + half, p.y + half, 1, 0}};
    for (const auto& c : corners) {
      float* v = &vertices_[n];
      v[0] = c[0];
      v[1] = c[1];
      v[2] = c[2];
      v[3] = c[3];
      v[4] = p.alpha;
      n += 5;
    }
  }
  gl_state::useProgram(prog.record.program);
  gl_state::blendFunc(GL_ONE, blendFuncTargetMode);
  // A sprite has no back: seen turned over (a flip ad's side) it still shows.
  gl_state::setEnabled(GL_CULL_FACE, false);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  glUniform1i(prog.texture, 0);
  glUniform1f(prog.alpha, static_cast<float>(alpha));
  glUniformMatrix4fv(prog.projection, 1, GL_FALSE, node.projectionMat4.data());
  glUniformMatrix4fv(prog.view, 1, GL_FALSE, node.viewMat4->data());
  glUniformMatrix4fv(prog.model, 1, GL_FALSE, model4.data());
  drawFadedTriangles(prog, vertices_.data(), 2, static_cast<GLsizei>(n / 5));
  gl_state::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  return 1;
}

emitter_result makeParticleEmitter(const particle_properties& props) {
  emitter_result out;
  if (!props.image) {
    out.message = "Texture has not been specified";
    log(out.message);
    return out;
  }
  const std::string& name = *props.image;
  const bool inDocuments = !zipfile && host::platform().files->documentExists(name);
  const loaded_picture picture = inDocuments ? loadPicture(picture_source(documents_path{name}), "particles", false)
                                             : loadPicture(picture_source(name), "particles", false);
  if (!picture.bitmap) {
    out.message = "Could not load bitmap: '" + name + "'";
    log(out.message);
    return out;
  }
  GlTexture texture = createTexture(*picture.bitmap, picture.identifier);
  setPictureTextureParameters(texture.get());
  // One draw from the app's seeded stream seeds the emitter's own, so a run repeats exactly
  // and the particles' many draws do not move everyone else's.
  const auto seed = static_cast<std::uint64_t>(random::uniform() * 0x1.0p53);
  auto e = std::make_unique<particle_emitter>(std::move(texture), seed);
  e->initialParticleCount = props.initialParticleCount.value_or(0);
  e->blendFuncTargetMode = props.blendFuncTargetMode.value_or(GL_ONE_MINUS_SRC_ALPHA);
  emitter_settings& s = e->emitter;
  s.frequency = finiteOr(props.frequency, 380);
  s.x = finiteOr(props.x, 0);
  s.y = finiteOr(props.y, 0);
  s.angle = emitterRadians(finiteOr(props.angle, 0));
  s.angleVariation = emitterRadians(finiteOr(props.angleVariation, kDefaultAngleVariationDegrees));
  s.radius = finiteOr(props.radius, 0.1);
  s.shape = props.shape.value_or(emitter_shape::circle);
  s.size = finiteOr(props.size, 30);
  s.speed = finiteOr(props.speed, 0.005);
  s.speedVariation = finiteOr(props.speedVariation, 0.001);
  s.lifespan = finiteOr(props.lifespan, 1000);
  s.fadeoutTime = finiteOr(props.fadeoutTime, 300);
  out.emitter = std::move(e);
  return out;
}

}  // namespace zt::adkit

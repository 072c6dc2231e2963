// The cost of the two heaviest effect ads per frame, built by their real templates from a
// package held in memory: the particle splash (two emitters of 100 particles at most, one
// draw call each) and the falling sprites at their largest count (500 texture-sharing
// sprites, each tweened and drawn from both sides, in one batched call), each beside a flat
// loop that issues the draws the nodes would issue one by one, from arrays captured from
// them, without the scene graph. The viewport
// is 1 x 1 so that rasterisation does not hide the CPU cost. Counters: particles or sprites
// per frame, draw calls per frame, heap allocations per frame. Each fails on a GL error or
// when its counts are not what the ad draws at its heaviest. Application thread.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/falling_sprites.h"
#include "ads/falling_sprites_batch.h"
#include "ads/particle_splash.h"
#include "bench/support/alloc_counter.h"
#include "bench/support/bench_host.h"
#include "framework/core/gl_state.h"
#include "framework/core/globals.h"
#include "framework/core/random.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/core/zipfile.h"
#include "framework/draw/image_ref.h"
#include "host/common/png.h"
#include "platform/zip.h"

namespace {

// A package held in memory.
class MemoryPackage : public zt::host::ZipArchive {
 public:
  void put(const std::string& name, std::string bytes) {
    entries_.push_back(name);
    bytes_[name] = std::move(bytes);
  }
  const std::vector<std::string>& entries() const override { return entries_; }
  std::optional<std::string> read(std::string_view name) const override {
    const auto it = bytes_.find(std::string(name));
    if (it == bytes_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::vector<std::string> entries_;
  std::map<std::string, std::string> bytes_;
};

// A w x h PNG of one colour, encoded by the app's own writer.
std::string pngBytes(int w, int h, uint8_t grey, uint8_t alpha) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, grey);
  for (size_t a = 3; a < rgba.size(); a += 4) rgba[a] = alpha;
  const std::string path = "/tmp/zt_ad_particles_bench_" + std::to_string(::getpid()) + ".png";
  if (!zt::host::writePng(path, w, h, rgba)) return {};
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  std::remove(path.c_str());
  return out.str();
}

struct Bench {
  zt::host::HeadlessHost& host = zt::bench::benchHost({.widthPx = 16, .heightPx = 16});
  std::shared_ptr<zt::object> root;

  // Builds template `md5` from `package` and draws `warmFrames` frames.
  void setUp(const char* md5, const MemoryPackage& package, int warmFrames) {
    zt::host::install(host.services());
    zt::layoutOffset = {0, 0};
    zt::layoutWidth = 1;
    zt::layoutHeight = 1;
    zt::particles::registerParticleSplashAd();
    zt::sprites::registerFallingSpritesAd();
    zt::random::seed(1);
    root = zt::object::create("root");
    {
      const zt::ZipfileScope open(package);
      root->add(zt::createComponent(std::string("ads/") + md5));
    }
    zt::scene::instance().openScene(root);
    for (int i = 0; i < warmFrames; ++i) frame();
  }
  void frame() {
    host.frame();
    zt::scene::instance().draw();
    glFinish();
  }
  zt::object& ad() { return *root->children.at(0); }
  ~Bench() {
    root.reset();
    zt::scene::destroyInstance();
  }
};

MemoryPackage splashPackage() {
  MemoryPackage p;
  p.put("splash.jpg", pngBytes(48, 85, 40, 255));
  p.put("lumi.png", pngBytes(32, 32, 255, 160));
  return p;
}

MemoryPackage spritesPackage() {
  MemoryPackage p;
  const nlohmann::json values = {
      {"bg", "bg.jpg"},    {"flake", "Flake.png"}, {"bowl", "buwl.png"}, {"gradient", "Gradient.png"},
      {"flakecount", 500}, {"flaktetime", 10000},  {"flakeaddspeed", 0}};
  p.put("settings.json", nlohmann::json{{"values", values}}.dump());
  p.put("bg.jpg", pngBytes(48, 85, 40, 255));
  p.put("Flake.png", pngBytes(40, 40, 230, 255));
  p.put("buwl.png", pngBytes(300, 160, 120, 255));
  p.put("Gradient.png", pngBytes(12, 21, 0, 60));
  return p;
}

zt::particles::particle_layer& layerOf(Bench& b) {
  return dynamic_cast<zt::particles::particle_layer&>(*b.ad().children.at(1));
}
int liveParticles(zt::particles::particle_layer& layer) {
  int n = 0;
  for (const auto& e : layer.emitters()) n += e->liveCount();
  return n;
}

// ---- Particle splash ----

// 3 s of frames: the first stream full (100), the second near its steady 100.
constexpr int kSplashWarmFrames = 200;

void BM_ParticleSplashSceneGraph(benchmark::State& state) {
  Bench b;
  b.setUp(zt::particles::kParticleSplashMd5, splashPackage(), kSplashWarmFrames);
  zt::particles::particle_layer& layer = layerOf(b);
  const long before = zt::bench::allocationCount();
  long frames = 0, particles = 0, calls = 0;
  for (auto _ : state) {
    b.frame();
    ++frames;
    particles += liveParticles(layer);
    calls += layer.lastDrawCalls();
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(zt::bench::allocationCount() - before) / frames : 0;
  state.counters["particles_per_frame"] = frames ? static_cast<double>(particles) / frames : 0;
  state.counters["draw_calls_per_frame"] = frames ? static_cast<double>(calls) / frames : 0;
  if (zt::bench::glWorkSucceeded(state))
    zt::bench::workSucceeded(state, frames == 0 || (particles / frames >= 180 && calls == 2 * frames),
                             "drawing both full streams");
}
BENCHMARK(BM_ParticleSplashSceneGraph)->Unit(benchmark::kMicrosecond);

// The same emitters updated and drawn in the container's frame, with the state the director
// sets before the container draws, and no traversal.
void BM_ParticleSplashFlatLoop(benchmark::State& state) {
  Bench b;
  b.setUp(zt::particles::kParticleSplashMd5, splashPackage(), kSplashWarmFrames);
  zt::particles::particle_layer& layer = layerOf(b);
  long frames = 0, particles = 0, calls = 0;
  for (auto _ : state) {
    b.host.frame();
    glViewport(0, 0, 1, 1);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    zt::gl_state::invalidate();
    for (const auto& e : layer.emitters()) e->update();
    for (const auto& e : layer.emitters()) calls += e->draw(layer, 1);
    glFinish();
    ++frames;
    particles += liveParticles(layer);
  }
  state.counters["particles_per_frame"] = frames ? static_cast<double>(particles) / frames : 0;
  state.counters["draw_calls_per_frame"] = frames ? static_cast<double>(calls) / frames : 0;
  if (zt::bench::glWorkSucceeded(state))
    zt::bench::workSucceeded(state, frames == 0 || (particles / frames >= 180 && calls == 2 * frames),
                             "drawing both full streams");
}
BENCHMARK(BM_ParticleSplashFlatLoop)->Unit(benchmark::kMicrosecond);

// ---- Falling sprites ----

// One sprite a frame at an interval of 0: all 500 after 500 frames.
constexpr int kSpritesWarmFrames = 520;
constexpr int kSprites = zt::sprites::kMostSprites;

zt::object& spriteContainer(Bench& b) { return *b.ad().children.at(1); }

void BM_FallingSpritesSceneGraph(benchmark::State& state) {
  Bench b;
  b.setUp(zt::sprites::kFallingSpritesMd5, spritesPackage(), kSpritesWarmFrames);
  const auto& layer = dynamic_cast<const zt::sprites::sprite_layer&>(spriteContainer(b));
  const long before = zt::bench::allocationCount();
  long frames = 0, sprites = 0, calls = 0;
  for (auto _ : state) {
    b.frame();
    ++frames;
    sprites += layer.batch().lastSprites();
    calls += layer.batch().lastDrawCalls() + 3;  // and the backdrop, the overlay, the bowl
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(zt::bench::allocationCount() - before) / frames : 0;
  state.counters["sprites_per_frame"] = frames ? static_cast<double>(sprites) / frames : 0;
  state.counters["draw_calls_per_frame"] = frames ? static_cast<double>(calls) / frames : 0;
  if (zt::bench::glWorkSucceeded(state))
    zt::bench::workSucceeded(state, frames == 0 || sprites == frames * kSprites, "drawing all sprites");
}
BENCHMARK(BM_FallingSpritesSceneGraph)->Unit(benchmark::kMicrosecond);

// One draw as an image_ref issues it on its own (what each sprite drew before the batch),
// captured after the scene graph has drawn.
struct FlatDraw {
  GLuint program, texture;
  GLint uTexture, uAlpha, uBlackness, uProjection, uView, uModel, aPosition, aTexCoord;
  float alpha;
  zt::Mat4 projection, view, model;
};

void BM_FallingSpritesFlatLoop(benchmark::State& state) {
  Bench b;
  b.setUp(zt::sprites::kFallingSpritesMd5, spritesPackage(), kSpritesWarmFrames);
  std::vector<FlatDraw> draws;
  for (const auto& child : spriteContainer(b).children) {
    const auto& n = static_cast<const zt::image_ref&>(*child);
    const zt::GlProgramRecord* r = n.glProgram;
    draws.push_back({r->program, n.texture_id, r->handle("u_texture"), r->handle("u_alpha"), r->handle("u_blackness"),
                     r->handle("u_projection"), r->handle("u_view"), r->handle("u_model"), r->a_position_handle,
                     r->a_tex_coordinate_handle, static_cast<float>(n.absolutealpha()), n.projectionMat4, *n.viewMat4,
                     n.quadModelMat4});
  }
  long frames = 0;
  for (auto _ : state) {
    b.host.frame();
    glViewport(0, 0, 1, 1);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // the sprites are drawn from both sides
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(draws.empty() ? 0 : draws.front().program);
    for (const FlatDraw& d : draws) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, d.texture);
      glUniform1i(d.uTexture, 0);
      glUniform1f(d.uAlpha, d.alpha);
      if (d.uBlackness >= 0) glUniform1f(d.uBlackness, 1);
      glUniformMatrix4fv(d.uProjection, 1, GL_FALSE, d.projection.data());
      glUniformMatrix4fv(d.uView, 1, GL_FALSE, d.view.data());
      glUniformMatrix4fv(d.uModel, 1, GL_FALSE, d.model.data());
      glBindBuffer(GL_ARRAY_BUFFER, 0);
      glEnableVertexAttribArray(static_cast<GLuint>(d.aPosition));
      glEnableVertexAttribArray(static_cast<GLuint>(d.aTexCoord));
      glVertexAttribPointer(static_cast<GLuint>(d.aPosition), 2, GL_FLOAT, GL_FALSE, 16, zt::kUnitQuad);
      glVertexAttribPointer(static_cast<GLuint>(d.aTexCoord), 2, GL_FLOAT, GL_FALSE, 16, zt::kUnitQuad + 2);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glFinish();
    ++frames;
  }
  zt::gl_state::invalidate();
  state.counters["sprites_per_frame"] = static_cast<double>(draws.size());
  state.counters["draw_calls_per_frame"] = static_cast<double>(draws.size());
  if (zt::bench::glWorkSucceeded(state))
    zt::bench::workSucceeded(state, static_cast<int>(draws.size()) == kSprites, "capturing all sprites");
}
BENCHMARK(BM_FallingSpritesFlatLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

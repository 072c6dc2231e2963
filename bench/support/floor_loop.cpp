// The floor loop (see floor_loop.h). Application thread, GL context current.
#include "bench/support/floor_loop.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace zt::bench {
namespace {

// The unit quad as a band across the screen from u_from to u_to (0 the bottom edge, 1 the top).
constexpr const char* kVertex =
    "attribute vec2 a_position;\n"
    "attribute vec2 a_tex_coordinate;\n"
    "uniform float u_from;\n"
    "uniform float u_to;\n"
    "varying vec2 v_uv;\n"
    "void main() {\n"
    "  v_uv = a_tex_coordinate;\n"
    "  float y = mix(u_from, u_to, a_tex_coordinate.y);\n"
    "  gl_Position = vec4(a_position.x, y * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";
// Multiplying the whole colour by u_alpha leaves it premultiplied, as the blend function in frame
// expects.
constexpr const char* kTextured =
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_alpha;\n"
    "varying vec2 v_uv;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_uv) * u_alpha; }\n";
// A rectangle's fill: one colour from uniforms, as the app's rectangles draw.
constexpr const char* kFlat =
    "precision mediump float;\n"
    "uniform float u_alpha;\n"
    "uniform vec3 u_colour;\n"
    "void main() { gl_FragColor = vec4(u_colour, 1.0) * u_alpha; }\n";

}  // namespace

// Runs once, from the first frame: made_ is set before anything can fail, so a failed build is not
// tried again. Returns false when a program does not load or GL reports an error.
bool FloorLoop::make() {
  made_ = true;
  auto load = [](const char* fragment, std::vector<std::string> uniforms) -> std::optional<Program> {
    // Both programs get the three uniforms that fill and frame set; their handles are kept so that
    // no band needs a lookup.
    uniforms.insert(uniforms.end(), {"u_alpha", "u_from", "u_to"});
    effect_helper2::Loaded loaded =
        effect_helper2::loadProgram(kVertex, fragment, {"a_position", "a_tex_coordinate"}, uniforms);
    if (!loaded.record) {
      std::fprintf(stderr, "floor loop: %s\n", loaded.message.c_str());
      return std::nullopt;
    }
    Program p{.record = std::move(*loaded.record)};
    p.alpha = p.record.handle("u_alpha");
    p.from = p.record.handle("u_from");
    p.to = p.record.handle("u_to");
    return p;
  };
  flat_ = load(kFlat, {"u_colour"});
  textured_ = load(kTextured, {"u_texture"});
  if (!flat_ || !textured_) return false;
  // A picture with detail in every texel, as a photograph's: the sampler does real work.
  constexpr int kSide = 512;
  std::vector<uint8_t> texels(static_cast<size_t>(kSide) * kSide * 4);
  // The fixed seed gives the same picture in each run. A colour channel is seven bits of the
  // generator, 0 to 127, plus 64, so it lies between 64 and 191 and cannot be mistaken for the
  // clear's black.
  uint32_t seed = 12345;
  for (size_t i = 0; i < texels.size(); i += 4) {
    seed = seed * 1664525u + 1013904223u;
    texels[i] = static_cast<uint8_t>(64 + (seed >> 25));
    texels[i + 1] = static_cast<uint8_t>(64 + (seed >> 18 & 127));
    texels[i + 2] = static_cast<uint8_t>(64 + (seed >> 11 & 127));
    texels[i + 3] = 255;
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // The default minifying filter needs mipmaps; with only level 0 uploaded the texture would be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // glUniform calls act on the program in use, so each program is bound before its constants are
  // set; they stay with it for later frames.
  glUseProgram(flat_->record.program);
  glUniform3f(flat_->record.handle("u_colour"), 0.3f, 0.45f, 0.6f);
  glUseProgram(textured_->record.program);
  glUniform1i(textured_->record.handle("u_texture"), 0);
  return glGetError() == GL_NO_ERROR;
}

// Draws bands upward from cursor_, which carries over from one part to the next. With cursor_ at
// 0.75 and layers at 0.5 it draws 0.75 to 1, wraps, draws 0 to 0.25 and leaves cursor_ at 0.25.
void FloorLoop::fill(const Program& p, double layers) {
  if (layers <= 0) return;
  glUseProgram(p.record.program);
  // Bands thinner than a row draw no pixel; the loop ends on them.
  while (layers > 1e-6) {
    const double to = std::min(1.0, cursor_ + layers);
    glUniform1f(p.from, static_cast<float>(cursor_));
    glUniform1f(p.to, static_cast<float>(to));
    effect_helper2::drawQuad(p.record);
    layers -= to - cursor_;
    cursor_ = to >= 1 ? 0 : to;
  }
}

void FloorLoop::frame(int widthPx, int heightPx, const Fill& parts) {
  if (!made_ && !make()) ok_ = false;
  if (!ok_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, widthPx, heightPx);
  // A scissor rectangle left on would clip both the clear and the bands.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  cursor_ = 0;
  glDisable(GL_BLEND);
  for (const Program* p : {&*flat_, &*textured_}) {
    glUseProgram(p->record.program);
    glUniform1f(p->alpha, 1.0f);
  }
  fill(*flat_, parts.opaqueFlat);
  fill(*textured_, parts.opaqueTextured);
  glEnable(GL_BLEND);
  // With u_alpha at 0.5 half of what lies beneath remains: the flat colour's red of 0.3 over black
  // gives 0.15.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Program* p : {&*flat_, &*textured_}) {
    glUseProgram(p->record.program);
    glUniform1f(p->alpha, 0.5f);
  }
  fill(*flat_, parts.blendedFlat);
  fill(*textured_, parts.blendedTextured);
  glFinish();
  // The bottom row holds what was drawn whenever anything was, never the clear's black.
  uint8_t seen[4] = {0, 0, 0, 0};
  glReadPixels(widthPx / 2, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, seen);
  const bool drawn = seen[0] != 0 || seen[1] != 0 || seen[2] != 0;
  // Black counts as a failure only when the parts add up to a pixel row: at height 854, 0.001
  // layers is 0.854 rows and passes. A failure is permanent, as later frames return early.
  if (glGetError() != GL_NO_ERROR || (parts.total() * heightPx >= 1 && !drawn)) ok_ = false;
}

}  // namespace zt::bench

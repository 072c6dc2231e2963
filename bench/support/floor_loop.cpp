// The floor loop (see floor_loop.h). Application thread, GL context current.
#include "bench/support/floor_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace zt::bench {
namespace {

// The unit quad, its top edge moved down to cover `u_extent` of the screen from the bottom.
constexpr const char* kVertex =
    "attribute vec2 a_position;\n"
    "attribute vec2 a_tex_coordinate;\n"
    "uniform float u_extent;\n"
    "varying vec2 v_uv;\n"
    "void main() {\n"
    "  v_uv = a_tex_coordinate;\n"
    "  gl_Position = vec4(a_position.x, -1.0 + (a_position.y + 1.0) * u_extent, 0.0, 1.0);\n"
    "}\n";
constexpr const char* kFragment =
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_alpha;\n"
    "varying vec2 v_uv;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_uv) * u_alpha; }\n";

}  // namespace

bool FloorLoop::make() {
  made_ = true;
  effect_helper2::Loaded loaded = effect_helper2::loadProgram(kVertex, kFragment, {"a_position", "a_tex_coordinate"},
                                                              {"u_texture", "u_alpha", "u_extent"});
  if (!loaded.record) {
    std::fprintf(stderr, "floor loop: %s\n", loaded.message.c_str());
    return false;
  }
  record_ = std::move(loaded.record);
  alpha_ = record_->handle("u_alpha");
  sampler_ = record_->handle("u_texture");
  extent_ = record_->handle("u_extent");
  // A picture with detail in every texel, as a photograph's: the sampler does real work.
  constexpr int kSide = 512;
  std::vector<uint8_t> texels(static_cast<size_t>(kSide) * kSide * 4);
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
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return glGetError() == GL_NO_ERROR;
}

void FloorLoop::layer(double extent) {
  glUniform1f(extent_, static_cast<float>(extent));
  effect_helper2::drawQuad(*record_);
}

void FloorLoop::frame(int widthPx, int heightPx, double layers) {
  if (!made_ && !make()) ok_ = false;
  if (!ok_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, widthPx, heightPx);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(record_->program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glUniform1i(sampler_, 0);
  glDisable(GL_BLEND);
  glUniform1f(alpha_, 1.0f);
  layer(std::clamp(layers, 0.0, 1.0));
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUniform1f(alpha_, 0.5f);
  for (double left = layers - 1; left > 0; left -= 1) layer(std::min(left, 1.0));
  glFinish();
  // The bottom row holds the texture whenever anything was drawn, never the clear's black.
  uint8_t seen[4] = {0, 0, 0, 0};
  glReadPixels(widthPx / 2, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, seen);
  const bool drawn = seen[0] != 0 || seen[1] != 0 || seen[2] != 0;
  if (glGetError() != GL_NO_ERROR || (layers * heightPx >= 1 && !drawn)) ok_ = false;
}

}  // namespace zt::bench

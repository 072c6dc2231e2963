#include "bench/support/floor_loop.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace zt::bench {
namespace {

constexpr const char* kVertex =
    "attribute vec2 a_position;\n"
    "varying vec2 v_uv;\n"
    "void main() {\n"
    "  v_uv = a_position * 0.5 + 0.5;\n"
    "  gl_Position = vec4(a_position, 0.0, 1.0);\n"
    "}\n";
constexpr const char* kFragment =
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_alpha;\n"
    "varying vec2 v_uv;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_uv) * u_alpha; }\n";

GLuint compile(GLenum kind, const char* text) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint done = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
  if (!done) std::fprintf(stderr, "floor loop: a shader did not compile\n");
  return done ? shader : 0;
}

}  // namespace

bool FloorLoop::make() {
  made_ = true;
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
  if (!vs || !fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) return false;
  position_ = glGetAttribLocation(program_, "a_position");
  alpha_ = glGetUniformLocation(program_, "u_alpha");
  sampler_ = glGetUniformLocation(program_, "u_texture");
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
  const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return glGetError() == GL_NO_ERROR && position_ >= 0;
}

void FloorLoop::frame(int widthPx, int heightPx, int blendedLayers) {
  if (!made_ && !make()) ok_ = false;
  if (!ok_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, widthPx, heightPx);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glUniform1i(sampler_, 0);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto position = static_cast<GLuint>(position_);
  glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnableVertexAttribArray(position);
  glDisable(GL_BLEND);
  glUniform1f(alpha_, 1.0f);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUniform1f(alpha_, 0.5f);
  for (int i = 0; i < blendedLayers; ++i) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableVertexAttribArray(position);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glFinish();
  // The centre holds the texture, never the clear's black.
  uint8_t centre[4] = {0, 0, 0, 0};
  glReadPixels(widthPx / 2, heightPx / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
  if (glGetError() != GL_NO_ERROR || (centre[0] == 0 && centre[1] == 0 && centre[2] == 0)) ok_ = false;
}

}  // namespace zt::bench

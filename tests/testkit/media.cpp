/*
 * Makes colour clips with ffmpeg and reads single texels back from GL. The two halves meet in a
 * test: a clip is encoded from a list of colours, a frame of it ends up in a texture, and the
 * pixel read there is matched against the same list. The match is by nearest colour because lossy
 * encoding shifts the values a little.
 */
#include "tests/testkit/media.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <limits>

namespace zt::testkit {

bool encodeColourClip(const std::string& path, const std::vector<std::string>& colours, int width, int height, int fps,
                      int msPerColour) {
  std::string command = "ffmpeg -nostdin -y -loglevel error";
  std::string inputs;
  for (size_t i = 0; i < colours.size(); ++i) {
    // Drops the "#" for ffmpeg's 0x form and turns milliseconds into seconds: 250 becomes
    // d=0.250000.
    command += " -f lavfi -i color=c=0x" + colours[i].substr(1) + ":s=" + std::to_string(width) + "x" +
               std::to_string(height) + ":r=" + std::to_string(fps) + ":d=" + std::to_string(msPerColour / 1000.0);
    inputs += "[" + std::to_string(i) + ":v]";
  }
  command += " -filter_complex \"" + inputs + "concat=n=" + std::to_string(colours.size()) +
             ":v=1:a=0[v]\" -map \"[v]\" -c:v mpeg4 -q:v 2 -g " + std::to_string(fps) +
             " -pix_fmt yuv420p -movflags +faststart \"" + path + "\" > \"" + path + ".log\" 2>&1";
  return std::system(command.c_str()) == 0;
}

std::array<int, 4> texturePixel(unsigned texture, int x, int y) {
  // The caller's framebuffer binding is saved here and put back after the read, so a test can call
  // this between frames.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  unsigned char rgba[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &fbo);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

size_t nearestColour(const std::array<int, 4>& rgba, const std::vector<std::string>& palette) {
  size_t best = 0;
  long bestDistance = std::numeric_limits<long>::max();
  for (size_t i = 0; i < palette.size(); ++i) {
    const long c = std::strtol(palette[i].c_str() + 1, nullptr, 16);
    const long d[3] = {rgba[0] - ((c >> 16) & 0xFF), rgba[1] - ((c >> 8) & 0xFF), rgba[2] - (c & 0xFF)};
    const long distance = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // Strictly less, so the earlier of two equally near colours wins; an empty palette gives 0.
    if (distance < bestDistance) bestDistance = distance, best = i;
  }
  return best;
}

}  // namespace zt::testkit

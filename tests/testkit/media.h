// Test assets the project makes itself: short clips encoded at test time by the ffmpeg
// command line from solid colours, and read-back of a texture's pixels. Application
// thread (the read-back needs the GL context).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zt::testkit {

// Encodes a clip (MPEG-4 Part 2 in MP4) showing each colour "#RRGGBB" in turn for
// `msPerColour`, at `fps`. False when ffmpeg failed; its output is in `path` + ".log".
bool encodeColourClip(const std::string& path, const std::vector<std::string>& colours, int width, int height, int fps,
                      int msPerColour);

// RGBA of texel (x, y) of a 2D texture, read through a temporary framebuffer.
std::array<int, 4> texturePixel(unsigned texture, int x, int y);

// The index of the colour in `palette` ("#RRGGBB") nearest to `rgba`.
size_t nearestColour(const std::array<int, 4>& rgba, const std::vector<std::string>& palette);

}  // namespace zt::testkit

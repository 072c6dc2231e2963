// PNG writing for screenshots and test fixtures. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zt::host {

// Writes RGBA8 pixels, top row first, to `path` atomically. False on a failure or when
// the pixel count does not match the size.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace zt::host

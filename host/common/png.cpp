/*
 * Encodes an RGBA8 picture into memory with stb, then hands the complete bytes to the atomic file
 * writer.
 */
#include "host/common/png.h"

#include <stb/stb_image_write.h>

#include "host/common/disk_files.h"

namespace zt::host {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  // Encoding ends before the path is touched, so its failure leaves an existing file alone.
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) return false;
  return writeFileAtomically(path, png);
}

}  // namespace zt::host

// The bitmap service: decodes PNG and JPEG pictures from the application resources, the
// documents folder or bytes in memory, always into premultiplied RGBA8 with the top row
// first, and uploads a bitmap into the texture bound to GL_TEXTURE_2D. Texture names and
// their bookkeeping belong to the scene director. Application thread (decoding alone may
// run in a worker: it touches no GL).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zt::host {

// A decoded picture: width x height pixels of premultiplied RGBA8, top row first.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

class Bitmaps {
 public:
  virtual ~Bitmaps() = default;
  // Each gives nothing when the file is missing, refused, not a picture, corrupt, or
  // declares a size above the decoder's limit (checked from the header before any pixel
  // memory is allocated).
  virtual std::optional<Bitmap> decodeResource(std::string_view name) = 0;
  virtual std::optional<Bitmap> decodeDocument(std::string_view name) = 0;
  virtual std::optional<Bitmap> decodeBytes(std::string_view bytes) = 0;
  // A transparent bitmap of the given size (nothing for a size out of range).
  virtual std::optional<Bitmap> createEmpty(int width, int height) = 0;
  // glTexImage2D of the bitmap into the texture bound to GL_TEXTURE_2D, level 0.
  virtual void upload(const Bitmap& bitmap) = 0;
};

}  // namespace zt::host

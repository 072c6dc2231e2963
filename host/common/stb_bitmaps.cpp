/*
 * Turns PNG or JPEG bytes into premultiplied RGBA bitmaps and sends them to GL. Resource and
 * document reads both end in decodeBytes, which checks the size, decodes and premultiplies. A
 * blank bitmap passes the same size check, and upload fills whichever texture is bound at the
 * call.
 */
#include "host/common/stb_bitmaps.h"

#include <GLES2/gl2.h>
#include <stb/stb_image.h>

#include <climits>
#include <cstring>

#include "host/platform.h"

namespace zt::host {

namespace {
bool sizeAllowed(long w, long h) {
  // Both limits apply: 16384 x 2048 is exactly the pixel limit and passes, 16384 x 2049 does not.
  return w > 0 && h > 0 && w <= StbBitmaps::kMaxSidePx && h <= StbBitmaps::kMaxSidePx &&
         w * h <= StbBitmaps::kMaxPixels;
}
}  // namespace

void premultiply(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    if (a == 255) continue;
    // Adding 127 rounds to nearest: 255 at alpha 1 gives 382 / 255 = 1. Opaque pixels would come
    // out unchanged, hence the skip above.
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
  }
}

std::optional<Bitmap> StbBitmaps::decodeResource(std::string_view name) {
  auto bytes = platform().files->readResource(name);
  if (!bytes) return std::nullopt;
  return decodeBytes(*bytes);
}

std::optional<Bitmap> StbBitmaps::decodeDocument(std::string_view name) {
  auto bytes = platform().files->readDocument(name);
  if (!bytes) return std::nullopt;
  return decodeBytes(*bytes);
}

std::optional<Bitmap> StbBitmaps::decodeBytes(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The header alone: an absurd declared size is refused before anything is allocated.
  if (!stbi_info_from_memory(data, length, &w, &h, &channels) || !sizeAllowed(w, h)) return std::nullopt;
  // The final 4 makes stb expand grey or RGB to RGBA; channels still reports the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) return std::nullopt;
  Bitmap out;
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  premultiply(out.rgba);
  return out;
}

std::optional<Bitmap> StbBitmaps::createEmpty(int width, int height) {
  if (!sizeAllowed(width, height)) return std::nullopt;
  Bitmap out;
  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  return out;
}

void StbBitmaps::upload(const Bitmap& bitmap) {
  // GL reads width * height * 4 bytes from the bare pointer, so a shorter buffer would be read
  // past its end.
  if (bitmap.rgba.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               bitmap.rgba.data());
}

StbBitmaps& sharedBitmaps() {
  static StbBitmaps instance;
  return instance;
}

}  // namespace zt::host

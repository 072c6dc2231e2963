// The bitmap service on stb_image (Debian's libstb holds the implementation): PNG and
// JPEG, decoded to RGBA8 and premultiplied. The picture's header is read first and a size
// past the limits below is refused before pixel memory is allocated. Upload is a plain
// glTexImage2D. Application thread for upload; decoding is reentrant.
#pragma once

#include "host/bitmaps.h"

namespace zt::host {

class StbBitmaps final : public Bitmaps {
 public:
  static constexpr int kMaxSidePx = 16384;           // GL_MAX_TEXTURE_SIZE on llvmpipe
  static constexpr long kMaxPixels = 32L << 20;      // 128 MB of RGBA

  std::optional<Bitmap> decodeResource(std::string_view name) override;
  std::optional<Bitmap> decodeDocument(std::string_view name) override;
  std::optional<Bitmap> decodeBytes(std::string_view bytes) override;
  std::optional<Bitmap> createEmpty(int width, int height) override;
  void upload(const Bitmap& bitmap) override;
};

// Straight alpha to premultiplied, in place (rounded: c * a / 255).
void premultiply(std::vector<uint8_t>& rgba);

// The process's one instance, for the hosts' services().
StbBitmaps& sharedBitmaps();

}  // namespace zt::host

// The bitmap service on libpng (its simplified API) and libjpeg-turbo, chosen over
// stb_image because they measured faster (bench/decode_bench.cpp): pictures decode to
// RGBA8 and are premultiplied. The picture's header is read first and a size past the
// limits below is refused before pixel memory is allocated; a corrupt or truncated
// picture gives nothing, and one without the data for its declared size is refused before
// the whole bitmap is allocated (a JPEG's rows take memory as they arrive). Upload is a plain glTexImage2D. Application
// thread for upload; decoding is reentrant. decodeResource first takes a picture decoded
// ahead of time (early_pictures.h) when the instance was given a shelf.
#pragma once

#include "platform/bitmaps.h"

namespace zt::host {

class EarlyPictures;

class BitmapDecoder final : public Bitmaps {
 public:
  // `early` (not owned, outlives the decoder) is asked first by decodeResource.
  explicit BitmapDecoder(EarlyPictures* early = nullptr) : early_(early) {}

  static constexpr int kMaxSidePx = 16384;       // GL_MAX_TEXTURE_SIZE on llvmpipe
  static constexpr long kMaxPixels = 32L << 20;  // 128 MB of RGBA

  std::optional<Bitmap> decodeResource(std::string_view name) override;
  std::optional<Bitmap> decodeDocument(std::string_view name) override;
  std::optional<Bitmap> decodeBytes(std::string_view bytes) override;
  std::optional<Bitmap> createEmpty(int width, int height) override;
  void upload(const Bitmap& bitmap) override;

 private:
  EarlyPictures* early_;
};

// Straight alpha to premultiplied, in place (rounded: c * a / 255).
void premultiply(std::vector<uint8_t>& rgba);

// The process's one instance, for the hosts' services().
BitmapDecoder& sharedBitmaps();

}  // namespace zt::host

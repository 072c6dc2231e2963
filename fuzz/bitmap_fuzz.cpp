// PNG and JPEG pictures from memory through the bitmap service (libpng's simplified API,
// libjpeg-turbo): header checks, the size limits, decoding and premultiplying.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "host/common/bitmap_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (zt::fuzz::installQuiet(), true);
  (void)installed;
  auto bitmap = zt::host::sharedBitmaps().decodeBytes(zt::fuzz::asText(data, size));
  if (!bitmap) return 0;
  // What the texture upload relies on.
  if (bitmap->width <= 0 || bitmap->height <= 0 ||
      bitmap->rgba.size() != static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height) * 4)
    __builtin_trap();
  return 0;
}

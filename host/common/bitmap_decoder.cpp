#include "host/common/bitmap_decoder.h"

#include <GLES2/gl2.h>
#include <png.h>
// jpeglib.h needs the standard types declared first.
#include <jpeglib.h>
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include "host/common/early_pictures.h"
#include "platform/platform.h"

namespace zt::host {

namespace {

bool sizeAllowed(long w, long h) {
  return w > 0 && h > 0 && w <= BitmapDecoder::kMaxSidePx && h <= BitmapDecoder::kMaxSidePx &&
         w * h <= BitmapDecoder::kMaxPixels;
}

uint32_t bigEndian(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// libpng's simplified API decodes into one buffer of the whole picture, so a PNG that
// declares a big size is first checked for holding enough compressed data to fill it:
// deflate expands at most 1032 times, and the picture's rows need at least width x height
// x bits per pixel of it. A truncated file fails this before the bitmap is allocated.
bool pngCanFill(std::string_view bytes) {
  // IHDR is the first chunk (libpng refuses the file otherwise): 16-23 size, 24 depth, 25 type.
  if (bytes.size() < 33) return false;
  const uint64_t width = bigEndian(bytes, 16), height = bigEndian(bytes, 20);
  const auto depth = static_cast<uint64_t>(static_cast<unsigned char>(bytes[24]));
  const auto type = static_cast<unsigned char>(bytes[25]);
  const uint64_t channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
  const uint64_t needed = width * height / 8 * depth * channels;
  uint64_t compressed = 0;  // the IDAT bytes the file holds, a cut last chunk counting what is left
  for (size_t at = 8; at + 8 <= bytes.size();) {
    const uint64_t length = bigEndian(bytes, at);
    if (bytes.compare(at + 4, 4, "IDAT") == 0) compressed += std::min<uint64_t>(length, bytes.size() - at - 8);
    at += 12 + std::min<uint64_t>(length, bytes.size());
  }
  return compressed * 1032 + 1024 >= needed;
}

std::optional<Bitmap> decodePng(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  if (!sizeAllowed(image.width, image.height) || !pngCanFill(bytes)) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  Bitmap out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

// libjpeg reports fatal errors through error_exit, which must not return: jump back.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
void jpegFatal(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr) {}  // warnings are counted, not printed

// True if the stream after the headers holds the end-of-image marker, the bytes FF D9.
// libjpeg finds the end only there, so a stream without them runs out first, which
// libjpeg only warns of (and such a picture is refused) after taking the memory for the
// whole picture; a truncated file is refused here instead, before any.
bool jpegHasEnd(const jpeg_decompress_struct& info) {
  const std::string_view rest(reinterpret_cast<const char*>(info.src->next_input_byte), info.src->bytes_in_buffer);
  return rest.rfind("\xFF\xD9") != std::string_view::npos;
}

// Every object with a destructor is made before setjmp, so the jump skips none.
std::optional<Bitmap> decodeJpeg(std::string_view bytes) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  Bitmap out;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jpegFatal;
  errors.manager.output_message = jpegQuiet;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !sizeAllowed(info.image_width, info.image_height) ||
      !jpegHasEnd(info)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  // The bitmap grows as rows arrive, so a stream that breaks off early (or lies about its
  // end) takes memory only for what it delivered. It starts at what the stream could
  // plausibly hold (photos compress well under 64 times), which is the whole picture for
  // most, so they decode with one allocation as before.
  const size_t rowBytes = static_cast<size_t>(out.width) * 4;
  const size_t whole = rowBytes * static_cast<size_t>(out.height);
  out.rgba.resize(std::min(whole, std::max(bytes.size() * 64, rowBytes)));
  // A truncated or damaged stream only warns and fills the rest with grey: refuse it, at
  // the first warning.
  bool damaged = errors.manager.num_warnings > 0;
  for (size_t filled = 0; !damaged && info.output_scanline < info.output_height; filled += rowBytes) {
    if (filled + rowBytes > out.rgba.size()) out.rgba.resize(std::min(whole, out.rgba.size() * 2));
    JSAMPROW row = out.rgba.data() + filled;
    jpeg_read_scanlines(&info, &row, 1);
    damaged = errors.manager.num_warnings > 0;
  }
  if (!damaged) {
    jpeg_finish_decompress(&info);
    damaged = errors.manager.num_warnings > 0;
  }
  jpeg_destroy_decompress(&info);
  if (damaged) return std::nullopt;
  return out;
}

}  // namespace

void premultiply(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    if (a == 255) continue;
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
  }
}

std::optional<Bitmap> BitmapDecoder::decodeResource(std::string_view name) {
  // A picture decoded ahead (the splash's, while the host made its context) is used once.
  if (early_) {
    if (auto ready = early_->take(platform().files->resourcesRoot(), name)) return ready;
  }
  auto bytes = platform().files->readResource(name);
  if (!bytes) return std::nullopt;
  return decodeBytes(*bytes);
}

std::optional<Bitmap> BitmapDecoder::decodeDocument(std::string_view name) {
  auto bytes = platform().files->readDocument(name);
  if (!bytes) return std::nullopt;
  return decodeBytes(*bytes);
}

std::optional<Bitmap> BitmapDecoder::decodeBytes(std::string_view bytes) {
  std::optional<Bitmap> out;
  if (bytes.size() >= 8 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n")
    out = decodePng(bytes);
  else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF")
    out = decodeJpeg(bytes);
  if (out) premultiply(out->rgba);
  return out;
}

std::optional<Bitmap> BitmapDecoder::createEmpty(int width, int height) {
  if (!sizeAllowed(width, height)) return std::nullopt;
  Bitmap out;
  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  return out;
}

void BitmapDecoder::upload(const Bitmap& bitmap) {
  if (bitmap.rgba.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               bitmap.rgba.data());
}

BitmapDecoder& sharedBitmaps() {
  static BitmapDecoder instance(&sharedEarlyPictures());
  return instance;
}

}  // namespace zt::host

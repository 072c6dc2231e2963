// Converts a PNG rendered from an art source into a baseline JPEG (quality 90, no alpha):
// `png_to_jpeg IN.png OUT.jpg`. Any transparency is laid over white, since JPEG pictures
// are drawn opaque. Run by the build only; a failure exits non-zero so the build stops.
#include <stb/stb_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// jpeglib.h needs the standard types declared first.
#include <jpeglib.h>

namespace {

struct StbFree {
  void operator()(unsigned char* p) const { stbi_image_free(p); }
};
struct FileClose {
  void operator()(FILE* f) const { std::fclose(f); }
};

bool writeJpeg(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
  const std::string temporary = path + ".part";
  const std::unique_ptr<FILE, FileClose> out(std::fopen(temporary.c_str(), "wb"));
  if (!out) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out.get());
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  const size_t stride = static_cast<size_t>(width) * 3;
  while (info.next_scanline < info.image_height) {
    // libjpeg takes rows as non-const pointers but only reads them.
    auto* row =
        const_cast<JSAMPLE*>(&rgb[info.next_scanline * stride]);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  if (std::fflush(out.get()) != 0) return false;
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png_to_jpeg IN.png OUT.jpg\n");
    return 2;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  const std::unique_ptr<unsigned char, StbFree> rgba(stbi_load(argv[1], &width, &height, &channels, 4));
  if (!rgba) {
    std::fprintf(stderr, "png_to_jpeg: cannot read %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint8_t> rgb(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned alpha = rgba.get()[i * 4 + 3];
    for (size_t c = 0; c < 3; ++c) {
      const unsigned v = rgba.get()[i * 4 + c];
      rgb[i * 3 + c] = static_cast<uint8_t>((v * alpha + 255U * (255U - alpha) + 127U) / 255U);
    }
  }
  if (!writeJpeg(argv[2], rgb, width, height)) {
    std::fprintf(stderr, "png_to_jpeg: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

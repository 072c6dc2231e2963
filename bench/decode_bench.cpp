// Picture decoding throughput, in megapixels per second, on a 1024 x 768 picture with
// photo-like detail: the bitmap service (libpng's simplified API and libjpeg-turbo, then
// premultiplication), libpng and libjpeg-turbo called directly, and stb_image (the
// alternative it was chosen over) followed by the same premultiplication. The *Unfilled
// runs decode pictures that declare 16384 x 2048 but hold a few hundred bytes, and report
// how far the process's peak resident memory rose since it started (meaningful when run
// alone, with --benchmark_filter, as the peak is the process's).
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "bench/support/bench_host.h"
#include "host/common/bitmap_decoder.h"

namespace {

// Each decoder works on this size: 786,432 pixels, or 3,145,728 bytes as RGBA.
constexpr int kW = 1024, kH = 768;

// The noise starts from a fixed seed, so every run and every decoder gets the same pixels and the
// figures can be compared.
std::vector<uint8_t> picture() {
  std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
  uint32_t noise = 12345;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // A linear congruential step; unsigned overflow wraps modulo 2^32, which the sequence relies
      // on. Its high bits are used below because the low bits of such a generator repeat quickly.
      noise = noise * 1664525u + 1013904223u;
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
      // The sum stays within a byte: at least 128 - 100 + 0 = 28 and at most 128 + 100 + 15 = 243,
      // so the cast never wraps.
      p[0] = static_cast<uint8_t>(128 + 100 * std::sin(x * 0.02) + (noise >> 28));
      p[1] = static_cast<uint8_t>(128 + 100 * std::cos(y * 0.015) + ((noise >> 24) & 15));
      p[2] = static_cast<uint8_t>((x ^ y) & 255);
      // The leftmost 128 columns are half transparent, so premultiplication has pixels to change
      // in the PNG; JPEG carries no alpha.
      p[3] = static_cast<uint8_t>(x < kW / 8 ? 128 : 255);
    }
  return rgba;
}

// Write callback for stb: `context` is the output string, and appending lets the encoder deliver
// the file in several pieces.
void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

const std::string& pngBytes() {
  // Encoded at the first call and kept, so later calls only return the same string.
  static const std::string bytes = [] {
    std::string out;
    const auto rgba = picture();
    stbi_write_png_to_func(append, &out, kW, kH, 4, rgba.data(), kW * 4);
    return out;
  }();
  return bytes;
}

const std::string& jpegBytes() {
  static const std::string bytes = [] {
    std::string out;
    const auto rgba = picture();
    stbi_write_jpg_to_func(append, &out, kW, kH, 4, rgba.data(), 90);
    return out;
  }();
  return bytes;
}

// A smooth gradient compresses far better than the photo: the bitmap grows while its rows
// arrive instead of being taken whole at the start.
const std::string& flatJpegBytes() {
  static const std::string bytes = [] {
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4, 255);
    // Red rises by one every 4 columns, from 0 at column 0 to 255 at column 1023; the other
    // channels stay at 255.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = static_cast<uint8_t>(i / 4 % kW / 4);
    std::string out;
    stbi_write_jpg_to_func(append, &out, kW, kH, 4, rgba.data(), 90);
    return out;
  }();
  return bytes;
}

void report(benchmark::State& state) {
  state.counters["Mpx_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kW * kH / 1e6, benchmark::Counter::kIsRate);
}

void decodeWithStb(benchmark::State& state, const std::string& bytes) {
  bool ok = true;
  for (auto _ : state) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb return RGBA even for the JPEG; `n` receives the file's own
    // channel count and is not used.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &n, 4);
    ok = ok && pixels && w == kW && h == kH;
    // `premultiply` is given a vector, so stb's buffer is copied first; that copy is part of the
    // measured time.
    std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    zt::host::premultiply(rgba);
    benchmark::DoNotOptimize(rgba.data());
  }
  report(state);
  zt::bench::workSucceeded(state, ok, "decoding with stb");
}

void BM_PngService(benchmark::State& state) {
  zt::host::BitmapDecoder bitmaps;
  bool ok = true;
  for (auto _ : state) {
    auto decoded = bitmaps.decodeBytes(pngBytes());
    ok = ok && decoded && decoded->width == kW;
    benchmark::DoNotOptimize(decoded);
  }
  report(state);
  zt::bench::workSucceeded(state, ok, "decoding the PNG");
}

void BM_PngStb(benchmark::State& state) { decodeWithStb(state, pngBytes()); }

void BM_PngLibpng(benchmark::State& state) {
  bool ok = true;
  for (auto _ : state) {
    // The simplified API needs a zeroed struct with its version set before reading begins.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, pngBytes().data(), pngBytes().size())) {
      state.SkipWithError("libpng refused the picture");
      return;
    }
    // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // The call stands left of `&& ok` so that it still runs, and is still timed, after an earlier
    // failure.
    ok = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) && ok;
    zt::host::premultiply(rgba);
    benchmark::DoNotOptimize(rgba.data());
  }
  report(state);
  zt::bench::workSucceeded(state, ok, "decoding with libpng");
}

void BM_JpegService(benchmark::State& state) {
  zt::host::BitmapDecoder bitmaps;
  bool ok = true;
  for (auto _ : state) {
    auto decoded = bitmaps.decodeBytes(jpegBytes());
    ok = ok && decoded && decoded->width == kW;
    benchmark::DoNotOptimize(decoded);
  }
  report(state);
  zt::bench::workSucceeded(state, ok, "decoding the JPEG");
}

void BM_JpegServiceFlat(benchmark::State& state) {
  zt::host::BitmapDecoder bitmaps;
  bool ok = true;
  for (auto _ : state) {
    auto decoded = bitmaps.decodeBytes(flatJpegBytes());
    ok = ok && decoded && decoded->width == kW;
    benchmark::DoNotOptimize(decoded);
  }
  report(state);
  state.counters["file_kB"] = static_cast<double>(flatJpegBytes().size()) / 1024.0;
  zt::bench::workSucceeded(state, ok, "decoding the flat JPEG");
}

void BM_JpegStb(benchmark::State& state) { decodeWithStb(state, jpegBytes()); }

void BM_JpegLibjpegTurbo(benchmark::State& state) {
  bool ok = true;
  for (auto _ : state) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before the decompressor is created, since creation can
    // already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpegBytes().data()),
                 static_cast<unsigned long>(jpegBytes().size()));
    jpeg_read_header(&info, TRUE);
    // Set after the header is read, which fills in the default colour space, and before
    // decompression starts, which fixes it. The JCS_EXT_RGBA layout is a libjpeg-turbo extension.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    std::vector<uint8_t> rgba(static_cast<size_t>(info.output_width) * info.output_height * 4);
    while (info.output_scanline < info.output_height) {
      // `jpeg_read_scanlines` advances `output_scanline`, so the target row is worked out anew
      // each time; all rows must be read before `jpeg_finish_decompress`.
      JSAMPROW row = rgba.data() + static_cast<size_t>(info.output_scanline) * info.output_width * 4;
      jpeg_read_scanlines(&info, &row, 1);
    }
    ok = ok && info.output_width == kW && info.output_height == kH;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    zt::host::premultiply(rgba);
    benchmark::DoNotOptimize(rgba.data());
  }
  report(state);
  zt::bench::workSucceeded(state, ok, "decoding with libjpeg-turbo");
}

// On Linux `ru_maxrss` is in kilobytes, and it is a high-water mark that never falls.
long peakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Taken during static initialisation, before main runs any benchmark, as the baseline for the
// rise.
const long startPeakKb = peakRssKb();

// A small picture's file with its declared size patched to 16384 x 2048.
std::string unfilled(bool png) {
  std::vector<uint8_t> rgba(64 * 64 * 4, 200);
  std::string out;
  if (png) {
    stbi_write_png_to_func(append, &out, 64, 64, 4, rgba.data(), 64 * 4);
    const unsigned char size[8] = {0, 0, 0x40, 0, 0, 0, 0x08, 0};  // IHDR, big-endian
    // The width starts at byte 16, after the 8-byte signature, the chunk's 4-byte length and its
    // 4-byte type.
    for (int i = 0; i < 8; ++i) out[16 + static_cast<size_t>(i)] = static_cast<char>(size[i]);
    // Without a matching checksum libpng would reject the header itself and the declared size
    // would never be put to use.
    uint32_t crc = 0xFFFFFFFFu;  // IHDR's checksum over its type and 13 data bytes
    for (size_t i = 12; i < 29; ++i) {
      crc ^= static_cast<unsigned char>(out[i]);
      // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
      // applied without a branch.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) out[29 + static_cast<size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
    // Half the file is dropped, so the pixel data cannot fill the declared size.
    return out.substr(0, out.size() / 2);
  }
  stbi_write_jpg_to_func(append, &out, 64, 64, 4, rgba.data(), 90);
  const size_t sof = out.find("\xFF\xC0");
  const unsigned char size[4] = {0x08, 0, 0x40, 0};  // height, then width
  // The height sits 5 bytes past the marker's start: 2 for the marker, 2 for the segment length, 1
  // for the precision. JPEG headers have no checksum to renew.
  for (int i = 0; i < 4; ++i) out[sof + 5 + static_cast<size_t>(i)] = static_cast<char>(size[i]);
  return out.substr(0, out.find("\xFF\xDA") + 20);  // cut just after the scan header
}

// Succeeds only if every iteration's decode yields no bitmap. For scale, the full declared size as
// RGBA would take 16384 x 2048 x 4 bytes, or 128 MB.
void decodeUnfilled(benchmark::State& state, bool png) {
  zt::host::BitmapDecoder bitmaps;
  const std::string bytes = unfilled(png);
  bool refused = true;
  for (auto _ : state) refused = !bitmaps.decodeBytes(bytes) && refused;
  state.counters["peak_rss_rise_MB"] = static_cast<double>(peakRssKb() - startPeakKb) / 1024.0;
  zt::bench::workSucceeded(state, refused, "refusing the unfilled picture");
}

void BM_JpegUnfilled(benchmark::State& state) { decodeUnfilled(state, false); }
void BM_PngUnfilled(benchmark::State& state) { decodeUnfilled(state, true); }

BENCHMARK(BM_PngService)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngStb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegService)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegServiceFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegStb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLibjpegTurbo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegUnfilled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngUnfilled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

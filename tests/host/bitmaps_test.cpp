// The bitmap service's decoding: PNG and JPEG to premultiplied RGBA, and refusal of
// corrupt pictures and of absurd declared sizes before any pixel memory is taken.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/common/bitmap_decoder.h"
#include "tests/testkit/fixtures.h"

namespace zt::host {
namespace {

// The process's peak resident memory in kB since the last reset (Linux: the high-water
// mark in /proc/self/status, reset to the current size through clear_refs).
long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

using testkit::Pixels;

// PNG's chunk checksum, so a patched header still reads as a valid one.
uint32_t crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

// A PNG's IHDR patched to another size, its checksum made valid again.
std::string withPngSize(std::string png, uint32_t width, uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  const uint32_t crc = crc32(png.substr(12, 17));  // "IHDR" and its 13 data bytes
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

// A baseline JPEG's frame header patched to another size.
std::string withJpegSize(std::string jpeg, int width, int height) {
  const size_t sof = jpeg.find("\xFF\xC0");
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 255);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 255);
  return jpeg;
}

TEST(BitmapDecoder, DecodesPngToPremultipliedRgbaTopRowFirst) {
  Pixels p = Pixels::solid(3, 2, 0, 0, 0, 255);
  p.set(0, 0, 200, 100, 50, 128);  // straight alpha in the file
  p.set(2, 1, 10, 20, 30, 0);
  auto b = sharedBitmaps().decodeBytes(testkit::encodePng(p));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width, 3);
  EXPECT_EQ(b->height, 2);
  const std::vector<uint8_t> first(b->rgba.begin(), b->rgba.begin() + 4);
  EXPECT_EQ(first, (std::vector<uint8_t>{100, 50, 25, 128}));
  const std::vector<uint8_t> last(b->rgba.end() - 4, b->rgba.end());
  EXPECT_EQ(last, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(BitmapDecoder, DecodesJpeg) {
  auto b = sharedBitmaps().decodeBytes(testkit::encodeJpeg(Pixels::solid(16, 8, 255, 0, 0)));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width, 16);
  EXPECT_EQ(b->height, 8);
  EXPECT_GT(b->rgba[0], 240);
  EXPECT_LT(b->rgba[1], 15);
  EXPECT_EQ(b->rgba[3], 255);
}

TEST(BitmapDecoder, AJpegThatCompressesFarDecodesWhole) {
  // Flat colour packs many more pixels per byte than a photo, so the bitmap grows while rows
  // arrive: every row is there, the last one too.
  auto b = sharedBitmaps().decodeBytes(testkit::encodeJpeg(Pixels::solid(640, 480, 0, 0, 255)));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->rgba.size(), 640u * 480 * 4);
  EXPECT_GT(b->rgba[b->rgba.size() - 2], 240);
  EXPECT_LT(b->rgba[b->rgba.size() - 4], 15);
}

TEST(BitmapDecoder, APictureDeclaringABigSizeWithoutTheDataTakesNoMemoryForIt) {
  // 16384 x 2048 is within the limits (128 MB of RGBA); the files hold a few hundred bytes.
  const std::string png = withPngSize(testkit::encodePng(Pixels::solid(64, 64, 1, 2, 3)), 16384, 2048);
  const std::string jpeg = withJpegSize(testkit::encodeJpeg(Pixels::solid(64, 64, 10, 200, 30)), 16384, 2048);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"PNG cut short", png.substr(0, png.size() / 2)},
                        {"PNG whole but with too little data", png},
                        {"JPEG cut short after its headers", jpeg.substr(0, jpeg.find("\xFF\xDA") + 20)},
                        {"JPEG whose data ends early at an end marker", jpeg}};
  for (const Case& c : cases) {
    resetPeakResident();
    const long before = peakResidentKb();
    ASSERT_GT(before, 0);
    EXPECT_FALSE(sharedBitmaps().decodeBytes(c.bytes)) << c.what;
    EXPECT_LT(peakResidentKb() - before, 16 * 1024) << c.what << ": the peak rose by this many kB";
  }
}

TEST(BitmapDecoder, RefusesCorruptTruncatedAndAbsurdlySizedPictures) {
  const std::string png = testkit::encodePng(Pixels::solid(8, 8, 1, 2, 3));
  std::string huge = png;
  // IHDR's width and height (big-endian, bytes 16-23): 100000 x 100000 declared.
  const unsigned char side[4] = {0x00, 0x01, 0x86, 0xA0};
  for (int i = 0; i < 4; ++i) huge[16 + i] = huge[20 + i] = static_cast<char>(side[i]);
  const uint32_t crc = crc32(huge.substr(12, 17));  // "IHDR" and its 13 data bytes
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  const std::string jpeg = testkit::encodeJpeg(Pixels::solid(64, 64, 10, 200, 30));
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"empty", ""},
                        {"not a picture", "hello, world"},
                        {"truncated", png.substr(0, png.size() / 2)},
                        {"declares 100000 x 100000", huge},
                        {"truncated JPEG", jpeg.substr(0, jpeg.size() / 2)},
                        {"JPEG header only", jpeg.substr(0, 20)}};
  for (const Case& c : cases) EXPECT_FALSE(sharedBitmaps().decodeBytes(c.bytes)) << c.what;
  EXPECT_FALSE(sharedBitmaps().createEmpty(0, 10));
  EXPECT_FALSE(sharedBitmaps().createEmpty(BitmapDecoder::kMaxSidePx + 1, 1));
  EXPECT_EQ(sharedBitmaps().createEmpty(2, 3)->rgba.size(), 24u);
}

}  // namespace
}  // namespace zt::host

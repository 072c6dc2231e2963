// The scrolling text card ad's sample package: texts white on black whose heights hit the
// scroll's cases on a 480 x 854 device (1200, 800 and 600 scroll; 314 = 854 - 540 has
// exactly nothing to scroll; 200 is shorter than its field), a colour gradient as the mask
// that colours them, cards 400 x 300 each its own colour and number. Offered on a shop entry
// that both languages' directories hold. Single-threaded build tool.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

constexpr const char* kTextCards = "e1339d2e8982a8501621b4186bd4f16e";
constexpr int kTextHeights[5] = {1200, 800, 600, 314, 200};
constexpr Rgb kCardColours[5] = {
    {0xE6, 0x39, 0x46}, {0x2A, 0x9D, 0x8F}, {0xF4, 0xA2, 0x61}, {0x45, 0x7B, 0x9D}, {0x8E, 0x44, 0xAD}};

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// `paint(x, y, pixel)` fills each RGBA pixel of a w x h PNG.
template <typename Paint>
SampleEntry rgbaEntry(const std::string& name, int w, int h, Paint paint) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) paint(x, y, &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4]);
  std::string out;
  stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
  return {name, out};
}

// A text of card k: white lines of "words" on black, a wider first line as its heading, so a
// scroll is seen and its red channel (the coverage) is 0 or 1.
SampleEntry textEntry(int k, int height) {
  return rgbaEntry("text_" + std::to_string(k) + ".png", 440, height, [k](int x, int y, std::uint8_t* p) {
    const int line = y / 30, inLine = y % 30;
    const bool heading = line == 0 && inLine >= 6 && inLine < 24 && x >= 20 && x < 420;
    const bool word = line > 0 && inLine >= 10 && inLine < 20 && x >= 20 && x < 420 && ((x / 40 + line + k) % 5) != 0;
    const std::uint8_t v = heading || word ? 255 : 0;
    p[0] = p[1] = p[2] = v;
  });
}

// Orange at the top to blue at the bottom (the template applies it mirrored top to bottom).
SampleEntry maskEntry() {
  return rgbaEntry("mask.png", 480, 854, [](int, int y, std::uint8_t* p) {
    const double t = y / 853.0;
    p[0] = static_cast<std::uint8_t>(255 * (1 - t) + 40 * t);
    p[1] = static_cast<std::uint8_t>(160 * (1 - t) + 120 * t);
    p[2] = static_cast<std::uint8_t>(40 * (1 - t) + 255 * t);
  });
}

// The hint: a white disc with a dark rim on a transparent square, 200 x 200.
SampleEntry gestureEntry() {
  return rgbaEntry("gesture.png", 200, 200, [](int x, int y, std::uint8_t* p) {
    const double dx = x - 99.5, dy = y - 99.5, r2 = dx * dx + dy * dy;
    const std::uint8_t v = r2 > 80.0 * 80.0 ? 40 : 250;
    p[0] = p[1] = p[2] = v;
    p[3] = r2 > 90.0 * 90.0 ? 0 : 255;
    if (p[3] == 0) p[0] = p[1] = p[2] = 0;
  });
}

}  // namespace

void addTextCardSamples(SampleSet& set) {
  SamplePackage p;
  p.templateMd5 = kTextCards;
  p.variant = "a";
  p.name = "Text cards e1339d2e a";
  p.url = "shops/402";
  p.splashColour = {0x26, 0x46, 0x53};
  p.entries = {jpgEntry("bg_1.jpg", {.width = 480, .height = 854, .colour = {0x26, 0x46, 0x53}}),
               pngEntry("trigger.png", {.width = 240, .height = 100, .colour = {0xE9, 0xC4, 0x6A}, .label = "open"}),
               jpgEntry("bg_2.jpg", {.width = 480, .height = 854, .colour = {0, 0, 0}, .label = " "}), gestureEntry(),
               maskEntry()};
  for (int k = 1; k <= 5; ++k) {
    p.entries.push_back(
        pngEntry("card_0" + std::to_string(k) + ".png",
                 {.width = 400, .height = 300, .colour = kCardColours[k - 1], .label = std::to_string(k)}));
    p.entries.push_back(textEntry(k, kTextHeights[k - 1]));
  }
  p.entries.push_back(
      pngEntry("arrow_left.png", {.width = 60, .height = 60, .colour = {0xF1, 0xFA, 0xEE}, .label = "<"}));
  p.entries.push_back(
      pngEntry("arrow_down.png", {.width = 60, .height = 60, .colour = {0xF1, 0xFA, 0xEE}, .label = "v"}));
  set.add(std::move(p));
}

}  // namespace zt::samples

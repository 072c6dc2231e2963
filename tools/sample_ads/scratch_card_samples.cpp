// The scratch cards' sample packages: the snow card, the blackboard and the two-layer card,
// each material a colour and its background another, a dark radial brush of 64 x 64 and
// "mask.jpg" a white ellipse on black (400 x 560); the brush and mask pictures
// (tools/sample_ads/scratch_card_pictures.h). Offered on entries both directories hold.
// Single-threaded build tool.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/adkit/ad_file_names.h"
#include "tools/sample_ads/families.h"
#include "tools/sample_ads/scratch_card_pictures.h"

namespace zt::samples {
namespace {

// Builds three scratch card packages in memory and hands each finished one to the SampleSet. The
// picture functions compute raw pixels into a buffer, let stb encode them through append() into a
// string, and return that string under the entry's name. The brush and mask functions stand
// outside the unnamed namespace because the reward cards draw with them too. Within a package the
// parameters must be set before the entries, since "settings.json" is written from them.
constexpr const char* kSnow = "fcbcda034c9ca2fa82c9fd92d4700d4f";
constexpr const char* kBlackboard = "9a33cb11fc6a8c28813f8bc2cf2d17e0";
constexpr const char* kTwoLayer = "a4ab66ffb7dd8835f8d932798f07ad49";

constexpr Rgb kBackground{0xE6, 0x39, 0x46};  // what the wiping uncovers
constexpr Rgb kSnowMaterial{0xE8, 0xF1, 0xF8};
constexpr Rgb kBoard{0x2D, 0x6A, 0x4F};
constexpr Rgb kLower{0xF1, 0xC4, 0x0F};  // the two-layer card's razor layer
constexpr Rgb kUpper{0x45, 0x7B, 0x9D};  // and its foam layer
constexpr int kMaskWidth = 400, kMaskHeight = 560, kBrushSize = 64;

// stb's write callback: `context` is the output string, and data may come in several calls, so
// each piece is added at the end. The explicit size keeps zero bytes, which are ordinary in PNG
// and JPEG data.
void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// `alpha(x, y)` in [0, 1] for each pixel of a w x h PNG of `colour` (stored premultiplied
// by the loader, so the colour is written as it is).
template <typename Alpha>
SampleEntry alphaEntry(const std::string& name, int w, int h, Rgb colour, Alpha alpha) {
  // Widening before multiplying keeps the byte count out of int arithmetic.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4];
      p[0] = colour.r;
      p[1] = colour.g;
      p[2] = colour.b;
      // The clamp is needed because the callers' formulas leave [0, 1]: a radial brush goes below
      // 0 in its corners and the bar reaches above 1 along its middle. Unclamped, -0.4 would
      // become -102 and wrap to 154 in a byte.
      p[3] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(alpha(x, y), 0.0, 1.0)));
    }
  std::string out;
  // The last argument is the row stride in bytes; rows lie directly after one another, so it is w
  // * 4.
  stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
  return {name, out};
}

SampleEntry flat(const std::string& name, Rgb colour, const std::string& label = " ") {
  return jpgEntry(name, {.width = 480, .height = 854, .colour = colour, .label = label});
}
SampleEntry tool(const std::string& name, Rgb colour, const std::string& label) {
  return pngEntry(name, {.width = 100, .height = 60, .colour = colour, .label = label});
}

// `variant` is moved into the package first, so the name must be built from p.variant; the
// parameter no longer holds the text by then.
SamplePackage package(const char* md5, std::string variant, const char* url, Rgb splash) {
  SamplePackage p;
  p.templateMd5 = md5;
  p.variant = std::move(variant);
  p.name = "Scratch card " + p.variant;
  p.url = url;
  p.splashColour = splash;
  return p;
}

// A list of pairs that each start with a string becomes a JSON object, not an array. The "bgimage"
// value must match the name of the prize picture packed by the callers.
nlohmann::json offsets() { return {{"bgimage", "background.jpg"}, {"xoffset", -1}, {"yoffset", -92}}; }

}  // namespace

SampleEntry radialBrushEntry(const std::string& name, int size, Rgb colour) {
  const double r = size / 2.0;
  return alphaEntry(name, size, size, colour, [r](int x, int y) {
    // Distance is measured from the pixel's centre, hence the 0.5. For size 64, r is 32: pixel
    // (32, 32) gives d = 0.022 and alpha 249, so no pixel quite reaches 255, while corner (0, 0)
    // gives d = 1.39 and is clamped to 0.
    const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
    return 1 - d;
  });
}

SampleEntry barBrushEntry(const std::string& name, int width, int height, Rgb colour) {
  const double half = width / 2.0;
  // The factor 1.5 makes a solid core with soft flanks. At width 24, columns 8 to 15 reach 1 or
  // more and become opaque, while column 0 gets 0.0625, alpha 16.
  return alphaEntry(name, width, height, colour,
                    [half](int x, int) { return 1.5 * (1 - std::abs(x + 0.5 - half) / half); });
}

SampleEntry ellipseMaskEntry(const std::string& name, int width, int height) {
  // The zero fill is the black outside; only pixels inside the ellipse are written afterwards.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
  const double a = width / 2.0, b = height / 2.0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double u = (x + 0.5 - a) / a, v = (y + 0.5 - b) / b;
      // For 400 x 560, pixel (0, 280) sums to about 0.995 and turns white, while corner (0, 0)
      // sums to about 1.99 and stays black.
      if (u * u + v * v <= 1)
        std::fill_n(&rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3], 3, 255);
    }
  std::string out;
  stbi_write_jpg_to_func(append, &out, width, height, 3, rgb.data(), 95);
  return {name, out};
}

void addScratchCardSamples(SampleSet& set) {
  SamplePackage snow = package(kSnow, "snow", "food/303", kSnowMaterial);
  snow.params = offsets();
  snow.entries = {jsonEntry("settings.json", {{"values", snow.params}}), flat("background.jpg", kBackground, "prize"),
                  flat("snow.jpg", kSnowMaterial), radialBrushEntry("brush.png", kBrushSize, {0, 0, 0}),
                  ellipseMaskEntry("mask.jpg", kMaskWidth, kMaskHeight)};
  set.add(std::move(snow));

  SamplePackage board = package(kBlackboard, "blackboard", "services/110", kBoard);
  board.params = offsets();
  // The board's material keeps the entry name "snow.jpg", only in another colour. Brush and sponge
  // have the same shape and size and differ in colour, black against white.
  board.entries = {jsonEntry("settings.json", {{"values", board.params}}),
                   flat("background.jpg", kBackground, "prize"),
                   flat("snow.jpg", kBoard),
                   radialBrushEntry("brush.png", kBrushSize, {0, 0, 0}),
                   radialBrushEntry("sponge.png", kBrushSize, {255, 255, 255}),
                   ellipseMaskEntry("mask.jpg", kMaskWidth, kMaskHeight),
                   tool("blackboard_chalk.png", {0xF4, 0xF4, 0xF4}, "chalk"),
                   tool("blackboard_sponge.png", {0xF4, 0xA2, 0x61}, "sponge")};
  set.add(std::move(board));

  SamplePackage layers = package(kTwoLayer, "two-layer", "airlines/601", kUpper);
  // No "bgimage" here: this card's three backgrounds are packed as "bg_1.jpg" to "bg_3.jpg", and
  // the settings carry only the offsets.
  layers.params = {{"xoffset", -1}, {"yoffset", -92}};
  layers.entries = {jsonEntry("settings.json", {{"values", layers.params}}),
                    flat("bg_1.jpg", kBackground, "prize"),
                    flat("bg_2.jpg", kLower),
                    flat("bg_3.jpg", kUpper),
                    ellipseMaskEntry("mask.jpg", kMaskWidth, kMaskHeight),
                    radialBrushEntry("brush.png", kBrushSize, {0, 0, 0}),
                    barBrushEntry("brush2.png", 24, kBrushSize, {0, 0, 0}),
                    tool("foam.png", {0xA8, 0xDA, 0xDC}, "foam"),
                    tool("foam_active.png", {0x1D, 0x35, 0x57}, "FOAM"),
                    tool(std::string(adkit::names::kRazor), {0xA8, 0xDA, 0xDC}, "razor"),
                    tool(std::string(adkit::names::kRazorActive), {0x1D, 0x35, 0x57}, "RAZOR")};
  set.add(std::move(layers));
}

}  // namespace zt::samples

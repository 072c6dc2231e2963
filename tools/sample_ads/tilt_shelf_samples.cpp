// The tilting shelf and stepped scene ads' sample packages: the main shelf (a 1440-wide far
// layer of 40-pixel bands so a shift is measurable, twelve numbered 150 x 200 covers, 400 x 560
// price cards, help, header, call screen, hint, close buttons), the four-layer shelf (its
// backdrop, shelf layers, covers, logo and matte under the names of adkit/ad_file_names.h) and
// the stepped scene (a square backdrop so its turn shows, products in distinct colours).
// Offered on passenger information entries of both languages. Single-threaded build tool.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/adkit/ad_file_names.h"
#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

constexpr const char* kShelf = "33062c04083bfa814d215329d40adeb4";
constexpr const char* kFourLayers = "abe5a9511e8f0f6cb7c3d7f7337ea08c";
constexpr const char* kStepped = "fbe46ad4cce951d5e7e9c1cff8d4d21a";

constexpr Rgb kBandA{0x26, 0x46, 0x53}, kBandB{0xE9, 0xC4, 0x6A};
constexpr Rgb kCover{0xE6, 0x39, 0x46};  // every cover, each with its number
constexpr Rgb kCard{0xF1, 0xFA, 0xEE};
constexpr Rgb kCallScreen{0x2A, 0x9D, 0x8F};
constexpr Rgb kProduct{0xD6, 0x28, 0x28}, kSideProduct{0x1D, 0x4E, 0xD8};

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Vertical bands of `band` pixels in two colours, so a sideways shift shows as a colour change.
SampleEntry bandsEntry(const std::string& name, int width, int height, int band) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb c = (x / band) % 2 == 0 ? kBandA : kBandB;
      std::uint8_t* p =
          &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  std::string out;
  stbi_write_png_to_func(append, &out, width, height, 3, rgb.data(), width * 3);
  return {name, out};
}

// A white disc with a dark rim on a transparent square.
SampleEntry discEntry(const std::string& name, int side) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 0);
  const double r = side * 0.45, rim = side * 0.4;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double dx = x - side / 2.0 + 0.5, dy = y - side / 2.0 + 0.5;
      const double r2 = dx * dx + dy * dy;
      if (r2 > r * r) continue;
      std::uint8_t* p =
          &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)) * 4];
      p[0] = p[1] = p[2] = r2 > rim * rim ? 40 : 250;
      p[3] = 255;
    }
  std::string out;
  stbi_write_png_to_func(append, &out, side, side, 4, rgba.data(), side * 4);
  return {name, out};
}

std::string two(int k) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", k);
  return text;
}

SamplePackage package(const char* md5, const char* family, std::string variant, const char* url, Rgb splash) {
  SamplePackage p;
  p.templateMd5 = md5;
  p.variant = std::move(variant);
  p.name = std::string(family) + " " + std::string(md5).substr(0, 8) + " " + p.variant;
  p.url = url;
  p.splashColour = splash;
  return p;
}

// 33062c04: no parameter file; every picture its Part names.
void addShelf(SampleSet& set) {
  SamplePackage p = package(kShelf, "Shelf", "a", "passengerinfo/701", kBandB);
  p.entries = {jpgEntry("bg.jpg", {.width = 480, .height = 854, .colour = {0x10, 0x10, 0x10}}),
               bandsEntry("vari.png", 1440, 854, 40)};
  for (int i = 1; i <= 12; ++i)
    p.entries.push_back(pngEntry("logo_" + std::to_string(i) + ".png",
                                 {.width = 150, .height = 200, .colour = kCover, .label = std::to_string(i)}));
  for (int i = 1; i <= 12; ++i)
    p.entries.push_back(
        pngEntry("card_" + two(i) + ".png",
                 {.width = 400, .height = 560, .colour = kCard, .label = "PRICE " + std::to_string(i)}));
  p.entries.push_back(
      pngEntry("close_white.png", {.width = 80, .height = 50, .colour = {0xFF, 0xFF, 0xFF}, .label = "X"}));
  p.entries.push_back(
      pngEntry("web_white.png", {.width = 80, .height = 50, .colour = {0xFF, 0xFF, 0xFF}, .label = "WEB"}));
  p.entries.push_back(
      pngEntry("close_black.png", {.width = 80, .height = 50, .colour = {0x20, 0x20, 0x20}, .label = "X"}));
  p.entries.push_back(
      pngEntry("web_black.png", {.width = 80, .height = 50, .colour = {0x20, 0x20, 0x20}, .label = "WEB"}));
  p.entries.push_back(
      pngEntry("help_1.png", {.width = 160, .height = 60, .colour = {0x8E, 0x44, 0xAD}, .label = "HELP"}));
  p.entries.push_back(
      pngEntry("help_2.png", {.width = 160, .height = 60, .colour = {0x8E, 0x44, 0xAD}, .label = "CALL"}));
  p.entries.push_back(
      jpgEntry("header.jpg", {.width = 480, .height = 80, .colour = {0x34, 0x49, 0x5E}, .label = "SHELF"}));
  p.entries.push_back(
      jpgEntry("callscreen.jpg", {.width = 480, .height = 854, .colour = kCallScreen, .label = "CALL US"}));
  p.entries.push_back(discEntry("gesture.png", 200));
  p.entries.push_back(pngEntry("close.png", {.width = 60, .height = 60, .colour = {0x33, 0x33, 0x33}, .label = "X"}));
  set.add(std::move(p));
}

// abe5a951: no parameter file; the names its Part leaves open come from the shared table.
void addFourLayers(SampleSet& set) {
  SamplePackage p = package(kFourLayers, "Shelf", "a", "passengerinfo/702", {0x57, 0x75, 0x90});
  const auto name = [](std::string_view n) { return std::string(n); };
  p.entries = {
      jpgEntry(name(adkit::names::kShelfBackdrop), {.width = 480, .height = 854, .colour = {0x1D, 0x35, 0x57}}),
      bandsEntry(name(adkit::names::kShelfBackLayer), 1440, 854, 40),
      pngEntry(name(adkit::names::kShelfFrontLayer),
               {.width = 800, .height = 300, .colour = {0xF4, 0xA2, 0x61}, .label = "SHELF"}),
      pngEntry("must.png", {.width = 150, .height = 200, .colour = kCover, .label = "1"}),
      pngEntry("us.png", {.width = 150, .height = 200, .colour = {0x27, 0xAE, 0x60}, .label = "2"}),
      pngEntry(name(adkit::names::kShelfThirdCover),
               {.width = 150, .height = 200, .colour = {0xF1, 0xC4, 0x0F}, .label = "3"}),
      pngEntry(name(adkit::names::kShelfLogo),
               {.width = 200, .height = 80, .colour = {0xFF, 0xD1, 0x66}, .label = "LOGO"}),
      pngEntry("price.png", {.width = 240, .height = 320, .colour = kCard, .label = "PRICE"}),
      pngEntry("close.png", {.width = 40, .height = 40, .colour = {0x33, 0x33, 0x33}, .label = "X"}),
      pngEntry("button.png", {.width = 40, .height = 40, .colour = {0x00, 0x77, 0xB6}, .label = "+"}),
      jpgEntry("ios_matte.jpg", {.width = 480, .height = 854, .colour = {0x00, 0x00, 0x00}})};
  set.add(std::move(p));
}

// fbe46ad4: no parameter file; a square backdrop so its turn shows at the sides.
void addSteppedScene(SampleSet& set) {
  SamplePackage p = package(kStepped, "Stepped scene", "a", "passengerinfo/703", kProduct);
  p.entries = {jpgEntry("bg.jpg", {.width = 854, .height = 854, .colour = {0x2C, 0x3E, 0x50}, .label = "BACKDROP"}),
               discEntry("glow.png", 64),
               pngEntry("branding.png", {.width = 300, .height = 80, .colour = {0xFF, 0xD1, 0x66}, .label = "BRAND"}),
               pngEntry("text.png", {.width = 360, .height = 60, .colour = {0xF1, 0xFA, 0xEE}, .label = "TEXT"}),
               pngEntry("shadow.png", {.width = 200, .height = 30, .colour = {0x10, 0x10, 0x10}}),
               pngEntry("sideProduct1.png", {.width = 120, .height = 300, .colour = kSideProduct, .label = "2"}),
               pngEntry("bottle.png", {.width = 120, .height = 300, .colour = kProduct, .label = "1"}),
               discEntry("gesture_tilt_2.png", 160)};
  set.add(std::move(p));
}

}  // namespace

void addTiltShelfSamples(SampleSet& set) {
  addShelf(set);
  addFourLayers(set);
  addSteppedScene(set);
}

}  // namespace zt::samples

// The photo strip stack's sample packages: six cards of seven numbered photos (400 x 260, a
// colour per photo), a map (400 x 300) and a text picture (440 x 200) each, the buttons, the
// call screen and the window "mask.png" (red inside, black outside); the standard package and
// one without the mask. Offered on entries both directories hold. Build tool.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

constexpr const char* kPhotoStrip = "955cf0d654a3a53e3beec0be2b7d1668";

// Photo m of every card, far apart; the label tells the card.
constexpr Rgb kPhotoColours[7] = {{0xE6, 0x39, 0x46}, {0x2A, 0x9D, 0x8F}, {0xF4, 0xA2, 0x61}, {0x45, 0x7B, 0x9D},
                                  {0x8E, 0x44, 0xAD}, {0x27, 0xAE, 0x60}, {0xF1, 0xC4, 0x0F}};
constexpr Rgb kMap{0x90, 0xBE, 0x6D};
constexpr Rgb kText{0x34, 0x49, 0x5E};
// The window on the screen: rows 90 to 450 of the 854-row header. The template applies the
// mask mirrored top to bottom, so the file holds it at rows 854 - 450 to 854 - 90.
constexpr int kMaskWidth = 480, kMaskHeight = 854, kWindowTop = 90, kWindowBottom = 450;

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

SampleEntry maskEntry() {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kMaskWidth) * kMaskHeight * 3, 0);
  for (int y = kMaskHeight - kWindowBottom; y < kMaskHeight - kWindowTop; ++y)
    for (int x = 0; x < kMaskWidth; ++x)
      rgb[(static_cast<std::size_t>(y) * kMaskWidth + static_cast<std::size_t>(x)) * 3] = 255;
  std::string out;
  stbi_write_png_to_func(append, &out, kMaskWidth, kMaskHeight, 3, rgb.data(), kMaskWidth * 3);
  return {"mask.png", out};
}

std::vector<SampleEntry> standardEntries(bool mask) {
  std::vector<SampleEntry> e;
  e.push_back(jpgEntry("dialscreen.jpg", {.width = 480, .height = 854, .colour = {0x1D, 0x35, 0x57}}));
  e.push_back(pngEntry("arrow.png", {.width = 40, .height = 60, .colour = {0xFF, 0xFF, 0xFF}, .label = "<"}));
  e.push_back(pngEntry("shadow.png", {.width = 460, .height = 640, .colour = {0x60, 0x60, 0x60}, .label = " "}));
  if (mask) e.push_back(maskEntry());
  for (int k = 1; k <= 6; ++k)
    for (int m = 1; m <= 7; ++m) {
      char name[32];
      std::snprintf(name, sizeof name, "card_%02d_%d.jpeg", k, m);
      e.push_back(jpgEntry(name, {.width = 400,
                                  .height = 260,
                                  .colour = kPhotoColours[m - 1],
                                  .label = "c" + std::to_string(k) + "p" + std::to_string(m)}));
    }
  for (int k = 1; k <= 6; ++k)
    e.push_back(jpgEntry("maps_" + std::to_string(k) + ".jpg",
                         {.width = 400, .height = 300, .colour = kMap, .label = "map " + std::to_string(k)}));
  for (int k = 1; k <= 6; ++k)
    e.push_back(pngEntry("text_" + std::to_string(k) + ".png",
                         {.width = 440, .height = 200, .colour = kText, .label = "offer " + std::to_string(k)}));
  e.push_back(pngEntry("call.png", {.width = 80, .height = 60, .colour = {0x00, 0xB8, 0x94}, .label = "call"}));
  e.push_back(pngEntry("position.png", {.width = 80, .height = 60, .colour = {0xE8, 0x43, 0x93}, .label = "map"}));
  return e;
}

SamplePackage package(std::string variant, const char* url, Rgb splash) {
  SamplePackage p;
  p.templateMd5 = kPhotoStrip;
  p.variant = std::move(variant);
  p.name = "Photo strip stack " + p.variant;
  p.url = url;
  p.splashColour = splash;
  return p;
}

}  // namespace

void addPhotoStripSamples(SampleSet& set) {
  SamplePackage standard = package("a", "airlines/608", {0x2A, 0x9D, 0x8F});
  standard.entries = standardEntries(true);
  set.add(std::move(standard));
  SamplePackage noMask = package("no-mask", "passengerinfo/701", {0x45, 0x7B, 0x9D});
  noMask.entries = standardEntries(false);
  noMask.expect = kExpectGreyPicture;
  noMask.expectLog = "ERROR: image could not be loaded: mask.png";
  set.add(std::move(noMask));
}

}  // namespace zt::samples

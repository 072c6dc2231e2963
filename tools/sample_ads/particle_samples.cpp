// Sample packages of the particle splash, falling sprites and magnifier ads: a soft white
// disc 32 x 32 as the particle sprite, a 40 x 40 sprite over a plain backdrop and a bowl,
// and a 16 x 16-cell checkerboard under the lens, so a screenshot shows the glow, the
// sprites and the lens's sharp edge. Variants of the sprite count (none, standard, far too
// many) and an interval of 0. Offered on entries both articles feeds hold. Single-threaded
// build tool.
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/adkit/ad_file_names.h"
#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

constexpr const char* kParticleSplash = "08278f099a79a11f1b3a718a3520a009";
constexpr const char* kFallingSprites = "6054c5f5901ff21edd447e96c1ad9b36";
constexpr const char* kMagnifier = "f564088e3d8cbcd2b4fdb73a5ba500e0";
constexpr const char* kWatchMagnifier = "a930492dd8f055b873ba8a96740b6520";

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// `paint(x, y, pixel)` fills each RGBA pixel of a w x h picture.
template <typename Paint>
std::vector<std::uint8_t> paintRgba(int w, int h, Paint paint) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) paint(x, y, &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4]);
  return rgba;
}
template <typename Paint>
SampleEntry rgbaPng(const std::string& name, int w, int h, Paint paint) {
  const std::vector<std::uint8_t> rgba = paintRgba(w, h, paint);
  std::string out;
  stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
  return {name, out};
}

// White, opaque at the centre and fading to nothing at the rim.
SampleEntry softDisc() {
  return rgbaPng("lumi.png", 32, 32, [](int x, int y, std::uint8_t* p) {
    const double r = std::hypot(x - 15.5, y - 15.5) / 16.0;
    const double a = r >= 1 ? 0 : (1 - r) * (1 - r);
    p[0] = p[1] = p[2] = 255;
    p[3] = static_cast<std::uint8_t>(std::lround(255 * a));
  });
}

// 16 x 16 cells, dark blue and pale yellow, 640 x 640 (40 pixels a cell).
SampleEntry checkerboard() {
  const std::vector<std::uint8_t> rgba = paintRgba(640, 640, [](int x, int y, std::uint8_t* p) {
    const bool light = ((x / 40) + (y / 40)) % 2 == 0;
    p[0] = light ? 0xF4 : 0x1D;
    p[1] = light ? 0xE8 : 0x35;
    p[2] = light ? 0xA0 : 0x57;
  });
  std::vector<std::uint8_t> rgb;
  rgb.reserve(rgba.size() / 4 * 3);
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  std::string out;
  stbi_write_jpg_to_func(append, &out, 640, 640, 3, rgb.data(), 95);
  return {"watch_large.jpg", out};
}

// A ring: the glass's rim, transparent inside and outside.
SampleEntry ring(const std::string& name, int side) {
  return rgbaPng(name, side, side, [side](int x, int y, std::uint8_t* p) {
    const double c = (side - 1) / 2.0, r = std::hypot(x - c, y - c) / (side / 2.0);
    const bool rim = r > 0.82 && r < 0.97;
    p[0] = p[1] = p[2] = rim ? 30 : 0;
    p[3] = rim ? 255 : 0;
  });
}

// A band of `bandHeight` at the bottom of a transparent w x h picture.
SampleEntry bottomBand(int w, int h, int bandHeight) {
  return rgbaPng(std::string(adkit::names::kMagnifierLogoStrip), w, h, [h, bandHeight](int, int y, std::uint8_t* p) {
    const bool band = y >= h - bandHeight;
    p[0] = band ? 0xE6 : 0;
    p[1] = band ? 0x39 : 0;
    p[2] = band ? 0x46 : 0;
    p[3] = band ? 255 : 0;
  });
}

// Transparent at the top to a dark veil at the bottom.
SampleEntry veil(const std::string& name) {
  return rgbaPng(name, 120, 214, [](int, int y, std::uint8_t* p) {
    const double t = y / 213.0;
    p[0] = p[1] = p[2] = 0;
    p[3] = static_cast<std::uint8_t>(std::lround(110 * t));
  });
}

void addParticleSplash(SampleSet& set) {
  SamplePackage p;
  p.templateMd5 = kParticleSplash;
  p.variant = "a";
  p.name = "Particle splash 08278f09";
  p.url = "food/302";
  p.splashColour = {0x1B, 0x26, 0x3B};
  p.entries = {jpgEntry("splash.jpg", {.width = 480, .height = 854, .colour = {0x1B, 0x26, 0x3B}, .label = " "}),
               softDisc()};
  set.add(std::move(p));
}

void addFallingSprites(SampleSet& set) {
  struct variant {
    const char* name;
    const char* url;
    double count;
    double addMs;
  };
  for (const variant& v : {variant{"a", "food/303", 50, 100}, variant{"none", "airlines/602", 0, 100},
                           variant{"clamped", "airlines/603", 1e9, 100}, variant{"at-once", "airlines/604", 50, 0}}) {
    SamplePackage p;
    p.templateMd5 = kFallingSprites;
    p.variant = v.name;
    p.name = std::string("Falling sprites 6054c5f5 ") + v.name;
    p.url = v.url;
    p.splashColour = {0x2A, 0x9D, 0x8F};
    p.params = {
        {"bg", "bg.jpg"},        {"flake", "Flake.png"}, {"bowl", "buwl.png"},      {"gradient", "Gradient.png"},
        {"flakecount", v.count}, {"flaktetime", 10000},  {"flakeaddspeed", v.addMs}};
    p.entries = {jsonEntry("settings.json", {{"values", p.params}}),
                 jpgEntry("bg.jpg", {.width = 480, .height = 854, .colour = {0x2A, 0x9D, 0x8F}, .label = " "}),
                 pngEntry("Flake.png", {.width = 40, .height = 40, .colour = {0xF1, 0xFA, 0xEE}, .label = "*"}),
                 pngEntry("buwl.png", {.width = 300, .height = 160, .colour = {0xE7, 0x6F, 0x51}, .label = "bowl"}),
                 veil("Gradient.png")};
    set.add(std::move(p));
  }
}

void addMagnifiers(SampleSet& set) {
  SamplePackage f;
  f.templateMd5 = kMagnifier;
  f.variant = "a";
  f.name = "Magnifier f564088e";
  f.url = "passengerinfo/701";
  f.splashColour = {0x1D, 0x35, 0x57};
  f.params = {
      {"distance", 100}, {"title", std::string(adkit::names::kMagnifierLogoStrip)}, {"watch", "watch_large.jpg"}};
  f.entries = {jsonEntry("settings.json", {{"values", f.params}}), checkerboard(), veil("GradientFullScreen.png"),
               bottomBand(480, 854, 90), ring("MagGlass.png", 160)};
  set.add(std::move(f));

  SamplePackage a;
  a.templateMd5 = kWatchMagnifier;
  a.variant = "a";
  a.name = "Magnifier a930492d";
  a.url = "passengerinfo/702";
  a.splashColour = {0xF4, 0xE8, 0xA0};
  a.entries = {checkerboard(), bottomBand(480, 100, 100), ring("lens.png", 240)};
  set.add(std::move(a));
}

}  // namespace

void addParticleSamples(SampleSet& set) {
  addParticleSplash(set);
  addFallingSprites(set);
  addMagnifiers(set);
}

}  // namespace zt::samples

// The motion ads' sample packages: the turntable's 37 numbered frames (400 x 400, a hue per
// frame), the panorama's movie of eight vertical colour bands (1280 x 360, 2 s, encoded with
// the ffmpeg command line, bit-exact so two runs agree) with a package without it, and the
// gravity level's glass with a white "up" arrow. Offered on entries both directories hold.
// Build tool.
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/adkit/ad_file_names.h"
#include "tools/sample_ads/clip_writer.h"
#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

constexpr const char* kTurntable = "1f285028ddbd0323447913e4f7d81403";
constexpr const char* kPanorama = "62cc082cb2cb6d6576ab52ee3004da68";
constexpr const char* kGravityLevel = "f46150fbcf2503555398e2841986cc69";

// The movie's bands, left to right (the harness test reads them back).
constexpr Rgb kBands[8] = {{0xE6, 0x39, 0x46}, {0xF4, 0xA2, 0x61}, {0xF1, 0xC4, 0x0F}, {0x27, 0xAE, 0x60},
                           {0x2A, 0x9D, 0x8F}, {0x45, 0x7B, 0x9D}, {0x8E, 0x44, 0xAD}, {0xE8, 0x43, 0x93}};
constexpr int kMovieWidth = 1280, kMovieHeight = 360;
constexpr Rgb kGlass{0xF2, 0xA9, 0x00};

// Frame n's colour: a hue around the circle, so neighbouring frames differ.
Rgb frameColour(int n) {
  const double h = n * 360.0 / 37, s = 0.75, v = 0.9;
  const double c = v * s, x = c * (1 - std::abs(std::fmod(h / 60, 2) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h / 60)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  auto byte = [m](double u) { return static_cast<std::uint8_t>(std::lround((u + m) * 255)); };
  return {byte(r), byte(g), byte(b)};
}

std::string frameName(int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", n);
  return std::string(adkit::names::kTurntableFramePrefix) + digits + ".jpg";
}

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The glass: amber inside a dark border, a white arrow pointing up in its upper half.
SampleEntry beerEntry() {
  constexpr int w = 300, h = 400, border = 4;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x < border || y < border || x >= w - border || y >= h - border;
      const double half = (y - 20) * 90.0 / 110;  // the head: apex at y 20, base 180 wide at y 130
      const bool head = y >= 20 && y < 130 && std::abs(x - w / 2) <= half;
      const bool shaft = y >= 130 && y < 230 && std::abs(x - w / 2) <= 30;
      const Rgb c = edge ? Rgb{0x1A, 0x1A, 0x1A} : head || shaft ? Rgb{0xFF, 0xFF, 0xFF} : kGlass;
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3];
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
  std::string out;
  stbi_write_jpg_to_func(append, &out, w, h, 3, rgb.data(), 90);
  return {"beer.jpg", out};
}

// "Beach.mp4": the bands for 2 s at 10 frames a second; nothing (with a line on standard
// error) when ffmpeg cannot make it.
std::vector<SampleEntry> movieEntry() {
  std::string movie = encodeSampleClip({.segments = {{0, 0, 0}},
                                        .segmentSeconds = 2,
                                        .width = kMovieWidth,
                                        .height = kMovieHeight,
                                        .bands = {std::begin(kBands), std::end(kBands)}});
  std::vector<SampleEntry> out;
  if (!movie.empty())
    out.push_back({"Beach.mp4", std::move(movie)});
  else
    std::fprintf(stderr, "make_sample_ads: ffmpeg could not make Beach.mp4; the panorama sample has no movie\n");
  return out;
}

SamplePackage package(const char* md5, std::string variant, std::string name, const char* url, Rgb splash) {
  SamplePackage p;
  p.templateMd5 = md5;
  p.variant = std::move(variant);
  p.name = std::move(name);
  p.url = url;
  p.splashColour = splash;
  return p;
}

SamplePackage turntable() {
  SamplePackage p = package(kTurntable, "a", "Turntable", "food/303", {0x45, 0x7B, 0x9D});
  p.entries.push_back(jpgEntry("bg.jpg", {.width = 480, .height = 854, .colour = {0x1D, 0x35, 0x57}, .label = " "}));
  for (int n = 0; n < 37; ++n)
    p.entries.push_back(
        jpgEntry(frameName(n), {.width = 400, .height = 400, .colour = frameColour(n), .label = std::to_string(n)}));
  p.entries.push_back(
      jpgEntry("tab_button.jpg", {.width = 200, .height = 80, .colour = {0xFF, 0xFF, 0xFF}, .label = "tab"}));
  p.entries.push_back(
      jpgEntry("backside.jpg", {.width = 480, .height = 854, .colour = {0x34, 0x49, 0x5E}, .label = "back"}));
  return p;
}

SamplePackage panorama(bool withMovie) {
  SamplePackage p =
      withMovie ? package(kPanorama, "a", "Panorama video", "airlines/601", {0x2A, 0x9D, 0x8F})
                : package(kPanorama, "no-video", "Panorama without its movie", "services/107", {0x8E, 0x44, 0xAD});
  if (withMovie) p.entries = movieEntry();
  p.entries.push_back(pngEntry(std::string(adkit::names::kPanoramaOverlay),
                               {.width = 240, .height = 120, .colour = {0xFF, 0xFF, 0xFF}, .label = "overlay"}));
  if (!withMovie) p.expectLog = "ERROR: video not in the ad package: Beach.mp4";
  return p;
}

}  // namespace

void addMotionSamples(SampleSet& set) {
  set.add(turntable());
  set.add(panorama(true));
  set.add(panorama(false));
  SamplePackage level = package(kGravityLevel, "a", "Gravity level", "services/110", {0xF2, 0xA9, 0x00});
  level.entries.push_back(beerEntry());
  set.add(std::move(level));
}

}  // namespace zt::samples

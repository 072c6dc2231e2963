// The tilt parallax ads' sample packages: backdrops wider than the screen, light with a dark
// vertical stripe every 40 px and one red marker stripe placed where the member shows it at
// rest, so a shift can be measured in pixels; product, title, masks and hints in distinct
// colours; the video member's 2 s colour clip (500 x 500, a colour per quarter second, made by
// the ffmpeg command line with bit-exact output). Offered on airline entries that exist in
// both languages' directories. Single-threaded build tool.
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "framework/adkit/ad_file_names.h"
#include "tools/sample_ads/clip_writer.h"
#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

constexpr const char* kReference = "6af27721beb9fe98fc3dc00a1e956e9e";
constexpr const char* kDirection = "d382d48beecff76a1d4147132e125a7a";
constexpr const char* kSlidingTitle = "14333ab5c3aa547ad11b34caa4abb895";
constexpr const char* kTapReveal = "ac7305dadf9d2937d7462da345cf1036";
constexpr const char* kDrift = "756127ef6c4df7f8d35eba13fdee0e22";
constexpr const char* kVideoDepth = "2e71d248b616e2977dd5f9d7f72e1133";

constexpr Rgb kProduct{0x2A, 0x9D, 0x8F};
constexpr Rgb kTitle{0xF4, 0xA2, 0x61};
constexpr Rgb kMask{0x45, 0x7B, 0x9D};
constexpr Rgb kShadow{0x34, 0x49, 0x5E};
constexpr Rgb kHint{0xF1, 0xC4, 0x0F};

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A light backdrop `width` x 854: a 2 px dark stripe at every 40th column and a 4 px red
// marker centred on column `marker`.
SampleEntry stripedBackdrop(const std::string& name, int width, int marker) {
  constexpr int kHeight = 854;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3];
      const bool red = x >= marker - 2 && x < marker + 2;
      const bool stripe = x % 40 < 2;
      p[0] = red ? 0xE0 : stripe ? 0x20 : 0xE8;
      p[1] = red ? 0x10 : stripe ? 0x20 : 0xE8;
      p[2] = red ? 0x10 : stripe ? 0x20 : 0xD8;
    }
  std::string out;
  stbi_write_jpg_to_func(append, &out, width, kHeight, 3, rgb.data(), 95);
  return {name, out};
}

// 2 s of 500 x 500, a colour per quarter second, MPEG-4 part 2; bit-exact, one thread and no
// metadata, so two runs give the same bytes. Empty when ffmpeg fails.
std::string colourClip() {
  return encodeSampleClip({.segments = {{0xE6, 0x39, 0x46},
                                        {0x2A, 0x9D, 0x8F},
                                        {0xF4, 0xA2, 0x61},
                                        {0x45, 0x7B, 0x9D},
                                        {0x8E, 0x44, 0xAD},
                                        {0x27, 0xAE, 0x60},
                                        {0xF1, 0xC4, 0x0F},
                                        {0xD3, 0x54, 0x00}},
                           .segmentSeconds = 0.25,
                           .width = 500,
                           .height = 500,
                           .fps = 20,
                           .keyframeEvery = 20,
                           .threads = 1});
}

SamplePackage package(const char* md5, std::string variant, const char* url, Rgb splash) {
  SamplePackage p;
  p.templateMd5 = md5;
  p.variant = std::move(variant);
  p.name = std::string("Tilt parallax ") + std::string(md5).substr(0, 8) + " " + p.variant;
  p.url = url;
  p.splashColour = splash;
  return p;
}

// The reference member: every key; variants with the backdrop still and with no product turn.
void addReference(SampleSet& set) {
  struct Variant {
    const char* name;
    double bgspeed;
    double objrot;
  };
  for (const Variant& v : {Variant{"full", 35, 11}, Variant{"bgspeed-0", 0, 11}, Variant{"objrot-0", 35, 0}}) {
    SamplePackage p = package(kReference, v.name, "airlines/601", kProduct);
    const nlohmann::json values = {{"texty", -275},       {"objecty", 100},     {"bgspeed", v.bgspeed},
                                   {"objrot", v.objrot},  {"textrot", 30},      {"object", "object.png"},
                                   {"title", "text.png"}, {"mask", "mask.png"}, {"gesture", "gesture.png"}};
    p.entries = {jsonEntry("settings.json", {{"values", values}}),
                 stripedBackdrop("bg.jpg", 720, 360),
                 pngEntry("mask.png", {.width = 480, .height = 120, .colour = kMask}),
                 pngEntry("object.png", {.width = 240, .height = 240, .colour = kProduct}),
                 pngEntry("text.png", {.width = 360, .height = 100, .colour = kTitle}),
                 pngEntry("gesture.png", {.width = 200, .height = 200, .colour = kHint})};
    p.params = values;
    set.add(std::move(p));
  }
}

// d382d48b: the title above, below or on the product.
void addDirection(SampleSet& set) {
  for (const char* direction : {"top", "bottom", "other"}) {
    SamplePackage p = package(kDirection, std::string("direction-") + direction, "airlines/602", kTitle);
    const nlohmann::json values = {{"direction", direction}, {"bgspeed", 35},          {"textrot", 30},
                                   {"objrot", 11},           {"object", "object.png"}, {"title", "text.png"}};
    p.entries = {jsonEntry("settings.json", {{"values", values}}), stripedBackdrop("bg.jpg", 720, 360),
                 pngEntry("object.png", {.width = 240, .height = 240, .colour = kProduct}),
                 pngEntry("text.png", {.width = 360, .height = 100, .colour = kTitle})};
    p.params = values;
    set.add(std::move(p));
  }
}

// 14333ab5 (no parameter file): the backdrop starts at x -331, so the marker sits at column
// 700 + 331 to show at the screen's centre.
void addSlidingTitle(SampleSet& set) {
  SamplePackage p = package(kSlidingTitle, "standard", "airlines/603", kTitle);
  p.entries = {stripedBackdrop("bg.jpg", 1400, 1031),
               pngEntry("text.png", {.width = 360, .height = 100, .colour = kTitle}),
               pngEntry("tilt_gesture.png", {.width = 200, .height = 200, .colour = kHint})};
  set.add(std::move(p));
}

// ac7305da (no parameter file): the backdrop at x -128 puts column 480 + 128 at the centre.
void addTapReveal(SampleSet& set) {
  SamplePackage p = package(kTapReveal, "standard", "airlines/604", kMask);
  p.entries = {stripedBackdrop("bg.jpg", 960, 608),
               pngEntry("mask_60.png", {.width = 400, .height = 300, .colour = kMask}),
               pngEntry("mask_suur.png", {.width = 480, .height = 500, .colour = kShadow}),
               pngEntry("text.png", {.width = 360, .height = 100, .colour = kTitle}),
               pngEntry("tap_gesture.png", {.width = 200, .height = 200, .colour = kHint}),
               pngEntry("tilt_gesture.png", {.width = 200, .height = 200, .colour = {0xE8, 0x43, 0x93}})};
  set.add(std::move(p));
}

// 756127ef (no parameter file): the drifting product under its shadow.
void addDrift(SampleSet& set) {
  SamplePackage p = package(kDrift, "standard", "airlines/605", kProduct);
  const std::string product(adkit::names::kTiltDriftProduct);
  p.entries = {stripedBackdrop("bg.jpg", 480, 240),
               pngEntry(product, {.width = 160, .height = 160, .colour = kProduct}),
               jpgEntry("shadow.jpg", {.width = 160, .height = 40, .colour = kShadow})};
  set.add(std::move(p));
}

// 2e71d248 (no parameter file): the splash, the clip and its eleven pictures.
void addVideoDepth(SampleSet& set) {
  SamplePackage p = package(kVideoDepth, "standard", "airlines/606", {0x8E, 0x44, 0xAD});
  p.entries = {jpgEntry("splash.jpg", {.width = 480, .height = 854, .colour = {0x1D, 0x35, 0x57}}),
               {"BeachBmoving.mp4", colourClip()},
               pngEntry("Cloud.png", {.width = 120, .height = 60, .colour = {0xF8, 0xF8, 0xF8}})};
  const Rgb characters[] = {
      {0xE6, 0x39, 0x46}, {0x27, 0xAE, 0x60}, {0xF1, 0xC4, 0x0F}, {0x8E, 0x44, 0xAD}, {0xD3, 0x54, 0x00}};
  for (int k = 0; k < 5; ++k)
    p.entries.push_back(pngEntry("Character" + std::to_string(k) + ".png",
                                 {.width = 80, .height = 120, .colour = characters[k], .label = std::to_string(k)}));
  // The logo without its label: it wiggles, and a screenshot samples its colour at its middle.
  p.entries.push_back(pngEntry("Logo.png", {.width = 120, .height = 40, .colour = kTitle, .label = " "}));
  p.entries.push_back(pngEntry("DataText.png", {.width = 200, .height = 60, .colour = kMask}));
  p.entries.push_back(pngEntry("PlayBtn.png", {.width = 80, .height = 40, .colour = kProduct}));
  set.add(std::move(p));
}

}  // namespace

void addTiltParallaxSamples(SampleSet& set) {
  addReference(set);
  addDirection(set);
  addSlidingTitle(set);
  addTapReveal(set);
  addDrift(set);
  addVideoDepth(set);
}

}  // namespace zt::samples

// The sample packages of the drifting slideshow ads, the clock ad and the heartbeat ad:
// backdrops 480 x 854 each its own colour with a small label high and low of the middle clear
// (a cross-fade's midpoint is a mix of two known colours), a mask of two bands over a clear
// middle, the product and logo flat; the clock's hands long thin bars on clear pictures,
// each turning about its picture's centre. Variants test the counts, a partial file and the
// times; offered on entries both directories hold. Single-threaded build tool.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/adkit/ad_file_names.h"
#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

constexpr const char* kReference = "d444e003a408b19a9537c36b2b648c13";
constexpr const char* kPair = "ea39b090e48cbd3587a87a0ee2e05467";
constexpr const char* kPairLow = "8b4ae7d357173a9cd9eab47f1341fce1";
constexpr const char* kPairFixed = "4f3576b94528edfff241819547a002ac";
constexpr const char* kClouds = "118a717441a852a1fe53e21ad66cd6ae";
constexpr const char* kSlidingText = "a2ef3084ab06f62b6f6edb06db6a5e6a";
constexpr const char* kClock = "e2cacf4fc7672b3f0ec55229f7097b76";
constexpr const char* kHeartbeat = "f03e8d0574687acd855a06faf0197e86";

// Fifteen backdrop colours, far apart.
constexpr Rgb kBackdrops[15] = {{0xE6, 0x39, 0x46}, {0x2A, 0x9D, 0x8F}, {0x45, 0x7B, 0x9D}, {0xF4, 0xA2, 0x61},
                                {0x8E, 0x44, 0xAD}, {0x27, 0xAE, 0x60}, {0xF1, 0xC4, 0x0F}, {0x34, 0x49, 0x5E},
                                {0xD3, 0x54, 0x00}, {0x16, 0xA0, 0x85}, {0xC0, 0x39, 0x2B}, {0x7F, 0x8C, 0x8D},
                                {0x2C, 0x3E, 0x50}, {0xE8, 0x43, 0x93}, {0x00, 0xB8, 0x94}};
constexpr Rgb kProduct{0xF1, 0xFA, 0xEE};
constexpr Rgb kLogo{0xFF, 0xD1, 0x66};

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// `paint(x, y, pixel)` fills each RGBA pixel of a w x h PNG, clear to begin with.
template <typename Paint>
SampleEntry rgbaEntry(const std::string& name, int w, int h, Paint paint) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) paint(x, y, &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4]);
  std::string out;
  stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
  return {name, out};
}

void opaque(std::uint8_t* p, Rgb c) {
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = 255;
}

std::string backdropName(int k) { return "bg_" + std::to_string(k) + ".jpg"; }
SampleEntry backdrop(int k, const std::string& name) {
  return jpgEntry(
      name, {.width = 480, .height = 854, .colour = kBackdrops[(k - 1) % 15], .label = "bg " + std::to_string(k)});
}
// Dark bands 40 high at the top and the bottom over a clear middle; the sides stay clear, so a
// drift shows at the screen's edges.
SampleEntry maskEntry(const std::string& name) {
  return rgbaEntry(name, 480, 854, [](int, int y, std::uint8_t* p) {
    if (y < 40 || y >= 814) opaque(p, {0x1D, 0x35, 0x57});
  });
}
SampleEntry flat(const std::string& name, int w, int h, Rgb colour, const std::string& label) {
  return pngEntry(name, {.width = w, .height = h, .colour = colour, .label = label});
}

SamplePackage package(const char* md5, const std::string& family, std::string variant, const char* url, Rgb splash) {
  SamplePackage p;
  p.templateMd5 = md5;
  p.variant = std::move(variant);
  p.name = family + " " + std::string(md5).substr(0, 8) + " " + p.variant;
  p.url = url;
  p.splashColour = splash;
  return p;
}

void withSettings(SamplePackage& p, const nlohmann::json& values) {
  p.entries.insert(p.entries.begin(), jsonEntry("settings.json", {{"values", values}}));
  p.params = values;
}

// The reference member with `images` and the first `keys` backdrop keys; `changeTime` given
// unless `partial`.
SamplePackage reference(const std::string& variant, int images, int keys, bool partial, const char* url,
                        double changeMs = 7000) {
  SamplePackage p = package(kReference, "Slideshow", variant, url, kBackdrops[(images + 14) % 15]);
  nlohmann::json v = {
      {"images", images}, {"mask", "mask.png"}, {"object", "object.png"}, {"logo", "logo.png"}, {"logoy", 360}};
  if (!partial) v["changeTime"] = changeMs;
  for (int k = 1; k <= keys; ++k) {
    v["bg" + std::to_string(k)] = backdropName(k);
    p.entries.push_back(backdrop(k, backdropName(k)));
  }
  p.entries.push_back(maskEntry("mask.png"));
  p.entries.push_back(flat("object.png", 200, 200, kProduct, "object"));
  p.entries.push_back(flat("logo.png", 200, 80, kLogo, "logo"));
  withSettings(p, v);
  return p;
}

void addSlideshows(SampleSet& set) {
  set.add(reference("images-3", 3, 3, false, "passengerinfo/701"));
  set.add(reference("images-15", 15, 15, false, "passengerinfo/701"));
  set.add(reference("images-1", 1, 1, false, "passengerinfo/701"));
  set.add(reference("images-0", 0, 0, false, "passengerinfo/702"));
  set.add(reference("images-99", 99, 15, false, "passengerinfo/702"));
  // A quick pace, so a harness run sees the cross-fade soon.
  set.add(reference("change-500", 3, 3, false, "passengerinfo/703", 500));
  SamplePackage partial = reference("no-changetime", 3, 3, true, "passengerinfo/702");
  partial.expectLog = "WARNING: ad parameter ads/d444e003a408b19a9537c36b2b648c13 \"changeTime\" unset, using 7000";
  set.add(std::move(partial));

  // The two-backdrop members; 4f3576b9 reads only `object` and `mask`.
  struct Pair {
    const char* md5;
    bool backdropKeys;
    Rgb product;  // the members' packages differ by it
  };
  for (const Pair& m :
       {Pair{kPair, true, kProduct}, Pair{kPairLow, true, kLogo}, Pair{kPairFixed, false, {0x90, 0xBE, 0x6D}}}) {
    SamplePackage p = package(m.md5, "Slideshow", "a", "passengerinfo/703", kBackdrops[1]);
    nlohmann::json v = {{"object", "object.png"}, {"mask", "mask.png"}};
    if (m.backdropKeys) v.update({{"bg1", "bg_1.jpg"}, {"bg2", "bg_2.jpg"}});
    p.entries = {backdrop(1, "bg_1.jpg"), backdrop(2, "bg_2.jpg"), maskEntry("mask.png"),
                 flat("object.png", 200, 200, m.product, std::string(m.md5).substr(0, 4))};
    withSettings(p, v);
    set.add(std::move(p));
  }

  SamplePackage clouds = package(kClouds, "Slideshow", "a", "services/501", kBackdrops[2]);
  clouds.entries = {backdrop(1, "bg_1.jpg"),
                    backdrop(2, "bg_2.jpg"),
                    flat("cloud_1.png", 160, 90, {0xFF, 0xFF, 0xFF}, "c1"),
                    flat("cloud_2.png", 160, 90, {0xDD, 0xDD, 0xDD}, "c2"),
                    flat("logo.png", 200, 80, kLogo, "logo"),
                    flat("title.png", 400, 120, kProduct, "title"),
                    flat("www.png", 160, 60, {0x26, 0x46, 0x53}, "www")};
  withSettings(clouds, {{"bg1", "bg_1.jpg"},
                        {"bg2", "bg_2.jpg"},
                        {"element1", "cloud_1.png"},
                        {"element2", "cloud_2.png"},
                        {"logo", "logo.png"},
                        {"logoy", 0},
                        {"text", "title.png"},
                        {"texty", -319},
                        {"button", "www.png"},
                        {"buttony", 300}});
  set.add(std::move(clouds));

  SamplePackage texts = package(kSlidingText, "Slideshow", "a", "services/502", kBackdrops[4]);
  texts.entries = {jpgEntry("bg_1.jpg", {.width = 480, .height = 1100, .colour = kBackdrops[4], .label = "bg 1"}),
                   rgbaEntry("bg_front.png", 480, 854,
                             [](int, int y, std::uint8_t* p) {
                               if (y >= 700) opaque(p, {0x1D, 0x35, 0x57});
                             }),
                   flat("object_1.png", 400, 120, kBackdrops[6], "text 1"),
                   flat("object_2.png", 400, 120, kBackdrops[9], "text 2")};
  withSettings(
      texts,
      {{"bg1", "bg_1.jpg"}, {"bgfront", "bg_front.png"}, {"object1", "object_1.png"}, {"object2", "object_2.png"}});
  set.add(std::move(texts));
}

// A hand: a bar `thickness` wide from the picture's centre up to its top edge.
SampleEntry handEntry(std::string_view name, int thickness, int length, Rgb colour) {
  const int w = thickness + 4, h = 2 * length;
  return rgbaEntry(std::string(name), w, h, [=](int x, int y, std::uint8_t* p) {
    if (x >= 2 && x < 2 + thickness && y < length) opaque(p, colour);
  });
}

void addClock(SampleSet& set) {
  const auto pictures = [](SamplePackage& p, std::string_view dial, std::string_view hour, std::string_view minute) {
    p.entries.push_back(
        jpgEntry(std::string(dial), {.width = 480, .height = 854, .colour = {0x26, 0x46, 0x53}, .label = " "}));
    p.entries.push_back(handEntry(hour, 14, 110, {0xE9, 0xC4, 0x6A}));
    p.entries.push_back(handEntry(minute, 8, 170, {0xF1, 0xFA, 0xEE}));
    p.entries.push_back(jpgEntry("Logo-2.jpg", {.width = 300, .height = 80, .colour = kLogo, .label = "logo"}));
  };
  // No parameter file: the built-in names.
  SamplePackage builtIn = package(kClock, "Clock", "built-in", "services/107", {0x26, 0x46, 0x53});
  pictures(builtIn, adkit::names::kClockBackground, adkit::names::kClockHourHand, adkit::names::kClockMinuteHand);
  set.add(std::move(builtIn));
  // Its own names through "parameters.json".
  SamplePackage named = package(kClock, "Clock", "parameters", "services/107", {0x2A, 0x9D, 0x8F});
  pictures(named, "dial.jpg", "hand_h.png", "hand_m.png");
  const nlohmann::json values = {{"background", "dial.jpg"}, {"hourhand", "hand_h.png"}, {"minutehand", "hand_m.png"}};
  named.entries.insert(named.entries.begin(), jsonEntry("parameters.json", {{"values", values}}));
  named.params = values;
  set.add(std::move(named));
}

void addHeartbeat(SampleSet& set) {
  struct Beat {
    const char* variant;
    double animTime;
    const char* expectLog;
  };
  for (const Beat& b :
       {Beat{"anim-200", 200, ""}, Beat{"anim-500", 500, ""},
        Beat{"anim-negative", -5,
             "WARNING: ad parameter ads/f03e8d0574687acd855a06faf0197e86 \"animTime\" -5 out of range"}}) {
    SamplePackage p = package(kHeartbeat, "Heartbeat", b.variant, "services/110", {0x8E, 0x44, 0xAD});
    p.entries = {jpgEntry("bg.jpg", {.width = 240, .height = 240, .colour = {0x8E, 0x44, 0xAD}, .label = " "}),
                 flat("object.png", 300, 300, {0xE6, 0x39, 0x46}, "heart")};
    withSettings(p, {{"object", "object.png"}, {"bg", "bg.jpg"}, {"animTime", b.animTime}});
    p.expectLog = b.expectLog;
    set.add(std::move(p));
  }
}

}  // namespace

void addSlideshowSamples(SampleSet& set) {
  addSlideshows(set);
  addClock(set);
  addHeartbeat(set);
}

}  // namespace zt::samples

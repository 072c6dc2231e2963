// The centre-item carousel ads' sample packages: a backdrop 480 x 854, items 360 x 360 each its
// own colour and number, a logo 200 x 80, call and web buttons 120 x 60, the web page's close
// button, the staircase's titles 400 x 100 and a 200 x 200 gesture hint with alpha; variants by
// item count and with the buttons removed. Offered on passenger information entries that
// exist in both languages' directories. Single-threaded build tool.
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

constexpr const char* kMain = "d831701ed3831af29597b44fd723ec9e";
constexpr const char* kWideArc = "cd3dd384f029ca9a1b33f670ebb6007e";
constexpr const char* kStaircase = "3e131bf433d4d75235a58dc84f109292";

// Thirteen item colours, far apart, so a screenshot tells the items apart.
constexpr Rgb kItemColours[13] = {{0xE6, 0x39, 0x46}, {0x2A, 0x9D, 0x8F}, {0xF4, 0xA2, 0x61}, {0x45, 0x7B, 0x9D},
                                  {0x8E, 0x44, 0xAD}, {0x27, 0xAE, 0x60}, {0xF1, 0xC4, 0x0F}, {0x34, 0x49, 0x5E},
                                  {0xD3, 0x54, 0x00}, {0x16, 0xA0, 0x85}, {0xC0, 0x39, 0x2B}, {0x7F, 0x8C, 0x8D},
                                  {0xE8, 0x43, 0x93}};
constexpr Rgb kBackdrop{0x1D, 0x35, 0x57};

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The hint: a white disc with a dark rim on a transparent square, 200 x 200.
SampleEntry gestureEntry() {
  constexpr int kSide = 200;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4, 0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const double dx = x - kSide / 2 + 0.5, dy = y - kSide / 2 + 0.5;
      const double r2 = dx * dx + dy * dy;
      if (r2 > 90.0 * 90.0) continue;
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4];
      const std::uint8_t v = r2 > 80.0 * 80.0 ? 40 : 250;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  std::string out;
  stbi_write_png_to_func(append, &out, kSide, kSide, 4, rgba.data(), kSide * 4);
  return {"gesture.png", out};
}

std::string objName(int k) { return "obj_" + std::to_string(k) + ".png"; }
std::string textName(int k) { return "text_" + std::to_string(k) + ".png"; }

// The backdrop, the logo, `items` item pictures and the hint.
std::vector<SampleEntry> commonEntries(int items) {
  std::vector<SampleEntry> e{jpgEntry("bg.jpg", {.width = 480, .height = 854, .colour = kBackdrop}),
                             pngEntry("logo.png", {.width = 200, .height = 80, .colour = {0xFF, 0xD1, 0x66}})};
  for (int k = 1; k <= items; ++k)
    e.push_back(
        pngEntry(objName(k), {.width = 360, .height = 360, .colour = kItemColours[k - 1], .label = std::to_string(k)}));
  e.push_back(gestureEntry());
  return e;
}

SamplePackage package(const char* md5, int objects, std::string variant, const char* url) {
  SamplePackage p;
  p.templateMd5 = md5;
  p.variant = std::move(variant);
  p.name = std::string("Centre carousel ") + std::string(md5).substr(0, 8) + " " + p.variant;
  p.url = url;
  p.splashColour = kItemColours[(objects - 1) % 13];
  return p;
}

// d831701e: every key, the advertiser's number and a loopback address.
void addMain(SampleSet& set) {
  struct Variant {
    int objects;
    const char* name;
    const char* webavailable;
  };
  for (const Variant& v : {Variant{13, "objects-13", "true"}, Variant{3, "objects-3", "true"},
                           Variant{5, "webavailable-false", "false"}}) {
    SamplePackage p = package(kMain, v.objects, v.name, "passengerinfo/701");
    nlohmann::json values = {{"objects", v.objects},     {"scale", 0.9},
                             {"bg", "bg.jpg"},           {"logo", "logo.png"},
                             {"gesture", "gesture.png"}, {"webavailable", v.webavailable},
                             {"call", "call.png"},       {"phonenr", "+000 1234"},
                             {"web", "web.png"},         {"weburl", "http://127.0.0.1:8080/centre"}};
    for (int k = 1; k <= 13; ++k) values["obj" + std::to_string(k)] = objName(k);
    p.entries = {jsonEntry("settings.json", {{"values", values}})};
    for (SampleEntry& e : commonEntries(v.objects)) p.entries.push_back(std::move(e));
    p.entries.push_back(pngEntry("call.png", {.width = 120, .height = 60, .colour = {0x2E, 0xC4, 0xB6}}));
    p.entries.push_back(pngEntry("web.png", {.width = 120, .height = 60, .colour = {0x00, 0x77, 0xB6}}));
    p.entries.push_back(pngEntry("close.png", {.width = 60, .height = 60, .colour = {0x33, 0x33, 0x33}}));
    p.params = values;
    set.add(std::move(p));
  }
}

// cd3dd384: `objects` (3 to 5), five item keys, backdrop, logo and hint.
void addWideArc(SampleSet& set) {
  for (int objects : {3, 5}) {
    SamplePackage p = package(kWideArc, objects, "objects-" + std::to_string(objects), "passengerinfo/702");
    nlohmann::json values = {{"objects", objects}, {"bg", "bg.jpg"}, {"logo", "logo.png"}, {"gesture", "gesture.png"}};
    for (int k = 1; k <= 5; ++k) values["obj" + std::to_string(k)] = objName(k);
    p.entries = {jsonEntry("settings.json", {{"values", values}})};
    for (SampleEntry& e : commonEntries(objects)) p.entries.push_back(std::move(e));
    p.params = values;
    set.add(std::move(p));
  }
}

// 3e131bf4: `objects` (5 to 10), ten item and ten title keys.
void addStaircase(SampleSet& set) {
  for (int objects : {5, 10}) {
    SamplePackage p = package(kStaircase, objects, "objects-" + std::to_string(objects), "passengerinfo/703");
    nlohmann::json values = {{"objects", objects}, {"bg", "bg.jpg"}, {"logo", "logo.png"}, {"gesture", "gesture.png"}};
    for (int k = 1; k <= 10; ++k) {
      values["obj" + std::to_string(k)] = objName(k);
      values["text" + std::to_string(k)] = textName(k);
    }
    p.entries = {jsonEntry("settings.json", {{"values", values}})};
    for (SampleEntry& e : commonEntries(objects)) p.entries.push_back(std::move(e));
    for (int k = 1; k <= objects; ++k)
      p.entries.push_back(pngEntry(
          textName(k),
          {.width = 400, .height = 100, .colour = kItemColours[k - 1], .label = "title " + std::to_string(k)}));
    p.params = values;
    set.add(std::move(p));
  }
}

}  // namespace

void addCentreCarouselSamples(SampleSet& set) {
  addMain(set);
  addWideArc(set);
  addStaircase(set);
}

}  // namespace zt::samples

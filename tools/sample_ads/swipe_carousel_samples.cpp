// The swipe carousel ads' sample packages: each member's pictures (items 360 x 360 each its
// own colour and number, call and web buttons 120 x 60, a logo 200 x 80, a frame overlay with
// a clear middle, header and footer 480 x 120 / 100, a 200 x 200 hint with alpha) and the
// variants that test its parameters: item counts, directions, button flags, fixed and still
// buttons, numbers given as text. Offered on entries in both languages' directories.
// Single-threaded build tool.
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

// Builds the sample packages of four swipe carousel templates and adds them to the SampleSet. Each
// package starts from package(), gets a "settings.json" made from a JSON object of values, then
// the pictures, and keeps the same values as its params. The first two templates share
// buttonValues(), buttonPictures() and addButtonMember(), and their variants are small edits to
// those values; the titles and gallery templates assemble their own. The order of additions
// matters, because a button member's splash colour is picked by how many packages the set already
// holds.
constexpr const char* kMain = "6c0b20fcb887bf8350a74f1e289c8b02";
constexpr const char* kStraight = "09986c8d2ea6cee0b438de4027378b53";
constexpr const char* kTitles = "35fc8c9ecc6f2efee1e2750c32d55d5d";
constexpr const char* kGallery = "52a28806a1e10a836ca2cda878a39f67";

// Fifteen item colours, far apart, so a screenshot tells the items apart.
constexpr Rgb kItemColours[15] = {{0xE6, 0x39, 0x46}, {0x2A, 0x9D, 0x8F}, {0xF4, 0xA2, 0x61}, {0x45, 0x7B, 0x9D},
                                  {0x8E, 0x44, 0xAD}, {0x27, 0xAE, 0x60}, {0xF1, 0xC4, 0x0F}, {0x34, 0x49, 0x5E},
                                  {0xD3, 0x54, 0x00}, {0x16, 0xA0, 0x85}, {0xC0, 0x39, 0x2B}, {0x7F, 0x8C, 0x8D},
                                  {0x2C, 0x3E, 0x50}, {0xE8, 0x43, 0x93}, {0x00, 0xB8, 0x94}};
constexpr Rgb kBackdrop{0x1D, 0x35, 0x57};
// A loopback address, so following the web button stays on the machine that runs the ad.
constexpr const char* kLoopbackWeb = "http://127.0.0.1:8080/carousel";
constexpr const char* kPhone = "+000 1234";

// Receives encoded bytes from stb, possibly over several calls, and adds them to the string behind
// `context`.
void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// An RGBA picture of `w` x `h`, `inside(x, y)` giving each pixel.
template <typename F>
SampleEntry rgbaEntry(const std::string& name, int w, int h, F inside) {
  // Zero-filled, so a pixel that `inside` leaves untouched is fully transparent; both callers
  // below rely on this by returning early.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p =
          &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
      inside(x, y, p);
    }
  std::string out;
  stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
  return {name, out};
}

// The hint: a white disc with a dark rim on a transparent square, 200 x 200.
SampleEntry gestureEntry() {
  return rgbaEntry("gesture.png", 200, 200, [](int x, int y, std::uint8_t* p) {
    // 99.5 is the midpoint of the indices 0 to 199. Distances stay squared, so no root is needed:
    // along row 99, x = 184 gives 7140.5, between 80² and 90², and falls in the dark rim, while x
    // = 190 gives 8190.5 and stays clear.
    const double dx = x - 99.5, dy = y - 99.5, r2 = dx * dx + dy * dy;
    if (r2 > 90.0 * 90.0) return;
    p[0] = p[1] = p[2] = r2 > 80.0 * 80.0 ? 40 : 250;
    p[3] = 255;
  });
}

// The frame overlay: a 12-pixel gold border round a clear screen.
SampleEntry frameEntry() {
  return rgbaEntry("bg2.png", 480, 854, [](int x, int y, std::uint8_t* p) {
    // The bounds are 480 - 12 and 854 - 12, so they must change along with the picture size given
    // above.
    if (x >= 12 && y >= 12 && x < 468 && y < 842) return;
    p[0] = 0xFF, p[1] = 0xD1, p[2] = 0x66, p[3] = 255;
  });
}

// Both the settings values and the picture entries take their names from here, which keeps the two
// matching.
std::string itemName(int k, const char* extension) { return "obj_" + std::to_string(k) + extension; }

SampleEntry itemEntry(int k, const char* extension) {
  // `k` counts from 1: item 1 takes colour 0, item 15 colour 14, and item 16 would start again at
  // 0. A `k` of 0 would index before the array.
  const PictureDesign design{
      .width = 360, .height = 360, .colour = kItemColours[(k - 1) % 15], .label = std::to_string(k)};
  // The extension picks the encoder as well as the name. It is wrapped in a string because
  // comparing two char pointers would compare addresses, not text.
  return std::string(extension) == ".png" ? pngEntry(itemName(k, extension), design)
                                          : jpgEntry(itemName(k, extension), design);
}

SampleEntry backdropEntry() { return jpgEntry("bg.jpg", {.width = 480, .height = 854, .colour = kBackdrop}); }

SamplePackage package(const char* md5, std::string variant, const char* url, Rgb splash) {
  SamplePackage p;
  p.templateMd5 = md5;
  p.variant = std::move(variant);
  // Reads p.variant, as the parameter has been moved from. The eight hash characters tell the
  // templates apart, as in "Swipe carousel 6c0b20fc objects-14".
  p.name = std::string("Swipe carousel ") + std::string(md5).substr(0, 8) + " " + p.variant;
  p.url = url;
  p.splashColour = splash;
  return p;
}

// Every key of the main member (the twin: without `logoavailable` and `webcallmove`).
nlohmann::json buttonValues(int objects, bool twin) {
  // The switches are the texts "true" and "false", not JSON booleans, while positions, counts and
  // times are real numbers; the "numeric-text" variant depends on that difference.
  nlohmann::json v = {{"animTime", 700},
                      {"objects", objects},
                      {"direction", "upDown"},
                      {"objectPosY", 0},
                      {"objectScale", 1.0},
                      {"bg", "bg.jpg"},
                      {"bg2available", "true"},
                      {"bg2", "bg2.png"},
                      {"logo", "logo.png"},
                      {"gesture", "gesture.png"},
                      {"callavailable", "true"},
                      {"call", "call.png"},
                      {"phonenr", kPhone},
                      {"webavailable", "true"},
                      {"web", "web.png"},
                      {"weburl", kLoopbackWeb},
                      {"webCallPosY", 284.45},
                      {"webPosX", -160},
                      {"callPosX", 0}};
  if (!twin) {
    v["logoavailable"] = "true";
    v["webcallmove"] = "true";
  }
  // All fifteen item keys are written whatever `objects` says; the number of item pictures packed
  // is decided separately in buttonPictures().
  for (int k = 1; k <= 15; ++k) v["obj" + std::to_string(k)] = itemName(k, ".png");
  return v;
}

std::vector<SampleEntry> buttonPictures(int objects) {
  std::vector<SampleEntry> e{backdropEntry(),
                             frameEntry(),
                             pngEntry("logo.png", {.width = 200, .height = 80, .colour = {0xFF, 0xD1, 0x66}}),
                             pngEntry("call.png", {.width = 120, .height = 60, .colour = {0x2E, 0xC4, 0xB6}}),
                             pngEntry("web.png", {.width = 120, .height = 60, .colour = {0x00, 0x77, 0xB6}}),
                             pngEntry("close.png", {.width = 60, .height = 60, .colour = {0x33, 0x33, 0x33}}),
                             gestureEntry()};
  for (int k = 1; k <= objects; ++k) e.push_back(itemEntry(k, ".png"));
  return e;
}

// `pictures` is the number of item pictures to pack and is not read from `values`, so a caller
// must keep it in step with "objects".
void addButtonMember(SampleSet& set, const char* md5, const std::string& variant, const char* url,
                     nlohmann::json values, int pictures) {
  // The splash follows the set's size before this package is added: with 11 packages present it is
  // colour 11, with 16 it is colour 1. Inserting a package earlier therefore shifts the splash of
  // later button members.
  SamplePackage p = package(md5, variant, url, kItemColours[set.packages().size() % 15]);
  // `values` is copied into the settings here and moved into params only below; the move must stay
  // last.
  p.entries = {jsonEntry("settings.json", {{"values", values}})};
  for (SampleEntry& e : buttonPictures(pictures)) p.entries.push_back(std::move(e));
  p.params = std::move(values);
  set.add(std::move(p));
}

void addMain(SampleSet& set) {
  addButtonMember(set, kMain, "objects-14", "shops/402", buttonValues(14, false), 14);
  addButtonMember(set, kMain, "objects-5", "shops/402", buttonValues(5, false), 5);
  struct Change {
    const char* variant;
    const char* key;
    const char* value;
  };
  // Each variant starts from fresh five-item values and changes one key, so changes never pile up.
  // The pictures stay the same even where a switch is "false", which leaves the setting as the
  // only difference from "objects-5" apart from the package's own labels, url and splash.
  for (const Change& c :
       {Change{"rightLeft", "direction", "rightLeft"}, Change{"sideways", "direction", "sideways"},
        Change{"webcallmove-false", "webcallmove", "false"}, Change{"webcallmove-maybe", "webcallmove", "maybe"},
        Change{"no-call", "callavailable", "false"}, Change{"no-web", "webavailable", "false"},
        Change{"no-bg2", "bg2available", "false"}, Change{"no-logo", "logoavailable", "false"}}) {
    nlohmann::json v = buttonValues(5, false);
    v[c.key] = c.value;
    addButtonMember(set, kMain, c.variant, "shops/403", std::move(v), 5);
  }
  // Every number as text: the same carousel as "objects-5".
  nlohmann::json text = buttonValues(5, false);
  // dump() gives a number's JSON text, and assigning it back stores a string: 700 becomes "700"
  // and 284.45 becomes "284.45". List only numeric keys here, since dumping a string would add
  // quotes to it.
  for (const char* key : {"animTime", "objects", "objectPosY", "objectScale", "webCallPosY", "webPosX", "callPosX"})
    text[key] = text[key].dump();
  addButtonMember(set, kMain, "numeric-text", "airlines/604", std::move(text), 5);
}

void addStraight(SampleSet& set) {
  addButtonMember(set, kStraight, "upDown", "airlines/605", buttonValues(5, true), 5);
  nlohmann::json v = buttonValues(5, true);
  v["direction"] = "rightLeft";
  addButtonMember(set, kStraight, "rightLeft", "airlines/605", std::move(v), 5);
}

// 35fc8c9e: items with titles, header, footer and the splash of the intro.
void addTitles(SampleSet& set) {
  struct Kind {
    const char* variant;
    int objects;
    bool rotate;
  };
  for (const Kind& k : {Kind{"objects-3", 3, true}, Kind{"objects-10", 10, true}, Kind{"bgrotate-false", 3, false}}) {
    nlohmann::json v = {{"objects", k.objects},   {"bg", "bg.jpg"},   {"gesture", "gesture.png"},
                        {"footer", "footer.png"}, {"animTime", 1000}, {"itemY", 170.67},
                        {"titleY", -121.905},     {"scale", 1.0},     {"bgrotate", k.rotate ? "true" : "false"},
                        {"bgPositionY", 189.63}};
    // Ten item and title keys are written for each variant, while pictures are packed only up to
    // `objects`. A variant with more than ten items would need this bound raised.
    for (int i = 1; i <= 10; ++i) {
      v["obj" + std::to_string(i)] = itemName(i, ".png");
      v["title" + std::to_string(i)] = "title_" + std::to_string(i) + ".png";
    }
    // Indexed without wrapping, so `objects` must stay below 15. The two variants with three items
    // share a splash colour.
    SamplePackage p = package(kTitles, k.variant, "airlines/606", kItemColours[k.objects]);
    p.entries = {jsonEntry("settings.json", {{"values", v}}),
                 jpgEntry("bg.jpg", {.width = 400, .height = 400, .colour = kBackdrop}),
                 pngEntry("header.png", {.width = 480, .height = 120, .colour = {0x0B, 0x52, 0x2E}}),
                 pngEntry("footer.png", {.width = 480, .height = 100, .colour = {0x6A, 0x04, 0x0F}}),
                 gestureEntry(),
                 jpgEntry("splash.jpg", {.width = 480, .height = 854, .colour = {0xF1, 0xFA, 0xEE}})};
    for (int i = 1; i <= k.objects; ++i) {
      p.entries.push_back(itemEntry(i, ".png"));
      // The title's colour lies eight places after its item's, so the two differ: item 1 has
      // colour 0 and title 8, item 10 has colour 9 and title 17 % 15 = 2.
      p.entries.push_back(pngEntry("title_" + std::to_string(i) + ".png",
                                   {.width = 360, .height = 80, .colour = kItemColours[(i + 7) % 15]}));
    }
    p.params = std::move(v);
    set.add(std::move(p));
  }
}

// 52a28806: `objs` (not `objects`) gallery items, ".jpg".
void addGallery(SampleSet& set) {
  for (int objs : {5, 3}) {
    nlohmann::json v = {{"objs", objs}, {"bg", "bg.jpg"}, {"gesture", "gesture.png"}};
    // The ".jpg" here must agree with the one passed to itemEntry() below, which also selects JPEG
    // encoding.
    for (int i = 1; i <= 15; ++i) v["obj" + std::to_string(i)] = itemName(i, ".jpg");
    // Gives colours 7 and 5 for the two counts; without a wrap, `objs` may not exceed 12.
    SamplePackage p = package(kGallery, "objs-" + std::to_string(objs), "airlines/607", kItemColours[objs + 2]);
    p.entries = {jsonEntry("settings.json", {{"values", v}}), backdropEntry(), gestureEntry()};
    for (int i = 1; i <= objs; ++i) p.entries.push_back(itemEntry(i, ".jpg"));
    p.params = std::move(v);
    set.add(std::move(p));
  }
}

}  // namespace

void addSwipeCarouselSamples(SampleSet& set) {
  // Reordering these calls changes splash colours: addMain() adds 11 packages, so on an empty set
  // addStraight() begins at colour 11. Titles and gallery choose theirs from item counts and are
  // unaffected.
  addMain(set);
  addStraight(set);
  addTitles(set);
  addGallery(set);
}

}  // namespace zt::samples

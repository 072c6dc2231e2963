// The display ads' sample packages: the web button ads (a striped backdrop 960 and 1440 wide
// that pans, a 200 x 80 button; `weburl` on loopback http, "javascript:x", and left out of a
// partial file), the product showcases (the floating product's pictures; a 960-wide striped
// panorama with a paler blurred copy), and the colour chooser (overlays and swatches in
// distinct colours). Offered on entries in both languages' directories. Single-threaded
// build tool.
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

// Template ids. package() puts the id into templateMd5 whole and its first eight characters into
// the display name.
constexpr const char* kPanning = "1899a5076b87a6872e7701a08baa1c77";
constexpr const char* kStill = "4521e01153029966b252816a93d5bae1";
constexpr const char* kFloating = "95e7fb15756cbc25b7653f8be5aea331";
constexpr const char* kPanorama = "975b4b3fa469848138984b13224664ad";
constexpr const char* kChooser = "e178af45ba31f92c3a9fa3b1ee6f618f";
// A loopback address: opening it reaches only a server on the same machine, port 8080, never an
// outside site.
constexpr const char* kLoopbackWeb = "http://127.0.0.1:8080/web-button";

constexpr Rgb kBackdrop{0x1D, 0x35, 0x57};
constexpr Rgb kStripe{0xF1, 0xFA, 0xEE};
constexpr Rgb kWebButton{0x2A, 0x9D, 0x8F};
constexpr Rgb kLipColours[4] = {{0xE6, 0x39, 0x46}, {0x8E, 0x44, 0xAD}, {0xF4, 0xA2, 0x61}, {0xD8, 0xC3, 0xA5}};

// stb_image_write's output callback. The encoder may deliver a picture in several pieces, so each
// one is added to the string passed as `context` and none may replace what is there.
void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A backdrop `w` wide of `base` with a vertical `stripe` 8 px wide every 40 px, so a pan
// shows in a screenshot.
SampleEntry stripedJpg(const std::string& name, int w, Rgb base, Rgb stripe) {
  // The same height as the 480 x 854 backdrops; only the width varies between callers.
  const int h = 854;
  // Widening `w` first makes the whole product std::size_t arithmetic: 960 x 854 x 3 is 2,459,520
  // bytes.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Columns 0 to 7, 40 to 47 and so on take the stripe. Widths of 960 and 1440 hold 24 and 36
      // whole periods, so the left edge starts with a stripe and the right edge ends in 32 px of
      // `base`.
      const Rgb c = x % 40 < 8 ? stripe : base;
      std::uint8_t* p =
          &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
  std::string out;
  // The JPEG writer takes no row stride, unlike the PNG one, so the rows must lie tightly packed
  // as they are here. 90 is the quality, out of 100.
  stbi_write_jpg_to_func(append, &out, w, h, 3, rgb.data(), 90);
  return {name, out};
}

// Fills in only the identity of a package, for example the name "Display 1899a507 bg-960". Entries
// and, where the package has a parameter file, params are left to the caller. Variants of one
// template share the id, so the variant text is what tells their names apart.
SamplePackage package(const char* md5, const std::string& variant, const char* url, Rgb splash) {
  SamplePackage p;
  p.templateMd5 = md5;
  p.variant = variant;
  p.name = std::string("Display ") + std::string(md5).substr(0, 8) + " " + variant;
  p.url = url;
  p.splashColour = splash;
  return p;
}

// Both web button templates' packages carry this picture and the next, so a change here alters the
// "standard" package as well as the four panning variants.
SampleEntry closeEntry() { return pngEntry("close.png", {.width = 60, .height = 60, .colour = {0x33, 0x33, 0x33}}); }
SampleEntry webEntry() { return pngEntry("web.png", {.width = 200, .height = 80, .colour = kWebButton}); }

void addWebButtons(SampleSet& set) {
  struct Kind {
    const char* variant;
    int width;
    // Held as json and not as a C string so that one field can carry either a text or null.
    nlohmann::json weburl;  // null: left out (a partial file)
    const char* url;
  };
  const Kind kinds[] = {{"bg-960", 960, kLoopbackWeb, "passengerinfo/701"},
                        {"bg-1440", 1440, kLoopbackWeb, "passengerinfo/701"},
                        {"javascript", 960, "javascript:x", "passengerinfo/702"},
                        {"partial", 960, nullptr, "passengerinfo/702"}};
  // `v` is the one source for both settings.json and p.params, so the file in the package and the
  // parameters recorded beside it cannot drift apart.
  for (const Kind& k : kinds) {
    nlohmann::json v = {{"bg", "bg.jpg"},   {"footer", "footer.png"}, {"text", "text.png"},
                        {"textY", -426.67}, {"web", "web.png"},       {"webY", 70.67}};
    // For a null the key is absent from the file, which is not the same as writing "weburl": null.
    if (!k.weburl.is_null()) v["weburl"] = k.weburl;
    // Leaves the partial file with bg, footer, text, web and webY.
    if (k.weburl.is_null()) v.erase("textY");  // partial: the text picture's y falls back too
    SamplePackage p = package(kPanning, k.variant, k.url, {0x45, 0x7B, 0x9D});
    p.entries = {jsonEntry("settings.json", {{"values", v}}),
                 stripedJpg("bg.jpg", k.width, kBackdrop, kStripe),
                 pngEntry("footer.png", {.width = 480, .height = 120, .colour = {0xD3, 0x54, 0x00}}),
                 pngEntry("text.png", {.width = 400, .height = 200, .colour = {0xF1, 0xC4, 0x0F}}),
                 webEntry(),
                 closeEntry()};
    // Must stay after the entries are built: settings.json takes its copy of `v` there, and the
    // move empties it.
    p.params = std::move(v);
    set.add(std::move(p));
  }
  // The second template's set is smaller: no footer, text or textY, and weburl is present. Its
  // backdrop is a plain 400 x 700 picture without stripes.
  nlohmann::json v = {{"weburl", kLoopbackWeb}, {"bg", "bg.jpg"}, {"web", "web.png"}, {"webY", 339.2}};
  SamplePackage p = package(kStill, "standard", "passengerinfo/703", {0x27, 0xAE, 0x60});
  p.entries = {jsonEntry("settings.json", {{"values", v}}),
               jpgEntry("bg.jpg", {.width = 400, .height = 700, .colour = {0x34, 0x49, 0x5E}}), webEntry(),
               closeEntry()};
  p.params = std::move(v);
  set.add(std::move(p));
}

// Neither showcase has a settings.json, and params keeps its default. With no keys to name the
// pictures, the file names are written out literally here.
void addShowcases(SampleSet& set) {
  SamplePackage f = package(kFloating, "standard", "services/107", {0xE8, 0x43, 0x93});
  f.entries = {jpgEntry("bg.jpg", {.width = 480, .height = 854, .colour = {0x16, 0xA0, 0x85}}),
               pngEntry("vesi2.png", {.width = 240, .height = 120, .colour = {0x00, 0x77, 0xB6}}),
               pngEntry("kreem_spin.png", {.width = 300, .height = 300, .colour = {0xFF, 0xD1, 0x66}}),
               pngEntry("vesi1.png", {.width = 480, .height = 140, .colour = {0x45, 0x7B, 0x9D}}),
               pngEntry("potsik.png", {.width = 180, .height = 220, .colour = {0xE6, 0x39, 0x46}}),
               pngEntry("vari.png", {.width = 200, .height = 40, .colour = {0x2C, 0x3E, 0x50}}),
               pngEntry("text.png", {.width = 440, .height = 600, .colour = {0xF1, 0xFA, 0xEE}}),
               pngEntry("tap_gesture.png", {.width = 120, .height = 120, .colour = {0xFF, 0xFF, 0xFF}})};
  set.add(std::move(f));

  SamplePackage p = package(kPanorama, "standard", "services/110", {0x8E, 0x44, 0xAD});
  // bg.jpg and bg_blur.jpg further down share the width and the stripe step, so their stripes fall
  // on the same columns and the two pictures line up when one is laid over the other. Change both
  // widths together.
  p.entries = {stripedJpg("bg.jpg", 960, kBackdrop, kStripe),
               pngEntry("roheline_icon.png", {.width = 100, .height = 100, .colour = {0x27, 0xAE, 0x60}}),
               pngEntry("lilla_icon.png", {.width = 100, .height = 100, .colour = {0x8E, 0x44, 0xAD}}),
               pngEntry("title.png", {.width = 300, .height = 80, .colour = {0xF1, 0xC4, 0x0F}}),
               stripedJpg("bg_blur.jpg", 960, {0x8E, 0x9A, 0xAB}, {0xF8, 0xFC, 0xF6}),
               pngEntry("popup_roheline.png", {.width = 360, .height = 400, .colour = {0x00, 0xB8, 0x94}}),
               pngEntry("popup_lilla.png", {.width = 360, .height = 400, .colour = {0xE8, 0x43, 0x93}}),
               pngEntry("swipe_gesture.png", {.width = 160, .height = 120, .colour = {0xFF, 0xFF, 0xFF}}),
               pngEntry("tap_gesture.png", {.width = 120, .height = 120, .colour = {0xFF, 0xFF, 0xFF}})};
  set.add(std::move(p));
}

void addColourChooser(SampleSet& set) {
  SamplePackage p = package(kChooser, "standard", "food/302", {0xC0, 0x39, 0x2B});
  p.entries = {jpgEntry("bg.jpg", {.width = 560, .height = 854, .colour = {0x7F, 0x8C, 0x8D}})};
  // File numbers start at 1 and colours at 0, so lip_2.png takes kLipColours[1], {0x8E, 0x44,
  // 0xAD}.
  for (int k = 1; k <= 3; ++k)
    p.entries.push_back(
        pngEntry("lip_" + std::to_string(k) + ".png", {.width = 300, .height = 160, .colour = kLipColours[k - 1]}));
  // No swatch has this fourth colour, so the default overlay cannot be mistaken for one of the
  // numbered ones.
  p.entries.push_back(pngEntry("lip_default.png", {.width = 300, .height = 160, .colour = kLipColours[3]}));
  p.entries.push_back(pngEntry("footer.png", {.width = 480, .height = 380, .colour = {0x1D, 0x35, 0x57}}));
  p.entries.push_back(pngEntry("palette_shadow.png", {.width = 400, .height = 110, .colour = {0x2C, 0x3E, 0x50}}));
  p.entries.push_back(pngEntry("glow.png", {.width = 130, .height = 130, .colour = {0xFF, 0xFF, 0xFF}}));
  // Same index as the lip loop: palette_k.png has exactly the colour of lip_k.png, so a swatch and
  // its overlay can be matched by eye. A fourth pair would need a new colour before the default's
  // entry, and the default's index moved.
  for (int k = 1; k <= 3; ++k)
    p.entries.push_back(
        pngEntry("palette_" + std::to_string(k) + ".png", {.width = 100, .height = 100, .colour = kLipColours[k - 1]}));
  p.entries.push_back(pngEntry("button_shadow.png", {.width = 110, .height = 110, .colour = {0x00, 0x00, 0x00}}));
  set.add(std::move(p));
}

}  // namespace

// The file's only function visible outside it. Packages are added in this order: four panning
// variants, the still one, two showcases, then the chooser.
void addDisplaySamples(SampleSet& set) {
  addWebButtons(set);
  addShowcases(set);
  addColourChooser(set);
}

}  // namespace zt::samples

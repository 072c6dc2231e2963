// The game ads' sample packages: the penalty kick, the basketball with its full
// "settings.json" and the basketball with a partial one (no end page picture: it draws the
// grey placeholder), and the quiz. Flat labelled pictures at the sizes the games are laid
// out for: ball 60 x 60, goal 400 x 200, goalie 80 x 120, basket 200 x 300, quiz squares
// 120 x 120 numbered 1-9. Single-threaded build tool.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

// Builds four packages for three ad templates and hands them to the caller's `SampleSet`. Each
// builder fills in a `SamplePackage` with its template digest, variant, address and splash colour,
// then its pictures in memory, and returns it by value. The penalty kick and both basketball
// variants end with the same block of shared pictures, while the quiz draws its own frames pixel
// by pixel. Only the basketball carries settings, so it is the one builder that takes arguments.
constexpr const char* kPenalty = "884f278a26ab5308654201ac85764edc";
constexpr const char* kBasketball = "8e11690c402c4564f755f92975c41a65";
constexpr const char* kQuiz = "cc52d9945d56365cf08da5b173b856c6";

// What both games share under the same fixed names.
void sharedPictures(std::vector<SampleEntry>& e) {
  // Entries are appended and nothing already in the list is touched, so a caller has to assign its
  // own pictures first.
  e.push_back(pngEntry("ball_shadow.png", {.width = 24, .height = 24, .colour = {0x30, 0x30, 0x30}, .label = " "}));
  e.push_back(pngEntry("floor_shadow.png", {.width = 60, .height = 20, .colour = {0x20, 0x40, 0x20}, .label = " "}));
  e.push_back(pngEntry("point_bg.png", {.width = 40, .height = 40, .colour = {0x50, 0x50, 0x50}, .label = " "}));
  e.push_back(pngEntry("point.png", {.width = 40, .height = 40, .colour = {0xFF, 0xD1, 0x66}, .label = "*"}));
  // The shared coupon is `kupong_2.png`; both callers also pack a `kupong.png` of their own, so
  // the two names must stay distinct.
  e.push_back(pngEntry("kupong_2.png", {.width = 400, .height = 240, .colour = {0x06, 0xD6, 0xA0}, .label = "code"}));
  e.push_back(pngEntry("subscribe.png", {.width = 150, .height = 60, .colour = {0x11, 0x8A, 0xB2}, .label = "save"}));
  e.push_back(pngEntry("playagain.png", {.width = 150, .height = 60, .colour = {0xEF, 0x47, 0x6F}, .label = "again"}));
}

SamplePackage penalty() {
  SamplePackage p;
  p.templateMd5 = kPenalty;
  p.variant = "standard";
  p.name = "Penalty kick 884f278a standard";
  p.url = "airlines/604";
  p.splashColour = {0x2D, 0x6A, 0x4F};
  p.entries = {
      jpgEntry("soccer_bg.jpg", {.width = 480, .height = 854, .colour = {0x2D, 0x6A, 0x4F}, .label = " "}),
      pngEntry("soccer_gate.png", {.width = 400, .height = 200, .colour = {0xF1, 0xFA, 0xEE}, .label = "goal"}),
      pngEntry("goalie.png", {.width = 80, .height = 120, .colour = {0xE6, 0x39, 0x46}, .label = "G"}),
      pngEntry("soccer_ball.png", {.width = 60, .height = 60, .colour = {0xFF, 0xFF, 0xFF}, .label = " "}),
      jpgEntry("end_screen.jpg", {.width = 480, .height = 854, .colour = {0x1D, 0x35, 0x57}, .label = " "}),
      pngEntry("kupong.png", {.width = 400, .height = 240, .colour = {0xFF, 0xD1, 0x66}, .label = "coupon"}),
      pngEntry("hint_screen.png", {.width = 300, .height = 120, .colour = {0xA8, 0xDA, 0xDC}, .label = "drag"}),
  };
  // Must follow the assignment to `p.entries`, which replaces the whole list and would drop the
  // shared pictures if it came later.
  sharedPictures(p.entries);
  return p;
}

// `values` ends up in two places: wrapped under the key "values" in the packed `settings.json`,
// and unwrapped in `p.params`. Both come from the same argument, so the file and the parameters
// cannot drift apart. The pictures are the same for every variant: `end.jpg` is packed even when
// `values` has no "ending" key.
SamplePackage basketball(const std::string& variant, const nlohmann::json& values, const char* url) {
  SamplePackage p;
  p.templateMd5 = kBasketball;
  p.variant = variant;
  p.name = "Basketball 8e11690c " + variant;
  p.url = url;
  p.splashColour = {0xF4, 0xA2, 0x61};
  p.entries = {
      jsonEntry("settings.json", {{"values", values}}),
      jpgEntry("bg.jpg", {.width = 480, .height = 854, .colour = {0x26, 0x46, 0x53}, .label = " "}),
      pngEntry("ball.png", {.width = 60, .height = 60, .colour = {0xF4, 0xA2, 0x61}, .label = " "}),
      pngEntry("basket.png", {.width = 200, .height = 300, .colour = {0xE9, 0xC4, 0x6A}, .label = "hoop"}),
      jpgEntry("end.jpg", {.width = 480, .height = 854, .colour = {0x1D, 0x35, 0x57}, .label = " "}),
      pngEntry("kupong.png", {.width = 400, .height = 240, .colour = {0xFF, 0xD1, 0x66}, .label = "coupon"}),
      jpgEntry("hint.jpg", {.width = 300, .height = 120, .colour = {0xA8, 0xDA, 0xDC}, .label = "throw"}),
  };
  sharedPictures(p.entries);
  p.params = values;
  return p;
}

void append(void* context, void* data, int size) {
  // stb may deliver one image in several pieces, so each piece is added to the end. `context` must
  // be the address of a `std::string`, because the cast back is unchecked.
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A square frame 130 x 130, 8 pixels wide, transparent inside: it lies over the choice.
SampleEntry frameEntry(const std::string& name, Rgb c) {
  constexpr int kSide = 130, kRim = 8;
  // Zero-filled, so each pixel the loop skips keeps alpha 0 and stays transparent.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide * kSide * 4), 0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Skips the inside, x and y both from 8 to 121, a hole of 114 x 114. Pixel (8, 0) is painted
      // because its y lies in the rim; pixel (8, 8) is the first one left clear.
      if (x >= kRim && x < kSide - kRim && y >= kRim && y < kSide - kRim) continue;
      std::uint8_t* px = &rgba[static_cast<std::size_t>((y * kSide + x) * 4)];
      px[0] = c.r;
      px[1] = c.g;
      px[2] = c.b;
      px[3] = 255;
    }
  std::string out;
  // The last argument is the row stride in bytes, 130 * 4 = 520, and has to match the buffer's
  // layout.
  stbi_write_png_to_func(append, &out, kSide, kSide, 4, rgba.data(), kSide * 4);
  return {name, out};
}

SamplePackage quiz() {
  SamplePackage p;
  p.templateMd5 = kQuiz;
  p.variant = "standard";
  p.name = "Quiz cc52d994 standard";
  p.url = "airlines/607";
  p.splashColour = {0x45, 0x7B, 0x9D};
  p.entries = {
      jpgEntry("quiz_bg.jpg", {.width = 480, .height = 854, .colour = {0x45, 0x7B, 0x9D}, .label = " "}),
      pngEntry("footer_logo.png", {.width = 200, .height = 80, .colour = {0xF1, 0xFA, 0xEE}, .label = "logo"}),
      frameEntry("square.png", {0x1D, 0x35, 0x57}),
      frameEntry("square_active.png", {0xE6, 0x39, 0x46}),
      jpgEntry("bg.jpg", {.width = 480, .height = 854, .colour = {0x26, 0x46, 0x53}, .label = " "}),
      pngEntry("www.png", {.width = 120, .height = 60, .colour = {0x11, 0x8A, 0xB2}, .label = "www"}),
      pngEntry("switch.png", {.width = 160, .height = 60, .colour = {0xF4, 0xA2, 0x61}, .label = "next"}),
      pngEntry("close.png", {.width = 60, .height = 60, .colour = {0x50, 0x50, 0x50}, .label = "x"}),
  };
  // Counts from 1 without padding, giving `square_1.png` to `square_9.png`; the frames
  // `square.png` and `square_active.png` carry no number and do not clash.
  for (int i = 1; i <= 9; ++i)
    p.entries.push_back(
        pngEntry("square_" + std::to_string(i) + ".png",
                 {.width = 120, .height = 120, .colour = {0xA8, 0xDA, 0xDC}, .label = std::to_string(i)}));
  // Text and bottle are added in pairs, so `text_1.png` is followed by `bottle_1.png`, and so on
  // up to 4.
  for (int k = 1; k <= 4; ++k) {
    p.entries.push_back(
        pngEntry("text_" + std::to_string(k) + ".png",
                 {.width = 400, .height = 100, .colour = {0xFF, 0xD1, 0x66}, .label = "text " + std::to_string(k)}));
    p.entries.push_back(
        pngEntry("bottle_" + std::to_string(k) + ".png",
                 {.width = 160, .height = 360, .colour = {0x06, 0xD6, 0xA0}, .label = std::to_string(k)}));
  }
  return p;
}

}  // namespace

void addGameSamples(SampleSet& set) {
  set.add(penalty());
  // Every inner pair starts with a string, so nlohmann reads the list as an object, not an array;
  // erasing by key below depends on that.
  const nlohmann::json full = {{"ball", "ball.png"},  {"basket", "basket.png"}, {"bg", "bg.jpg"},
                               {"ending", "end.jpg"}, {"hint", "hint.jpg"},     {"coupon", "kupong.png"}};
  set.add(basketball("standard", full, "airlines/605"));
  // A copy, so the erase leaves `full` as it was. The two variants differ in this one key, and a
  // value added to `full` reaches both.
  nlohmann::json partial = full;
  partial.erase("ending");
  set.add(basketball("partial", partial, "airlines/606"));
  set.add(quiz());
}

}  // namespace zt::samples

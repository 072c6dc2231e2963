// The sample packages of the two scratch cards with a reward: the prize claim (two 2 s colour
// clips of 480 x 852 for the intro and the reward, PrizeA and PrizeB of distinct colours, a
// matte whose alpha is an opaque window) and the panorama (four panorama pictures of 800 x 854,
// a frame that is a transparent window, the brush and mask of the other scratch cards from
// tools/sample_ads/scratch_card_pictures.h). Offered on entries both directories hold.
// Single-threaded build tool.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample_ads/clip_writer.h"
#include "tools/sample_ads/families.h"
#include "tools/sample_ads/scratch_card_pictures.h"

namespace zt::samples {
namespace {

constexpr const char* kPrize = "362aeaa3b7e48045aa24dfae58bc9199";
constexpr const char* kPanorama = "c20c1b935c99b8e4b7b5278359f5001f";

constexpr Rgb kPrizeA{0x2A, 0x9D, 0x8F};
constexpr Rgb kPrizeB{0xE7, 0x6F, 0x51};
constexpr Rgb kMaterial{0xA8, 0xDA, 0xDC};
constexpr Rgb kPanoramaColours[4] = {{0xE6, 0x39, 0x46}, {0xF1, 0xC4, 0x0F}, {0x45, 0x7B, 0x9D}, {0x6A, 0x4C, 0x93}};
constexpr int kPrizeWidth = 360, kPrizeHeight = 240, kMatteInset = 20;

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A w x h PNG of `colour`, opaque where `opaque(x, y)`, transparent elsewhere.
template <typename Opaque>
SampleEntry windowEntry(const std::string& name, int w, int h, Rgb colour, Opaque opaque) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4];
      p[0] = colour.r;
      p[1] = colour.g;
      p[2] = colour.b;
      p[3] = opaque(x, y) ? 255 : 0;
    }
  std::string out;
  stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
  return {name, out};
}

// A 2 s clip of one colour, 480 x 852 at 10 frames a second, bit-exact so two runs give the
// same bytes. A build without a working ffmpeg cannot write the samples: the tool stops.
SampleEntry colourClip(const std::string& name, Rgb colour) {
  return {name, requiredSampleClip({.segments = {colour}, .segmentSeconds = 2, .width = 480, .height = 852}, name)};
}

SampleEntry label(const std::string& name, int w, int h, Rgb colour, const std::string& text) {
  return pngEntry(name, {.width = w, .height = h, .colour = colour, .label = text});
}

SamplePackage prizePackage() {
  SamplePackage p;
  p.templateMd5 = kPrize;
  p.variant = "standard";
  p.name = "Scratch prize standard";
  p.url = "passengerinfo/702";
  p.splashColour = kPrizeA;
  const int w = kPrizeWidth, h = kPrizeHeight;
  p.entries = {colourClip("FlyingIn.mp4", {0x26, 0x46, 0x53}),
               colourClip("StarsBack.mp4", {0x1D, 0x35, 0x57}),
               label("TicketShadow.png", w + 24, h + 24, {0x30, 0x30, 0x30}, " "),
               label("PrizeA.png", w, h, kPrizeA, "PRIZE A"),
               label("PrizeB.png", w, h, kPrizeB, "PRIZE B"),
               label("TopTxtPrizeA.png", 400, 60, {0xF4, 0xF4, 0xF4}, "you won A"),
               label("TopTxtPrizeB.png", 400, 60, {0xF4, 0xF4, 0xF4}, "you won B"),
               windowEntry("ScratchMatte.png", w, h, {255, 255, 255},
                           [](int x, int y) {
                             return x >= kMatteInset && x < kPrizeWidth - kMatteInset && y >= kMatteInset &&
                                    y < kPrizeHeight - kMatteInset;
                           }),
               radialBrushEntry("brush.png", 64, {0, 0, 0}),
               label("Logo.png", 160, 50, {0xE9, 0xC4, 0x6A}, "logo"),
               label("TopTxtScratch.png", 400, 60, {0xF4, 0xF4, 0xF4}, "scratch"),
               label("HandGuide.png", 90, 90, {0xF4, 0xA2, 0x61}, "hand"),
               label("PrizeQR.png", 240, 240, {0xFF, 0xFF, 0xFF}, "QR"),
               label("NavBar.png", 120, 50, {0x45, 0x7B, 0x9D}, "bar"),
               label("TxtUseCode.png", 360, 50, {0xF4, 0xF4, 0xF4}, "use code"),
               label("BtnClaim.png", 200, 60, {0xE6, 0x39, 0x46}, "CLAIM")};
  return p;
}

SamplePackage panoramaPackage() {
  SamplePackage p;
  p.templateMd5 = kPanorama;
  p.variant = "standard";
  p.name = "Scratch panorama standard";
  p.url = "services/501";
  p.splashColour = kMaterial;
  p.params = {{"xoffset", 0},
              {"yoffset", 0},
              {"bg1", "bg_1.jpg"},
              {"bg2", "bg_2.jpg"},
              {"bg3", "bg_3.jpg"},
              {"bg4", "bg_4.jpg"},
              {"material", "scratchable.jpg"}};
  p.entries = {jsonEntry("settings.json", {{"values", p.params}})};
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k + 1);
    p.entries.push_back(jpgEntry("bg_" + n + ".jpg",
                                 {.width = 800, .height = 854, .colour = kPanoramaColours[k], .label = "view " + n}));
  }
  p.entries.push_back(jpgEntry("scratchable.jpg", {.width = 480, .height = 854, .colour = kMaterial, .label = " "}));
  p.entries.push_back(radialBrushEntry("brush.png", 64, {0, 0, 0}));
  p.entries.push_back(ellipseMaskEntry("mask.jpg", 400, 560));
  p.entries.push_back(windowEntry("frame.png", 480, 854, {0x1D, 0x35, 0x57},
                                  [](int x, int y) { return x < 8 || x >= 472 || y < 8 || y >= 846; }));
  p.entries.push_back(label("www.png", 160, 60, {0xE9, 0xC4, 0x6A}, "www"));
  for (int k = 1; k <= 17; ++k)
    p.entries.push_back(label("text_" + std::to_string(k) + ".png", 12, 16, {0xFF, 0xFF, 0xFF}, " "));
  p.entries.push_back(label("360.png", 120, 40, {0xF4, 0xF4, 0xF4}, "360"));
  p.entries.push_back(label("dreams_01.png", 240, 80, {0xF4, 0xA2, 0x61}, "dream"));
  p.entries.push_back(label("dreams_02.png", 240, 80, {0x2A, 0x9D, 0x8F}, "dream"));
  p.entries.push_back(label("pikto.png", 80, 80, {0xF4, 0xF4, 0xF4}, "hand"));
  p.entries.push_back(label("close.png", 60, 60, {0x30, 0x30, 0x30}, "X"));
  return p;
}

}  // namespace

void addScratchRewardSamples(SampleSet& set) {
  set.add(prizePackage());
  set.add(panoramaPackage());
}

}  // namespace zt::samples

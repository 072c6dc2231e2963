// The cap flick game's sample packages: the standard one and one whose cap model lacks its
// texture (the caps then fly grey). The cap is our own cube (tools/sample_ads/obj_writer.h)
// with a red "CAP" texture; digits 40 x 60 numbered, flat labelled pictures for the rest at
// the sizes the game is laid out for. Single-threaded build tool.
#include <string>
#include <vector>

#include "framework/adkit/ad_file_names.h"
#include "tools/sample_ads/families.h"
#include "tools/sample_ads/obj_writer.h"

namespace zt::samples {
namespace {

constexpr const char* kCapFlick = "6102cf57e7addc3444207a27c8e6ba4d";
constexpr const char* kCapMaterial = "cap.mtl";
constexpr const char* kCapTexture = "cap.png";
// The cube's half side in model units: about 80 logical units across at the launch scale.
constexpr double kCapHalf = 0.85;

constexpr Rgb kIntro{0x1B, 0x26, 0x3B};
constexpr Rgb kField{0x26, 0x46, 0x53};
constexpr Rgb kCap{0xD6, 0x28, 0x28};

std::vector<SampleEntry> capEntries(bool texture) {
  std::vector<SampleEntry> e{{std::string(adkit::names::kCapModel), cubeObj(kCapHalf, kCapMaterial)},
                             {kCapMaterial, plateMtl(kCapTexture)}};
  if (texture) e.push_back(pngEntry(kCapTexture, {.width = 128, .height = 128, .colour = kCap, .label = "CAP"}));
  return e;
}

SamplePackage capFlick(const char* variant, const char* url, bool texture) {
  SamplePackage p;
  p.templateMd5 = kCapFlick;
  p.variant = variant;
  p.name = std::string("Cap flick 6102cf57 ") + variant;
  p.url = url;
  p.splashColour = kCap;
  std::vector<SampleEntry>& e = p.entries;
  e.push_back(jpgEntry("bg1.jpg", {.width = 480, .height = 854, .colour = kIntro, .label = "CAP FLICK"}));
  e.push_back(jpgEntry("bg2.jpg", {.width = 480, .height = 854, .colour = kField, .label = " "}));
  e.push_back(
      pngEntry("Progress2.png", {.width = 360, .height = 90, .colour = {0xE9, 0xC4, 0x6A}, .label = "FLICK UP"}));
  e.push_back(pngEntry("arrow.png", {.width = 80, .height = 120, .colour = {0xF4, 0xA2, 0x61}, .label = "UP"}));
  e.push_back(pngEntry("stopwatch.png", {.width = 100, .height = 100, .colour = {0xEE, 0xEE, 0xEE}, .label = " "}));
  e.push_back(pngEntry("dial.png", {.width = 8, .height = 80, .colour = {0x22, 0x22, 0x22}, .label = " "}));
  const char* messages[3][2] = {{"Progress1.png", "GO"}, {"Progress3.png", "FASTER"}, {"Progress4.png", "LAST"}};
  for (const auto& m : messages)
    e.push_back(pngEntry(m[0], {.width = 300, .height = 80, .colour = {0x2A, 0x9D, 0x8F}, .label = m[1]}));
  for (int d = 0; d < 10; ++d) {
    const std::string digit = std::to_string(d);
    e.push_back(
        pngEntry("n" + digit + ".png", {.width = 40, .height = 60, .colour = {0xFF, 0xFF, 0xFF}, .label = digit}));
    e.push_back(
        pngEntry("b" + digit + ".png", {.width = 40, .height = 60, .colour = {0xFF, 0xD1, 0x66}, .label = digit}));
  }
  const Rgb pages[3] = {{0x45, 0x7B, 0x9D}, {0x6A, 0x4C, 0x93}, {0x2D, 0x6A, 0x4F}};
  const char* texts[3] = {"TRY AGAIN", "WELL DONE", "CHAMPION"};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(3 + i);
    e.push_back(jpgEntry("bg" + n + ".jpg", {.width = 480, .height = 854, .colour = pages[i], .label = " "}));
    e.push_back(
        pngEntry("WinBg" + n + ".png", {.width = 400, .height = 120, .colour = {0xF1, 0xFA, 0xEE}, .label = texts[i]}));
  }
  e.push_back(
      pngEntry("PlayAgain.png", {.width = 300, .height = 120, .colour = {0xEF, 0x47, 0x6F}, .label = "PLAY AGAIN"}));
  for (SampleEntry& c : capEntries(texture)) e.push_back(std::move(c));
  if (!texture) p.expectLog = "ERROR: mesh texture could not be loaded";
  return p;
}

}  // namespace

void addCapFlickSamples(SampleSet& set) {
  set.add(capFlick("standard", "food/304", true));
  set.add(capFlick("no-texture", "airlines/608", false));
}

}  // namespace zt::samples

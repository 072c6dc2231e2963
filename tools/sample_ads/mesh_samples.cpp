// The 3D model ads' sample packages: the mesh showroom once per entry `direction` (left, right,
// up, down and one the ad does not know) and once without the model's material texture. The
// model is our own textured cube (tools/sample_ads/obj_writer.h) whose texture has four colour
// quarters, so its turn shows; the video member with and without its clip of the same four
// colours in turn. Offered on airline entries. Single-threaded build tool.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/adkit/ad_file_names.h"
#include "tools/sample_ads/clip_writer.h"
#include "tools/sample_ads/families.h"
#include "tools/sample_ads/obj_writer.h"

namespace zt::samples {
namespace {

constexpr const char* kShowroom = "2b32cdbecfbc72e499aadc17946fa5f0";
constexpr const char* kVideoShowroom = "e0a134ff459dab17f1e3777ec3235607";

constexpr Rgb kBackdrop{0x1D, 0x35, 0x57};
// The cube's texture, quarter by quarter: top left, top right, bottom left, bottom right.
constexpr Rgb kQuarters[4] = {{0xE6, 0x39, 0x46}, {0x2A, 0x9D, 0x8F}, {0xF4, 0xA2, 0x61}, {0x45, 0x7B, 0x9D}};
// The cube's half side in model units: at the showroom's base scale about the 200-unit box.
constexpr double kCubeHalf = 3;
constexpr const char* kMaterialFile = "model.mtl";
constexpr const char* kTextureFile = "model.png";

std::string name(std::string_view n) { return std::string(n); }

// The model's clip: the four quarter colours in turn, 500 ms each, 128 x 128 at 10 frames a
// second, made once per run. A build without a working ffmpeg cannot write the samples.
const std::string& quarterClip() {
  static const std::string bytes = requiredSampleClip(
      {.segments = {std::begin(kQuarters), std::end(kQuarters)}, .segmentSeconds = 0.5, .width = 128, .height = 128},
      "the mesh showroom's clip");
  return bytes;
}

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A square of four flat colour quarters.
SampleEntry quartersEntry(const std::string& file, int side) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 3);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const Rgb c = kQuarters[(y < side / 2 ? 0 : 2) + (x < side / 2 ? 0 : 1)];
      std::uint8_t* p =
          &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)) * 3];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  std::string out;
  stbi_write_png_to_func(append, &out, side, side, 3, rgb.data(), side * 3);
  return {file, out};
}

// The cube, its material and its texture; without the texture entry when `texture` is false.
std::vector<SampleEntry> modelEntries(bool texture) {
  std::vector<SampleEntry> e{{name(adkit::names::kShowroomModel), cubeObj(kCubeHalf, kMaterialFile)},
                             {kMaterialFile, plateMtl(kTextureFile)}};
  if (texture) e.push_back(quartersEntry(kTextureFile, 256));
  return e;
}

SamplePackage showroom(std::string variant, const char* url, const nlohmann::json& values, bool texture) {
  SamplePackage p;
  p.templateMd5 = kShowroom;
  p.variant = std::move(variant);
  p.name = "Mesh showroom 2b32cdbe " + p.variant;
  p.url = url;
  p.splashColour = kQuarters[1];
  p.entries = {jpgEntry("bg.jpg", {.width = 480, .height = 854, .colour = kBackdrop, .label = "SHOWROOM"})};
  for (SampleEntry& e : modelEntries(texture)) p.entries.push_back(std::move(e));
  p.entries.push_back(pngEntry("label_back_2.png", {.width = 200, .height = 80, .colour = {0xC2, 0x18, 0x7F}}));
  p.entries.push_back(pngEntry("label_back.png", {.width = 200, .height = 80, .colour = {0xF7, 0x7F, 0x00}}));
  p.entries.push_back(
      pngEntry("label_title.png", {.width = 200, .height = 80, .colour = {0xF1, 0xFA, 0xEE}, .label = "PRICE"}));
  p.entries.push_back(
      pngEntry("logo.png", {.width = 120, .height = 50, .colour = {0xFF, 0xD1, 0x66}, .label = "LOGO"}));
  p.entries.push_back(
      pngEntry("4_tume.png", {.width = 200, .height = 200, .colour = {0xFA, 0xFA, 0xFA}, .label = "TOUCH"}));
  p.params = values;
  p.entries.push_back(jsonEntry("settings.json", {{"values", values}}));
  if (!texture) p.expectLog = "ERROR: mesh texture could not be loaded";
  return p;
}

void addShowrooms(SampleSet& set) {
  struct variant {
    const char* direction;
    const char* url;
  };
  for (const variant& v :
       {variant{"right", "airlines/601"}, variant{"left", "airlines/602"}, variant{"up", "airlines/603"},
        variant{"down", "airlines/604"}, variant{"sideways", "airlines/605"}})
    set.add(showroom(v.direction, v.url,
                     {{"direction", v.direction}, {"entrytime", "1500"}, {"zoomscale", "1500"}, {"bgimage", "bg.jpg"}},
                     true));
  set.add(showroom("no-texture", "airlines/607", {{"direction", "right"}}, false));
}

// e0a134ff: with its clip and without it (the model drawn grey then), numbered icons, frame.
void addVideoShowrooms(SampleSet& set) {
  for (const bool withVideo : {true, false}) {
    SamplePackage p;
    p.templateMd5 = kVideoShowroom;
    p.variant = withVideo ? "a" : "no-video";
    p.name = "Mesh showroom e0a134ff " + p.variant;
    p.url = withVideo ? "airlines/606" : "airlines/608";
    p.splashColour = kQuarters[2];
    p.params = {{"direction", "up"}, {"entrytime", "1500"}, {"zoomscale", "1500"}, {"bgimage", "bg.jpg"}};
    p.entries = {jsonEntry("settings.json", {{"values", p.params}}),
                 jpgEntry("bg.jpg", {.width = 480, .height = 854, .colour = kBackdrop, .label = "BACKDROP"})};
    for (int k = 0; k < 30; ++k) {
      char icon[16];
      std::snprintf(icon, sizeof icon, "Icon%02d.png", k);
      p.entries.push_back(
          pngEntry(icon, {.width = 80, .height = 80, .colour = {0xA8, 0xDA, 0xDC}, .label = std::to_string(k)}));
    }
    p.entries.push_back(
        pngEntry("Top.png", {.width = 480, .height = 60, .colour = {0x34, 0x49, 0x5E}, .label = "TOP"}));
    p.entries.push_back(
        pngEntry("Bottom.png", {.width = 480, .height = 60, .colour = {0x34, 0x49, 0x5E}, .label = "BOTTOM"}));
    for (SampleEntry& e : modelEntries(true)) p.entries.push_back(std::move(e));
    if (withVideo) p.entries.push_back({name(adkit::names::kShowroomVideo), quarterClip()});
    set.add(std::move(p));
  }
}

}  // namespace

void addMeshSamples(SampleSet& set) {
  addShowrooms(set);
  addVideoShowrooms(set);
}

}  // namespace zt::samples

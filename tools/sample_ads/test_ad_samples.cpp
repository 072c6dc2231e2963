// The test template's sample packages: three offers on one shop (the arrows cycle them), one
// offer alone on a food place, and one package without its parameter file (the template's
// defaults). The template reads "settings.json" at the top level: `background` (a grey,
// 0..1) and `picture` (an entry name). Single-threaded build tool.
#include <string>

#include "tools/sample_ads/families.h"

namespace zt::samples {

void addTestAdSamples(SampleSet& set) {
  struct Variant {
    const char* variant;
    const char* url;
    double background;
    const char* picture;
    Rgb pictureColour;
    Rgb splashColour;
  };
  const Variant variants[] = {
      {"a", "shops/401", 0.2, "ad.png", {0xD6, 0x28, 0x28}, {0xF2, 0xA5, 0x41}},
      {"b", "shops/401", 0.5, "green.png", {0x2A, 0x9D, 0x8F}, {0x8E, 0x7D, 0xBE}},
      {"c", "shops/401", 0.8, "blue.png", {0x1D, 0x4E, 0xD8}, {0xE9, 0xC4, 0x6A}},
      {"single", "food/301", 0.35, "ad.png", {0xE7, 0x6F, 0x51}, {0x90, 0xBE, 0x6D}},
  };
  for (const Variant& v : variants) {
    const nlohmann::json settings = {{"background", v.background}, {"picture", v.picture}};
    set.add({.templateMd5 = kTestAdTemplate,
             .variant = v.variant,
             .name = std::string("Test ad ") + v.variant,
             .entries = {jsonEntry("settings.json", settings), pngEntry(v.picture, {.colour = v.pictureColour})},
             .params = settings,
             .splashColour = v.splashColour,
             .url = v.url});
  }
  // No parameter file: the template's own grey 0.5 and "ad.png".
  set.add({.templateMd5 = kTestAdTemplate,
           .variant = "no-settings",
           .name = "Test ad without settings",
           .entries = {pngEntry("ad.png", {.colour = {0xF4, 0xA2, 0x61}})},
           .splashColour = {0x57, 0x75, 0x90},
           .url = "food/303"});
}

}  // namespace zt::samples

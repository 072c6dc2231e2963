// The flip ads' sample packages: videos of four colour quarters (2 s, from the ffmpeg command
// line, encoded bit-exact so two runs give the same bytes), the reference member's banner
// 480 x 2000 striped every 100 px so a scroll is measurable, flat labelled pictures for every
// other entry; the reference member also with package-chosen video names that must write
// nothing outside the documents' video folder. Offered on entries both directories hold.
// Single-threaded build tool.
#include <stb/stb_image_write.h>

#include <iterator>
#include <string>
#include <vector>

#include "tools/sample_ads/clip_writer.h"
#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

constexpr const char* kBanner = "55ef2d6a6f6b6308f5d18e837fdae3bb";
constexpr const char* kLearnMore = "53bcc56167f69632ebc96501e344f76c";
constexpr const char* kShake = "0b65eeddc14979f42cab28187d11502d";
constexpr const char* kCrack = "aeff0fd8a53811006c81cc852c9734d8";

// The clip's quarters, 500 ms each, and the banner's two stripe colours.
constexpr Rgb kQuarters[4] = {{0xE6, 0x39, 0x46}, {0x2A, 0x9D, 0x8F}, {0xF4, 0xA2, 0x61}, {0x45, 0x7B, 0x9D}};
constexpr Rgb kStripeEven{0xF1, 0xC4, 0x0F};
constexpr Rgb kStripeOdd{0x34, 0x49, 0x5E};
constexpr int kBannerWidth = 480, kBannerHeight = 2000, kStripe = 100;

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The four-quarter clip, 128 x 224 at 10 frames a second, made once per run. A build without
// a working ffmpeg cannot write the samples, so the tool stops there.
const std::string& quarterClip() {
  static const std::string bytes = requiredSampleClip(
      {.segments = {std::begin(kQuarters), std::end(kQuarters)}, .segmentSeconds = 0.5, .width = 128, .height = 224},
      "the flip ads' clip");
  return bytes;
}

SampleEntry clip(const std::string& name) { return {name, quarterClip()}; }

// Horizontal stripes 100 px high, alternating two colours, with a dark line at each edge.
SampleEntry stripedBanner(const std::string& name) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kBannerWidth) * kBannerHeight * 3);
  for (int y = 0; y < kBannerHeight; ++y) {
    const Rgb c = (y / kStripe) % 2 == 0 ? kStripeEven : kStripeOdd;
    const bool edge = y % kStripe < 2;
    for (int x = 0; x < kBannerWidth; ++x) {
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kBannerWidth + static_cast<std::size_t>(x)) * 3];
      p[0] = edge ? 0 : c.r;
      p[1] = edge ? 0 : c.g;
      p[2] = edge ? 0 : c.b;
    }
  }
  std::string out;
  stbi_write_jpg_to_func(append, &out, kBannerWidth, kBannerHeight, 3, rgb.data(), 95);
  return {name, out};
}

// A white disc on a transparent square, 200 x 200: the crack ad's hint.
SampleEntry hintEntry() {
  constexpr int kSide = 200;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4, 0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const double dx = x - kSide / 2 + 0.5, dy = y - kSide / 2 + 0.5;
      if (dx * dx + dy * dy > 90.0 * 90.0) continue;
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4];
      p[0] = p[1] = p[2] = 250;
      p[3] = 255;
    }
  std::string out;
  stbi_write_png_to_func(append, &out, kSide, kSide, 4, rgba.data(), kSide * 4);
  return {"gesture.png", out};
}

SampleEntry screen(const std::string& name, Rgb colour) {
  return jpgEntry(name, {.width = 480, .height = 854, .colour = colour});
}

SamplePackage package(const char* md5, std::string variant, std::string name, const char* url, Rgb splash) {
  SamplePackage p;
  p.templateMd5 = md5;
  p.variant = std::move(variant);
  p.name = std::move(name);
  p.url = url;
  p.splashColour = splash;
  return p;
}

// The reference member with its parameter file naming `video`; the standard names else.
SamplePackage bannerPackage(std::string variant, const char* url, const std::string& videoName) {
  SamplePackage p = package(kBanner, variant, "Flip banner " + variant, url, {0xF1, 0xC4, 0x0F});
  p.params = {{"video", videoName}, {"overlay", "badge1.png"}, {"banner", "battery.jpg"}};
  p.entries = {jsonEntry("parameters.json", p.params), clip("4gVideo.mp4"),
               pngEntry("badge1.png", {.width = 200, .height = 100, .colour = {0xE8, 0x43, 0x93}, .label = "badge"}),
               stripedBanner("battery.jpg")};
  return p;
}

}  // namespace

void addFlipAdSamples(SampleSet& set) {
  set.add(bannerPackage("a", "airlines/601", "4gVideo.mp4"));
  // Video names a package may not choose: each is refused and nothing is copied anywhere.
  SamplePackage up = bannerPackage("video-dotdot", "services/107", "../x");
  up.expectLog = "ERROR: video name refused: ../x";
  set.add(std::move(up));
  SamplePackage empty = bannerPackage("video-empty", "services/110", "");
  empty.expectLog = "ERROR: video name refused: ";
  set.add(std::move(empty));
  SamplePackage settings = bannerPackage("video-settings", "services/501", "settings.json");
  settings.entries.push_back(jsonEntry("settings.json", {{"values", {{"hostile", "true"}}}}));
  settings.expectLog = "ERROR: video name refused: settings.json";
  set.add(std::move(settings));

  SamplePackage learn = package(kLearnMore, "a", "Flip learn more", "airlines/602", {0x2A, 0x9D, 0x8F});
  learn.entries = {
      screen("splash.jpg", {0x1D, 0x35, 0x57}),
      clip("Back.mp4"),
      jpgEntry("learnmore_bg.jpg", {.width = 300, .height = 90, .colour = {0xFF, 0xFF, 0xFF}, .label = " "}),
      pngEntry("learnmore.png", {.width = 240, .height = 70, .colour = {0x27, 0xAE, 0x60}, .label = "learn more"}),
      pngEntry("logo.png", {.width = 200, .height = 80, .colour = {0xFF, 0xD1, 0x66}}),
      screen("turnaround.jpg", {0x8E, 0x44, 0xAD}),
      pngEntry("x.png", {.width = 60, .height = 60, .colour = {0x34, 0x49, 0x5E}, .label = "x"}),
      jpgEntry("call_bg.jpg", {.width = 300, .height = 90, .colour = {0xFF, 0xFF, 0xFF}, .label = " "}),
      pngEntry("call.png", {.width = 240, .height = 70, .colour = {0x16, 0xA0, 0x85}, .label = "call"}),
      screen("callscreen.jpg", {0xD3, 0x54, 0x00})};
  set.add(std::move(learn));

  SamplePackage shake = package(kShake, "a", "Flip shake", "airlines/603", {0x45, 0x7B, 0x9D});
  shake.entries = {
      clip("CarBackLayer.mp4"),
      pngEntry("text_1.png", {.width = 400, .height = 100, .colour = {0xF4, 0xA2, 0x61}, .label = "shake"}),
      pngEntry("text_2.png", {.width = 400, .height = 100, .colour = {0x27, 0xAE, 0x60}}),
      pngEntry("logo.png", {.width = 200, .height = 80, .colour = {0xFF, 0xD1, 0x66}}),
      pngEntry("text_3.png", {.width = 400, .height = 80, .colour = {0x16, 0xA0, 0x85}}),
      screen("turnaround.jpg", {0x8E, 0x44, 0xAD})};
  set.add(std::move(shake));

  SamplePackage crack = package(kCrack, "a", "Flip crack", "airlines/608", {0x7F, 0x8C, 0x8D});
  for (int k = 1; k <= 7; ++k)
    crack.entries.push_back(
        pngEntry("crack_" + std::to_string(k) + ".png",
                 {.width = 120, .height = 120, .colour = {0xEE, 0xEE, 0xEE}, .label = std::to_string(k)}));
  crack.entries.push_back(pngEntry("title_1.png", {.width = 400, .height = 100, .colour = {0xE6, 0x39, 0x46}}));
  crack.entries.push_back(pngEntry("title_2.png", {.width = 400, .height = 100, .colour = {0x2A, 0x9D, 0x8F}}));
  crack.entries.push_back(pngEntry("text_1.png", {.width = 400, .height = 120, .colour = {0xF4, 0xA2, 0x61}}));
  crack.entries.push_back(pngEntry("text_2.png", {.width = 400, .height = 120, .colour = {0x45, 0x7B, 0x9D}}));
  crack.entries.push_back(pngEntry("logo.png", {.width = 200, .height = 200, .colour = {0xFF, 0xD1, 0x66}}));
  crack.entries.push_back(hintEntry());
  crack.entries.push_back(screen("turnaround.jpg", {0x8E, 0x44, 0xAD}));
  crack.entries.push_back(pngEntry("logo_pulse.png", {.width = 200, .height = 200, .colour = {0xE8, 0x43, 0x93}}));
  crack.entries.push_back(pngEntry("logo_shadow.png", {.width = 200, .height = 40, .colour = {0x60, 0x60, 0x60}}));
  set.add(std::move(crack));
}

}  // namespace zt::samples

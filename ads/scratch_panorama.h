// The scratch card with a panorama reward: a hard brush wipes a picture away (strokes only
// from a gesture begun in its press area); the 351st accepted drag fades the rest out, the
// title's letters fly off and the scene behind becomes a panorama strip that the gyroscope
// pans, with a pulsing web button opening the advertiser's page inside the ad. The root owns
// the canvas, the brush and the four panorama pictures, all outside its tree, and frees them
// in its unload. Application thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "ads/scratch_card.h"
#include "framework/adkit/ad_sensor.h"
#include "framework/adkit/web_page.h"
#include "framework/widgets/focusable.h"

namespace zt::scratch {

inline constexpr const char* kPanoramaMd5 = "c20c1b935c99b8e4b7b5278359f5001f";
// More accepted drags than this reveal the panorama.
inline constexpr int kPanoramaRevealAfter = 350;
// Logical units the strip pans per frame per unit of the gyroscope's y reading.
inline constexpr double kPanPerFrame = 15;
inline constexpr int kLetters = 17;

// The hard brush: 10 ms strokes stamped at full strength, unscaled and unturned.
adkit::brush_laws panoramaBrush();

// The strip's x after one frame's pan by `reading` (the gyroscope's y), wrapped by a floored
// modulo into [-stripWidth, 0] so that a jump of any size lands on the seamless copies. A
// non-finite reading or position leaves the strip where it was.
double panStrip(double x, double reading, double stripWidth);

// Where a flying letter centred at x goes (screen size w x h): right off the screen from
// x >= 40, left from x <= -40, up and out between.
struct letter_target {
  double x = 0, y = 0;
};
letter_target letterTarget(double x, double w, double h);

class panorama_root : public object {
 public:
  static std::shared_ptr<panorama_root> create() { return make<panorama_root>(); }
  panorama_root();  // use create()

  std::optional<scratch_layer> layer;
  std::shared_ptr<quad> brush;
  std::array<std::shared_ptr<quad>, 4> pictures;  // bg1..bg4
  double stripWidth = 0;                          // T
  double firstWidth = 0;                          // w1

  bool canBrush = true;
  bool panorama = false;
  int accepted = 0;

  object* strip = nullptr;
  quad *material = nullptr, *panoramaHint = nullptr;
  std::array<quad*, 2> dreams{};
  std::vector<quad*> letters;
  std::weak_ptr<focusable> webButton;
  std::optional<adkit::web_page> page;
  adkit::shared_sensor gyroscope;

  void releaseOwned();
};

// Registers the template (ads/components.cpp calls it).
void registerScratchPanoramaAd();

}  // namespace zt::scratch

// The scratch card ads: three templates in which the finger wipes a material picture off a
// background through a never-cleared mask canvas with the stroke brush
// (framework/adkit/stroke_brush.h): the snow card (strokes only from a gesture begun in its
// press area), the blackboard (chalk and sponge tools) and the two-layer card (foam, then
// razor). The root owns the canvases, the stroke lists and the brush pictures, all outside
// its tree, and releases them in its unload. Application thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/adkit/mask_canvas.h"
#include "framework/adkit/stroke_brush.h"
#include "framework/core/quad.h"

namespace zt::scratch {

inline constexpr const char* kSnowMd5 = "fcbcda034c9ca2fa82c9fd92d4700d4f";
inline constexpr const char* kBlackboardMd5 = "9a33cb11fc6a8c28813f8bc2cf2d17e0";
inline constexpr const char* kTwoLayerMd5 = "a4ab66ffb7dd8835f8d932798f07ad49";

// One wiped layer: the canvas its material is drawn through and the strokes stamped into it.
struct scratch_layer {
  scratch_layer(std::shared_ptr<adkit::mask_canvas> c, adkit::brush_laws laws) : canvas(std::move(c)), strokes(laws) {}
  std::shared_ptr<adkit::mask_canvas> canvas;
  adkit::stroke_brush strokes;
};

// The ad root ("scratchcard").
class scratch_root : public object {
 public:
  static std::shared_ptr<scratch_root> create() { return make<scratch_root>(); }
  scratch_root();  // use create()

  // Snow and blackboard: one layer; the two-layer card: kFoam and kRazor.
  std::vector<scratch_layer> layers;
  // The brush pictures (not in the tree); `tool` indexes the one stamped now.
  std::vector<std::shared_ptr<quad>> brushes;
  size_t tool = 0;
  // The two-layer card's mode: the foam tool (true, at the start) or the razor.
  bool foamed = true;

  // Frees the canvases and the brush pictures (the root's unload; later calls do nothing).
  void releaseOwned();
};

inline constexpr size_t kFoam = 0;
inline constexpr size_t kRazor = 1;

// Registers the three templates (ads/components.cpp calls it).
void registerScratchCardAds();

}  // namespace zt::scratch

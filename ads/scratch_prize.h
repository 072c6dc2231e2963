// The scratch card with a prize claim: an intro video in which the ticket flies in, then a
// white ticket that the finger scratches to uncover one of two prizes (chosen once per build
// by the app's random stream) through a matte; the 151st counted drag shows the whole prize,
// a looping reward video and a claim button that leads to a QR code. The root owns the
// canvas, the matte and the brush picture, all outside its tree, and frees them in its
// unload. Application thread only.
#pragma once

#include <memory>

#include "framework/adkit/mask_canvas.h"
#include "framework/adkit/stroke_brush.h"
#include "framework/core/quad.h"

namespace zt::scratch {

inline constexpr const char* kPrizeMd5 = "362aeaa3b7e48045aa24dfae58bc9199";
// More counted drags than this reveal the prize.
inline constexpr int kPrizeRevealAfter = 150;

// The prize brush: 250 ms strokes born at alpha 0.08, growing by 1.575, a new turn per frame.
adkit::brush_laws prizeBrush();

// The ad root (labelled with the advertiser's name).
class prize_root : public object {
 public:
  static std::shared_ptr<prize_root> create() { return make<prize_root>(); }
  prize_root();  // use create()

  std::shared_ptr<adkit::mask_canvas> canvas;  // "canvas", the prize's size
  std::shared_ptr<quad> matte, brush;
  adkit::stroke_brush brushstrokes{prizeBrush()};
  int brushamount = 0;
  bool chosePrizeB = false;
  bool introDone = false;  // the scratching has begun (once, from the intro's end or its failure)
  bool revealed = false;

  // Frees the canvas, the matte and the brush (the root's unload; later calls do nothing).
  void releaseOwned();
};

// Registers the template (ads/components.cpp calls it).
void registerScratchPrizeAd();

}  // namespace zt::scratch

// The turntable ad: 37 pictures taken around a product, stepped through as the phone turns
// (gyroscope y through the shared sensor), a pulsing badge, and a tap that flips the banner
// over to a back side and back. The frame holder keeps the turn position; the wrap and the
// frame choice are pure so they can be checked alone. Application thread only.
#pragma once

#include <string>

#include "framework/core/object.h"

namespace zt::turntable {

inline constexpr const char* kTurntableMd5 = "1f285028ddbd0323447913e4f7d81403";
inline constexpr int kFrameCount = 37;

// The holder of the frame pictures (child n + 1 is frame n): the turn position and the
// 1-based index of the frame shown.
class frame_holder : public object {
 public:
  frame_holder() : object("frames") {}
  static std::shared_ptr<frame_holder> create() { return make<frame_holder>(); }
  double imageno = 0;
  int selectedimage = 1;
};

// The position wrapped by a floored modulo into [-18, 19); a non-finite one gives 0.
double wrapPosition(double position);
// The frame number for a position, floor(position + 18) of the wrapped position, 0..36.
int frameNumber(double position);
// The position after a frame whose gyroscope read `y`: + y / 4, wrapped. A reading that is
// not finite, or a sum that is not, leaves the position as it was.
double turned(double position, double y);
// Package entry of frame n: the prefix, five digits, ".jpg".
std::string frameName(int n);

// Registers the template (ads/components.cpp calls it).
void registerTurntableAds();

}  // namespace zt::turntable

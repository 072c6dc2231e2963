// The mesh showroom ads: a textured 3D model that flies in from one side spinning, then hovers
// and turns to and fro; a press zooms it, a drag turns it, the release zooms it back. The main
// member adds labels, a hint and a logo; the video member (ads/mesh_showroom_video.cpp)
// textures the model with a video and floats icon plates behind it. Application thread only.
#pragma once

#include <functional>
#include <string_view>

#include "framework/core/tracked.h"

namespace zt {
class object;
}

namespace zt::showroom {

inline constexpr const char* kShowroomMd5 = "2b32cdbecfbc72e499aadc17946fa5f0";
inline constexpr const char* kVideoShowroomMd5 = "e0a134ff459dab17f1e3777ec3235607";

// The model's box before the zoom, and the fixed motion of both members.
inline constexpr double kBoxSide = 200;
inline constexpr double kHoverAmount = 15;
inline constexpr double kHoverLegMs = 3000;
inline constexpr double kWiggleLegMs = 4000;
inline constexpr double kEntrySpinMs = 4000;
inline constexpr double kZoomMs = 500;

// Where and how turned the entering container starts for a `direction` ("left", "right",
// "up", "down"; anything else: at the centre, unturned).
struct entry_start {
  vec3 position;
  vec3 rotation;
};
entry_start entryFrom(std::string_view direction);

// One leg of the hover (position y between +15 and -15 around `centreY`) or of the wiggle
// (rotation y between +pi/4 and -pi/4) of `node`, each leg choosing its sign from the current
// value and starting the next at its end unless `held()` says the model is held (then the
// leg does nothing). The completions hold the node weakly.
void hoverLeg(object& node, double centreY, std::function<bool()> held);
void wiggleLeg(object& node, std::function<bool()> held);

// Registers both members (ads/components.cpp calls it).
void registerMeshShowroomAds();
// The video member, in ads/mesh_showroom_video.cpp.
void registerVideoShowroom();

}  // namespace zt::showroom

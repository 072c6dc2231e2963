// The clock ad: a watch face whose hour, minute and second hands follow the host's local time
// (platform/local_time.h over the host's wall clock), ticking with a short tween at each change
// of the second. Registered under the MD5 of its ad. Application thread only.
#pragma once

namespace zt::clockad {

inline constexpr const char* kClockMd5 = "e2cacf4fc7672b3f0ec55229f7097b76";

// Registers the template (ads/components.cpp calls it).
void registerClockAd();

}  // namespace zt::clockad

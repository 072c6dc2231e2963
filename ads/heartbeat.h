// The heartbeat ad: a product picture over a full-screen backdrop that beats like a heart, a
// double pulse of its scale and a pause, without end (the heartbeat kind of
// framework/adkit/pulse.h). Registered under the MD5 of its ad. Application thread only.
#pragma once

namespace zt::heartbeat {

inline constexpr const char* kHeartbeatMd5 = "f03e8d0574687acd855a06faf0197e86";

// Registers the template (ads/components.cpp calls it).
void registerHeartbeatAd();

}  // namespace zt::heartbeat

// What the four flip ad sources share: the builders of the members told apart from the
// reference, and small helpers for their pictures and videos. Internal to ads/flip_ad*.cpp.
// Application thread only, during a template's `new` unless said.
#pragma once

#include <memory>
#include <string>

namespace zt {
class object;
class quad;
class video;
}  // namespace zt

namespace zt::flip {

std::shared_ptr<object> buildLearnMore();
std::shared_ptr<object> buildShake();
std::shared_ptr<object> buildCrack();

// Whether the video node has a player that opened its source (without one every player
// operation of these ads is skipped).
bool playable(const video& node);
// A picture of the open package at (x, y); the grey placeholder when it cannot be read.
std::shared_ptr<quad> pictureAt(const std::string& name, double x, double y);
// Fades `node`'s alpha to `to` in `ms` after `delayMs` (inOutQuad).
void fadeAlpha(object& node, double to, double ms, double delayMs = 0);

}  // namespace zt::flip

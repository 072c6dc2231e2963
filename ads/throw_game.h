// The throw game ads: a one-finger throwing game in two members, the penalty kick (the
// reference, fixed picture names) and the basketball (pictures from "settings.json"). Press
// the ball, drag to aim, release; three scores bring an end page with a coupon. Application
// thread only.
#pragma once

namespace zt::throwgame {

inline constexpr const char* kPenaltyMd5 = "884f278a26ab5308654201ac85764edc";
inline constexpr const char* kBasketballMd5 = "8e11690c402c4564f755f92975c41a65";

// Registers both templates (ads/components.cpp calls it).
void registerThrowGameAds();

}  // namespace zt::throwgame

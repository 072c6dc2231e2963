// The card stack ad with scrolling text cards: an intro screen with a pulsing trigger, then a
// horizontal deck of five cards, each a picture over a text the finger scrolls inside a window
// with soft edges; a leftward swipe throws the front card off to the left. One member, no
// parameter file. Application thread only.
#pragma once

namespace zt::textcards {

inline constexpr const char* kTextCardsMd5 = "e1339d2e8982a8501621b4186bd4f16e";

// Registers the template (ads/components.cpp calls it).
void registerTextCardStackAds();

}  // namespace zt::textcards

// The tilting shelf ads: shelf layers that slide sideways with the phone's tilt, with book
// covers on the near layer that open a price card (the main member: twelve books, price cards
// with close and web buttons, help buttons and a call screen, a hint) or a dimmed overlay (the
// four-layer member: three books). Neither reads a parameter file. Application thread only.
#pragma once

namespace zt::shelf {

inline constexpr const char* kShelfMd5 = "33062c04083bfa814d215329d40adeb4";
inline constexpr const char* kFourLayersMd5 = "abe5a9511e8f0f6cb7c3d7f7337ea08c";

// The tilt: the shift eases toward kShiftPerTilt x the sensor's x with the standard approach
// law, passed kTiltStepMs on every frame whatever the frame's time.
inline constexpr double kShiftPerTilt = 100;
inline constexpr double kTiltStepMs = 16;

// Registers both templates (ads/components.cpp calls it).
void registerTiltShelfAds();

// The four-layer member, built in ads/tilt_shelf_books.cpp.
void registerFourLayerShelf();

}  // namespace zt::shelf

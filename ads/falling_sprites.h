// The falling sprites ad: copies of one small picture fall from the top edge into a bowl,
// each at a random depth (smaller and slower the farther), spinning and fading as they
// reach the bowl, then fall again; one more is added every `flakeaddspeed` ms until
// `flakecount` fall. Application thread only.
#pragma once

namespace zt::sprites {

inline constexpr const char* kFallingSpritesMd5 = "6054c5f5901ff21edd447e96c1ad9b36";
// The most sprites a package may ask for: each is a node with tweens of its own.
inline constexpr int kMostSprites = 500;

// Registers the template (ads/components.cpp calls it).
void registerFallingSpritesAd();

}  // namespace zt::sprites

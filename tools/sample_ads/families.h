// The families of sample ad packages, in feed order: one line per family, each defined in a
// file of its own beside this one (tools/sample_ads/*.cpp are all built into the tool).
// Single-threaded build tool.
#pragma once

#include "tools/sample_ads/sample_writer.h"

namespace zt::samples {

// The test template of the app's tests and the harness (ads/test_ad.h).
inline constexpr const char* kTestAdTemplate = "d5e49f8a20db49883ede0bc1016cffdd";

// A new family adds one line here, above the closing comment (every line ends in a
// backslash, so additions never touch their neighbours).
// clang-format off
#define ZT_SAMPLE_FAMILIES(family) \
  family(addTestAdSamples) \
  family(addNegativeSamples) \
  family(addCardStackSamples) \
  family(addSwipeCarouselSamples) \
  family(addTextCardSamples) \
  family(addPremiumSamples) \
  family(addPhotoStripSamples) \
  family(addCentreCarouselSamples) \
  family(addFlipAdSamples) \
  family(addDisplaySamples) \
  family(addTiltShelfSamples) \
  family(addScratchCardSamples) \
  family(addMotionSamples) \
  family(addSlideshowSamples) \
  family(addTiltParallaxSamples) \
  family(addParticleSamples) \
  family(addScratchRewardSamples) \
  family(addGameSamples) \
  family(addMeshSamples) \
  family(addCapFlickSamples) \
  /* new families above */
// clang-format on

#define ZT_DECLARE_SAMPLE_FAMILY(name) void name(SampleSet& set);
ZT_SAMPLE_FAMILIES(ZT_DECLARE_SAMPLE_FAMILY)
#undef ZT_DECLARE_SAMPLE_FAMILY

}  // namespace zt::samples

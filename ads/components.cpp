#include "ads/components.h"

#include "ads/test_ad.h"
#include "framework/core/registry.h"

namespace zt {

void registerAdComponents() { registerTestAd(); }

}  // namespace zt

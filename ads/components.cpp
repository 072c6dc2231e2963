#include "ads/components.h"

#include "framework/registry.h"

namespace zt {

void registerAdComponents() {}

}  // namespace zt

#include "magazine/components.h"

#include "framework/core/registry.h"
#include "magazine/magazine.h"

namespace zt {

void registerMagazineComponents() {
  registerComponent("magazine/magazine", [](const component_args&) { return magazine::create(); });
}

}  // namespace zt

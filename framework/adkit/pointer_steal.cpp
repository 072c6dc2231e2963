// Pointer stealing for ads (framework/adkit/pointer_steal.h). Application thread only.
#include "framework/adkit/pointer_steal.h"

#include "framework/core/object.h"
#include "framework/core/scene.h"

namespace zt::adkit {

void stealOnPress(object& node, press_condition condition) {
  // The hook lives in the node, so the node outlives every call of it.
  object* self = &node;
  node.relativePress = [self, condition = std::move(condition), before = std::move(node.relativePress)](double x,
                                                                                                        double y) {
    if (!condition || condition(x, y)) scene::instance().stealPointers(*self);
    return before ? before(x, y) : false;
  };
}

bool isPointerStealer(const object& node) { return scene::instance().getpointerStealer() == &node; }

pointer_handler whileStealer(const object& node, pointer_handler handler) {
  const object* self = &node;
  return [self, handler = std::move(handler)](double x, double y) {
    if (!handler || !isPointerStealer(*self)) return false;
    return handler(x, y);
  };
}

}  // namespace zt::adkit

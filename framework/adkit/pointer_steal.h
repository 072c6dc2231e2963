// Pointer stealing for ads: a press that belongs to the ad (or one of its controls) takes the
// rest of the gesture for a node, so the page carousel and the other pages stop moving and
// every other pressed control lets go; and a guard for drag handlers that must act only on a
// gesture their node took. The scene director forgets the stealer when the gesture ends.
// Application thread only.
#pragma once

#include <functional>

namespace zt {
class object;
}

namespace zt::adkit {

using press_condition = std::function<bool(double x, double y)>;  // local point of the press
using pointer_handler = std::function<bool(double x, double y)>;

// Makes every press on `node` (its relativePress, local point) for which `condition` holds
// call `stealPointers` with `node`; an empty condition steals at every press. A relativePress
// the node had runs after, with the same point.
void stealOnPress(object& node, press_condition condition);
// Whether `node` holds the pointers of the gesture in progress.
bool isPointerStealer(const object& node);
// `handler` made to act only while `node` is the stealer, so a drag that began elsewhere does
// nothing; returns false then. `node` must outlive the returned handler (set it on `node` or
// on a node of its subtree).
pointer_handler whileStealer(const object& node, pointer_handler handler);

}  // namespace zt::adkit

// The vertical carousel's own rules (see carousel_vertical.h): its defaults, swipe hooks,
// visibility-driven item step and log lines, and its module tables, built once at first
// use. The shared mechanics are paged_carousel.cpp's. Application thread only.
#include "framework/widgets/carousel_vertical.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/widgets/carousel.h"

namespace zt {
namespace {

using E = TransitionEntry;
std::shared_ptr<const TransitionTable> table(std::string name, std::vector<E> show, std::vector<E> hide,
                                             bool reverse = false) {
  return std::make_shared<const TransitionTable>(
      TransitionTable{std::move(name), std::move(show), std::move(hide), reverse});
}

carousel_vertical::tables buildTables() {
  const double W = screenWidth, H = screenHeight;
  constexpr double pi = std::numbers::pi;
  using namespace ease;
  // This call builds the horizontal tables too if nothing has used them yet, which fixes their
  // screen size at this moment as well.
  const carousel::tables& horizontal = carousel::transitions();
  carousel_vertical::tables t;
  t.basic_move = table("move", {E("position.y", H, 0, linear)}, {E("position.y", 0, -H, linear)});
  t.move_in = table("move in", {E("position.y", H, 0, outQuad), E("alpha", 0, 1, outExpo)},
                    {E("position.y", 0, 0, linear), E("alpha", 1, 0, inExpo)});
  t.reveal = table("reveal", {E("position.y", 0, 0, linear), E("alpha", 0, 1, outExpo)},
                   {E("position.y", 0, -H, inQuad), E("alpha", 1, 0, inExpo)}, true);
  t.object_push = table("object push", {E("position.y", H, 0, outQuad)}, {E("position.y", 0, -H, inQuad)});
  // Although this carousel pages along y, its coverflow moves items sideways by half a screen
  // width and turns them about y.
  t.coverflow = table(
      "coverflow", {E("position.x", W / 2, 0, linear), E("rotate.y", pi / 4, 0, linear), E("alpha", 0.5, 1, linear)},
      {E("position.x", 0, -W / 2, linear), E("rotate.y", 0, -pi / 4, linear), E("alpha", 1, 0.5, linear)});
  // The same as the horizontal module's.
  t.dissolve = horizontal.dissolve;
  t.scale = horizontal.scale;
  t.zoom = horizontal.zoom;
  // Rebuilt because the turn is about x here. The three tables taken over above hold only alpha
  // and scale entries, so they depend on neither the paging axis nor the screen size.
  t.revolve = table("revolve", {E("alpha", 0, 1, linear), E("rotate.x", -pi, 0, linear)},
                    {E("alpha", 1, 0, linear), E("rotate.x", 0, pi, linear)});
  return t;
}

}  // namespace

const carousel_vertical::tables& carousel_vertical::transitions() {
  static const tables t = buildTables();
  return t;
}

carousel_vertical::carousel_vertical(std::string ident, double width, double height)
    : paged_carousel(std::move(ident), width, height, axis::y) {
  inertia = 5;
  swipespeed = screenHeight;
  movespeed = 1.0;
  movethreshold = 40;
  itemsize = screenHeight;
  transition = transitions().move_in;
  visibledistance = 1;
  wrap = false;
  swipefunc = ease::outQuad;
  buildParts("carousel vertical");
  // The director calls swipeUp for a finger moving down.
  swipeUp = [this](double speed) {
    if (focused) instance->targetposition.y += swipefunc(0, swipespeed, speed);
    return false;
  };
  swipeDown = [this](double speed) {
    if (focused) instance->targetposition.y -= swipefunc(0, swipespeed, speed);
    return false;
  };
}

void carousel_vertical::itemAdded(object& item, size_t) {
  // itemStep reads visible as "already loaded". An item added as visible within range would never
  // get its load_content call, so it has to start hidden.
  item.visible = false;
  log("posses orig ", itemcontainer->itemaddposition, " ", contentsize.height, " ", itemcontainer->children.size());
}

void carousel_vertical::itemRemoved() {
  log("posses ", itemcontainer->itemaddposition, " ", contentsize.height, " ", itemcontainer->children.size());
}

void carousel_vertical::itemStep(object& item, item_record& rec) {
  const double d = itemDistance(rec);
  LazyChild* lazy = rec.lazy;
  // Visibility is this container's loaded mark: load once on the way in, drop once on the
  // way out.
  if (std::fabs(d) >= visibledistance) {
    // The old value of visible decides whether to unload, so it must be cleared only after this
    // test; the branch below depends on the same order. Code elsewhere that hides an item in range
    // makes the next step load it again.
    if (lazy && lazy->load_content && lazy->unload_content && item.visible) lazy->unload_content();
    item.visible = false;
  } else {
    if (lazy && lazy->load_content && !item.visible) lazy->load_content();
    item.visible = true;
  }
  // This runs before the early return, so an item thrown more than two slots away in one frame is
  // still deactivated. At exactly 0.5 an item is deactivated and not activated, so two items
  // halfway between slots, at 0.5 and -0.5, are both inactive.
  if (item.active && std::fabs(d) >= 0.5) item.deactivate();
  // At rest the distance repeats and the step ends here, so an item deactivated from outside is
  // not activated again until it moves.
  if ((rec.distance && *rec.distance == d) || std::fabs(d) > 2) return;
  rec.distance = d;
  if (lazy) lazy->distance = d;
  if (std::fabs(d) < 0.5 && !item.active) item.activate();
  // Items between one and two slots away are placed as if at the nearer end of the range: 1.4 is
  // passed as 1 and -1.4 as -1. Without a transition the item is not placed, but its distance and
  // activation are still updated.
  if (transition) transition->place(item, std::clamp(d, -1.0, 1.0));
}

}  // namespace zt

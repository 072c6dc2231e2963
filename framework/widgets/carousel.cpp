// The horizontal carousel's own rules (see carousel.h): its defaults, swipe hooks, item
// step and add log line, and its module tables, built once at first use. The shared
// mechanics are paged_carousel.cpp's. Application thread only.
#include "framework/widgets/carousel.h"

#include <cmath>
#include <numbers>

#include "framework/core/globals.h"
#include "framework/core/log.h"

namespace zt {
namespace {

using E = TransitionEntry;
std::shared_ptr<const TransitionTable> table(std::string name, std::vector<E> show, std::vector<E> hide,
                                             bool reverse = false) {
  return std::make_shared<const TransitionTable>(
      TransitionTable{std::move(name), std::move(show), std::move(hide), reverse});
}

// Each entry is field, start, end and easing. Read as carousel_timepicker::itemStep reads them,
// the show row serves distances from 1 down to 0 with progress 1 - d, and the hide row 0 down to
// -1 with progress |d|. On a screen 320 wide, "move" at d = 0.25 gives linear(320, 0, 0.75) = 80.
// Where both rows name a field, show ends at the value hide starts from, so an item does not jump
// as it crosses the centre; keep that when editing a row.
carousel::tables buildTables() {
  const double W = screenWidth, H = screenHeight;
  constexpr double pi = std::numbers::pi;
  using namespace ease;
  carousel::tables t;
  t.basic_move = table("move", {E("position.x", W, 0, linear)}, {E("position.x", 0, -W, linear)});
  t.move_in = table("move in", {E("position.x", W, 0, outQuad), E("alpha", 0, 1, outExpo)},
                    {E("position.x", 0, 0, linear), E("alpha", 1, 0, inExpo)});
  t.reveal = table("reveal", {E("position.x", 0, 0, linear), E("alpha", 0, 1, outExpo)},
                   {E("position.x", 0, -W, inQuad), E("alpha", 1, 0, inExpo)}, true);
  t.object_push = table("object push", {E("position.x", W, 0, outQuad)}, {E("position.x", 0, -W, inQuad)});
  t.coverflow =
      table("coverflow", {E("position.x", W, 0, linear), E("rotate.y", pi / 4, 0, linear), E("alpha", 0.5, 1, linear)},
            {E("position.x", 0, -W, linear), E("rotate.y", 0, -pi / 4, linear), E("alpha", 1, 0.5, linear)});
  t.perspective = table("perspective",
                        {E("position.x", -W, 0, linear), E("position.y", -H, 0, linear),
                         E("rotate.x", pi / 3, 0, inCubic), E("rotate.y", -pi / 3, 0, inCubic)},
                        {E("position.x", 0, -W, linear), E("position.y", 0, 0, linear),
                         E("rotate.x", 0, pi / 4, outQuad), E("rotate.y", 0, -pi / 4, outQuad)});
  t.dissolve = table("dissolve", {E("alpha", 0, 1, linear)}, {E("alpha", 1, 0, linear)});
  // Equal start and end values hold a field still: the outgoing item stays opaque and full size
  // while the incoming one grows from a fifth of its size.
  t.scale = table("scale", {E("alpha", 0, 1, linear), E("scale.x", 0.2, 1, linear), E("scale.y", 0.2, 1, linear)},
                  {E("alpha", 1, 1, linear), E("scale.x", 1, 1, linear), E("scale.y", 1, 1, linear)});
  t.zoom = table("zoom", {E("alpha", 0, 1, inCubic), E("scale.x", 0.2, 1, inCubic), E("scale.y", 0.2, 1, inCubic)},
                 {E("alpha", 1, 0, linear), E("scale.x", 1, 3, linear), E("scale.y", 1, 3, linear)});
  t.revolve = table("revolve", {E("alpha", 0, 1, linear), E("rotate.y", -pi, 0, linear)},
                    {E("alpha", 1, 0, linear), E("rotate.y", 0, pi, linear)});
  t.reflection = table("reflection", {E("position.x", W, 0, linear), E("position.z", 0.8, 1, linear)},
                       {E("position.x", 0, -W, linear)});
  return t;
}

}  // namespace

const carousel::tables& carousel::transitions() {
  // A function-local static is initialised once, so a later change of screen size does not reach
  // these tables.
  static const tables t = buildTables();
  return t;
}

carousel::carousel(std::string ident, double width, double height)
    : paged_carousel(std::move(ident), width, height, axis::x) {
  inertia = 5;
  swipespeed = screenWidth;
  movespeed = 1.0;
  movethreshold = 60;
  itemsize = screenWidth;
  transition = transitions().coverflow;
  unload_distance = 1.0;
  wrap = false;
  swipefunc = ease::outQuad;
  buildParts("carousel");
  // The director calls swipeLeft for a finger moving right; only a held carousel swipes.
  swipeLeft = [this](double speed) {
    // The eased speed becomes a distance, and only the target is shifted. With outQuad, a speed of
    // 0.5 on a screen 320 wide adds 320 * 0.75 = 240.
    if (focused) instance->targetposition.x += swipefunc(0, swipespeed, speed);
    return false;
  };
  swipeRight = [this](double speed) {
    if (focused) instance->targetposition.x -= swipefunc(0, swipespeed, speed);
    return false;
  };
}

std::shared_ptr<object> carousel::getItem(int index) const {
  const auto& list = itemcontainer->children;
  // The test for less than 1 comes before the cast, which would turn a negative index into a huge
  // one. With three items, 3 gives the last, while 0 and 4 give nullptr.
  if (index < 1 || static_cast<size_t>(index) > list.size()) return nullptr;
  return list[static_cast<size_t>(index - 1)];
}

void carousel::itemAdded(object&, size_t listIndex) { log("added to slot ", listIndex); }

void carousel::itemStep(object& item, item_record& rec) {
  const double d = itemDistance(rec);
  if (LazyChild* lazy = rec.lazy) {
    // Asked every frame until content is there: a placeholder may decline.
    if (std::fabs(d) >= unload_distance) {
      // Testing content keeps an item that is already empty from being asked again on each frame.
      if (lazy->unload_content && lazy->content) lazy->unload_content();
    } else if (lazy->load_content && !lazy->content) {
      lazy->load_content();
    }
  }
  // An exact comparison: an item even 0.01 of a slot off centre is inactive, so during a drag an
  // item counts as active only at the instant it is exactly centred.
  item.active = d == 0;
  item.visible = d <= 1;
  // Only placement is skipped here; loading and the two flags are already up to date. An item
  // without a recorded distance is placed on its first step within two slots, and one farther out
  // keeps its last placement.
  if ((rec.distance && *rec.distance == d) || std::fabs(d) > 2) return;
  placeAt(item, rec, d);
}

}  // namespace zt

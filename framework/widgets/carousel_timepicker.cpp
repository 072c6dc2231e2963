// The wheel's pointer handling, frame step, item step and module tables; see
// carousel_timepicker.h. Application thread only.
#include "framework/widgets/carousel_timepicker.h"

#include <algorithm>
#include <cmath>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/scene.h"

namespace zt {
namespace {

using E = TransitionEntry;
std::shared_ptr<const TransitionTable> table(std::string name, std::vector<E> show, std::vector<E> hide) {
  return std::make_shared<const TransitionTable>(TransitionTable{std::move(name), std::move(show), std::move(hide)});
}

carousel_timepicker::tables buildTables() {
  using ease::linear;
  carousel_timepicker::tables t;
  static_cast<carousel_vertical::tables&>(t) = carousel_vertical::transitions();
  // Hours: later values below the centre, earlier above, both drifting right.
  t.timepicker = table("timepicker",
                       {E("position.x", 50, 0, linear), E("position.y", 265, 0, linear), E("scale.x", 0.1, 1, linear),
                        E("scale.y", 0.1, 1, linear), E("alpha", 0, 1, linear)},
                       {E("position.x", 0, 50, linear), E("position.y", 0, -265, linear), E("scale.x", 1, 0.1, linear),
                        E("scale.y", 1, 0.1, linear), E("alpha", 1, 0, linear)});
  // Minutes: drifting left and fading faster.
  t.timepicker_min = table("timepicker_min",
                           {E("position.x", -50, 0, linear), E("position.y", 265, 0, linear),
                            E("scale.x", 0.1, 1, linear), E("scale.y", 0.1, 1, linear), E("alpha", -0.6, 1, linear)},
                           {E("position.x", 0, -50, linear), E("position.y", 0, -265, linear),
                            E("scale.x", 1, 0.1, linear), E("scale.y", 1, 0.1, linear), E("alpha", 1, -0.6, linear)});
  return t;
}

}  // namespace

const carousel_timepicker::tables& carousel_timepicker::transitions() {
  static const tables t = buildTables();
  return t;
}

carousel_timepicker::carousel_timepicker(std::string ident, double width, double height)
    : paged_carousel(std::move(ident), width, height, axis::y) {
  inertia = 5;
  movespeed = 1.0;
  movethreshold = 40;
  itemsize = screenHeight;
  transition = transitions().move_in;
  wrap = false;
  // Carried like the other carousels'; with no swipe hooks they have no effect.
  swipespeed = screenWidth;
  swipefunc = ease::outQuad;
  buildParts("carousel vertical");
  instance->setMoving = [this](double, double) { startMoving(); };

  focus = [this](double x, double y) { pressed(x, y); };
  defocus = [](double, double) {};  // a release runs neither click nor defocus
  relativeDrag = [this](double x, double y) { return dragged(x, y); };
  relativeRelease = [this](double, double) { return released(); };
  step = [this](double timedelta) { frameStep(timedelta); };
}

std::optional<double> carousel_timepicker::transition_value(const object& item) const {
  auto it = transitionValues_.find(&item);
  if (it == transitionValues_.end()) return std::nullopt;
  return it->second;
}

void carousel_timepicker::itemAdded(object& item, size_t) {
  item.visible = false;
  // The wheel's items leave by their own removal.
  item.removeSelfReplacement = nullptr;
}

// ---- Pointer ----------------------------------------------------------------------------

void carousel_timepicker::pressed(double x, double y) {
  log("focus vertical carousel ", identifier);
  log("singleTouch ", singleTouch);
  moving_part& part = *instance;
  if (part.moving) {
    part.moving = false;
    part.targetposition.x = part.position.x;
    part.targetposition.y = part.position.y;
  }
  // From the target and the press point alone: the drag report that comes with the press,
  // at the press point, leaves the target where it is, so a tap keeps the value shown.
  part.pressOffset = vec3{part.targetposition.x - x * movespeed, part.targetposition.y - y * movespeed, 0};
}

bool carousel_timepicker::dragged(double x, double y) {
  moving_part& part = *instance;
  if (!part.pressOffset) return false;  // no press, or after the release
  const double nx = part.pressOffset->x + x * movespeed;
  const double ny = part.pressOffset->y + y * movespeed;
  // Only the vertical travel starts a move.
  if (std::fabs(ny - part.targetposition.y) > movethreshold && (contentsize.height != size.height || alwaysmove) &&
      part.setMoving)
    part.setMoving(nx - part.targetposition.x, ny - part.targetposition.y);
  if (part.moving) {
    part.targetposition.x = nx;
    part.targetposition.y = ny;
  }
  return true;
}

void carousel_timepicker::startMoving() {
  if (nevermove) return;
  // At every report past the threshold, also while a move is under way.
  scene::instance().stealPointers(*this);
  if (stolePointers) stolePointers();
  instance->moving = true;
}

bool carousel_timepicker::released() {
  moving_part& part = *instance;
  if (!part.pressOffset) return false;
  part.pressOffset.reset();
  settle();  // nearest slot, carouselmoved
  focused = false;
  if (deactivate_focusable) deactivate_focusable();
  return true;
}

// ---- Frame ------------------------------------------------------------------------------

void carousel_timepicker::bound(double& target, double limit, double timedelta) const {
  target = std::min(target, itemsize / 4);
  target = std::max(target, limit - itemsize / 4);
  if (focused) return;
  if (target > 0)
    target = move(target, 0, timedelta / 2);
  else if (target < limit)
    target = move(target, limit, timedelta / 2);
}

bool carousel_timepicker::wrapped(double limit) {
  moving_part& part = *instance;
  double shift = 0;
  if (part.targetposition.y > 0)
    shift = -(contentsize.height - 2 * itemsize);
  else if (part.targetposition.y < limit)
    shift = contentsize.height - 2 * itemsize;
  if (shift == 0) return false;
  if (singleTouch) return true;
  // A jump of a whole cycle of values: the copies at both ends show the same value.
  part.targetposition.y += shift;
  part.position.y += shift;
  if (part.pressOffset) part.pressOffset->y += shift;
  if (shift < 0)
    log("switch ", part.position.x.get(), " ", part.targetposition.x, " ", contentsize.width);
  else
    log("+++switch2 ", part.position.x.get(), " ", part.targetposition.x);
  return false;
}

void carousel_timepicker::frameStep(double timedelta) {
  moving_part& part = *instance;
  const double xlimit = -contentsize.width + itemsize;
  const double ylimit = -contentsize.height + itemsize;  // the offset of the last slot
  if (!wrap) {
    bound(part.targetposition.x, xlimit, timedelta);
    bound(part.targetposition.y, ylimit, timedelta);
  } else if (wrapped(ylimit)) {
    return;  // singleTouch: the frame ends at the edge
  }
  const double td = focused ? timedelta : timedelta / 2;
  const bool movesX = alwaysmove || contentsize.width != size.width;
  const bool movesY = alwaysmove || contentsize.height != size.height;
  if (movesX) {
    const double next = move(part.position.x, part.targetposition.x, td);
    if (next != part.position.x) part.position.x = next;
  }
  if (movesY) {
    const double next = move(part.position.y, part.targetposition.y, td);
    if (next != part.position.y) part.position.y = next;
  }
  // Only the axes that move can arrive: a target that drifted sideways on an axis that
  // never moves would otherwise keep the wheel moving, and repainting, for ever.
  if (!focused && (!movesX || part.position.x == part.targetposition.x) &&
      (!movesY || part.position.y == part.targetposition.y))
    part.moving = false;
  if (part.moving) requestRepaint();
}

// ---- Items ------------------------------------------------------------------------------

void carousel_timepicker::itemStep(object& item, item_record& rec) {
  // In screen heights whatever the slot size, so several items show at once.
  double d = (instance->position.y + rec.itemposition) / screenHeight;
  if (wrap) {
    const double n = static_cast<double>(itemcontainer->children.size());
    if (d > n - 1)
      d -= n / 2;
    else if (d < -(n - 1))
      d += n / 2;
  }
  LazyChild* lazy = rec.lazy;
  if (std::fabs(d) >= unload_distance) {
    if (lazy && lazy->unload_content && lazy->content) lazy->unload_content();
  } else if (lazy && lazy->load_content && !lazy->content) {
    lazy->load_content();
  }
  item.active = std::fabs(d) <= 0.2;
  item.visible = std::fabs(d) <= visible_distance;
  if ((rec.distance && *rec.distance == d) || std::fabs(d) > 2) return;
  placeAt(item, rec, d);
  if (!transition) return;
  // The one target the shared placement leaves to the wheel.
  const double t = d >= 0 ? std::fabs(1 - d) : std::fabs(d);
  for (const TransitionEntry& e : d >= 0 ? transition->show : transition->hide)
    if (e.field == transition_field::transition_value)
      transitionValues_[&item] = e.func(e.startposition, e.endposition, t);
}

}  // namespace zt

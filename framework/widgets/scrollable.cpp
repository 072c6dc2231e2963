// The scroll container's pointer handling, frame step, sticky headers and distance step;
// see scrollable.h. Application thread only.
#include "framework/widgets/scrollable.h"

#include <algorithm>
#include <cmath>

#include "framework/core/frame_time.h"
#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"

namespace zt {
namespace {
constexpr double kLandPx = 0.01;  // an approach step below this lands on the target
// At inertia 7 a step of 100 ms covers 100 / (16.66 x 7), about 0.86 of the distance, so even a
// very long frame eases instead of jumping to the target.
constexpr double kMaxApproachMs = 100;
// Caps the frame time used to ease the position. The pull of the target back inside its limits
// works from the uncapped time and relies on kMaxApproachMs instead.
constexpr double kMaxStepMs = 66;
}  // namespace

scrollable::scrollable(std::string ident, double width, double height)
    : focusable(std::move(ident)), self_(std::make_shared<scrollable*>(this)) {
  size = size2{width >= 0 ? width : screenWidth, height >= 0 ? height : screenHeight};
  // Content starts as large as the container, so neither axis moves until a caller changes
  // contentsize.
  contentsize = size.value();
  movespeed = 1.0;
  movethreshold = 40;
  swipespeed = (screenWidth + screenHeight) / 2 * 5;
  maxspeed = 200;
  inertia = 7;
  zeroposition = 0;
  loaddistance = screenWidth;
  visibledistance = loaddistance;
  itempad = 0;
  minY = 0;
  swipefunc = ease::inQuad;
  // The base add is named explicitly because scrollable's own add puts children into `instance`,
  // which does not exist yet at this point.
  instance = object_base::add(moving_part::create("scrollable"));
  instance->setMoving = [this](double, double) { startMoving(); };
  screenHalfW_ = 4 * screenWidth;
  screenHalfH_ = 4 * screenHeight;

  focus = [this](double x, double y) { pressed(x, y); };
  focusdrag = [this](double x, double y) { dragged(x, y); };
  defocus = [this](double, double) { released(); };
  step = [this](double timedelta) { frameStep(timedelta); };
  // The director calls swipeLeft for a finger moving right, swipeUp for one moving down.
  // None reports the swipe handled, so the release is delivered after it.
  swipeLeft = [this](double speed) {
    // Only the target jumps; the position catches up in frameStep. The quadratic curve favours
    // fast swipes: with swipespeed 4000, a speed of 0.5 adds 1000 px and a speed of 1 adds all
    // 4000.
    if (focused) instance->targetposition.x += swipefunc(0, swipespeed, speed);
    return false;
  };
  swipeRight = [this](double speed) {
    if (focused) instance->targetposition.x -= swipefunc(0, swipespeed, speed);
    return false;
  };
  swipeUp = [this](double speed) {
    if (focused) instance->targetposition.y += swipefunc(0, swipespeed, speed);
    return false;
  };
  swipeDown = [this](double speed) {
    if (focused) instance->targetposition.y -= swipefunc(0, swipespeed, speed);
    return false;
  };
}

// Children can outlive the container. Their step hooks share this pointer cell, so clearing it
// stops them from calling into a destroyed object.
scrollable::~scrollable() { *self_ = nullptr; }

// ---- Children ---------------------------------------------------------------------------

void scrollable::addChild(std::shared_ptr<object> child, int index) {
  if (!child) return;
  instance->add(child, index);  // hands the camera found above down to it
  object* node = child.get();
  LazyChild* lazy = LazyChild::of(*child);
  const object* part = instance.get();
  node->step = [self = self_, node, lazy, part](double) {
    // Inert once the container is gone or the child has left the moving part.
    if (const scrollable* s = *self; s && node->parent == part) s->distanceStep(*node, lazy);
  };
}

// Between loaddistance and unloaddistance nothing is built or dropped, which stops a child near
// the edge from flickering between the two. With 1000 and 1500, a child at 1200 keeps whatever
// state it had.
void scrollable::distanceStep(object& child, LazyChild* lazy) const {
  const double dist = std::hypot(child.absolutex(), child.absolutey());
  if (dist < loaddistance) {
    // Exactly false: a child without the mark is never loaded.
    if (lazy && lazy->load_content && lazy->loaded == false) lazy->load_content();
  } else if (dist > unloaddistance.value_or(loaddistance)) {
    // load_content is required here too, so content that could not be built again is never
    // dropped.
    if (lazy && lazy->load_content && lazy->unload_content && lazy->loaded == true) lazy->unload_content();
  }
  // A child that brings its own setVisibility keeps its `visible` flag untouched here. The
  // distance is stored last, so the load and unload hooks still see the previous one.
  if (!lazy || !lazy->setVisibility) child.visible = dist < visibledistance;
  if (lazy) lazy->distance = dist;
}

std::shared_ptr<quad> scrollable::addAttached(const picture_source& imagesrc, double scaleBy, double x, double y,
                                              object* attachedto) {
  std::shared_ptr<quad> picture = image::create(imagesrc);
  picture->scale.x = scaleBy;
  picture->scale.y = scaleBy;
  picture->position = vec3{x, y, 0};
  // With a given parent, the picture gets no distance step from this container. Without one it
  // goes through addChild and is shown or hidden by distance like other children.
  if (attachedto)
    attachedto->add(picture);
  else
    add(picture);
  attachable.push_back({picture, false});
  return picture;
}

void scrollable::removeAttached(const std::shared_ptr<quad>& picture) {
  if (!picture) return;
  std::erase_if(attachable, [&](const attached_picture& a) { return a.picture == picture; });
  picture->removeSelf();
}

// The node's position is taken as the centre of its box. On a screen 1000 wide the bound is 4000,
// so a box 200 wide still counts at x = 4100.
bool scrollable::intersectsScreen(const object& node) const {
  const double x = node.absolutex(), y = node.absolutey();
  const double hw = node.width() / 2, hh = node.height() / 2;
  return x + hw >= -screenHalfW_ && x - hw <= screenHalfW_ && y + hh >= -screenHalfH_ && y - hh <= screenHalfH_;
}

// ---- Operations -------------------------------------------------------------------------

void scrollable::movetox(double pos, bool instant) {
  instance->targetposition.x = pos;
  instance->moving = true;
  if (instant) instance->position.x = pos;
}

void scrollable::movetoy(double pos, bool instant) {
  instance->targetposition.y = pos;
  if (instant) instance->position.y = pos;
}

double scrollable::selected() const { return std::floor(instance->targetposition.x); }

// A step of 0 ms makes approach land on its target at once, so this puts the content at its final
// offset on each axis that can move. It runs before the children's steps because their distances
// depend on that offset.
void scrollable::prepare() {
  frameStep(0);
  // By index over the count at the start: a step may add or remove children.
  auto& list = instance->children;
  const size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    // The copied pointer keeps the child alive even if its own step removes it from the list.
    std::shared_ptr<object> child = list[i];
    if (child->step) child->step(0);
  }
}

// With a screen width of 1000 and no itempad, a target of -300 falls in slot floor(-0.3) = -1 and
// moves to -1000 + 500 = -500.
void scrollable::centeronslots() {
  if (!centerslots) return;
  const double slotWidth = screenWidth + itempad;
  // The slot at or below the target, not the nearest one.
  const double slot = std::floor(selected() / slotWidth);
  movetox(slot * slotWidth + screenWidth / 2);
}

// With inertia 7, a 16.66 ms step over 700 px moves 100 px; over 7000 px it would move 1000 but
// maxspeed 200 caps it. The final min and max prevent overshooting t when inertia is small.
double scrollable::approach(double v, double t, double d) const {
  d = std::min(d, kMaxApproachMs);
  double stepPx = d / (kFrameMs * inertia) * std::fabs(t - v);
  stepPx = std::min(stepPx, d / kFrameMs * maxspeed);
  if (stepPx < kLandPx) return t;
  return t > v ? std::min(v + stepPx, t) : std::max(v - stepPx, t);
}

// ---- Pointer ----------------------------------------------------------------------------

bool scrollable::parentHoldsPointers() const {
  const object* stealer = scene::instance().getpointerStealer();
  return stealer && stealer == parent;
}

void scrollable::pressed(double x, double y) {
  // Storing position minus scaled finger point lets dragged add the current point and get the
  // position at press plus the finger's travel.
  instance->pressOffset = vec3{instance->position.x - x * movespeed, instance->position.y - y * movespeed, 0};
  if (instance->moving) instance->resetpress();
}

void scrollable::dragged(double x, double y) {
  moving_part& part = *instance;
  if (!part.pressOffset) return;
  const double nx = part.pressOffset->x + x * movespeed;
  const double ny = part.pressOffset->y + y * movespeed;
  // Travel is measured from the target, not the position. With a threshold of 40, a 30 px drag
  // from rest does nothing, while 41 px starts the move and shifts the target by the full 41.
  const double diffx = nx - part.targetposition.x, diffy = ny - part.targetposition.y;
  const bool movesX = contentsize.width != size.width, movesY = contentsize.height != size.height;
  if ((movesX && std::fabs(diffx) > movethreshold) || (movesY && std::fabs(diffy) > movethreshold)) {
    if (part.setMoving) part.setMoving(diffx, diffy);
  }
  // Checked again because setMoving can be replaced: if the replacement leaves `moving` false, the
  // drag does not touch the target.
  if (part.moving) {
    part.targetposition.x = nx;
    part.targetposition.y = ny;
  }
}

void scrollable::startMoving() {
  if (instance->moving) return;
  if (!noSteal && !parentHoldsPointers()) scene::instance().stealPointers(*this);
  instance->moving = true;
}

void scrollable::released() {
  // A parent that holds the pointers is moving itself: this content goes on as it is.
  if (parentHoldsPointers()) return;
  // This does not stop the easing, since frameStep follows the target whatever `moving` says. Slot
  // snapping must come after it because movetox sets the flag again.
  instance->moving = false;
  centeronslots();
}

// ---- Frame ------------------------------------------------------------------------------

void scrollable::frameStep(double timedelta) {
  moving_part& part = *instance;
  const double w = size.width, h = size.height;
  // Content 3000 wide in a container 1000 wide gives -2000, the offset at which its far end meets
  // the container's edge.
  const double xlimit = -(contentsize.width - w) - zeroposition;
  const double ylimit = -(contentsize.height - h);
  double d = std::min(timedelta, kMaxStepMs);
  double& tx = part.targetposition.x;
  double& ty = part.targetposition.y;

  // Applied even when enforcelimits is off. With minY at 0 the y target cannot pass 0, so
  // overshoot at that end needs a negative minY.
  if (ty > -minY) ty = -minY;
  if (enforcelimits) {
    // The target may overshoot each end by a quarter of the container: with width 1000 and xlimit
    // -2000 it stays within -2250 and 250. It is eased back only once focus is lost, so a finger
    // can hold the overshoot.
    tx = std::max(std::min(tx, w / 4 + zeroposition), xlimit - w / 4);
    ty = std::max(std::min(ty, h / 4), ylimit - h / 4);
    if (!focused) {
      const double back = timedelta / 2;
      if (tx > zeroposition) tx = approach(tx, zeroposition, back);
      if (ty > 0) ty = approach(ty, 0, back);
      if (tx < xlimit) tx = approach(tx, xlimit, back);
      if (ty < ylimit) ty = approach(ty, ylimit, back);
    }
  }
  if (!focused) d /= 2;
  if (contentsize.width != w) {
    const double next = approach(part.position.x, tx, d);
    if (next != part.position.x) part.position.x = next;
  }
  if (contentsize.height != h) {
    const double next = approach(part.position.y, ty, d);
    if (next != part.position.y) part.position.y = next;
  }
  // Exact comparison works because approach returns the target itself on landing.
  if (part.position.x == tx && part.position.y == ty) part.moving = false;
  if (active) stickHeaders();
  if (part.moving) requestRepaint();
}

void scrollable::stickHeaders() {
  const double py = instance->position.y;
  for (attached_picture& a : attachable) {
    quad& p = *a.picture;
    // Once pinned, the offset grows as the content scrolls: at a screen height of 800 and py =
    // -950 the picture sits at rest + 150, cancelling the scroll past -800. Unpinning restores
    // `rest` once; before the first pinning the caller's y stands.
    const double rest = screenHeight / 2 + p.height() / 2;
    if (py <= -screenHeight) {
      a.attached = true;
    } else if (a.attached) {
      a.attached = false;
      p.position.y = rest;
    }
    if (a.attached) p.position.y = rest + (-py - screenHeight);
  }
}

}  // namespace zt

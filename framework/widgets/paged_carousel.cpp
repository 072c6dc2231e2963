// The carousel mechanics both components share (see paged_carousel.h): the books on the
// items, the approach rule, press, drag, settle, bounds, wrap and the frame step. The
// components' own rules live in carousel.cpp and carousel_vertical.cpp. Application thread.
#include "framework/widgets/paged_carousel.h"

#include <algorithm>
#include <cmath>

#include "framework/core/frame_time.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/scene.h"
#include "platform/numbers.h"

namespace zt {
namespace {
constexpr double kLandPx = 0.03;  // an approach step below this lands on the target
}  // namespace

paged_carousel::paged_carousel(std::string ident, double width, double height, axis mainAxis)
    : focusable(std::move(ident)), main_(mainAxis) {
  size = size2{width >= 0 ? width : screenWidth, height >= 0 ? height : screenHeight};
  contentsize = size.value();
  // The focusable's press and drag rules test this replaceable press area (pressArea).
  hit = [this](double x, double y) { return object::hit(x, y); };
  focus = [this](double x, double y) { pressed(x, y); };
  focusdrag = [this](double x, double y) { dragged(x, y); };
  defocus = [this](double, double) { settle(); };
  step = [this](double timedelta) { frameStep(timedelta); };
}

paged_carousel::~paged_carousel() {
  // Items that outlive the carousel keep an inert step and their own removal.
  for (auto& rec : records_) {
    rec->detached = true;
    if (auto node = rec->weak.lock()) node->removeSelfReplacement = nullptr;
  }
}

void paged_carousel::buildParts(std::string movingPartName) {
  instance = object_base::add(moving_part::create(std::move(movingPartName)));
  itemcontainer = object_base::add(item_container::create());
  // The default start of a move: take the pointers for the rest of the gesture.
  instance->setMoving = [this](double, double) {
    if (instance->moving) return;
    scene::instance().stealPointers(*this);
    instance->moving = true;
  };
}

// ---- Items ------------------------------------------------------------------------------

void paged_carousel::addItem(std::shared_ptr<object> child, int index) {
  if (!child) return;
  // A node added twice keeps one record, the new one.
  std::erase_if(records_, [&](const std::shared_ptr<item_record>& r) {
    if (r->node != child.get()) return false;
    r->detached = true;
    return true;
  });
  itemcontainer->add(child, index);  // hands the camera found above down to it

  auto rec = std::make_shared<item_record>();
  rec->node = child.get();
  rec->weak = child;
  rec->lazy = LazyChild::of(*child);
  rec->itemposition = itemcontainer->itemaddposition;
  records_.push_back(rec);

  object* node = child.get();
  node->removeSelfReplacement = [this, rec] { removeItem(rec); };
  node->step = [this, node, rec](double) {
    if (rec->detached) return;
    if (node->owner() != itemcontainer.get()) {
      // Taken out of the list by other means: it leaves the books.
      rec->detached = true;
      node->removeSelfReplacement = nullptr;
      std::erase(records_, rec);
      return;
    }
    itemStep(*node, *rec);
  };

  itemcontainer->itemaddposition += itemsize;
  mainContent() = itemsize * static_cast<double>(itemcontainer->children.size());
  const auto& list = itemcontainer->children;
  const size_t at = static_cast<size_t>(std::find(list.begin(), list.end(), child) - list.begin());
  itemAdded(*node, at + 1);
}

void paged_carousel::removeItem(const std::shared_ptr<item_record>& rec) {
  if (rec->detached) return;
  std::shared_ptr<object> node = rec->weak.lock();
  if (!node) return;
  rec->detached = true;
  std::erase(records_, rec);
  node->removeSelfReplacement = nullptr;  // safe: removeSelf runs a copy

  node->anim.stop();
  if (node->unload) node->unload();
  // Dropped children run their own unload when they are destroyed, here.
  node->takeChildren();
  node->visible = false;
  node->detach();  // out of the list at once, not after the frame
  log("removing: ", node->identifier, " from ", itemcontainer->identifier);

  itemcontainer->itemaddposition -= itemsize;
  mainContent() = itemsize * static_cast<double>(itemcontainer->children.size());
  itemRemoved();
}

const paged_carousel::item_record* paged_carousel::record(const object& item) const {
  for (const auto& r : records_)
    if (r->node == &item && !r->detached) return r.get();
  return nullptr;
}

void paged_carousel::reset(object& item) {
  item.position = vec3{0, 0, 0};
  item.scale.x = 1;
  item.scale.y = 1;
  item.rotate = vec3{0, 0, 0};
  item.alpha = 1;
}

double paged_carousel::itemDistance(const item_record& rec) const {
  const double offset = main_ == axis::x ? instance->position.x : instance->position.y;
  double d = (offset + rec.itemposition) / itemsize;
  if (wrap) {
    const double n = static_cast<double>(itemcontainer->children.size());
    if (d > n - 1)
      d -= n;
    else if (d < -(n - 1))
      d += n;
  }
  return d;
}

void paged_carousel::placeAt(object& item, item_record& rec, double d) {
  rec.distance = d;
  if (rec.lazy) rec.lazy->distance = d;
  if (transition) transition->place(item, d);
}

// ---- Operations ---------------------------------------------------------------------------

void paged_carousel::setTransition(std::shared_ptr<const TransitionTable> trans) {
  for (size_t i = 0; i < itemcontainer->children.size(); ++i) reset(*itemcontainer->children[i]);
  transition = std::move(trans);
  itemcontainer->reverseDrawOrder = transition && transition->reverse_draw;
}

void paged_carousel::moveto(int item, bool instant) {
  mainTarget() = -item * itemsize;
  if (instant) {
    if (main_ == axis::x)
      instance->position.x = instance->targetposition.x;
    else
      instance->position.y = instance->targetposition.y;
  }
  if (carouselmoved) carouselmoved(item);
}

int paged_carousel::selected() const {
  const double target = main_ == axis::x ? instance->targetposition.x : instance->targetposition.y;
  // Held within int: a zero item size or a far-flung target gives a slot, never a bad cast.
  return numbers::clampedInt(std::floor((-target + itemsize / 2) / itemsize));
}

void paged_carousel::prepare() {
  // By index over the count at the start: a step may add or remove items.
  const size_t count = itemcontainer->children.size();
  for (size_t i = 0; i < count && i < itemcontainer->children.size(); ++i) {
    std::shared_ptr<object> item = itemcontainer->children[i];
    if (item->step) item->step(0);
  }
}

double paged_carousel::move(double source, double target, double timedelta) const {
  const double stepPx = timedelta / (inertia * kFrameMs) * (target - source);
  if (std::fabs(stepPx) < kLandPx) return target;
  const double next = source + stepPx;
  return target > source ? std::min(next, target) : std::max(next, target);
}

// ---- Pointer ----------------------------------------------------------------------------

void paged_carousel::pressed(double x, double y) {
  instance->pressOffset = vec3{instance->position.x - x * movespeed, instance->position.y - y * movespeed, 0};
}

void paged_carousel::dragged(double x, double y) {
  moving_part& part = *instance;
  if (!part.pressOffset) return;
  const double nx = part.pressOffset->x + x * movespeed;
  const double ny = part.pressOffset->y + y * movespeed;
  const double diffx = nx - part.targetposition.x;
  const double diffy = ny - part.targetposition.y;
  const bool horizontal = main_ == axis::x;
  if (contentsize.width != extentX() && std::fabs(diffx) > movethreshold && part.setMoving)
    horizontal ? part.setMoving(0, 0) : part.setMoving(diffx, diffy);
  if (contentsize.height != extentY() && std::fabs(diffy) > movethreshold && part.setMoving)
    horizontal ? part.setMoving(0, 0) : part.setMoving(diffx, diffy);
  if (part.moving) {
    part.targetposition.x = nx;
    part.targetposition.y = ny;
  }
}

void paged_carousel::settle() {
  // floor(x + 1/2): a target exactly half-way between two slots settles on the higher one.
  const int slot = numbers::clampedInt(std::floor((-mainTarget() + itemsize / 2) / itemsize));
  mainTarget() = -slot * itemsize;
  if (carouselmoved) carouselmoved(slot);
}

// ---- Frame ------------------------------------------------------------------------------

void paged_carousel::bound(double& target, double extent, double limit, double timedelta) const {
  target = std::min(target, extent / 4);
  target = std::max(target, limit - extent / 4);
  if (focused) return;
  if (target > 0)
    target = move(target, 0, timedelta / 2);
  else if (target < limit)
    target = move(target, limit, timedelta / 2);
}

void paged_carousel::wrapMainAxis(double extent, double limit) {
  moving_part& part = *instance;
  const bool horizontal = main_ == axis::x;
  double& target = horizontal ? part.targetposition.x : part.targetposition.y;
  tracked& pos = horizontal ? part.position.x : part.position.y;
  const double content = mainContent();
  double shift = 0;
  if (target > extent)
    shift = -content;
  else if (target < limit - extent)
    shift = content;
  if (shift == 0) return;
  target += shift;
  pos += shift;
  if (part.pressOffset) (horizontal ? part.pressOffset->x : part.pressOffset->y) += shift;
  if (shift < 0)
    log("switch ", pos.get(), " ", target, " ", content);
  else
    log("+++switch2 ", pos.get(), " ", target);
}

void paged_carousel::frameStep(double timedelta) {
  moving_part& part = *instance;
  const double ex = extentX(), ey = extentY();
  const double limitX = -(contentsize.width - ex), limitY = -(contentsize.height - ey);
  const bool horizontal = main_ == axis::x;
  if (wrap) {
    // Only the main axis wraps; the cross axis is bounded and pulled back as without wrap,
    // so a sideways drag cannot leave the carousel moving for ever.
    if (horizontal) {
      wrapMainAxis(ex, limitX);
      bound(part.targetposition.y, ey, limitY, timedelta);
    } else {
      wrapMainAxis(ey, limitY);
      bound(part.targetposition.x, ex, limitX, timedelta);
    }
  } else {
    bound(part.targetposition.x, ex, limitX, timedelta);
    bound(part.targetposition.y, ey, limitY, timedelta);
  }
  const double td = focused ? timedelta : timedelta / 2;
  if (contentsize.width != ex) {
    const double next = move(part.position.x, part.targetposition.x, td);
    if (next != part.position.x) part.position.x = next;
  }
  if (contentsize.height != ey) {
    const double next = move(part.position.y, part.targetposition.y, td);
    if (next != part.position.y) part.position.y = next;
  }
  if (part.position.x == part.targetposition.x && part.position.y == part.targetposition.y) part.moving = false;
  if (part.moving) requestRepaint();
}

}  // namespace zt

// The photo ring of the photo strip stack (ads/photo_strip_stack.h): seven photos side by
// side, one resting at x = 0; a slide moves it out and its neighbour in, wrapping round the
// ring. The resting photo is the lock: during a slide none rests at 0. Application thread.
#include <cmath>

#include "ads/photo_strip_stack.h"
#include "framework/adkit/slide_wrap.h"
#include "framework/core/log.h"
#include "framework/core/quad.h"

namespace zt::photostrip {
namespace {

double halfWidth(const quad& q) { return q.width() / 2; }

}  // namespace

int restingPhoto(const card_parts& parts, bool fromFirst) {
  for (int step = 0; step < kPhotos; ++step) {
    const int m = fromFirst ? step + 1 : kPhotos - step;
    auto photo = parts.photos[static_cast<size_t>(m - 1)].lock();
    if (photo && photo->position.x == 0) return m;
  }
  return 0;
}

bool slidePhotos(const std::shared_ptr<card_parts>& parts, int direction, double speed) {
  if (!parts || direction == 0 || !std::isfinite(speed) || speed <= kSlideThreshold) return false;
  auto map = parts->map.lock();
  if (map && map->alpha == 1) return false;  // the map covers the photos
  const bool next = direction > 0;
  log(next ? "instance.swipeRight" : "instance.swipeLeft", " ", kPhotos);
  const int i = restingPhoto(*parts, next);
  if (i == 0) return false;  // a slide runs
  log("found");
  const int j = next ? adkit::slide_with_wrap::nextOf(i, kPhotos) : adkit::slide_with_wrap::previousOf(i, kPhotos);
  std::array<std::shared_ptr<quad>, kPhotos> photo;
  for (size_t m = 0; m < photo.size(); ++m) {
    photo[m] = parts->photos[m].lock();
    if (!photo[m]) return false;
  }
  quad& leaving = *photo[static_cast<size_t>(i - 1)];
  quad& arriving = *photo[static_cast<size_t>(j - 1)];
  const double side = next ? 1 : -1;  // the arriving photo comes from this side
  // Round the ring: the others wait beside the photo that is leaving.
  if (next && i == kPhotos) {
    for (int m = 1; m < kPhotos; ++m)
      photo[static_cast<size_t>(m - 1)]->position.x =
          halfWidth(leaving) + halfWidth(*photo[static_cast<size_t>(m - 1)]);
  } else if (!next && i == 1) {
    for (int m = kPhotos; m >= 2; --m)
      photo[static_cast<size_t>(m - 1)]->position.x =
          -(halfWidth(leaving) + halfWidth(*photo[static_cast<size_t>(m - 1)]));
  }
  const double gap = halfWidth(leaving) + halfWidth(arriving);
  if (side * arriving.position.x < 0) arriving.position.x = side * gap;
  parts->moving = true;
  leaving.anim.animate(leaving, {.to = {{leaving.position.x, -side * gap}}, .time = kSlideMs, .ease = ease::inOutQuad});
  arriving.anim.animate(arriving, {.to = {{arriving.position.x, 0}},
                                   .time = kSlideMs,
                                   .ease = ease::inOutQuad,
                                   .onComplete = [weak = std::weak_ptr<card_parts>(parts)] {
                                     if (auto p = weak.lock()) p->moving = false;
                                   }});
  log("anim started");
  return true;
}

}  // namespace zt::photostrip

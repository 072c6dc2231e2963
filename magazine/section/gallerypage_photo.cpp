// One photo page of the gallery (see gallerypage_photo.h): the photo maker, the cross-fade
// from the grey square, the eased follow and the one- and two-finger gestures.
// Application thread; the photo downloads in its loader's worker.
#include "magazine/section/gallerypage_photo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/animator.h"
#include "framework/core/documents_path.h"
#include "framework/core/frame_time.h"
#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/scene.h"
#include "framework/draw/rectangle.h"
#include "framework/net/loader_support.h"
#include "framework/net/url_image_2.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"
#include "platform/numbers.h"

namespace zt {
namespace {

using json = nlohmann::json;

constexpr double kMaxFollowMs = 100;
constexpr double kLandGap = 0.001;  // a move smaller than this lands on the target

// The photo sizes an entry may offer, narrowest first.
struct photo_size {
  const char* key;
  double widthPx;
};
constexpr std::array<photo_size, 3> kPhotoSizes{{{"236", 236}, {"646", 646}, {"1600", 1600}}};

// `value` moved toward `target` by the follow rule: a share of the gap by the frame time,
// at most 400 units a frame, never past the target, landing once the move is tiny.
double approach(double value, double target, double td) {
  const double gap = target - value;
  const double cap = td / kFrameMs * gallerypage_photo::kMaxStepPerFrame;
  const double moveBy = std::clamp(gap * td / (kFrameMs * gallerypage_photo::kInertia), -cap, cap);
  if (std::fabs(moveBy) < kLandGap || std::fabs(moveBy) >= std::fabs(gap)) return target;
  return value + moveBy;
}

// Pulls one axis of the target back so that a picture larger than the screen leaves no
// gap at either edge, and centres one that is not larger.
double clampedToScreen(double centre, double extent, double screen) {
  if (extent <= screen) return 0;
  if (centre - extent / 2 > -screen / 2) return -screen / 2 + extent / 2;
  if (centre + extent / 2 < screen / 2) return screen / 2 - extent / 2;
  return centre;
}

}  // namespace

std::optional<std::string> gallerypage_photo::photoAddress(const json& article, int number, double widthPx) {
  const json* media = jsonv::member(article, "media");
  const json* photos = media ? jsonv::member(*media, "photos") : nullptr;
  if (!photos || !photos->is_array() || number < 1 || static_cast<size_t>(number) > photos->size()) return std::nullopt;
  const json& entry = (*photos)[static_cast<size_t>(number) - 1];
  std::optional<std::string> widest;
  for (const photo_size& s : kPhotoSizes) {
    std::optional<std::string> address = jsonv::text(entry, s.key);
    if (!address || address->empty()) continue;
    if (s.widthPx > widthPx) return address;
    widest = std::move(address);
  }
  return widest;
}

std::shared_ptr<photo_container> createGalleryPhoto(const shell_parts& shell, const json& article,
                                                    BoxSize containersize, BoxSize imagesize, int number) {
  auto box = photo_container::create(containersize);
  // The photo is chosen for the device's pixels, so that a full-screen photo stays sharp.
  const double widthPx = layoutWidth > 0 ? layoutWidth : containersize.width;
  const std::optional<std::string> address = gallerypage_photo::photoAddress(article, number, widthPx);
  if (!address) {
    log("gallerypage_photo: photo ", number, " of the article has no picture address");
    return box;
  }
  const std::optional<documents_path> path = shell.kit.makeImagePath(*address);
  if (!path) return box;  // as a failed download: nothing arrives
  if (shell.kit.exists(*path)) {
    // A stored photo stands there at once; its hook comes on the next frame, after the
    // caller has set it.
    notePictureUse(path->filename);
    auto picture = box->add(shell.kit.createCroppedImage(*path, imagesize.width, imagesize.height));
    animator::timer(*box, 0, [box = box.get(), picture] {
      if (auto hook = box->loaded) hook(picture);
    });
    return box;
  }
  // The loader is a child of the box, so the raw pointers outlive its callback.
  box->add(url_image_2::create(
      *address,
      [box = box.get(), shell, path = *path, imagesize](bool, const std::optional<std::string>&) {
        if (!shell.kit.exists(path)) return;  // failed or refused: `loaded` is never called
        auto picture = box->add(shell.kit.createCroppedImage(path, imagesize.width, imagesize.height));
        if (auto hook = box->loaded) hook(picture);
      },
      path->filename));
  return box;
}

std::shared_ptr<object> gallerypage_photo::create(const component_args& args) {
  auto shell = shellParts(arg<std::shared_ptr<object>>(args, 0));
  auto article = arg<std::shared_ptr<const json>>(args, 1);
  const std::optional<int> number = numbers::checkedInt(arg<double>(args, 2, 0));
  if (!shell || !number) {
    log("magazine/gallerypage_photo: needs the shell root, an article and a photo number");
    return nullptr;
  }
  if (!article) article = std::make_shared<const json>();
  return make<gallerypage_photo>(*shell, std::move(article), *number);
}

gallerypage_photo::gallerypage_photo(const shell_parts& shell, std::shared_ptr<const json> article, int photonumber)
    : focusable("gallerpage_photo"), shell_(shell) {
  size = size2{screenWidth, screenHeight};
  placeholder = add(rectangle::create(screenWidth, screenWidth, Colour{0.4, 0.4, 0.4}));
  placeholder->blend = true;  // so that its fade shows
  container =
      add(createGalleryPhoto(shell_, *article, {screenWidth, screenHeight}, {screenWidth, screenHeight}, photonumber));
  container->loaded = [this](std::shared_ptr<quad> shown) { arrived(std::move(shown)); };
}

void gallerypage_photo::arrived(std::shared_ptr<quad> shown) {
  auto cropped = std::dynamic_pointer_cast<cropped_image>(std::move(shown));
  if (!cropped || picture) return;
  picture = cropped;

  rectangle& square = *placeholder;
  square.anim.animate(square,
                      {.to = {{square.alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [this] {
                         placeholder->visible = false;
                         placeholder->removeSelf();
                       }});
  // The fade runs on the page's animator: gestures and resets stop the picture's own
  // tweens, and must not leave it half faded in.
  picture->alpha = 0;
  anim.animate(*picture, {.to = {{picture->alpha, 1}}, .time = kFadeMs, .ease = ease::inOutQuad});

  cropped_image& p = *picture;
  p.position.y = 0;
  p.zoomInScale *= kMaxZoomOfCover;
  zoomInScale = p.zoomInScale;
  zoomOutScale = p.zoomOutScale;
  p.scale.x = zoomOutScale;
  p.scale.y = zoomOutScale;
  targetposition = {p.position.x, p.position.y};
  targetscale = {p.scale.x, p.scale.y};
  rdrag = targetposition;
  rx = targetposition.x / p.scale.x;
  ry = targetposition.y / p.scale.y;
  distance = targetdistance = 0;
  p.step = [this](double ms) { follow(ms); };

  // One finger zooms nothing: while the picture is zoomed in it pans it; otherwise it is
  // left to the carousel, which turns the pages.
  relativePress = [this](double x, double y) {
    if (zoomedIn()) gestureStart(x, y, 0);
    return false;
  };
  relativeDrag = [this](double x, double y) {
    if (zoomedIn()) gestureMove(x, y, 0);
    return false;
  };
  relativeRelease = [this](double, double) {
    if (zoomedIn()) gestureEnd();
    return false;
  };
  pinchrelativePress = [this](double x, double y, double spread, double) { gestureStart(x, y, spread); };
  pinchrelativeDrag = [this](double x, double y, double spread, double) { gestureMove(x, y, spread); };
  pinchrelativeRelease = [this](double, double, double, double) { gestureEnd(); };
  // The director names a swipe after the opposite of the finger's way.
  swipeLeft = [this](double speed) { return fling(speed, 0); };
  swipeRight = [this](double speed) { return fling(-speed, 0); };
  swipeUp = [this](double speed) { return fling(0, speed); };
  swipeDown = [this](double speed) { return fling(0, -speed); };
  resetphoto = [this] {
    picture->anim.stop();
    targetposition = {0, 0};
    targetscale = {zoomOutScale, zoomOutScale};
  };
}

void gallerypage_photo::follow(double ms) {
  cropped_image& p = *picture;
  const double td = std::min(ms, kMaxFollowMs);
  bool moved = false;
  auto ease = [&](auto& field, double target) {
    const double now = field;
    const double next = approach(now, target, td);
    if (next == now) return;
    field = next;
    moved = true;
  };
  ease(p.position.x, targetposition.x);
  ease(p.position.y, targetposition.y);
  ease(p.scale.x, targetscale.x);
  ease(p.scale.y, targetscale.y);
  ease(distance, targetdistance);
  if (offsets) {
    // The anchor stays under the fingers.
    targetposition = {(rdrag.x - rx) * p.scale.x, (rdrag.y - ry) * p.scale.y};
    if (p.position.x != targetposition.x) p.position.x = targetposition.x;
    if (p.position.y != targetposition.y) p.position.y = targetposition.y;
  }
  if (moved) requestRepaint();
}

void gallerypage_photo::gestureStart(double x, double y, double spread) {
  cropped_image& p = *picture;
  // The rest of the gesture is this page's: the carousel stays still.
  scene::instance().stealPointers(*this);
  p.anim.stop();
  distance = targetdistance = spread;
  rx = (x - targetposition.x) / p.scale.x;
  ry = (y - p.position.y) / p.scale.y;
  rdrag = {x / p.scale.x, y / p.scale.y};
  const double distmod = kSpreadPerScale / p.scale.x;
  offsets = zoom_offsets{.distmod = distmod, .scale = p.scale.x - spread / distmod};
}

void gallerypage_photo::gestureMove(double x, double y, double spread) {
  if (!offsets) return;
  const cropped_image& p = *picture;
  const double wanted = offsets->scale + distance / offsets->distmod;
  const double s = std::max(zoomOutScale, std::min(wanted, zoomInScale));
  targetscale = {s, s};
  targetdistance = spread;
  rdrag = {x / p.scale.x, y / p.scale.y};
}

bool gallerypage_photo::fling(double dx, double dy) {
  if (!offsets) return false;
  const cropped_image& p = *picture;
  targetposition.x += dx * p.size.width * targetscale.x / 8;
  targetposition.y += dy * p.size.height * targetscale.y / 8;
  scene::instance().stealPointers(*this);
  return false;  // the release follows and corrects the edges
}

void gallerypage_photo::gestureEnd() {
  if (!offsets) return;
  const cropped_image& p = *picture;
  targetposition.x = clampedToScreen(targetposition.x, p.size.width * targetscale.x, screenWidth);
  targetposition.y = clampedToScreen(targetposition.y, p.size.height * targetscale.y, screenHeight);
  offsets.reset();
}

}  // namespace zt

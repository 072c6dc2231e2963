// The flip ad with a looping video, a badge and a scrolling banner (ads/flip_ad.h): its
// parameters from "parameters.json" (top level), the two sides, the turn both ways, the
// banner's paging on release, and the registration of all four members. Application thread.
#include "ads/flip_ad.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/flip_ad_parts.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/side_flip.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/draw/video.h"
#include "framework/widgets/button.h"
#include "framework/widgets/scrollable.h"
#include "platform/printable.h"

namespace zt::flip {
namespace {

constexpr double kTurnMs = 500;
constexpr double kScrollerSide = 300;  // only a press inside the central square scrolls
constexpr double kPageBand = 150;      // a release further out than this pages
// The scroller hides children far from the screen's centre; the banner is one tall child.
constexpr double kSeenEverywhere = std::numeric_limits<double>::max();

struct banner_state {
  std::optional<adkit::side_flip> flip;
  std::weak_ptr<object> container;
  std::weak_ptr<scrollable> scroller;
};

// A name from the parameter file: the built-in one when the file is absent, and also, with a
// log line, when a present file lacks the key or gives no text (the video is then still
// judged by the package video rule, whatever text the file gives).
std::string named(const adkit::ad_params& p, const char* key, const char* fallback) {
  if (!p.present()) return fallback;
  const nlohmann::json* v = p.raw(key);
  if (v != nullptr && v->is_string()) return v->get<std::string>();
  log("WARNING: ad parameter ads/", kBannerMd5, " \"", key, "\" ", v == nullptr ? "unset" : "not a text", ", using ",
      fallback);
  return fallback;
}

// Moves one axis of the scroll target a page against the side of the release.
void page(double& target, double releasedAt, double extent) {
  const double s = pageStep(target, extent);
  target += releasedAt > 0 ? -s : s;
}

// Turns to the banner (toBack) or back to the video, refused while a turn is pending.
void turn(banner_state& s, bool toBack) {
  auto container = s.container.lock();
  if (!container || container->anim.animations() > 0 || !s.flip) return;
  if (s.flip->showingBack() == toBack) return;
  s.flip->flip();
}

std::shared_ptr<object> buildBanner() {
  const adkit::ad_params p = adkit::ad_params::read(std::string("ads/") + kBannerMd5, adkit::param_file::parametersTop);
  const std::string videoName = named(p, "video", "4gVideo.mp4");
  const std::string overlayName = named(p, "overlay", "badge1.png");
  const std::string bannerName = named(p, "banner", "battery.jpg");
  auto state = std::make_shared<banner_state>();

  auto root = object::create("video");
  auto container = root->add(object::create("container"));
  state->container = container;

  auto videoSide = container->add(object::create("video+overlay"));
  std::shared_ptr<video> movie = videoSide->add(video::create(videoName));
  movie->step = [](double) { requestRepaint(); };
  if (playable(*movie)) {
    host::VideoPlayer* player = movie->player.get();
    player->onCompletion = [player] {
      log("on complete");
      player->seekTo(0);
      player->play();
    };
  }
  std::shared_ptr<focusable> badge = videoSide->add(button::create(overlayName));
  badge->position.y = screenHeight / 2 - badge->height() / 2;

  auto bannerSide = container->add(object::create("banner"));
  animator::timer(*bannerSide, 0, [weak = std::weak_ptr<object>(bannerSide)] {
    if (auto side = weak.lock()) {
      side->active = false;
      side->visible = false;
    }
  });
  auto scroller = bannerSide->add(scrollable::create("banner scroller"));
  state->scroller = scroller;
  std::shared_ptr<focusable> banner = button::create(bannerName);
  const double bannerHeight = banner->height();
  scroller->size = {kScrollerSide, kScrollerSide};
  scroller->contentsize = {kScrollerSide, bannerHeight - (screenHeight - kScrollerSide)};
  scroller->loaddistance = kSeenEverywhere;
  scroller->visibledistance = kSeenEverywhere;
  scroller->add(banner);
  banner->position.y = -screenHeight / 2 + bannerHeight / 2;

  state->flip.emplace(container, videoSide, bannerSide,
                      adkit::side_flip_params{.timeMs = kTurnMs, .hideLeavingAfter = true, .arriveBefore = true});

  // The controls' hooks hold the state; it holds the nodes only weakly, so no cycle forms.
  badge->click = [state](double, double) {
    log("overlay.click");
    turn(*state, true);
  };
  // The scroller takes the pointers itself once a drag from inside its square goes far
  // enough; that resets this press, so only a release without such a drag is a click.
  banner->focus = [](double, double) { log("banner.focus"); };
  banner->click = [weak = std::weak_ptr<banner_state>(state)](double, double) {
    log("banner.click");
    if (auto s = weak.lock()) turn(*s, false);
  };
  // The side is the parent of the banner, so this runs first; taking the pointers resets
  // the banner's press, and a release that pages is never also a click.
  bannerSide->relativeRelease = [weak = std::weak_ptr<banner_state>(state), side = bannerSide.get()](double x,
                                                                                                     double y) {
    log("click ", x, " ", y);
    auto s = weak.lock();
    auto scroll = s ? s->scroller.lock() : nullptr;
    if (!scroll) return false;
    if (std::fabs(x) > kPageBand) {
      page(scroll->instance->targetposition.x, x, screenWidth);
      scene::instance().stealPointers(*side);
    }
    if (std::fabs(y) > kPageBand) {
      page(scroll->instance->targetposition.y, y, screenHeight);
      scene::instance().stealPointers(*side);
    }
    return false;
  };
  root->unload = [weak = std::weak_ptr<video>(movie)] {
    if (auto m = weak.lock(); m && playable(*m)) m->stop();
  };
  return root;
}

}  // namespace

double pageStep(double target, double extent) {
  if (!std::isfinite(target) || !(extent > 0)) return extent;
  double r = std::fmod(target, extent);
  if (r < 0) r += extent;
  if (r >= extent) r = 0;  // a tiny negative remainder rounds up to the extent
  return extent - r / extent;
}

bool playable(const video& node) { return node.player != nullptr && node.glProgram != nullptr; }

std::shared_ptr<quad> pictureAt(const std::string& name, double x, double y) {
  std::shared_ptr<quad> node = image::create(name);
  node->position.x = x;
  node->position.y = y;
  return node;
}

void fadeAlpha(object& node, double to, double ms, double delayMs) {
  node.anim.animate(node, {.to = {{node.alpha, to}}, .time = ms, .start = delayMs, .ease = ease::inOutQuad});
}

void registerFlipAds() {
  adkit::registerAdTemplate(kBannerMd5, buildBanner);
  adkit::registerAdTemplate(kLearnMoreMd5, buildLearnMore);
  adkit::registerAdTemplate(kShakeMd5, buildShake);
  adkit::registerAdTemplate(kCrackMd5, buildCrack);
}

}  // namespace zt::flip

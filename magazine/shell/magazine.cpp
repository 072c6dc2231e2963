// The shell root (magazine/shell/magazine.h): its construction, the order of its children,
// the magazine view's build across the topics, the back hook and the hooks by which the
// topics reach one another. Application thread only.
#include "magazine/shell/magazine.h"

#include <cstdint>
#include <string>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/random.h"
#include "framework/device/fps2.h"
#include "framework/draw/rectangle.h"
#include "magazine/shell/scaleable.h"
#include "magazine/shell/terminal_map.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt {

std::shared_ptr<magazine> magazine::create() { return make<magazine>(); }

shell_parts magazine::parts() { return {*this, *this, *this, *this, *this, *this, articleLikes}; }

std::optional<shell_parts> shellParts(const std::shared_ptr<object>& root) {
  auto* shell = dynamic_cast<magazine*>(root.get());
  if (shell == nullptr) return std::nullopt;
  return shell->parts();
}

namespace {
constexpr double kSplashDelayMs = 1000;
constexpr double kSplashFadeMs = 300;

// Seeds the shared stream before the root exists: pages and ads draw from it, and a run
// with a fixed wall clock draws alike.
std::string seededRootName() {
  random::seed(numbers::clampedInt<std::uint64_t>(host::platform().clock->epochMs()));
  return "magazine";
}
}  // namespace

// The order of construction is the order in which the root's children are drawn and the
// order in which the later members may rely on the earlier ones.
magazine::magazine()
    : object(seededRootName()),
      page_kit(kitHooks(this)),
      feed_store(*this, feedHooks(this)),
      flight_tracking(*this, trackingHooks(this)),
      navigation(*this, navigationHooks(this)),
      overlays(*this, overlaysHooks(this)) {
  fps = &fps2::instance();

  attachTimerNode();
  startPushIntake();
  add(rectangle::create(screenWidth, screenHeight, Colour{0, 0, 0}));
  attachContent();
  buildSplash();
  loadFaces();
  buildTextTables();
  startAnalytics();
  startSplash();
  attachBannerLayer();
}

magazine::~magazine() = default;

// ---- The magazine view: the topics' parts in their order -------------------------------

void magazine::showcontent() {
  if (viewBuilt()) {
    log("magazine: showcontent called again; the view stands");
    return;
  }
  icons = ShellIcons{};
  animationsEnabled = true;
  loadSharedPictures();
  buildView();
  step = [this](double) { watchFrameRate(); };
  showFeeds(false);
  fadeSplashOut();
}

void magazine::fadeSplashOut() {
  if (!splash) {
    takePushData(false);
    return;
  }
  object& s = *splash;
  s.anim.stop();
  s.anim.animate(s, {.to = {{s.alpha, 0}},
                     .time = kSplashFadeMs,
                     .start = kSplashDelayMs,
                     .ease = ease::inOutQuad,
                     .onComplete = [this] {
                       if (splash) splash->removeSelf();
                       splash.reset();
                       takePushData(false);
                     }});
}

bool magazine::back() {
  if (!active) return false;
  if (object::back()) return true;
  goHome();
  return true;
}

// ---- Hooks --------------------------------------------------------------------------------

// The topics reach one another only through these; each runs after the root is built.
page_kit_hooks magazine::kitHooks(magazine* self) {
  return {
      .storeSetting = [self](const char* key, const nlohmann::json& value) { self->storeSetting(key, value); },
      .languageSet = [self](bool english) { self->aimArticles(english); },
      .languageSaved = [self] { self->updateFeeds(cycle::full); },
      .adRecords = [self]() -> const nlohmann::json* { return &self->adfeed.json; },
  };
}

feed_store_hooks magazine::feedHooks(magazine* self) {
  return {
      .texts = [self]() -> const TextTable* { return self->translations.get(); },
      .fonts = [self]() -> const FontTable& { return self->font; },
      .tracking = [self] { return !self->flight.is_null(); },
      .prepareTrackedFlight = [self] { self->prepareMyFlight(); },
      .fetchTrackedFlight =
          [self](std::function<void()> complete, std::function<void()> failed) {
            self->fetchMyFlight(std::move(complete), std::move(failed), true);
          },
      .rereadTrackedFlight = [self] { self->rereadStoredFlight(); },
      .trackedRecord = [self] { return self->trackedRecord(); },
      .leadPagePlaced = [self] { return self->leadpage != nullptr; },
      .leadPage = [self] { return self->builtLeadPage(); },
  };
}

flight_tracking_hooks magazine::trackingHooks(magazine* self) {
  return {
      .download = [self](
                      FeedRecord& feed, std::function<void()> complete,
                      std::function<void()> failed) { self->updatefeed(feed, std::move(complete), std::move(failed)); },
      .backend = [self] { return self->domainAddr; },
      .fullCycle = [self] { self->updateFeeds(cycle::full); },
      .kit = [self]() -> page_kit& { return *self; },
      .leadPage = [self] { return self->builtLeadPage(); },
      .carousel = [self] { return self->carousel.get(); },
      .overview = [self] { return self->scaleable.get(); },
  };
}

navigation_hooks magazine::navigationHooks(magazine* self) {
  return {
      .makeOverview = [self] { return zt::scaleable::create(*self); },
      .tracking = [self] { return !self->flight.is_null(); },
      .adRecords = [self] { return self->adRecords(); },
      .adExists = [self](const nlohmann::json& ad) { return self->adExists(ad); },
      .closeOverlays = [self] { return self->closeOverlays(); },
  };
}

overlays_hooks magazine::overlaysHooks(magazine* self) {
  return {.makeMap = [self](const nlohmann::json& mapIndex) { return terminal_map::create(*self, mapIndex); }};
}

}  // namespace zt

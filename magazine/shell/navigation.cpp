// Navigation (magazine/shell/navigation.h): the magazine view's tree, the settings stack,
// jumps, refreshes, the frame-rate watch and the back ladder. The page layout is in
// navigation_layout.cpp. Application thread only.
#include <cmath>

#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/quad.h"
#include "framework/core/scene.h"
#include "framework/device/fps2.h"
#include "framework/draw/image.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/carousel.h"
#include "framework/widgets/carousel_vertical.h"
#include "framework/widgets/focusable.h"
#include "framework/widgets/scrollable.h"
#include "framework/widgets/transition.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/page_hooks.h"
#include "magazine/shell/scaleable.h"
#include "magazine/shell/sections.h"
#include "platform/platform.h"
#include "platform/printable.h"

namespace zt {
namespace {

constexpr double kStackMoveThreshold = 50;
constexpr double kStackLockMs = 1000;    // no input on the stack after it moved
constexpr double kStackSettleMs = 1000;  // before the settings menu and the page left behind
constexpr double kSettingsPeekPx = 96;   // the magazine view's strip left under the settings
constexpr double kClickStripPx = 100;    // the stack's lowest band where a tap returns
constexpr double kSplashDelayMs = 1000;
constexpr double kSplashFadeMs = 300;
constexpr double kLowFrameRate = 25;
constexpr double kFarSlots = 6;  // beyond this the way home starts with a jump

// The first entry list moves the arriving page from `showFromY` to 0 at full alpha. The second
// keeps the page underneath in place while it fades out and shrinks to 95 percent, so it seems to
// sink back.
std::shared_ptr<const TransitionTable> stackTable(std::string name, double showFromY) {
  using E = TransitionEntry;
  const easing lin = ease::linear;
  return std::make_shared<const TransitionTable>(TransitionTable{
      std::move(name),
      {E("position.y", showFromY, 0, lin), E("alpha", 1, 1, lin)},
      {E("position.y", 0, 0, lin), E("alpha", 1, 0, lin), E("scale.x", 1, 0.95, lin), E("scale.y", 1, 0.95, lin)},
      false});
}

// The page carousel: presses count only on the strip as drawn, whatever the zoom.
class article_carousel final : public scrollable {
 public:
  explicit article_carousel(const navigation& view) : scrollable("article carousel"), view_(&view) {}
  bool pressArea(double x, double y) const override {
    // The scale is read on each call, so the accepted band follows the zoom while it changes. At
    // scale 0.5 on a screen 1000 high, a press counts only within 250 of the centre. Without a
    // scaleable the full height counts.
    const double s = view_->scaleable ? view_->scaleable->scale.y.get() : 1.0;
    return std::fabs(x) <= screenWidth / 2 && std::fabs(y) <= screenHeight * s / 2;
  }

 private:
  const navigation* view_;  // the shell root's navigation, an ancestor
};

}  // namespace

// `node` is kept as a reference and must outlive this object.
navigation::navigation(object& node, navigation_hooks hooks) : node_(node), hooks_(std::move(hooks)) {}

navigation::~navigation() = default;

// Has to run before `buildView`, which adds the settings stack to `content`.
void navigation::attachContent() { content = node_.add(object::create("content container")); }

void navigation::buildView() {
  // The order matters: the stack creates `magazineview`, which the feed selector and the overview
  // are added to, and the lead page needs `feedcarousel`. `viewBuilt_` is set last, so
  // `updatecontent` and the open calls do nothing until every part exists.
  buildSettingsStack();
  buildFeedSelector();
  buildOverview();
  leadpage = addFeedToContent(0);
  addFeedArticlesToContent();
  feedcarousel->moveto(0, true);
  viewBuilt_ = true;
}

void navigation::timer(object& holder, double ms, std::function<void()> done) {
  animator::timer(holder, ms, std::move(done));
}

// ---- Building ---------------------------------------------------------------------------

void navigation::buildSettingsStack() {
  // Positive y points down. On a screen 1000 high the page sliding over the settings starts at
  // 904, which leaves its top 96 in view, while a page in the normal table starts at 1020, fully
  // below the edge.
  moveInSettings_ = stackTable("move in settings", screenHeight - kSettingsPeekPx);
  moveIn_ = stackTable("move in", screenHeight + 20);
  settingsstack = content->add(carousel_vertical::create("settings stack"));
  carousel_vertical& stack = *settingsstack;
  stack.movethreshold = kStackMoveThreshold;
  // Starting from 0 makes the first report of item 1 count as a change, so `settingsMoved` then
  // picks the table and visible distance for it.
  stack.currentlyselected = 0;
  stack.carouselmoved = [this](int sel) { settingsMoved(sel); };
  // While a page is open the stack never follows a drag; else it takes the pointers.
  stack.instance->setMoving = [this](double, double) {
    if (scaleable && scaleable->isopen) return;
    // Once the drag has begun the pointers are already taken, so they are stolen only once per
    // drag.
    if (settingsstack->instance->moving) return;
    scene::instance().stealPointers(*settingsstack);
    settingsstack->instance->moving = true;
  };
  // Refusing the hit until the lock time has passed keeps taps and drags off the stack while a
  // move plays. The qualified call runs the plain object test.
  stack.hit = [this](double x, double y) {
    return host::nowMs() >= stackLockedUntilMs_ && settingsstack->object::hit(x, y);
  };
  // y is measured from the screen centre: on a screen 1000 high, taps below 400 count. This holds
  // for the settings and for pages stacked above the magazine view alike.
  stack.click = [this](double, double y) {
    if (settingsstack->selected() != 1 && y > screenHeight / 2 - kClickStripPx) settingsstack->moveto(1);
  };
  // The settings page must be added first and the magazine view second: `settingsMoved`, `goHome`
  // and the click handler rely on them being items 0 and 1.
  settingspage = stack.add(
      lazyrequire2::create("magazine/settingspage", {std::static_pointer_cast<object>(node_.shared_from_this())}));
  magazineview = stack.add(object::create("magazine view"));
  stack.moveto(1, true);
}

void navigation::settingsMoved(int sel) {
  carousel_vertical& stack = *settingsstack;
  if (sel < 0) sel = 0;
  // A repeated report of the same item must not restart the input lock or queue the timers again.
  if (sel == stack.currentlyselected) return;
  const int from = stack.currentlyselected;
  stack.currentlyselected = sel;
  // Items from 2 up choose nothing here and keep the table and distance set by the last move to 0
  // or 1.
  if (sel == 0) {
    stack.visibledistance = 1.5;
    stack.setTransition(moveInSettings_);
  } else if (sel == 1) {
    stack.visibledistance = 1.0;
    stack.setTransition(moveIn_);
  }
  stackLockedUntilMs_ = host::nowMs() + kStackLockMs;
  if (from == 0 && sel == 1) {
    // The menu is looked up when the timer fires, not now, because the settings page's content may
    // be absent or replaced by then.
    timer(stack, kStackSettleMs, [this] {
      auto* menu = settingspage && settingspage->content
                       ? dynamic_cast<settings_page_hooks*>(settingspage->content.get())
                       : nullptr;
      if (menu) menu->moveToMainMenu();
    });
  }
  // Going back from item 2 to 1 drops item 2: it is made inactive at once but removed only after
  // the settle time, so it can still be drawn while it slides out. A move to 0 removes nothing,
  // which keeps the magazine view in the stack.
  if (sel < from && sel >= 1) {
    const auto& items = stack.itemcontainer->children;
    const size_t left = static_cast<size_t>(sel) + 1;
    if (left < items.size()) {
      // The weak pointer lets the page be destroyed earlier by someone else; the timer then does
      // nothing.
      std::weak_ptr<object> page = items[left];
      items[left]->deactivate();
      items[left]->active = false;
      timer(stack, kStackSettleMs, [page] {
        if (auto p = page.lock()) p->removeSelf();
      });
    }
  }
}

void navigation::buildFeedSelector() {
  feedselector = magazineview->add(object::create("feed selector"));
  feedcarousel = feedselector->add(carousel::create("feed carousel"));
  feedcarousel->setTransition(carousel::transitions().basic_move);
  feedcarousel->swipespeed = screenWidth / 2;
  feedcarousel->inertia = 2.5;
  feedselector->add(object::create("feed page indicator"));
}

void navigation::buildOverview() {
  scaleable = magazineview->add(hooks_.makeOverview());
  auto pages = make<article_carousel>(*this);
  carousel = scaleable->add(std::static_pointer_cast<scrollable>(pages));
  scrollable& c = *carousel;
  c.itempad = itempad;
  c.loaddistance = 30 * screenWidth;
  c.unloaddistance = 99 * screenWidth;
  c.visibledistance = 3 * screenWidth;
  c.contentsize = size2{screenWidth, screenHeight};
  c.zeroposition = zt::scaleable::zeroPositionFor(zt::scaleable::smallscale);
}

std::shared_ptr<lazyrequire2> navigation::addFeedToContent(int slot) {
  // No lead feed is configured: the page reads the shell's feeds itself.
  auto page = lazyrequire2::create("magazine/articlepage_lead",
                                   {std::static_pointer_cast<object>(node_.shared_from_this()), std::monostate{}});
  page->useCache = true;
  page->allowBypass = false;
  feedcarousel->add(page, slot);
  return page;
}

// ---- Hooks of the built view --------------------------------------------------------------

lead_page_hooks* navigation::builtLeadPage() const {
  // Null until the lazily created page has its content, so callers must test the result.
  if (!leadpage || !leadpage->content) return nullptr;
  return dynamic_cast<lead_page_hooks*>(leadpage->content.get());
}

void navigation::watchFrameRate() {
  if (!fps) return;
  fps->updateFps();
  // Two successive readings below 25 are needed, so a single slow one, such as 30 then 20, changes
  // nothing. The flag test also keeps the message from repeating while animations are off.
  if (fps->curfps < kLowFrameRate && fps->prevfps < kLowFrameRate && animationsEnabled) {
    log("--------- DISABLE PARALLAX");
    animationsEnabled = false;
  }
}

void navigation::updatecontent() {
  if (!viewBuilt_) return;
  if (lead_page_hooks* lead = builtLeadPage(); lead && hooks_.tracking()) lead->showFlight();
  for (const CarouselSlot& s : slots) {
    // Slots whose page has not been loaded yet are skipped, as is content that is not an article
    // page.
    if (!s.page || !s.page->content) continue;
    if (auto* page = dynamic_cast<articlepage*>(s.page->content.get())) page->updateAll();
  }
}

// ---- Jumps --------------------------------------------------------------------------------

void navigation::slotJump(double j) {
  if (!carousel || !scaleable) return;
  const double pitch = screenWidth + itempad;
  // With a screen width of 1000, `itempad` 20 and `zeroposition` 0, slot 3 gives -3060 + 1700 =
  // -1360. Each further slot lies 1020 more to the left.
  const double target = -j * pitch + carousel->zeroposition + 1.7 * screenWidth;
  // The target is stored before `prepare()` so that it is already in place when that call runs;
  // the move itself comes after.
  carousel->instance->targetposition.x = target;
  carousel->prepare();
  carousel->movetox(target);
  scaleable->open(0);
}

void navigation::openAirline(const nlohmann::json& record) {
  if (!viewBuilt_) {
    log("magazine: openAirline before the magazine view exists");
    return;
  }
  host::platform().analytics->event("Open airline", "Airline", "Airline", 0);
  const std::string code = jsonv::text(record, "airline", "");
  // A record without an airline gives an empty code, and the jump still takes place.
  openArticle = code;
  log("Open airline ", host::printableName(code));
  // While tracking, the airline section is reached one slot later: a category value of 12 jumps to
  // slot 13.
  slotJump(categories[sections::kAirlines] + (hooks_.tracking() ? 1 : 0));
}

void navigation::openLeadArticle(int articleindex) {
  // Ignored while some object holds the pointers, since the tap then belongs to a gesture already
  // claimed.
  if (!viewBuilt_ || scene::instance().getpointerStealer()) return;
  const double pitch = screenWidth + itempad;
  for (size_t i = 0; i < slots.size(); ++i) {
    // Positions count from 1, as the slot jumps count them.
    const int position = static_cast<int>(i) + 1;
    // For index 5 the first four slots are passed over even if one carries page index 5; the first
    // match from position 5 on wins. Without a match the view stays as it is.
    if (position < articleindex || slots[i].pageindex != articleindex) continue;
    carousel->movetox(position * -pitch + carousel->zeroposition + 1.7 * screenWidth, true);
    carousel->prepare();
    scaleable->open(0);
    return;
  }
}

void navigation::openGallery(const nlohmann::json& article) {
  if (!viewBuilt_ || scene::instance().getpointerStealer()) return;
  // The article is copied into shared storage, so the page does not depend on the caller's record
  // staying alive.
  std::shared_ptr<object> page = createComponent(
      "magazine/gallerypage",
      {std::static_pointer_cast<object>(node_.shared_from_this()), std::make_shared<const nlohmann::json>(article)});
  if (!page) return;
  settingsstack->add(page);
  // Opened from the magazine view, item 1, the gallery becomes item 2. Moving back to 1 later lets
  // `settingsMoved` remove it.
  settingsstack->moveto(settingsstack->selected() + 1);
  scene::instance().stealPointers(*page);
}

// ---- Back ---------------------------------------------------------------------------------

void navigation::goHome(std::optional<bool> allowexit) {
  // Before the overview is built there are no inner levels to step back through, so the scene
  // closes whatever `allowexit` holds.
  if (!scaleable) {
    scene::instance().closeScene();
    return;
  }
  // Each call undoes one level and returns: first the stack, then an open advert, other overlays,
  // an open page, and last the position in the strip.
  const int stacked = settingsstack->selected();
  if (stacked == 0) {
    settingsstack->moveto(1);
    return;
  }
  if (stacked > 1) {
    settingsstack->moveto(stacked - 1);
    return;
  }
  if (openAd) {
    if (openAd.close_btn) {
      openAd.close_btn->click(0, 0);
      return;
    }
    // An overlay its opener left without a close button must not make back dead.
    log("magazine: back: the open overlay has no close button; forgetting it");
    // There is no return here, so the same back press goes on to the next level.
    openAd = OpenOverlay{};
  }
  // The map overlay, else the web overlay (with its web view).
  if (hooks_.closeOverlays()) return;
  if (scaleable->isopen) {
    scaleable->reset();
    return;
  }
  const double pitch = screenWidth + itempad;
  if (carousel->selected() != carousel->zeroposition) {
    // With a width of 1000 and `itempad` 20, a position of -7140 is 7 slots away: the strip first
    // jumps to -6000, then moves to `zeroposition` from there, which shortens the visible run.
    if (std::fabs(carousel->selected() / pitch) > kFarSlots) carousel->movetox(-kFarSlots * screenWidth, true);
    carousel->movetox(carousel->zeroposition);
    return;
  }
  if (!allowexit) scene::instance().closeScene();
}

}  // namespace zt

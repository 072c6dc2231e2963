// The text-row directory (see lists.h): construction, header, reading the section, entry
// and leave; the parking calculator over everything; the pinned header. The rows are in
// lists_rows.cpp, the pure rules in lists_rules.cpp. Application thread only.
#include "magazine/directories/lists.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/page_hooks.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"

namespace zt {

namespace {

// Stands in for the header's height in bodyTop while there is no header.
constexpr double kHeaderShownHeight = 100;

}  // namespace

paged_rows_config lists_page::listConfig() {
  paged_rows_config c;
  c.rowHeight = kRowHeight;
  c.loadFactor = 1.5;
  c.keepOpenPage = true;
  c.flipFromStagger = false;
  c.hideAtStagger = false;
  c.distanceFactor = 100;
  c.jumpOnClose = true;
  c.bgFades = false;
  c.scrollLength = paged_rows_config::length::accumulate;
  c.push = [](double h) { return h + 2; };
  // Less half the panel's height this is kRowHeight / 2 - 7 whatever h is, so a panel centred here
  // keeps its upper edge at a fixed distance from the row.
  c.panelY = [](double h) { return h / 2 + kRowHeight / 2 - 7; };
  return c;
}

lists_page::lists_page(const args& a)
    : paged_body_of(a, listConfig()), suffix(directory::sectionOf(a.article).headerSuffix) {
  // The Header's tap vibrates before the list's own tests; the list gives none itself.
  list.hooks.vibrate = nullptr;

  readSection();
  drawHeader(false);
  buildPage("retry timer");
}

lists_page::~lists_page() = default;

bool lists_page::english() const { return isEnglish(shell.kit.translations); }

bool lists_page::overlayOpen() const { return adOverlay.isOpen() || calculatorOverlay != nullptr; }

bool lists_page::readSection() {
  // The former feed stays in place here. A result of true means that the articles were read, not
  // that a list was found.
  if (!shell.feeds.articles.json.is_object()) return false;
  if (article == sections::kMaps) {
    // The key is tested first because operator[] with a missing key inserts a null or, on a const
    // object, is undefined.
    const nlohmann::json* transport =
        shell.feeds.articles.json.contains("transport") ? &shell.feeds.articles.json["transport"] : nullptr;
    feed = lists::builtInMapRecords(transport, english());
    return true;
  }
  const nlohmann::json* section = directory::sectionList(shell, article);
  if (section) {
    feed = *section;  // a deep copy: the marks stay on it
  } else {
    // Null means no list and makes bypassStarted try again later; an empty list does not.
    feed = nullptr;
  }
  return true;
}

double lists_page::pageheight() const {
  const double n = feed.is_array() ? static_cast<double>(feed.size()) : 0;
  // Ten rows take 208 plus ten row heights. A null feed counts as no rows, and the page is never
  // shorter than the screen.
  return std::max(screenHeight, 48 + kRowHeight * n + 160);
}

double lists_page::bodyTop() const {
  const double shown = header ? header->height() : kHeaderShownHeight;
  // With a header 100 high on a screen of the design height this is 392 - kDesignHeight. Each unit
  // the screen is shorter adds half a unit.
  return shown / 2 - kDesignHeight + 342 + (kDesignHeight - screenHeight) / 2;
}

void lists_page::drawHeader(bool allowChange) {
  if (header && !allowChange) return;
  attachHeader(header, directory::headerPicture(shell, article));
}

void lists_page::bypassStarted() {
  activate();
  showBody();
  // One turn every 800 ms, again and again, until the entry ends.
  showLoadingWheel(800, true);
  // The articles may have arrived or changed since the constructor or the last try.
  readSection();
  if (article == sections::kMaps) shell.feeds.showFeeds();
  if (!feed.is_array()) {
    shell.feeds.showFeeds();
    // The retry runs the whole entry again. Until a list is there the return below leaves the
    // wheel turning and the visit unreported.
    runTimer(kRetryMs, [this] {
      if (active) bypassStarted();
    });
    return;
  }
  if (feed.empty()) shell.feeds.showFeeds();
  // Rows built on an earlier entry are kept, and with them the marks on their feed copy only as
  // far as readSection above has not replaced it.
  if (list.rowCount() == 0) loadcontent();
  visitStarted(label());
  hideLoadingWheel();
}

void lists_page::bypassEnded() {
  // Cleared before anything else, so that a retry that still fires finds the page inactive and
  // does nothing.
  active = false;
  stopTimer();
  visitEnded(label());
  // The rows are dropped only once the fade is over, as they are still visible during it; the
  // pinned row goes with them.
  fadeBodyOut([this](object& b) {
    dropBody(b);
    pinned_.reset();
  });
}

void lists_page::loadcontent() {
  if (!shell.feeds.articles.json.is_object()) return;
  readSection();
  if (!feed.is_array()) return;
  resetList();
  // The pinned row belonged to the list just reset.
  pinned_.reset();
  list.build(static_cast<int>(feed.size()), pageheight());
}

// ======== [overlay] ========

void lists_page::openCalculator(focusable& button) {
  // Taken before the test for an open overlay, so a tap that opens nothing still vibrates and
  // keeps its gesture.
  scene::instance().stealPointers(button);
  vibrate();
  if (overlayOpen()) return;
  std::shared_ptr<object> made = createComponent("magazine/parking_calculator", {shell.rootArg()});
  // dynamic_cast passes null through, so a component that was not made ends in the same error as
  // one of the wrong type. Nothing has been added to the shell root by then.
  auto* calc = dynamic_cast<focusable*>(made.get());
  auto* hooks = dynamic_cast<parking_calculator_hooks*>(made.get());
  std::shared_ptr<focusable> close = hooks ? hooks->closeButton() : nullptr;
  if (!calc || !close) {
    log("ERROR: the parking calculator could not be opened");
    return;
  }
  auto overlay = focusable::create("adContainer");
  shell.root.add(overlay);
  calculatorOverlay = overlay;
  focusable* o = overlay.get();
  overlay->focus = [o](double, double) {
    // A press is taken only once the overlay is nearly opaque. The handler lives on the overlay,
    // so it holds a raw pointer to avoid a cycle.
    if (o->alpha >= 0.9) scene::instance().stealPointers(*o);
  };
  auto holder = overlay->add(object::create("ads"));
  holder->add(made);
  calc->focus = [](double, double) {};
  // The close holds nothing of the page strongly: the overlay outlives a page unloaded
  // beneath it, and its close (or the back key) must still work then.
  close->click = [shell = shell, o = std::weak_ptr<focusable>(overlay), c = std::weak_ptr<object>(made),
                  me = weak_from_this()](double, double) { closeCalculator(shell, o, c, me); };
  shell.nav.openAd = OpenOverlay{made, close};
  calculator_ = made;
  overlay->alpha = 0;
  overlay->anim.animate(*overlay, {.to = {{overlay->alpha, 1}}, .time = kOverlayFadeMs, .ease = ease::inOutQuad});
}

// Takes all it needs as arguments instead of using the page, which may be gone by the time of the
// tap.
void lists_page::closeCalculator(const shell_parts& shell, const std::weak_ptr<focusable>& overlay,
                                 const std::weak_ptr<object>& calculator, const std::weak_ptr<object_base>& page) {
  std::shared_ptr<focusable> o = overlay.lock();
  // Alpha is 1 only between the two fades, so taps during the fade-in, or once the fade-out has
  // begun to move it, do nothing.
  if (!o || o->alpha != 1) return;
  focusable* raw = o.get();
  raw->anim.animate(*raw, {.to = {{raw->alpha, 0}},
                           .time = kCalculatorCloseMs,
                           .ease = ease::inOutQuad,
                           .onComplete = [shell, raw, calculator, page] {
                             raw->removeSelf();
                             std::shared_ptr<object> calc = calculator.lock();
                             // The slot is emptied only while it still holds this calculator, so
                             // an overlay opened since is kept.
                             if (calc && shell.nav.openAd.page == calc) shell.nav.openAd = OpenOverlay{};
                             // The page may have been unloaded while the calculator showed.
                             std::shared_ptr<object_base> alive = page.lock();
                             auto* self = dynamic_cast<lists_page*>(alive.get());
                             // Only addresses are compared, and the page lets go only of the
                             // overlay that was closed.
                             if (self && self->calculatorOverlay.get() == raw) {
                               self->calculatorOverlay.reset();
                               self->calculator_.reset();
                             }
                           }});
}

// ======== [frame] ========

void lists_page::pinHeader() {
  std::shared_ptr<paged_row> held = pinned_.lock();
  if (!held) return;
  text_row& r = rowAs(*held);
  // The list can close a row without telling this page, so the pin is checked against the open row
  // each time.
  if (list.activeElement != held.get()) {
    // Closed by the list itself (off the screen, or its page unloaded).
    headerHome(r, 0);
    pinned_.reset();
    return;
  }
  if (!r.header || !container.scroller) return;
  const double p = std::abs(container.scroller->instance->position.y) - screenHeight + kRowHeight;
  // How far the scroll has gone past the row's startpos: with p 350 and startpos 300 the header
  // moves 50 down inside its row and so seems to stand still.
  const double d = p - r.startpos;
  // From panelHeight on nothing is set, and the header keeps its last position.
  if (d > 0 && d < r.panelHeight) {
    r.header->position.y = d;
  } else if (d <= 0 && r.header->position.y != 0) {
    r.header->position.y = 0;
  }
}

void registerLists() { articlepage_body::registerBody<lists_page>("magazine/lists"); }

}  // namespace zt

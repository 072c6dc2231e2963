// The paged row list (see paged_rows.h). Moves, fades and stagger timers are tweens of
// the nodes they move, so unloading a row (which stops its animator) drops its timer.
#include "magazine/section/paged_rows.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/widgets/scrollable.h"

namespace zt {

namespace {

// Keeps a long list cheap by building only the pages near the scroll target. After attach, build
// makes empty page nodes and loads the first; from then on each step hides or shows rows, then
// loads or unloads pages. Loading goes through addItem, which makes a bare row and starts its
// timer, and finishRow later gives it its click, panel and content, so a row may stand for a while
// without a panel. Opening and closing share activeElement, the offsets of the later rows and
// pages, and the scroll length, which have to change together.
void showBackside(object& node) {
  node.drawBackside = true;
  for (const std::shared_ptr<object>& c : node.children) showBackside(*c);
}

// The place of `node` among its owner's children, from 1; nothing when detached.
std::optional<int> placeInOwner(const object& node) {
  const object* owner = node.owner();
  if (!owner) return std::nullopt;
  for (size_t k = 0; k < owner->children.size(); ++k) {
    if (owner->children[k].get() == &node) return static_cast<int>(k) + 1;
  }
  return std::nullopt;
}

// Hides the panel and keeps only its background.
void emptyPanel(object& panel) {
  panel.visible = false;
  // Walks backwards so that the indexes still to visit stay valid if a removal shrinks the list:
  // of four children 3, 2 and 1 go, and child 0, the background finishRow adds first, stays.
  for (size_t k = panel.children.size(); k-- > 1;) panel.children[k]->removeSelf();
}

}  // namespace

paged_row::paged_row(int i, int page, double height)
    : focusable("button container"), index(i), pageindex(page), startpos(0) {
  size = size2{screenWidth, height};
}

paged_page::paged_page(int n) : object("page " + std::to_string(n)), number(n), index(10 * n) {}

paged_rows::paged_rows(paged_rows_config c, paged_rows_hooks h) : config(std::move(c)), hooks(std::move(h)) {}

// Timers and clicks of the rows hold a raw pointer to this list, so they are cut before it goes.
paged_rows::~paged_rows() { clear(); }

void paged_rows::attach(object& body, scrollable& scroller) {
  body_ = &body;
  scroller_ = &scroller;
}

double paged_rows::loaddistance() const { return config.loadFactor * screenHeight; }

double paged_rows::pageDistance(double s, int p) const {
  if (config.centredAnchors && body_ && scroller_) {
    // Row i is centred on the screen at s = base + i x rowHeight; the page's middle lies
    // between its rows 5 and 6.
    const double base = body_->absolutey() - scroller_->instance->position.y;
    // Page 2 holds rows 11 to 20, whose middle is 10 x 2 - 4.5 = 15.5.
    return s - (base + config.rowHeight * (rowsPerPage * p - 4.5));
  }
  // With ten rows of 128 px page 2's anchor is at 2560, so s = 2000 gives -560: negative while the
  // anchor is still ahead, positive once it is passed.
  return s - config.anchorRows * config.rowHeight * p;
}

paged_row* paged_rows::row(int i) const {
  if (i < 1 || i >= static_cast<int>(rows.size())) return nullptr;
  return rows[static_cast<size_t>(i)].get();
}

paged_page* paged_rows::page(int p) const {
  if (p < 1 || p >= static_cast<int>(pages.size())) return nullptr;
  return pages[static_cast<size_t>(p)].get();
}

int paged_rows::lastIndexOfPage(int p) const { return std::min(rowsPerPage * p, n_); }

// Drops the old rows without cutting their timers and clicks; a caller building over an earlier
// list calls clear first.
void paged_rows::build(int n, double height) {
  n_ = std::max(0, n);
  pageheight = height;
  activeElement = nullptr;
  openExtra_ = 0;
  rows.assign(static_cast<size_t>(n_) + 1, nullptr);
  // Rounds up: 23 records give 3 pages, 20 give 2 and none give 0. Slot 0 is extra, which is why
  // pageCount takes one off.
  const int count = (n_ + rowsPerPage - 1) / rowsPerPage;
  pages.assign(static_cast<size_t>(count) + 1, nullptr);
  if (!body_ || !scroller_) return;
  // Last page first, so that each earlier page lies over the later ones.
  for (int p = count; p >= 1; --p) pages[static_cast<size_t>(p)] = body_->add(paged_page::create(p));
  if (count > 0) loadPage(1);
  setLength(0);
  setDistances();
}

void paged_rows::extend(int n, double height) {
  if (n <= n_ || !body_ || !scroller_) return;
  // A list that was never built has no slot 0 either, and pageCount is then -1.
  const int oldPages = std::max(0, pageCount());
  const int oldN = n_;
  n_ = n;
  pageheight = height;
  rows.resize(static_cast<size_t>(n_) + 1);
  const int count = (n_ + rowsPerPage - 1) / rowsPerPage;
  pages.resize(static_cast<size_t>(count) + 1);
  const bool pushed = activeElement != nullptr;
  for (int p = oldPages + 1; p <= count; ++p) {
    // Beneath every earlier page, as the build adds them.
    std::shared_ptr<paged_page> pg = body_->add(paged_page::create(p), 1);
    if (pushed) pg->position.y = pg->startpos + activeElement->pushed;
    pages[static_cast<size_t>(p)] = pg;
  }
  // A loaded last page takes its new rows now; other pages build theirs as they load.
  if (paged_page* last = page(oldPages); last && last->loaded) {
    // Growing from 23 to 35 records adds rows 24 to 30 here, while 31 to 35 wait for the new page
    // 4 to load. Going up and adding each at place 1 keeps every row beneath the one before it.
    for (int i = oldN + 1; i <= lastIndexOfPage(oldPages); ++i) {
      auto [r, place] = addItem(i, 0, oldPages);
      if (r) last->add(r, 1);
    }
  }
  // A row may be open during the growth, so its share of the length is kept rather than reset to
  // 0.
  setLength(openLength());
  setDistances();
}

void paged_rows::clear() {
  activeElement = nullptr;
  for (const std::shared_ptr<paged_row>& r : rows) {
    if (!r) continue;
    r->anim.stop();
    if (r->activestate) r->activestate->anim.stop();
    r->click = [](double, double) {};
  }
  openExtra_ = 0;
  // Slot 0 stays if there was one, so pageCount becomes 0 and the loops over pages and rows find
  // nothing.
  rows.assign(rows.empty() ? 0 : 1, nullptr);
  pages.assign(pages.empty() ? 0 : 1, nullptr);
  n_ = 0;
}

void paged_rows::setLength(double extra) {
  if (!scroller_) return;
  scroller_->contentsize.height = screenHeight + pageheight + extra;
}

double paged_rows::openLength() const {
  switch (config.scrollLength) {
    case paged_rows_config::length::while_open:
      return activeElement && activeElement->active_bg ? activeElement->active_bg->height() : 0;
    case paged_rows_config::length::constant: return 0;
    case paged_rows_config::length::accumulate: return openExtra_;
  }
  return 0;
}

void paged_rows::setDistances() {
  if (!scroller_) return;
  const double distance = std::max(screenHeight, config.distanceFactor * pageheight);
  scroller_->loaddistance = distance;
  scroller_->visibledistance = distance;
}

void paged_rows::loadPage(int index, int direction) {
  paged_page* pg = page(index);
  if (!pg) return;
  // Only a row that is staying blocks the load; rows waiting for removal do not, so a page just
  // unloaded can be filled again.
  for (const std::shared_ptr<object>& c : pg->children) {
    if (!c->removalQueued()) return;
  }
  pg->loaded = true;
  // From the last row up, so that earlier rows lie over later ones; a short last page starts at
  // the last record, 23 rather than 30.
  for (int i = lastIndexOfPage(index); i >= rowsPerPage * index - (rowsPerPage - 1); --i) {
    auto [r, place] = addItem(i, direction, index);
    if (r) pg->add(r, place.value_or(0));
  }
}

void paged_rows::unloadPage(int index) {
  paged_page* pg = page(index);
  if (!pg) return;
  bool any = false;
  for (const std::shared_ptr<object>& c : pg->children) any = any || !c->removalQueued();
  if (!any) return;
  pg->loaded = false;
  // The open row closes first, so the later pages and the scroll length come back.
  if (activeElement && activeElement->pageindex == index) closePanel(*activeElement, 0, 0);
  for (const std::shared_ptr<object>& c : pg->children) {
    auto* r = dynamic_cast<paged_row*>(c.get());
    if (!r || r->removalQueued()) continue;
    if (activeElement == r) activeElement = nullptr;
    // Drops the stagger timer too, so finishRow cannot run on a row that has been unloaded.
    r->anim.stop();
    // Resets the slot only if it still holds this row. The page's children keep the row alive for
    // the removal that follows.
    if (row(r->index) == r) rows[static_cast<size_t>(r->index)].reset();
    r->removeSelf();
  }
}

std::pair<std::shared_ptr<paged_row>, std::optional<int>> paged_rows::addItem(int i, int direction, int pageNumber) {
  if (i < 1 || i > n_) return {nullptr, std::nullopt};
  std::optional<int> place;
  if (paged_row* old = row(i)) {
    // Closing the old row sends the later ones back while it still holds its slot; its place has
    // to be read before removeSelf.
    if (activeElement == old) closePanel(*old, 0, 0);
    old->willdelete = true;
    place = placeInOwner(*old);
    old->removeSelf();
  }
  std::shared_ptr<paged_row> r = hooks.makeRow ? hooks.makeRow(i, pageNumber, config.rowHeight)
                                               : paged_row::create(i, pageNumber, config.rowHeight);
  if (!r) return {nullptr, std::nullopt};
  r->rotate.x = std::numbers::pi;
  // Counted from the top of the list, not of the page: at 128 px row 23 rests at 2944, and its
  // page node stays at 0 until a push.
  r->startpos = i * config.rowHeight;
  // A row rebuilt below the open row stands where the push put its neighbours.
  double pushed = 0;
  // If row 12 is open and pushed by 150, a rebuilt row 15 goes to 1920 + 150 = 2070. Rows of later
  // pages need nothing here, as their page node carries the push.
  if (activeElement && activeElement->pageindex == pageNumber && activeElement->index < i) {
    pushed = activeElement->pushed;
  }
  r->position.y = r->startpos + pushed;
  r->drawBackside = true;
  rows[static_cast<size_t>(i)] = r;

  // Counts the stagger steps. On page 3 the top-down order gives row 21 k = 0 and row 30 k = 9;
  // bottom-up reverses this, and with only 23 records row 23 then starts at k = 7, after 700 ms.
  const int k = direction == -1 ? rowsPerPage * pageNumber - i : i - (rowsPerPage * pageNumber - (rowsPerPage - 1));
  const bool animate = hooks.animationsEnabled && hooks.animationsEnabled();
  // Comes before the flip, which is run only for visible rows; hidden ones are set straight to 0.
  if (!config.hideAtStagger && r->position.y > loaddistance()) r->visible = false;
  if (!config.flipFromStagger) {
    if (animate && r->visible) {
      r->anim.animate(*r, {.to = {{r->rotate.x, 0}}, .time = config.flipMs, .ease = ease::outElastic});
    } else {
      r->rotate.x = 0;
    }
  }
  // The timer sits in the row's own animator, where a shared pointer would keep the row alive
  // through itself.
  paged_row* raw = r.get();
  animator::timer(*r, kStaggerMs * k, [this, raw] { finishRow(*raw); });
  return {r, place};
}

std::shared_ptr<paged_row> paged_rows::rebuildRow(int i) {
  // Row 20 is on page 2 and row 21 on page 3; row 0 gives page 0, which page() refuses.
  const int p = pageOf(i);
  paged_page* pg = page(p);
  if (!pg) return nullptr;
  auto [r, place] = addItem(i, 0, p);
  if (r) pg->add(r, place.value_or(0));
  return r;
}

void paged_rows::finishRow(paged_row& r) {
  r.click = [this, &r](double, double) { openActive(r, false); };
  if (hooks.rowBackground) r.bg = r.add(hooks.rowBackground());
  r.activestate = object::create("activestate", screenWidth, config.rowHeight);
  if (hooks.panelBackground) r.active_bg = r.activestate->add(hooks.panelBackground());
  // The background has to be there first, since the panel's place comes from its height.
  r.activestate->position.y = config.panelY(r.active_bg ? r.active_bg->height() : 0);
  r.add(r.activestate);
  if (hooks.buildRow) hooks.buildRow(r);
  // openActive reads this flag as open or closed, so a finished row starts out closed.
  r.activestate->visible = false;
  r.activestate->alpha = 0;
  r.built = true;
  if (config.hideAtStagger && r.position.y > loaddistance()) r.visible = false;
  if (config.flipFromStagger) {
    if (hooks.animationsEnabled && hooks.animationsEnabled() && r.visible) {
      r.anim.animate(r, {.to = {{r.rotate.x, 0}}, .time = config.flipMs, .ease = ease::outElastic});
    } else {
      r.rotate.x = 0;
    }
  }
  // Last, to reach the background, the panel and whatever buildRow added.
  showBackside(r);
}

double paged_rows::pushFor(const paged_row& r) const {
  const double h = r.active_bg ? r.active_bg->height() : 0;
  // The default push for h = 360 is (180 + 20) x 360 / 360 = 200.
  if (!config.pushByPanel) return config.push(h);
  if (!r.activestate || !r.active_bg) return 0;
  // A background of 300 centred in its panel, with the default panelY of 92 and rows of 128,
  // reaches 92 + 150 - 64 = 178 below the row.
  const double reach = r.activestate->position.y + r.active_bg->position.y + h / 2 - config.rowHeight / 2;
  return std::max(0.0, reach);
}

void paged_rows::moveLater(const paged_row& r, double offset, double ms, double delayMs) {
  // The offset counts from startpos, not from where a row is now, so repeated or interrupted moves
  // do not add up and 0 brings everything home. With row 13 open, rows 14 to 20 move one by one
  // and pages 3 onwards move whole.
  for (int j = r.index + 1; j <= lastIndexOfPage(r.pageindex); ++j) {
    paged_row* later = row(j);
    if (!later || later->removalQueued()) continue;
    later->anim.animate(
        *later,
        {.to = {{later->position.y, later->startpos + offset}}, .time = ms, .start = delayMs, .ease = ease::inOutQuad});
  }
  for (int q = r.pageindex + 1; q <= pageCount(); ++q) {
    paged_page* pg = page(q);
    pg->anim.animate(
        *pg, {.to = {{pg->position.y, pg->startpos + offset}}, .time = ms, .start = delayMs, .ease = ease::inOutQuad});
  }
}

void paged_rows::closePanel(paged_row& r, double ms, double delayMs) {
  if (activeElement == &r) activeElement = nullptr;
  const double h = r.active_bg ? r.active_bg->height() : 0;
  moveLater(r, 0, ms, delayMs);
  if (config.scrollLength == paged_rows_config::length::accumulate) {
    openExtra_ -= h;
    setLength(openExtra_);
  } else {
    setLength(0);
  }
  if (r.activestate) {
    object* panel = r.activestate.get();
    // The panel is emptied only when the fade ends, so its content stays in view while it goes.
    panel->anim.animate(*panel, {.to = {{panel->alpha, 0}}, .time = ms, .start = delayMs, .onComplete = [panel] {
                                   emptyPanel(*panel);
                                 }});
  }
  if (r.bg) {
    r.bg->visible = true;
    r.bg->anim.animate(*r.bg, {.to = {{r.bg->alpha, 1}}, .time = ms, .start = delayMs});
  }
}

void paged_rows::scrollTo(const paged_row& r) {
  // Row 1 gives minus one screen height, and each further row one row height less.
  if (scroller_) scroller_->movetoy(-(r.startpos - config.rowHeight + screenHeight));
}

void paged_rows::openActive(paged_row& r, bool instant) {
  if (!r.activestate) return;
  if (!instant && config.vibrateBeforeBusy && hooks.vibrate) hooks.vibrate();
  // While the panel is still fading a tap changes nothing, though with vibrateBeforeBusy it has
  // already vibrated.
  if (r.activestate->anim.animations() > 0) return;
  if (hooks.tapsBlocked && hooks.tapsBlocked()) return;
  if (!instant && !config.vibrateBeforeBusy && hooks.vibrate) hooks.vibrate();

  if (!r.activestate->visible) {
    if (instant) return;
    if (activeElement && activeElement != &r) {
      paged_row& old = *activeElement;
      // Must come before the new row's own changes: closing resets the scroll length and sends the
      // later rows and pages back.
      closePanel(old, kFadeMs, 0);
    }
    activeElement = &r;
    // On false the list ends up with no open row, as the earlier one is already closing.
    if (!hooks.fillPanel || !hooks.fillPanel(r)) {
      activeElement = nullptr;
      return;
    }
    showBackside(*r.activestate);
    const double h = r.active_bg ? r.active_bg->height() : 0;
    // Measured after fillPanel, which may have changed the background, and kept in the row for
    // extend, addItem and the instant close.
    r.pushed = pushFor(r);
    moveLater(r, r.pushed, kFadeMs, 0);
    if (r.bg && config.bgFades) {
      quad* bg = r.bg.get();
      bg->anim.animate(*bg, {.to = {{bg->alpha, 0}}, .time = kFadeMs, .onComplete = [bg] { bg->visible = false; }});
    }
    object* panel = r.activestate.get();
    panel->visible = true;
    panel->anim.animate(*panel, {.to = {{panel->alpha, 1}}, .time = kFadeMs});
    scrollTo(r);
    switch (config.scrollLength) {
      case paged_rows_config::length::while_open: setLength(h); break;
      case paged_rows_config::length::constant: setLength(0); break;
      case paged_rows_config::length::accumulate:
        openExtra_ += h;
        setLength(openExtra_);
        break;
    }
    return;
  }

  if (instant) {
    closePanel(r, 0, 1);
    // The rows in view come back by what the opening pushed them: the view jumps with them.
    if (scroller_ && std::abs(scroller_->instance->position.y) > r.position.y) {
      scroller_->instance->position.y = scroller_->instance->position.y + r.pushed;
      // The target shifts by the same amount, so the distance still to scroll is unchanged.
      scroller_->instance->targetposition.y += r.pushed;
    }
    return;
  }
  closePanel(r, kFadeMs, 0);
  if (config.jumpOnClose && scroller_) {
    scroller_->movetoy(-(r.startpos - config.rowHeight + screenHeight), true);
  } else {
    scrollTo(r);
  }
}

void paged_rows::cull() {
  const double edge = screenHeight / 2 + 20;
  const double hideEdge = screenHeight / 2 + config.cullHideMargin;
  for (size_t i = 1; i < rows.size(); ++i) {
    paged_row* r = rows[i].get();
    if (!r || r->removalQueued()) continue;
    // How far the row's nearer edge is from the screen's middle. With H = 1000 and rows of 128, a
    // centre at 570 gives 506, below the edge of 520, so a hidden row is shown.
    const double off = std::abs(r->absolutey()) - r->height() / 2;
    if (!r->visible) {
      if (off < edge) r->visible = true;
      continue;
    }
    if (!r->activestate) continue;
    if (!r->activestate->visible) {
      if (off >= hideEdge) r->visible = false;
    } else if (off - (r->active_bg ? r->active_bg->height() : 0) >= hideEdge) {
      openActive(*r, true);
      r->visible = false;
    }
  }
}

void paged_rows::paging() {
  if (!scroller_) return;
  // The target, not the current position, so pages load where the scroll is heading.
  const double s = std::abs(scroller_->instance->targetposition.y);
  const double ld = loaddistance();
  const double w = config.windowShift * screenHeight;
  for (int p = 1; p <= pageCount(); ++p) {
    paged_page* pg = page(p);
    const double d = pageDistance(s, p);
    bool rowsThere = false;
    for (const std::shared_ptr<object>& c : pg->children) rowsThere = rowsThere || !c->removalQueued();
    if (pg->loaded && rowsThere) {
      // With H = 1000 and the defaults the window is 1800 either side: page 3, anchored at 3840,
      // stays loaded for s from 2040 to 5640.
      if (d < -(ld + w) || d > ld + w) {
        if (config.keepOpenPage && activeElement && activeElement->pageindex == p) continue;
        unloadPage(p);
      }
    } else if (!pg->loaded && !rowsThere) {
      if (!config.bottomUp) {
        if (d >= -(ld + w) && d <= ld + w) loadPage(p, 0);
      } else if (d >= -(ld + w) && d <= -w) {
        loadPage(p, 0);
      } else if (d > w && d <= ld + w) {
        loadPage(p, -1);
      }
    }
  }
}

void paged_rows::step() {
  // Culling first closes an open row that has left the view, so paging no longer finds its page
  // held by keepOpenPage.
  cull();
  paging();
}

}  // namespace zt

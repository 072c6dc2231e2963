// paged_body: the section body that shows its section as a paged row list (the flight
// boards, the text rows, the picture tiles, the airlines). It owns what those bodies share:
// the "page container" and its "body" node, under which the list builds its pages, the
// list itself, the header, the body's retry or refresh timer, the leave fade of the body
// node, the list hooks every body wires alike, and its list-ad overlay. The body keeps its
// feed, what its rows and panels show, and its entry and leave. Application thread only.
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <type_traits>

#include "magazine/section/articlepage_body.h"
#include "magazine/section/paged_rows.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class quad;

// The list-ad overlay of a body whose rows carry no list ads: never open.
struct no_list_ads {
  explicit no_list_ads(const shell_parts& /*shell*/) {}
  static constexpr bool isOpen() { return false; }
};

class paged_body : public articlepage_body {
 public:
  paged_body(const args& a, paged_rows_config config);

  // The header picture on the page's scroller (see `attachHeader`).
  std::shared_ptr<quad> header;
  // "page container" holds "body", the parent of the list's pages; the body node goes with
  // the leave fade and is made again by the next build.
  std::shared_ptr<object> pageContainer, bodyNode;
  // The body's retry or refresh timer, a child of the body; null for a body that times on
  // its own animator.
  std::shared_ptr<object> timerNode;
  paged_rows list;

  // The leave fade of the body node: it starts this long after the leave and lasts this long.
  static constexpr double kLeaveDelayMs = 500;
  static constexpr double kLeaveFadeMs = 800;

 protected:
  // The y of "body" in the page container, read at each making of the body node.
  virtual double bodyTop() const = 0;
  // Runs after the list's step in each frame while the body is active.
  virtual void stepped() {}

  // Makes the page container, the body node and, given a name, the timer node, and starts
  // the per-frame step. Bodies call it once they have read their feed and drawn their header.
  void buildPage(const char* timerName = nullptr);
  void makeBodyNode();
  // Before a build: the body node made again if it went, the pages of an earlier build
  // removed, and the list cleared and attached to it.
  void resetList();
  // Whether any row of the last build still stands.
  bool anyRowStands() const;

  // At an entry: a leave fade under way stops and the body node is shown.
  void showBody();
  // The leave fade of the body node on the animator of `driver` (the body node's own when
  // null); then `ended` runs with the faded node (`dropBody` when empty). Nothing without a
  // body node.
  void fadeBodyOut(std::function<void(object& body)> ended = {}, object* driver = nullptr);
  // Removes `body` (forgotten when it is still the body node) and clears the list.
  void dropBody(object& body);

  // Runs `done` after `ms` on the timer node, replacing the wait under way; `stopTimer`
  // drops it.
  void runTimer(double ms, std::function<void()> done);
  void stopTimer();
};

// A paged body whose list's rows are all of type Row and whose list-ad overlay is of type
// Ads. The list makes every row through the hook wired here, so the row the list hands back
// is a Row; `rowAs` is the one place that turns it back.
template <typename Row, typename Ads = no_list_ads>
class paged_body_of : public paged_body {
  static_assert(std::is_base_of_v<paged_row, Row>, "a paged body's rows are paged rows");

 public:
  paged_body_of(const args& a, paged_rows_config config) : paged_body(a, std::move(config)), adOverlay(shell) {
    paged_rows_hooks& h = list.hooks;
    h.makeRow = [this](int i, int page, double height) -> std::shared_ptr<paged_row> {
      std::shared_ptr<Row> r = make<Row>(i, page, height);
      rowMade(*r);
      return r;
    };
    h.buildRow = [this](paged_row& r) { buildRow(rowAs(r)); };
    h.fillPanel = [this](paged_row& r) { return fillPanel(rowAs(r)); };
    h.vibrate = [this] { vibrate(); };
    h.animationsEnabled = [this] { return shell.nav.animationsEnabled; };
    if constexpr (!std::is_same_v<Ads, no_list_ads>) h.tapsBlocked = [this] { return overlayOpen(); };
  }

  // Row i of the list, or null while it has none.
  Row* row(int i) const {
    paged_row* r = list.row(i);
    return r ? &rowAs(*r) : nullptr;
  }
  // Whether something covers the list; the list's taps open nothing then.
  virtual bool overlayOpen() const { return adOverlay.isOpen(); }

  // The list ads the rows' offers buttons open over the page (never open for no_list_ads).
  Ads adOverlay;

 protected:
  // A row just made for record i, before the list adds it.
  virtual void rowMade(Row& /*row*/) {}
  // The row's content, at the end of its stagger; the panel's content at an opening (false
  // when there is no record for the row).
  virtual void buildRow(Row& row) = 0;
  virtual bool fillPanel(Row& row) = 0;

  static Row& rowAs(paged_row& r) {
    assert(dynamic_cast<Row*>(&r) && "a row of this list was made past its makeRow hook");
    return static_cast<Row&>(r);
  }
};

}  // namespace zt

// paged_rows: the long list of expandable rows that the flight boards and the directory
// bodies draw in their section page's scroller. Rows of one height stand in pages of ten;
// only the pages whose anchor lies within the load distance of the scroll target exist,
// the rows of a page are built one every 100 ms (top-down or bottom-up) and turn into
// view, rows off the screen are hidden, and one row at a time opens: its panel fades in
// below it and pushes the later rows and pages down.
//
// A user configures the list with `paged_rows_config` (one value per way the users
// differ) and `paged_rows_hooks` (what a row and its panel show); the list builds the
// nodes "page N" under the user's "body" node and runs from the body's per-frame step.
// The section bodies hold it through paged_body.h, which wires the hooks they share.
// The list holds the body node and the scroller by raw pointers: both outlive it (the
// body owns the list, the scroller is an ancestor of the body). Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/widgets/focusable.h"

namespace zt {

class scrollable;

// One row: a pressable "button container", `screenWidth` wide and one row high.
class paged_row : public focusable {
 public:
  paged_row(int index, int pageindex, double height);
  static std::shared_ptr<paged_row> create(int index, int pageindex, double height) {
    return make<paged_row>(index, pageindex, height);
  }

  int index;
  int pageindex;
  double startpos;
  std::shared_ptr<quad> bg;             // the collapsed background
  std::shared_ptr<object> activestate;  // the panel; its first child is `active_bg`
  std::shared_ptr<quad> active_bg;
  bool willdelete = false;
  bool built = false;  // the stagger has ended and the row has its panel
  double pushed = 0;   // what its last opening pushed the later rows and pages by
};

class paged_page : public object {
 public:
  explicit paged_page(int number);
  static std::shared_ptr<paged_page> create(int number) { return make<paged_page>(number); }

  int number;
  int index;  // 10 x number
  bool loaded = false;
  double startpos = 0;
  bool hasRows() const { return !children.empty(); }
};

// How one user differs from the others. The defaults are the departures board's but for
// `pushByPanel`, which the boards set.
struct paged_rows_config {
  // How the scroll length follows the open row.
  enum class length {
    while_open,  // H + pageheight + h while a row is open, H + pageheight otherwise
    constant,    // H + pageheight always
    accumulate,  // + h at each opening, - h at each closing
  };

  double rowHeight = 128;
  // A page's anchor lies anchorRows x rowHeight x p down the list. Ten rows, the real page
  // pitch: with fewer, rows on later pages fall outside the load window while on screen.
  int anchorRows = 10;
  // Anchors at the middle of each page as it stands in the scroller, so the load window
  // lies evenly around the rows it must hold: for users whose windows leave too little
  // room for the anchors above (tall rows with no window shift, or a shifted window).
  bool centredAnchors = false;
  double loadFactor = 1.8;    // the page load distance, in screen heights
  double windowShift = 0;     // screen heights the load windows stand off the anchor
  bool bottomUp = true;       // false: every load is top-down, over the whole window
  bool keepOpenPage = false;  // the page holding the open row is never unloaded
  double flipMs = 2500;
  bool flipFromStagger = true;  // false: the row turns from its making
  bool hideAtStagger = true;    // false: the load distance test at the making
  double cullHideMargin = 20;   // px off the screen at which shown rows are hidden
  bool vibrateBeforeBusy = true;
  double distanceFactor = 1;  // the scroller's load and visible distances: max(H, f x pageheight)
  bool jumpOnClose = false;   // a closing tap jumps the scroll instead of easing it
  bool bgFades = true;        // the row's background fades out while open
  length scrollLength = length::while_open;
  // The push of later rows and pages by an open panel of height h.
  std::function<double(double h)> push = [](double h) { return (h / 2 + 20) * h / 360; };
  // The push is what the open panel's background reaches below its row (as filled, cut
  // included), so the next row stands just clear of it; `push` is not used then.
  bool pushByPanel = false;
  // The panel's y in the row, from the height of its background.
  std::function<double(double h)> panelY = [](double h) { return h / 4 + 17; };
};

struct paged_rows_hooks {
  // Optional: makes the row node for record i (a user's row type); paged_row otherwise.
  std::function<std::shared_ptr<paged_row>(int i, int page, double height)> makeRow;
  std::function<std::shared_ptr<quad>()> rowBackground;    // a new node each call
  std::function<std::shared_ptr<quad>()> panelBackground;  // a new node each call
  // The row's content, at the end of its stagger (after `bg` and the panel are made).
  std::function<void(paged_row& row)> buildRow;
  // Fills the panel at an opening; false when there is no record for the row.
  std::function<bool(paged_row& row)> fillPanel;
  std::function<void()> vibrate;
  std::function<bool()> animationsEnabled;
  std::function<bool()> tapsBlocked;  // optional: an overlay is open
};

class paged_rows {
 public:
  paged_rows(paged_rows_config config, paged_rows_hooks hooks);
  // Rows may outlive the list in a tree still drawn: their timers and clicks are cut.
  ~paged_rows();
  paged_rows(const paged_rows&) = delete;
  paged_rows& operator=(const paged_rows&) = delete;

  // Where the list lives: the user's "body" node and the section page's scroller.
  void attach(object& body, scrollable& scroller);
  // Makes the pages of a list of n records, loads page 1 and sizes the scroller.
  void build(int n, double pageheight);
  // Forgets every page and row (the body removes the nodes).
  void clear();

  void loadPage(int index, int direction = 0);
  void unloadPage(int index);
  // Builds row i for `page`, replacing the row held for i; returns the new row and the
  // place (from 1) the replaced row held among the page's rows, or nothing.
  std::pair<std::shared_ptr<paged_row>, std::optional<int>> addItem(int i, int direction, int page);
  // addItem, then the row added to its page at the replaced row's place.
  std::shared_ptr<paged_row> rebuildRow(int i);
  // The list grown to n records while shown: pages made for the new rows (beneath the
  // earlier ones, pushed when a row above is open), the new rows of a loaded last page
  // built, and the scroll length and distances set for `pageheight`. Shorter n: nothing.
  void extend(int n, double pageheight);
  // Opens the row, closing the open one, or closes it; `instant` closes at once.
  void openActive(paged_row& row, bool instant = false);
  // The per-frame work: culling, then paging.
  void step();

  // The page distance d of page p for the scroll target s.
  double pageDistance(double s, int p) const;
  double loaddistance() const;
  int pageOf(int i) const { return (i + rowsPerPage - 1) / rowsPerPage; }
  int rowCount() const { return n_; }
  int pageCount() const { return static_cast<int>(pages.size()) - 1; }
  paged_row* row(int i) const;
  paged_page* page(int p) const;

  static constexpr int rowsPerPage = 10;
  static constexpr double kStaggerMs = 100;
  static constexpr double kFadeMs = 500;

  paged_rows_config config;
  paged_rows_hooks hooks;
  paged_row* activeElement = nullptr;
  // [i]: the row built last for record i, 1 to n; [0] unused.
  std::vector<std::shared_ptr<paged_row>> rows;
  // [p]: page p, 1 to P; [0] unused.
  std::vector<std::shared_ptr<paged_page>> pages;
  double pageheight = 0;

 private:
  void finishRow(paged_row& row);
  // What opening `row`, its panel filled, pushes the later rows and pages by.
  double pushFor(const paged_row& row) const;
  void moveLater(const paged_row& row, double offset, double ms, double delayMs);
  void closePanel(paged_row& row, double ms, double delayMs);
  void scrollTo(const paged_row& row);
  void setLength(double extra);
  // What the open rows add to the scroll length now.
  double openLength() const;
  // The scroller's load and visible distances for `pageheight`.
  void setDistances();
  void cull();
  void paging();
  int lastIndexOfPage(int p) const;

  object* body_ = nullptr;
  scrollable* scroller_ = nullptr;
  int n_ = 0;
  double openExtra_ = 0;  // what the open rows added to the scroll length
};

}  // namespace zt

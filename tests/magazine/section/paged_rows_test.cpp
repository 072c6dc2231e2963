// The paged row list on its own, laid out as a board lays it out in its section page's
// scroller: the paging windows, the staggered builds, the flip, culling, opening and
// closing with the push of later rows and pages, and the instant closes. Real frames on
// the virtual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/globals.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/scrollable.h"
#include "magazine/directories/airlines.h"
#include "magazine/directories/custom_lists.h"
#include "magazine/section/paged_rows.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

// Where a board's "body" node stands in the scroller's content at scroll 0: below the
// section's cover, the page container's 48 and the body's own offset.
constexpr double kBodyY = 440;
constexpr double kPanel = 360;

class PagedRows : public testkit::FrameworkTest {
 protected:
  void make(int n, paged_rows_config config = {}) {
    root = object::create("root");
    scroller = root->add(scrollable::create("article page", screenWidth, screenHeight));
    body = object::create("body");
    body->position.y = kBodyY;
    scroller->instance->add(body);
    paged_rows_hooks h;
    h.rowBackground = [] { return rectangle::create(screenWidth, 120, Colour{0.2, 0.2, 0.2}); };
    h.panelBackground = [] { return rectangle::create(screenWidth, kPanel, Colour{0.4, 0.4, 0.4}); };
    h.buildRow = [this](paged_row&) { ++builds; };
    h.fillPanel = [this](paged_row& r) { return r.index <= records; };
    h.vibrate = [this] { ++vibrations; };
    h.animationsEnabled = [this] { return animations; };
    // An earlier list stays alive while its scene fades out.
    if (list) earlier.push_back(std::move(list));
    list = std::make_unique<paged_rows>(config, h);
    list->attach(*body, *scroller);
    records = n;
    body->step = [l = list.get()](double) { l->step(); };
    openScene(root);
    list->build(n, 48 + config.rowHeight * n);
  }
  // The scroll distance s (positive down), at once.
  void scrollTo(double s) { scroller->movetoy(-s, true); }
  bool built(int i) const { return list->row(i) && list->row(i)->built; }

  std::shared_ptr<object> root, body;
  std::shared_ptr<scrollable> scroller;
  std::unique_ptr<paged_rows> list;
  std::vector<std::unique_ptr<paged_rows>> earlier;
  int builds = 0, vibrations = 0, records = 0;
  bool animations = false;
};

TEST_F(PagedRows, PagesHoldTenRowsAndLoadByTheirAnchorDistance) {
  struct Count {
    int n, pages, lastPageRows;
  };
  for (const Count c : {Count{10, 1, 10}, Count{11, 2, 1}, Count{0, 0, 0}, Count{25, 3, 5}}) {
    make(c.n);
    EXPECT_EQ(list->pageCount(), c.pages) << c.n;
    if (c.pages > 0) {
      // Only page 1 loads at the build; a later page waits for its anchor distance.
      paged_page& last = *list->page(c.pages);
      EXPECT_EQ(last.children.size(), c.pages == 1 ? size_t(c.lastPageRows) : 0U) << c.n;
      if (c.pages > 1) list->loadPage(c.pages);
      EXPECT_EQ(last.children.size(), size_t(c.lastPageRows)) << c.n << " once loaded";
    }
  }
  make(30);
  EXPECT_EQ(list->pageOf(10), 1);
  EXPECT_EQ(list->pageOf(11), 2);
  EXPECT_EQ(list->pageOf(20), 2);
  EXPECT_EQ(list->page(1)->index, 10);
  EXPECT_EQ(list->page(2)->index, 20);

  // Anchors ten rows apart: at the top of the list (854) page 2 lies 1706 away, beyond the
  // load distance of 1.8 x 854; it loads from 2560 - 1537.2, page 3 from 3840 - 1537.2.
  EXPECT_DOUBLE_EQ(list->pageDistance(854, 2), -1706);
  EXPECT_DOUBLE_EQ(list->loaddistance(), 1537.2);
  struct Step {
    double s;
    bool page2, page3;
  };
  for (const Step st : {Step{854, false, false}, Step{1022, false, false}, Step{1023, true, false},
                        Step{2302, true, false}, Step{2303, true, true}}) {
    scrollTo(st.s);
    frame();
    EXPECT_EQ(list->page(2)->loaded, st.page2) << st.s;
    EXPECT_EQ(list->page(3)->loaded, st.page3) << st.s;
  }
  EXPECT_TRUE(list->page(1)->loaded);
}

TEST_F(PagedRows, EveryRowOnScreenExistsAtEveryScrollPosition) {
  struct Case {
    const char* list;
    paged_rows_config config;
  };
  const Case cases[] = {
      {"boards", {}}, {"picture tiles", custom_lists::listConfig()}, {"airlines", airlines::listConfig()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    make(220, c.config);
    const double h = c.config.rowHeight;
    const double end = scroller->contentsize.height - screenHeight;
    const auto onScreen = [&](int i, double s) { return std::abs(kBodyY + h * i - s) - h / 2 < screenHeight / 2; };
    for (double s = 854; s <= end; s += 37) {
      scrollTo(s);
      frame();
      for (int i = 1; i <= 220; ++i) {
        if (!onScreen(i, s)) continue;
        const paged_row* r = list->row(i);
        ASSERT_TRUE(r && !r->removalQueued()) << "row " << i << " missing at " << s;
      }
      // A row whose stagger ends in a frame is shown by the next one's culling.
      frame();
      for (int i = 1; i <= 220; ++i) {
        if (onScreen(i, s)) {
          EXPECT_TRUE(list->row(i)->visible) << "row " << i << " hidden at " << s;
        }
      }
    }
    // Far pages are gone again.
    EXPECT_FALSE(list->page(1)->loaded);
    EXPECT_TRUE(list->page(1)->children.empty() || list->page(1)->children.front()->removalQueued());
  }
}

TEST_F(PagedRows, RowsBuildStaggeredTopDownAndBottomUp) {
  make(25);
  frame();
  EXPECT_TRUE(built(1));
  EXPECT_FALSE(built(10));
  runMs(850);
  EXPECT_FALSE(built(10));
  EXPECT_TRUE(built(9));
  runMs(100);
  EXPECT_TRUE(built(10));

  // A last page of five rows loaded bottom-up counts from the page's tenth place.
  scrollTo(scroller->contentsize.height - screenHeight);
  list->loadPage(3, -1);
  frame();
  EXPECT_FALSE(built(25));
  runMs(440);
  EXPECT_FALSE(built(25));
  runMs(100);
  EXPECT_TRUE(built(25));
  EXPECT_FALSE(built(21));
  runMs(400);
  EXPECT_TRUE(built(21));
}

TEST_F(PagedRows, RowsTurnInOnlyWhileAnimationsAreEnabled) {
  for (const bool on : {false, true}) {
    animations = on;
    make(10);
    runMs(120);
    const paged_row* r = list->row(1);
    ASSERT_TRUE(r && r->built);
    if (on) {
      EXPECT_NE(r->rotate.x, 0.0);
      runMs(2600);
    }
    EXPECT_EQ(r->rotate.x, 0.0) << on;
    // Built rows draw their back faces while turning.
    EXPECT_TRUE(r->drawBackside && r->bg->drawBackside);
  }
}

TEST_F(PagedRows, OpeningPushesLaterRowsAndPagesAndClosesTheOpenRow) {
  make(20);
  scrollTo(1100);  // page 2 loads too
  runMs(1100);
  paged_row& two = *list->row(2);
  paged_row& five = *list->row(5);
  two.click(0, 0);
  runMs(600);
  EXPECT_EQ(list->activeElement, &two);
  EXPECT_DOUBLE_EQ(list->row(3)->position.y, 3 * 128.0 + 200);
  EXPECT_DOUBLE_EQ(list->page(2)->position.y, 200);
  EXPECT_DOUBLE_EQ(scroller->contentsize.height, screenHeight + 48 + 128 * 20 + kPanel);
  EXPECT_DOUBLE_EQ(scroller->instance->targetposition.y, -(256 - 128 + screenHeight));

  five.click(0, 0);
  runMs(600);
  EXPECT_EQ(list->activeElement, &five);
  EXPECT_FALSE(two.activestate->visible);
  EXPECT_EQ(two.activestate->children.size(), 1U);  // emptied but for its background
  EXPECT_DOUBLE_EQ(two.bg->alpha, 1);
  for (int i : {3, 4, 5}) EXPECT_DOUBLE_EQ(list->row(i)->position.y, 128.0 * i) << i;
  for (int i : {6, 10}) EXPECT_DOUBLE_EQ(list->row(i)->position.y, 128.0 * i + 200) << i;
  EXPECT_DOUBLE_EQ(list->page(2)->position.y, 200);
  EXPECT_FALSE(five.bg->visible);

  // A closing tap brings everything home.
  five.click(0, 0);
  runMs(600);
  EXPECT_EQ(list->activeElement, nullptr);
  EXPECT_DOUBLE_EQ(list->row(6)->position.y, 6 * 128.0);
  EXPECT_DOUBLE_EQ(list->page(2)->position.y, 0);
  EXPECT_DOUBLE_EQ(scroller->contentsize.height, screenHeight + 48 + 128 * 20);
  EXPECT_EQ(vibrations, 3);
}

TEST_F(PagedRows, TapsWhilePanelsFadeChangeNothingButVibrate) {
  make(10);
  runMs(1000);
  paged_row& two = *list->row(2);
  two.click(0, 0);
  runMs(200);
  two.click(0, 0);
  runMs(400);
  EXPECT_EQ(list->activeElement, &two);
  EXPECT_DOUBLE_EQ(two.activestate->alpha, 1);
  // The same during the closing.
  two.click(0, 0);
  runMs(200);
  two.click(0, 0);
  runMs(400);
  EXPECT_EQ(list->activeElement, nullptr);
  EXPECT_FALSE(two.activestate->visible);
  EXPECT_EQ(vibrations, 4);
  // A row still waiting for its stagger has no click yet.
  make(10);
  frame();
  EXPECT_FALSE(list->row(9)->built);
}

TEST_F(PagedRows, AnOpenRowScrolledOffScreenClosesAtOnceWithTheScrollJump) {
  make(30);
  runMs(1000);
  paged_row& two = *list->row(2);
  two.click(0, 0);
  runMs(600);
  scrollTo(854 + 1500);
  frame();
  EXPECT_EQ(list->activeElement, nullptr);
  EXPECT_FALSE(two.visible);
  // Back by what the opening pushed the rows in view (200 for a 360 panel), not by the
  // panel's height: they stay where they stood on the screen.
  EXPECT_DOUBLE_EQ(two.pushed, 200);
  EXPECT_DOUBLE_EQ(scroller->instance->position.y, -(854 + 1500) + 200);
  runMs(50);
  EXPECT_DOUBLE_EQ(list->row(3)->position.y, 3 * 128.0);
  EXPECT_DOUBLE_EQ(list->page(2)->position.y, 0);
  EXPECT_DOUBLE_EQ(scroller->contentsize.height, screenHeight + 48 + 128 * 30);
  // The hidden row's panel finishes its closing once the row is drawn again.
  scrollTo(854);
  runMs(50);
  EXPECT_TRUE(two.visible);
  EXPECT_FALSE(two.activestate->visible);
  EXPECT_EQ(two.activestate->children.size(), 1U);
}

TEST_F(PagedRows, ReplacingOrUnloadingTheOpenRowLeavesNothingPushed) {
  make(20);
  runMs(1000);
  list->row(3)->click(0, 0);
  runMs(600);
  ASSERT_DOUBLE_EQ(list->page(2)->position.y, 200);
  paged_row* old = list->row(3);
  const std::shared_ptr<paged_row> fresh = list->rebuildRow(3);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(old->willdelete);
  // The new row stands where the old one stood among the page's rows.
  runMs(50);
  const auto& kids = list->page(1)->children;
  EXPECT_EQ(kids[7].get(), fresh.get());
  EXPECT_EQ(list->activeElement, nullptr);
  EXPECT_DOUBLE_EQ(list->page(2)->position.y, 0);
  EXPECT_DOUBLE_EQ(list->row(4)->position.y, 4 * 128.0);
  EXPECT_DOUBLE_EQ(scroller->contentsize.height, screenHeight + 48 + 128 * 20);

  list->row(4)->click(0, 0);
  runMs(600);
  list->unloadPage(1);
  runMs(50);
  EXPECT_EQ(list->activeElement, nullptr);
  EXPECT_DOUBLE_EQ(list->page(2)->position.y, 0);
  EXPECT_DOUBLE_EQ(scroller->contentsize.height, screenHeight + 48 + 128 * 20);
}

TEST_F(PagedRows, ExtendingTheListAddsPagesAndRowsBeneathTheEarlierOnes) {
  make(25);
  scrollTo(scroller->contentsize.height - screenHeight);
  runMs(1100);
  ASSERT_TRUE(list->page(3)->loaded);
  list->row(22)->click(0, 0);
  runMs(600);
  ASSERT_EQ(list->activeElement, list->row(22));

  records = 42;
  list->extend(42, 48 + 128 * 42);
  EXPECT_EQ(list->rowCount(), 42);
  EXPECT_EQ(list->pageCount(), 5);
  // Every page is drawn over the pages after it, and every row over the rows after it.
  std::vector<int> pageOrder;
  for (const auto& c : body->children)
    if (auto* pg = dynamic_cast<paged_page*>(c.get()); pg && !pg->removalQueued()) pageOrder.push_back(pg->number);
  EXPECT_EQ(pageOrder, (std::vector<int>{5, 4, 3, 2, 1}));
  std::vector<int> rowOrder;
  for (const auto& c : list->page(3)->children) rowOrder.push_back(static_cast<paged_row&>(*c).index);
  EXPECT_EQ(rowOrder, (std::vector<int>{30, 29, 28, 27, 26, 25, 24, 23, 22, 21}));
  // The new rows of the loaded page and the new pages stand pushed below the open row.
  for (int i : {26, 30}) EXPECT_DOUBLE_EQ(list->row(i)->position.y, 128.0 * i + 200) << i;
  EXPECT_DOUBLE_EQ(list->page(4)->position.y, 200);
  EXPECT_DOUBLE_EQ(list->page(5)->position.y, 200);
  EXPECT_DOUBLE_EQ(scroller->contentsize.height, screenHeight + 48 + 128 * 42 + kPanel);
  EXPECT_DOUBLE_EQ(scroller->loaddistance, 48 + 128 * 42);
  runMs(1000);
  ASSERT_TRUE(built(30));

  // Closed, everything comes home; the new pages load as any other when scrolled to.
  list->row(22)->click(0, 0);
  runMs(600);
  EXPECT_DOUBLE_EQ(list->page(5)->position.y, 0);
  EXPECT_DOUBLE_EQ(list->row(30)->position.y, 128.0 * 30);
  EXPECT_DOUBLE_EQ(scroller->contentsize.height, screenHeight + 48 + 128 * 42);
  scrollTo(scroller->contentsize.height - screenHeight);
  runMs(1100);
  EXPECT_TRUE(built(42));

  // A shorter or equal length changes nothing.
  list->extend(30, 48 + 128 * 30);
  EXPECT_EQ(list->rowCount(), 42);
  EXPECT_EQ(list->pageCount(), 5);
}

TEST_F(PagedRows, ATapOnARowWithoutItsRecordOpensNothing) {
  make(10);
  runMs(1000);
  list->row(2)->click(0, 0);
  runMs(600);
  records = 5;
  list->row(7)->click(0, 0);
  runMs(600);
  EXPECT_EQ(list->activeElement, nullptr);
  EXPECT_FALSE(list->row(2)->activestate->visible);
  EXPECT_FALSE(list->row(7)->activestate->visible);
}

}  // namespace
}  // namespace zt

// The ad page in carousel mode inside a lazy page cache (splash first, refreshes off and on
// with the visit), its arrows on the page carousel, the stealer area at and below full zoom;
// and what any page does: the factory's arguments, and a visit that ends and quickly
// begins again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "framework/core/scene.h"
#include "framework/draw/fbo_object.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/focusable.h"
#include "framework/widgets/scrollable.h"
#include "magazine/shell/scaleable.h"
#include "tests/magazine/adhost/adpage_fixture.h"

namespace zt {
namespace {

using testkit::md5Of;

// Builds the ad page through a lazyrequire2 holder or directly, then plays the part of the shell:
// moving the holder's distance to 0 begins a visit and moving it back to 0.5 ends it, while other
// tests call bypassStarted and bypassEnded themselves. Results are read from the log, the
// analytics lines, the cache's refresh flags, the carousel position and the scene's pointer
// stealer. Each test sets its feed before a page is made.
class AdPageCarousel : public testkit::AdPageTest {
 protected:
  std::shared_ptr<lazyrequire2> cachedPage() {
    auto lazy = shell->add(lazyrequire2::create(list_ad_page::kPath, {std::static_pointer_cast<object>(shell), 1.0}));
    lazy->useCache = true;
    lazy->visible = true;
    // Backdates the holder by the refusal time, so that load_content can run at once without the
    // test letting that time pass.
    lazy->createdOn -= lazyrequire2::kRefusalMs;
    // Near but not visited: the page loads and shows its splash, and no visit begins until a test
    // sets 0.
    lazy->distance = 0.5;
    lazy->load_content();
    return lazy;
  }
};

TEST_F(AdPageCarousel, ALazyCacheShowsTheSplashAndTurnsRefreshesOffAndOn) {
  useFeed({adRecord("premium", package(0.2))});
  std::shared_ptr<lazyrequire2> lazy = cachedPage();
  auto p = std::dynamic_pointer_cast<adpage>(lazy->content);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->pageMode(), adpage::mode::carousel);
  ASSERT_TRUE(p->strip() && p->stealer());
  // Positions count from the screen's centre with y growing downwards. On a screen 854 high the
  // area is 784 high around -35, so it spans -427 to 357 and leaves the bottom 70 free; the arrows
  // sit at 392, the middle of that strip.
  EXPECT_DOUBLE_EQ(p->stealer()->height(), screenHeight - 70);
  EXPECT_DOUBLE_EQ(p->stealer()->y(), -35);
  EXPECT_DOUBLE_EQ(p->strip()->y() + p->arrow(+1)->y(), screenHeight / 2 - 35);
  std::shared_ptr<fbo_object> cache = p->fboparent.lock();
  ASSERT_TRUE(cache);

  ASSERT_TRUE(settle([&] { return p->splashShown(); }));
  EXPECT_TRUE(logged("NOTE: disabling adpage fbo update adpage"));
  EXPECT_TRUE(cache->fboUpdatesDisabled) << "the cache keeps the splash";

  lazy->distance = 0;
  frame();
  EXPECT_TRUE(logged("bypass! adpage"));
  EXPECT_EQ(analytics(openLine("Ads: premium")), 1U);
  ASSERT_TRUE(settle([&] { return p->builtAd() != nullptr; }));
  EXPECT_FALSE(cache->fboUpdatesDisabled);
  EXPECT_DOUBLE_EQ(cache->updateInterval, 0);

  lazy->distance = 0.5;
  frame();
  EXPECT_TRUE(logged("stop bypass!"));
  EXPECT_EQ(analytics(closeLine("Ads: premium")), 1U);
  // Freezing the cache as soon as the visit ends would keep a picture of the unfinished change, so
  // refreshes stay on until the splash is back.
  EXPECT_FALSE(cache->fboUpdatesDisabled) << "refreshed while the splash comes back";
  EXPECT_DOUBLE_EQ(cache->updateInterval, 0);
  runMs(400);
  EXPECT_TRUE(cache->fboUpdatesDisabled);
  EXPECT_EQ(p->builtAd(), nullptr);
}

TEST_F(AdPageCarousel, ArrowsMoveThePageCarouselOnePage) {
  useFeed({adRecord("premium", package(0.2))});
  ASSERT_TRUE(shell->carousel);
  std::shared_ptr<lazyrequire2> lazy = cachedPage();
  auto p = std::dynamic_pointer_cast<adpage>(lazy->content);
  ASSERT_TRUE(p);
  const double at = shell->carousel->selected();
  p->arrow(-1)->click(0, 0);
  EXPECT_TRUE(logged("left"));
  // Going left raises the carousel's value by one page width plus the gap between pages; the right
  // arrow takes the same amount off and lands on the starting value.
  EXPECT_DOUBLE_EQ(shell->carousel->selected(), at + screenWidth + navigation::itempad);
  p->arrow(+1)->click(0, 0);
  EXPECT_TRUE(logged("right"));
  EXPECT_DOUBLE_EQ(shell->carousel->selected(), at);
  EXPECT_EQ(scene::instance().getpointerStealer(), p->strip().get());
}

TEST_F(AdPageCarousel, OnlyAtFullZoomDoesAPressStealForTheAd) {
  useFeed({adRecord("premium", package(0.2))});
  ASSERT_TRUE(shell->scaleable);
  std::shared_ptr<lazyrequire2> lazy = cachedPage();
  auto p = std::dynamic_pointer_cast<adpage>(lazy->content);
  ASSERT_TRUE(p);
  p->stealer()->focus(0, 0);
  EXPECT_FALSE(logged("adpointerstealer!")) << "an inactive page takes no touches";
  // Begins the visit by hand, so that from here on zoom alone decides whether a press steals.
  p->bypassStarted();
  // The limit lies above 0.98 and no higher than 0.99, so a scale that stops just short of 1 still
  // counts as full zoom.
  for (const double zoom : {0.425, 0.98}) {
    shell->scaleable->scale.x = zoom;
    p->stealer()->focus(0, 0);
    EXPECT_FALSE(logged("adpointerstealer!")) << zoom;
  }
  shell->scaleable->scale.x = 0.99;
  p->stealer()->focus(0, 0);
  EXPECT_TRUE(logged("adpointerstealer!"));
  EXPECT_EQ(scene::instance().getpointerStealer(), p->adArea().get());
  shell->scaleable->scale.x = 1;
}

TEST_F(AdPageCarousel, AVisitThatEndsAndQuicklyBeginsAgainKeepsANewAd) {
  useFeed({adRecord("a", package(0.2))});
  std::shared_ptr<adpage> p = openAndShow({1});
  ASSERT_TRUE(p && p->builtAd());
  // Holding the old ad keeps its address in use, so the comparison below cannot be fooled by a new
  // ad allocated in the same place.
  std::shared_ptr<object> first = p->builtAd();
  p->bypassEnded();
  // Shorter than the hide, so the visit begins again while the old ad is still due to be dropped.
  runMs(100);
  p->bypassStarted();
  ASSERT_TRUE(p->builtAd());
  EXPECT_NE(p->builtAd(), first) << "replaced by a new build";
  // Now 500 ms after the visit ended, past the point where the hide would have removed the ad had
  // it not been cancelled.
  runMs(400);
  EXPECT_TRUE(p->builtAd()) << "the cancelled hide does not drop the new ad";
  EXPECT_DOUBLE_EQ(p->imageArea()->alpha, 0);
  EXPECT_FALSE(p->imageArea()->visible);
}

TEST_F(AdPageCarousel, TheFactoryRefusesWhatIsNeitherMode) {
  useFeed({adRecord("a", package(0.2))});
  const std::shared_ptr<object> shellRoot = std::static_pointer_cast<object>(shell);
  auto list = std::make_shared<const nlohmann::json>(nlohmann::json::array({1, 2}));
  struct Case {
    const char* what;
    component_args args;
    bool builds;
  };
  // Indexes start at 1, and an empty third argument still means carousel mode. List mode also
  // needs the index to occur in the list: 2 is in [1, 2] and builds, 3 is not and is refused.
  const std::vector<Case> cases = {
      {"carousel", {shellRoot, 1.0}, true},
      {"carousel, nothing third", {shellRoot, 2.0, std::monostate{}}, true},
      {"list", {shellRoot, 2.0, list_ad_page::kListMode, list}, true},
      {"no shell", {std::shared_ptr<object>(), 1.0}, false},
      {"another root", {object::create("not the shell"), 1.0}, false},
      {"index 0", {shellRoot, 0.0}, false},
      {"index not a number", {shellRoot, std::nan("")}, false},
      {"list mode without a list", {shellRoot, 1.0, list_ad_page::kListMode}, false},
      {"index not in the list", {shellRoot, 3.0, list_ad_page::kListMode, list}, false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that an earlier refusal cannot satisfy the log check of a later
    // one.
    clearLog();
    std::shared_ptr<object> page = adpage::create(c.args);
    EXPECT_EQ(page != nullptr, c.builds);
    if (!c.builds) {
      EXPECT_TRUE(logged("ERROR: magazine/adpage: arguments refused"));
    }
    if (page) {
      EXPECT_FALSE(page->active) << "inactive until its visit begins";
    }
  }
}

}  // namespace
}  // namespace zt

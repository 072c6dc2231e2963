// The ad page in list mode through the real list-ad overlay: what it draws from loading to
// the close, the visit's analytics, the arrows over several ads (wrap, the leaving visit
// ended at the tap, taps during the slide, a close during the slide, the back key after a
// slide), the strip and the stealer area, and a feed replaced while a page is open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/scene.h"
#include "framework/widgets/focusable.h"
#include "tests/magazine/adhost/adpage_fixture.h"

namespace zt {
namespace {

using testkit::md5Of;
using testkit::Reply;

class AdPageList : public testkit::AdPageTest {
 protected:
  // Three ads of one entry, with packages and splashes.
  void threeAds() { useFeed({adRecord("a", package(0.2)), adRecord("b", package(0.4)), adRecord("c", package(0.6))}); }
  std::vector<int> pagesIn(const object& holder) const {
    std::vector<int> out;
    for (const auto& child : holder.children)
      if (auto* p = dynamic_cast<adpage*>(child.get())) out.push_back(p->adIndex());
    return out;
  }
  object& holder() { return *page()->owner(); }
};

class AdPageListScreenshot : public AdPageList {};

bool near(const std::array<int, 4>& px, int r, int g, int b, int tolerance = 3) {
  return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance && std::abs(px[2] - b) <= tolerance;
}

TEST_F(AdPageListScreenshot, FromLoadingThroughTheTemplateToTheClose) {
  const std::string slowPackage = package(0.3);
  useFeed({adRecord("held", package(0.2)), adRecord("slow", slowPackage, {30, 160, 60}),
           adRecord("a", package(0.3), {200, 120, 40})});
  // The first ad's splash never arrives; the second's package never does.
  server.reply("/held.png", Reply{.body = "x", .contentType = "image/png", .delayMs = 60000});
  server.reply("/slow.zip", Reply{.body = slowPackage, .contentType = "application/zip", .delayMs = 60000});
  allowHeldReplies();

  overlay->open(*body, {1});
  runMs(450);
  ASSERT_TRUE(page());
  EXPECT_FALSE(page()->splashShown());
  EXPECT_TRUE(page()->isBypassing()) << "the visit begins while the splash is still loading";
  EXPECT_TRUE(near(pixel(240, 427), 229, 229, 229, 1)) << "the grey 0.9 placeholder";
  saveScreenshot("ads/page_loading.png");
  EXPECT_EQ(served("/held.zip"), 0U) << "no package without a splash";
  overlay->close();
  runMs(450);

  overlay->open(*body, {2});
  std::shared_ptr<adpage> slow = page();
  ASSERT_TRUE(slow);
  ASSERT_TRUE(settle([&] { return slow->splashShown() && served("/slow.zip") == 1; }));
  runMs(450);
  EXPECT_FALSE(slow->packageReady());
  EXPECT_DOUBLE_EQ(slow->imageArea()->alpha, 1);
  EXPECT_TRUE(near(pixel(240, 427), 30, 160, 60)) << "the splash";
  saveScreenshot("ads/page_splash.png");
  overlay->close();
  runMs(450);

  std::shared_ptr<adpage> shown = openAndShow({3});
  ASSERT_TRUE(shown && shown->builtAd());
  runMs(300);
  EXPECT_DOUBLE_EQ(shown->imageArea()->alpha, 0);
  EXPECT_FALSE(shown->imageArea()->visible);
  EXPECT_EQ(shown->builtAd()->identifier, "zip_object(" + shell->adfeed.json[2]["md5"].get<std::string>() +
                                              ".zip,ads/" + std::string(kTestAdMd5) + ")");
  EXPECT_TRUE(near(pixel(240, 427), kAdRed[0], kAdRed[1], kAdRed[2])) << "the template's picture";
  EXPECT_TRUE(near(pixel(20, 300), 77, 77, 77)) << "the template's background from its package";
  saveScreenshot("ads/page_template.png");

  scene::instance().back();
  runMs(125);
  EXPECT_GT(shown->imageArea()->alpha, 0);
  EXPECT_LT(shown->imageArea()->alpha, 1);
  EXPECT_LT(overlay->container()->alpha, 1);
  saveScreenshot("ads/page_closing.png");
  runMs(400);
  EXPECT_FALSE(overlay->isOpen());
  EXPECT_FALSE(shell->openAd);
}

// Over three ads the strip's arrows stand at the bottom corners, over the template.
TEST_F(AdPageListScreenshot, TheArrowsOverTheTemplate) {
  threeAds();
  std::shared_ptr<adpage> p = openAndShow({1, 2, 3});
  ASSERT_TRUE(p && p->builtAd());
  runMs(300);
  EXPECT_DOUBLE_EQ(p->strip()->alpha, 1);
  // Inside each arrow's navy disc, beside its white chevron; the grey 0.2 between them.
  EXPECT_TRUE(near(pixel(62, 814), 17, 34, 57, 12));
  EXPECT_TRUE(near(pixel(418, 814), 17, 34, 57, 12));
  EXPECT_TRUE(near(pixel(240, 814), 51, 51, 51));
  saveScreenshot("ads/page_arrows.png");
}

// The visit begins before the splash is there: the template comes once the package is ready.
TEST_F(AdPageList, AVisitBeforeTheSplashBuildsTheAdWhenThePackageIsReady) {
  nlohmann::json rec = adRecord("late", package(0.2));
  // The splash is answered only once the visit has begun, however slow the machine: the
  // server's thread waits for the test (a cap keeps a failed test from hanging the server).
  auto released = std::make_shared<std::atomic<bool>>(false);
  const std::string splash = testkit::encodePng(testkit::Pixels::solid(480, 854, 9, 9, 9));
  server.reply("/late.png", [released, splash](size_t) {
    for (int i = 0; i < 6000 && !released->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Reply{.body = splash, .contentType = "image/png"};
  });
  struct Release {
    std::shared_ptr<std::atomic<bool>> flag;
    ~Release() { flag->store(true); }
  } releaseAtEnd{released};
  useFeed({rec});
  overlay->open(*body, {1});
  std::shared_ptr<adpage> p = page();
  runMs(450);
  ASSERT_TRUE(p->isBypassing());
  EXPECT_FALSE(p->splashShown());
  EXPECT_EQ(p->builtAd(), nullptr);
  released->store(true);
  ASSERT_TRUE(settle([&] { return p->builtAd() != nullptr; }));
  EXPECT_TRUE(p->splashShown());
  EXPECT_EQ(p->builtAd()->children.size(), 1U);
}

TEST_F(AdPageList, TheVisitIsReportedExactlyOnce) {
  useFeed({adRecord("Test ad a", package(0.2))});
  overlay->open(*body, {1});
  std::shared_ptr<adpage> p = page();
  ASSERT_TRUE(p);
  while (!p->isBypassing() && now() < 1e9) frame();
  const double began = now();
  ASSERT_TRUE(settle([&] { return p->builtAd() != nullptr; }));
  runMs(300);
  const std::vector<std::string> before = analyticsOf("Ads: Test ad a");
  ASSERT_EQ(before.size(), 2U);
  EXPECT_EQ(before[0], "analytics: screen \"Ads: Test ad a\"");
  EXPECT_EQ(before[1], openLine("Ads: Test ad a"));
  overlay->close();
  const double ended = now();
  runMs(450);
  EXPECT_EQ(analyticsOf("Ads: Test ad a"), (std::vector<std::string>{before[0], before[1], closeLine("Ads: Test ad a"),
                                                                     timingLine("Ads: Test ad a", ended - began)}));
  EXPECT_EQ(p->builtAd(), nullptr) << "the template is dropped after the hide";
}

// The arrows over three ads, both ways round the ends: the new page comes in from the side
// of the arrow and is the open ad at once.
TEST_F(AdPageList, TheArrowsWrapRoundTheEntrysAds) {
  struct Case {
    std::vector<int> taps;  // from the first ad, each waited out
    int to;
  };
  for (const Case& c : {Case{{-1}, 3}, Case{{-1, +1}, 1}, Case{{+1}, 2}, Case{{+1, +1, +1}, 1}}) {
    SCOPED_TRACE(testing::Message() << "taps " << c.taps.size() << " ending " << c.taps.back());
    threeAds();
    overlay->open(*body, {1, 2, 3});
    runMs(450);
    for (size_t i = 0; i + 1 < c.taps.size(); ++i) {
      tapAt(*page()->arrow(c.taps[i]));
      runMs(850);
    }
    std::shared_ptr<adpage> leaving = page();
    ASSERT_TRUE(leaving && leaving->isBypassing());
    const int direction = c.taps.back();
    tapAt(*leaving->arrow(direction));
    std::shared_ptr<adpage> arriving = page();
    ASSERT_TRUE(arriving);
    ASSERT_NE(arriving, leaving) << "the new page is the open ad right after the tap";
    EXPECT_EQ(arriving->adIndex(), c.to);
    EXPECT_EQ(arriving->owner(), leaving->owner());
    EXPECT_EQ(arriving->close_btn.lock(), overlay->closeButton());
    EXPECT_EQ(arriving->masterParent.lock(), body);
    const double enterX = direction < 0 ? -screenWidth : screenWidth;
    EXPECT_NEAR(arriving->x(), enterX, 40) << "it comes in from the arrow's side";
    runMs(400);
    EXPECT_NEAR(arriving->x(), enterX / 2, 40);
    runMs(450);
    EXPECT_DOUBLE_EQ(arriving->x(), 0);
    EXPECT_DOUBLE_EQ(leaving->x(), -enterX);
    EXPECT_TRUE(arriving->isBypassing()) << "its visit begins at its arrival";
    overlay->close();
    runMs(450);
    clearLog();
  }
}

TEST_F(AdPageList, TheLeavingPageEndsItsVisitAtTheTapAndOnce) {
  threeAds();
  overlay->open(*body, {1, 2, 3});
  runMs(450);
  std::shared_ptr<adpage> first = page();
  runMs(300);
  tapAt(*first->arrow(+1));
  EXPECT_EQ(analytics(closeLine("Ads: a")), 1U) << "the leaving ad's visit ends at the tap";
  EXPECT_FALSE(first->isBypassing());
  EXPECT_FALSE(first->active);
  const std::vector<std::string> a = analyticsOf("Ads: a");
  ASSERT_EQ(a.size(), 4U);
  EXPECT_TRUE(a[3].starts_with("analytics: timing \"Views\" "));
  EXPECT_NE(a[3], timingLine("Ads: a", 5000));
  runMs(850);
  overlay->close();
  runMs(450);
  EXPECT_EQ(analytics(closeLine("Ads: a")), 1U) << "and not again at the close";
  EXPECT_EQ(analytics(openLine("Ads: b")), 1U);
  EXPECT_EQ(analytics(closeLine("Ads: b")), 1U);
}

TEST_F(AdPageList, TapsDuringTheSlideBuildNoMorePages) {
  threeAds();
  overlay->open(*body, {1, 2, 3});
  runMs(450);
  std::shared_ptr<adpage> first = page();
  object& ads = holder();
  tapAt(*first->arrow(+1));
  runMs(100);
  tapAt(*first->arrow(+1));   // the leaving page's arrow, still on screen
  tapAt(*page()->arrow(+1));  // the arriving page's, not yet started
  runMs(850);
  EXPECT_EQ(pagesIn(ads), (std::vector<int>{1, 2}));
  EXPECT_EQ(analytics(openLine("Ads: b")), 1U);
  EXPECT_EQ(analytics(openLine("Ads: c")), 0U);
  // Arrived, the new page's arrows work.
  tapAt(*page()->arrow(+1));
  runMs(850);
  EXPECT_EQ(pagesIn(ads), (std::vector<int>{1, 2, 3}));
}

TEST_F(AdPageList, BackAfterAnArrowClosesThroughTheNewPagesCloseButton) {
  threeAds();
  overlay->open(*body, {1, 2, 3});
  runMs(450);
  tapAt(*page()->arrow(-1));
  runMs(850);
  std::shared_ptr<adpage> last = page();
  ASSERT_EQ(last->adIndex(), 3);
  EXPECT_FALSE(body->visible);
  scene::instance().back();
  EXPECT_EQ(analytics(closeLine("Ads: c")), 1U);
  EXPECT_TRUE(body->visible && body->active);
  runMs(450);
  EXPECT_FALSE(overlay->isOpen());
  EXPECT_FALSE(shell->openAd);
}

// Closed early in the slide the overlay is gone before the arrival; closed late, it still
// fades out when the new page arrives. Either way the new ad's visit never begins.
TEST_F(AdPageList, ACloseDuringTheSlideEndsTheNewAdUnstarted) {
  for (const double closeAfterMs : {200.0, 600.0}) {
    SCOPED_TRACE(closeAfterMs);
    threeAds();
    overlay->open(*body, {1, 2, 3});
    runMs(450);
    const size_t unstarted = analytics(timingLine("Ads: b", 5000));
    const size_t closesOfA = analytics(closeLine("Ads: a"));
    tapAt(*page()->arrow(+1));
    runMs(closeAfterMs);
    scene::instance().back();
    EXPECT_EQ(analytics(timingLine("Ads: b", 5000)), unstarted + 1) << "the new ad's visit never began";
    runMs(1000);
    EXPECT_EQ(analytics(openLine("Ads: b")), 0U) << "no visit begins on a closing overlay";
    EXPECT_EQ(analytics(closeLine("Ads: a")), closesOfA + 1);
    EXPECT_FALSE(overlay->isOpen());
  }
}

TEST_F(AdPageList, OneAdHasNoStripAndNoStealerArea) {
  useFeed({adRecord("single", package(0.2))});
  std::shared_ptr<adpage> p = openAndShow({1});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->strip(), nullptr);
  EXPECT_EQ(p->stealer(), nullptr);
  for (const auto& child : p->children) {
    EXPECT_NE(child->identifier, "navigation strip");
    EXPECT_NE(child->identifier, "pointer stealer area for ad");
  }
  tapAt(240, 427);
  EXPECT_FALSE(logged("adpointerstealer!"));
}

TEST_F(AdPageList, TheStripAndTheStealerAreaStandWhereTheyShould) {
  threeAds();
  std::shared_ptr<adpage> p = openAndShow({1, 2, 3});
  ASSERT_TRUE(p && p->strip() && p->stealer());
  EXPECT_EQ(p->children.back(), p->stealer()) << "the stealer area is the last child";
  EXPECT_DOUBLE_EQ(p->stealer()->height(), screenHeight - 160);
  EXPECT_DOUBLE_EQ(p->stealer()->width(), screenWidth);
  EXPECT_DOUBLE_EQ(p->stealer()->y(), 0);
  EXPECT_DOUBLE_EQ(p->strip()->y() + p->arrow(-1)->y(), screenHeight / 2 - 40);
  EXPECT_DOUBLE_EQ(p->arrow(-1)->x(), -screenWidth / 2 + p->arrow(-1)->width() / 2);
  EXPECT_DOUBLE_EQ(p->arrow(+1)->x(), screenWidth / 2 - p->arrow(+1)->width() / 2);
  runMs(300);
  EXPECT_DOUBLE_EQ(p->strip()->alpha, 1);

  clearLog();
  press(240, 427);
  frame();
  EXPECT_TRUE(logged("adpointerstealer!"));
  EXPECT_EQ(scene::instance().getpointerStealer(), p->adArea().get());
  release(240, 427);
  frame();
}

// The feed is replaced when its download lands: the page reads its record again.
TEST_F(AdPageList, AFeedReplacedWhileOpenIsReadAgain) {
  useFeed({adRecord("old", package(0.2))});
  overlay->open(*body, {1});
  runMs(450);
  nlohmann::json renamed = shell->adfeed.json;
  renamed[0]["name"] = "new";
  useFeed(renamed);
  overlay->close();
  EXPECT_EQ(analytics(closeLine("Ads: new")), 1U);
  EXPECT_EQ(analytics(closeLine("Ads: old")), 0U);
  runMs(450);

  overlay->open(*body, {1});
  runMs(450);
  useFeed(nlohmann::json::array());
  const size_t lines = testkit::headless().analytics().calls().size();
  overlay->close();
  runMs(450);
  EXPECT_EQ(testkit::headless().analytics().calls().size(), lines) << "no record: nothing is sent";
}

}  // namespace
}  // namespace zt

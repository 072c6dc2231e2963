// The premium ad page in the real page carousel: the wrapper address and its encoding, the
// web view's bounds and open lines, the pause of drawing and every way out of it, the close
// marker, the back key, a relayout, and the visit's analytics around a self-close.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/scene.h"
#include "framework/draw/fbo_object.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/scaleable.h"
#include "tests/magazine/adhost/adpage_web_fixture.h"

namespace zt {
namespace {

using testkit::headless;

TEST(PremiumAddress, TheAdParameterIsEncodedByThePagesOwnRule) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"a b&c/d\ne", "a+b%26c%2Fd%0D%0Ae"},
      {"summer sale/a&b\nline2", "summer+sale%2Fa%26b%0D%0Aline2"},
      {"Az09", "Az09"},
      {"-_.~", "%2D%5F%2E%7E"},  // kept by the usual URL encoding, not by this one
      {"\r\n", "%0D%0D%0A"},     // a CR already there stays and the LF gets its own
      {"+%", "%2B%25"},
      {"\xC3\xA9", "%C3%A9"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(adpage_web::encodeParameter(c.in), c.out) << c.in;
  EXPECT_EQ(adpage_web::wrapperAddress("https://ads.example", "a b", 1234),
            "https://ads.example/app_wrapper/?ad=a+b&no_close&ts=1234");
}

TEST(PremiumAddress, TheCloseMarkerIsCloseplaxumNotAfterAnEqualsSign) {
  struct Case {
    const char* address;
    bool closes;
  };
  // The Algorithms' reading: the address holds "close_plaxum" and not "=close_plaxum". The
  // other reading (some "close_plaxum" not preceded by "=") differs only on the last row.
  const Case cases[] = {
      {"https://ads.example/close_plaxum", true},
      {"close_plaxum", true},
      {"https://ads.example/xclose_plaxum?a=1", true},
      {"https://ads.example/?next=close_plaxum", false},
      {"https://ads.example/", false},
      {"https://ads.example/close_plaxu", false},
      {"https://ads.example/?next=close_plaxum&then/close_plaxum", false},
  };
  for (const Case& c : cases) EXPECT_EQ(adpage_web::isCloseMarker(c.address), c.closes) << c.address;
}

class PremiumPage : public testkit::PremiumPageTest {};

TEST_F(PremiumPage, TheWrapperPageOpensInThePagesOwnViewBelowTheHeader) {
  settings.adWrapperBase = "https://wrapper.example";
  std::shared_ptr<adpage_web> p = openPremium({premium("summer")});
  ASSERT_TRUE(p);
  EXPECT_EQ(shell->slots[3].adIndex, 1) << "the premium record takes slot 4";
  ASSERT_TRUE(p->webSide());
  EXPECT_EQ(p->webSide()->owner(), p->adArea().get());
  EXPECT_TRUE(logged("instance.showUrl summer sale/a&b\\nline2") || logged("instance.showUrl summer sale/a&b"));
  EXPECT_EQ(viewCalls(": create"), 1U);
  EXPECT_EQ(viewCalls("bounds 0 60 480 794"), 1U) << "B 60 on a 480 x 854 device";
  const std::string open = "open \"https://wrapper.example/app_wrapper/?ad=summer+sale%2Fa%26b%0D%0Aline2&no_close&ts=";
  EXPECT_EQ(viewCalls(open), 1U);
  EXPECT_EQ(viewCalls(": show"), 1U);
  EXPECT_FALSE(shell->webview) << "the shell's web overlay is not used";
  EXPECT_EQ(analytics(openLine("Ads: summer")), 1U);

  // The page-finished callback is logged and shows the view while the side is not yet opaque.
  std::string error;
  ASSERT_TRUE(headless().webView().reportPageFinished(error)) << error;
  EXPECT_TRUE(logged("on page finished"));
  EXPECT_EQ(viewCalls(": show"), 2U);
}

TEST_F(PremiumPage, FramesStopWhenTheFadeEndsAndAScriptedTapStillCloses) {
  std::shared_ptr<adpage_web> p = openPremium({premium("summer")});
  ASSERT_TRUE(p && p->webSide());
  hostFrames(adpage_web::kWebFadeInMs + 100);
  ASSERT_TRUE(p->drawingPaused());
  EXPECT_FALSE(allowedRepaint);
  EXPECT_FALSE(continuousRender);
  const int before = drawn;
  hostFrames(600);
  EXPECT_EQ(drawn, before) << "no frame is drawn while the wrapper page shows";

  // The close button in the header band is reached without a frame.
  std::shared_ptr<object> close = p->closeButton();
  ASSERT_TRUE(close);
  press(screenWidth / 2 + close->absolutex(), screenHeight / 2 + close->absolutey());
  release(screenWidth / 2 + close->absolutex(), screenHeight / 2 + close->absolutey());
  EXPECT_TRUE(allowedRepaint);
  EXPECT_TRUE(p->viaWebClose()) << "the close button marks the self-close at once";
  hostFrames(adpage_web::kWebFadeOutMs + 100);
  EXPECT_GT(drawn, before);
  EXPECT_FALSE(p->webSide());
  EXPECT_FALSE(p->webViewMade());
  EXPECT_FALSE(headless().webView().anyShown());
}

TEST_F(PremiumPage, ACloseMarkerResumesDrawingAndTheSplashReturnsZoomedOut) {
  std::shared_ptr<adpage_web> p = openPaused({premium("summer")});
  ASSERT_TRUE(p && p->drawingPaused());
  // An overlay of someone else's stays the shell's (the page never owned `openAd`).
  auto other = shell->add(object::create("other overlay"));
  shell->openAd = {other, nullptr};

  std::string error;
  ASSERT_TRUE(headless().webView().reportPageStart("https://ads.example/?next=close_plaxum", error)) << error;
  EXPECT_TRUE(logged("start loading https://ads.example/?next=close_plaxum"));
  EXPECT_FALSE(allowedRepaint) << "\"=close_plaxum\" changes nothing";
  hostFrames(500);
  ASSERT_TRUE(p->webSide());

  ASSERT_TRUE(headless().webView().reportPageStart("https://ads.example/close_plaxum", error)) << error;
  EXPECT_TRUE(allowedRepaint);
  hostFrames(adpage_web::kWebFadeOutMs + 3 * adpage_web::kFadeMs);
  EXPECT_FALSE(p->webSide());
  EXPECT_TRUE(p->viaWebClose());
  EXPECT_FALSE(p->isBypassing());
  EXPECT_DOUBLE_EQ(p->imageArea()->alpha, 1) << "the splash is back";
  EXPECT_DOUBLE_EQ(shell->scaleable->targetscale, scaleable::smallscale) << "the overview zooms out";
  EXPECT_EQ(shell->openAd.page, other);
}

// Every way out of the paused wrapper page, each on a fresh shell.
enum class Way { closeButton, closeMarker, backKey, visitEnd, relayout, treeRelease };
class PremiumWayOut : public testkit::PremiumPageTest, public ::testing::WithParamInterface<Way> {};

TEST_P(PremiumWayOut, ResumesDrawingAtOnceAndHidesTheView) {
  std::shared_ptr<adpage_web> p = openPaused({premium("summer")});
  ASSERT_TRUE(p && p->drawingPaused());
  std::string error;
  switch (GetParam()) {
    case Way::closeButton: p->closeButton()->click(0, 0); break;
    case Way::closeMarker:
      ASSERT_TRUE(headless().webView().reportPageStart("https://ads.example/close_plaxum", error)) << error;
      break;
    case Way::backKey: main::back(); break;
    case Way::visitEnd: p->bypassEnded(); break;
    case Way::relayout: relayout(); break;
    case Way::treeRelease: p->unload(); break;
  }
  EXPECT_TRUE(allowedRepaint) << "resumed at once, without waiting for a frame";
  const int before = drawn;
  hostFrames(adpage_web::kWebFadeOutMs + adpage_web::kFadeMs + 200);
  EXPECT_GT(drawn, before);
  EXPECT_TRUE(allowedRepaint);
  EXPECT_EQ(viewCalls(firstView() + " hide"), 1U);
  EXPECT_EQ(viewCalls(firstView() + " release"), 1U);
  EXPECT_FALSE(p->webSide());
  EXPECT_FALSE(p->webViewMade());
  if (GetParam() != Way::relayout) {
    // (After a relayout the new layout's page at the centre opens a view of its own.)
    EXPECT_FALSE(headless().webView().anyShown());
    // Removal and forgetting are idempotent: the end of the visit after any of these.
    p->bypassEnded();
    EXPECT_TRUE(allowedRepaint);
  }
}

std::string wayName(const ::testing::TestParamInfo<Way>& way) {
  static const char* const names[] = {"CloseButton", "CloseMarker", "BackKey", "VisitEnd", "Relayout", "TreeRelease"};
  return names[static_cast<int>(way.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, PremiumWayOut,
                         ::testing::Values(Way::closeButton, Way::closeMarker, Way::backKey, Way::visitEnd,
                                           Way::relayout, Way::treeRelease),
                         wayName);

TEST_F(PremiumPage, ThePagesDestructionWithTheWebSideOpenResumesDrawing) {
  useFeed({premium("summer")});
  auto p = std::dynamic_pointer_cast<adpage_web>(adpage_web::create({std::static_pointer_cast<object>(shell), 1.0}));
  ASSERT_TRUE(p);
  shell->add(p);
  runMs(100);
  p->bypassStarted();
  ASSERT_TRUE(p->webSide());
  runMs(adpage_web::kWebFadeInMs + 100);
  ASSERT_TRUE(p->drawingPaused());
  // Taken out of the tree by hand, so nothing but the destructor runs.
  std::erase(shell->children, std::static_pointer_cast<object>(p));
  p.reset();
  EXPECT_TRUE(allowedRepaint);
  EXPECT_FALSE(headless().webView().anyShown());
  EXPECT_EQ(headless().webView().live(), 0);
}

TEST_F(PremiumPage, LeavingTheCentreMidFadeNeverPausesDrawing) {
  std::shared_ptr<adpage_web> p = openPremium({premium("summer")});
  ASSERT_TRUE(p && p->webSide());
  // Late in the fade: a completion left behind would land while the splash comes back.
  hostFrames(adpage_web::kWebFadeInMs - 150);
  ASSERT_FALSE(p->drawingPaused());
  leaveCentre();
  ASSERT_TRUE(settle([&] { return !p->isBypassing(); }, 5000));
  EXPECT_FALSE(p->webSide()) << "dropped at once";
  hostFrames(1500);
  EXPECT_TRUE(allowedRepaint);
  EXPECT_FALSE(p->drawingPaused());
  EXPECT_FALSE(headless().webView().anyShown());

  // Back at the centre, a new side fades in; nothing of the old fade pauses drawing early.
  shell->carousel->movetox(shell->carousel->selected() + (screenWidth + magazine::itempad));
  ASSERT_TRUE(settle([&] { return page() && page()->isBypassing(); }, 5000));
  EXPECT_EQ(page(), p) << "the same page, whose old fade would still be pending";
  hostFrames(adpage_web::kWebFadeInMs / 2);
  EXPECT_TRUE(allowedRepaint) << "paused before the new side's fade ended";
  hostFrames(adpage_web::kWebFadeInMs);
  EXPECT_FALSE(allowedRepaint) << "the new side's own fade pauses drawing";
}

TEST_F(PremiumPage, TheBackKeyClosesTheWrapperPageNotTheOverview) {
  std::shared_ptr<adpage_web> p = openPaused({premium("summer")});
  ASSERT_TRUE(p && p->drawingPaused());
  main::back();
  EXPECT_TRUE(allowedRepaint);
  EXPECT_DOUBLE_EQ(shell->scaleable->targetscale, 1) << "back did not zoom the overview out behind the view";
  hostFrames(adpage_web::kWebFadeOutMs + 100);
  EXPECT_FALSE(p->webSide());
  EXPECT_TRUE(p->viaWebClose());
}

TEST_F(PremiumPage, ARelayoutWhileDrawingIsPausedResumesIt) {
  std::shared_ptr<adpage_web> p = openPaused({premium("summer")});
  ASSERT_TRUE(p && p->drawingPaused());
  relayout();
  EXPECT_TRUE(allowedRepaint);
  EXPECT_FALSE(headless().webView().anyShown());
  hostFrames(100);
  EXPECT_FALSE(p->webSide());
}

TEST_F(PremiumPage, ASelfCloseAndTheEndOfTheVisitSendTwoCloses) {
  std::shared_ptr<adpage_web> p = openPaused({premium("summer")});
  ASSERT_TRUE(p && p->drawingPaused());
  hostFrames(200);  // drawing paused: the clock runs on
  std::string error;
  ASSERT_TRUE(headless().webView().reportPageStart("https://ads.example/close_plaxum", error)) << error;
  hostFrames(adpage_web::kWebFadeOutMs + 50);
  EXPECT_EQ(analytics(closeLine("Ads: summer")), 1U);
  EXPECT_EQ(analytics(timingLine("Ads: summer", 5000)), 0U) << "the first Close times the visit";

  // The placeholder ends the visit once more (the zoomed-out overview, or leaving the
  // centre): a second Close, timed 5000 ms, and nothing else changes.
  leaveCentre();
  ASSERT_TRUE(settle([&] { return logged("stop bypass!"); }, 5000));
  EXPECT_EQ(analytics(closeLine("Ads: summer")), 2U);
  EXPECT_EQ(analytics(timingLine("Ads: summer", 5000)), 1U);
  EXPECT_FALSE(p->webSide());
  EXPECT_TRUE(allowedRepaint);
}

TEST_F(PremiumPage, ARecordWithoutUrlOpensNothing) {
  std::shared_ptr<adpage_web> p = openPremium({premium("plain", "")});
  ASSERT_TRUE(p && p->isBypassing());
  EXPECT_FALSE(p->webSide());
  EXPECT_EQ(viewCalls(": create"), 0U);
  EXPECT_EQ(analytics(openLine("Ads: plain")), 1U) << "the visit is counted all the same";
  runMs(1000);
  EXPECT_TRUE(allowedRepaint);
}

TEST_F(PremiumPage, AWrapperBaseThatIsNoWebAddressOpensNothing) {
  settings.adWrapperBase = "file:///etc";
  std::shared_ptr<adpage_web> p = openPremium({premium("summer")});
  ASSERT_TRUE(p && p->isBypassing());
  EXPECT_FALSE(p->webSide());
  EXPECT_TRUE(logged("ERROR: instance.showUrl refused: not an http or https address"));
  EXPECT_EQ(viewCalls(": create"), 0U);
}

TEST_F(PremiumPage, ScreenshotOfTheWrapperPageOpenAtRest) {
  std::shared_ptr<adpage_web> p = openPremium({premium("summer")});
  ASSERT_TRUE(p && p->webSide());
  runMs(adpage_web::kWebFadeInMs + 200);
  EXPECT_DOUBLE_EQ(p->webSide()->alpha, 1);
  saveScreenshot("ads/page_premium.png");
}

}  // namespace
}  // namespace zt

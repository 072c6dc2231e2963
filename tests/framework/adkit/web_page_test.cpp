// The in-ad web page through the host's logged web view: the web side's tree and place, the
// one web view per template kept across builds, open and its order of calls, the close
// button, the ad root's deactivation and release, the variants, and the addresses refused.
#include <algorithm>

#include "framework/adkit/web_page.h"
#include "framework/core/globals.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/focusable.h"
#include "tests/testkit/framework_test.h"

namespace zt::adkit {
namespace {

// The scene is open and has drawn one frame before a test body runs, and the ad root already has a
// child, so a test can tell that the web side is added after it. The holder is shared by every
// page a test builds, which is how two builds come to use one web view.
class WebPage : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    host().webView().clear();
    scene_ = object::create("scene");
    root_ = scene_->add(object::create("ad root"));
    root_->add(object::create("picture"));
    openScene(scene_);
    frame();
  }
  // The calls without the "webview N: " prefix.
  std::vector<std::string> webCalls() {
    std::vector<std::string> out;
    // A call reads like "webview 1: hide": the separator is found at 9, so the text from 11 on,
    // "hide", is kept. The first match is the prefix's own, so an address later in the call stays
    // whole.
    for (const auto& c : host().webView().calls()) out.push_back(c.substr(c.find(": ") + 2));
    return out;
  }
  // Taps the button's place whatever state the page is in, so it also serves to show that a closed
  // or half-faded page ignores the tap.
  void tapClose(const web_page& page) { tapAt(*page.closeButton()); }
  std::shared_ptr<web_view_holder> holder_ = std::make_shared<web_view_holder>();
  // These are references of the fixture's own. Removing the ad root from the scene does not
  // release it until root_ is reset as well.
  std::shared_ptr<object> scene_, root_;
};

// Compared element by element, so the order counts: the view gets its bounds and address before it
// is shown. The top 100 rows stay free for the close button, and 100 + 754 = 854 reaches the
// bottom of the screen.
const std::vector<std::string> kOpenCalls{"bounds 0 100 480 754", "open \"https://advertiser.example/offer\"", "show"};

TEST_F(WebPage, TheWebSideLiesOverTheAdClosedWithItsCloseButtonInTheTopBand) {
  web_page page(*root_, holder_);
  auto side = page.side();
  ASSERT_TRUE(side);
  EXPECT_EQ(root_->children.back(), side) << "added last, over everything";
  EXPECT_EQ(side->identifier, "webside");
  EXPECT_FALSE(side->visible);
  EXPECT_FALSE(side->active);
  EXPECT_EQ(side->alpha, 0);
  ASSERT_EQ(side->children.size(), 2u);
  auto* white = dynamic_cast<rectangle*>(side->children[0].get());
  ASSERT_NE(white, nullptr);
  // With channels from 0 to 1, a sum of 3 is reached only when all three are 1.
  EXPECT_EQ(white->color.red + white->color.green + white->color.blue, 3);
  EXPECT_EQ(white->size.width, screenWidth);
  EXPECT_EQ(white->size.height, screenHeight);
  auto close = page.closeButton();
  EXPECT_EQ(side->children[1], close);
  // Positions are centres measured from the middle of the screen, with y growing downwards. This
  // puts the button's right edge 25 inside the screen's right edge, and the next check puts its
  // top edge 20 below the top.
  EXPECT_EQ(close->position.x, screenWidth / 2 - close->width() / 2 - 25);
  EXPECT_EQ(close->position.y, -screenHeight / 2 + close->height() / 2 + 20);
  EXPECT_EQ(webCalls(), std::vector<std::string>{"create"}) << "the view is made with the first build";
  EXPECT_FALSE(logged("button image could not be loaded")) << "close.png is the app's own picture here";
}

TEST_F(WebPage, OneWebViewServesEveryBuildOfATemplate) {
  {
    web_page first(*root_, holder_);
    // The first page goes at the end of this block, after its root was deactivated. The view has
    // to outlive it in the holder for the second build to find it.
    root_->deactivate();
  }
  auto second = scene_->add(object::create("second build"));
  web_page page(*second, holder_);
  page.open("https://advertiser.example/offer");
  const std::vector<std::string> calls = webCalls();
  // The log was last cleared in SetUp, so the count covers both builds and the open.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "create"), 1);
  EXPECT_EQ(host().webView().live(), 1);
}

TEST_F(WebPage, OpenFadesInAndShowsTheViewBelowTheBandCloseHidesAllAtOnce) {
  web_page page(*root_, holder_);
  // Drops the "create" logged by the constructor, so that the log can be compared whole with
  // kOpenCalls.
  host().webView().clear();
  ASSERT_TRUE(page.open("https://advertiser.example/offer"));
  EXPECT_EQ(webCalls(), kOpenCalls);
  auto side = page.side();
  EXPECT_TRUE(side->visible);
  EXPECT_TRUE(side->active);
  EXPECT_TRUE(page.closeButton()->active);
  runMs(300);
  EXPECT_GT(side->alpha, 0);
  EXPECT_LT(side->alpha, 1);
  // 300 + 320 = 620 ms, just past the fade's 600, so the frame that ends it has run.
  runMs(320);
  EXPECT_EQ(side->alpha, 1) << "in over 600 ms";
  EXPECT_TRUE(host().webView().anyShown());

  host().webView().clear();
  tapClose(page);
  EXPECT_FALSE(side->visible) << "no fade out";
  EXPECT_FALSE(side->active);
  EXPECT_FALSE(page.isOpen());
  EXPECT_EQ(webCalls(), std::vector<std::string>{"hide"});
  EXPECT_FALSE(host().webView().anyShown());
  host().webView().clear();
  tapClose(page);
  EXPECT_TRUE(webCalls().empty()) << "a closed page's button takes no taps";

  ASSERT_TRUE(page.open("https://advertiser.example/offer"));
  // Read before any frame runs: alpha was 1 when the page closed, so open itself must set it back
  // to 0.
  EXPECT_EQ(side->alpha, 0) << "opening again fades in from the start";
  runMs(620);
  EXPECT_EQ(side->alpha, 1);
}

TEST_F(WebPage, TheAdRootsDeactivationAndReleaseCloseThePage) {
  {
    web_page page(*root_, holder_);
    page.open("https://advertiser.example/offer");
    // Stops in the middle of the fade, so the deactivation also has to deal with a tween that is
    // still running.
    runMs(100);
    host().webView().clear();
    root_->deactivate();
    EXPECT_EQ(webCalls(), std::vector<std::string>{"hide"});
    EXPECT_FALSE(page.side()->visible);
  }
  auto second = scene_->add(object::create("second build"));
  web_page page(*second, holder_);
  page.open("https://advertiser.example/offer");
  host().webView().clear();
  // The scene's reference goes here and the test's own on the next line. No deactivate is called,
  // so the hide must come from the release itself.
  second->removeSelf();
  second.reset();
  frame();
  EXPECT_EQ(webCalls(), std::vector<std::string>{"hide"}) << "released without a deactivation";
}

TEST_F(WebPage, AnOlderBuildReleasedLateLeavesTheNewerBuildsViewShown) {
  auto old = std::make_unique<web_page>(*root_, holder_);
  old->open("https://advertiser.example/offer");
  root_->deactivate();
  auto second = scene_->add(object::create("second build"));
  web_page page(*second, holder_);
  page.open("https://advertiser.example/offer");
  // Forgets the older build's hide and the newer one's open. Any call after this would come from
  // releasing the old root, and a hide would blank the view both builds share.
  host().webView().clear();
  root_->removeSelf();
  root_.reset();
  frame();
  EXPECT_EQ(webCalls(), std::vector<std::string>{});
  EXPECT_TRUE(host().webView().anyShown());
}

TEST_F(WebPage, TheQuizVariantClosesOnlyWhenFullyFadedIn) {
  web_page page(*root_, holder_, {.fadeInMs = 800, .closeOnlyWhenShown = true});
  page.open("https://advertiser.example/quiz");
  runMs(400);
  host().webView().clear();
  tapClose(page);
  EXPECT_TRUE(page.isOpen()) << "half faded in: the close button waits";
  EXPECT_TRUE(webCalls().empty());
  // 400 + 300 = 700 ms: past the default 600 but short of 800, so this fails if fadeInMs is
  // ignored. The next 150 ms pass the end.
  runMs(300);
  EXPECT_LT(page.side()->alpha, 1) << "800 ms, not 600";
  runMs(150);
  EXPECT_EQ(page.side()->alpha, 1);
  tapClose(page);
  EXPECT_FALSE(page.isOpen());
  EXPECT_EQ(webCalls(), std::vector<std::string>{"hide"});
}

TEST_F(WebPage, APressableWebSideIsAFocusable) {
  web_page page(*root_, holder_, {.pressable = true});
  EXPECT_NE(dynamic_cast<focusable*>(page.side().get()), nullptr);
  EXPECT_EQ(page.side()->identifier, "webside");
}

TEST_F(WebPage, AnEmptyOrNonWebAddressOpensNothing) {
  web_page page(*root_, holder_);
  struct Case {
    const char* address;
    const char* line;
  };
  // An empty address is only a warning. The others are errors: two foreign schemes, an https
  // address with no host, and one with a space in it.
  const Case cases[] = {
      {"", "WARNING: in-ad web page: no address, nothing opened"},
      {"file:///data/settings.json", "ERROR: in-ad web page refused: not an http or https address: file:///data/"},
      {"javascript:alert(1)", "ERROR: in-ad web page refused: not an http or https address: javascript"},
      {"https://", "ERROR: in-ad web page refused"},
      {"https://a.example/x y", "ERROR: in-ad web page refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // Both logs are emptied for each case, so a line or call left by an earlier address cannot
    // decide this one.
    clearLog();
    host().webView().clear();
    EXPECT_FALSE(page.open(c.address));
    EXPECT_TRUE(webCalls().empty()) << "the web view never sees it";
    EXPECT_FALSE(page.side()->visible);
    EXPECT_FALSE(page.side()->active);
    EXPECT_TRUE(logged(c.line));
  }
}

}  // namespace
}  // namespace zt::adkit

// The web view bounds rule: a table over letterbox fits and bands, and the placing of a real
// (logged) web view from the screen globals, including a screen that has no fit yet.
#include <limits>

#include "framework/adkit/web_bounds.h"
#include "framework/core/globals.h"
#include "tests/testkit/framework_test.h"

namespace zt::adkit {
namespace {

// The fit holds the offset in pixels, the units per pixel for x and y, and the size in units.
// Units are divided by the scale to get pixels: a band of 100 at 2/3 gives y = 150, and 854 units
// give 1281, less the band 1131. In the letterboxed case y is 12 + 100 / 0.5 = 212.
TEST(WebViewBounds, CoversTheScreenBelowTheBand) {
  struct Case {
    const char* what;
    web_fit fit;
    double band;
    web_bounds expected;
  };
  const double twoThirds = 2.0 / 3.0;
  const Case cases[] = {
      {"720x1281, ads", {0, 0, twoThirds, twoThirds, 480, 854}, kAdWebBand, {0, 150, 720, 1131}},
      {"720x1281, premium page", {0, 0, twoThirds, twoThirds, 480, 854}, kPremiumWebBand, {0, 90, 720, 1191}},
      {"480x854, one pixel per unit", {0, 0, 1, 1, 480, 854}, 100, {0, 100, 480, 754}},
      {"letterboxed: the offset moves the view", {30, 12, 0.5, 0.5, 480, 800}, 100, {30, 212, 960, 1400}},
      {"scales differ by axis", {0, 0, 0.5, 0.25, 480, 854}, 60, {0, 240, 960, 3176}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<web_bounds> b = webViewBounds(c.fit, c.band);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->x, c.expected.x, 1e-9);
    EXPECT_NEAR(b->y, c.expected.y, 1e-9);
    EXPECT_NEAR(b->width, c.expected.width, 1e-9);
    EXPECT_NEAR(b->height, c.expected.height, 1e-9);
  }
  // Either axis alone must be enough to refuse the fit. NaN needs care, because a test for "zero
  // or less" is false for it.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const web_fit fit : {web_fit{0, 0, 0, 0, 480, 854}, web_fit{0, 0, 1, 0, 480, 854},
                            web_fit{0, 0, -1, 1, 480, 854}, web_fit{0, 0, nan, 1, 480, 854}})
    EXPECT_FALSE(webViewBounds(fit, 100)) << "no division by a scale that is not positive";
}

class PlaceWebView : public testkit::FrameworkTest {};

TEST_F(PlaceWebView, TheViewGetsTheRuleOnTheScreenGlobals) {
  auto view = host().webView().createWebView();
  fitSurface(720, 1281);
  // The expected pixel numbers hold only for this fit: 1281 pixels at 2/3 of a unit are 854 units.
  ASSERT_DOUBLE_EQ(screenHeight, 854);
  // Creating and fitting may have logged calls of their own; clearing the log makes entries 0 and
  // 1 the two placements.
  host().webView().clear();
  placeWebView(*view, kAdWebBand);
  placeWebView(*view, kPremiumWebBand);
  ASSERT_EQ(host().webView().calls().size(), 2u);
  EXPECT_NE(host().webView().calls()[0].find("bounds 0 150 720 1131"), std::string::npos)
      << host().webView().calls()[0];
  EXPECT_NE(host().webView().calls()[1].find("bounds 0 90 720 1191"), std::string::npos) << host().webView().calls()[1];

  host().webView().clear();
  // Takes the fit away. The placing must then log a warning and make no call at all, rather than
  // send bounds computed from an empty scale.
  layoutScale = {};
  placeWebView(*view, kAdWebBand);
  EXPECT_TRUE(host().webView().calls().empty()) << "without a fit the view stays where it was";
  EXPECT_TRUE(logged("WARNING: web view not placed: the screen has no layout scale yet"));
}

}  // namespace
}  // namespace zt::adkit

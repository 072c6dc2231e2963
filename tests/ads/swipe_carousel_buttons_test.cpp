// The swipe carousels' buttons, flags and in-ad web page, built in-process from packages made
// here: which flag values remove what, travelling, still and fixed buttons, taps through the
// host (where the open web view takes its own), the dial rule and the web address rule, and
// the end of an ad.
#include "tests/ads/swipe_carousel_fixture.h"

namespace zt::carousel::swipe_test {
namespace {

// Each test takes the complete settings of `mainValues`, changes the keys under study, builds the
// ad and reads the result from the node tree and from the call records of the host's dialler and
// web view. `build` ends the previous ad and empties both records, so counts such as `webOpens()`
// start at zero for each case. Taps go through the host, where an open web view can take them,
// while `swipe` hands the gesture straight to the ad. The button constants repeat `webCallPosY`,
// `webPosX` and `callPosX` from `mainValues` and must change with them.
constexpr double kW = 480, kH = 854, kButtonY = 284.45, kWebX = -160, kCallX = 0;

TEST_F(SwipeCarousel, FlagValuesDecideWhatIsShown) {
  struct Case {
    const char* what;
    const char* md5;
    const char* key;
    const char* value;
    int calls, webs;  // travelling buttons
    bool fixed, bg2, logo;
  };
  // Each row overrides a single key. The first writes `bg` with the value it already has, so it
  // shows the unchanged settings. The last two put a key back that `mainValues` leaves out for the
  // twin, and its "false" must have no effect.
  const Case cases[] = {
      {"all \"true\"", kMainMd5, "bg", "bg.jpg", 4, 4, false, true, true},
      {"callavailable \"false\"", kMainMd5, "callavailable", "false", 0, 4, false, true, true},
      {"callavailable \"maybe\": set only by \"true\"", kMainMd5, "callavailable", "maybe", 0, 4, false, true, true},
      {"callavailable \"True\"", kMainMd5, "callavailable", "True", 0, 4, false, true, true},
      {"webavailable \"false\"", kMainMd5, "webavailable", "false", 4, 0, false, true, true},
      {"bg2available \"false\"", kMainMd5, "bg2available", "false", 4, 4, false, false, true},
      {"logoavailable \"false\"", kMainMd5, "logoavailable", "false", 4, 4, false, true, false},
      {"webcallmove \"false\": one of each, fixed", kMainMd5, "webcallmove", "false", 0, 0, true, true, true},
      {"webcallmove \"maybe\": travelling buttons", kMainMd5, "webcallmove", "maybe", 4, 4, false, true, true},
      {"twin: logoavailable is not its key", kStraightMd5, "logoavailable", "false", 4, 4, false, true, true},
      {"twin: webcallmove is not its key", kStraightMd5, "webcallmove", "false", 4, 4, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json v = mainValues(4, std::string(c.md5) == kStraightMd5);
    v[c.key] = c.value;
    ASSERT_TRUE(build(c.md5, mainPackage(v)));
    // The trailing space matters: the prefix "call " counts "call 1" to "call 4" but not the fixed
    // button, which is named plain "call".
    EXPECT_EQ(countNamed("call "), c.calls);
    EXPECT_EQ(countNamed("web "), c.webs);
    EXPECT_EQ(node("call") != nullptr, c.fixed);
    EXPECT_EQ(node("web") != nullptr, c.fixed);
    EXPECT_EQ(node("bg2") != nullptr, c.bg2);
    EXPECT_EQ(node("logo") != nullptr, c.logo);
    if (c.logo) {
      EXPECT_EQ(node("logo")->position.y, -kH / 2 + 80);
    }
    if (c.fixed) {
      EXPECT_EQ(node("call")->position.x, kCallX);
      // Fixed buttons ignore `webCallPosY`: with a height of 854 they sit at 427 - 33.33 = 393.67,
      // not at 284.45.
      EXPECT_NEAR(node("call")->position.y, kH / 2 - 60 / 1.8, 1e-9);
      EXPECT_EQ(node("web")->position.x, kWebX);
    }
    // The other tests reach the web page as child 1 of the root, so this order has to hold.
    EXPECT_EQ(root_->children.at(1)->identifier, "webside");
    EXPECT_EQ(root_->children.back()->identifier, "gesture") << "over the web page too";
  }
}

TEST_F(SwipeCarousel, TravellingButtonsGoWithTheirItemsStillOnesNever) {
  struct Case {
    const char* what;
    const char* direction;
    const char* move;
    double fx, fy;
    double waitCallX, waitWebX, waitY;  // item 2's buttons before the slide
    double outDx, outDy;                // item 1's buttons afterwards, from their rest
  };
  // Waiting places are not simply the resting place moved by one screen. In upDown the buttons
  // wait at y = -854, not at 284.45 - 854. In rightLeft the call button waits at 2 * 480 - 160 =
  // 800 and the web button at 480 - 160 = 320, so both derive from the web button's x. In the
  // still row item 2's buttons stay at -854 even after the slide.
  const Case cases[] = {
      {"upDown, finger down", "upDown", "true", 0, 0.8, kCallX, kWebX, -kH, 0, kH},
      {"rightLeft, finger right", "rightLeft", "true", 0.8, 0, 2 * kW + kWebX, kW + kWebX, kButtonY, kW, 0},
      {"upDown, still", "upDown", "maybe", 0, 0.8, kCallX, kWebX, -kH, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json v = mainValues(4);
    v["direction"] = c.direction;
    v["webcallmove"] = c.move;
    ASSERT_TRUE(build(kMainMd5, mainPackage(v)));
    EXPECT_EQ(node("call 1")->position.x, kCallX);
    EXPECT_EQ(node("web 1")->position.y, kButtonY);
    EXPECT_EQ(node("call 2")->position.x, c.waitCallX);
    EXPECT_EQ(node("web 2")->position.x, c.waitWebX);
    EXPECT_EQ(node("call 2")->position.y, c.waitY);
    swipe(c.fx, c.fy);
    // Just longer than the 700 ms `animTime`, so the exact comparisons below see finished
    // positions.
    runMs(760);
    EXPECT_EQ(itemAt(0, 4), 2);
    EXPECT_EQ(node("call 1")->position.x, kCallX + c.outDx);
    EXPECT_EQ(node("web 1")->position.x, kWebX + c.outDx);
    EXPECT_EQ(node("call 1")->position.y, kButtonY + c.outDy);
    const bool moves = std::string(c.move) == "true";
    // Compared with `moves` rather than expected true, so the still row also proves that item 2's
    // buttons did not arrive.
    EXPECT_EQ(node("call 2")->position.x == kCallX && node("call 2")->position.y == kButtonY, moves);
    EXPECT_EQ(node("web 2")->position.x == kWebX && node("web 2")->position.y == kButtonY, moves);
    EXPECT_EQ(node("call 2")->rotate.z, 0) << "buttons never turn";
  }
}

TEST_F(SwipeCarousel, FixedButtonsDialOnceAndOpenOncePerTapWhicheverItemIsShown) {
  nlohmann::json v = mainValues(4);
  v["webcallmove"] = "false";
  ASSERT_TRUE(build(kMainMd5, mainPackage(v)));
  runMs(4100);  // the hint is gone
  // The dialler's record is not cleared between rounds, so a size equal to `shown` means each tap
  // added exactly one call.
  for (int shown = 1; shown <= 3; ++shown) {
    SCOPED_TRACE("item " + std::to_string(shown));
    hostTap(*node("call"));
    ASSERT_EQ(host().dialer().calls().size(), static_cast<size_t>(shown));
    EXPECT_NE(host().dialer().calls().back().find("+0001234"), std::string::npos) << "by the dial rule";
    swipe(0, 0.8);
    runMs(760);
  }
  EXPECT_EQ(webOpens(), 0);
  hostTap(*node("web"));
  EXPECT_EQ(webOpens(), 1);
  EXPECT_TRUE(webShown());
}

TEST_F(SwipeCarousel, TapsInsideTheOpenWebViewDialNothing) {
  for (const char* move : {"false", "true"}) {
    SCOPED_TRACE(std::string("webcallmove ") + move);
    nlohmann::json v = mainValues(4);
    v["webcallmove"] = move;
    ASSERT_TRUE(build(kMainMd5, mainPackage(v)));
    // Fixed buttons have plain names, travelling ones carry their item's number.
    const bool fixed = std::string(move) == "false";
    object& call = *node(fixed ? "call" : "call 1");
    object& web = *node(fixed ? "web" : "web 1");
    hostTap(web);
    runMs(700);
    ASSERT_TRUE(webShown());
    hostTap(call);
    EXPECT_TRUE(host().dialer().calls().empty()) << "the web view takes the taps over its rectangle";
    tapAt(call);  // past the host's gate: the page still covers the button
    EXPECT_TRUE(host().dialer().calls().empty());
    // The count runs from the build, so 1 is the opening tap above and this tap added nothing.
    hostTap(web);
    EXPECT_EQ(webOpens(), 1) << "a web button under the page does not open it again";
    // Swipes still slide the items behind the page.
    swipe(0, 0.8);
    runMs(760);
    EXPECT_EQ(itemAt(0, 4), 2);
    // Its close button, in the band above the view, closes it; then the call button dials.
    hostTap(*root_->children.at(1)->children.at(1));
    EXPECT_FALSE(webShown());
    // After the swipe "call 1" has travelled a screen height down with its item, so the travelling
    // case must tap item 2's button.
    object& nowCall = *node(fixed ? "call" : "call 2");
    hostTap(nowCall);
    EXPECT_EQ(host().dialer().calls().size(), 1u);
  }
}

TEST_F(SwipeCarousel, OnlyHttpAddressesOpenAndOnlyDialableNumbersDial) {
  struct Case {
    const char* what;
    nlohmann::json weburl, phonenr;  // null: the key is left out
    bool opens;
    const char* dialled;  // nullptr: nothing reaches the dialler
  };
  // Spaces, brackets and hyphens are dropped, so "(0) 12-34" dials 01234. Other foreign characters
  // refuse the whole number: "123; reboot" is not cut down to 123. The last row holds JSON
  // numbers, and even 1234 is not dialled because it is not a string.
  const Case cases[] = {
      {"http and a number", "http://127.0.0.1:9/x", "+000 1234", true, "+0001234"},
      {"https and brackets", "https://example.com/", "(0) 12-34", true, "01234"},
      {"javascript", "javascript:x", "tel:1234", false, nullptr},
      {"unset", nullptr, nullptr, false, nullptr},
      {"empty and letters", "", "call me", false, nullptr},
      {"a file and a command", "file:///etc/passwd", "123; reboot", false, nullptr},
      {"not texts", 7, 1234, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json v = mainValues(3);
    v["webcallmove"] = "false";
    // A null row removes the key altogether, which keeps "unset" apart from the row with an empty
    // string.
    if (c.weburl.is_null())
      v.erase("weburl");
    else
      v["weburl"] = c.weburl;
    if (c.phonenr.is_null())
      v.erase("phonenr");
    else
      v["phonenr"] = c.phonenr;
    ASSERT_TRUE(build(kMainMd5, mainPackage(v)));
    runMs(300);
    // The call button goes first because an open web page would take the tap meant for it.
    hostTap(*node("call"));
    if (c.dialled) {
      ASSERT_EQ(host().dialer().calls().size(), 1u) << testing::PrintToString(logLines());
      // The search includes the quotes so that the whole number must match: without them 01234
      // would also be found inside +0001234.
      EXPECT_NE(host().dialer().calls()[0].find(std::string("\"") + c.dialled + "\""), std::string::npos)
          << host().dialer().calls()[0];
    } else {
      EXPECT_TRUE(host().dialer().calls().empty());
    }
    hostTap(*node("web"));
    EXPECT_EQ(webOpens(), c.opens ? 1 : 0);
    EXPECT_EQ(webShown(), c.opens);
    EXPECT_EQ(root_->children.at(1)->visible, c.opens);
  }
}

TEST_F(SwipeCarousel, TheEndOfTheAdClosesTheWebPage) {
  for (const char* md5 : {kMainMd5, kStraightMd5}) {
    SCOPED_TRACE(md5);
    ASSERT_TRUE(build(md5, mainPackage(mainValues(4, std::string(md5) == kStraightMd5))));
    hostTap(*node("web 1"));
    runMs(700);
    // The page has to be up first, or the hidden checks after the end would pass without proving
    // anything.
    ASSERT_TRUE(webShown());
    EXPECT_EQ(root_->children.at(1)->alpha, 1) << "faded in";
    // Cleared here so that the DEACTIVATE line can only come from the call below, not from an
    // earlier ad that `build` ended.
    clearLog();
    loader_->deactivate();
    EXPECT_TRUE(logged("----------- DEACTIVATE"));
    EXPECT_FALSE(webShown());
    EXPECT_FALSE(root_->children.at(1)->visible);
  }
}

}  // namespace
}  // namespace zt::carousel::swipe_test

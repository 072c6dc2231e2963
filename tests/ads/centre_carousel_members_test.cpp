// The main centre-item member's call and web buttons, built in-process: the number reaches
// the dialler only through the dial rule, the web page opens only http and https addresses,
// the call button under the open page dials nothing, and the ad's end closes the page.
#include "tests/ads/centre_carousel_fixture.h"

namespace zt::centre::carousel_test {
namespace {

nlohmann::json withKey(const char* key, std::optional<std::string> value) {
  nlohmann::json v = mainValues(5);
  if (value) {
    v[key] = *value;
  } else {
    v.erase(key);
  }
  return v;
}

TEST_F(CentreCarousel, TheCallButtonDialsOncePerTapOnlyWhatTheDialRuleAllows) {
  struct Case {
    std::optional<std::string> phonenr;  // none: the key is absent
    std::vector<std::string> dialled;    // per tap
    const char* logLine;
  };
  const Case cases[] = {
      {"+000 1234", {"dial: \"+0001234\""}, nullptr},
      {"(0) 123-45 #7", {"dial: \"0123457\""}, nullptr},
      {"12; rm -rf /", {}, "ERROR: not a phone number, not dialled"},
      {"tel:123", {}, "ERROR: not a phone number, not dialled"},
      {"", {}, "ERROR: not a phone number, not dialled"},
      {std::nullopt, {}, "\"phonenr\" unset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phonenr.value_or("(absent)"));
    ASSERT_TRUE(build(kMainMd5, package(withKey("phonenr", c.phonenr))));
    host().dialer().clear();
    std::shared_ptr<object> call = child("call.png");
    ASSERT_TRUE(call);
    for (int tap = 1; tap <= 2; ++tap) {
      tapAt(*call);
      runMs(50);
      std::vector<std::string> expected;
      for (int k = 0; k < tap; ++k) expected.insert(expected.end(), c.dialled.begin(), c.dialled.end());
      EXPECT_EQ(dials(), expected) << "tap " << tap;
    }
    if (c.logLine) {
      EXPECT_TRUE(logged(c.logLine));
    }
    EXPECT_TRUE(webCalls().empty()) << "the call button opens no page";
  }
}

TEST_F(CentreCarousel, TheWebButtonOpensOnlyHttpAndHttpsAddresses) {
  struct Case {
    std::optional<std::string> weburl;
    bool opens;
  };
  const Case cases[] = {{"http://127.0.0.1:8080/centre", true},
                        {"https://advertiser.example/x", true},
                        {"javascript:x", false},
                        {"file:///etc/passwd", false},
                        {"", false},
                        {std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weburl.value_or("(absent)"));
    ASSERT_TRUE(build(kMainMd5, package(withKey("weburl", c.weburl))));
    tapAt(*child("web.png"));
    runMs(700);
    object& side = *child("webside");
    if (c.opens) {
      EXPECT_EQ(webCalls(), (std::vector<std::string>{"bounds 0 100 480 754", "open \"" + *c.weburl + "\"", "show"}));
      EXPECT_TRUE(side.visible);
      EXPECT_EQ(side.alpha, 1);
    } else {
      EXPECT_TRUE(webCalls().empty());
      EXPECT_FALSE(side.visible);
    }
    EXPECT_TRUE(dials().empty());
  }
}

TEST_F(CentreCarousel, TheCallButtonUnderTheOpenPageDialsNothing) {
  ASSERT_TRUE(build(kMainMd5, package(mainValues(5))));
  std::shared_ptr<object> call = child("call.png");
  hostTap(*call);
  EXPECT_EQ(dials(), std::vector<std::string>{"dial: \"+0001234\""}) << "through the host while no page is open";
  host().dialer().clear();

  tapAt(*child("web.png"));
  runMs(100);  // mid-fade: the native view shows at once
  hostTap(*call);
  EXPECT_TRUE(dials().empty()) << "the shown web view takes the tap";
  runMs(700);
  hostTap(*call);
  tapAt(*call);  // past the host's gate: the button itself holds back while the page is open
  EXPECT_TRUE(dials().empty());

  object& side = *child("webside");
  tapAt(*side.children.back());  // the close button, in the band above the view
  runMs(50);
  EXPECT_FALSE(side.visible);
  hostTap(*call);
  EXPECT_EQ(dials(), std::vector<std::string>{"dial: \"+0001234\""}) << "once the page is closed";
}

TEST_F(CentreCarousel, TheAdsEndClosesTheOpenPage) {
  ASSERT_TRUE(build(kMainMd5, package(mainValues(5))));
  tapAt(*child("web.png"));
  runMs(700);
  host().webView().clear();
  clearLog();
  loader_->deactivate();
  EXPECT_TRUE(logged("----------- DEACTIVATE"));
  EXPECT_FALSE(child("webside")->visible);
  EXPECT_EQ(webCalls(), std::vector<std::string>{"hide"});
}

TEST_F(CentreCarousel, TheWideArcMemberHasNoButtonsAndNoPage) {
  ASSERT_TRUE(build(kWideArcMd5, package(mainValues(5))));  // its package's extra keys are not its own
  EXPECT_EQ(child("webside"), nullptr);
  EXPECT_EQ(child("call.png"), nullptr);
  loader_->deactivate();
  EXPECT_FALSE(logged("----------- DEACTIVATE"));
}

}  // namespace
}  // namespace zt::centre::carousel_test

// The web button ads built in-process from packages made here: the button's entry, pulse and
// press area, the in-ad web page opened with the ads' bounds, closed and reopened at once,
// hidden by the end of the ad while the pan and the pulse go on, the address rule, a partial
// parameter file, and the backdrop's pan by its width.
#include <string>
#include <vector>

#include "ads/web_button.h"
#include "tests/ads/card_stack_fixture.h"

namespace zt::webbutton {
namespace {

using cards::deck_test::json;
using cards::deck_test::png;
using testkit::ZipEntry;

constexpr const char* kAddress = "http://127.0.0.1:9/web-button";

nlohmann::json panningValues() {
  return {{"weburl", kAddress}, {"bg", "bg.jpg"},   {"footer", "footer.png"}, {"text", "text.png"},
          {"textY", -426.67},   {"web", "web.png"}, {"webY", 70.67}};
}
nlohmann::json stillValues() { return {{"weburl", kAddress}, {"bg", "bg.jpg"}, {"web", "web.png"}, {"webY", 339.2}}; }

// The pictures of both members (the still one ignores footer and text); `values` null: no file.
std::vector<ZipEntry> package(const nlohmann::json& values, int bgWidth = 960) {
  std::vector<ZipEntry> e{png("bg.jpg", bgWidth, 854, 30, 50, 90), png("footer.png", 480, 120, 210, 80, 0),
                          png("text.png", 400, 200, 240, 200, 15), png("web.png", 200, 80, 40, 160, 140),
                          png("close.png", 60, 60, 50, 50, 50)};
  if (!values.is_null()) e.push_back(json("settings.json", {{"values", values}}));
  return e;
}

class WebButton : public cards::deck_test::CardStack {
 protected:
  void SetUp() override {
    CardStack::SetUp();
    registerWebButtonAds();
  }
  object& web() { return *root_->children.back(); }
  object& side() { return *root_->children.at(root_->children.size() - 2); }
  object& closeButton() { return *side().children.at(1); }
  int opens() {
    int n = 0;
    for (const std::string& c : webCalls()) n += c.rfind("open \"", 0) == 0 ? 1 : 0;
    return n;
  }
  bool shown() {
    bool on = false;
    for (const std::string& c : webCalls()) {
      if (c == "show") on = true;
      if (c == "hide") on = false;
    }
    return on;
  }
  // Hidden nodes still step their own tweens and take touches: long runs draw nothing.
  void drawNothing() {
    for (auto& c : root_->children) c->visible = false;
  }
  void runUntil(double t) {
    if (now() < t) runMs(t - now());
  }
};

TEST_F(WebButton, ButtonGrowsInPulsesAndItsPressAreaFollowsItsScale) {
  struct Case {
    const char* md5;
    nlohmann::json values;
    double entryMs, top, webY;
  };
  const Case cases[] = {{kPanningMd5, panningValues(), 500, 1.15, 70.67}, {kStillMd5, stillValues(), 400, 1.10, 339.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.md5);
    ASSERT_TRUE(build(c.md5, package(c.values)));
    const double t0 = now();
    root_->children.front()->visible = false;  // the backdrop: long runs draw only the button
    const double y = 427 + c.webY;
    EXPECT_EQ(web().position.y, c.webY);
    EXPECT_EQ(web().scale.x, 0);
    EXPECT_EQ(web().alpha, 0);
    tapAt(240, y);
    EXPECT_EQ(opens(), 0) << "no press area before the entry";

    runUntil(t0 + c.entryMs + 500);
    EXPECT_GT(web().scale.x, 0.2);
    EXPECT_LT(web().scale.x, 0.8);
    tapAt(240, y);
    EXPECT_EQ(opens(), 1) << "a click during the entry opens the page";
    tapAt(closeButton());
    EXPECT_FALSE(shown());

    // The entry ends at 1; the pulse holds for 1000 ms, then grows for 1000 ms.
    runUntil(t0 + c.entryMs + 1000 + 500);
    EXPECT_EQ(web().scale.x, 1);
    tapAt(240 + 104, y);
    EXPECT_EQ(opens(), 1) << "beyond the picture at scale 1";
    runUntil(t0 + c.entryMs + 3000 - 16);
    EXPECT_NEAR(web().scale.x, c.top, 0.002);
    EXPECT_EQ(web().scale.x, web().scale.y);
    tapAt(240 + 104, y);
    EXPECT_EQ(opens(), 2) << "inside the grown press area";
    // Back to 1 in the next 1000 ms, then the next beat.
    runUntil(t0 + c.entryMs + 4000 + 500);
    EXPECT_EQ(web().scale.x, 1);
    runUntil(t0 + c.entryMs + 6000 - 16);
    EXPECT_NEAR(web().scale.x, c.top, 0.002);
  }
}

TEST_F(WebButton, PageOpensWithTheAdBoundsAndReopensShownAtOnce) {
  ASSERT_TRUE(build(kPanningMd5, package(panningValues())));
  runMs(1600);
  EXPECT_EQ(side().identifier, "webside");
  EXPECT_FALSE(side().visible);
  tapAt(web());
  // Below a band of 100 units on the 480 x 854 surface at scale 1.
  const std::vector<std::string> expected{"bounds 0 100 480 754", std::string("open \"") + kAddress + "\"", "show"};
  EXPECT_EQ(webCalls(), expected);
  EXPECT_TRUE(side().visible);
  EXPECT_TRUE(side().active);
  EXPECT_LT(side().alpha, 0.2) << "fading in";
  runMs(620);
  EXPECT_EQ(side().alpha, 1);

  tapAt(closeButton());
  EXPECT_FALSE(shown());
  EXPECT_FALSE(side().visible);
  EXPECT_FALSE(side().active);
  EXPECT_EQ(side().alpha, 1) << "closing keeps the page's alpha";
  tapAt(web());
  EXPECT_TRUE(shown());
  EXPECT_TRUE(side().visible);
  EXPECT_EQ(side().alpha, 1) << "the second opening shows the page at once";
  EXPECT_EQ(opens(), 2);
}

TEST_F(WebButton, TheEndOfTheAdHidesThePageWhileThePanAndPulseGoOn) {
  for (const char* md5 : {kPanningMd5, kStillMd5}) {
    SCOPED_TRACE(md5);
    ASSERT_TRUE(build(md5, package(std::string(md5) == kPanningMd5 ? panningValues() : stillValues())));
    runMs(1600);
    tapAt(web());
    runMs(700);
    ASSERT_TRUE(shown());
    clearLog();
    loader_->deactivate();
    EXPECT_TRUE(logged("----------- DEACTIVATE"));
    EXPECT_FALSE(shown());
    EXPECT_FALSE(side().visible);
    EXPECT_FALSE(side().active);
    const double x = root_->children.front()->position.x, scale = web().scale.x;
    runMs(800);
    EXPECT_NE(web().scale.x, scale) << "the pulse goes on";
    if (std::string(md5) == kPanningMd5) {
      EXPECT_NE(root_->children.front()->position.x, x) << "the pan goes on";
    } else {
      EXPECT_EQ(root_->children.front()->position.x, 0) << "a still backdrop";
      EXPECT_NEAR(root_->children.front()->width(), 480, 1e-9);
      EXPECT_NEAR(root_->children.front()->height(), 854, 1e-9);
    }
  }
}

TEST_F(WebButton, OnlyHttpAddressesOpenAndAPresentFileWithoutOneOpensNothing) {
  struct Case {
    const char* what;
    nlohmann::json weburl;  // null: left out; "no file": no parameter file at all
    bool noFile;
    const char* opened;  // nullptr: nothing opens
    const char* logLine;
  };
  const Case cases[] = {
      {"loopback http", kAddress, false, kAddress, nullptr},
      {"https", "https://example.com/x", false, "https://example.com/x", nullptr},
      {"javascript", "javascript:x", false, nullptr, "ERROR: in-ad web page refused"},
      {"a file", "file:///etc/passwd", false, nullptr, "ERROR: in-ad web page refused"},
      {"empty", "", false, nullptr, "no address"},
      {"not a text", 7, false, nullptr, "\"weburl\""},
      {"left out of a present file", nullptr, false, nullptr, "\"weburl\""},
      {"no file: the advertiser's address", nullptr, true, kDefaultWebUrl, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json v = panningValues();
    if (c.weburl.is_null())
      v.erase("weburl");
    else
      v["weburl"] = c.weburl;
    clearLog();
    ASSERT_TRUE(build(kPanningMd5, package(c.noFile ? nlohmann::json() : v)));
    root_->children.front()->visible = false;
    runMs(1600);
    tapAt(web());
    EXPECT_EQ(opens(), c.opened ? 1 : 0);
    EXPECT_EQ(shown(), c.opened != nullptr);
    EXPECT_EQ(side().visible, c.opened != nullptr);
    if (c.opened) {
      EXPECT_EQ(webCalls().at(1), std::string("open \"") + c.opened + "\"");
    }
    if (c.logLine) {
      EXPECT_TRUE(logged(c.logLine)) << testing::PrintToString(logLines());
    }
  }
}

TEST_F(WebButton, APartialFileGivesBuiltInNumbersAndPlaceholdersWithLogLines) {
  nlohmann::json v = panningValues();
  v.erase("textY");
  v.erase("webY");
  v.erase("footer");
  clearLog();
  ASSERT_TRUE(build(kPanningMd5, package(v)));
  EXPECT_EQ(root_->children.at(2)->position.y, -426.67);
  EXPECT_EQ(web().position.y, 70.67);
  for (const char* key : {"\"textY\"", "\"webY\"", "\"footer\""}) {
    EXPECT_TRUE(logged(key)) << key;
  }
  // The footer without a name is the grey full-screen placeholder, on the bottom edge.
  object& footer = *root_->children.at(1);
  EXPECT_EQ(footer.width(), 480);
  EXPECT_EQ(footer.height(), 854);
  EXPECT_EQ(footer.position.y, 0);
}

TEST_F(WebButton, TheBackdropPansByAThirdOfItsWidthInThreeLegs) {
  struct Case {
    int width;
    double out, across;  // the ends of the first and second legs
  };
  // Two screens wide: a third of a screen each way; three screens wide: it stands still.
  for (const Case& c : {Case{960, -160, 160}, Case{1440, 0, 0}}) {
    SCOPED_TRACE(c.width);
    ASSERT_TRUE(build(kPanningMd5, package(panningValues(), c.width)));
    object& bg = *root_->children.front();
    const double t0 = now();
    EXPECT_NEAR(bg.position.x, 0, 0.01);
    drawNothing();
    runUntil(t0 + 5000);
    EXPECT_NEAR(bg.position.x, c.out / 2, c.out == 0 ? 0.01 : 2);
    if (c.out == 0) continue;
    runUntil(t0 + 10000);
    EXPECT_NEAR(bg.position.x, c.out, 0.05);
    runUntil(t0 + 30000);
    EXPECT_NEAR(bg.position.x, c.across, 0.05);
    runUntil(t0 + 40000);
    EXPECT_NEAR(bg.position.x, 0, 0.05);
  }
}

}  // namespace
}  // namespace zt::webbutton

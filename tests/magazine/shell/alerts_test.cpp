// Push alerts: the intake of the host's pending payloads (while running, after a pause,
// payloads that are no alerts, a user-opened one before the view), the banner's timing and
// line sizes, its flight line drawn as markup, and screenshots of the banner.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/widgets/scrollable.h"
#include "host/common/phone_standins.h"
#include "magazine/shell/magazine.h"
#include "tests/magazine/shell/tracking_fixture.h"

namespace zt {
namespace {

using json = nlohmann::json;
using testkit::alertPayload;
using Tracking = testkit::Tracking;

TEST_F(Tracking, ThreePayloadsShowTheLastFirstAndTheNextBanner5500MsAfterTheDismissingPress) {
  makeShell(std::nullopt);
  host::HostPush& push = *static_cast<host::HostPush*>(host::platform().push);
  for (const char* flight : {"first", "second", "third"}) push.deliver(alertPayload(flight), false);
  // The arrival callback ran once per payload: the first took all three.
  ASSERT_TRUE(shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: first");
  EXPECT_TRUE(logged("Data size: 1"));

  // Now three at once, as after start-up.
  shell->notification()->removeSelf();
  flight_tracking::for_tests::clearAlerts(*shell);
  for (const char* flight : {"first", "second", "third"}) {
    push.setArrivalCallback({});
    push.deliver(alertPayload(flight), false);
  }
  clearLog();
  shell->takePushData(false);
  EXPECT_TRUE(logged("Data size: 3"));
  ASSERT_TRUE(shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: third");
  ASSERT_EQ(shell->alertsQueue().size(), 2u);
  EXPECT_EQ(shell->alertsQueue().front().value("openedByUser", true), false);

  object* banner = shell->notification().get();
  EXPECT_DOUBLE_EQ(banner->position.y, -screenHeight / 2 - 52);
  virtualMs(500);
  EXPECT_DOUBLE_EQ(banner->position.y, -screenHeight / 2 + 52);
  virtualMs(1000);
  EXPECT_DOUBLE_EQ(banner->position.y, -screenHeight / 2 + 52) << "it stays until a press";

  press(240, 700);  // anywhere on the screen
  release(240, 700);
  const double pressed = now();
  press(240, 700);  // a second press while it waits changes nothing
  release(240, 700);
  while (now() < pressed + 5500 - 16) {
    driver.frame();
    ASSERT_EQ(shell->notification().get(), banner) << now() - pressed;
  }
  virtualMs(32);
  ASSERT_TRUE(shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: second");
  EXPECT_DOUBLE_EQ(shell->notification()->position.y, -screenHeight / 2 - 52 + 0) << "just starting to slide in";
}

TEST_F(Tracking, PayloadsThatArriveWhilePausedWaitForTheResumeAndTheLastShowsFirst) {
  makeShell(std::nullopt);
  host::HostPush& push = *static_cast<host::HostPush*>(host::platform().push);
  scene::instance().pause();  // what the host's pause reaches
  for (const char* flight : {"first", "second", "third"}) push.deliver(alertPayload(flight), false);
  frame();
  EXPECT_FALSE(shell->notification()) << "a paused app takes nothing";
  EXPECT_EQ(push.pendingCount(), 3u);
  EXPECT_FALSE(anyLogLineHas("Data size"));

  scene::instance().resume();
  EXPECT_TRUE(logged("Data size: 3")) << "the resume takes them in one list";
  EXPECT_FALSE(logged("Data size: 1"));
  ASSERT_TRUE(shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: third");
  ASSERT_EQ(shell->alertsQueue().size(), 2u);
  EXPECT_EQ(shell->alertsQueue().front().at("details").at("flightText"), "second");

  // Running again: an arrival shows at once.
  flight_tracking::for_tests::clearAlerts(*shell);
  push.deliver(alertPayload("fourth"), false);
  ASSERT_TRUE(shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: fourth");
}

TEST_F(Tracking, PayloadsThatAreNoAlertsAreSkippedAndAnAlertWithoutAFlightLineShowsNothing) {
  makeShell(std::nullopt);
  host::HostPush& push = *static_cast<host::HostPush*>(host::platform().push);
  push.setArrivalCallback({});
  for (const char* p : {"not json", "[1]", R"({"details": {"flightText": "no alert"}})",
                        R"({"alert": 1, "details": "wrong type"})", R"({"alert": 1, "details": {"flightText": 5}})"})
    push.deliver(p, false);
  shell->takePushData(false);
  EXPECT_TRUE(logged("Data size: 5"));
  EXPECT_TRUE(logged("not json"));
  EXPECT_FALSE(shell->notification());
  EXPECT_EQ(shell->alertsQueue().size(), 1u) << "two alerts were queued, the first shown one dropped";
  shell->initAlertQueue();
  EXPECT_FALSE(shell->notification());
  EXPECT_TRUE(shell->alertsQueue().empty());
}

TEST_F(Tracking, AUserOpenedPayloadBeforeTheViewRetriesOnceAfter500Ms) {
  makeShell(std::nullopt);
  host::HostPush& push = *static_cast<host::HostPush*>(host::platform().push);
  push.deliver(json{{"alert", 1}, {"details", {{"flightText", "BT 101"}}}}.dump(), true);
  ASSERT_FALSE(shell->alertsQueue().empty() && !shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: BT 101");
  EXPECT_EQ(shell->anim.animations(), 1u) << "the retry waits on the root";
  virtualMs(480);
  buildStrip(false);  // the view comes just before the retry
  const double before = shell->carousel->selected();
  virtualMs(40);
  EXPECT_NE(shell->carousel->selected(), before) << "the retry brought the my flight page forward";
  EXPECT_EQ(shell->anim.animations(), 0u) << "no third run";
}

TEST_F(Tracking, BannerLinesShrinkToTheirBoxes) {
  struct Case {
    double measured, size, maxWidth, fitWidth, expected;
  };
  for (const Case& c : {Case{400, 34, 340, 360, 30}, Case{336, 34, 340, 360, 34},
                        // Past the limit but within the 360 wide fit: the line never grows past its size.
                        Case{337, 34, 340, 360, 34}, Case{345, 34, 340, 360, 34}, Case{356, 34, 340, 360, 34},
                        Case{357, 34, 340, 360, 33}, Case{296, 24, 300, 300, 24}, Case{396, 24, 300, 300, 18},
                        Case{500, 32, 340, 340, 21}})
    EXPECT_EQ(magazine::fittedTextSize(c.measured, c.size, c.maxWidth, c.fitWidth), c.expected)
        << c.measured << " at " << c.size;
}

TEST_F(Tracking, TheBannersFlightLineIsMarkupItsOtherTextsPlainAndItDrawsOverTheTopInAScreenshot) {
  EXPECT_EQ(string::markupEscaped("<b>A&B</b> > 1"), "&lt;b&gt;A&amp;B&lt;/b&gt; &gt; 1");
  makeShell(std::nullopt);
  if (shell->splash) shell->splash->visible = false;  // the banner over the plain background
  host::HostPush& push = *static_cast<host::HostPush*>(host::platform().push);
  push.deliver(json{{"alert", 1},
                    {"details", {{"flightText", "<b>NV 101</b> Valmora"}, {"remarkText", "Gate <open> & go"}}},
                    {"time", "12:05"}}
                   .dump(),
               false);
  ASSERT_TRUE(shell->notification());
  // The backend bolds the flight number in the flight line; the remark and the time go in
  // as plain text.
  std::vector<std::string> lines;
  for (const auto& child : shell->notification()->children)
    if (const auto* line = dynamic_cast<const text_block*>(child.get())) lines.push_back(line->string);
  EXPECT_EQ(lines, (std::vector<std::string>{"<b>NV 101</b> Valmora", "Gate &lt;open&gt; &amp; go", "12:05"}));
  virtualMs(600);
  const std::string shot = testkit::testOutputPath("tracking_banner.png");
  ASSERT_TRUE(host().screenshot(shot)) << shot;
  // The banner covers the top 100 px; below it the black background.
  const auto inside = pixel(20, 50);
  const auto below = pixel(20, 300);
  EXPECT_NE(inside, below);
  EXPECT_EQ(below, (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(Tracking, ABoldFlightNumberDrawsHeavierAndNoTagShows) {
  makeShell(std::nullopt);
  if (shell->splash) shell->splash->visible = false;
  host::HostPush& push = *static_cast<host::HostPush*>(host::platform().push);
  // The white ink of the flight line alone, on the banner's top 100 rows.
  struct Ink {
    int pixels = 0, left = 1 << 30, right = -1;
    int width() const { return right - left + 1; }
  };
  auto draw = [&](const std::string& flightText) {
    if (shell->notification()) shell->notification()->removeSelf();
    flight_tracking::for_tests::clearAlerts(*shell);
    push.deliver(json{{"alert", 1}, {"details", {{"flightText", flightText}}}}.dump(), false);
    virtualMs(600);
    const std::vector<uint8_t> rgba = surfacePixels();
    const int w = static_cast<int>(screenWidth);
    Ink ink;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        if (std::min({p[0], p[1], p[2]}) < 200) continue;
        ++ink.pixels;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
    return ink;
  };
  const Ink plain = draw("NV 101");
  const Ink bold = draw("<b>NV 101</b>");
  const Ink tags = draw("&lt;b&gt;NV 101&lt;/b&gt;");  // the tags written out as text
  ASSERT_GT(plain.pixels, 0);
  EXPECT_GT(bold.pixels, plain.pixels * 11 / 10) << "the bold run is drawn in the regular face";
  EXPECT_NEAR(bold.width(), plain.width(), plain.width() / 8.0) << "no tag takes room";
  EXPECT_GT(tags.width(), bold.width() * 3 / 2);
}

}  // namespace
}  // namespace zt

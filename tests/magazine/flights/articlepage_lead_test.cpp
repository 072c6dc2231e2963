// The lead page: building over the fallback feeds, the day-phase cross-fade, the clock's
// minute and its two forms, the home weather and its fades, the emergency ticker's passes,
// the tracked flight's summary in both languages and directions, and, inside the real
// magazine view, the summary's tap, the settings icon, the cache's refresh period and
// screenshots at 1080 x 1920.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/core/draw_path.h"
#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/main.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/html_text.h"
#include "framework/draw/text.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/carousel_vertical.h"
#include "magazine/components.h"
#include "magazine/flights/articlepage_lead.h"
#include "magazine/flights/flight_times.h"
#include "magazine/flights/home_feed.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"
#include "platform/platform.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/screenshot.h"

namespace zt {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Minutes since midnight on the local clock, the unit formatClock and home_feed::dayPhase are
// given here.
int nowMinutes() { return flight_times::clockOf(flight_times::localNow()).minutes(); }
std::string clockIn(int minutes) { return flight_times::formatClock(nowMinutes() + minutes); }

// Every text a subtree shows: the markup of its text blocks and the lines of its text nodes.
void collectTexts(const object& node, std::vector<std::string>& out) {
  // Blocks are collected with their markup and entities, so expected strings carry them too, as in
  // "Gate : <b>5</b>".
  if (const auto* block = dynamic_cast<const text_block*>(&node)) out.push_back(block->string);
  if (const auto* line = dynamic_cast<const text*>(&node)) out.push_back(line->content);
  for (const auto& child : node.children) collectTexts(*child, out);
}
// A null node gives an empty list, so a page without a summary can be asked for its texts as well.
std::vector<std::string> textsOf(const object* node) {
  std::vector<std::string> out;
  if (node) collectTexts(*node, out);
  return out;
}
// Compares whole strings, not parts: finding "Valmora" proves that the rest of the stopover's name
// was cut off.
bool has(const std::vector<std::string>& texts, const std::string& want) {
  return std::find(texts.begin(), texts.end(), want) != texts.end();
}

// The gate is stored as "G05" and expected on the page as 5, without its letter and leading zero.
json departure(std::string timeorder) {
  return json{
      {"id", 1},
      {"direction", "D"},
      {"timeorder", std::move(timeorder)},
      {"stopovers", json::array({{{"name_ee", "Valmora - Aldric Lennujaam"}, {"name_en", "Valmora - Aldric"}}})},
      {"gates", "G05"}};
}

// The fallback documents of the resources: a copy in the documents folder (left there by an
// earlier process of the same id) would come first.
json fallback(const char* name) {
  // A copy that does not exist is no error; remove then just returns false.
  fs::remove(fs::path(testkit::headless().options().documentsRoot) / name);
  return jsonfile::open(name).json;
}

// The page alone in a scene over a shell root off the scene, its feeds from the fallback files.
class LeadPage : public testkit::FrameworkTest {
 protected:
  // Prepares the shell and its feeds but no page, so a test can still change a feed, set the
  // language or track a flight before it calls build().
  void SetUp() override {
    FrameworkTest::SetUp();
    registerMagazineComponents();
    shell = magazine::create();
    feed_store::for_tests::setContent(shell->home, fallback("home.json"));
    feed_store::for_tests::setContent(shell->articles, fallback("articles.json"));
    // The tests erase keys from these documents, and nlohmann's erase by key throws on anything
    // but an object.
    ASSERT_TRUE(shell->home.json.is_object());
    ASSERT_TRUE(shell->articles.json.is_object());
  }
  // The scene goes first and the shell last, all before the base fixture's own teardown.
  void TearDown() override {
    root.reset();
    page.reset();
    shell.reset();
    FrameworkTest::TearDown();
  }
  // Creates the page by its registered name and draws one frame, so animations have already taken
  // their first step when a test looks. It may run again over the same shell once root and page
  // are released.
  void build() {
    auto made = createComponent("magazine/articlepage_lead", {std::static_pointer_cast<object>(shell)});
    page = std::dynamic_pointer_cast<articlepage_lead>(made);
    ASSERT_TRUE(page);
    root = object::create("root");
    root->add(page);
    openScene(root);
    frame();
  }
  std::vector<std::string> summary() const { return textsOf(page->flightinfo.get()); }

  std::shared_ptr<magazine> shell;
  std::shared_ptr<articlepage_lead> page;
  std::shared_ptr<object> root;
};

TEST_F(LeadPage, BuiltInOrderWithTheLogoTheClockTheWeatherAndTheSettingsIcon) {
  // The fallback feed carries a notice, which would put the ticker in the logo's place.
  shell->articles.json.erase("emergency");
  build();
  EXPECT_EQ(page->identifier, "articlepage_lead");
  EXPECT_DOUBLE_EQ(page->size.width, screenWidth);
  EXPECT_EQ(page->children.front(), page->background);
  EXPECT_EQ(page->children.back(), page->settingsIcon) << "the settings icon stays on top";
  ASSERT_TRUE(page->logo);
  EXPECT_TRUE(page->logo->visible);
  // Scene coordinates start at the screen's centre, so -screenHeight / 2 is the top edge. For a
  // height of 800 the logo stands at -400 + 340 + 40 = -20.
  EXPECT_DOUBLE_EQ(page->logo->position.y.get(), -screenHeight / 2 + 0.425 * screenHeight + 40);
  EXPECT_FALSE(page->emergency());
  ASSERT_TRUE(page->time);
  EXPECT_EQ(page->time->string, flight_times::formatClock(nowMinutes()));
  EXPECT_DOUBLE_EQ(page->time->top(), -screenHeight / 2) << "the clock hangs from the top edge";
  ASSERT_TRUE(page->weather);
  EXPECT_EQ(page->weather->identifier, "weather container");
  EXPECT_EQ(page->weatherTemp, "-2");
  EXPECT_EQ(page->weatherCode, "116");
  EXPECT_TRUE(has(textsOf(page->weather.get()), "-2°"));
  EXPECT_TRUE(has(textsOf(page->weather.get()), "Rirared"));
  EXPECT_DOUBLE_EQ(page->weather->position.y.get(), page->time->position.y.get() + 160);
  EXPECT_FALSE(page->flightinfo);
}

TEST_F(LeadPage, ThePhaseBackgroundCrossFadesIn1500MsAndStaysWhileThePhaseHolds) {
  shell->home.json["localtime"] = "04:00";  // before every window's morning: twi18
  build();
  EXPECT_EQ(page->curBg, 1);
  // During the fade both pictures are children: the old one first, the new one over it.
  ASSERT_EQ(page->background->children.size(), 2u);
  const auto old = page->background->children[0];
  EXPECT_TRUE(old->blend);
  EXPECT_EQ(page->background->children[1], page->mainBg);
  EXPECT_LT(page->mainBg->alpha, 0.1);
  // 100 ms more than the fade takes.
  runMs(1600);
  EXPECT_DOUBLE_EQ(page->mainBg->alpha, 1);
  EXPECT_FALSE(page->mainBg->blend) << "drawn opaque again once it stands";
  ASSERT_EQ(page->background->children.size(), 1u) << "the old picture is gone";
  // Kept to compare pointers: an unchanged phase must leave the very same node, not an equal new
  // one.
  const auto shown = page->mainBg;
  page->checkBg();
  EXPECT_EQ(page->mainBg, shown) << "the same phase changes nothing";
  shell->home.json["localtime"] = "23:00";  // the evening is night too
  page->checkBg();
  EXPECT_EQ(page->curBg, 1);
  shell->home.json["localtime"] = "12:00";
  page->checkBg();
  EXPECT_EQ(page->curBg, 5);
  // With its cycle the feed would give phase 1 at 04:00, as it did above, so a background still at
  // 5 shows that nothing was decided.
  shell->home.json.erase("cycle");
  shell->home.json["localtime"] = "04:00";
  page->checkBg();
  EXPECT_EQ(page->curBg, 5) << "no cycle: the background stays";
}

// The pan moves the background a fraction of a pixel most frames: drawn at whole device
// pixels, those frames draw the picture before them again, and the screen rests.
TEST_F(LeadPage, ThePanDrawsTheBackgroundAtWholeDevicePixelsSoTheScreenRestsBetweenItsSteps) {
  shell->articles.json.erase("emergency");  // a running ticker moves every frame
  for (const double devicePx : {480.0, 1080.0}) {
    SCOPED_TRACE(devicePx);
    useDevice(static_cast<int>(devicePx), static_cast<int>(devicePx * 16 / 9));
    build();
    runMs(3000);  // the weather's fade and the first draws
    // Logical units per device pixel, so a position on a whole pixel is a whole multiple of it. If
    // 480 units covered 1080 pixels, the step would be 0.444: x = 1.333 is 3 steps, x = 1.5 is
    // 3.375 and fails.
    const double step = layoutScale.x;
    ASSERT_GT(step, 0);
    std::vector<double> drawnAt;
    // The counters are running totals, so the 300 frames are judged by the difference between two
    // readings.
    const draw_path::screen_frames before = draw_path::screenFrames();
    for (int i = 0; i < 300; ++i) {
      frame();
      const double x = page->background->position.x.get();
      EXPECT_NEAR(x / step, std::round(x / step), 1e-9) << "frame " << i << " x " << x;
      // Notes a position only when it differs from the last one; a second entry therefore proves
      // movement.
      if (drawnAt.empty() || drawnAt.back() != x) drawnAt.push_back(x);
    }
    const draw_path::screen_frames after = draw_path::screenFrames();
    EXPECT_GT(drawnAt.size(), 1u) << "the pan still moves";
    EXPECT_GT(after.held - before.held, after.drawn - before.drawn) << "most frames rest";
    // Frees the page before the next size builds a new one; the shell stays, with the notice
    // already erased.
    root.reset();
    page.reset();
  }
}

TEST_F(LeadPage, OfflineTheDeviceClockDecidesThePhase) {
  feed_store::for_tests::setInternetLost(*shell, true);
  // The expected phase is worked out from the device's own minutes, as the real time of day at the
  // run is not known.
  const std::optional<int> device = home_feed::dayPhase(shell->home.json, nowMinutes());
  ASSERT_TRUE(device);
  // 12:00 is phase 5 and 04:00 is phase 1, so this choice differs from the device's phase at any
  // hour.
  shell->home.json["localtime"] = *device == 1 ? "12:00" : "04:00";  // a stale time of another phase
  build();
  EXPECT_EQ(page->curBg, *device);
  // Online again the feed's time decides, and it was chosen to give another phase.
  feed_store::for_tests::setInternetLost(*shell, false);
  page->checkBg();
  EXPECT_NE(page->curBg, *device);
}

TEST_F(LeadPage, CrossingAMinuteReplacesTheClockOnce) {
  build();
  const double epoch = host::platform().clock->epochMs();
  // Milliseconds left in the running minute: 20 s into it, 60000 - 20000 = 40000. The jump below
  // then covers 39700 and stops 300 ms short.
  const double toMinute = 60000 - std::fmod(epoch, 60000);
  if (toMinute > 400) {
    advanceMs(toMinute - 300);  // undrawn: the page steps only when drawn
    frame();
  }
  // Read after the jump, so a clock change made by that frame is not counted.
  const int draws = page->clockDraws;
  const std::string before = page->time->string;
  // The minute's end is at most 400 ms away here, with or without the jump, so 600 ms crosses it
  // exactly once.
  runMs(600);
  EXPECT_EQ(page->clockDraws, draws + 1);
  EXPECT_NE(page->time->string, before);
  EXPECT_EQ(page->time->string, flight_times::formatClock(nowMinutes()));
  runMs(2000);
  EXPECT_EQ(page->clockDraws, draws + 1) << "nothing more within the minute";
}

TEST_F(LeadPage, TheWeatherBlockChangesOnlyOnANewTemperatureOrCode) {
  build();
  const auto first = page->weather;
  ASSERT_TRUE(first);
  EXPECT_DOUBLE_EQ(first->alpha, 1) << "the first block shows at once";
  // The values are given as a number and a string, yet match the "-2" and "116" the page holds: it
  // is the text that counts, not the JSON type.
  page->showWeather(json(-2), json("116"));
  EXPECT_EQ(page->weather, first);
  page->showWeather(json(nullptr), json(116));
  EXPECT_EQ(page->weather, first) << "a missing temperature changes nothing";
  // A fraction is kept as it is, not rounded to whole degrees.
  page->showWeather(json(3.5), json(113));
  const auto second = page->weather;
  ASSERT_NE(second, first);
  EXPECT_EQ(page->weatherTemp, "3.5");
  EXPECT_LT(second->alpha, 0.1);
  runMs(700);
  EXPECT_DOUBLE_EQ(second->alpha, 1);
  // The test's own pointer keeps the old node alive, so its missing owner can be checked after it
  // left the page.
  EXPECT_EQ(first->owner(), nullptr) << "the old block faded out and went";
  // A code that is no picture name: the block without its icon.
  page->showWeather(json(4), json("../x"));
  runMs(700);
  EXPECT_EQ(page->weather->children.size(), 2u);
  // Ignored while a flight is tracked.
  flight_tracking::for_tests::track(*shell, departure(clockIn(60)));
  // Tracking by itself leaves the block standing, as showFlight has not been called. An unchanged
  // pointer therefore means that the call below was ignored.
  const auto held = page->weather;
  page->showWeather(json(9), json(113));
  EXPECT_EQ(page->weather, held);
}

TEST_F(LeadPage, TheTickerKeepsItsTextRunningRestartsOnANewOneAndGivesWayToTheLogo) {
  build();
  ASSERT_TRUE(page->emergency());
  EXPECT_FALSE(page->logo->visible);
  EXPECT_EQ(page->emergencyTicker->identifier, "emergency");
  EXPECT_DOUBLE_EQ(page->emergencyTicker->position.y.get(), articlepage_lead::logoY());
  // From the fallback feed, not the 15000 used when the feed gives no usable speed.
  EXPECT_DOUBLE_EQ(page->tickerPassMs, 18000) << "the feed's speed";
  // The centre of a text whose left edge is 50 right of the screen's middle: 250 for a width of
  // 400. A lambda, because the width changes with the text.
  auto firstPassX = [&] { return 50 + page->tickerText->width() / 2; };
  // The tolerance covers the way the text has already gone in the frame drawn by build().
  EXPECT_NEAR(page->tickerText->position.x.get(), firstPassX(), 3);
  runMs(1000);
  const double moved = page->tickerText->position.x.get();
  EXPECT_LT(moved, firstPassX() - 10);
  const auto ticker = page->emergencyTicker;
  page->emergencyText(shell->articles.json["emergency"].get<std::string>());
  EXPECT_EQ(page->emergencyTicker, ticker);
  // No frame runs between the two readings, so the position must match exactly; a restart would
  // jump back to the first pass.
  EXPECT_DOUBLE_EQ(page->tickerText->position.x.get(), moved) << "the same text keeps running";
  page->emergencyText(std::string("Gate G3 closed"));
  EXPECT_NE(page->emergencyTicker, ticker);
  EXPECT_EQ(page->tickerText->content, "Gate G3 closed");
  EXPECT_NEAR(page->tickerText->position.x.get(), firstPassX(), 1) << "a new text starts at the first pass";
  page->emergencyText(std::nullopt);
  EXPECT_FALSE(page->emergency());
  EXPECT_TRUE(page->logo->visible);
}

TEST_F(LeadPage, APassLastsTheFeedsSpeedOr15000MsAndLaterPassesStartBeyondTheRightEdge) {
  build();
  struct Case {
    json speed;
    double want;
  };
  // A null speed stands for a feed without the key. Zero, negative and non-numeric speeds fall
  // back to 15000 too. The 1000 comes last because the check after the loop runs with it.
  const Case cases[] = {{json(), 15000},    {json(9000), 9000},    {json(0), 15000},
                        {json(-40), 15000}, {json("fast"), 15000}, {json(1000), 1000}};
  int n = 0;
  for (const Case& c : cases) {
    if (c.speed.is_null())
      shell->articles.json.erase("emergencyspeed");
    else
      shell->articles.json["emergencyspeed"] = c.speed;
    // The number makes each text new; with an unchanged text the ticker would run on and not take
    // the new speed.
    page->emergencyText("notice " + std::to_string(++n));
    EXPECT_DOUBLE_EQ(page->tickerPassMs, c.want) << c.speed.dump();
  }
  runMs(1050);  // one pass of 1000 ms ended: the next starts beyond the right edge
  const double w = page->tickerText->width();
  // 50 ms of 1000 is a twentieth of the way, and the bound leaves room for a tenth. With a screen
  // of 480 and a text of 200, the centre must be between 340 - 73 = 267 and 390.
  EXPECT_GT(page->tickerText->position.x.get(), screenWidth / 2 + w / 2 - 0.1 * (screenWidth + w + 50));
  EXPECT_LT(page->tickerText->position.x.get(), screenWidth / 2 + 50 + w / 2);
}

TEST_F(LeadPage, TheTickerMovesOnScreen) {
  build();
  // logoY() counts from the screen's centre, pixel() from its top, hence the added half height.
  const int y = static_cast<int>(screenHeight / 2 + articlepage_lead::logoY());
  // Samples the red channel at every second x on five rows, from 6 above the ticker's middle to 6
  // below, so that moving letters are met whatever their shape.
  auto band = [&] {
    std::vector<int> row;
    for (int x = 0; x < static_cast<int>(screenWidth); x += 2)
      for (int dy = -6; dy <= 6; dy += 3) row.push_back(pixel(x, y + dy)[0]);
    return row;
  };
  const auto before = band();
  runMs(1000);
  EXPECT_NE(band(), before);
}

TEST_F(LeadPage, ADepartureSummaryInEnglishWithGateCountdownAndDepartsLine) {
  shell->setLanguage("eng", false);
  // Boarding is 20 minutes before departure: 145 - 20 = 125 minutes, shown as 2h 5min.
  const std::string when = clockIn(145);  // boarding in 2 h 5 min
  flight_tracking::for_tests::track(*shell, departure(when));
  build();
  ASSERT_TRUE(page->flightinfo);
  EXPECT_EQ(page->flightinfo->identifier, "flightinfo");
  EXPECT_DOUBLE_EQ(page->flightinfo->size.width, 320);
  EXPECT_DOUBLE_EQ(page->flightinfo->size.height, 620);
  EXPECT_FALSE(page->weather) << "the summary takes the weather's place";
  const auto texts = summary();
  EXPECT_TRUE(has(texts, "Rirared"));
  EXPECT_TRUE(has(texts, "Valmora")) << "the city before \" - \"";
  EXPECT_TRUE(has(texts, "Gate : <b>5</b>"));
  EXPECT_TRUE(has(texts, "Boarding starts in: <b>2h 5min</b>"));
  EXPECT_TRUE(has(texts, "Departs at " + when));
  // The clock takes its small form at the next render, right-aligned.
  frame();
  EXPECT_EQ(page->time->string, flight_times::formatClock(nowMinutes()));
  // Measured apart from the node at the small form's size of 30, as the node may be wider than its
  // text.
  const double w = host::platform().fonts->measure(page->time->string, shell->font.roboto_thin.title.face, 30).width;
  // The position is the node's centre. Going back half its width gives the left edge, and adding
  // the text's width gives the text's end, which must be 25 short of the screen's right edge.
  EXPECT_NEAR(page->time->position.x.get() - page->time->width() / 2 + w, screenWidth / 2 - 25, 1);
}

TEST_F(LeadPage, TheSummaryLinesFollowRemarksLanguageAndDirection) {
  struct Case {
    const char* name;
    const char* lang;
    // Laid over the standard departure: a null value removes the key, any other replaces it.
    json change;
    std::vector<std::string> want;
    std::vector<std::string> absent;
  };
  const std::string boardingIn = "Boarding starts in: <b>2h 5min</b>";
  // "Gate open" keeps the countdown, while boarding, departed and cancelled remove it. A gate
  // loses its letter only when it starts with it and the rest is a number: "G05" shows 5, but "5B"
  // and "G5B" stay whole.
  const Case cases[] = {
      {"a remark hides the departs line", "eng", {{"remark1", "Gate open"}}, {"GATE OPEN", boardingIn}, {}},
      {"boarding hides the countdown", "eng", {{"remark1", "Boarding"}}, {"BOARDING"}, {boardingIn}},
      {"departed hides it", "eng", {{"remark1", "Departed 11:21"}}, {"DEPARTED 11:21"}, {boardingIn}},
      {"a cancelled flight has no boarding countdown", "eng", {{"remark1", "Cancelled"}}, {"CANCELLED"}, {boardingIn}},
      {"Estonian: remark2 upper-cased", "ees", {{"remark2", "Väljumas õigel ajal"}}, {"VÄLJUMAS ÕIGEL AJAL"}, {}},
      {"a gate without its letter shows whole", "eng", {{"gates", "5B"}}, {"Gate : <b>5B</b>"}, {}},
      {"a gate whose rest is no number shows whole", "eng", {{"gates", "G5B"}}, {"Gate : <b>G5B</b>"}, {}},
      {"markup in a gate is escaped", "eng", {{"gates", "G<i>"}}, {"Gate : <b>G&lt;i&gt;</b>"}, {}},
      {"belt when there is no gate", "eng", {{"gates", nullptr}, {"belts", "B03"}}, {"Baggage belt: <b>3</b>"}, {}},
      {"a name without a dash shows whole",
       "eng",
       {{"stopovers", json::array({{{"name_en", "Oslo"}, {"name_ee", "Oslo"}}})}},
       {"Oslo"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell->setLanguage(c.lang, false);
    json record = departure(clockIn(145));
    for (const auto& [k, v] : c.change.items()) {
      if (v.is_null())
        record.erase(k);
      else
        record[k] = v;
    }
    flight_tracking::for_tests::track(*shell, record);
    // The page is built once and then reused, so later cases also prove that showFlight replaces
    // the summary of the case before.
    if (!page) build();
    page->showFlight();
    const auto texts = summary();
    for (const auto& w : c.want) EXPECT_TRUE(has(texts, w)) << w;
    for (const auto& a : c.absent) EXPECT_FALSE(has(texts, a)) << a;
  }
}

TEST_F(LeadPage, AnArrivalShowsItsBeltAndTheBaggageWithinTheHour) {
  shell->setLanguage("ees", false);
  // Baggage is expected 20 minutes after landing, so an arrival 5 minutes ago leaves 15.
  json arrival{{"id", 2},
               {"direction", "A"},
               {"timeorder", clockIn(-5)},  // baggage in 15 min
               {"stopovers", json::array({{{"name_ee", "Žurholm - Idaväli"}, {"name_en", "Zurholm - Eastfield"}}})},
               {"belts", "B3"}};
  flight_tracking::for_tests::track(*shell, arrival);
  build();
  auto texts = summary();
  EXPECT_TRUE(has(texts, "Žurholm"));
  EXPECT_TRUE(has(texts, "Pagasilint: <b>3</b>"));
  EXPECT_TRUE(has(texts, "Pagas: <b>15min</b> jooksul"));
  EXPECT_TRUE(has(texts, shell->translations->flight.arrives + " " + arrival["timeorder"].get<std::string>()));
  // Landing in 60 minutes puts the baggage 80 minutes away, past the hour within which the line is
  // shown.
  arrival["timeorder"] = clockIn(60);  // an hour and more away: no line
  flight_tracking::for_tests::track(*shell, arrival);
  page->showFlight();
  texts = summary();
  // Looks for the line's beginning, so that it is found with any number of minutes. The colon
  // keeps "Pagasilint:" from matching.
  EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("Pagas:", 0) == 0; }));
}

TEST_F(LeadPage, AFlightWithoutStopoversIsNotDrawnAndRemovalBringsTheWeatherBack) {
  build();
  json record = departure(clockIn(90));
  // With an empty list there is no other city to show, so showFlight builds no summary but still
  // takes the weather away.
  record["stopovers"] = json::array();
  flight_tracking::for_tests::track(*shell, record);
  page->showFlight();
  EXPECT_FALSE(page->flightinfo);
  EXPECT_FALSE(page->weather) << "the weather comes back with the shell's next call";
  flight_tracking::for_tests::track(*shell, departure(clockIn(90)));
  page->showFlight();
  ASSERT_TRUE(page->flightinfo);
  // The frame comes first because the clock changes its form at a render; measured earlier, the
  // height would still be the large clock's.
  const double smallHeight = [&] {
    frame();
    return page->time->height();
  }();
  // The record is cleared before removeFlight, since weather is ignored while a flight is tracked.
  flight_tracking::for_tests::track(*shell, nullptr);
  page->removeFlight();
  EXPECT_FALSE(page->flightinfo);
  ASSERT_TRUE(page->weather);
  frame();
  EXPECT_GT(page->time->height(), smallHeight) << "the large clock at the next render";
}

// ---- Inside the magazine view -------------------------------------------------------------

class LeadInView : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerMagazineComponents();
  }
  void TearDown() override {
    // The page belongs to the shell's view; the raw pointer to it must not be used after this.
    shell.reset();
    FrameworkTest::TearDown();
  }
  // Here the shell itself is the scene and makes the page in its own time. The flight goes both
  // into the stored file and into the shell, and is written out before it is moved from.
  void build(json tracked = nullptr) {
    shell = magazine::create();
    openScene(shell);
    // The view's first reread of the stored feeds takes the tracked flight from its file.
    if (tracked.is_null())
      host::platform().files->removeDocument("myflight.json");
    else
      host::platform().files->writeDocument("myflight.json", tracked.dump());
    flight_tracking::for_tests::track(*shell, std::move(tracked));
    shell->showcontent();
    // Both feeds are set before the placeholder's 600 ms are over, so the page is built over the
    // fallback content.
    feed_store::for_tests::setContent(shell->home, fallback("home.json"));
    feed_store::for_tests::setContent(shell->articles, fallback("articles.json"));
    runMs(800);  // the placeholder builds the page 600 ms after it was made
    // A null pointer here means that the page is not built yet or is of another type.
    page = dynamic_cast<articlepage_lead*>(shell->builtLeadPage());
    ASSERT_TRUE(page);
  }
  std::shared_ptr<magazine> shell;
  articlepage_lead* page = nullptr;
};

TEST_F(LeadInView, TheSummaryTapOpensSectionOneAndTheCacheSlowsWhileItIsOpen) {
  build(departure(clockIn(120)));
  ASSERT_TRUE(page->flightinfo);
  // The page refers to its cache weakly; the lock holds it for the rest of the test.
  auto cache = page->fboparent.lock();
  ASSERT_TRUE(cache);
  EXPECT_DOUBLE_EQ(cache->updateInterval, 0);
  // Taps count from the screen's top left corner: the middle column, 200 down, is on the summary.
  tapAt(screenWidth / 2, 200);
  EXPECT_TRUE(shell->scaleable->isopen);
  // Leaves the section time to finish opening before the slower refresh is checked.
  runMs(1500);
  EXPECT_DOUBLE_EQ(cache->updateInterval, 500);
}

TEST_F(LeadInView, TheSettingsIconTogglesTheSettingsStack) {
  build();
  ASSERT_EQ(shell->settingsstack->currentlyselected, 1);
  // The icon sits in the top left corner, so half its width from both edges is its centre.
  const double half = page->settingsIcon->width() / 2;
  tapAt(half, half);
  EXPECT_EQ(shell->settingsstack->currentlyselected, 0);
  // Calls the handler directly, without a touch, so the way back does not depend on what lies over
  // the icon by then.
  page->settingsIcon->click(0, 0);
  EXPECT_EQ(shell->settingsstack->currentlyselected, 1);
}

class LeadScreenshot : public testkit::PhoneScreenshot<LeadInView> {
 protected:
  // A point in the middle column of the 1080 pixel wide picture.
  std::array<int, 4> centrePixel() { return pixel(540, 700); }
};

TEST_F(LeadScreenshot, ByDayAndByNightWithAndWithoutATrackedFlight) {
  build();
  // Sets the feed's time and lets the page decide the phase itself. The fade's time passes
  // undrawn, so frames have to follow before the picture is saved: the page steps when it is
  // drawn.
  auto phase = [&](const char* localtime) {
    shell->home.json["localtime"] = localtime;
    page->checkBg();
    advanceMs(1600);  // the cross-fade ends at the next steps
    frame();
    frame();
  };
  phase("12:00");
  save("lead_day.png");
  // Close to the left edge, so that the background is compared and not the texts in the middle.
  const auto day = pixel(20, 300);
  phase("23:00");
  save("lead_night.png");
  EXPECT_NE(pixel(20, 300), day) << "the day and night backgrounds differ";
  // The weather gives way to the summary here, and the day picture that follows is taken with the
  // flight still tracked.
  flight_tracking::for_tests::track(*shell, departure(clockIn(150)));
  page->showFlight();
  runMs(100);
  save("lead_night_flight.png");
  phase("12:00");
  save("lead_day_flight.png");
  // The summary must outlast the change of background.
  EXPECT_TRUE(page->flightinfo);
}

}  // namespace
}  // namespace zt

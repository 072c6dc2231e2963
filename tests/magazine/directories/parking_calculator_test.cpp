// The parking fee calculator: the fee rules on the built-in table in whole minutes and
// whole days, the checks of the parking feed, the calculator as opened (both rows, "0 €",
// the duration in the language's letters), a full run with picker taps that sets the end
// to the next day, Set during the column's fade, the car park switch, its own close, and
// a screenshot with a fee at 1080 x 1920.
#include "magazine/directories/parking_calculator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/carousel_timepicker.h"
#include "framework/widgets/scrollable.h"
#include "magazine/components.h"
#include "magazine/directories/calendar_view.h"
#include "magazine/shell/magazine.h"
#include "platform/local_time.h"
#include "tests/testkit/epoch_clock.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/gesture.h"
#include "tests/testkit/screenshot.h"

namespace zt {
namespace {

using testkit::Gesture;

// Both constants are in seconds, the unit that fee() and split() take and in which the rows keep
// their timestamps.
constexpr double kMinute = 60;
constexpr double kDay = 86400;

TEST(ParkingFees, TheBuiltInTableByWholeMinutesAndWholeDays) {
  struct Case {
    bool shortTerm;
    double minutes;
    double fee;
  };
  // Each limit is tried on the minute itself and one minute later, since a limit still belongs to
  // its own step: 15 minutes cost 0 and 16 cost 2. Past the table the day rates apply: 2880
  // short-term minutes are exactly two days, 10 + 5 x 2 = 20, while 2881 count as three, 10 + 5 x
  // 3 = 25.
  const Case cases[] = {
      {true, 0, 0},     {true, 15, 0},     {true, 16, 2},     {true, 30, 2},     {true, 31, 3},     {true, 300, 11},
      {true, 301, 15},  {true, 1440, 15},  {true, 1441, 20},  {true, 2880, 20},  {true, 2881, 25},  {false, 180, 3},
      {false, 181, 10}, {false, 1440, 10}, {false, 1441, 14}, {false, 4320, 18}, {false, 4321, 22},
  };
  const fee_table& t = parking_fees::builtIn();
  for (const Case& c : cases) {
    SCOPED_TRACE((c.shortTerm ? "short " : "long ") + std::to_string(c.minutes));
    const fee_list& list = c.shortTerm ? t.short_term : t.long_term;
    EXPECT_EQ(parking_fees::fee(list, c.minutes * kMinute), c.fee);
    // The seconds of a started minute are not billed as a further minute.
    EXPECT_EQ(parking_fees::fee(list, c.minutes * kMinute + 59), c.fee);
  }
  // An end before the start: the first step.
  EXPECT_EQ(parking_fees::fee(t.short_term, -3 * kDay), 0);
  // The first long-term step has a price, so a negative time costs 3 here, while the first
  // short-term step above gives 0.
  EXPECT_EQ(parking_fees::fee(t.long_term, -90), 3);
}

TEST(ParkingFees, DurationsAndTheirTexts) {
  struct Case {
    double seconds;
    long days, hours, minutes;
    const char* english;
    const char* local;
  };
  // Seconds left over are dropped, not rounded: the row ending in + 59 still gives 30 minutes. A
  // negative time becomes zero in all three parts instead of negative ones. The local texts differ
  // only in the letter for days.
  const Case cases[] = {
      {0, 0, 0, 0, "0d 0h 0m", "0p 0h 0m"},
      {kDay, 1, 0, 0, "1d 0h 0m", "1p 0h 0m"},
      {25 * 3600, 1, 1, 0, "1d 1h 0m", "1p 1h 0m"},
      {kDay + 2 * 3600 + 30 * 60 + 59, 1, 2, 30, "1d 2h 30m", "1p 2h 30m"},
      {kDay + 5 * kMinute, 1, 0, 5, "1d 0h 5m", "1p 0h 5m"},
      {-3600, 0, 0, 0, "0d 0h 0m", "0p 0h 0m"},
  };
  const TextTableRef eng = makeTextTable("eng");
  const TextTableRef ees = makeTextTable("ees");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const parking_fees::duration d = parking_fees::split(c.seconds);
    EXPECT_EQ(d.days, c.days);
    EXPECT_EQ(d.hours, c.hours);
    EXPECT_EQ(d.minutes, c.minutes);
    EXPECT_EQ(parking_fees::durationText(*eng, d), c.english);
    EXPECT_EQ(parking_fees::durationText(*ees, d), c.local);
  }
  // A whole amount is written without decimals, and a fraction keeps just the digits it needs.
  EXPECT_EQ(parking_fees::feeText(15), "15 €");
  EXPECT_EQ(parking_fees::feeText(2.5), "2.5 €");
  EXPECT_EQ(parking_fees::feeText(0), "0 €");
}

// A feed that passes every check. Each list has priced steps [limit in minutes, price] with rising
// limits, then two day rates that repeat the last priced limit, 1440. The first day rate serves
// whole multiples of a day, the second everything else. Every call parses a new object, so a
// caller may change its copy freely.
nlohmann::json goodFeed() {
  return nlohmann::json::parse(R"({
    "short_term": [[15, 0], [60, 2.5], [1440, 12],
                   [1440, {"days_multi": 12, "add": 0}], [1440, {"days_multi": 12, "add": 3}]],
    "long_term": [[1440, 7], [1440, {"days_multi": 7, "add": 0}], [1440, {"days_multi": 6, "add": 2}]]
  })");
}

TEST(ParkingFees, AUsableFeedReplacesBothListsAndEachDefectFallsBack) {
  std::string defect;
  const std::optional<fee_table> feed = parking_fees::fromFeed(goodFeed(), defect);
  // The lines below dereference the optional, so the test must stop here if the feed was refused;
  // the defect text then tells why.
  ASSERT_TRUE(feed) << defect;
  // 45 minutes lie past the limit of 15 and within that of 60, hence the second step.
  EXPECT_EQ(parking_fees::fee(feed->short_term, 45 * kMinute), 2.5);
  EXPECT_EQ(parking_fees::fee(feed->short_term, 2 * kDay), 24) << "a whole multiple: add + D x days_multi";
  EXPECT_EQ(parking_fees::fee(feed->short_term, kDay + kMinute), 27) << "else the last step's rate for D + 1 days";
  // 2881 minutes are two whole days and a minute, so the last step bills three days: 2 + 6 x 3 =
  // 20.
  EXPECT_EQ(parking_fees::fee(feed->long_term, 2 * kDay + kMinute), 20);

  struct Case {
    const char* name;
    // Edits the feed in place; it gets a fresh good feed, so the defects do not add up from case
    // to case.
    std::function<void(nlohmann::json&)> spoil;
  };
  // Most cases damage a single value or step, so a refusal points to one check. "two steps"
  // removes the only priced long-term step and leaves just the day rates. "limits repeated" shows
  // that priced limits must strictly rise, though the day rates do repeat the last one.
  const Case cases[] = {
      {"not an object",
       [](nlohmann::json& j) {
         j = nlohmann::json::array({1, 2});
       }},
      {"no short term", [](nlohmann::json& j) { j.erase("short_term"); }},
      {"no long term", [](nlohmann::json& j) { j.erase("long_term"); }},
      {"long term not a list", [](nlohmann::json& j) { j["long_term"] = "x"; }},
      {"two steps", [](nlohmann::json& j) { j["long_term"].erase(0); }},
      {"limits falling", [](nlohmann::json& j) { j["short_term"][1][0] = 10; }},
      {"limits repeated", [](nlohmann::json& j) { j["short_term"][1][0] = 15; }},
      {"a limit as text", [](nlohmann::json& j) { j["short_term"][0][0] = "15"; }},
      {"a price as text", [](nlohmann::json& j) { j["short_term"][1][1] = "2.5"; }},
      {"a price missing", [](nlohmann::json& j) { j["short_term"][1].erase(1); }},
      {"a step not a pair", [](nlohmann::json& j) { j["short_term"][0] = 15; }},
      {"a day rate as a number", [](nlohmann::json& j) { j["long_term"][1][1] = 7; }},
      {"a day rate without add", [](nlohmann::json& j) { j["long_term"][2][1].erase("add"); }},
      {"a day rate as text", [](nlohmann::json& j) { j["long_term"][2][1]["days_multi"] = "6"; }},
      {"a day rate past the last limit", [](nlohmann::json& j) { j["short_term"][4][0] = 2880; }},
      {"a priced step after the day rates",
       [](nlohmann::json& j) {
         // The limit 2000 is above 1440, so the limits still rise; what is wrong is a plain price
         // standing after the day rates.
         j["long_term"].push_back({2000, 9});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json j = goodFeed();
    c.spoil(j);
    // The string is shared by all cases. Emptied here, it can only be non-empty below if this very
    // call described a defect.
    defect.clear();
    EXPECT_FALSE(parking_fees::fromFeed(j, defect));
    EXPECT_FALSE(defect.empty());
  }
}

using testkit::EpochClock;

// Opens a real calculator under a root object in the scene, with the time zone and the clock fixed
// so that dates, weekdays and fees come out the same on any machine. Tests call open() first,
// because SetUp only prepares the shell.
class Calculator : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Copied into a string because the pointer from getenv may not outlast the setenv below. An
    // empty optional means that TZ was not set at all, and TearDown then unsets it instead of
    // writing an empty value.
    if (const char* old = std::getenv("TZ")) oldZone_ = old;
    // A POSIX rule, two hours ahead of UTC with summer time from the last Sunday of March to the
    // last of October, so no zone database is needed. It must be in force before localEpochMs
    // turns the local time into an epoch time.
    setenv("TZ", "EET-2EEST,M3.5.0/3,M10.5.0/4", 1);
    tzset();
    registerMagazineComponents();
    // 29 December 2026, 10:00:00 local time.
    clock_ = std::make_unique<EpochClock>(host(), *host::localEpochMs(2026, 12, 29, 10, 0, 0));
    // A copy of the host's services with just the clock exchanged. The platform holds a bare
    // pointer to clock_, so TearDown installs the host's own services again before the fixture's
    // members are destroyed.
    host::Platform p = host().services();
    p.clock = clock_.get();
    host::install(p);
    shell = magazine::create();
  }
  void TearDown() override {
    calc.reset();
    root.reset();
    shell.reset();
    FrameworkTest::TearDown();
    host::install(host().services());
    if (oldZone_)
      setenv("TZ", oldZone_->c_str(), 1);
    else
      unsetenv("TZ");
    // The C library reads TZ again only here, so without this call later tests in the same process
    // could keep the fixture's zone.
    tzset();
  }
  void open(const char* lang = "ees", const nlohmann::json& feed = nullptr) {
    // Texts and feed must be in the shell before the component is created, since the calculator
    // checks its feed once, at opening. The default null feed stands for no feed and leads to the
    // built-in table.
    page_kit::for_tests::useTexts(*shell, shell->languageTable(lang));
    feed_store::for_tests::setContent(shell->parking, feed);
    root = object::create("root");
    std::shared_ptr<object> made =
        createComponent("magazine/parking_calculator", {std::static_pointer_cast<object>(shell)});
    calc = std::dynamic_pointer_cast<parking_calculator>(made);
    ASSERT_NE(calc, nullptr);
    root->add(calc);
    openScene(root);
    runMs(300);
  }
  // Object positions count from the middle of the screen and gestures and pixels from the top left
  // corner, so half the screen size is added.
  static double sx(const object& n) { return screenWidth / 2 + n.absolutex(); }
  static double sy(const object& n) { return screenHeight / 2 + n.absolutey(); }
  void tap(const object& n) {
    play(Gesture::pressAt(sx(n), sy(n)).release());
    frame();
  }
  // The end row set through the picker: the next day, the minute wheel one step on.
  void pickNextDayFiveMinutesOn() {
    tap(*calc->timeends);
    runMs(600);
    // The next line dereferences the picker, which exists only once the press on the row has
    // opened it.
    ASSERT_TRUE(calc->picker);
    calendar_view& p = *calc->picker;
    // In the month shown, index 30 is the area of 30 December, the day after the start.
    tap(*p.dayAreas[30]);
    const carousel_timepicker& m = *p.minutes;
    // Dragging upwards, with negative y, moves the wheel forward, here from 0 to 5 minutes.
    play(Gesture::pressAt(sx(m), sy(m)).move(0, -calendar_view::kWheelItemPx / 36, 6).release());
    // Time for the wheel to come to rest on its new value before Set takes it over.
    runMs(1500);
    // The calculator gives up its picker on Set, so p and m must not be used after this tap.
    tap(*p.setButton);
  }
  // The instant SetUp gives the clock, divided by 1000 to match the rows' seconds.
  static double start() { return *host::localEpochMs(2026, 12, 29, 10, 0, 0) / 1000; }

  std::optional<std::string> oldZone_;
  std::unique_ptr<EpochClock> clock_;
  std::shared_ptr<magazine> shell;
  std::shared_ptr<object> root;
  std::shared_ptr<parking_calculator> calc;
};

TEST_F(Calculator, AtOpeningBothRowsShowNowAndNothingIsCounted) {
  for (const char* lang : {"ees", "eng"}) {
    SCOPED_TRACE(lang);
    // The second language needs a new scene, as the first calculator is still open in the old one.
    scene::destroyInstance();
    open(lang);
    const bool english = std::string(lang) == "eng";
    EXPECT_EQ(calc->timestarts->timestamp, start());
    EXPECT_EQ(calc->timeends->timestamp, start());
    for (const parking_row* row : {calc->timestarts.get(), calc->timeends.get()}) {
      EXPECT_EQ(row->clock->content, "10:00");
      EXPECT_EQ(row->weekday->content, english ? "Tuesday" : "Teisipäev");
      EXPECT_EQ(row->date->content, english ? "29 December / 2026" : "29 detsember / 2026");
      EXPECT_TRUE(row->clockIcon->visible);
      EXPECT_FALSE(row->clockActiveIcon->visible);
    }
    EXPECT_EQ(calc->timestarts->title->content, english ? "PARKING BEGINS AT" : "PARKIMISE ALGUS");
    EXPECT_EQ(calc->fee->value->content, "0 €");
    EXPECT_EQ(calc->time->value->content, english ? "0d 0h 0m" : "0p 0h 0m");
    // True means the short-term car park, which is selected at opening.
    EXPECT_TRUE(calc->status);
    EXPECT_TRUE(calc->builtInTable);
    EXPECT_TRUE(calc->shortTerm->activePicture->visible);
    EXPECT_FALSE(calc->longTerm->activePicture->visible);
  }
}

TEST_F(Calculator, PickerTapsSetTheEndToTheNextDay) {
  open("ees");
  pickNextDayFiveMinutesOn();
  EXPECT_EQ(calc->timeends->timestamp, *host::localEpochMs(2026, 12, 30, 10, 5, 0) / 1000);
  EXPECT_EQ(calc->time->value->content, "1p 0h 5m");
  EXPECT_EQ(calc->fee->value->content, "20 €") << "1445 minutes past the table: 10 + 5 x (1 + 1)";
  EXPECT_EQ(calc->timeends->clock->content, "10:05");
  EXPECT_EQ(calc->timeends->weekday->content, "Kolmapäev");
  EXPECT_EQ(calc->timeends->date->content, "30 detsember / 2026");
  EXPECT_TRUE(calc->timeends->clockActiveIcon->visible);
  EXPECT_FALSE(calc->timeends->clockIcon->visible);
  EXPECT_FALSE(calc->timestarts->clockActiveIcon->visible);
  EXPECT_EQ(calc->time->days, 1);
  EXPECT_EQ(calc->time->minutes, 5);
  // The picker fades out and goes; the column is back.
  EXPECT_FALSE(calc->picker);
  // calc->picker is already empty, but the fading picker stays a child until its fade ends, so the
  // children are searched only after this wait.
  runMs(700);
  for (const auto& child : calc->children) EXPECT_EQ(dynamic_cast<calendar_view*>(child.get()), nullptr);
  EXPECT_TRUE(calc->content->visible);
  EXPECT_EQ(calc->content->alpha, 1);
  // The long-term car park recounts the same two times; tapping it again changes nothing.
  tap(*calc->longTerm);
  EXPECT_FALSE(calc->status);
  // 1445 minutes are one day and a part, billed as two days at the long-term rate: 6 + 4 x 2 = 14.
  EXPECT_EQ(calc->fee->value->content, "14 €");
  EXPECT_TRUE(calc->longTerm->activePicture->visible);
  EXPECT_FALSE(calc->shortTerm->activePicture->visible);
  tap(*calc->longTerm);
  EXPECT_FALSE(calc->status);
  EXPECT_EQ(calc->fee->value->content, "14 €");
}

TEST_F(Calculator, WhileThePickerIsOpenThePageBeneathDoesNotShowThrough) {
  open("eng");
  // A white page beneath the calculator: its light comes through the backdrop.
  root->add(rectangle::create(screenWidth, screenHeight, Colour{1, 1, 1}), 1);
  runMs(100);
  // The bottom left corner, where neither the column nor the picker draws.
  const auto corner = [&] { return pixel(4, static_cast<int>(screenHeight) - 4); };
  const int dimmed = corner()[0];
  EXPECT_GT(dimmed, 20) << "the page shows dimmed beside the calculator's column";
  tap(*calc->timeends);
  runMs(800);
  ASSERT_TRUE(calc->picker);
  EXPECT_LE(corner()[0], 2) << "the page is hidden behind the picker";
  tap(*calc->picker->setButton);
  runMs(1200);
  EXPECT_FALSE(calc->picker);
  EXPECT_NEAR(corner()[0], dimmed, 2) << "dimmed again with the column back";
}

TEST_F(Calculator, SetAtOnceDuringTheColumnsFadeEndsWithTheColumnShown) {
  open("eng");
  tap(*calc->timeends);
  // Short enough to land in the middle of the fade, which the two alpha checks below confirm.
  runMs(200);
  ASSERT_TRUE(calc->picker);
  EXPECT_GT(calc->content->alpha, 0);
  EXPECT_LT(calc->content->alpha, 1);
  // A second row press while the picker is open opens nothing more.
  const calendar_view* first = calc->picker.get();
  // Called directly, so that openPicker itself has to refuse, whatever a touch on the fading
  // column would reach.
  calc->openPicker(*calc->timestarts);
  EXPECT_EQ(calc->picker.get(), first);
  // The column is still fading out here. Closing the picker must bring it back fully, not leave it
  // hidden by the earlier fade.
  tap(*calc->picker->setButton);
  runMs(1200);
  EXPECT_TRUE(calc->content->visible);
  EXPECT_EQ(calc->content->alpha, 1);
  // The wheels' five-minute step with second 0 lies at the start: no time, the first price.
  EXPECT_EQ(calc->timeends->timestamp, start());
  EXPECT_EQ(calc->time->value->content, "0d 0h 0m");
  EXPECT_EQ(calc->fee->value->content, "0 €");
}

TEST_F(Calculator, AnEndBeforeTheStartCountsNothingAndTakesTheFirstPrice) {
  open("eng");
  calc->timeends->timestamp = start() - 3 * kDay;
  // Writing the timestamp by hand updates no text; choosing the long-term car park makes the
  // calculator count again. The fee is that list's first price, 3.
  calc->selectLot(false);
  EXPECT_EQ(calc->time->value->content, "0d 0h 0m");
  EXPECT_EQ(calc->fee->value->content, "3 €");
}

TEST_F(Calculator, AFeedIsCheckedOnceAtOpening) {
  struct Case {
    const char* name;
    nlohmann::json feed;
    bool builtIn;
    bool logs;
  };
  nlohmann::json noLong = goodFeed();
  noLong.erase("long_term");
  // No feed at all is normal and logs nothing; a feed that is present but unusable falls back to
  // the built-in table and logs one line.
  const Case cases[] = {
      {"none", nullptr, true, false},
      {"usable", goodFeed(), false, false},
      {"the shipped fallback", jsonfile::open("parking.json").json, false, false},  // 45 minutes: 2.5 there too
      {"without long term", noLong, true, true},
      {"not a table", "parking", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene::destroyInstance();
    // Must come before open(), because the line counted below is written while the calculator
    // opens.
    clearLog();
    open("eng", c.feed);
    EXPECT_EQ(calc->builtInTable, c.builtIn);
    // 45 minutes tell the tables apart: the built-in one asks 3, the good feed 2.5.
    calc->timeends->timestamp = start() + 45 * kMinute;
    calc->calculatePrice();
    EXPECT_EQ(calc->fee->value->content, c.builtIn ? "3 €" : "2.5 €");
    // A second count must not check the feed again, or the log would hold a second line.
    calc->calculatePrice();
    int lines = 0;
    for (const std::string& l : logLines())
      if (l.find("parking calculator: the parking feed is unusable") != std::string::npos) ++lines;
    EXPECT_EQ(lines, c.logs ? 1 : 0);
  }
}

TEST_F(Calculator, ItsOwnCloseFadesOutOnceAndItsFocusTakesTheGesture) {
  open("eng");
  // Pressed without a release, so the object that has taken the gesture can be asked for while the
  // finger is still down.
  play(Gesture::pressAt(20, 20));
  EXPECT_EQ(scene::instance().getpointerStealer(), calc.get());
  release(20, 20);
  frame();
  // Not while the offline popup is shown.
  feed_store::for_tests::setErrorPage(*shell, object::create("offline"));
  play(Gesture::pressAt(20, 20));
  EXPECT_EQ(scene::instance().getpointerStealer(), nullptr);
  release(20, 20);
  frame();
  // The popup is taken away again so that the close button can be tried in the normal state.
  feed_store::for_tests::setErrorPage(*shell, nullptr);

  tap(*calc->close->button);
  runMs(200);
  EXPECT_GT(calc->alpha, 0);
  EXPECT_LT(calc->alpha, 1);
  calc->close->button->click(0, 0);  // during the fade: nothing more
  runMs(500);
  // After the fade the calculator may be waiting for removal or already be gone; the next frame
  // settles it. The fixture's own pointer keeps the object alive, so owner() can still be read.
  EXPECT_TRUE(calc->removalQueued() || calc->owner() == nullptr);
  frame();
  EXPECT_EQ(calc->owner(), nullptr) << "removed at the end of the fade";
}

using CalculatorScreenshot = testkit::PhoneScreenshot<Calculator>;

TEST_F(CalculatorScreenshot, WithAFee) {
  open("eng");
  pickNextDayFiveMinutesOn();
  // Lets the picker's fade end, so the picture shows the column at full strength.
  runMs(800);
  ASSERT_EQ(calc->fee->value->content, "20 €");
  saveScreenshot("parking_calculator_fee.png");
  // The selected car park's orange picture, the dark backdrop, and white in the fee text.
  const auto lot = rgbAt(sx(*calc->shortTerm) - 44, sy(*calc->shortTerm) + 12);
  EXPECT_GT(lot[0], 180);
  EXPECT_LT(lot[2], 100);
  const auto backdrop = rgbAt(6, sy(*calc->fee) + 40);
  EXPECT_LT(backdrop[0] + backdrop[1] + backdrop[2], 60);
  const object& value = *calc->fee->value;
  bool white = false;
  // Where the digits' strokes fall is not fixed, so the middle row of the text is searched pixel
  // by pixel from its left to its right edge, stopping at the first nearly white one.
  for (double dx = -value.width() / 2; dx <= value.width() / 2 && !white; dx += 1) {
    const auto p = rgbAt(sx(value) + dx, sy(value));
    white = p[0] > 220 && p[1] > 220 && p[2] > 220;
  }
  EXPECT_TRUE(white) << "the fee shows";
  // The end row's title in its yellow.
  const object& title = *calc->timeends->title;
  bool yellow = false;
  for (double dx = -title.width() / 2; dx <= title.width() / 2 && !yellow; dx += 1) {
    const auto p = rgbAt(sx(title) + dx, sy(title));
    // Yellow is strong red and green with little blue; the blue limit keeps white pixels from
    // passing.
    yellow = p[0] > 200 && p[1] > 160 && p[2] < 80;
  }
  EXPECT_TRUE(yellow);
}

}  // namespace
}  // namespace zt

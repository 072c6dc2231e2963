// The date and time picker: the month grids and leap years under a fixed zone and a zone
// with daylight saving, the picker as built (month, mark, wheels), Set at once and after
// turning the wheels through their seam copies, the arrows across a year, a chosen 31st
// carried into a month of 30 days, opening without a time, and a screenshot at 1080 x 1920.
#include "magazine/directories/calendar_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "framework/widgets/carousel_timepicker.h"
#include "magazine/components.h"
#include "magazine/shell/magazine.h"
#include "platform/local_time.h"
#include "tests/testkit/epoch_clock.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/gesture.h"
#include "tests/testkit/screenshot.h"

namespace zt {
namespace {

using testkit::Gesture;

// A zone without daylight saving, east of UTC so that a UTC slip shows, and one with it
// (the clocks go forward on the last Sunday of March at 03:00, back in October at 04:00).
constexpr const char* kFixedZone = "XYZ-5";
constexpr const char* kSavingZone = "EET-2EEST,M3.5.0/3,M10.5.0/4";

// Sets TZ for the scope.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;

 private:
  std::optional<std::string> old_;
};

// Seconds of a local time in the zone in force.
double at(int y, int mo, int d, int h, int mi, int s = 0) { return *host::localEpochMs(y, mo, d, h, mi, s) / 1000; }

using testkit::EpochClock;

TEST(CalendarRules, LeapYearsFollowTheGregorianRule) {
  struct Case {
    int year;
    bool leap;
  };
  for (const Case c : {Case{2028, true}, Case{2000, true}, Case{2400, true}, Case{2024, true}, Case{2100, false},
                       Case{1900, false}, Case{2026, false}, Case{2027, false}}) {
    EXPECT_EQ(calendar_view::checkLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(calendar_view::monthLength(c.year, 2), c.leap ? 29 : 28) << c.year;
  }
}

TEST(CalendarRules, MonthGridsWithTheirFillerDays) {
  struct Case {
    int year, month;
    std::vector<int> before, after;  // the filler days, in grid order
    int rows;
    int lastRow, lastColumn;  // of the month's last day
  };
  const Case cases[] = {
      {2027, 2, {}, {}, 4, 4, 7},  // Monday to Sunday
      {2026, 3, {23, 24, 25, 26, 27, 28}, {1, 2, 3, 4, 5}, 6, 6, 2},
      {2028, 2, {31}, {1, 2, 3, 4, 5}, 5, 5, 2},  // 29 days in a leap year
      {2028, 3, {28, 29}, {1, 2}, 5, 5, 5},       // after a leap February
      {2100, 3, {}, {1, 2, 3, 4}, 5, 5, 3},       // 2100 keeps 28 days: March starts on a Monday
      {2000, 3, {28, 29}, {1, 2}, 5, 5, 5},
      {2026, 12, {30}, {1, 2, 3}, 5, 5, 4},
      {2027, 1, {28, 29, 30, 31}, {}, 5, 5, 7},
      {2026, 8, {27, 28, 29, 30, 31}, {1, 2, 3, 4, 5, 6}, 6, 6, 1},  // 31 days from a Saturday
  };
  for (const char* zone : {kFixedZone, kSavingZone}) {
    const ZoneScope tz(zone);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(zone) + " " + std::to_string(c.year) + "-" + std::to_string(c.month));
      const std::vector<calendar_view::day_cell> grid = calendar_view::monthGrid(c.year, c.month);
      std::vector<int> before, after;
      int rows = 0;
      int days = 0;
      bool inMonth = false;
      for (const calendar_view::day_cell& cell : grid) {
        rows = std::max(rows, cell.row);
        if (!cell.filler) {
          inMonth = true;
          ++days;
          EXPECT_EQ(cell.day, days) << "the days in order";
          if (cell.day == calendar_view::monthLength(c.year, c.month)) {
            EXPECT_EQ(cell.row, c.lastRow);
            EXPECT_EQ(cell.column, c.lastColumn);
          }
        } else {
          (inMonth ? after : before).push_back(cell.day);
          EXPECT_EQ(cell.row, inMonth ? c.lastRow : 1) << "fillers share the row of the 1st or of the last day";
        }
      }
      EXPECT_EQ(days, calendar_view::monthLength(c.year, c.month));
      EXPECT_EQ(before, c.before);
      EXPECT_EQ(after, c.after);
      EXPECT_EQ(rows, c.rows);
      // Every cell of a row stands in a column of its own.
      EXPECT_EQ(grid.size() % 7, 0u) << "whole weeks";
    }
  }
}

class Picker : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerMagazineComponents();
  }
  void TearDown() override {
    picker.reset();
    root.reset();
    shell.reset();
    FrameworkTest::TearDown();
    host::install(host().services());
    zone_.reset();
  }
  void useZone(const char* zone) {
    zone_.reset();
    zone_.emplace(zone);
  }
  // The wall clock at `nowSeconds`.
  void clockAt(double nowSeconds) {
    clock_ = std::make_unique<EpochClock>(host(), nowSeconds * 1000);
    host::Platform p = host().services();
    p.clock = clock_.get();
    host::install(p);
  }
  // The picker over a dark backdrop, as the calculator lays it.
  void open(std::optional<double> chosen, const char* lang = "eng") {
    shell = magazine::create();
    page_kit::for_tests::useTexts(*shell, shell->languageTable(lang));
    root = object::create("root");
    root->add(rectangle::create(screenWidth, screenHeight, Colour{0.05, 0.05, 0.1}));
    std::shared_ptr<object> made =
        createComponent("magazine/calendar_view",
                        {std::static_pointer_cast<object>(shell), chosen ? component_arg(*chosen) : component_arg()});
    picker = std::dynamic_pointer_cast<calendar_view>(made);
    ASSERT_NE(picker, nullptr);
    root->add(picker);
    picker->dateSaved = [this](std::optional<double> s) { saved.push_back(s); };
    openScene(root);
    runMs(400);
  }
  // Screen point of a node's centre.
  static double sx(const object& n) { return screenWidth / 2 + n.absolutex(); }
  static double sy(const object& n) { return screenHeight / 2 + n.absolutey(); }
  void tap(const object& n) {
    play(Gesture::pressAt(sx(n), sy(n)).release());
    frame();
  }
  // One wheel turned by `items` (positive: toward later values), then left to rest.
  void turn(const carousel_timepicker& wheel, int items) {
    const double perItem = calendar_view::kWheelItemPx / 6.0;  // finger px per item at movespeed 6
    play(Gesture::pressAt(sx(wheel), sy(wheel)).move(0, -perItem * items / 6, 6).release());
    runMs(1500);
  }
  static std::string itemText(const carousel_timepicker& wheel, int item) {
    return static_cast<const text&>(*wheel.itemcontainer->children[static_cast<size_t>(item)]).content;
  }
  bool markOnDay(int day) const {
    const auto* area = picker->dayAreas[static_cast<size_t>(day)].get();
    return area && picker->mark->position.x == area->position.x && picker->mark->position.y == area->position.y;
  }

  std::optional<ZoneScope> zone_;
  std::unique_ptr<EpochClock> clock_;
  std::shared_ptr<magazine> shell;
  std::shared_ptr<object> root;
  std::shared_ptr<calendar_view> picker;
  std::vector<std::optional<double>> saved;
};

TEST_F(Picker, OpenedWithATimeShowsItsDayAndSetGivesTheFiveMinuteStepBelow) {
  struct Case {
    const char* zone;
    int y, mo, d, h, mi;
    int hourItem, minuteItem;
    const char* hourText;
    const char* minuteText;
    int wantMinute;
  };
  const Case cases[] = {
      {kFixedZone, 2026, 3, 5, 10, 7, 10, 2, "10", "05", 5},
      {kFixedZone, 2026, 3, 5, 0, 3, 0, 1, "00", "00", 0},
      {kFixedZone, 2026, 3, 5, 23, 59, 23, 12, "23", "55", 55},
      {kSavingZone, 2026, 3, 29, 10, 7, 10, 2, "10", "05", 5},  // the day the clocks go forward
      {kSavingZone, 2026, 10, 25, 0, 3, 0, 1, "00", "00", 0},   // the day they go back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.mo) + "/" + std::to_string(c.d) + " " +
                 std::to_string(c.h) + ":" + std::to_string(c.mi));
    useZone(c.zone);
    clockAt(at(2026, 12, 29, 15, 42, 17));
    scene::destroyInstance();
    saved.clear();
    open(at(c.y, c.mo, c.d, c.h, c.mi, 31));
    EXPECT_EQ(picker->shownYear, c.y);
    EXPECT_EQ(picker->shownMonth, c.mo);
    EXPECT_EQ(picker->chosenDay, c.d);
    EXPECT_TRUE(markOnDay(c.d));
    EXPECT_EQ(picker->mark->alpha, 1);
    EXPECT_EQ(picker->hours->selected(), c.hourItem);
    EXPECT_EQ(picker->minutes->selected(), c.minuteItem);
    EXPECT_EQ(itemText(*picker->hours, c.hourItem), c.hourText);
    EXPECT_EQ(itemText(*picker->minutes, c.minuteItem), c.minuteText);
    tap(*picker->setButton);
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_TRUE(saved[0]);
    EXPECT_EQ(*saved[0], at(c.y, c.mo, c.d, c.h, c.wantMinute, 0));
    const std::tm t = host::localTime(*saved[0] * 1000);
    EXPECT_EQ(t.tm_hour, c.h) << "the hour read in the local zone";
    EXPECT_EQ(t.tm_sec, 0);
  }
}

TEST_F(Picker, TheWheelsHoldSeamCopiesAndReadThemAsTheirValues) {
  useZone(kFixedZone);
  clockAt(at(2026, 12, 29, 15, 42));
  open(at(2026, 12, 10, 23, 2));
  const carousel_timepicker& h = *picker->hours;
  const carousel_timepicker& m = *picker->minutes;
  ASSERT_EQ(h.itemcontainer->children.size(), 26u);
  ASSERT_EQ(m.itemcontainer->children.size(), 14u);
  EXPECT_EQ(itemText(h, 0), "00");
  EXPECT_EQ(itemText(h, 23), "23");
  EXPECT_EQ(itemText(h, 24), "00");
  EXPECT_EQ(itemText(h, 25), "01");
  EXPECT_EQ(itemText(m, 0), "55");
  EXPECT_EQ(itemText(m, 1), "00");
  EXPECT_EQ(itemText(m, 12), "55");
  EXPECT_EQ(itemText(m, 13), "00");

  // Earlier than "00" on the minute wheel: the copy "55".
  turn(m, -1);
  EXPECT_EQ(picker->minuteRead(), 55);
  // Later than "23" on the hour wheel: "00", then the copy "01".
  turn(h, 1);
  EXPECT_EQ(picker->hourRead(), 0);
  turn(h, 1);
  EXPECT_EQ(picker->hourRead(), 1);
  tap(*picker->setButton);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], at(2026, 12, 10, 1, 55));

  // A drag that starts on the wheel outside its press area turns nothing.
  const int before = picker->hours->selected();
  play(Gesture::pressAt(sx(h), sy(h) + 190).move(0, -20, 6).release());
  runMs(1500);
  EXPECT_EQ(picker->hours->selected(), before);
  EXPECT_FALSE(picker->hoursHolder->active) << "the holder is inactive again after every release";
}

TEST_F(Picker, SetDuringATurnReadsTheSlotTheWheelSettlesOn) {
  useZone(kFixedZone);
  clockAt(at(2026, 12, 29, 15, 42));
  open(at(2026, 12, 10, 10, 7));
  // Released, then Set before the wheel has come to rest between two values.
  play(Gesture::pressAt(sx(*picker->minutes), sy(*picker->minutes)).move(0, -14, 6).release());
  frame();
  ASSERT_NE(picker->minutes->instance->position.y, picker->minutes->instance->targetposition.y);
  picker->set();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], at(2026, 12, 10, 10, 15));
}

TEST_F(Picker, ArrowsStepAcrossTheYearAndRebuildTheGrid) {
  useZone(kFixedZone);
  clockAt(at(2026, 12, 29, 15, 42));
  open(at(2027, 1, 12, 9, 0));
  tap(*picker->previous);
  EXPECT_EQ(picker->shownYear, 2026);
  EXPECT_EQ(picker->shownMonth, 12);
  runMs(600);
  EXPECT_EQ(picker->header->content, "DECEMBER 2026");
  EXPECT_EQ(picker->header->alpha, 1);
  ASSERT_FALSE(picker->cells.empty());
  EXPECT_TRUE(picker->cells[0].filler);
  EXPECT_EQ(picker->cells[0].day, 30);
  EXPECT_FALSE(picker->cells[1].filler) << "November's 30th is the only filler before the 1st";
  EXPECT_EQ(picker->grid->alpha, 1);
  EXPECT_TRUE(markOnDay(29)) << "today's number, the chosen date lying in January";
  // Two quick taps of the next arrow: two months on, one grid.
  tap(*picker->next);
  tap(*picker->next);
  runMs(700);
  EXPECT_EQ(picker->shownYear, 2027);
  EXPECT_EQ(picker->shownMonth, 2);
  EXPECT_EQ(picker->header->content, "FEBRUARY 2027");
  int grids = 0;
  for (const auto& child : picker->children)
    if (child->identifier == "calendar grid" && !child->removalQueued()) ++grids;
  EXPECT_EQ(grids, 1);
  EXPECT_EQ(picker->cells.size(), 28u) << "February 2027 fills four rows";
  EXPECT_EQ(picker->chosenDay, 12) << "the arrows keep the chosen day";
}

TEST_F(Picker, AChosenThirtyFirstCarriedIntoAShortMonthKeepsItsOwnDate) {
  struct Case {
    double today;
    bool marked;  // a day of April is marked
  };
  useZone(kSavingZone);
  for (const Case c : {Case{at(2026, 12, 29, 15, 42), true}, Case{at(2026, 12, 31, 15, 42), false}}) {
    SCOPED_TRACE(c.marked);
    useZone(kSavingZone);
    clockAt(c.today);
    scene::destroyInstance();
    saved.clear();
    open(at(2026, 3, 31, 8, 40));
    tap(*picker->next);
    runMs(700);
    EXPECT_EQ(picker->shownMonth, 4);
    if (c.marked) {
      EXPECT_TRUE(markOnDay(29)) << "the day numbered like today";
      EXPECT_EQ(picker->mark->alpha, 1);
    } else {
      EXPECT_EQ(picker->mark->alpha, 0) << "no 31st in April";
    }
    tap(*picker->setButton);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], at(2026, 3, 31, 8, 40)) << "the chosen date's own day, not the 1st of May";
  }
}

TEST_F(Picker, ATappedDayIsMarkedAgainOnItsMonthOnly) {
  useZone(kFixedZone);
  clockAt(at(2026, 12, 15, 15, 42));
  open(at(2028, 2, 3, 12, 0));
  tap(*picker->dayAreas[29]);
  EXPECT_EQ(picker->chosenDay, 29);
  EXPECT_TRUE(markOnDay(29));
  tap(*picker->next);
  runMs(700);
  EXPECT_TRUE(markOnDay(15)) << "March shows today's number, not the 29th";
  tap(*picker->previous);
  runMs(700);
  EXPECT_EQ(picker->shownMonth, 2);
  EXPECT_TRUE(markOnDay(29));
  EXPECT_EQ(picker->mark->alpha, 1);
  tap(*picker->setButton);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], at(2028, 2, 29, 12, 0));
}

TEST_F(Picker, OpenedWithoutATimeUsesTodayWithTheWheelsTime) {
  useZone(kSavingZone);
  clockAt(at(2026, 12, 29, 10, 7, 42));
  open(std::nullopt);
  EXPECT_EQ(picker->shownYear, 2026);
  EXPECT_EQ(picker->shownMonth, 12);
  EXPECT_FALSE(picker->chosenDay);
  EXPECT_TRUE(markOnDay(29));
  EXPECT_EQ(picker->mark->alpha, 1);
  EXPECT_EQ(itemText(*picker->hours, picker->hours->selected()), "10");
  EXPECT_EQ(itemText(*picker->minutes, picker->minutes->selected()), "05");
  turn(*picker->minutes, 2);
  tap(*picker->setButton);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], at(2026, 12, 29, 10, 15)) << "today, at the time the wheels show";
  // Set without a hook does nothing.
  picker->dateSaved = nullptr;
  tap(*picker->setButton);
  EXPECT_EQ(saved.size(), 1u);
}

TEST_F(Picker, ItTakesEveryGestureThatStartsOnIt) {
  useZone(kFixedZone);
  clockAt(at(2026, 12, 29, 15, 42));
  open(std::nullopt);
  // Outside every control; the picker's box starts 75 below the screen's top.
  play(Gesture::pressAt(20, 200));
  EXPECT_EQ(scene::instance().getpointerStealer(), picker.get());
  release(20, 200);
  frame();
}

TEST_F(Picker, BothComponentsNeedTheShellRoot) {
  for (const char* path : {"magazine/calendar_view", "magazine/parking_calculator"}) {
    SCOPED_TRACE(path);
    clearLog();
    EXPECT_EQ(createComponent(path, {component_arg(1.0)}), nullptr) << "a number where the shell root belongs";
    EXPECT_TRUE(logged(std::string(path) + ": needs the shell root"));
  }
}

using PickerScreenshot = testkit::PhoneScreenshot<Picker>;

TEST_F(PickerScreenshot, MarchTwentyTwentySix) {
  useZone(kFixedZone);
  clockAt(at(2026, 12, 29, 15, 42));
  open(at(2026, 3, 10, 10, 7));
  runMs(600);
  saveScreenshot("calendar_march_2026.png");
  // The orange mark beside the number 10 it lies under.
  const object& ten = *picker->dayAreas[10];
  const auto mark = rgbAt(sx(ten) + 14, sy(ten));
  EXPECT_GT(mark[0], 200);
  EXPECT_LT(mark[2], 80);
  // The dark backdrop between the grid and the wheels, and the orange Set button.
  const auto backdrop = rgbAt(20, sy(*picker->header) + 30);
  EXPECT_LT(backdrop[0] + backdrop[1] + backdrop[2], 90);
  const auto setPixel = rgbAt(sx(*picker->setButton) - 80, sy(*picker->setButton));
  EXPECT_GT(setPixel[0], 200);
  // Something white in the wheels' centred values.
  bool white = false;
  for (double dx = -40; dx <= 40 && !white; dx += 2) {
    const auto p = rgbAt(sx(*picker->hours) + dx, sy(*picker->hours));
    white = p[0] > 220 && p[1] > 220 && p[2] > 220;
  }
  EXPECT_TRUE(white) << "the hour shows";
}

}  // namespace
}  // namespace zt

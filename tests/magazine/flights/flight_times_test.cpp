// The flight pages' times and the home feed's rules: HH:MM texts, countdowns across
// midnight with and without the flight's date, the derived times of a tracked flight, the
// security queue, the day phases at each window edge and the night suffix of the weather icon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "magazine/flights/flight_times.h"
#include "magazine/flights/home_feed.h"

namespace zt {
namespace {

using nlohmann::json;
namespace ft = flight_times;

// Runs the test in one zone, so calendar results do not depend on the machine's.
class InZone : public ::testing::Test {
 protected:
  // The zone found is remembered before it is replaced, because TearDown has to hand the process
  // back to the tests that follow with its TZ as it was.
  void SetUp() override {
    // The text is copied into a string at once: the pointer from getenv may stop being valid when
    // setenv changes the same variable.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "UTC", 1);
    // setenv alone changes just the environment; tzset makes the C library take the new zone for
    // its local time conversions.
    tzset();
  }
  void TearDown() override {
    // An unset TZ and an empty one are different settings, so a variable that was absent is
    // removed again rather than set to an empty text.
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Takes the calendar date as people write it, with the month from 1 to 12, and shifts it to the
  // struct's own bases: 2026, 12 becomes tm_year 126, tm_mon 11. The weekday and the day of the
  // year stay 0, so nothing may read them before mktime has normalized the value.
  static std::tm at(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative value leaves it to mktime to find out whether summer time applies; 0 would claim
    // that it does not.
    t.tm_isdst = -1;
    return t;
  }
  // Empty when TZ was not set before the test.
  std::optional<std::string> saved_;
};

TEST(ClockTexts, ParseTheHourAndMinutesAndRefuseTheRest) {
  struct Case {
    const char* text;
    std::optional<ft::ClockTime> want;
  };
  // The hour may have one digit but the minutes need two, and text after the minutes is ignored.
  // The hour ends at 23 and the minutes at 59, so "24:00" is refused and not read as midnight.
  const Case cases[] = {
      {"14:30", ft::ClockTime{14, 30}},
      {"9:05", ft::ClockTime{9, 5}},
      {"00:00", ft::ClockTime{0, 0}},
      {"23:59", ft::ClockTime{23, 59}},
      {"12:05:33", ft::ClockTime{12, 5}},
      {"12:05 EET", ft::ClockTime{12, 5}},
      {"24:00", std::nullopt},
      {"12:60", std::nullopt},
      {"1230", std::nullopt},
      {"12:5", std::nullopt},
      {"", std::nullopt},
      {"ab:cd", std::nullopt},
      {"123:00", std::nullopt},
      {":30", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ft::parseClock(c.text), c.want) << c.text;
  // A number is not taken for a time even when its digits look like one, and a document that is
  // not an object gives no time instead of throwing.
  EXPECT_EQ(ft::clockOf(json{{"t", 1230}}, "t"), std::nullopt);
  EXPECT_EQ(ft::clockOf(json::array(), "t"), std::nullopt);
  // Minutes outside one day are wrapped into it in both directions: -10 + 1440 = 1430 is 23:50,
  // and 1470 - 1440 = 30 is 00:30.
  EXPECT_EQ(ft::formatClock(-10), "23:50");
  EXPECT_EQ(ft::formatClock(1470), "00:30");
  EXPECT_EQ(ft::formatClock(605), "10:05");
}

TEST_F(InZone, CountdownsRunAcrossMidnightAndStopOncePassed) {
  // Boarding starts 20 minutes before timeorder: 14:30 gives 14:10, which is 125 minutes after
  // 12:05.
  constexpr bool D = true;   // boarding of a departure
  // Baggage is counted to 20 minutes after timeorder: 23:50 gives 00:10, so 15 minutes remain at
  // 23:55 and 5 at 00:05. Unlike boarding, a countdown still far off is withheld: at 13:00 the 110
  // minutes left for a 14:30 arrival give nothing.
  constexpr bool A = false;  // baggage of an arrival
  struct Case {
    const char* name;
    bool departure;
    json record;
    std::tm now;
    std::optional<int> want;
  };
  // Without a date the time of day is taken on the side of midnight that is near now, so 00:10
  // seen at 23:00 boards in 50 minutes. With a date the real distance counts: 14:30 tomorrow seen
  // at 12:05 is 125 + 1440 = 1565 minutes. Zero is still a countdown; one minute less would be
  // none.
  const Case cases[] = {
      {"boarding at 14:10", D, {{"timeorder", "14:30"}}, at(2026, 12, 29, 12, 5), 125},
      {"boarding at 23:50 for 00:10", D, {{"timeorder", "00:10"}}, at(2026, 12, 29, 23, 0), 50},
      {"boarding starts now", D, {{"timeorder", "12:25"}}, at(2026, 12, 29, 12, 5), 0},
      {"boarding passed", D, {{"timeorder", "12:20"}}, at(2026, 12, 29, 12, 5), std::nullopt},
      {"00:30 on the next day seen at 23:50",
       D,
       {{"timeorder", "00:30"}, {"dateorder", "20261230"}},
       at(2026, 12, 29, 23, 50),
       20},
      {"a departure dated tomorrow counts past 12 h",
       D,
       {{"timeorder", "14:30"}, {"dateorder", "20261230"}},
       at(2026, 12, 29, 12, 5),
       125 + 24 * 60},
      {"a broken date falls back to the time of day",
       D,
       {{"timeorder", "00:10"}, {"dateorder", "2026xx30"}},
       at(2026, 12, 29, 23, 0),
       50},
      {"no timeorder", D, {{"scheduled_time", "10:00"}}, at(2026, 12, 29, 9, 0), std::nullopt},
      {"baggage of 23:50 at 23:55, dated",
       A,
       {{"timeorder", "23:50"}, {"dateorder", "20261229"}},
       at(2026, 12, 29, 23, 55),
       15},
      {"baggage of 23:50 at 23:55, undated", A, {{"timeorder", "23:50"}}, at(2026, 12, 29, 23, 55), 15},
      {"baggage of 23:50 at 00:05", A, {{"timeorder", "23:50"}}, at(2026, 12, 30, 0, 5), 5},
      {"baggage of 10:00 at 10:05", A, {{"timeorder", "10:00"}}, at(2026, 12, 29, 10, 5), 15},
      {"baggage an hour away", A, {{"timeorder", "14:30"}}, at(2026, 12, 29, 13, 0), std::nullopt},
      {"baggage past", A, {{"timeorder", "10:00"}}, at(2026, 12, 29, 11, 20), std::nullopt},
      {"no timeorder", A, {{"timeorder", 1000}}, at(2026, 12, 29, 9, 0), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<int> got =
        c.departure ? ft::boardingCountdown(c.record, c.now) : ft::baggageCountdown(c.record, c.now);
    EXPECT_EQ(got, c.want) << c.name;
  }
  // Hours appear only when there are some, and a countdown of zero still gives a text, so "now"
  // can be told from "no countdown".
  EXPECT_EQ(ft::countdownText(125), "2h 5min");
  EXPECT_EQ(ft::countdownText(50), "50min");
  EXPECT_EQ(ft::countdownText(0), "0min");
}

TEST(FlightTimes, BoardingFlightTimeAndLocalArrival) {
  EXPECT_EQ(ft::boardingTime(json{{"timeorder", "14:30"}}), "14:10");
  // 00:10 less 20 minutes is -10, which has to wrap to the evening before.
  EXPECT_EQ(ft::boardingTime(json{{"timeorder", "00:10"}}), "23:50");
  EXPECT_EQ(ft::boardingTime(json::object()), std::nullopt);
  EXPECT_EQ(ft::flightTimeText(json{{"flighttime", "03:40"}}), "3h 40min");
  // A flight under an hour has a blank before "min", which countdownText does not write; the two
  // formats are not interchangeable.
  EXPECT_EQ(ft::flightTimeText(json{{"flighttime", "00:45"}}), "45 min");
  EXPECT_EQ(ft::flightTimeText(json{{"flighttime", 3}}), std::nullopt);

  struct Case {
    const char* scheduled;
    const char* flies;
    json offset;
    std::optional<std::string> want;
  };
  // The arrival is the scheduled time plus the flight time plus the offset in seconds, wrapped to
  // one day. For the first row 1350 + 220 + 60 = 1630 minutes, less 1440 is 190, or 03:10. An
  // offset that is not a number gives no arrival time.
  const Case cases[] = {
      {"22:30", "03:40", 3600, "03:10"},
      {"22:30", "03:40", -36000, "16:10"},
      {"10:00", "08:30", 19800, "00:00"},  // +5:30 crosses midnight on the half hour
      {"23:30", "11:45", 0, "11:15"},      // a long flight past midnight, never "35:15"
      {"23:30", "00:45", 1800, "00:45"},   // no "24:45"
      {"10:00", "02:00", "Unknown", std::nullopt},
      {"10:00", "02:00", json(), std::nullopt},
  };
  for (const Case& c : cases) {
    json record{{"scheduled_time", c.scheduled}, {"flighttime", c.flies}};
    // A null offset in the table stands for a record without the key, so that row tests the absent
    // field and not one holding null.
    if (!c.offset.is_null()) record["timeoffset"] = c.offset;
    EXPECT_EQ(ft::localArrivalTime(record), c.want) << c.scheduled << " + " << c.flies << " " << c.offset;
  }
}

TEST(FlightTimes, TheClockAtTheOtherEndInWholeMinutesModuloADay) {
  // Milliseconds in an hour; the two zone offsets beside it are in seconds.
  const double h = 3600000;
  struct Case {
    double utcMs;
    double home;
    std::optional<double> destination;
    const char* want;
  };
  // The destination's offset is added to the home airport's, not to UTC: 3 h + 2 h - 7 h = -2 h,
  // which wraps to 22:00. Without a destination only the home offset is added, so 23 h + 2 h = 25
  // h shows 01:00.
  const Case cases[] = {
      {3 * h, 7200, -7 * 3600.0, "22:00"},    // never a negative hour
      {23 * h, 7200, 7200, "03:00"},          // never 27:00
      {23 * h, 7200, std::nullopt, "01:00"},  // an arrival: the home airport's time
      {10 * h, 7200, 3.5 * 3600, "15:30"},    // a half-hour zone
      {22.5 * h, 7200, -1800, "00:00"},       // never "24:00"
      {-1 * h, 0, std::nullopt, "23:00"},     // before the epoch
  };
  for (const Case& c : cases) EXPECT_EQ(ft::clockAt(c.utcMs, c.home, c.destination), c.want) << c.utcMs / h;
}

TEST(FlightTimes, TheSecurityQueueIsLongStrictlyInsideAWindow) {
  // The second window has a start and no end, which must neither match nor stop the list from
  // being read.
  const json home{{"security", json::array({{{"start", "09:00"}, {"end", "10:00"}}, {{"start", "16:00"}}})}};
  EXPECT_TRUE(ft::securityQueueLong(home, "09:05"));
  EXPECT_FALSE(ft::securityQueueLong(home, "09:00"));
  EXPECT_FALSE(ft::securityQueueLong(home, "10:00"));
  EXPECT_FALSE(ft::securityQueueLong(home, "17:00"));  // a window without its end counts for nothing
  EXPECT_FALSE(ft::securityQueueLong(json::object(), "09:05"));
  // A text where the list of windows belongs counts as no windows.
  EXPECT_FALSE(ft::securityQueueLong(json{{"security", "09:00"}}, "09:05"));
}

TEST(FlightTimes, SecurityWindowsAreTimesOfDayAcrossMidnightAndWithoutLeadingZeros) {
  struct Case {
    const char* start;
    const char* end;
    const char* now;
    bool high;
  };
  // A start later than its end means the window crosses midnight, so a time matches after the
  // start or before the end. Comparison goes by minutes: 8:30, 10:15 and 12:00 are 510, 615 and
  // 720, in order, while as texts they are not. Equal ends hold no time at all.
  const Case cases[] = {
      {"22:00", "02:00", "23:30", true},                                       // over midnight, before it
      {"22:00", "02:00", "01:59", true},                                       // and after it
      {"22:00", "02:00", "00:00", true},  {"22:00", "02:00", "02:00", false},  // strict at both ends
      {"22:00", "02:00", "22:00", false}, {"22:00", "02:00", "12:00", false},
      {"9:00", "10:00", "9:05", true},  // hours without a leading zero
      {"9:00", "10:00", "09:05", true},   {"9:00", "10:00", "10:00", false},
      {"09:00", "10:00", "9:30", true},   {"8:30", "12:00", "10:15", true},    // as texts "8:30" sorts after "10:15"
      {"09:00", "10:00", "9:5", false},                                        // malformed times hold nothing
      {"9h00", "10:00", "09:30", false},  {"10:00", "10:00", "10:00", false},  // an empty window
  };
  for (const Case& c : cases) {
    const json home{{"security", json::array({{{"start", c.start}, {"end", c.end}}})}};
    EXPECT_EQ(ft::securityQueueLong(home, c.now), c.high) << c.start << "-" << c.end << " at " << c.now;
  }
}

json cycle(json windows) { return json{{"cycle", std::move(windows)}}; }
json window(const char* start, const char* end) { return json{{"start", start}, {"end", end}}; }

TEST(DayPhases, EachWindowHoldsFromItsEveningToItsMorningEdgesIncluded) {
  // The windows lie inside each other, from twi18 as the widest to whole as the narrowest. The
  // phase is 1 outside twi18 and rises by one with each window entered, up to 5 inside whole.
  const json feed = cycle({{"twi18", window("06:41", "17:58")},
                           {"twi12", window("07:24", "17:15")},
                           {"twi6", window("08:11", "16:28")},
                           {"whole", window("09:19", "15:21")}});
  struct Case {
    const char* time;
    int want;
  };
  // Both edges of a window belong to the darker side: 06:41 is still phase 1 and 06:42 is 2, while
  // 17:57 is 2 and 17:58 is already 1.
  const Case cases[] = {
      {"04:00", 1}, {"06:41", 1}, {"06:42", 2}, {"07:24", 2}, {"07:25", 3}, {"08:11", 3},
      {"08:12", 4}, {"09:19", 4}, {"09:20", 5}, {"12:00", 5}, {"15:20", 5}, {"15:21", 4},
      {"16:28", 3}, {"17:15", 2}, {"17:57", 2}, {"17:58", 1}, {"23:00", 1}, {"00:00", 1},
  };
  // The parsed time is dereferenced unchecked, so every time in the table has to be one that
  // parseClock accepts.
  for (const Case& c : cases) EXPECT_EQ(home_feed::dayPhase(feed, ft::parseClock(c.time)->minutes()), c.want) << c.time;
}

TEST(DayPhases, WindowsAcrossMidnightMalformedOnesAndNoCycle) {
  auto phase = [](const json& feed, const char* time) {
    return home_feed::dayPhase(feed, ft::parseClock(time)->minutes());
  };
  // A start that sorts after its end (the 48 h window) holds from the end up to the start.
  const json across = cycle({{"twi18", window("23:00", "01:00")}});
  // With no other window in the feed, a time that twi18 does not hold falls straight through to
  // phase 5.
  EXPECT_EQ(phase(across, "00:59"), 5);
  EXPECT_EQ(phase(across, "01:00"), 1);
  EXPECT_EQ(phase(across, "12:00"), 1);
  EXPECT_EQ(phase(across, "23:00"), 1);
  EXPECT_EQ(phase(across, "23:01"), 5);
  // Malformed or half windows are skipped; the next window decides.
  const json broken = cycle({{"twi18", window("4:30", "25:00")},
                             {"twi12", {{"start", "05:00"}}},
                             {"twi6", window("x", "18:00")},
                             {"whole", window("06:00", "19:00")}});
  // Only whole is usable here. 04:00 lies before its start, which gives its phase 4; the three
  // broken windows before it do not add a darker phase.
  EXPECT_EQ(phase(broken, "04:00"), 4);
  EXPECT_EQ(phase(broken, "12:00"), 5);
  EXPECT_EQ(phase(cycle({{"twi18", window("4:30", "22:30")}}), "04:00"), 1);
  // A window with equal ends holds nothing, not even the minute of its shared edge.
  EXPECT_EQ(phase(cycle({{"twi18", window("06:00", "06:00")}}), "06:00"), 5);
  // An empty cycle still gives full day, whereas a cycle that is absent or not an object gives no
  // phase, so callers must handle both results.
  EXPECT_EQ(phase(cycle(json::object()), "12:00"), 5);
  EXPECT_EQ(phase(json::object(), "12:00"), std::nullopt);
  EXPECT_EQ(phase(json{{"cycle", "06:00"}}, "12:00"), std::nullopt);
}

TEST_F(InZone, TheReferenceTimeIsTheFeedsUnlessTheConnectionIsLost) {
  const json feed{{"localtime", "04:00"}};
  const std::tm now = at(2026, 12, 29, 13, 7);
  EXPECT_EQ(home_feed::referenceMinutes(feed, false, now), 4 * 60);
  EXPECT_EQ(home_feed::referenceMinutes(feed, true, now), 13 * 60 + 7);
  // A localtime that does not parse falls back to the device's clock, as a lost connection does.
  EXPECT_EQ(home_feed::referenceMinutes(json{{"localtime", "late"}}, false, now), 13 * 60 + 7);
}

TEST_F(InZone, TheNightSuffixFollowsTheHourAndTheTwilightWindow) {
  const std::tm noon = at(2026, 12, 29, 12, 0);
  // The device's clock stands at noon throughout, so a night result can come only from the feed's
  // localtime.
  auto night = [&](const json& feed, bool lost = false) { return home_feed::isNight(feed, lost, noon); };
  // Without twi6 or whole: night after 21 and before 6.
  struct Case {
    const char* localtime;
    bool night;
  };
  // The whole hour is compared, not the minutes: 21:59 has hour 21, which is not above 21, and
  // 05:59 has hour 5, which is below 6.
  const Case plain[] = {{"22:00", true}, {"21:59", false}, {"05:59", true}, {"06:00", false}, {"12:00", false}};
  for (const Case& c : plain) EXPECT_EQ(night(json{{"localtime", c.localtime}}), c.night) << c.localtime;
  // Inside twi6's dark part its own hours decide: 17:00 is night with twi6 ending 16:28.
  json feed = cycle({{"twi6", window("08:11", "16:28")}});
  feed["localtime"] = "17:00";
  // The hour 17 is above 16, the hour of the window's end, so it is night already, well before the
  // default of 21.
  EXPECT_TRUE(night(feed));
  feed["localtime"] = "16:50";
  EXPECT_FALSE(night(feed));  // the night hour is 16: 16 is not above it
  feed["localtime"] = "12:00";
  EXPECT_FALSE(night(feed));
  // Without twi6, whole serves; with neither, the device's hour while offline.
  json whole = cycle({{"whole", window("09:19", "15:21")}});
  whole["localtime"] = "16:00";
  // The end 15:21 gives the night hour 15, and 16 is above it.
  EXPECT_TRUE(night(whole));
  EXPECT_FALSE(night(json{{"localtime", "23:00"}}, true));  // offline: the device's noon

  // The suffix depends on the code as well: 122 gets none even at night. The code goes into the
  // name as written, so "0113" keeps its leading zero.
  EXPECT_EQ(home_feed::weatherIconPath("white", "113", true), "weather_icons/white/113_night.png");
  EXPECT_EQ(home_feed::weatherIconPath("white", "335", false), "weather_icons/white/335_day.png");
  EXPECT_EQ(home_feed::weatherIconPath("orange", "122", true), "weather_icons/orange/122.png");
  EXPECT_EQ(home_feed::weatherIconPath("white", "0113", false), "weather_icons/white/0113_day.png");
}

TEST(WeatherCodes, OnlyDigitsNameAPicture) {
  EXPECT_EQ(home_feed::weatherCodeName(json(116)), "116");
  EXPECT_EQ(home_feed::weatherCodeName(json("116")), "116");
  // A number with a fraction part of zero counts as whole and loses the ".0"; 1.5 is refused
  // below.
  EXPECT_EQ(home_feed::weatherCodeName(json(116.0)), "116");
  // The name becomes part of a picture's path, so slashes, dots and blanks must not pass, nor an
  // empty text, a negative number or a value of another type.
  for (const json& bad : {json("../../etc/x"), json("11 6"), json(""), json(-3), json(1.5), json(nullptr),
                          json::array({116}), json("1/2")})
    EXPECT_EQ(home_feed::weatherCodeName(bad), std::nullopt) << bad.dump();
}

TEST(HomeFeed, TheTimezoneOffsetDefaultsTo7200AndIsWrittenBack) {
  json home = json::object();
  // The first call also stores the default in the document, which is why the document is passed as
  // a changeable object.
  EXPECT_EQ(home_feed::timezoneOffset(home), 7200);
  EXPECT_EQ(home["timezoneOffset"], 7200);
  json given{{"timezoneOffset", 10800}};
  EXPECT_EQ(home_feed::timezoneOffset(given), 10800);
  json wrong{{"timezoneOffset", "x"}};
  EXPECT_EQ(home_feed::timezoneOffset(wrong), 7200);
  EXPECT_EQ(wrong["timezoneOffset"], "x");  // a wrong value is not overwritten
  // A null document gets the default as its answer but is not turned into an object, which a plain
  // write by key would do.
  json none;
  EXPECT_EQ(home_feed::timezoneOffset(none), 7200);
  EXPECT_TRUE(none.is_null());
  // A weather entry that is not an object gives a null pointer, so callers have to test the result
  // before reading it.
  EXPECT_EQ(home_feed::weather(json{{"weather", 3}}), nullptr);
}

}  // namespace
}  // namespace zt

// The development backend's day as pure rules: the remarks a board shows of a flight at a
// moment of the run's clock (never "Departed" before its time, boarding, final call and a
// closed gate in the twenty minutes before, delays naming the expected time), the instant a
// flight is expected across midnight, and flight numbers without blanks. Test thread only.
#include "host/devserver/schedule.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace zt::devserver {
namespace {

using nlohmann::json;

// Seconds east of UTC, not hours or milliseconds. Noon at +7200 is 10:00 UTC, and a sum with the
// millisecond instants below needs a factor of 1000 first.
constexpr int64_t kZoneS = 7200;
// 2026-01-01 12:00 in the zone two hours east of UTC.
constexpr int64_t kNoonMs = 1767261600000;

// Builds a record holding only the keys these tests need. A null remark leaves its key out instead
// of storing a JSON null, so a case can start from a flight that has no remark at all. `expected`
// lands in "timeorder" and may be earlier than `scheduled`, belong to the next day or be no time
// at all.
json flight(const char* date, const char* scheduled, const char* expected, const char* remark1 = nullptr,
            const char* remark2 = nullptr) {
  json f = {{"id", 1}, {"dateorder", date}, {"scheduled_time", scheduled}, {"timeorder", expected}};
  if (remark1) f["remark1"] = remark1;
  if (remark2) f["remark2"] = remark2;
  return f;
}

// Each case is judged at 12:00 on 2026-01-01, so the distance to a stage can be read off its
// expected time. For departures 12:04 is four minutes ahead and closed, 12:10 is the final call,
// 12:20 still boards and 12:21 claims nothing.
TEST(BackendSchedule, RemarksFollowTheClockAndTheFlightsTimes) {
  struct Case {
    const char* what;
    // The record does not say which way the flight goes, so the caller passes it. The same 12:10
    // gives "Final call" to a departure and no remark to an arrival.
    bool departure;
    json flight;
    const char* remark1;  // null: none
    const char* remark2;
  };
  // The remark already in the record matters as well as the clock. "Gate open" survives 75 minutes
  // ahead (13:15) but is dropped three hours ahead, while "Check-in open" stays at three hours and
  // turns into "Gate open" at 35 minutes. For arrivals "Baggage on belt" holds 20 minutes after
  // landing, yet becomes "Landed" at both 2 and 60 minutes.
  const Case cases[] = {
      {"departed half an hour ago", true, flight("20260101", "11:30", "11:30"), "Departed 11:30", "Väljunud 11:30"},
      {"departed at its delayed time", true, flight("20260101", "11:00", "11:40", "Delayed 11:40"), "Departed 11:40",
       "Väljunud 11:40"},
      {"departed just now", true, flight("20260101", "12:00", "12:00"), "Departed 12:00", "Väljunud 12:00"},
      {"boarding fifteen minutes before", true, flight("20260101", "12:15", "12:15", "Check-in open"), "Boarding",
       "Pardaleminek"},
      {"the final call from ten minutes before", true, flight("20260101", "12:10", "12:10", "Boarding"), "Final call",
       "Viimane kutse"},
      {"the gate closes five minutes before", true, flight("20260101", "12:04", "12:04", "Gate open"),
       "Boarding closed", "Pardaleminek lõpetatud"},
      {"the gate is open within the last hour and a half", true, flight("20260101", "13:15", "13:15", "Gate open"),
       "Gate open", nullptr},
      {"check-in closes forty minutes before", true,
       flight("20260101", "12:35", "12:35", "Check-in open", "Registreerimine avatud"), "Gate open", "Värav avatud"},
      {"an earlier expected time is no delay", true, flight("20260101", "14:00", "13:50", "Delayed 13:50"), nullptr,
       nullptr},
      {"boarding from twenty minutes before", true, flight("20260101", "12:20", "12:20", "Final call"), "Boarding",
       "Pardaleminek"},
      {"a flight still to board claims no stage", true,
       flight("20260101", "12:21", "12:21", "Boarding", "Pardaleminek"), nullptr, nullptr},
      {"not departed hours ahead", true, flight("20260101", "15:00", "15:00", "Departed 11:21", "Väljunud 11:21"),
       nullptr, nullptr},
      {"gate open is a stage too", true, flight("20260101", "15:00", "15:00", "Gate open"), nullptr, nullptr},
      {"check-in stays", true, flight("20260101", "15:00", "15:00", "Check-in open", "Registreerimine avatud"),
       "Check-in open", "Registreerimine avatud"},
      {"a delay names the expected time", true, flight("20260101", "14:00", "15:05", "Delayed 13:10", "Hilineb 13:10"),
       "Delayed 15:05", "Hilineb 15:05"},
      {"a delay with none dropped", true, flight("20260101", "15:00", "15:00", "Delayed 13:10"), nullptr, nullptr},
      {"cancelled stays past its time", true, flight("20260101", "11:00", "11:00", "Cancelled", "Tühistatud"),
       "Cancelled", "Tühistatud"},
      {"late over midnight", true, flight("20251231", "23:50", "00:10"), "Departed 00:10", "Väljunud 00:10"},
      {"tomorrow's morning flight", true, flight("20260102", "08:00", "08:00", "Departed 08:02"), nullptr, nullptr},
      {"landed a minute ago", false, flight("20260101", "11:50", "11:59", "Expected 11:59"), "Landed 11:59",
       "Maandunud 11:59"},
      {"not landed a minute ahead", false, flight("20260101", "12:01", "12:01", "Landed 12:01", "Maandunud 12:01"),
       nullptr, nullptr},
      {"baggage only once landed", false, flight("20260101", "12:30", "12:30", "Baggage on belt"), nullptr, nullptr},
      {"expected later", false, flight("20260101", "12:30", "12:45", "Expected 13:20", "Oodatav 13:20"),
       "Expected 12:45", "Oodatav 12:45"},
      {"bags on the belt a while after landing", false,
       flight("20260101", "11:40", "11:40", "Baggage on belt", "Pagas lindil"), "Baggage on belt", "Pagas lindil"},
      {"no bags the moment it lands", false, flight("20260101", "11:58", "11:58", "Baggage on belt"), "Landed 11:58",
       "Maandunud 11:58"},
      {"the belt cleared within the hour", false, flight("20260101", "11:00", "11:00", "Baggage on belt"),
       "Landed 11:00", "Maandunud 11:00"},
      {"an arrival never boards", false, flight("20260101", "12:10", "12:10"), nullptr, nullptr},
      {"no expected time: the scheduled one", false, flight("20260101", "11:00", "unknown"), "Landed 11:00",
       "Maandunud 11:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // followClock rewrites the record in place, so it gets a copy and the case keeps the original
    // times to compare with.
    json f = c.flight;
    schedule::followClock(f, c.departure, kNoonMs, kZoneS);
    // A missing key reads as JSON null here, which lets one comparison cover both a wanted text
    // and a wanted absence. A key left behind with a null value would pass too. The pointer is
    // tested before it becomes JSON because a null `const char*` cannot be made into a string.
    EXPECT_EQ(f.value("remark1", json()), c.remark1 ? json(c.remark1) : json());
    EXPECT_EQ(f.value("remark2", json()), c.remark2 ? json(c.remark2) : json());
    EXPECT_EQ(f["scheduled_time"], c.flight["scheduled_time"]) << "the times stay";
    EXPECT_EQ(f["timeorder"], c.flight["timeorder"]);
  }

  // Without a readable date nothing can be said: the flight keeps its remark.
  json undated = {{"scheduled_time", "11:00"}, {"remark1", "Departed 11:21"}};
  // The old remark says 11:21 and the scheduled time 11:00, so a rewrite from the clock would show
  // up as a different text.
  schedule::followClock(undated, true, kNoonMs, kZoneS);
  EXPECT_EQ(undated["remark1"], "Departed 11:21");
}

// "dateorder" dates the scheduled time, and the expected time carries no date of its own. It is
// taken on the day that brings it closest: 23:50 with 00:10 means twenty minutes later, not almost
// a day earlier.
TEST(BackendSchedule, AFlightIsExpectedNearItsScheduledTimeInTheHomeZone) {
  struct Case {
    json flight;
    // Signed: -11 * 60 - 50 is -710 minutes, which is 00:10 on the same day, and -725 reaches
    // 23:55 on the day before.
    int64_t minutesFromNoon;
  };
  // The last two cases cover one unreadable time. "unknown" falls back on the scheduled 14:00, and
  // an empty scheduled time leaves 13:00 to stand on the record's own date.
  const Case cases[] = {
      {flight("20260101", "12:00", "12:00"), 0},
      {flight("20260101", "12:00", "12:35"), 35},
      {flight("20260101", "12:00", "11:50"), -10},
      {flight("20251231", "23:50", "00:10"), -11 * 60 - 50},  // 2026-01-01 00:10
      {flight("20260101", "00:05", "23:55"), -12 * 60 - 5},   // the evening before
      {flight("20260101", "14:00", "unknown"), 120},
      {flight("20260101", "", "13:00"), 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flight.dump());
    EXPECT_EQ(schedule::expectedMs(c.flight, kZoneS), kNoonMs + c.minutesFromNoon * schedule::kMinuteMs);
  }
  // With offset 0 the same 12:00 is noon UTC, 7200 * 1000 = 7,200,000 ms after noon in the home
  // zone.
  EXPECT_EQ(schedule::expectedMs(flight("20260101", "12:00", "12:00"), 0), kNoonMs + kZoneS * 1000)
      << "the same clock time two hours further west is later";
  // No instant comes back when the date is too short to name a day, or, in the next check, when
  // neither time can be read and no fallback is left.
  EXPECT_FALSE(schedule::expectedMs(flight("2026", "12:00", "12:00"), kZoneS));
  EXPECT_FALSE(schedule::expectedMs(flight("20260101", "noon", "soon"), kZoneS));
}

TEST(BackendSchedule, FlightNumbersHaveNoBlanksAndTheDataMovesOnceOntoTheRun) {
  // nlohmann reads a braced list of name-value pairs as an object and a list of such lists as an
  // array, so "shared" is an array of two objects.
  json f = {{"line", "1 23"},
            {"airline_cust_code", "BQ"},
            {"shared", {{{"code", "N V"}, {"number", "70 23"}}, {{"code", "HY"}, {"number", 4410}}}}};
  schedule::joinNumbers(f);
  EXPECT_EQ(f["line"], "123");
  EXPECT_EQ(f["shared"][0]["code"], "NV");
  EXPECT_EQ(f["shared"][0]["number"], "7023");
  EXPECT_EQ(f["shared"][1]["number"], 4410) << "what is no text stays";

  // The result is the second instant minus the first in whole minutes. 90 min 20 s gives 90 and
  // -29 min 40 s gives -30; cutting toward zero would give -29.
  EXPECT_EQ(schedule::shiftMinutes(kNoonMs, kNoonMs + 90 * schedule::kMinuteMs + 20000), 90);
  EXPECT_EQ(schedule::shiftMinutes(kNoonMs, kNoonMs - 29 * schedule::kMinuteMs - 40000), -30);
}

// The home feed's local time stayed at the hour the data was written while the boards moved
// onto the run's clock, so the lead page showed the light of that hour beside them.
TEST(BackendSchedule, TheHomeFeedsTimeOfDayMovesWithTheBoards) {
  struct Case {
    const char* name;
    json home;
    // Minutes, negative to move back.
    int64_t shift;
    json want;
  };
  // The clock wraps at 1440 minutes: 23:40 + 50 is 1470, so 00:30, and 00:10 - 20 is -10, so
  // 23:50. The zone offset is not touched by the shift.
  const Case cases[] = {
      {"later the same day",
       {{"localtime", "11:05"}, {"timezoneOffset", kZoneS}},
       55,
       {{"localtime", "12:00"}, {"timezoneOffset", kZoneS}}},
      {"over midnight", {{"localtime", "23:40"}}, 50, {{"localtime", "00:30"}}},
      {"back over midnight", {{"localtime", "00:10"}}, -20, {{"localtime", "23:50"}}},
      {"a feed without a local time", {{"weather", {{"temp", -2}}}}, 55, {{"weather", {{"temp", -2}}}}},
      {"an unreadable one", {{"localtime", "noon"}}, 55, {{"localtime", "noon"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json home = c.home;
    schedule::shiftHome(home, c.shift);
    // The whole object is compared, so a "localtime" added to a feed that had none would fail as
    // well.
    EXPECT_EQ(home, c.want);
  }
}

}  // namespace
}  // namespace zt::devserver

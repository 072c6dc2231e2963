// The development backend's day: moving the boards onto the run's clock once, and the
// remarks and numbers a board shows of a flight at a moment. Pure; any thread.
#include "host/devserver/schedule.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace zt::devserver::schedule {
namespace {

using nlohmann::json;

constexpr int kDayMinutes = 24 * 60;

// Minutes of "HH:MM" (two digits each), or none.
std::optional<int> clockMinutes(const json& value) {
  // A missing key reaches this as a null value from the callers' default, so absent and malformed
  // times both give none.
  if (!value.is_string()) return std::nullopt;
  const std::string& t = value.get_ref<const std::string&>();
  auto digit = [&](size_t i) { return t[i] >= '0' && t[i] <= '9'; };
  // The length test comes first because digit() indexes without a bounds check. "9:05" is refused
  // for its four characters.
  if (t.size() != 5 || t[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4)) return std::nullopt;
  const int h = (t[0] - '0') * 10 + (t[1] - '0');
  const int m = (t[3] - '0') * 10 + (t[4] - '0');
  if (h > 23 || m > 59) return std::nullopt;
  return h * 60 + m;
}

// Expects 0 to 1439; callers bring the minutes into one day first.
std::string clockText(int minutes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60, minutes % 60);
  return buf;
}

// Rounds down where C++ division rounds toward zero. For -30 minutes, -30 / 1440 is 0 but this
// gives -1, so the moment falls on the day before, at 1410 minutes (23:30).
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days since 1970-01-01 of a civil date and back (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end of the year; January and
  // February belong to the year before.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = floorDiv(y, 400);
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Each era of 400 years has 146097 days. For 1970-01-01 the year becomes 1969, era 4, yoe 369,
  // doy 306 and doe 135080; 4 * 146097 + 135080 is 719468, so the result is 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::string civilText(int64_t days) {
  days += 719468;
  const int64_t era = floorDiv(days, 146097);
  const auto doe = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days gathered so far, so that dividing by 365 gives the year within the
  // era, 0 to 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts from March as 0, so 10 and 11 are January and February, which the next line moves
  // into the following calendar year.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld%02u%02u", static_cast<long long>(y), m, d);
  return buf;
}

std::optional<std::string> textOf(const json& flight, const char* key) {
  auto it = flight.find(key);
  if (it == flight.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

bool startsWith(const std::optional<std::string>& text, std::string_view prefix) {
  // No remark matches no prefix, and a text shorter than the prefix compares unequal. The
  // comparison is case-sensitive.
  return text && std::string_view(*text).substr(0, prefix.size()) == prefix;
}

void setRemarks(json& flight, const std::string& english, const std::string& estonian) {
  flight["remark1"] = english;
  flight["remark2"] = estonian;
}

void dropRemarks(json& flight) {
  flight.erase("remark1");
  flight.erase("remark2");
}

// The clock time of a moment in the zone, "HH:MM".
std::string localClock(int64_t ms, int64_t timezoneOffsetS) {
  // The offset is in seconds and the moment in milliseconds: moment 0 at offset 7200 is minute
  // 120, "02:00".
  const int64_t minutes = floorDiv(ms + timezoneOffsetS * 1000, kMinuteMs);
  return clockText(static_cast<int>(minutes - floorDiv(minutes, kDayMinutes) * kDayMinutes));
}

// Whether the expected time lies after the scheduled one (within half a day, over midnight too).
bool laterThanScheduled(const json& flight) {
  const std::optional<int> expected = clockMinutes(flight.value("timeorder", json()));
  const std::optional<int> scheduled = clockMinutes(flight.value("scheduled_time", json()));
  if (!expected || !scheduled) return false;
  // Wraps the difference into 0 to 1439. Scheduled 23:50 and expected 00:10 give 20, which is
  // late; scheduled 10:00 and expected 09:50 give 1430, which counts as early.
  const int late = ((*expected - *scheduled) % kDayMinutes + kDayMinutes) % kDayMinutes;
  return late > 0 && late < kDayMinutes / 2;
}

// The value must be a string, or get throws; joinNumbers checks before each call.
std::string withoutBlanks(const json& value) {
  std::string text = value.get<std::string>();
  std::erase(text, ' ');
  return text;
}

}  // namespace

int64_t shiftMinutes(int64_t madeMs, int64_t startMs) {
  // Rounds to the nearest minute, halves away from zero: 90 seconds give 2 and 89 give 1. Negative
  // when the data was made after the start.
  return static_cast<int64_t>(std::llround(static_cast<double>(startMs - madeMs) / kMinuteMs));
}

void shiftFlight(json& flight, int64_t shiftMinutes) {
  if (!flight.is_object() || shiftMinutes == 0) return;
  if (auto scheduled = clockMinutes(flight.value("scheduled_time", json()))) {
    // May fall below 0 or pass 1439. The remainder becomes the time and the whole days go to the
    // date: 23:30 plus 60 is 1470, so 00:30 a day later, and 00:10 minus 20 is -10, so 23:50 a day
    // earlier.
    const int64_t moved = *scheduled + shiftMinutes;
    flight["scheduled_time"] = clockText(static_cast<int>(moved - floorDiv(moved, kDayMinutes) * kDayMinutes));
    auto date = flight.find("dateorder");
    if (date != flight.end() && date->is_string()) {
      std::string text = date->get<std::string>();
      // Guards the number parsing below, which throws on text without digits. An all-digit text
      // gives npos, which also passes the test.
      const bool digits = text.size() >= 8 && text.find_first_not_of("0123456789") >= 8;
      if (digits) {
        // "20241231" moved over one midnight becomes "20250101"; whatever follows the eighth
        // character is kept as it was.
        const int64_t day =
            daysFromCivil(std::stoll(text.substr(0, 4)), static_cast<unsigned>(std::stoi(text.substr(4, 2))),
                          static_cast<unsigned>(std::stoi(text.substr(6, 2))));
        *date = civilText(day + floorDiv(moved, kDayMinutes)) + text.substr(8);
      }
    }
  }
  // Moves without touching the date, which belongs to the scheduled time; expectedMs finds the
  // right day again from the distance between the two.
  if (auto expected = clockMinutes(flight.value("timeorder", json()))) {
    const int64_t moved = *expected + shiftMinutes;
    flight["timeorder"] = clockText(static_cast<int>(moved - floorDiv(moved, kDayMinutes) * kDayMinutes));
  }
}

std::optional<int64_t> expectedMs(const json& flight, int64_t timezoneOffsetS) {
  if (!flight.is_object()) return std::nullopt;
  const std::optional<std::string> date = textOf(flight, "dateorder");
  if (!date || date->size() < 8 || date->find_first_not_of("0123456789") < 8) return std::nullopt;
  const std::optional<int> scheduled = clockMinutes(flight.value("scheduled_time", json()));
  const std::optional<int> expected = clockMinutes(flight.value("timeorder", json()));
  if (!scheduled && !expected) return std::nullopt;
  const int64_t day =
      daysFromCivil(std::stoll(date->substr(0, 4)), static_cast<unsigned>(std::stoi(date->substr(4, 2))),
                    static_cast<unsigned>(std::stoi(date->substr(6, 2))));
  const int base = scheduled.value_or(*expected);
  // The expected time lies within half a day of the scheduled one, over midnight too.
  int64_t late = expected ? *expected - base : 0;
  // Folds the difference into -720 to 719 minutes. Scheduled 23:50 and expected 00:10 give -1420,
  // which becomes 20, so the moment lies on the day after `dateorder`.
  late -= floorDiv(late + kDayMinutes / 2, kDayMinutes) * kDayMinutes;
  // Local minutes become UTC by taking the offset off: 02:00 on 1970-01-02 at offset 7200 is
  // 93600000 - 7200000 = 86400000.
  return (day * kDayMinutes + base + late) * kMinuteMs - timezoneOffsetS * 1000;
}

void followClock(json& flight, bool departure, int64_t nowMs, int64_t timezoneOffsetS) {
  const std::optional<std::string> remark = textOf(flight, "remark1");
  // Tested before the times are read, so no later stage can overwrite a cancellation.
  if (remark && remark->find("Cancel") != std::string::npos) return;
  const std::optional<int64_t> at = expectedMs(flight, timezoneOffsetS);
  if (!at) return;
  const std::string clock = localClock(*at, timezoneOffsetS);
  const int64_t ahead = *at - nowMs;  // ms until the flight's expected time
  // Also true once the time has passed, and for every wider limit, so the stages must be tested
  // from the latest to the earliest. With 8 minutes left the 5-minute test fails and the 10-minute
  // one gives "Final call".
  auto within = [&](int minutes) { return ahead <= minutes * kMinuteMs; };
  if (departure) {
    // The last twenty minutes before departure follow the clock, whatever the data said.
    if (ahead <= 0) return setRemarks(flight, "Departed " + clock, "Väljunud " + clock);
    if (within(kGateClosedMinutes)) return setRemarks(flight, "Boarding closed", "Pardaleminek lõpetatud");
    if (within(kFinalCallMinutes)) return setRemarks(flight, "Final call", "Viimane kutse");
    if (within(kBoardingMinutes)) return setRemarks(flight, "Boarding", "Pardaleminek");
    // Reached only with more than twenty minutes left, when these claims are too early. The prefix
    // "Boarding" covers "Boarding closed" too.
    for (std::string_view stage : {"Departed", "Boarding", "Final call"})
      if (startsWith(remark, stage)) return dropRemarks(flight);
    if (startsWith(remark, "Gate open") && !within(kGateOpenMinutes)) return dropRemarks(flight);
    // Check-in has closed: the passengers wait at the gate.
    if (startsWith(remark, "Check-in") && within(kCheckInClosedMinutes))
      return setRemarks(flight, "Gate open", "Värav avatud");
  } else {
    if (ahead <= 0) {
      // Bags reach the belt a few minutes after landing and are gone within the hour.
      const bool bags = ahead <= -kBaggageFromMinutes * kMinuteMs && ahead > -kBaggageUntilMinutes * kMinuteMs;
      // Only keeps a baggage remark the data already has and never makes one. From 5 minutes after
      // landing until just before 45 it stays; outside that span it turns into "Landed".
      if (bags && startsWith(remark, "Baggage")) return;
      return setRemarks(flight, "Landed " + clock, "Maandunud " + clock);
    }
    // Before landing, neither an arrival stage nor one from the departure airport may stand.
    for (std::string_view stage : {"Landed", "Baggage", "Departed", "Boarding", "Final call", "Gate open"})
      if (startsWith(remark, stage)) return dropRemarks(flight);
  }
  // Reached only when no stage above applied. The wording follows the direction, so "Expected" on
  // a departure becomes "Delayed" and "Delayed" on an arrival becomes "Expected".
  if (startsWith(remark, "Delayed") || startsWith(remark, "Expected")) {
    if (!laterThanScheduled(flight))
      dropRemarks(flight);
    else if (departure)
      setRemarks(flight, "Delayed " + clock, "Hilineb " + clock);
    else
      setRemarks(flight, "Expected " + clock, "Oodatav " + clock);
  }
}

void shiftHome(json& home, int64_t shiftMinutes) {
  if (!home.is_object()) return;
  const std::optional<int> at = clockMinutes(home.value("localtime", json()));
  if (!at) return;
  // The feed's time has no date beside it here, so whole days are simply dropped: 23:30 plus 60
  // gives 00:30.
  const int64_t moved = *at + shiftMinutes;
  home["localtime"] = clockText(static_cast<int>(moved - floorDiv(moved, kDayMinutes) * kDayMinutes));
}

void joinNumbers(json& flight) {
  if (!flight.is_object()) return;
  if (auto line = flight.find("line"); line != flight.end() && line->is_string()) *line = withoutBlanks(*line);
  auto shared = flight.find("shared");
  if (shared == flight.end() || !shared->is_array()) return;
  // Entries that are not objects and fields that are not strings are passed over, so a numeric
  // `number` stays a number.
  for (json& codeshare : *shared) {
    if (!codeshare.is_object()) continue;
    for (const char* key : {"code", "number"}) {
      auto value = codeshare.find(key);
      if (value != codeshare.end() && value->is_string()) *value = withoutBlanks(*value);
    }
  }
}

}  // namespace zt::devserver::schedule

// The time helpers of the flight pages (see flight_times.h).
#include "magazine/flights/flight_times.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "framework/core/json_util.h"
#include "platform/local_time.h"
#include "platform/numbers.h"
#include "platform/platform.h"

namespace zt::flight_times {
namespace {
// Half a day is where `minutesUntil` folds a dateless difference from ahead to behind.
constexpr int kHalfDayMinutes = kDayMinutes / 2;
constexpr double kSecondsPerMinute = 60;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Into 0 .. kDayMinutes - 1.
int wrapDay(int minutes) { return ((minutes % kDayMinutes) + kDayMinutes) % kDayMinutes; }

// The calendar day of `dateorder` as a local time at midnight, or nothing.
std::optional<std::tm> flightDay(const nlohmann::json& record) {
  const std::optional<std::string> date = jsonv::text(record, "dateorder");
  if (!date || date->size() < 8) return std::nullopt;
  // Checking the digits first means `stoi` below cannot throw. Characters after the eighth are
  // ignored.
  for (size_t i = 0; i < 8; ++i)
    if (!isDigit((*date)[i])) return std::nullopt;
  auto field = [&](size_t at, size_t len) { return std::stoi(date->substr(at, len)); };
  std::tm day{};
  // `std::tm` counts years from 1900 and months from 0, so "20240305" becomes 124, 2 and 5.
  day.tm_year = field(0, 4) - 1900;
  day.tm_mon = field(4, 2) - 1;
  day.tm_mday = field(6, 2);
  // The day is checked against 31 whatever the month; `mktime` later rolls a surplus day over, so
  // 31 February 2024 counts as 2 March.
  if (day.tm_mon < 0 || day.tm_mon > 11 || day.tm_mday < 1 || day.tm_mday > 31) return std::nullopt;
  // A negative flag lets `mktime` work out daylight saving for that date; the zero from the
  // initialiser would claim standard time.
  day.tm_isdst = -1;
  return day;
}

// Local minutes since the epoch of a calendar value (normalised, daylight saving decided).
std::optional<double> localEpochMinutes(std::tm calendar) {
  // Dropping the seconds makes differences come out in whole minutes. `calendar` is a copy, so the
  // caller's value is not normalised.
  calendar.tm_sec = 0;
  calendar.tm_isdst = -1;
  const std::time_t t = std::mktime(&calendar);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return std::floor(static_cast<double>(t) / kSecondsPerMinute);
}
}  // namespace

std::optional<ClockTime> parseClock(std::string_view text) {
  // "H:MM" or "HH:MM".
  const size_t colon = text.find(':');
  // A missing colon is refused here too, since `npos` is neither 1 nor 2.
  if (colon != 1 && colon != 2) return std::nullopt;
  // This guarantees both minute digits exist before they are read. Anything after them is ignored,
  // so "12:30:45" reads as 12:30.
  if (text.size() < colon + 3) return std::nullopt;
  for (size_t i = 0; i < colon; ++i)
    if (!isDigit(text[i])) return std::nullopt;
  if (!isDigit(text[colon + 1]) || !isDigit(text[colon + 2])) return std::nullopt;
  int hour = 0;
  for (size_t i = 0; i < colon; ++i) hour = hour * 10 + (text[i] - '0');
  const int minute = (text[colon + 1] - '0') * 10 + (text[colon + 2] - '0');
  if (hour > 23 || minute > 59) return std::nullopt;
  return ClockTime{hour, minute};
}

std::optional<ClockTime> clockOf(const nlohmann::json& record, std::string_view key) {
  const std::optional<std::string> t = jsonv::text(record, key);
  if (!t) return std::nullopt;
  return parseClock(*t);
}

std::string formatClock(int minutes) {
  // Callers may pass sums outside the day: -20 shows as "23:40" and 1500 as "01:00".
  const int m = wrapDay(minutes);
  const int h = m / 60;
  const int mm = m % 60;
  // The text starts as five colons, so position 2 is already the separator and only the digits are
  // written.
  std::string out(5, ':');
  out[0] = static_cast<char>('0' + h / 10);
  out[1] = static_cast<char>('0' + h % 10);
  out[3] = static_cast<char>('0' + mm / 10);
  out[4] = static_cast<char>('0' + mm % 10);
  return out;
}

ClockTime clockOf(const std::tm& calendar) { return ClockTime{calendar.tm_hour, calendar.tm_min}; }

std::tm localAt(double epochMs) { return host::localTime(epochMs); }

std::tm localNow() { return localAt(host::platform().clock->epochMs()); }

// With a usable `dateorder` this is the difference between two real times and can exceed a day.
// Otherwise it falls back to the nearest occurrence of the clock time. A negative result means the
// moment has passed.
int minutesUntil(const nlohmann::json& record, int atMinutes, const std::tm& now) {
  if (std::optional<std::tm> day = flightDay(record)) {
    day->tm_min = atMinutes;  // mktime carries minutes beyond the day, and negative ones back
    const std::optional<double> at = localEpochMinutes(*day);
    const std::optional<double> from = localEpochMinutes(now);
    if (at && from) {
      const std::optional<int> diff = numbers::checkedInt(*at - *from);
      if (diff) return *diff;
    }
  }
  const int nowMinutes = now.tm_hour * 60 + now.tm_min;
  // Without a date, 00:10 seen at 23:50 gives 10 - 1430 = -1420, wrapped to 20 minutes ahead.
  // 23:30 seen at 00:10 wraps to 1400, which is past half a day and becomes -40.
  const int d = wrapDay(atMinutes - nowMinutes);
  return d >= kHalfDayMinutes ? d - kDayMinutes : d;
}

std::optional<int> boardingCountdown(const nlohmann::json& record, const std::tm& now) {
  const std::optional<ClockTime> t = clockOf(record, "timeorder");
  if (!t) return std::nullopt;
  // The subtraction may go below zero for a flight just after midnight; `minutesUntil` handles
  // that on both of its paths, so it must not be wrapped here.
  const int left = minutesUntil(record, t->minutes() - kBoardingLeadMinutes, now);
  if (left < 0) return std::nullopt;
  return left;
}

std::optional<int> baggageCountdown(const nlohmann::json& record, const std::tm& now) {
  const std::optional<ClockTime> t = clockOf(record, "timeorder");
  if (!t) return std::nullopt;
  const int left = minutesUntil(record, t->minutes() + kBaggageLagMinutes, now);
  // Only 0 to 59 minutes pass, so this countdown never reaches the hours form of `countdownText`.
  if (left < 0 || left >= 60) return std::nullopt;
  return left;
}

std::string countdownText(int minutes) {
  // Expects zero or more, which both countdowns guarantee. Minutes are not padded: 125 gives "2h
  // 5min" and 60 gives "1h 0min".
  const int h = minutes / 60;
  const int m = minutes % 60;
  if (h == 0) return std::to_string(m) + "min";
  return std::to_string(h) + "h " + std::to_string(m) + "min";
}

std::optional<std::string> boardingTime(const nlohmann::json& record) {
  const std::optional<ClockTime> t = clockOf(record, "timeorder");
  if (!t) return std::nullopt;
  // Only the clock time is returned, so boarding for a flight shortly after midnight shows a late
  // evening time with no sign of the day change.
  return formatClock(t->minutes() - kBoardingLeadMinutes);
}

std::optional<std::string> flightTimeText(const nlohmann::json& record) {
  const std::optional<ClockTime> t = clockOf(record, "flighttime");
  if (!t) return std::nullopt;
  // "01:05" gives "1h 5min", while "00:45" gives "45 min", with a space that `countdownText` does
  // not put there.
  if (t->hour > 0) return std::to_string(t->hour) + "h " + std::to_string(t->minute) + "min";
  return std::to_string(t->minute) + " min";
}

std::optional<double> offsetSeconds(const nlohmann::json& record, std::string_view key) {
  const nlohmann::json* v = jsonv::member(record, key);
  if (!v || !v->is_number()) return std::nullopt;
  const double s = v->get<double>();
  // Limiting the offset to one day either way keeps the later conversion to `int` minutes in
  // range. NaN needs the finite test, as it would pass the comparison.
  if (!std::isfinite(s) || std::fabs(s) > kDayMinutes * kSecondsPerMinute) return std::nullopt;
  return s;
}

std::optional<std::string> localArrivalTime(const nlohmann::json& record) {
  const std::optional<ClockTime> departs = clockOf(record, "scheduled_time");
  const std::optional<ClockTime> flies = clockOf(record, "flighttime");
  const std::optional<double> offset = offsetSeconds(record, "timeoffset");
  if (!departs || !flies || !offset) return std::nullopt;
  const auto offsetMinutes = static_cast<int>(std::lround(*offset / kSecondsPerMinute));
  // Leaving at 22:30, flying 2:45 with an offset of 3600 seconds gives 1350 + 165 + 60 = 1575,
  // which wraps to "02:15". All three values are required.
  return formatClock(departs->minutes() + flies->minutes() + offsetMinutes);
}

std::string clockAt(double epochMs, double timezoneOffsetSeconds, std::optional<double> timeoffsetSeconds) {
  // Rounding down keeps the clock from showing a minute before it has begun.
  const double utcMinutes = std::floor(epochMs / (kSecondsPerMinute * 1000));
  const double offset = timezoneOffsetSeconds + timeoffsetSeconds.value_or(0);
  // The remainder is taken before the conversion to `int` to keep the value small. `fmod` keeps
  // the sign, so a negative result is possible and `formatClock` wraps it.
  const double minutes = std::fmod(utcMinutes + std::round(offset / kSecondsPerMinute), kDayMinutes);
  return formatClock(numbers::clampedInt(minutes));
}

bool securityQueueLong(const nlohmann::json& home, std::string_view now) {
  const nlohmann::json* windows = jsonv::member(home, "security");
  if (!windows || !windows->is_array()) return false;
  const std::optional<ClockTime> at = parseClock(now);
  if (!at) return false;
  const int t = at->minutes();
  for (const nlohmann::json& w : *windows) {
    const std::optional<ClockTime> start = clockOf(w, "start");
    const std::optional<ClockTime> end = clockOf(w, "end");
    // An unreadable window is skipped and the remaining ones still count.
    if (!start || !end) continue;
    // For a window from 22:00 to 02:00, `from` is 1320 and `to` is 120: 23:00 (1380) and 01:00
    // (60) are inside, 12:00 (720) is not. Both ends are exclusive, so exactly 22:00 is outside.
    const int from = start->minutes();
    const int to = end->minutes();
    // A window that ends before it starts runs over midnight; one that ends where it
    // starts holds no time at all.
    const bool inside = from < to ? from < t && t < to : from > to && (t > from || t < to);
    if (inside) return true;
  }
  return false;
}

}  // namespace zt::flight_times

// Times of day for the flight pages: HH:MM texts of the feeds read and written, the
// device's local time now, and the countdowns and derived times of a tracked flight
// (boarding, baggage, flight time, local arrival, the clock at the other end, the security
// queue). Every difference between two times of day is taken modulo a day, or on the
// flight's own date where the record has one, so nothing breaks at midnight. Pure apart
// from `localNow`; application thread for that one, any thread for the rest.
#pragma once

#include <ctime>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zt::flight_times {

inline constexpr int kDayMinutes = 24 * 60;
inline constexpr int kBoardingLeadMinutes = 20;  // boarding starts this long before `timeorder`
inline constexpr int kBaggageLagMinutes = 20;    // baggage comes this long after `timeorder`

struct ClockTime {
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int minutes() const { return hour * 60 + minute; }
  bool operator==(const ClockTime&) const = default;
};

// "HH:MM" or "H:MM" at the start of a text (what follows the minutes is ignored); nothing
// when the hour is not 0 to 23 or the minutes not 00 to 59.
std::optional<ClockTime> parseClock(std::string_view text);
// The member `key` of a record as a time of day; nothing when absent, not a text or malformed.
std::optional<ClockTime> clockOf(const nlohmann::json& record, std::string_view key);
// HH:MM of a count of minutes, taken modulo a day (so -10 is "23:50", 1470 "00:30").
std::string formatClock(int minutes);
ClockTime clockOf(const std::tm& calendar);

// The device's local calendar now (the host's wall clock in the process's zone).
std::tm localNow();
// The same of a given wall-clock time, epoch milliseconds.
std::tm localAt(double epochMs);

// Minutes from `now` (its seconds dropped) until the time of day `atMinutes` (may lie
// outside 0..1439: -20 is 23:40 of the day before). On the record's `dateorder` day
// (a text starting with YYYYMMDD) when it has one; otherwise the nearest such time, in
// -12 h .. +12 h.
int minutesUntil(const nlohmann::json& record, int atMinutes, const std::tm& now);

// Minutes until boarding starts (`timeorder` less 20 min), or nothing when it has passed
// or the record has no usable `timeorder`.
std::optional<int> boardingCountdown(const nlohmann::json& record, const std::tm& now);
// Minutes until the baggage (`timeorder` plus 20 min) when that is 0 to 59 minutes away.
std::optional<int> baggageCountdown(const nlohmann::json& record, const std::tm& now);
// "2h 5min", or "50min" under an hour.
std::string countdownText(int minutes);

// The boarding time of a departure: `timeorder` less 20 minutes, HH:MM.
std::optional<std::string> boardingTime(const nlohmann::json& record);
// `flighttime` as a duration: "3h 40min", or "40 min" under an hour; nothing when missing.
std::optional<std::string> flightTimeText(const nlohmann::json& record);
// The local arrival time at the destination: `scheduled_time` plus `flighttime` plus
// `timeoffset` (seconds, counted in whole minutes), HH:MM; nothing when any is missing
// or the offset is "Unknown".
std::optional<std::string> localArrivalTime(const nlohmann::json& record);
// The time at the other end now: UTC plus `timezoneOffsetSeconds` (the home airport's),
// plus the destination's `timeoffsetSeconds` for a departure. Whole minutes, modulo a day.
std::string clockAt(double epochMs, double timezoneOffsetSeconds, std::optional<double> timeoffsetSeconds);
// An offset in seconds as a number, or nothing ("Unknown", absent, not finite, beyond a day).
std::optional<double> offsetSeconds(const nlohmann::json& record, std::string_view key);

// Whether the security queue is long at `now` (HH:MM or H:MM): some window of the home
// feed's `security` list holds it strictly inside, compared as times of day; a window whose
// `end` is before its `start` runs over midnight. Malformed windows (or `now`) hold nothing.
bool securityQueueLong(const nlohmann::json& home, std::string_view now);

}  // namespace zt::flight_times

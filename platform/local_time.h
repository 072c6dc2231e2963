// Epoch milliseconds as the local calendar: the C library's local time, so the zone is the
// process's TZ. Pure, any thread.
#pragma once

#include <cmath>
#include <ctime>
#include <optional>

namespace zt::host {

// The broken-down local time of `epochMs` (milliseconds since 1970-01-01 UTC), the
// milliseconds dropped toward the past. A value the C library cannot convert gives the epoch.
inline std::tm localTime(double epochMs) {
  std::tm out{};
  const double seconds = std::floor(epochMs / 1000.0);
  if (!std::isfinite(seconds) || seconds < -1e15 || seconds > 1e15) return out;
  const auto t = static_cast<std::time_t>(seconds);
  if (!localtime_r(&t, &out)) return std::tm{};
  return out;
}

// The instant (epoch ms) of a calendar date and time read as local time, the daylight
// saving flag left to the C library; out-of-range fields roll over as mktime rolls them.
// Nothing when the C library cannot place it.
inline std::optional<double> localEpochMs(int year, int month, int day, int hour, int minute, int second) {
  std::tm in{};
  in.tm_year = year - 1900;
  in.tm_mon = month - 1;
  in.tm_mday = day;
  in.tm_hour = hour;
  in.tm_min = minute;
  in.tm_sec = second;
  in.tm_isdst = -1;
  const std::time_t t = std::mktime(&in);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<double>(t) * 1000.0;
}

}  // namespace zt::host

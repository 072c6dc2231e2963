// Epoch milliseconds as the local calendar: the C library's local time, so the zone is the
// process's TZ. Pure, any thread.
#pragma once

#include <cmath>
#include <ctime>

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

}  // namespace zt::host

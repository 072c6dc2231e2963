/*
 * Interprets loosely formed values from the feeds and the backend. The readers give an empty
 * optional for input they cannot use, so callers test before they go on. departuresAgeLine chains
 * timestampMs into contentAgeLine, while publicationEndMs walks one string view that `digits` and
 * `literal` shorten from the front.
 */
#include "magazine/shell/feed_rules.h"

#include <charconv>
#include <cmath>

#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "platform/local_time.h"

namespace zt {

std::optional<double> timestampMs(const nlohmann::json* value) {
  if (!value) return std::nullopt;
  if (value->is_number()) {
    const double v = value->get<double>();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
  }
  if (!value->is_string()) return std::nullopt;
  const std::string& s = value->get_ref<const std::string&>();
  // Digits, an optional sign, point and exponent only: from_chars alone would also take
  // "nan" and "inf", which must never reach the popup.
  if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
  double v = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end check refuses text such as "1-2", which passes the character filter but stops the
  // parse after the 1. A value too large for a double, such as "1e400", comes back as an error.
  if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Rounds up within the chosen unit: 59.5 s reads as 60 seconds and 61 s as 2 minutes. A timestamp
// later than `nowMs` gives a negative age, which falls in the first branch and reads as 1 second.
std::string contentAgeLine(const TextTable& texts, double timestampMs, double nowMs) {
  constexpr double kSecond = 1000, kMinute = 60000, kHour = 3600000, kDay = 86400000;
  const double d = nowMs - timestampMs;
  double n = 1;
  const std::string* unit = &texts.time.seconds;
  if (d < kSecond) {
    n = 1;
  } else if (d < kMinute) {
    n = std::ceil(d / kSecond);
  } else if (d < kHour) {
    n = std::ceil(d / kMinute), unit = &texts.time.minutes;
  } else if (d < kDay) {
    n = std::ceil(d / kHour), unit = &texts.time.hours;
  } else {
    n = std::ceil(d / kDay), unit = &texts.time.days;
  }
  return numberText(n) + " " + *unit + " " + texts.error.time;
}

std::optional<std::string> departuresAgeLine(const TextTable& texts, const nlohmann::json& departures, double nowMs) {
  if (!departures.is_object()) return std::nullopt;
  const std::optional<double> ts = timestampMs(jsonv::member(departures, "timestamp"));
  if (!ts) return std::nullopt;
  return contentAgeLine(texts, *ts, nowMs);
}

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads one run of digits into `out` (at most nine, so it fits an int); false when there
// is none or it is longer.
bool digits(std::string_view& s, int& out) {
  size_t n = 0;
  while (n < s.size() && isDigit(s[n])) ++n;
  if (n == 0 || n > 9) return false;
  std::from_chars(s.data(), s.data() + n, out);
  // Takes the digits off, so that the next `literal` sees the separator.
  s.remove_prefix(n);
  return true;
}

// Takes one character off the front, and only when it matches.
bool literal(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<double> publicationEndMs(std::string_view s) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The && chain fixes the reading order and stops at the first mismatch. Fields have no fixed
  // width: "9:7:00" reads as 9, 7 and 0.
  if (!(digits(s, year) && literal(s, '-') && digits(s, month) && literal(s, '-') && digits(s, day) &&
        literal(s, ' ') && digits(s, hour) && literal(s, ':') && digits(s, minute) && literal(s, ':') &&
        digits(s, second) && literal(s, ' ')))
    return std::nullopt;
  // The loop below would let an empty rest through, so a missing zone is refused here.
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (!isLetter(c)) return std::nullopt;
  // Ranges are not checked here: a month of 13 gets this far and is left to the calendar
  // conversion.
  return host::localEpochMs(year, month, day, hour, minute, second);
}

bool subscriptionAccepted(long status, const nlohmann::json* answer) {
  // The object test is needed besides the "error" one, because `contains` is false for an array or
  // a number. An "error" member refuses whatever its value, null included.
  return status >= 200 && status < 300 && answer && answer->is_object() && !answer->contains("error");
}

}  // namespace zt

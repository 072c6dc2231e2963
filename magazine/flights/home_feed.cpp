// The home feed's readers and the day-phase and night rules (see home_feed.h).
#include "magazine/flights/home_feed.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "framework/core/json_util.h"

namespace zt::home_feed {
namespace {
// Turns the raw home feed into answers a page can draw from. The readers take out one value and
// give nothing, or a default, when it is missing or malformed. `window` and `holds` decide whether
// a time of day falls in a dark window, and `dayPhase` and `isNight` build on both to choose a
// background and an icon variant. No state is kept between calls; the one side effect is the
// default `timezoneOffset` writes into the feed.
constexpr int kNightHour = 21;
constexpr int kMorningHour = 6;
constexpr std::array<int, 11> kDayNightCodes = {113, 116, 176, 179, 263, 293, 299, 305, 323, 329, 335};

struct NamedPhase {
  const char* name;
  int background;
};
// The order is part of the rule: `dayPhase` stops at the first window that holds, so where windows
// overlap the earlier entry wins.
constexpr std::array<NamedPhase, 4> kPhases = {{{"twi18", 1}, {"twi12", 2}, {"twi6", 3}, {"whole", 4}}};
}  // namespace

const nlohmann::json* weather(const nlohmann::json& home) {
  const nlohmann::json* w = jsonv::member(home, "weather");
  return w && w->is_object() ? w : nullptr;
}

std::optional<flight_times::ClockTime> localtime(const nlohmann::json& home) {
  return flight_times::clockOf(home, "localtime");
}

double timezoneOffset(nlohmann::json& home) {
  const nlohmann::json* v = jsonv::member(home, "timezoneOffset");
  if (v && v->is_number()) {
    const double s = v->get<double>();
    if (std::isfinite(s)) return s;
  }
  // Only an absent key is filled in; a value of the wrong type stays in the feed and the default
  // is returned in its place.
  if (home.is_object() && !v) home["timezoneOffset"] = kDefaultTimezoneOffsetSeconds;
  return kDefaultTimezoneOffsetSeconds;
}

std::optional<PhaseWindow> window(const nlohmann::json& home, std::string_view name) {
  const nlohmann::json* cycle = jsonv::member(home, "cycle");
  if (!cycle) return std::nullopt;
  const nlohmann::json* w = jsonv::member(*cycle, name);
  if (!w) return std::nullopt;
  const std::optional<flight_times::ClockTime> start = flight_times::clockOf(*w, "start");
  const std::optional<flight_times::ClockTime> end = flight_times::clockOf(*w, "end");
  if (!start || !end) return std::nullopt;
  return PhaseWindow{*start, *end};
}

bool holds(const PhaseWindow& w, int minutes) {
  const int s = w.start.minutes();
  const int e = w.end.minutes();
  // With 06:10 to 21:40 (370 and 1300), 05:00 and 22:00 hold and noon does not.
  if (s < e) return minutes <= s || minutes >= e;
  // The evening time lies past midnight here: start 03:00 and end 00:30 hold from 30 to 180.
  if (s > e) return e <= minutes && minutes <= s;
  return false;
}

int referenceMinutes(const nlohmann::json& home, bool internetLost, const std::tm& now) {
  if (!internetLost)
    if (const std::optional<flight_times::ClockTime> t = localtime(home)) return t->minutes();
  return flight_times::clockOf(now).minutes();
}

std::optional<int> dayPhase(const nlohmann::json& home, int minutes) {
  const nlohmann::json* cycle = jsonv::member(home, "cycle");
  if (!cycle || !cycle->is_object()) return std::nullopt;
  for (const NamedPhase& p : kPhases)
    if (const std::optional<PhaseWindow> w = window(home, p.name); w && holds(*w, minutes)) return p.background;
  return kNoPhase;
}

bool hasDayNightIcon(std::string_view code) {
  // Compared as a number: "0113" is 113. Longer digit runs are no code of the list.
  if (code.empty() || code.size() > 6) return false;
  int n = 0;
  // Gives a number only for digits, the form `weatherCodeName` returns; the length limit above
  // keeps it within an int.
  for (const char c : code) n = n * 10 + (c - '0');
  for (const int d : kDayNightCodes)
    if (d == n) return true;
  return false;
}

std::optional<std::string> weatherCodeName(const nlohmann::json& code) {
  if (code.is_number_unsigned() || code.is_number_integer()) {
    if (code.is_number_integer() && code.get<long long>() < 0) return std::nullopt;
    return std::to_string(code.get<unsigned long long>());
  }
  if (code.is_number_float()) {
    const double v = code.get<double>();
    // 113.0 passes and becomes "113", 113.5 gives nothing; the negated test also turns NaN away.
    if (!(v >= 0 && v < 1e9) || std::floor(v) != v) return std::nullopt;
    return std::to_string(static_cast<long long>(v));
  }
  if (!code.is_string()) return std::nullopt;
  const auto& s = code.get_ref<const std::string&>();
  if (s.empty() || s.size() > 9) return std::nullopt;
  for (const char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  return s;
}

bool isNight(const nlohmann::json& home, bool internetLost, const std::tm& now) {
  int hour = now.tm_hour;
  if (!internetLost)
    if (const std::optional<flight_times::ClockTime> t = localtime(home)) hour = t->hour;
  int nightHour = kNightHour;
  int morningHour = kMorningHour;
  std::optional<PhaseWindow> w = window(home, "twi6");
  if (!w) w = window(home, "whole");
  if (w && holds(*w, referenceMinutes(home, internetLost, now))) {
    nightHour = w->end.hour;
    morningHour = w->start.hour;
  }
  // Both comparisons are strict and on whole hours: with a window of 07:30 to 17:20, 17:30 is
  // still day and 18:05 is night.
  return hour > nightHour || hour < morningHour;
}

std::string weatherIconPath(std::string_view folder, std::string_view code, bool night) {
  std::string path = "weather_icons/";
  path.append(folder).append("/").append(code);
  if (hasDayNightIcon(code)) path += night ? "_night" : "_day";
  return path + ".png";
}

}  // namespace zt::home_feed

// The home feed ("home.json", `json` of `home` of the shell root), read for the lead page
// and the my flight page: the airport's weather, its `localtime`, the day-phase windows of
// `cycle`, the long-queue windows of `security` and `timezoneOffset`. Every key may be
// missing or of the wrong type; the readers give nothing then. The day-phase and night
// rules are here so that the background and the weather icon agree. Pure; any thread.
#pragma once

#include <ctime>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "magazine/flights/flight_times.h"

namespace zt::home_feed {

inline constexpr double kDefaultTimezoneOffsetSeconds = 7200;
inline constexpr int kNoPhase = 5;  // the background while no window holds

// `weather` when it is a record, else nullptr.
const nlohmann::json* weather(const nlohmann::json& home);
// `localtime` as a time of day.
std::optional<flight_times::ClockTime> localtime(const nlohmann::json& home);
// `timezoneOffset` in seconds; when absent (or not a number) 7200, which is written into
// a home record so later readers see it.
double timezoneOffset(nlohmann::json& home);

// One day-phase window: `start` the morning time, `end` the evening time.
struct PhaseWindow {
  flight_times::ClockTime start, end;
};
// The window `name` of `cycle` ("twi18", "twi12", "twi6", "whole") when it has both times.
std::optional<PhaseWindow> window(const nlohmann::json& home, std::string_view name);
// Whether the window holds at `minutes` of the day: its dark part, before the morning time
// or after the evening time, both included; a window whose start lies after its end holds
// from the end to the start. A window with equal times never holds.
bool holds(const PhaseWindow& w, int minutes);

// The time of day the rules run at: the feed's `localtime`; the device's own time while
// the connection is lost or the feed has none.
int referenceMinutes(const nlohmann::json& home, bool internetLost, const std::tm& now);
// The background, 1 to 4 by the first window of twi18, twi12, twi6, whole that holds; 5
// when none does. Nothing when the feed has no `cycle`.
std::optional<int> dayPhase(const nlohmann::json& home, int minutes);

// The day/night weather codes, compared as numbers.
bool hasDayNightIcon(std::string_view code);
// The code as a picture name: digits only (a whole non-negative number or a text of
// digits), else nothing.
std::optional<std::string> weatherCodeName(const nlohmann::json& code);
// Whether the weather icon shows night: H (the `localtime` hour, or the device's while the
// connection is lost or the feed has none) above the night hour or below the morning hour,
// 21 and 6 unless twi6 (or, without it, whole) holds at the reference time, which then
// gives its own end and start hours.
bool isNight(const nlohmann::json& home, bool internetLost, const std::tm& now);
// "weather_icons/<folder>/" + code + "_day" / "_night" / "" + ".png".
std::string weatherIconPath(std::string_view folder, std::string_view code, bool night);

}  // namespace zt::home_feed

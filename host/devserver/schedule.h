// The development backend's day: the boards' flights moved once onto the run's clock, and
// what a board says of a flight at a moment of that clock: remarks that follow its times
// (departed or landed only once its time has passed, boarding shortly before) and flight
// numbers written without blanks, as the my flight page writes them. Pure functions on
// JSON; any thread.
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace zt::devserver::schedule {

inline constexpr int64_t kMinuteMs = 60000;
// Boarding is called this long before the expected departure.
inline constexpr int kBoardingMinutes = 20;
// The home feed's zone when it names none, seconds east of UTC.
inline constexpr int64_t kDefaultTimezoneOffsetS = 7200;

// The whole minutes that carry data made at `madeMs` to a run whose clock started at
// `startMs`: the data's moment becomes the run's start.
int64_t shiftMinutes(int64_t madeMs, int64_t startMs);

// Moves one flight's scheduled and expected times ("HH:MM") by `shiftMinutes`; the date
// (`dateorder`, "YYYYMMDD...") follows the scheduled time over midnight. Durations
// (`flighttime`) and what is no time of day stay.
void shiftFlight(nlohmann::json& flight, int64_t shiftMinutes);

// When the flight is expected, ms since the epoch: its `timeorder` (else its
// `scheduled_time`) near the scheduled time on its `dateorder`, in a zone `timezoneOffsetS`
// east of UTC. None when the date or both times are unreadable.
std::optional<int64_t> expectedMs(const nlohmann::json& flight, int64_t timezoneOffsetS);

// Sets `remark1` (English) and `remark2` (Estonian) as a board shows them at `nowMs`.
// Cancelled stays cancelled. A departure reads "Departed HH:MM" once its expected time has
// passed and "Boarding" within kBoardingMinutes before it; an arrival reads "Landed HH:MM"
// once its time has passed. Before that, a remark that claims a stage ("Departed",
// "Boarding", "Final call", "Gate open", "Landed", "Baggage") is dropped, a delay
// ("Delayed", "Expected") names the expected time or is dropped when there is none, and
// any other remark stays. A flight whose time is unreadable keeps what it has.
void followClock(nlohmann::json& flight, bool departure, int64_t nowMs, int64_t timezoneOffsetS);

// Moves the home feed's `localtime` ("HH:MM", which picks the lead page's light of day) by
// `shiftMinutes`, as the boards move, so it tells the run's time of day; a feed without a
// readable one is left as it is.
void shiftHome(nlohmann::json& home, int64_t shiftMinutes);

// Removes the blanks from the flight's `line` and from each codeshare's `code` and
// `number` ("1 23" reads "123").
void joinNumbers(nlohmann::json& flight);

}  // namespace zt::devserver::schedule

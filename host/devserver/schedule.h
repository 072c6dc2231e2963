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
// A departure's last stages, minutes before its expected time: check-in closes, boarding is
// called (the pages count their boarding time from the same twenty minutes), the final call,
// the gate closes. A gate is said to be open from kGateOpenMinutes before.
inline constexpr int kGateOpenMinutes = 90;
inline constexpr int kCheckInClosedMinutes = 40;
inline constexpr int kBoardingMinutes = 20;
inline constexpr int kFinalCallMinutes = 10;
inline constexpr int kGateClosedMinutes = 5;
// An arrival's bags are on the belt from kBaggageFromMinutes after landing until just
// before kBaggageUntilMinutes.
inline constexpr int kBaggageFromMinutes = 5;
inline constexpr int kBaggageUntilMinutes = 45;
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

// Sets `remark1` (English) and `remark2` (Estonian) as a board shows them at `nowMs`, so
// that what a remark claims is true at that moment. Cancelled stays cancelled. A departure
// reads "Departed HH:MM" once its expected time has passed and, in the twenty minutes
// before, "Boarding", "Final call" then "Boarding closed"; earlier, a remark claiming one of
// those is dropped, "Gate open" is kept only within kGateOpenMinutes and "Check-in open"
// turns to "Gate open" once check-in has closed. An arrival reads "Landed HH:MM" once its
// time has passed ("Baggage on belt" is kept while the bags are on the belt) and claims no
// stage before. A delay ("Delayed", "Expected") names the expected time, or is dropped when
// that is not after the scheduled one. Any other remark stays; a flight whose time is
// unreadable keeps what it has.
void followClock(nlohmann::json& flight, bool departure, int64_t nowMs, int64_t timezoneOffsetS);

// Moves the home feed's `localtime` ("HH:MM", which picks the lead page's light of day) by
// `shiftMinutes`, as the boards move, so it tells the run's time of day; a feed without a
// readable one is left as it is.
void shiftHome(nlohmann::json& home, int64_t shiftMinutes);

// Removes the blanks from the flight's `line` and from each codeshare's `code` and
// `number` ("1 23" reads "123").
void joinNumbers(nlohmann::json& flight);

}  // namespace zt::devserver::schedule

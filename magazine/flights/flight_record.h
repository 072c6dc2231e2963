// One flight record of the feeds (a departures or arrivals entry, or the tracked flight)
// read into the parts the flight pages show: the direction, the status remark by language,
// whether boarding is over, the gate and the belt (their letter prefixes and the gate
// ranges), and the times as texts. The readings of the boards, the my flight page and the
// lead page differ at the edges (which JSON types count, how a bare letter reads); each
// has its own reading here, built on the same prefix rule. Pure; any thread.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zt::flight_record {

enum class direction { none, departure, arrival };
// `direction`: "D" a departure, "A" an arrival, anything else neither.
direction directionOf(const nlohmann::json& record);

// The status remark: `remark1` is the English one, `remark2` the local one.
std::optional<std::string> remark(const nlohmann::json& record, bool english);
// The remark for a text table id: "eng" the English, "ees" the local, any other id none.
std::optional<std::string> remarkFor(const nlohmann::json& record, std::string_view languageId);
// Whether boarding is over by `remark1` ("Boarding", or one that says Departed or Cancel):
// no boarding time or countdown shows then.
bool boardingOver(const nlohmann::json& record);
// Whether `remark1` says the flight is cancelled.
bool cancelled(const nlohmann::json& record);

// Gates and belts are written with a letter before their number ("G12", "B3").
inline constexpr char kGateLetter = 'G';
inline constexpr char kBeltLetter = 'B';
// The code without its one leading `letter`; the code whole when it has none.
std::string withoutLetter(std::string_view code, char letter);

// The gate on a board: `gates` (a text, or an integer as its digits) without the letter;
// nothing when that leaves nothing.
std::optional<std::string> boardGate(const nlohmann::json& record);

// The gate on the my flight page: the text `gates` without its letter, and its value when
// that reads as a number. A lettered gate must read as one; an unlettered one need not.
struct gate_reading {
  std::string number;
  std::optional<double> value;
};
std::optional<gate_reading> myflightGate(const nlohmann::json& record);
// The belt on the my flight page: the text `belts` without its letter.
std::optional<std::string> myflightBelt(const nlohmann::json& record);

// A gate or belt text on the lead page: the letter and digits only show as the number
// without leading zeros ("G05" shows 5); anything else whole.
std::string leadNumber(std::string_view code, char letter);

// Gate ranges of the terminal. Gates 10 to 15 are past the passport check (non-Schengen).
inline constexpr double kFirstNonSchengenGate = 10;
inline constexpr double kLastNonSchengenGate = 15;
bool nonSchengenGate(double gate);
// From gate 12 on, apart from 14, 16 and 18, the my flight page gives the gate its remark
// block even without a remark.
inline constexpr double kFirstRemarkGate = 12;
bool remarkGate(double gate);

// Times of the record as the feed writes them ("HH:MM"; `dateorder` YYYYMMDD...).
struct times {
  std::optional<std::string> scheduled;  // `scheduled_time`
  std::optional<std::string> expected;   // `timeorder`
  std::optional<std::string> date;       // `dateorder`
};
times timesOf(const nlohmann::json& record);

}  // namespace zt::flight_record

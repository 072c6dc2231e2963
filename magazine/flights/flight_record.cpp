// The flight record reader (see flight_record.h). Reads the JSON directly, so that each
// page's reading of odd types stays exactly its own. Any thread.
#include "magazine/flights/flight_record.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "magazine/shell/ui_texts.h"

namespace zt::flight_record {
namespace {

// The pointer reaches into `record` and is valid only as long as it is. A key that holds JSON null
// still gives a non-null pointer, so callers test the type as well.
const nlohmann::json* memberOf(const nlohmann::json& record, const char* key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

// An empty string counts as present here, so callers that need content test for it themselves.
std::optional<std::string> textOf(const nlohmann::json& record, const char* key) {
  const nlohmann::json* v = memberOf(record, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

bool says(const std::optional<std::string>& text, std::string_view part) {
  return text && text->find(part) != std::string::npos;
}

// The whole text read as a number (strtod's forms); nothing when anything is left over.
std::optional<double> wholeNumber(const std::string& s) {
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  // For "12A" the parse stops at the A and the pointers differ. The empty text needs its own test:
  // there `end` is both start and end, and it would otherwise read as 0.
  if (s.empty() || end != s.c_str() + s.size()) return std::nullopt;
  return d;
}

bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

direction directionOf(const nlohmann::json& record) {
  const std::optional<std::string> d = textOf(record, "direction");
  if (d == "D") return direction::departure;
  if (d == "A") return direction::arrival;
  return direction::none;
}

std::optional<std::string> remark(const nlohmann::json& record, bool english) {
  return textOf(record, english ? "remark1" : "remark2");
}

std::optional<std::string> remarkFor(const nlohmann::json& record, std::string_view languageId) {
  if (isEnglish(languageId)) return remark(record, true);
  if (languageId == "ees") return remark(record, false);
  return std::nullopt;
}

bool boardingOver(const nlohmann::json& record) {
  const std::optional<std::string> r = textOf(record, "remark1");
  // "Boarding" must be the whole remark, while the other two match anywhere, so "Cancelled"
  // counts. The match is case-sensitive.
  return r && (*r == "Boarding" || says(r, "Departed") || says(r, "Cancel"));
}

bool cancelled(const nlohmann::json& record) { return says(textOf(record, "remark1"), "Cancel"); }

std::string withoutLetter(std::string_view code, char letter) {
  // At most one letter goes: "GG1" becomes "G1", and a bare "G" becomes empty.
  if (!code.empty() && code.front() == letter) code.remove_prefix(1);
  return std::string(code);
}

std::optional<std::string> boardGate(const nlohmann::json& record) {
  const nlohmann::json* v = memberOf(record, "gates");
  std::string code;
  if (v && v->is_string()) {
    code = v->get<std::string>();
  } else if (v && v->is_number_integer()) {
    code = std::to_string(v->get<long long>());
  }
  // A missing or differently typed `gates` leaves `code` empty, so it ends in the same empty test
  // as a bare "G".
  std::string number = withoutLetter(code, kGateLetter);
  if (number.empty()) return std::nullopt;
  return number;
}

std::optional<gate_reading> myflightGate(const nlohmann::json& record) {
  const std::optional<std::string> code = textOf(record, "gates");
  if (!code || code->empty()) return std::nullopt;
  gate_reading g{withoutLetter(*code, kGateLetter), std::nullopt};
  g.value = wholeNumber(g.number);
  // "G12" gives "12" with value 12, and "12A" gives "12A" without a value. "G12A" and a bare "G"
  // give nothing.
  if (code->front() == kGateLetter && !g.value) return std::nullopt;
  return g;
}

// Unlike the gate readings, a bare "B" or an empty `belts` gives an empty text here, not nothing.
std::optional<std::string> myflightBelt(const nlohmann::json& record) {
  const std::optional<std::string> code = textOf(record, "belts");
  if (!code) return std::nullopt;
  return withoutLetter(*code, kBeltLetter);
}

std::string leadNumber(std::string_view code, char letter) {
  // The length test keeps a bare letter whole. It also ensures `number` below is not empty, which
  // `allDigits` would accept and `size() - 1` would wrap on.
  if (code.size() < 2 || code.front() != letter) return std::string(code);
  const std::string number = withoutLetter(code, letter);
  if (!allDigits(number)) return std::string(code);
  // For "G00" no nonzero digit is found, and the minimum falls back to the last character, giving
  // "0".
  const size_t firstKept = std::min(number.find_first_not_of('0'), number.size() - 1);
  return number.substr(firstKept);
}

bool nonSchengenGate(double gate) { return gate >= kFirstNonSchengenGate && gate <= kLastNonSchengenGate; }

// There is no upper bound: 12, 13, 15, 17 and everything from 19 up qualify.
bool remarkGate(double gate) { return gate >= kFirstRemarkGate && gate != 14 && gate != 16 && gate != 18; }

times timesOf(const nlohmann::json& record) {
  return {textOf(record, "scheduled_time"), textOf(record, "timeorder"), textOf(record, "dateorder")};
}

}  // namespace zt::flight_record

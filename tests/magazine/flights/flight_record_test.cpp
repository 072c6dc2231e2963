// The flight record reader as tables: the direction, the remark by language, when boarding
// is over, the gate and belt readings of each page at their edges (letters, empty codes,
// numbers, leading zeros) and the gate ranges at their bounds.
#include "magazine/flights/flight_record.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace zt {
namespace {

using nlohmann::json;
namespace fr = flight_record;

TEST(FlightRecord, DirectionAndRemarkByLanguage) {
  struct Case {
    json record;
    fr::direction dir;
  };
  // The direction has to match as a whole, case-sensitive text. A lower-case letter, a longer
  // text, a number, a missing key and a record that is not an object all read as none, without an
  // exception.
  const Case cases[] = {
      {{{"direction", "D"}}, fr::direction::departure},
      {{{"direction", "A"}}, fr::direction::arrival},
      {{{"direction", "d"}}, fr::direction::none},
      {{{"direction", "DA"}}, fr::direction::none},
      {{{"direction", 1}}, fr::direction::none},
      {json::object(), fr::direction::none},
      {json::array(), fr::direction::none},
  };
  for (const Case& c : cases) EXPECT_EQ(fr::directionOf(c.record), c.dir) << c.record.dump();

  // The flag picks the field, true for remark1 and false for remark2. The language id goes through
  // the same choice, with "eng" reading remark1 and "ees" remark2.
  const json r = {{"remark1", "Gate open"}, {"remark2", "V\u00e4rav avatud"}};
  EXPECT_EQ(fr::remark(r, true), "Gate open");
  EXPECT_EQ(fr::remark(r, false), "V\u00e4rav avatud");
  EXPECT_EQ(fr::remarkFor(r, "eng"), "Gate open");
  EXPECT_EQ(fr::remarkFor(r, "ees"), "V\u00e4rav avatud");
  // A table of another id shows no remark on the lead page.
  EXPECT_EQ(fr::remarkFor(r, "fin"), std::nullopt);
  // A remark that is not text counts as missing. The number 5 is not turned into "5".
  EXPECT_EQ(fr::remark(json{{"remark1", 5}}, true), std::nullopt);
  EXPECT_EQ(fr::remark(json::object(), false), std::nullopt);
}

TEST(FlightRecord, BoardingIsOverOnBoardingDepartedOrCancel) {
  struct Case {
    json remark1;  // null: no remark1
    bool over;
    bool cancelled;
  };
  // The words are matched differently: "Departed 12:05" and "Flight Cancel" count with other text
  // around them, while "Boarding soon" does not. Case matters throughout, and in these rows a
  // cancelled flight is also over for boarding.
  const Case cases[] = {
      {nullptr, false, false},
      {"Boarding", true, false},
      {"Boarding soon", false, false},  // only the exact word
      {"boarding", false, false},
      {"Departed 12:05", true, false},
      {"Cancelled", true, true},
      {"Flight Cancel", true, true},
      {"cancelled", false, false},
      {"Delayed", false, false},
      {"", false, false},
      {7, false, false},
  };
  for (const Case& c : cases) {
    // This remark2 would end boarding if it were read, so a reader that fell back to it would fail
    // the rows expecting false.
    json record = {{"remark2", "Boarding"}};  // the local remark never decides
    // A null row leaves the key out, so it covers a missing remark1 and not one stored as JSON
    // null.
    if (!c.remark1.is_null()) record["remark1"] = c.remark1;
    EXPECT_EQ(fr::boardingOver(record), c.over) << c.remark1.dump();
    EXPECT_EQ(fr::cancelled(record), c.cancelled) << c.remark1.dump();
  }
}

TEST(FlightRecord, EachPageReadsTheGateAtItsOwnEdges) {
  struct Case {
    json gates;  // null: no `gates`
    // The board and my flight columns hold the text left after the gate letter. The value is the
    // number my flight reads from that text, so "G05" gives "05" in both and 5 as the value.
    std::optional<std::string> board;
    std::optional<std::string> myflight;
    std::optional<double> value;
  };
  const Case cases[] = {
      {nullptr, std::nullopt, std::nullopt, std::nullopt},
      {"G12", "12", "12", 12},
      {"G05", "05", "05", 5},
      {"G", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"GA", "A", std::nullopt, std::nullopt},    // a lettered gate must read as a number here
      {"GG3", "G3", std::nullopt, std::nullopt},  // one letter only
      {"12", "12", "12", 12},
      {"A1", "A1", "A1", std::nullopt},  // unlettered: shown whole, no value
      {"g12", "g12", "g12", std::nullopt},
      {12, "12", std::nullopt, std::nullopt},  // the boards take integers, my flight texts only
      {12.5, std::nullopt, std::nullopt, std::nullopt},
      {true, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    json record = json::object();
    if (!c.gates.is_null()) record["gates"] = c.gates;
    EXPECT_EQ(fr::boardGate(record), c.board) << c.gates.dump();
    // The reading and its value are optional separately: "A1" yields a reading without a value,
    // while "GA" yields no reading at all.
    const std::optional<fr::gate_reading> g = fr::myflightGate(record);
    EXPECT_EQ(g ? std::optional<std::string>(g->number) : std::nullopt, c.myflight) << c.gates.dump();
    EXPECT_EQ(g ? g->value : std::nullopt, c.value) << c.gates.dump();
  }
}

TEST(FlightRecord, BeltAndLeadNumbersDropOnlyTheirOwnLetter) {
  struct BeltCase {
    json belts;
    std::optional<std::string> shown;
  };
  // A lone "B" gives an empty text here, not nullopt as a lone "G" does for the gates. Nullopt is
  // left for a missing belt or one that is not text, such as the number 3.
  const BeltCase belts[] = {
      {nullptr, std::nullopt}, {"B3", "3"}, {"B", ""}, {"", ""}, {"3", "3"}, {"G3", "G3"}, {3, std::nullopt},
  };
  for (const BeltCase& c : belts) {
    json record = json::object();
    if (!c.belts.is_null()) record["belts"] = c.belts;
    EXPECT_EQ(fr::myflightBelt(record), c.shown) << c.belts.dump();
  }

  struct LeadCase {
    const char* code;
    char letter;
    const char* shown;
  };
  // The letter goes only when it is the one asked for and digits alone follow. Leading zeros then
  // go too, but one digit stays: "G05" gives "5" and "G00" gives "0". Otherwise the code comes
  // back whole, as with "G5a" and "G-1".
  const LeadCase lead[] = {
      {"G05", 'G', "5"},   {"G00", 'G', "0"},   {"G0", 'G', "0"},    {"G10", 'G', "10"},
      {"G", 'G', "G"},     {"G5a", 'G', "G5a"}, {"5", 'G', "5"},     {"B07", 'B', "7"},
      {"B07", 'G', "B07"}, {"", 'G', ""},       {"G-1", 'G', "G-1"},
  };
  for (const LeadCase& c : lead) EXPECT_EQ(fr::leadNumber(c.code, c.letter), c.shown) << c.code;

  // Unlike the lead number, this only takes off a matching letter.
  EXPECT_EQ(fr::withoutLetter("G12", fr::kGateLetter), "12");
  EXPECT_EQ(fr::withoutLetter("B12", fr::kGateLetter), "B12");
}

TEST(FlightRecord, GateRangesAtTheirBounds) {
  struct Case {
    double gate;
    bool nonSchengen;
    bool remark;
  };
  // The first range takes in both ends, 10 and 15, and 15.5 is already outside it. The two answers
  // are independent: 12 meets both, 14 only the first and 17 only the second. Above 15 the second
  // has holes at 16 and 18. The -12 row shows that the sign counts.
  const Case cases[] = {
      {9, false, false}, {9.5, false, false}, {10, true, false}, {11, true, false},   {12, true, true},
      {13, true, true},  {14, true, false},   {15, true, true},  {15.5, false, true}, {16, false, false},
      {17, false, true}, {18, false, false},  {19, false, true}, {40, false, true},   {-12, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fr::nonSchengenGate(c.gate), c.nonSchengen) << c.gate;
    EXPECT_EQ(fr::remarkGate(c.gate), c.remark) << c.gate;
  }
}

TEST(FlightRecord, TimesAreTheFeedsTexts) {
  // The expected time lies past midnight, yet the date stays as given: the texts are passed on
  // without any calculation.
  const fr::times t = fr::timesOf(json{{"scheduled_time", "23:50"}, {"timeorder", "00:10"}, {"dateorder", "20261231"}});
  EXPECT_EQ(t.scheduled, "23:50");
  EXPECT_EQ(t.expected, "00:10");
  EXPECT_EQ(t.date, "20261231");
  // The number 1230 is not formatted as a time, and a null reads the same as the absent date.
  const fr::times none = fr::timesOf(json{{"scheduled_time", 1230}, {"timeorder", nullptr}});
  EXPECT_EQ(none.scheduled, std::nullopt);
  EXPECT_EQ(none.expected, std::nullopt);
  EXPECT_EQ(none.date, std::nullopt);
}

}  // namespace
}  // namespace zt

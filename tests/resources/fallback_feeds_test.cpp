// The feed copies that ship in resources/: what a first start without network shows, what
// the development backend serves and what the page tests load. Each file must decode, keep
// the record layouts the pages read, and keep the awkward cases the pages branch on (mixed
// value types, missing keys, both languages), so that an edit cannot quietly drop one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace zt {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

const fs::path kResources = ZT_SOURCE_RESOURCES;

// Reports problems with EXPECT, since ASSERT cannot be used in a function that returns a value. A
// missing file therefore goes on as empty text, fails to parse too, and the caller gets a
// discarded value.
json load(const std::string& name) {
  std::ifstream in(kResources / name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name << " is missing";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The JSON parser skips a byte order mark without complaint, so it has to be looked for in the
  // raw text.
  EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF")) << name << " starts with a byte order mark";
  // The parser refuses malformed UTF-8 inside strings, so this also checks the encoding.
  json value = json::parse(text, nullptr, false);
  EXPECT_FALSE(value.is_discarded()) << name << " is not valid JSON in UTF-8";
  return value;
}

// The size test comes first so that the fixed indexes below it stay in range. Two-digit strings
// compare like numbers, so "23:59" passes, while "24:00" fails on the hour and "9:05" on its
// length.
bool isClock(const json& v) {  // "HH:MM"
  if (!v.is_string()) return false;
  const std::string s = v.get<std::string>();
  return s.size() == 5 && s[2] == ':' && std::isdigit(static_cast<unsigned char>(s[0])) &&
         std::isdigit(static_cast<unsigned char>(s[1])) && std::isdigit(static_cast<unsigned char>(s[3])) &&
         std::isdigit(static_cast<unsigned char>(s[4])) && s.substr(0, 2) < "24" && s.substr(3) < "60";
}

// Accepts digits alone: "25" passes, "-5" and "2.5" do not. The empty test is needed because
// all_of holds for an empty range.
bool isDecimalText(const json& v) {
  if (!v.is_string()) return false;
  const std::string s = v.get<std::string>();
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Wider than isDecimalText: the text is parsed as JSON, so "-36000" and "1.5" pass. "Unknown" and
// an empty string fail, and so does "05", because JSON allows no leading zero.
bool isNumericText(const json& v) {
  if (!v.is_string()) return false;
  const json parsed = json::parse(v.get<std::string>(), nullptr, false);
  return !parsed.is_discarded() && parsed.is_number();
}

// Gives an empty string both for a missing key and for a value that is not a string, so callers
// can compare or search without testing the type first.
std::string text(const json& record, const char* key) {
  return record.contains(key) && record[key].is_string() ? record[key].get<std::string>() : std::string();
}

// What a set of records holds under one key: "" stands for a missing key.
std::set<std::string> valuesOf(const json& records, const char* key) {
  // Strings go in bare and other values as their JSON text, so the number 5 and the text "5" are
  // one entry here. A check that must tell the two apart needs a set of its own, as timeoffset has
  // below.
  std::set<std::string> seen;
  for (const json& r : records)
    seen.insert(r.contains(key) ? (r[key].is_string() ? r[key].get<std::string>() : r[key].dump()) : "");
  return seen;
}

// One-sided: values beyond the wanted ones pass, so a feed may gain new cases freely but may not
// lose a listed one.
template <typename Set>
void expectCovers(const Set& seen, const std::vector<std::string>& wanted, const std::string& what) {
  for (const std::string& w : wanted)
    EXPECT_TRUE(seen.contains(w)) << what << " lacks " << (w.empty() ? "a record without it" : w);
}

// Keys every FlightRecord carries, whichever board it stands on.
void expectFlightRecord(const json& r, const char* direction) {
  // Adds the whole record to each failure message below, as the checks themselves do not say which
  // flight they were looking at.
  SCOPED_TRACE(r.dump());
  ASSERT_TRUE(r.is_object());
  EXPECT_TRUE(r["id"].is_number() || isDecimalText(r["id"]));
  EXPECT_EQ(r.value("direction", ""), direction);
  EXPECT_TRUE(r["dateorder"].is_string() && text(r, "dateorder").size() >= 8);
  EXPECT_TRUE(isClock(r["scheduled_time"]));
  if (r.contains("timeorder")) {
    EXPECT_TRUE(isClock(r["timeorder"]));
  }
  // An ASSERT because the next check reads element 0. It leaves this helper only; the calling test
  // goes on with its next flight.
  ASSERT_TRUE(r["stopovers"].is_array() && !r["stopovers"].empty());
  EXPECT_TRUE(r["stopovers"][0]["name_ee"].is_string() && r["stopovers"][0]["name_en"].is_string());
  for (const char* key : {"airline_cust_code", "line", "airline_name", "airline"})
    EXPECT_TRUE(r[key].is_string()) << key;
  if (r.contains("remark2")) {
    EXPECT_TRUE(r.contains("remark1")) << "a local remark without its English one";
  }
  // The list is optional and may be empty; a key that is present must still hold an array whose
  // partners have all three texts.
  if (r.contains("shared")) {
    ASSERT_TRUE(r["shared"].is_array());
    for (const json& p : r["shared"])
      EXPECT_TRUE(p["name"].is_string() && p["code"].is_string() && p["number"].is_string());
  }
}

TEST(FallbackFeeds, EveryFeedDecodesWithItsTopLevelShape) {
  struct Case {
    const char* file;
    json::value_t type;
    std::vector<const char*> keys;
  };
  // An empty key list means that only the top-level type is checked.
  const std::vector<Case> cases = {
      {"departures.json", json::value_t::object, {"departures", "timestamp", "active"}},
      {"arrivals.json", json::value_t::object, {"arrivals"}},
      {"home.json", json::value_t::object, {"weather", "localtime", "cycle", "security", "timezoneOffset"}},
      {"parking.json", json::value_t::object, {"short_term", "long_term"}},
      {"articles.json", json::value_t::object, {"soogikohad", "emergency"}},
      {"articles_en.json", json::value_t::object, {"soogikohad", "emergency"}},
      {"maps.json", json::value_t::object, {}},
      {"adfeed.json", json::value_t::array, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const json doc = load(c.file);
    EXPECT_EQ(doc.type(), c.type);
    for (const char* key : c.keys) EXPECT_TRUE(doc.contains(key)) << key;
  }
  // No ad templates are built in yet, so the ad feed offers none.
  EXPECT_TRUE(load("adfeed.json").empty());
}

// A first start must show the tutorial, find nothing liked and track nothing; a resource
// copy of these would come back each time the user's file is removed.
TEST(FallbackFeeds, NoUserStateShipsAmongTheResources) {
  // The iterator below throws if the folder does not exist; this turns that into an ordinary test
  // failure.
  ASSERT_TRUE(fs::is_directory(kResources));
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(kResources)) {
    std::string name = e.path().filename().string();
    // Lower-cased so that a name such as "Settings.JSON" is caught as well.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* forbidden : {"myflight.json", "settings.json", "articlelikes.json"})
      EXPECT_NE(name, forbidden) << e.path();
  }
}

// Works in two passes: each flight is checked by itself while flags and sets collect which cases
// occur, and after the loop those are compared with the cases that must be there. One flight is
// enough to supply a case.
TEST(FallbackFeeds, DeparturesCoverWhatTheBoardAndMyFlightBranchOn) {
  const json doc = load("departures.json");
  EXPECT_TRUE(doc["timestamp"].is_number() || isNumericText(doc["timestamp"]));
  const json& flights = doc["departures"];
  ASSERT_TRUE(flights.is_array());
  EXPECT_GE(flights.size(), 24U);
  // At ten rows a page, 21 to 30 flights fill three pages; a 31st would open a fourth. The check
  // above narrows the lower end to 24.
  EXPECT_GT(flights.size(), 20U) << "three pages of ten rows";
  EXPECT_LE(flights.size(), 30U) << "three pages of ten rows";
  for (const json& r : flights) expectFlightRecord(r, "D");

  // The empty entry asks for at least one flight without a remark.
  expectCovers(valuesOf(flights, "remark1"),
               {"Boarding", "Departed 11:02", "Cancelled", "", "Boarding closed", "Gate open", "Final call",
                "Delayed 13:10", "Check-in open"},
               "remark1");
  // "G5", "5" and "G05" are kept as separate entries because the spelling itself is the case being
  // preserved.
  expectCovers(valuesOf(flights, "gates"), {"G5", "5", "G05", "", "G11", "G13", "G14", "G17", "GX"}, "gates");
  expectCovers(valuesOf(flights, "desk_state"), {"OPE", "CLO", ""}, "desk_state");

  std::string local;  // every local-language text, for the letters check
  bool gateOpenEnglishOnly = false;
  bool twoPartners = false;
  bool noPartners = false;
  bool blankInLine = false;
  bool deskRange = false;
  bool openWithoutDesk = false;
  std::set<std::string> offsets;
  std::set<std::string> distances;
  std::set<std::string> temps;
  std::set<std::string> rates;
  std::set<std::string> stopovers;
  for (const json& r : flights) {
    local += text(r, "remark2") + text(r["stopovers"][0], "name_ee");
    if (r.contains("remark2")) {
      EXPECT_NE(r["remark1"], r["remark2"]) << "a local remark left in English";
    }
    // Needs a flight whose remark2 is absent altogether; a remark2 equal to the English text would
    // already fail the check above.
    if (text(r, "remark1") == "Gate open" && !r.contains("remark2")) gateOpenEnglishOnly = true;
    if (r.contains("shared")) {
      noPartners |= r["shared"].empty();
      twoPartners |= r["shared"].size() == 2;
    }
    if (text(r, "line").find(' ') != std::string::npos) blankInLine = true;
    // The conditional yields one of the two flags itself, and the assignment sets that one:
    // deskRange when the open flight has a desk, openWithoutDesk when it has none.
    if (text(r, "desk_state") == "OPE") (r.contains("desk") ? deskRange : openWithoutDesk) = true;
    if (r.contains("desk")) {
      EXPECT_EQ(text(r, "desk").find('C'), 0U) << text(r, "desk");
    }
    if (r.contains("flighttime")) {
      EXPECT_TRUE(isClock(r["flighttime"]));
    }
    // A missing key becomes JSON null, so that absence and an explicit null are both recorded as
    // "none".
    const json off = r.contains("timeoffset") ? r["timeoffset"] : json();
    // The "text " prefix keeps types apart: the number 7200 would be stored as "7200", the string
    // as "text 7200", and only the latter is on the wanted list.
    offsets.insert(off.is_null() ? "none" : off.is_string() ? "text " + off.get<std::string>() : off.dump());
    if (!off.is_null()) {
      EXPECT_TRUE(off.is_number() || isNumericText(off) || off == "Unknown") << off;
    }
    // A flight without a distance gets null, which falls through to "other".
    const json dist = r.value("distance", json());
    distances.insert(dist.is_number()      ? "number"
                     : dist == "Unknown"   ? "Unknown"
                     : isNumericText(dist) ? "text"
                                           : "other");
    ASSERT_TRUE(r["weather"].is_object());
    const json& temp = r["weather"]["temp"];
    // The comparison is with the four-letter string "null"; a real JSON null would be counted as
    // "other".
    temps.insert(temp.is_number() ? "number" : temp == "null" ? "null" : isNumericText(temp) ? "text" : "other");
    EXPECT_TRUE(r["weather"].contains("code"));
    if (r.contains("currency")) {
      const json& c = r["currency"];
      for (const char* key : {"name_ee", "name_en", "unit"}) EXPECT_TRUE(c[key].is_string()) << key;
      const json& rate = c["rate"];
      // Must stop here on anything else, since std::stod throws on text that does not start with a
      // number.
      ASSERT_TRUE(rate.is_number() || isNumericText(rate)) << rate;
      const double value = rate.is_number() ? rate.get<double>() : std::stod(rate.get<std::string>());
      // Each decimal width the rate is written with: 1000 up, 100 up, 10 up, below 10.
      rates.insert(value >= 1000 ? "1000" : value >= 100 ? "100" : value >= 10 ? "10" : "1");
      // The form goes into the same set as the width, so a textual rate adds two entries.
      if (rate.is_string()) rates.insert("text");
    }
    const std::string city = text(r["stopovers"][0], "name_en");
    const auto hyphens = std::count(city.begin(), city.end(), '-');
    // The spaced form is tested first because "A - B" also has exactly one hyphen and would
    // otherwise count as "one". The last class takes two hyphens or more.
    stopovers.insert(city.find(" - ") != std::string::npos ? "spaced"
                     : hyphens == 0                        ? "none"
                     : hyphens == 1                        ? "one"
                                                           : "two");
  }
  EXPECT_TRUE(gateOpenEnglishOnly) << "\"Gate open\" must have no local remark";
  EXPECT_TRUE(twoPartners && noPartners) << "codeshares with two partners and an empty list";
  EXPECT_TRUE(blankInLine) << "a flight number with a blank";
  EXPECT_TRUE(deskRange && openWithoutDesk) << "open check-in with and without counters";
  expectCovers(offsets, {"3600", "-36000", "19800", "text 7200", "text Unknown", "none"}, "timeoffset");
  expectCovers(distances, {"number", "text", "Unknown"}, "distance");
  expectCovers(temps, {"number", "text", "null"}, "weather temp");
  expectCovers(rates, {"1000", "100", "10", "1", "text"}, "currency rate");
  expectCovers(stopovers, {"one", "spaced", "none", "two"}, "stopover names");
  // Each letter is searched for as its UTF-8 byte sequence in the joined local texts, so it may
  // come from any flight's remark or city.
  for (const char* letter : {"ä", "õ", "ö", "ü"}) EXPECT_NE(local.find(letter), std::string::npos) << letter;
  EXPECT_TRUE(local.find("š") != std::string::npos || local.find("ž") != std::string::npos);
}

TEST(FallbackFeeds, ArrivalsCoverRemarksAndBelts) {
  // Copied out by value, because the loaded document is a temporary that is gone after this
  // statement.
  const json flights = load("arrivals.json")["arrivals"];
  ASSERT_TRUE(flights.is_array());
  EXPECT_GE(flights.size(), 12U);
  std::set<std::string> kinds;
  bool gateAndBelt = false;
  for (const json& r : flights) {
    expectFlightRecord(r, "A");
    const std::string remark = text(r, "remark1");
    // Only the beginning is compared, so whatever follows the word, such as a time, does not
    // matter.
    for (const char* kind : {"Landed", "Expected", "Cancel", "Baggage"})
      if (remark.starts_with(kind)) kinds.insert(kind);
    if (remark.empty()) kinds.insert("none");
    // Both keys must be on the same flight; a gate on one and a belt on another does not count.
    gateAndBelt |= r.contains("gates") && r.contains("belts");
  }
  expectCovers(kinds, {"Landed", "Expected", "Cancel", "Baggage", "none"}, "arrival remarks");
  expectCovers(valuesOf(flights, "belts"), {"B3", "B03", "2", ""}, "belts");
  EXPECT_TRUE(gateAndBelt) << "one arrival with both a gate and a belt";
}

TEST(FallbackFeeds, HomeFeedHasTheDayPhasesAndSecurityWindows) {
  const json home = load("home.json");
  EXPECT_TRUE(home["weather"].contains("temp") && home["weather"].contains("code"));
  EXPECT_TRUE(isClock(home["localtime"]));
  EXPECT_TRUE(home["timezoneOffset"].is_number_integer());
  // Darkest first: each phase's morning start comes later and its evening end earlier.
  std::string lastStart = "00:00";
  // The limits start at the ends of the day and tighten with each phase. "HH:MM" texts have equal
  // width, so comparing them as strings compares the times.
  std::string lastEnd = "23:59";
  for (const char* phase : {"twi18", "twi12", "twi6", "whole"}) {
    SCOPED_TRACE(phase);
    const json& w = home["cycle"][phase];
    // Must hold before the values are read as strings below, since get throws on another type. The
    // clock format is also what makes the string comparison valid.
    ASSERT_TRUE(isClock(w["start"]) && isClock(w["end"]));
    EXPECT_GT(w["start"].get<std::string>(), lastStart);
    EXPECT_LT(w["end"].get<std::string>(), lastEnd);
    lastStart = w["start"].get<std::string>();
    lastEnd = w["end"].get<std::string>();
  }
  ASSERT_TRUE(home["security"].is_array());
  bool acrossMidnight = false;
  for (const json& w : home["security"]) {
    ASSERT_TRUE(isClock(w["start"]) && isClock(w["end"])) << w;
    // A window that starts later than it ends runs over midnight, as "22:00" to "04:00" would.
    acrossMidnight |= w["start"].get<std::string>() > w["end"].get<std::string>();
  }
  EXPECT_GE(home["security"].size(), 2U);
  EXPECT_TRUE(acrossMidnight) << "one security window across midnight";
}

TEST(FallbackFeeds, ParkingStepsRiseAndEndInTwoDaySteps) {
  const json parking = load("parking.json");
  for (const char* lot : {"short_term", "long_term"}) {
    SCOPED_TRACE(lot);
    const json& steps = parking[lot];
    // Two day steps and at least one priced step; the index size() - 3 below relies on this
    // minimum.
    ASSERT_TRUE(steps.is_array() && steps.size() >= 3);
    // Below zero, so that a first limit of 0 still counts as rising.
    double previous = -1;
    for (size_t i = 0; i < steps.size(); ++i) {
      const json& step = steps[i];
      ASSERT_TRUE(step.is_array() && step.size() == 2 && step[0].is_number()) << step;
      // Written as an addition because size() - 2 would be unsigned arithmetic. With five steps,
      // indexes 3 and 4 are day steps and index 2 is the last priced one, whose limit both must
      // repeat.
      const bool dayStep = i + 2 >= steps.size();
      if (dayStep) {
        EXPECT_TRUE(step[1]["days_multi"].is_number() && step[1]["add"].is_number()) << step;
        EXPECT_EQ(step[0], steps[steps.size() - 3][0]) << "a day step's limit is the last priced step's";
      } else {
        EXPECT_TRUE(step[1].is_number()) << step;
        EXPECT_GT(step[0].get<double>(), previous) << step;
        previous = step[0].get<double>();
      }
    }
  }
}

TEST(FallbackFeeds, ArticlesHoldTheSixSectionsInBothLanguages) {
  for (const char* file : {"articles.json", "articles_en.json"}) {
    SCOPED_TRACE(file);
    const json doc = load(file);
    // Declared inside the file loop, so each language's feed must show both forms by itself.
    std::set<std::string> idForms;
    std::set<std::string> likeForms;
    for (const char* section : {"soogikohad", "kauplused", "teenused", "lennufirmad", "transport", "reisijainfo"}) {
      SCOPED_TRACE(section);
      ASSERT_TRUE(doc[section].is_array() && !doc[section].empty());
      for (const json& item : doc[section]) {
        ASSERT_TRUE(item["ID"].is_number_integer() || isDecimalText(item["ID"])) << item;
        idForms.insert(item["ID"].is_string() ? "text" : "number");
        EXPECT_TRUE(item["name"].is_string() && item["content"].is_string()) << item;
        if (item.contains("likes")) {
          EXPECT_TRUE(item["likes"].is_number() || isNumericText(item["likes"])) << item;
          likeForms.insert(item["likes"].is_string() ? "text" : "number");
        }
        for (const char* triples : {"mainPhone", "mainWeb"})
          if (item.contains(triples)) {
            // Entries come in groups of three. An empty list passes; a bare string fails, because
            // size() is 1 for a single value.
            EXPECT_EQ(item[triples].size() % 3, 0U) << triples;
          }
        if (item.contains("subcontent")) {
          EXPECT_TRUE(item["subcontent"].is_array());
        }
      }
    }
    expectCovers(idForms, {"number", "text"}, "ID forms");
    expectCovers(likeForms, {"number", "text"}, "likes forms");
    EXPECT_TRUE(doc["emergency"].is_string());
    EXPECT_TRUE(doc["emergencyspeed"].is_number());
    // The airlines directory finds a cancelled flight's airline by " " + code in the name.
    const json departures = load("departures.json")["departures"];
    // The set asks for each airline code once, however many flights share it, and in both language
    // files.
    for (const std::string& code : valuesOf(departures, "airline")) {
      const auto& airlines = doc["lennufirmad"];
      EXPECT_TRUE(std::any_of(airlines.begin(), airlines.end(), [&](const json& a) {
        return text(a, "name").find(" " + code) != std::string::npos;
      })) << code;
    }
  }
  // The maps section borrows its parking and bus texts from the first transport entries:
  // the parking entry first in the local feed, the bus entry first in the English one.
  EXPECT_EQ(load("articles.json")["transport"][0]["ID"], 25);
  EXPECT_EQ(load("articles_en.json")["transport"][0]["ID"], 113);
  EXPECT_EQ(load("articles_en.json")["transport"][2]["ID"], 185);
}

TEST(FallbackFeeds, MapPlacesNameGatesBeltsAndDirectoryEntries) {
  const json maps = load("maps.json");
  const json local = load("articles.json");
  const json english = load("articles_en.json");
  // Looks for a map key among the three directory sections. IDs are compared as text, so 25 and
  // "25" both match the key "25"; the img name counts only when byImg is set.
  auto entryFor = [](const json& articles, const std::string& key, bool byImg) {
    for (const char* section : {"soogikohad", "kauplused", "teenused"})
      for (const json& item : articles[section]) {
        const std::string id = item["ID"].is_string() ? item["ID"].get<std::string>() : item["ID"].dump();
        if (id == key || (byImg && text(item, "img") == key)) return true;
      }
    return false;
  };
  bool gate = false;
  bool belt = false;
  bool byId = false;
  bool byImg = false;
  for (const auto& [key, place] : maps.items()) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(place["posX"].is_number() && place["posY"].is_number());
    // The digit test keeps a directory key that merely starts with G or B from passing as a gate
    // or belt. The length test comes first so that key[1] exists.
    if (key.size() > 1 && (key[0] == 'G' || key[0] == 'B') && std::isdigit(static_cast<unsigned char>(key[1]))) {
      (key[0] == 'G' ? gate : belt) = true;
    } else if (entryFor(local, key, false)) {
      byId = true;
    } else {
      // Reached when no local entry has the key as its ID; the English feed may then match by ID
      // or by img.
      EXPECT_TRUE(entryFor(english, key, true)) << "a place no directory entry names";
      byImg = true;
    }
  }
  // Each of the four branches of the lookup must have been taken by some place.
  EXPECT_TRUE(gate && belt && byId && byImg);
  // Gates the map lacks open the plain plan; keep some of each kind.
  int unmarked = 0;
  int marked = 0;
  // A bare number gets its letter before the lookup, so "5" is sought as "G5", while "G05" is
  // sought as written, zero included.
  for (const std::string& g : valuesOf(load("departures.json")["departures"], "gates")) {
    // The empty value stands for flights without a gate and would otherwise be sought as "G".
    if (g.empty()) continue;
    (maps.contains(g.starts_with("G") ? g : "G" + g) ? marked : unmarked) += 1;
  }
  EXPECT_GT(marked, 0);
  EXPECT_GT(unmarked, 0);
}

}  // namespace
}  // namespace zt

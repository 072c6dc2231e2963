// The one description of the terminal (resources/art/terminal.json) against what is made
// from it: the fallback places feed "maps.json" and the boxes of the drawn plan
// (plan_places.json) hold exactly its gates, belts and places, in its order, each box on
// its place; and every gate and belt the fallback flight feeds name is on the plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zt {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

json read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path << " is missing";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  json value = json::parse(text, nullptr, false);
  EXPECT_FALSE(value.is_discarded()) << path << " is not JSON";
  return value;
}

const fs::path kArt = fs::path(ZT_ART_LIST).parent_path();
const fs::path kResources = ZT_SOURCE_RESOURCES;

// The top-level keys of a JSON text in the order the text gives them (the order in which
// overlapping places take taps), which a parsed object does not keep.
std::vector<std::string> keysInOrder(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> keys;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
    if (c != '"') continue;
    const size_t end = text.find('"', i + 1);
    const size_t after = text.find_first_not_of(" \n\r\t", end + 1);
    if (depth == 1 && after != std::string::npos && text[after] == ':') keys.push_back(text.substr(i + 1, end - i - 1));
    i = end;
  }
  return keys;
}

struct Place {
  std::string key;
  double x = 0, y = 0;
};

std::vector<Place> describedPlaces(const json& terminal) {
  std::vector<Place> out;
  for (const json& g : terminal["gates"]) out.push_back({"G" + g["number"].dump(), g["at"][0], g["at"][1]});
  for (const json& b : terminal["belts"]) out.push_back({"B" + b["number"].dump(), b["at"][0], b["at"][1]});
  for (const json& p : terminal["places"]) out.push_back({p["key"].get<std::string>(), p["at"][0], p["at"][1]});
  return out;
}

TEST(TerminalDescription, TheFeedAndThePlansBoxesHoldEveryPlaceOfTheDescriptionInItsOrder) {
  const json terminal = read(kArt / "terminal.json");
  const json maps = read(kResources / "maps.json");
  const json boxes = read(kArt / "plan_places.json");
  const std::vector<Place> places = describedPlaces(terminal);
  std::vector<std::string> keys;
  for (const Place& p : places) keys.push_back(p.key);
  EXPECT_EQ(keysInOrder(kResources / "maps.json"), keys) << "maps.json is stale: run resources/art/make_sources.py";
  EXPECT_EQ(boxes["size"], terminal["size"]);
  for (const Place& p : places) {
    SCOPED_TRACE(p.key);
    ASSERT_TRUE(maps.contains(p.key));
    EXPECT_TRUE(maps[p.key]["posX"].is_number_integer() && maps[p.key]["posY"].is_number_integer());
    ASSERT_TRUE(boxes["places"].contains(p.key));
    const json& box = boxes["places"][p.key]["box"];
    EXPECT_DOUBLE_EQ(box[0].get<double>() + box[2].get<double>() / 2, p.x) << "the box stands on its place";
    EXPECT_DOUBLE_EQ(box[1].get<double>() + box[3].get<double>() / 2, p.y);
  }
  EXPECT_EQ(boxes["places"].size(), places.size());
}

// "G05", "5" and "B03" are gate 5 and belt 3 to the pages; "GX" is no number.
std::optional<std::string> numberOf(std::string value, char letter) {
  if (!value.empty() && value[0] == letter) value.erase(0, 1);
  if (value.empty() ||
      !std::all_of(value.begin(), value.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  value.erase(0, std::min(value.find_first_not_of('0'), value.size() - 1));
  return value;
}

TEST(TerminalDescription, EveryGateAndBeltTheFlightFeedsNameIsOnThePlan) {
  const json boxes = read(kArt / "plan_places.json")["places"];
  struct Use {
    const char* feed;
    const char* list;
    const char* key;
    char letter;
  };
  int seen = 0;
  for (const Use& u :
       {Use{"departures.json", "departures", "gates", 'G'}, Use{"arrivals.json", "arrivals", "gates", 'G'},
        Use{"arrivals.json", "arrivals", "belts", 'B'}}) {
    const json feed = read(kResources / u.feed);
    for (const json& flight : feed[u.list]) {
      if (!flight.contains(u.key) || !flight[u.key].is_string()) continue;
      const std::optional<std::string> number = numberOf(flight[u.key].get<std::string>(), u.letter);
      if (!number) continue;
      ++seen;
      EXPECT_TRUE(boxes.contains(std::string(1, u.letter) + *number)) << u.feed << ": " << flight[u.key];
    }
  }
  EXPECT_GT(seen, 0) << "the flight feeds name no gate or belt";
}

}  // namespace
}  // namespace zt

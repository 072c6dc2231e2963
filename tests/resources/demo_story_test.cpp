// The demo day as one story: every remark on the shipped boards, and on the boards the
// development backend serves from them at other hours of the run's clock, is true at the
// feed's own time by one table of rules (remark -> when it may stand), says the same in both
// languages, and the backend's day is the shipped day moved onto its clock. Test thread only;
// the backend answers on its own threads over loopback.
#include "host/devserver/backend.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const fs::path kResources = ZT_SOURCE_RESOURCES;
constexpr int64_t kMinuteMs = 60000;
constexpr int kDayMinutes = 24 * 60;

json load(const std::string& name) {
  std::ifstream in(kResources / name, std::ios::binary);
  return json::parse(in, nullptr, false);
}

std::optional<int> clockMinutes(const json& v) {
  if (!v.is_string() || v.get<std::string>().size() != 5) return std::nullopt;
  const std::string s = v.get<std::string>();
  return std::stoi(s.substr(0, 2)) * 60 + std::stoi(s.substr(3, 2));
}

std::string clockText(int64_t minutes) {
  minutes = ((minutes % kDayMinutes) + kDayMinutes) % kDayMinutes;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  return buf;
}

int64_t msOf(const json& v) { return v.is_number() ? v.get<int64_t>() : std::stoll(v.get<std::string>()); }

// The local clock of a moment, "HH:MM" (the moments here all lie after 1970).
std::string localClock(int64_t ms, int64_t zoneS) { return clockText((ms + zoneS * 1000) / kMinuteMs); }

// When a flight is expected, ms since the epoch: its date, its scheduled time and the
// expected time taken within half a day of that.
int64_t expectedMs(const json& f, int64_t zoneS) {
  using namespace std::chrono;
  const std::string d = f["dateorder"].get<std::string>();
  const sys_days day = year{std::stoi(d.substr(0, 4))} / std::stoi(d.substr(4, 2)) / std::stoi(d.substr(6, 2));
  const int scheduled = *clockMinutes(f["scheduled_time"]);
  int late = clockMinutes(f.value("timeorder", json())).value_or(scheduled) - scheduled;
  if (late > kDayMinutes / 2) late -= kDayMinutes;
  if (late < -kDayMinutes / 2) late += kDayMinutes;
  const int64_t dayMs = duration_cast<milliseconds>(day.time_since_epoch()).count();
  return dayMs + (scheduled + late) * kMinuteMs - zoneS * 1000;
}

// What a remark claims and when it may stand: from more than `after` up to `until` minutes
// between the feed's time and the flight's expected time (negative: the time has passed).
// A timed remark ends in the expected time; a delay's expected time is after the scheduled.
struct Rule {
  const char* english;
  const char* local;
  int after;
  int until;
  bool timed = false;
  bool delay = false;
};
constexpr int kAlways = INT_MAX;
constexpr int kNever = INT_MIN;

const std::vector<Rule> kDepartureRules = {
    {"Departed ", "Väljunud ", kNever, 0, true},
    {"Boarding closed", "Pardaleminek lõpetatud", 0, 5},
    {"Final call", "Viimane kutse", 5, 10},
    {"Boarding", "Pardaleminek", 10, 20},
    {"Gate open", "Värav avatud", 20, 90},
    {"Check-in open", "Registreerimine avatud", 40, kAlways},
    {"Delayed ", "Hilineb ", 20, kAlways, true, true},
    {"Cancelled", "Tühistatud", kNever, kAlways},
    {"", "", 20, kAlways},  // no remark: nothing happens yet
};
const std::vector<Rule> kArrivalRules = {
    {"Landed ", "Maandunud ", kNever, 0, true},
    {"Baggage on belt", "Pagas lindil", -45, -5},
    {"Expected ", "Oodatav ", 0, kAlways, true, true},
    {"Cancelled", "Tühistatud", kNever, kAlways},
    {"", "", 0, kAlways},
};

const Rule* ruleFor(const std::vector<Rule>& rules, const std::string& remark) {
  for (const Rule& r : rules) {
    const std::string head = r.english;
    if (r.timed ? remark.starts_with(head) && remark.size() == head.size() + 5 : remark == head) return &r;
  }
  return nullptr;
}

std::string text(const json& f, const char* key) { return f.value(key, json("")).get<std::string>(); }

using Ahead = std::map<std::string, int64_t>;

// Each flight's remark as the story allows it at `feedMs`; `ahead` gets the ms from the
// feed's time to each flight's, by id, for comparing two boards.
void expectTheStory(const json& flights, bool departures, int64_t feedMs, int64_t zoneS, Ahead& ahead) {
  for (const json& f : flights) {
    SCOPED_TRACE(f.dump());
    const std::string english = text(f, "remark1");
    const Rule* rule = ruleFor(departures ? kDepartureRules : kArrivalRules, english);
    ASSERT_TRUE(rule) << "a remark the story has no rule for";
    const int64_t at = expectedMs(f, zoneS);
    ahead[f["id"].dump()] = at - feedMs;
    if (rule->after != kNever) {
      EXPECT_GT(at - feedMs, rule->after * kMinuteMs) << "too early for it";
    }
    if (rule->until != kAlways) {
      EXPECT_LE(at - feedMs, rule->until * kMinuteMs) << "too late for it";
    }
    const std::string clock = localClock(at, zoneS);
    if (rule->timed) {
      EXPECT_EQ(english.substr(english.size() - 5), clock) << "names another time than the flight's";
    }
    if (rule->delay) {
      const int late =
          ((*clockMinutes(f["timeorder"]) - *clockMinutes(f["scheduled_time"])) + kDayMinutes) % kDayMinutes;
      EXPECT_TRUE(late > 0 && late < kDayMinutes / 2) << "a delay to a time not after the scheduled one";
    }
    // The local remark tells the same; only "Gate open" may stand in English alone.
    if (!f.contains("remark2")) {
      EXPECT_TRUE(english.empty() || english == "Gate open") << "no local remark";
      continue;
    }
    const std::string wanted = std::string(rule->local) + (rule->timed ? english.substr(english.size() - 5) : "");
    EXPECT_EQ(text(f, "remark2"), wanted);
  }
}

TEST(DemoStory, EveryShippedRemarkIsTrueAtTheFeedsTime) {
  const json departures = load("departures.json");
  const json arrivals = load("arrivals.json");
  const json home = load("home.json");
  const int64_t zone = home["timezoneOffset"].get<int64_t>();
  const int64_t made = msOf(departures["timestamp"]);
  EXPECT_EQ(home["localtime"], localClock(made, zone)) << "the lead page's hour is the boards'";
  // The arrivals carry no time of their own: they were made with the departures.
  for (const auto& [doc, key] : {std::pair{&departures, "departures"}, {&arrivals, "arrivals"}}) {
    SCOPED_TRACE(key);
    Ahead ahead;
    expectTheStory((*doc)[key], std::string(key) == "departures", made, zone, ahead);
    if (HasFatalFailure()) return;
  }
  // One airline name to a code, on both boards and in every codeshare.
  std::map<std::string, std::string> airlines;
  for (const json& f : departures["departures"]) airlines.emplace(text(f, "airline"), text(f, "airline_name"));
  for (const json* list : {&departures["departures"], &arrivals["arrivals"]})
    for (const json& f : *list) {
      SCOPED_TRACE(f.dump());
      EXPECT_EQ(text(f, "airline_cust_code"), text(f, "airline"));
      ASSERT_TRUE(airlines.contains(text(f, "airline"))) << "an airline no departure flies";
      EXPECT_EQ(airlines[text(f, "airline")], text(f, "airline_name"));
      for (const json& partner : f.value("shared", json::array())) {
        ASSERT_TRUE(airlines.contains(text(partner, "code"))) << partner;
        EXPECT_EQ(airlines[text(partner, "code")], text(partner, "name"));
      }
    }
}

// The backend at an early morning and a late evening hour (its boards then cross midnight),
// read as the run starts and again later: the same story, moved onto its clock.
TEST(DemoStory, TheBackendsDayIsTheShippedOneOnTheRunsClock) {
  const json shipped = load("departures.json");
  const json shippedArrivals = load("arrivals.json");
  const int64_t zone = load("home.json")["timezoneOffset"].get<int64_t>();
  const int64_t made = msOf(shipped["timestamp"]);
  const json shippedLists = {{"departures", shipped["departures"]}, {"arrivals", shippedArrivals["arrivals"]}};
  std::map<std::string, Ahead> shippedAhead;
  for (const char* key : {"departures", "arrivals"})
    expectTheStory(shippedLists[key], std::string(key) == "departures", made, zone, shippedAhead[key]);
  struct Run {
    const char* what;
    int64_t startMs;
  };
  const Run runs[] = {{"05:10 the next morning", made + (18 * 60 + 5) * kMinuteMs},
                      {"23:30 the same evening", made + (12 * 60 + 25) * kMinuteMs}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    auto clock = std::make_shared<std::atomic<int64_t>>(run.startMs);
    devserver::BackendOptions options;
    options.dataDir = kResources.string();
    options.clock = [clock] { return clock->load(); };
    devserver::Backend backend(options);
    ASSERT_TRUE(backend.ok()) << backend.error();
    httplib::Client client(backend.baseUrl().substr(0, backend.baseUrl().size() - 1));
    auto get = [&](const std::string& path) {
      auto reply = client.Get(path);
      return reply && reply->status == 200 ? json::parse(reply->body, nullptr, false) : json();
    };
    const json home = get("/home.json");
    EXPECT_EQ(home["localtime"], localClock(run.startMs, zone)) << "the lead page's hour moves with the boards";
    for (const int minutesOn : {0, 50, 8 * 60}) {
      SCOPED_TRACE(minutesOn);
      clock->store(run.startMs + minutesOn * kMinuteMs);
      const int64_t readAt = msOf(get("/departures.json")["timestamp"]);
      EXPECT_EQ(readAt, clock->load());
      for (const char* key : {"departures", "arrivals"}) {
        SCOPED_TRACE(key);
        const json served = get(std::string("/") + key + ".json")[key];
        ASSERT_EQ(served.size(), shippedLists[key].size());
        Ahead ahead;
        expectTheStory(served, std::string(key) == "departures", readAt, zone, ahead);
        if (HasFatalFailure()) return;
        for (size_t i = 0; i < served.size(); ++i) {
          const json& was = shippedLists[key][i];
          const json& is = served[i];
          SCOPED_TRACE(is.dump());
          std::string line = text(was, "line");
          std::erase(line, ' ');
          EXPECT_EQ(text(is, "line"), line);
          EXPECT_EQ(is["id"], was["id"]);
          EXPECT_EQ(ahead.at(is["id"].dump()) + minutesOn * kMinuteMs, shippedAhead[key].at(was["id"].dump()))
              << "its time keeps its distance from the run's start";
          if (minutesOn == 0) {
            // At the start the served remark is the shipped one, its time moved with the day.
            const std::string remark = text(was, "remark1");
            const Rule* rule = ruleFor(std::string(key) == "departures" ? kDepartureRules : kArrivalRules, remark);
            ASSERT_TRUE(rule);
            EXPECT_EQ(ruleFor(std::string(key) == "departures" ? kDepartureRules : kArrivalRules, text(is, "remark1")),
                      rule);
            EXPECT_EQ(is.contains("remark2"), was.contains("remark2"));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace zt

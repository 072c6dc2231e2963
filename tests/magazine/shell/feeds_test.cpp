// The refresh cycle against the development backend and scripted servers on loopback, on
// the virtual clock: what each cycle waits for, which downloads decide `internetLost`, the
// cadence of polls and cycles, what every backend failure leaves of the stored feeds, and
// that the flight look-up's address (it carries the device token) never shows.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/json_util.h"
#include "framework/draw/html_text.h"
#include "framework/widgets/scrollable.h"
#include "magazine/shell/terminal_map.h"
#include "platform/local_time.h"
#include "tests/magazine/shell/feeds_fixture.h"
#include "tests/testkit/net/test_server.h"

namespace zt {
namespace {

using testkit::Reply;
using testkit::TestServer;

class Feeds : public testkit::FeedsTest {
 protected:
  // Runs one cycle to its end: every download called back and a decision seen after it.
  // Frames until the cycle has ended in its reread of the store. A poll that found the
  // cycle unfinished just before its last download ended does not count: the reread comes
  // at the next poll.
  void runCycle(magazine::cycle c) {
    const double start = now();
    shell->updateFeeds(c);
    ASSERT_TRUE(stepUntil(
        [&] {
          const std::optional<double> reread = feed_store::for_tests::lastReread(*shell);
          return !downloading() && reread && *reread > start && shell->feedUpdates() >= shell->feedUpdatesAll();
        },
        60000))
        << "counts " << shell->feedUpdates() << " of " << shell->feedUpdatesAll();
  }

  std::string readDocument(const std::string& name) { return document(name).value_or("(absent)"); }

  // Small valid feeds under every address of the backend, `failing` answered with 500.
  void scriptFeeds(TestServer& server, const std::string& failing = "", int failDelayMs = 0) {
    const std::map<std::string, std::string> bodies = {
        {"/departures.json", R"({"timestamp": 1, "departures": [{"id": 1, "direction": "D"}]})"},
        {"/arrivals.json", R"({"arrivals": [{"id": 2}]})"},
        {"/home.json", R"({"home": 1})"},
        {"/parking_new.json", R"({"fees": []})"},
        {"/articles_new2.json", R"({"articles": []})"},
        {"/maps.json", R"({"G1": [1, 2]})"},
        {"/getflight.php", R"({"id": 1, "direction": "D", "timestamp": 1})"},
    };
    for (const auto& [path, body] : bodies) {
      if (path == failing)
        server.reply(path, Reply{.status = 500, .body = R"({"error": 1})", .delayMs = failDelayMs});
      else
        server.reply(path, Reply{.body = body});
    }
    settings.baseUrl = server.url("/");
  }
};

TEST_F(Feeds, EachCycleWaitsForItsDownloadsParkingIncluded) {
  struct Case {
    const char* name;
    const char* scenario;
    magazine::cycle cycle;
    bool tracked;
    int waitsFor;
  };
  const Case cases[] = {
      {"full", "up", magazine::cycle::full, false, 6},
      {"timer", "up", magazine::cycle::timer, false, 3},
      {"timer with a tracked flight", "up", magazine::cycle::timer, true, 4},
      {"full with a tracked flight", "up", magazine::cycle::full, true, 6},
      {"full while parking fails", "parking-fails", magazine::cycle::full, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearDocuments();
    startBackend(c.scenario);
    build();
    if (c.tracked) flight_tracking::for_tests::track(*shell, nlohmann::json{{"id", 4812301}, {"direction", "D"}});
    const size_t parkingBefore = requests("/parking_new.json");
    runCycle(c.cycle);
    EXPECT_EQ(shell->feedUpdatesAll(), c.waitsFor);
    EXPECT_EQ(shell->feedUpdates(), c.waitsFor);
    EXPECT_FALSE(shell->internetLost());
    EXPECT_FALSE(shell->errorpage());
    EXPECT_NE(readDocument("departures.json"), "(absent)");
    EXPECT_EQ(requests("/parking_new.json") - parkingBefore, c.cycle == magazine::cycle::full ? 1u : 0u);
    EXPECT_EQ(document("myflight.json").has_value(), c.tracked && c.cycle == magazine::cycle::timer);
    shell.reset();
    backend.reset();
  }
}

// Each case builds a whole shell, so each is a test of its own: a loaded machine slows one
// case, never a table of eleven past its time limit.
struct LastDownloadCase {
  const char* path;  // held back until the other five have ended
  bool failing;      // the last one fails (the rest succeed), or succeeds (the rest fail)
  bool lostAfter;    // internetLost when all have ended
};

const LastDownloadCase kLastDownloads[] = {
    {"/articles_new2.json", true, true},   {"/arrivals.json", true, true},
    {"/departures.json", true, true},      {"/home.json", true, true},
    {"/parking_new.json", true, false},    {"/maps.json", true, false},
    {"/articles_new2.json", false, false}, {"/parking_new.json", false, false},
    {"/home.json", false, false},          {"/arrivals.json", false, true},
    {"/maps.json", false, true},
};

class FeedsLastDownload : public Feeds, public ::testing::WithParamInterface<LastDownloadCase> {};

TEST_P(FeedsLastDownload, TheLatestDownloadThatTouchesTheConnectionDecidesIt) {
  const LastDownloadCase& c = GetParam();
  const std::vector<std::string> paths = {"/articles_new2.json", "/arrivals.json",    "/departures.json",
                                          "/home.json",          "/parking_new.json", "/maps.json"};
  auto gate = std::make_shared<std::atomic<bool>>(false);
  TestServer server;
  scriptFeeds(server);
  for (const std::string& path : paths) {
    const bool late = path == c.path;
    const bool fails = late == c.failing;
    const Reply reply =
        fails ? Reply{.status = 500, .body = "{}"} : Reply{.body = R"({"departures": [{"id": 1}], "home": 1})"};
    server.reply(path, [gate, late, reply](size_t) {
      while (late && !gate->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return reply;
    });
  }
  build();
  shell->updateFeeds(magazine::cycle::full);
  EXPECT_TRUE(stepUntil([&] { return shell->feedUpdates() >= 5; }, 60000));
  gate->store(true);
  EXPECT_TRUE(stepUntil([&] { return shell->feedUpdates() >= 6; }, 60000));
  EXPECT_EQ(shell->internetLost(), c.lostAfter);
  shell.reset();
  gate->store(true);
}

INSTANTIATE_TEST_SUITE_P(Connection, FeedsLastDownload, ::testing::ValuesIn(kLastDownloads),
                         [](const ::testing::TestParamInfo<LastDownloadCase>& param) {
                           std::string name = param.param.path;
                           name = name.substr(1, name.find('.') - 1);
                           std::erase(name, '_');
                           return name + (param.param.failing ? "FailsLast" : "SucceedsLast");
                         });

TEST_F(Feeds, PollsAtHalfASecondThenEveryOneAndAHalfAndCyclesAMinuteApart) {
  TestServer server;
  scriptFeeds(server);
  // Home answers only after the second decision, so the cycle needs several polls.
  auto gate = std::make_shared<std::atomic<bool>>(false);
  server.reply("/home.json", [gate](size_t) {
    for (int i = 0; i < 30000 && !gate->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Reply{.body = R"({"home": 1})"};
  });
  gate->store(true);  // the start-up's own cycle, if any, goes through
  build();
  gate->store(false);
  allowHeldReplies();  // home is held for two decisions
  std::vector<double> decisions, starts;
  const double t0 = now();
  shell->updateFeeds(magazine::cycle::full);
  starts.push_back(t0);
  bool wasLoading = true;
  size_t seen = countLogged("FEEDS ");
  stepUntil(
      [&] {
        if (countLogged("FEEDS ") > seen) {
          seen = countLogged("FEEDS ");
          decisions.push_back(now());
          if (decisions.size() >= 2) gate->store(true);
        }
        const bool loading = shell->home.feedloader != nullptr;
        if (loading && !wasLoading) starts.push_back(now());
        wasLoading = loading;
        return starts.size() >= 2;
      },
      200000);
  gate->store(true);
  ASSERT_GE(decisions.size(), 3u);
  ASSERT_EQ(starts.size(), 2u);
  const double frameMs = host().options().frameMs;
  EXPECT_NEAR(decisions[0] - t0, 500, frameMs * 1.5);
  EXPECT_NEAR(decisions[1] - decisions[0], 1500, frameMs * 2.5);
  // The next cycle starts a minute after the decision that found the cycle complete.
  EXPECT_NEAR(starts[1] - decisions.back(), 60000, frameMs * 1.5);
}

TEST_F(Feeds, WithoutAServerCyclesComeEvery10AndAHalfSecondsAndThePopupShowsOnce) {
  build();
  // Each lost cycle decides once, at its first poll.
  std::vector<double> decisions;
  shell->updateFeeds(magazine::cycle::full);
  const double t0 = now();
  size_t seen = 0;
  stepUntil(
      [&] {
        if (countLogged("FEEDS ") > seen) {
          seen = countLogged("FEEDS ");
          decisions.push_back(now());
        }
        return decisions.size() >= 4;
      },
      60000);
  ASSERT_EQ(decisions.size(), 4u);
  const double frameMs = host().options().frameMs;
  EXPECT_NEAR(decisions[0] - t0, 500, frameMs * 1.5);
  for (size_t i = 1; i < decisions.size(); ++i) EXPECT_NEAR(decisions[i] - decisions[i - 1], 10500, frameMs * 2.5) << i;
  EXPECT_TRUE(shell->internetLost());
  EXPECT_TRUE(shell->errorShown());
  ASSERT_TRUE(shell->errorpage());
  EXPECT_TRUE(shell->no_wifi());
  EXPECT_GE(countLogged("HOME INTERNET LOST"), 3u);
  size_t popups = 0;
  for (const auto& child : shell->children) popups += child->identifier == "Error page";
  EXPECT_EQ(popups, 1u);
}

TEST_F(Feeds, TheConnectionComingBackClearsTheLossAndTheIconAndTheNextLossShowsANewPopup) {
  // A port to come back on: the first backend only finds a free one.
  const std::string address = startBackend().baseUrl();
  const int port = std::stoi(address.substr(address.rfind(':') + 1));
  backend.reset();
  settings.baseUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
  settings.adServer = settings.baseUrl;
  build();
  shell->updateFeeds(magazine::cycle::full);
  ASSERT_TRUE(stepUntil([&] { return shell->errorpage() != nullptr; }, 5000));
  EXPECT_TRUE(shell->no_wifi());

  startBackend("up", port);
  ASSERT_TRUE(stepUntil([&] { return !shell->internetLost() && !shell->no_wifi() && !downloading(); }, 30000));
  EXPECT_FALSE(shell->errorShown());
  // The popup stays until OK is pressed.
  ASSERT_TRUE(shell->errorpage());
  // Held weakly: a new popup may be made at the freed one's address.
  const std::weak_ptr<object> first = shell->errorpage();
  // OK: half of 240 x 96, its bottom 30 above the bottom of the 400 x 300 picture.
  press(240, 427 + 96);
  release(240, 427 + 96);
  ASSERT_TRUE(stepUntil([&] { return shell->errorpage() == nullptr; }, 2000));
  frame();  // the removal
  EXPECT_TRUE(first.expired());

  backend.reset();
  ASSERT_TRUE(stepUntil([&] { return shell->errorpage() != nullptr; }, 90000));
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(shell->errorShown());
  EXPECT_TRUE(shell->no_wifi());
}

struct FailedDownloadCase {
  const char* name;
  Reply reply;
};

const FailedDownloadCase kFailedDownloads[] = {
    {"errorstatuswithjson", Reply{.status = 500, .body = R"({"departures": [{"id": 9}]})"}},
    {"notfound", Reply{.status = 404, .body = "not found", .contentType = "text/plain"}},
    {"htmlat200", Reply{.body = "<!DOCTYPE html><html></html>", .contentType = "text/html"}},
    {"undecodable", Reply{.body = R"({"departures": [)"}},
    {"jsonnull", Reply{.body = "null"}},
    {"timeout", Reply{.body = R"({"departures": [{"id": 9}]})", .delayMs = 6000}},
};

const char* const kStoredBoard = R"({"timestamp": 5, "departures": [{"id": 1, "direction": "D"}]})";

class FeedsFailedDownload : public Feeds, public ::testing::WithParamInterface<FailedDownloadCase> {};

TEST_P(FeedsFailedDownload, NoFailedDownloadReplacesAStoredFeed) {
  storeDocument("departures.json", kStoredBoard);
  TestServer server;
  scriptFeeds(server);
  server.reply("/departures.json", GetParam().reply);
  build();
  shell->showFeeds(true);
  shell->updateFeeds(magazine::cycle::full);
  ASSERT_TRUE(stepUntil([&] { return shell->departures.feedloader == nullptr; }, 120000));
  EXPECT_EQ(readDocument("departures.json"), kStoredBoard);
  EXPECT_EQ(shell->departures.json, nlohmann::json::parse(kStoredBoard));
  EXPECT_TRUE(logged("DEPARTURES INTERNET LOST"));
  shell.reset();
}

INSTANTIATE_TEST_SUITE_P(Stored, FeedsFailedDownload, ::testing::ValuesIn(kFailedDownloads),
                         [](const ::testing::TestParamInfo<FailedDownloadCase>& param) { return param.param.name; });

TEST_F(Feeds, NoRefusedConnectionReplacesAStoredFeed) {
  // Nobody listens.
  storeDocument("departures.json", kStoredBoard);
  settings.baseUrl = "http://127.0.0.1:1/";
  build();
  shell->showFeeds(true);
  shell->updateFeeds(magazine::cycle::full);
  ASSERT_TRUE(stepUntil([&] { return shell->departures.feedloader == nullptr; }, 10000));
  EXPECT_EQ(readDocument("departures.json"), kStoredBoard);
  EXPECT_EQ(shell->departures.json, nlohmann::json::parse(kStoredBoard));
}

struct ScenarioCase {
  const char* scenario;
  bool popup;       // the offline popup and icon show
  bool keepsBoard;  // the stored departures stay as they were
  size_t maxDeparturesRequests;
};

// Over 70 s of virtual time: a cycle a minute when all is well, every 10.5 s while lost.
const ScenarioCase kScenarios[] = {
    {"up", false, false, 2},          {"error500", true, true, 8},           {"html", true, true, 8},
    {"hang", true, true, 8},          {"empty-departures", false, false, 9}, {"parking-fails", false, false, 2},
    {"slow-adfeed", false, false, 2},
};

class FeedsScenario : public Feeds, public ::testing::WithParamInterface<ScenarioCase> {};

TEST_P(FeedsScenario, KeepsWhatFailsStoredAndItsRequestsBounded) {
  const ScenarioCase& c = GetParam();
  const std::string board = R"({"timestamp": 5, "departures": [{"id": 1, "direction": "D"}]})";
  storeDocument("departures.json", board);
  storeDocument("parking.json", R"({"kept": 1})");
  startBackend(c.scenario);
  build();
  // The start-up downloads the ad feed; a shell without it gets the download here.
  if (!shell->adfeed.loaded && !shell->adfeed.feedloader) shell->startAdFeed();
  const size_t before = requests("/departures.json");
  shell->showFeeds(true);
  shell->updateFeeds(magazine::cycle::full);
  stepFor(70000);
  // A hanging backend fails only at the client's time-out, in real time.
  if (c.popup) stepUntil([&] { return shell->errorpage() != nullptr; }, 200000);
  EXPECT_EQ(shell->errorpage() != nullptr, c.popup);
  EXPECT_EQ(shell->no_wifi() != nullptr, c.popup);
  EXPECT_EQ(readDocument("departures.json") == board, c.keepsBoard);
  EXPECT_EQ(readDocument("parking.json") == R"({"kept": 1})", c.popup || std::string(c.scenario) == "parking-fails");
  EXPECT_LE(requests("/departures.json") - before, c.maxDeparturesRequests);
  EXPECT_GE(requests("/departures.json") - before, 1u);
  // The ad feed is asked for once a run, whatever happens.
  stepUntil([&] { return shell->adfeed.loaded; }, 200000);
  EXPECT_EQ(requests("/apps/airport_ads.json"), 1u);
  EXPECT_TRUE(shell->adfeed.loaded);
}

INSTANTIATE_TEST_SUITE_P(Backend, FeedsScenario, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<ScenarioCase>& param) {
                           std::string name = param.param.scenario;
                           std::erase(name, '-');
                           return name;
                         });

TEST_F(Feeds, ARereadAfterALanguageSwitchGivesThePlaceNamesOfTheNewLanguage) {
  TestServer server;
  scriptFeeds(server, "/maps.json");  // the maps download fails, the others land
  storeDocument("maps.json", R"({"G5": {"posX": 120, "posY": 214}})");
  build();
  // The name a tap on the gate's place shows on the terminal plan.
  const auto gateName = [&]() -> std::string {
    shell->showMap(OverlayLink{.mapIndex = nullptr});
    stepFor(500);
    terminal_map* map = shell->terminalMap();
    if (!map) return "<no map>";
    stepUntil([&] { return !map->scroll->instance->moving; }, 5000);
    std::string name = "<no bubble>";
    for (terminal_map::place& p : map->places) {
      if (p.key != "G5") continue;
      map->tap(p.node->x() * map->zoom, p.node->y() * map->zoom);
      if (!p.bubble) break;
      name.clear();
      for (const auto& c : p.bubble->children)
        if (auto* t = dynamic_cast<text_block*>(c.get())) name = t->string;
    }
    map->close(0);
    stepFor(100);
    return name;
  };
  page_kit::for_tests::useTexts(*shell, shell->languageTable("eng"));
  EXPECT_EQ(gateName(), "Gate 5");
  EXPECT_EQ(shell->maps.json["G5"]["name"], "Gate 5");

  // The language switch runs a full cycle; it ends in a reread of the stored feeds.
  page_kit::for_tests::useTexts(*shell, shell->languageTable("ees"));
  runCycle(magazine::cycle::full);
  EXPECT_EQ(readDocument("maps.json"), R"({"G5": {"posX": 120, "posY": 214}})");
  EXPECT_FALSE(shell->maps.json["G5"].contains("name")) << "the looked-up name goes with the reread";
  EXPECT_EQ(gateName(), "V\xC3\xA4rav 5");
}

// Without a connection and before any download, an English passenger read the shipped
// local-language articles: the ticker and every directory in Estonian.
TEST_F(Feeds, ArticlesNeverDownloadedAreReadInThePassengersLanguage) {
  struct Case {
    const char* name;
    const char* language;
    std::optional<std::string> stored;  // the documents copy, if one was downloaded before
    const char* emergencyStart;
  };
  const Case cases[] = {
      {"English, nothing stored", "eng", std::nullopt, "Notice:"},
      {"local, nothing stored", "ees", std::nullopt, "T\xC3\xA4helepanu!"},
      {"English, a stored download", "eng", R"({"emergency": "Stored words"})", "Stored words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(documents() + "/articles.json");
    if (c.stored) storeDocument("articles.json", *c.stored);
    storeDocument("settings.json", std::string(R"({"tutorialPassed": 1, "language": ")") + c.language + "\"}");
    build();
    const std::optional<std::string> emergency = jsonv::text(shell->articles.json, "emergency");
    ASSERT_TRUE(emergency.has_value()) << shell->articles.json.dump().substr(0, 200);
    EXPECT_EQ(emergency->rfind(c.emergencyStart, 0), 0u) << *emergency;
    shell.reset();
  }
}

TEST_F(Feeds, ABoardWithoutDeparturesStartsAtMostOneRefillEveryTenSeconds) {
  startBackend("empty-departures");
  build();
  shell->updateFeeds(magazine::cycle::full);
  stepFor(5000);
  const size_t early = requests("/departures.json");
  // Pages ask for a reread whenever they find the board empty.
  for (int i = 0; i < 40; ++i) {
    shell->showFeeds();
    stepFor(250);
  }
  EXPECT_LE(requests("/departures.json") - early, 2u);
  EXPECT_FALSE(shell->internetLost());
  EXPECT_TRUE(logged("departures are empty: the last full refresh was less than 10 s ago"));
}

TEST_F(Feeds, TheFlightLookUpsAddressAndTheTokenNeverShow) {
  const std::string token = "tok-3f9a-SECRET";
  settings.deviceToken = token;
  startBackend();
  build();
  flight_tracking::for_tests::track(*shell, nlohmann::json{{"id", 4812301}, {"direction", "D"}});
  runCycle(magazine::cycle::timer);
  ASSERT_TRUE(shell->myflightFeed());
  EXPECT_NE(shell->myflightFeed()->url.find("&deviceID=" + token), std::string::npos);
  // The tree names its loaders while they run.
  shell->updatefeed(*shell->trackedRecord());
  for (const auto& child : shell->children) {
    EXPECT_EQ(child->identifier.find(token), std::string::npos) << child->identifier;
    EXPECT_EQ(child->identifier.find("getflight"), std::string::npos) << child->identifier;
    for (const auto& inner : child->children) EXPECT_EQ(inner->identifier.find(token), std::string::npos);
  }
  FeedRecord nameless{.url = shell->myflightFeed()->url, .filename = ""};
  shell->updatefeed(nameless);
  FeedRecord other{.url = settings.baseUrl + "x.json?d=" + token, .filename = ""};
  shell->updatefeed(other);
  ASSERT_TRUE(stepUntil([&] { return !downloading(); }, 10000));
  EXPECT_EQ(countLogged("ERROR: feed has no url or filename"), 2u);
  for (const std::string& line : logLines()) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_EQ(line.find("getflight"), std::string::npos) << line;
  }
}

TEST_F(Feeds, ASecondDownloadOfARecordAbandonsTheFirstSilently) {
  TestServer server;
  scriptFeeds(server);
  server.reply("/home.json", Reply{.body = R"({"home": 1})", .delayMs = 300});
  build();
  int completes = 0, failures = 0;
  shell->updatefeed(
      shell->home, [&] { ++completes; }, [&] { ++failures; });
  shell->updatefeed(
      shell->home, [&] { completes += 10; }, [&] { failures += 10; });
  ASSERT_TRUE(stepUntil([&] { return !downloading(); }, 20000));
  EXPECT_EQ(completes, 10);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(countLogged("cleanup previous loader"), 1u);
  EXPECT_EQ(countLogged("update complete"), 1u);
  EXPECT_EQ(shell->home.json, nlohmann::json::parse(R"({"home": 1})"));
}

TEST_F(Feeds, ADroppedFlightRecordTakesItsRunningDownloadWithIt) {
  TestServer server;
  scriptFeeds(server);
  server.reply("/getflight.php", Reply{.body = R"({"id": 1, "direction": "D", "timestamp": 1})", .delayMs = 300});
  build();
  flight_tracking::for_tests::track(*shell, nlohmann::json{{"id", 1}, {"direction", "D"}});
  shell->updateFeeds(magazine::cycle::timer);
  frame();
  ASSERT_TRUE(shell->myflightFeed() && shell->myflightFeed()->feedloader);
  flight_tracking::for_tests::track(*shell, nullptr);
  flight_tracking::for_tests::dropFlightRecord(*shell);
  ASSERT_TRUE(stepUntil([&] { return !downloading() && shell->feedUpdates() >= shell->feedUpdatesAll(); }, 20000));
  stepFor(1000);
  EXPECT_FALSE(document("myflight.json").has_value());
  EXPECT_EQ(shell->feedUpdatesAll(), 4);
}

TEST_F(Feeds, AFullCycleDropsATrackedFlightWithoutDirectionLocally) {
  startBackend();
  storeDocument("myflight.json", R"({"id": 1})");
  build();
  flight_tracking::for_tests::track(*shell, nlohmann::json{{"id", 1}});
  runCycle(magazine::cycle::full);
  EXPECT_TRUE(shell->flight.is_null());
  EXPECT_FALSE(shell->myflightFeed());
  EXPECT_FALSE(document("myflight.json").has_value());
  EXPECT_EQ(requests("/getflight.php"), 0u);
}

TEST_F(Feeds, OnlyExactlyTrueSkipsTheRereadGuard) {
  // Every reread reads the tracked flight's file; its log line counts them.
  struct Case {
    const char* name;
    std::vector<bool> forces;  // one call each, 1000 ms apart
    size_t rereads;
  };
  const Case cases[] = {
      {"twice unforced within 3 s", {false, false}, 1},
      {"unforced then forced", {false, true}, 2},
      {"forced twice", {true, true}, 2},
      {"four unforced, 1 s apart", {false, false, false, false}, 2},
  };
  startBackend();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build();
    // Past the guard of the start-up's own rereads, if any.
    stepFor(5000);
    clearLog();
    for (bool force : c.forces) {
      shell->showFeeds(force);
      stepFor(1000);
    }
    EXPECT_EQ(countLogged("WARNING: opening empty json\tmyflight.json"), c.rereads);
    shell.reset();
  }
}

TEST_F(Feeds, AStoredFlightEndsAnHourAfterItsTimestampOrOnAnError) {
  struct Case {
    const char* name;
    double ageMs;  // of its timestamp; negative: none
    bool error;
    bool ends;
  };
  const Case cases[] = {
      {"fresh", 1000, false, false},
      {"exactly an hour", 3600000, false, false},
      {"an hour and a millisecond", 3600001, false, true},
      {"an error with a timestamp", 1000, true, true},
      {"an error without a timestamp", -1, true, false},
      {"neither", -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build();
    nlohmann::json stored{{"id", 1}, {"direction", "D"}};
    if (c.ageMs >= 0) stored["timestamp"] = host().epochMs() - c.ageMs;
    if (c.error) stored["error"] = "no such flight";
    storeDocument("myflight.json", stored.dump());
    clearLog();
    shell->showFeeds(true);
    EXPECT_EQ(logged("REMOVE MY FLIGHT"), c.ends);
    EXPECT_EQ(shell->flight.is_null(), c.ends);
    shell.reset();
  }
}

TEST_F(Feeds, EachRereadArmsOneMyFlightTimerThatACycleDoesNotStop) {
  startBackend();
  build();
  shell->showFeeds(true);
  shell->showFeeds(true);
  EXPECT_EQ(shell->loading()->anim.animations(), 1u);
  // A cycle stops the root's timers, not the one on `loading`.
  shell->updateFeeds(magazine::cycle::timer);
  EXPECT_EQ(shell->loading()->anim.animations(), 1u);
  ASSERT_TRUE(stepUntil([&] { return !downloading() && countLogged("FEEDS ") > 0; }, 20000));
  // Its decision reread the store and armed the timer again; nothing else runs now.
  shell->anim.stop();
  shell->showFeeds(true);
  stepFor(9800);
  EXPECT_EQ(shell->loading()->anim.animations(), 1u);
  stepFor(400);
  EXPECT_EQ(shell->loading()->anim.animations(), 0u);
}

TEST_F(Feeds, AnAdFeedMarksTheAdsWhoseEndHasPassedWheneverItLands) {
  const double now = host().epochMs();
  auto local = [](double epochMs) {
    const std::tm t = host::localTime(epochMs);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d EET", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return std::string(buf);
  };
  const nlohmann::json ads = nlohmann::json::array({
      {{"id", 1}, {"name", "ended"}, {"published_to", local(now - 1000)}},
      {{"id", "two"}, {"name", "running"}, {"published_to", local(now + 3600000)}},
      {{"id", 3}, {"name", "no zone"}, {"published_to", "2001-01-01 00:00:00"}},
      {{"id", 4}, {"name", "open-ended"}},
  });
  TestServer server;
  scriptFeeds(server);
  server.reply("/apps/airport_ads.json", Reply{.body = ads.dump(), .delayMs = 300});
  settings.adServer = server.url("/");
  build();
  // The start-up went ahead on a lost connection before the feed landed.
  shell->adfeed.loaded = false;
  feed_store::for_tests::setContent(shell->adfeed, nullptr);
  shell->startAdFeed();
  EXPECT_FALSE(shell->adFeedSettled());
  feed_store::for_tests::setInternetLost(*shell, true);
  EXPECT_TRUE(shell->adFeedSettled());
  feed_store::for_tests::setInternetLost(*shell, false);
  ASSERT_TRUE(stepUntil([&] { return shell->adfeed.loaded; }, 20000));
  EXPECT_TRUE(shell->adFeedSettled());
  ASSERT_TRUE(shell->adfeed.json.is_array());
  ASSERT_EQ(shell->adfeed.json.size(), 4u);
  EXPECT_EQ(shell->adfeed.json[0].value("notAvailable", false), true);
  for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(shell->adfeed.json[i].contains("notAvailable")) << i;
  EXPECT_TRUE(logged("Remove ad 1"));
  // The stored copy is the raw reply; marks live in memory only.
  EXPECT_EQ(nlohmann::json::parse(readDocument("adfeed.json")), ads);
  shell->readAdFeed();
  EXPECT_FALSE(shell->adfeed.json[0].contains("notAvailable"));
  shell->markExpiredAds();
  EXPECT_EQ(shell->adfeed.json[0].value("notAvailable", false), true);
}

TEST_F(Feeds, AFailedAdFeedDownloadStillEndsTheWait) {
  build();
  shell->adfeed.loaded = false;
  shell->startAdFeed();
  ASSERT_TRUE(stepUntil([&] { return shell->adfeed.loaded; }, 10000));
  EXPECT_TRUE(shell->adFeedSettled());
  feed_store::for_tests::dropAdFeed(*shell);
  EXPECT_TRUE(shell->adFeedSettled());
}

TEST_F(Feeds, TheRecordsTakeTheirAddressesFromTheSettings) {
  settings.baseUrl = "https://backend.test/api/";
  settings.adServer = "https://ads.test/";
  build();
  EXPECT_EQ(shell->domainAddr, "https://backend.test/api/");
  const std::pair<const FeedRecord*, std::pair<const char*, const char*>> table[] = {
      {&shell->departures, {"https://backend.test/api/departures.json", "departures.json"}},
      {&shell->arrivals, {"https://backend.test/api/arrivals.json", "arrivals.json"}},
      {&shell->home, {"https://backend.test/api/home.json", "home.json"}},
      {&shell->parking, {"https://backend.test/api/parking_new.json", "parking.json"}},
      {&shell->maps, {"https://backend.test/api/maps.json", "maps.json"}},
      {&shell->adfeed, {"https://ads.test/apps/airport_ads.json", "adfeed.json"}},
  };
  for (const auto& [record, expected] : table) {
    EXPECT_EQ(record->url, expected.first);
    EXPECT_EQ(record->filename, expected.second);
  }
  EXPECT_EQ(shell->articles.filename, "articles.json");
  ASSERT_EQ(feed_store::for_tests::adFeeds(*shell).size(), 1u);
  EXPECT_EQ(feed_store::for_tests::adFeeds(*shell)[0], &shell->adfeed);
  // Each cycle points the articles at the language in use.
  auto english = std::make_shared<TextTable>(*makeTextTable("eng"));
  page_kit::for_tests::useTexts(*shell, english);
  shell->updateFeeds(magazine::cycle::timer);
  EXPECT_EQ(shell->articles.url, "https://backend.test/api/articles_en_new2.json");
  page_kit::for_tests::useTexts(*shell, makeTextTable("ees"));
  shell->updateFeeds(magazine::cycle::timer);
  EXPECT_EQ(shell->articles.url, "https://backend.test/api/articles_new2.json");
  // A record without an address fails at once, saying so.
  bool failed = false;
  FeedRecord noAddress{.url = "", .filename = "feedentryfeed.json"};
  shell->updatefeed(noAddress, {}, [&] { failed = true; });
  EXPECT_TRUE(failed);
  EXPECT_TRUE(logged("ERROR: feed has no url or filename  feedentryfeed.json"));
}

}  // namespace
}  // namespace zt

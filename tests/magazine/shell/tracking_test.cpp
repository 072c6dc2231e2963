// The tracked flight: the subscription posts and the flight look-up as the development
// backend records them, what the backend's answer to a subscription decides, the slides of
// the page strip, the stored record and when tracking ends, and which look-ups reload the
// open my flight page.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/globals.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"
#include "magazine/shell/sections.h"
#include "tests/magazine/shell/tracking_fixture.h"
#include "tests/testkit/net/test_server.h"

namespace zt {
namespace {

using json = nlohmann::json;
using testkit::departure;
using testkit::formFields;
using testkit::kPitch;
using testkit::kToken;
using testkit::kTokenEncoded;
using Tracking = testkit::Tracking;

// ---- Requests at the backend ----

TEST_F(Tracking, SubscribeAndUnsubscribeBodiesCarryTheTokenOnlyWhenTheDeviceHasOne) {
  struct Case {
    std::optional<std::string> token;
    const char* expectedDeviceId;  // nullptr: no deviceID item
  };
  for (const Case& c : {Case{kToken, kTokenEncoded}, Case{std::nullopt, nullptr}}) {
    SCOPED_TRACE(c.token ? "with a token" : "without a token");
    makeShell(c.token);
    buildStrip(false);
    const size_t before = recorded("/flightPost.php").size();
    shell->addMyFlight(departure());
    ASSERT_TRUE(waitForLog(c.token ? R"(ADDED {"flightID":"4812301","hash":"add","notif_status":1,"status":"ok"})"
                                   : R"(ADDED {"error":"no deviceID","status":"error"})"));
    EXPECT_TRUE(logged(R"(analytics: event "Flights" "Departures" "Valmora" 0)"));
    clearLog();
    shell->removeMyFlight();
    // One "REMOVED" for the file, one for the backend's answer.
    ASSERT_TRUE(runUntil([&] { return std::count(logLines().begin(), logLines().end(), "REMOVED") == 2; }));

    const std::vector<json> posts = recorded("/flightPost.php");
    ASSERT_EQ(posts.size(), before + 2);
    const auto add = formFields(posts[before]["body"]);
    const auto remove = formFields(posts[before + 1]["body"]);
    std::map<std::string, std::string> expectedAdd = {{"refer", "zantre_airport"}, {"lang", "ees"},
                                                      {"flightID", "4812301"},     {"direction", "D"},
                                                      {"deviceType", "android"},   {"hash", "add"}};
    std::map<std::string, std::string> expectedRemove = {{"refer", "zantre_airport"}, {"hash", "remove"}};
    if (c.expectedDeviceId) {
      expectedAdd["deviceID"] = c.expectedDeviceId;
      expectedRemove["deviceID"] = c.expectedDeviceId;
    }
    EXPECT_EQ(add, expectedAdd);
    EXPECT_EQ(remove, expectedRemove);
    EXPECT_EQ(posts[before]["method"], "POST");

    shell->removeSelf();
    frame();
    shell.reset();
    clearLog();
  }
}

TEST_F(Tracking, TheFlightLookUpEncodesItsValuesAndNoLogLineOrNodeNamesTheToken) {
  makeShell(std::string("t&k=1"));
  buildStrip(false);
  json odd = departure();
  odd["id"] = "AB 12/3&x";
  shell->addMyFlight(odd);
  ASSERT_TRUE(runUntil([&] { return anyLogLineHas("ADDED {"); }));
  shell->updateMyFlight();
  ASSERT_TRUE(runUntil([&] { return !recorded("/getflight.php").empty() && logged("update complete"); }));
  const json lookUp = recorded("/getflight.php").front();
  EXPECT_EQ(lookUp["query"], "flight_id=AB+12%2F3%26x&flight_direction=D&deviceID=t%26k%3D1");

  // The backend knows no such flight: its answer (an error with a time stamp) is the record.
  EXPECT_EQ(shell->flight.value("error", ""), "flight not found");
  EXPECT_EQ(shell->flight.value("notif_status", 0), 1)
      << "the answer had no notif_status: the accepted subscription's stays";
  EXPECT_EQ(storedFlight().value_or(json()).value("notif_status", 0), 1);

  for (const std::string& secret : {std::string("t&k=1"), std::string("t%26k")}) {
    EXPECT_FALSE(anyLogLineHas(secret)) << secret;
    std::function<void(const object&)> walk = [&](const object& node) {
      EXPECT_EQ(node.identifier.find(secret), std::string::npos) << node.identifier;
      for (const auto& child : node.children) walk(*child);
    };
    walk(*root);
  }
}

TEST_F(Tracking, ALookUpReplyReplacesTheRecordOnlyWhenItIsAFlightOrItsEnd) {
  testkit::TestServer server;
  struct Case {
    const char* reply;
    bool replaces;
  };
  const Case cases[] = {
      {R"({})", false},
      {R"({"error": "busy"})", false},
      {R"([1, 2])", false},
      {R"({"id": 4812301})", false},
      {R"({"id": 4812301, "direction": "D", "remark1": "Boarding", "timestamp": 1})", true},
      {R"({"error": "gone", "timestamp": 5})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    server.reply("/getflight.php", devserver::Reply{.body = c.reply});
    makeShell(std::nullopt, server.url("/"));
    buildStrip(false);
    shell->addMyFlight(departure());
    const json before = *storedFlight();
    bool done = false, failed = false;
    shell->fetchMyFlight([&] { done = true; }, [&] { failed = true; });
    ASSERT_TRUE(runUntil([&] { return done || failed; }));
    EXPECT_EQ(done, c.replaces);
    if (c.replaces) {
      json expected = json::parse(c.reply);
      expected["notif_status"] = 0;  // this server does not know the subscription post
      EXPECT_EQ(shell->flight, expected);
      EXPECT_EQ(*storedFlight(), expected);
    } else {
      EXPECT_EQ(shell->flight, before);
      EXPECT_EQ(*storedFlight(), before);
    }
    shell->removeSelf();
    frame();
    shell.reset();
  }
}

// ---- The strip and the stored record ----

TEST_F(Tracking, TheFirstDepartureSlidesEveryPageOneSlotRightIn400MsAndStoresNotifStatus1) {
  makeShell(std::string(kToken));
  buildStrip(false);
  std::vector<double> start;
  for (int slot = 1; slot <= 10; ++slot) start.push_back(page(slot).position.x);
  const double width = shell->carousel->contentsize.width;

  const double added = now();
  shell->addMyFlight(departure());
  EXPECT_EQ(shell->flight.value("notif_status", -1), 0) << "on only once the backend accepts";
  EXPECT_TRUE(page(1).visible);
  EXPECT_FALSE(LazyChild::of(page(1))->setVisibility.has_value()) << "the strip shows and hides it again";
  EXPECT_EQ(shell->carousel->contentsize.width, width + kPitch);
  virtualMs(200);
  EXPECT_DOUBLE_EQ(page(5).position.x, ease::inOutQuad(start[4], start[4] + kPitch, (now() - added) / 400));
  virtualMs(200);
  for (int slot = 1; slot <= 10; ++slot) EXPECT_DOUBLE_EQ(page(slot).position.x, start[slot - 1] + kPitch) << slot;

  ASSERT_TRUE(waitForLog(R"(ADDED {"flightID":"4812301","hash":"add","notif_status":1,"status":"ok"})"));
  json expected = departure();
  expected["notif_status"] = 1;
  EXPECT_EQ(storedFlight(), expected);
  EXPECT_EQ(shell->flight, expected);
  // The strip jumped to the my flight page: half a slot in from the open overview's home.
  EXPECT_DOUBLE_EQ(shell->carousel->selected(), std::floor(0.5 * -kPitch + 240 + 1.7 * 480));
}

TEST_F(Tracking, ASecondFlightSlidesNothingAndSendsNoUnsubscribe) {
  makeShell(std::string(kToken));
  buildStrip(false);
  shell->addMyFlight(departure());
  virtualMs(400);
  const double x = page(3).position.x;
  const double width = shell->carousel->contentsize.width;
  json arrival = {{"id", 777}, {"direction", "A"}};
  shell->addMyFlight(arrival);
  ASSERT_TRUE(runUntil([&] { return recorded("/flightPost.php").size() == 2; }));
  virtualMs(400);
  EXPECT_EQ(page(3).position.x, x);
  EXPECT_EQ(shell->carousel->contentsize.width, width);
  EXPECT_EQ(shell->flight.value("id", 0), 777);
  EXPECT_EQ(storedFlight().value_or(json()).value("id", 0), 777);
  runFor(300);
  for (const json& post : recorded("/flightPost.php")) EXPECT_EQ(formFields(post["body"])["hash"], "add");
}

TEST_F(Tracking, AnAddedFlightIsSubscribedOnlyWhenTheBackendAcceptsThePost) {
  const std::unique_ptr<devserver::Backend> failing = startBackend("error500");
  ASSERT_TRUE(failing->ok()) << failing->error();
  struct Case {
    const char* what;
    std::optional<std::string> token;
    bool failingBackend;
    std::optional<int> earlier;  // the same flight tracked before with this notif_status
    int expected;
  };
  const Case cases[] = {
      {"no token: the backend refuses", std::nullopt, false, std::nullopt, 0},
      {"a 500", kToken, true, std::nullopt, 0},
      {"accepted", kToken, false, std::nullopt, 1},
      {"refused again: the earlier choice stays", std::nullopt, false, 1, 1},
      {"refused again while off", std::nullopt, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeShell(c.token, c.failingBackend ? failing->baseUrl() : "");
    buildStrip(c.earlier.has_value());
    if (c.earlier) {
      json earlier = departure();
      earlier["notif_status"] = *c.earlier;
      flight_tracking::for_tests::track(*shell, earlier);
    }
    shell->addMyFlight(departure());
    EXPECT_EQ(shell->flight.value("notif_status", -1), c.earlier.value_or(0)) << "nothing changes before the answer";
    ASSERT_TRUE(runUntil([&] { return anyLogLineHas("ADDED {"); }));
    frame();
    EXPECT_EQ(shell->flight.value("notif_status", -1), c.expected);
    EXPECT_EQ(storedFlight().value_or(json()).value("notif_status", -1), c.expected);
    shell->removeSelf();
    frame();
    shell.reset();
    clearLog();
  }
}

TEST_F(Tracking, AnAcceptedAnswerForAFlightNoLongerTrackedChangesNothing) {
  makeShell(std::string(kToken));
  buildStrip(false);
  shell->addMyFlight(departure());
  json arrival = {{"id", 777}, {"direction", "A"}};
  shell->addMyFlight(arrival);
  ASSERT_TRUE(runUntil([&] {
    return std::count_if(logLines().begin(), logLines().end(),
                         [](const std::string& l) { return l.starts_with("ADDED {"); }) == 2;
  }));
  frame();
  // Each answer was accepted, but only the arrival's post was for the tracked flight.
  EXPECT_EQ(shell->flight.value("id", 0), 777);
  EXPECT_EQ(shell->flight.value("notif_status", -1), 1);
  EXPECT_EQ(storedFlight().value_or(json()).value("id", 0), 777);
  shell->removeSelf();
  frame();
  shell.reset();
  clearLog();

  // A removal before the answer: the answer must not bring the old record back.
  makeShell(std::string(kToken));
  buildStrip(false);
  shell->addMyFlight(departure());
  shell->removeMyFlight();
  ASSERT_TRUE(waitForLog(R"(ADDED {"flightID":"4812301","hash":"add","notif_status":1,"status":"ok"})"));
  frame();
  EXPECT_TRUE(shell->flight.is_null());
  EXPECT_FALSE(storedFlight().has_value());
}

TEST_F(Tracking, RemovalSlidesBackAndHidesThePageEvenWhenTheRootsTimersStopRightAfter) {
  makeShell(std::nullopt);
  buildStrip(true);
  flight_tracking::for_tests::track(*shell, departure());
  const double x = page(4).position.x;
  const double width = shell->carousel->contentsize.width;
  shell->removeMyFlight();
  shell->anim.stop();  // what a refresh cycle or a resume does to the root's timers
  shell->postResume();
  EXPECT_EQ(shell->feedUpdatesAll(), 0);
  virtualMs(400);
  EXPECT_DOUBLE_EQ(page(4).position.x, x - kPitch);
  EXPECT_FALSE(page(1).visible);
  EXPECT_EQ(LazyChild::of(page(1))->setVisibility, std::optional<bool>(false));
  EXPECT_EQ(shell->carousel->contentsize.width, width - kPitch);
  EXPECT_TRUE(shell->flight.is_null());
  EXPECT_FALSE(shell->myflightFeed().has_value());
  EXPECT_FALSE(storedFlight().has_value());
  EXPECT_GT(shell->feedUpdatesAll(), 0) << "the resume started a full refresh cycle 100 ms after it";
  EXPECT_TRUE(logged("Data size: 0")) << "and took the pending push data";
}

TEST_F(Tracking, AFlightAddedWhileTheRemovalStillSlidesStaysShownWhereItWas) {
  makeShell(std::nullopt);
  buildStrip(true);
  flight_tracking::for_tests::track(*shell, departure());
  const double x = page(4).position.x;
  shell->removeMyFlight();
  virtualMs(200);
  shell->addMyFlight(departure());
  virtualMs(600);
  EXPECT_DOUBLE_EQ(page(4).position.x, x);
  EXPECT_TRUE(page(1).visible);
}

TEST_F(Tracking, AStoredFlightWithoutIdOrDirectionIsDroppedAndThePageHiddenWithoutAPost) {
  for (const json& stored :
       {json{{"direction", "D"}}, json{{"id", 5}}, json{{"id", json::array()}, {"direction", "D"}}}) {
    SCOPED_TRACE(stored.dump());
    makeShell(std::string(kToken));
    buildStrip(true);
    flight_tracking::for_tests::track(*shell, stored);
    const double width = shell->carousel->contentsize.width;
    shell->prepareMyFlight();
    virtualMs(400);
    EXPECT_TRUE(shell->flight.is_null());
    EXPECT_FALSE(page(1).visible);
    EXPECT_EQ(shell->carousel->contentsize.width, width - kPitch);
    // The next flight slides in once, not twice.
    shell->addMyFlight(departure());
    virtualMs(400);
    EXPECT_EQ(shell->carousel->contentsize.width, width);
    EXPECT_TRUE(page(1).visible);
    ASSERT_TRUE(runUntil([&] {
      return logged("ADDED {\"flightID\":\"4812301\",\"hash\":\"add\",\"notif_status\":1,\"status\":\"ok\"}");
    }));
    for (const json& post : recorded("/flightPost.php")) EXPECT_NE(formFields(post["body"])["hash"], "remove");
    shell->removeSelf();
    frame();
    shell.reset();
    clearLog();
  }
}

TEST_F(Tracking, TheStoredFlightEndsAnHourPastItsTimeStampOrOnAnErrorWithATimeStamp) {
  makeShell(std::nullopt);
  const double nowMs = host::platform().clock->epochMs();
  struct Case {
    const char* what;
    json stored;
    bool ends;
  };
  const Case cases[] = {
      {"3600001 ms old", {{"id", 1}, {"direction", "D"}, {"timestamp", nowMs - 3600001}}, true},
      {"3600000 ms old", {{"id", 1}, {"direction", "D"}, {"timestamp", nowMs - 3600000}}, false},
      {"an error with a time stamp", {{"error", "gone"}, {"timestamp", nowMs}}, true},
      {"an error alone", {{"id", 1}, {"direction", "D"}, {"error", "gone"}}, false},
      {"no time stamp (just added)", {{"id", 1}, {"direction", "D"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    storeDocument("myflight.json", c.stored.dump());
    clearLog();
    shell->showFeeds(true);
    EXPECT_EQ(shell->flight.is_null(), c.ends);
    EXPECT_EQ(logged("REMOVE MY FLIGHT"), c.ends);
    EXPECT_EQ(document("myflight.json").has_value(), !c.ends);
    EXPECT_EQ(shell->loading()->anim.animations(), 1u) << "the my-flight timer is armed";
    shell->loading()->anim.stop();
  }
}

TEST_F(Tracking, InTheBuiltViewTheStripSlidesTheOverviewOpensAndTheTimerCycleRefreshesTheFlight) {
  makeShell(std::string(kToken));
  shell->showcontent();
  virtualMs(100);
  std::vector<double> start;
  for (const auto& p : shell->carousel->instance->children) start.push_back(p->position.x);
  ASSERT_GE(start.size(), 10u);
  EXPECT_FALSE(page(1).visible);

  shell->addMyFlight(departure());
  virtualMs(400);
  for (size_t i = 0; i < start.size(); ++i)
    EXPECT_DOUBLE_EQ(shell->carousel->instance->children[i]->position.x, start[i] + kPitch) << i;
  EXPECT_TRUE(page(1).visible);
  EXPECT_TRUE(shell->scaleable->isopen);
  ASSERT_TRUE(waitForLog(R"(ADDED {"flightID":"4812301","hash":"add","notif_status":1,"status":"ok"})"));

  // A timer-driven cycle looks the flight up; the backend now knows the subscription.
  shell->updateFeeds();
  ASSERT_TRUE(runUntil([&] { return shell->flight.contains("timestamp"); }));
  EXPECT_EQ(shell->flight.value("notif_status", 0), 1);
  EXPECT_EQ(shell->flight.value("id", 0), 4812301);
  EXPECT_EQ(storedFlight().value_or(json()).value("timestamp", 0.0), shell->flight.value("timestamp", -1.0));

  shell->removeMyFlight();
  virtualMs(400);
  EXPECT_FALSE(page(1).visible);
  for (size_t i = 0; i < start.size(); ++i)
    EXPECT_DOUBLE_EQ(shell->carousel->instance->children[i]->position.x, start[i]) << i;
  EXPECT_FALSE(shell->scaleable->isopen);
}

TEST_F(Tracking, OnlyTimerCyclesAndOpeningMyFlightReloadTheOpenPage) {
  makeShell(std::string(kToken));
  shell->showcontent();
  virtualMs(100);
  shell->addMyFlight(departure());
  ASSERT_TRUE(waitForLog(R"(ADDED {"flightID":"4812301","hash":"add","notif_status":1,"status":"ok"})"));
  // The overview open on the my flight page; a stand-in page in its holder counts the
  // reloads of its body.
  auto* holder = dynamic_cast<lazyrequire2*>(shell->scaleable->openitem.get());
  ASSERT_TRUE(holder);
  ASSERT_EQ(holder, shell->carousel->instance->children.front().get());
  auto stand_in = make<articlepage>(shell->parts(), sections::kMyFlight, 1.0);
  std::shared_ptr<object> built = std::exchange(holder->content, stand_in);
  articlepage* page = stand_in.get();
  int loads = 0;
  page->loadcontent = [&loads] { ++loads; };
  auto lookUps = [&] { return recorded("/getflight.php").size(); };

  // The 10 s poll: the page checks the record on its own.
  shell->loading()->anim.stop();
  size_t before = lookUps();
  shell->updateMyFlight();
  ASSERT_TRUE(runUntil([&] { return lookUps() > before && shell->loading()->anim.animations() == 1; }));
  runFor(50);
  EXPECT_EQ(loads, 0) << "the poll";

  before = lookUps();
  shell->openMyflight(false);
  ASSERT_TRUE(runUntil([&] { return lookUps() > before && loads > 0; }));
  runFor(50);
  EXPECT_EQ(loads, 1) << "opening my flight";

  before = lookUps();
  shell->updateFeeds(feed_store::cycle::timer);
  ASSERT_TRUE(runUntil([&] { return lookUps() > before && loads > 1; }));
  runFor(50);
  EXPECT_EQ(loads, 2) << "a timer cycle";
  holder->content = built;
}

}  // namespace
}  // namespace zt

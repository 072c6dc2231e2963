// The tracked flight and push alerts: the subscription posts and the flight look-up as the
// development backend records them, the slides of the page strip (a strip of probe pages
// built here, as the magazine view lays it out), the stored record and when tracking ends,
// the push intake, the banner's timing and sizes, and a screenshot of the banner.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/scrollable.h"
#include "host/common/phone_standins.h"
#include "host/devserver/backend.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"
#include "magazine/shell/sections.h"
#include "tests/framework/net/loader_fixture.h"
#include "tests/testkit/lazy_probe.h"
#include "tests/testkit/net/test_server.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The 34 is the itempad that buildStrip gives the strip. The slide tests expect page positions and
// the content width to change by exactly one of these, so the two numbers have to change together.
constexpr double kPitch = 514;  // 480 + 34
// Holds a space, a slash, a plus and an ampersand, each of which form encoding rewrites. A raw
// ampersand would split the value into two fields, and a raw plus would read back as a space.
const char* const kToken = "tok en/+&1";
const char* const kTokenEncoded = "tok+en%2F%2B%261";

// The first departure of the resources' board, which the development backend serves.
json departure() {
  // It has an id and a direction but no notif_status and no timestamp, so a test that later finds
  // one of those knows it was added afterwards. The id is a number here and the string "4812301"
  // in the form bodies.
  return json{{"id", 4812301},
              {"direction", "D"},
              {"line", "101"},
              {"stopovers", json::array({{{"name_ee", "Valmora-Aldric"}, {"name_en", "Valmora-Aldric"}}})}};
}

// An alert payload as the push service delivers it.
std::string alertPayload(const std::string& flight) {
  // The banner tests find the flight text again in the notification's identifier: "first" here is
  // expected as "Notification: first".
  return json{{"alert", "x"}, {"details", {{"flightText", flight}, {"remarkText", "Boarding"}}}, {"time", "12:05"}}
      .dump();
}

// Splits a form body at each ampersand and then at the first equals sign. Values stay encoded, so
// callers compare against kTokenEncoded and not kToken. A field without an equals sign gets an
// empty value, and of a repeated field the last one stays.
std::map<std::string, std::string> formFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  std::istringstream in(body);
  for (std::string item; std::getline(in, item, '&');) {
    const size_t eq = item.find('=');
    fields[item.substr(0, eq)] = eq == std::string::npos ? "" : item.substr(eq + 1);
  }
  return fields;
}

// Owns what the shell reaches through raw pointers, the push service and the settings, as well as
// the backend it talks to. A test calls makeShell first and then either buildStrip, for probe
// pages, or the shell's own showcontent. A test that needs several shells removes and resets the
// old one before making the next.
class Tracking : public testkit::LoaderTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, because the record's path is derived from documents().
    LoaderTest::SetUp();
    record_ = fs::path(documents()).parent_path() / ("tracking-record-" + std::to_string(::getpid()) + ".jsonl");
    // The process id keeps parallel runs apart, but the tests of one process share the name.
    // Without the removal, recorded() would also count the posts of an earlier test.
    fs::remove(record_);
    backend_ = startBackend("up", record_.string());
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // against a backend that did not start.
    ASSERT_TRUE(backend_->ok()) << backend_->error();
  }

  // A development backend of its own in `scenario`, on the resources' feeds.
  static std::unique_ptr<devserver::Backend> startBackend(const std::string& scenario,
                                                          const std::string& recordFile = "") {
    // Only SetUp passes a record file. The requests to a second backend, such as the one in the
    // error500 scenario, therefore never show up in recorded().
    devserver::BackendOptions options;
    options.dataDir = testkit::binaryDir() + "/resources";
    options.scenario = scenario;
    options.recordFile = recordFile;
    return std::make_unique<devserver::Backend>(options);
  }

  void TearDown() override {
    // The shell is null when a test has already let it go, hence the check. It leaves the scene
    // and a frame runs before its pointer is dropped, and the backend goes after it.
    if (shell) shell->removeSelf();
    frame();
    shell.reset();
    backend_.reset();
    LoaderTest::TearDown();
  }

  // The shell with the push service of a device holding `token` (none: no token).
  void makeShell(const std::optional<std::string>& token, const std::string& base = "") {
    // Replaces the push service of an earlier makeShell call, and the installed platform holds
    // only a raw pointer to it. That is why a test that loops over several shells lets the old one
    // go before it calls this again.
    push_ = std::make_unique<host::HostPush>(host().capturedLog(), token.value_or(""), "");
    settings_ = *host().services().settings;
    // With no base given, the shell talks to the fixture's recording backend. A base sends it to
    // another server instead, and its requests then leave no line in the record.
    settings_.baseUrl = base.empty() ? backend_->baseUrl() : base;
    settings_.deviceToken = token;
    // Works on a copy of the host's services and swaps only push and settings. The install has to
    // come before magazine::create(), so that the shell starts with these two in place.
    host::Platform p = host().services();
    p.push = push_.get();
    p.settings = &settings_;
    host::install(p);
    shell = magazine::create();
    root->add(shell);
    // The start-up's stand-in scene covers the alerts layer until the splash replaces it.
    frame();
  }

  // The page strip as the magazine view lays it out: ten pages one slot apart, the first
  // (my flight) hidden while nothing is tracked and every other page one slot left of
  // where it stands while a flight is tracked.
  void buildStrip(bool tracked) {
    auto strip = scrollable::create("article carousel");
    strip->itempad = 34;
    strip->visibledistance = 99 * screenWidth;
    strip->zeroposition = 240;
    strip->enforcelimits = false;  // the open overview's limits are the view's
    shell->content->add(strip);
    for (int slot = 1; slot <= 10; ++slot) {
      auto page = testkit::LazyProbe::create("page" + std::to_string(slot), &recorder_);
      const double shift = tracked ? 0 : 1;
      // Slot 5 stands (5 - 1) * 514 = 2056 right of the left edge while a flight is tracked, and
      // (5 - 1 - 1) * 514 = 1542 while none is. The page at the left edge itself is slot 1 or slot
      // 2 respectively.
      page->position.x = -screenWidth / 2 + (slot - 1 - shift) * kPitch;
      if (slot == 1 && !tracked) {
        // Both are needed: visible hides the page now, and a set setVisibility fixes that choice,
        // while an empty one leaves showing and hiding to the strip.
        page->visible = false;
        page->setVisibility = false;
      }
      strip->add(page);
    }
    // Gives 9 * 514 = 4626 with a flight and 8 * 514 = 4112 without. The difference of one pitch
    // is what the tests expect an add or a removal to change.
    strip->contentsize = size2{((tracked ? 11 : 10) - 2) * kPitch, screenHeight};
    // Until this is set the shell has no page strip. The retry test uses that to let the view
    // arrive late.
    shell->carousel = strip;
    frame();
  }

  // Slots count from 1 and rely on the order in which the pages were added. The lookup is checked,
  // so a slot outside the strip throws instead of reading past the end.
  object& page(int slot) { return *shell->carousel->instance->children.at(static_cast<size_t>(slot - 1)); }

  // Reads the file from its start on each call, so it can be polled while the backend still
  // writes. The result covers the whole test, in the order of the record.
  std::vector<json> recorded(const std::string& path) {
    std::vector<json> lines;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);) {
      // Parses without exceptions: a half-written or broken line becomes a discarded value, which
      // is no object and is skipped. An object without a path compares unequal and is skipped too.
      json j = json::parse(line, nullptr, false);
      if (j.is_object() && j["path"] == path) lines.push_back(j);
    }
    return lines;
  }

  bool waitForLog(const std::string& line) {
    return runUntil([&] { return logged(line); });
  }
  // For lines whose remainder varies, such as the backend's answer after "ADDED {", and for
  // proving that a text appears nowhere in the log.
  bool anyLogLineHas(const std::string& part) {
    for (const std::string& line : logLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // No value means that the file does not exist. A file that is not JSON gives a discarded value
  // instead, so the two cases stay apart.
  std::optional<json> storedFlight() {
    auto bytes = document("myflight.json");
    if (!bytes) return std::nullopt;
    return json::parse(*bytes, nullptr, false);
  }
  // Frames on the virtual clock until `ms` have passed.
  void virtualMs(double ms) {
    // Whole frames are run, so the clock can end slightly past the target, and checks in the
    // middle of an animation should use now(). The 0.001 keeps a rounding error in the summed
    // frame times from costing one extra frame.
    const double end = now() + ms;
    while (now() < end - 0.001) driver.frame();
  }

  std::shared_ptr<magazine> shell;
  testkit::EventRecorder recorder_;

 private:
  fs::path record_;
  std::unique_ptr<devserver::Backend> backend_;
  // The installed platform points at this object, so it has to live as long as a shell may use it.
  // Tests reach it through host::platform(), since it is private here.
  std::unique_ptr<host::HostPush> push_;
  // Handed to the platform by address, like the push service. It is a member because a local in
  // makeShell would be gone once that returns.
  host::AppSettings settings_;
};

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
    // The record runs on through both rounds: it holds 0 posts before the first and 2 before the
    // second. Indexing from here picks out this round's add and remove.
    const size_t before = recorded("/flightPost.php").size();
    shell->addMyFlight(departure());
    // Waiting for the answer before the removal fixes the order of the two posts, which the
    // indexes below depend on. Without a token the backend refuses, but the post is still
    // recorded.
    ASSERT_TRUE(waitForLog(c.token ? R"(ADDED {"flightID":"4812301","hash":"add","notif_status":1,"status":"ok"})"
                                   : R"(ADDED {"error":"no deviceID","status":"error"})"));
    EXPECT_TRUE(logged(R"(analytics: event "Flights" "Departures" "Valmora" 0)"));
    // The count of "REMOVED" lines below must start from zero.
    clearLog();
    shell->removeMyFlight();
    // One "REMOVED" for the file, one for the backend's answer.
    ASSERT_TRUE(runUntil([&] { return std::count(logLines().begin(), logLines().end(), "REMOVED") == 2; }));

    const std::vector<json> posts = recorded("/flightPost.php");
    ASSERT_EQ(posts.size(), before + 2);
    const auto add = formFields(posts[before]["body"]);
    const auto remove = formFields(posts[before + 1]["body"]);
    // The maps are compared whole, so an unexpected field fails as well. This is how the round
    // without a token proves that no deviceID was sent, not even an empty one.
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

    // The next round's makeShell replaces the push service and the settings, so this shell has to
    // be gone by then.
    shell->removeSelf();
    frame();
    shell.reset();
    clearLog();
  }
}

TEST_F(Tracking, TheFlightLookUpEncodesItsValuesAndNoLogLineOrNodeNamesTheToken) {
  // Without encoding, this token would split the query into deviceID=t and a second parameter k=1.
  makeShell(std::string("t&k=1"));
  buildStrip(false);
  json odd = departure();
  odd["id"] = "AB 12/3&x";
  shell->addMyFlight(odd);
  ASSERT_TRUE(runUntil([&] { return anyLogLineHas("ADDED {"); }));
  shell->updateMyFlight();
  // Waits for both ends: the request in the backend's record, and the log line that says the shell
  // has dealt with the answer.
  ASSERT_TRUE(runUntil([&] { return !recorded("/getflight.php").empty() && logged("update complete"); }));
  const json lookUp = recorded("/getflight.php").front();
  EXPECT_EQ(lookUp["query"], "flight_id=AB+12%2F3%26x&flight_direction=D&deviceID=t%26k%3D1");

  // The backend knows no such flight: its answer (an error with a time stamp) is the record.
  EXPECT_EQ(shell->flight.value("error", ""), "flight not found");
  EXPECT_EQ(shell->flight.value("notif_status", 0), 1)
      << "the answer had no notif_status: the accepted subscription's stays";
  EXPECT_EQ(storedFlight().value_or(json()).value("notif_status", 0), 1);

  // Looks for the token both as it is and in its encoded form, since a logged or node-naming URL
  // would carry the second.
  for (const std::string& secret : {std::string("t&k=1"), std::string("t%26k")}) {
    EXPECT_FALSE(anyLogLineHas(secret)) << secret;
    // A std::function rather than a plain lambda, because the walk has to call itself by name for
    // each child.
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
  // An id alone or an error alone leaves the record as it was. What replaces it here is a flight
  // with id, direction and time stamp, or an error with a time stamp.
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
    // The shell talks to this server instead of the backend, so the reply set above is what its
    // look-up gets.
    makeShell(std::nullopt, server.url("/"));
    buildStrip(false);
    shell->addMyFlight(departure());
    // No frame runs between the add and this read, so addMyFlight has to write the file before it
    // returns.
    const json before = *storedFlight();
    bool done = false, failed = false;
    shell->fetchMyFlight([&] { done = true; }, [&] { failed = true; });
    // Either callback ends the wait, so a wrong outcome fails the check on done at once instead of
    // running into the time limit.
    ASSERT_TRUE(runUntil([&] { return done || failed; }));
    EXPECT_EQ(done, c.replaces);
    if (c.replaces) {
      json expected = json::parse(c.reply);
      // The replies carry no notif_status, so the shell has to carry its own value over into the
      // new record.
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

  // Taken before the add, so that the check in mid-slide can use the time that really passed and
  // not a nominal 200 ms.
  const double added = now();
  shell->addMyFlight(departure());
  EXPECT_EQ(shell->flight.value("notif_status", -1), 0) << "on only once the backend accepts";
  EXPECT_TRUE(page(1).visible);
  EXPECT_FALSE(LazyChild::of(page(1))->setVisibility.has_value()) << "the strip shows and hides it again";
  EXPECT_EQ(shell->carousel->contentsize.width, width + kPitch);
  virtualMs(200);
  // start[4] belongs to slot 5. At exactly 200 of the 400 ms the eased fraction is one half, which
  // puts the page 257 right of its start.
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
  // Lets the first slide finish, so that x and width are resting values. The exact comparisons
  // below would otherwise catch the first slide still moving.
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
  // Leaves room for an unsubscribe that comes late. Checking right after the second post could
  // miss it.
  runFor(300);
  for (const json& post : recorded("/flightPost.php")) EXPECT_EQ(formFields(post["body"])["hash"], "add");
}

TEST_F(Tracking, AnAddedFlightIsSubscribedOnlyWhenTheBackendAcceptsThePost) {
  // Lives outside the loop because only one case uses it and its address has to stay valid
  // throughout. The other cases use the fixture's backend.
  const std::unique_ptr<devserver::Backend> failing = startBackend("error500");
  ASSERT_TRUE(failing->ok()) << failing->error();
  struct Case {
    const char* what;
    std::optional<std::string> token;
    bool failingBackend;
    // With a value the strip is built in its tracked layout and the record is put in place
    // beforehand. With none the flight is new and starts at 0.
    std::optional<int> earlier;  // the same flight tracked before with this notif_status
    int expected;
  };
  // A refusal or a server error never switches the subscription on, and a refusal does not switch
  // an earlier one off either. Only an accepted post leads from no earlier choice to 1.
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
    // Waits for any answer, since its text differs from case to case.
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
  // The second add follows without a frame between, so the departure's answer comes when the
  // arrival is already the tracked flight.
  shell->addMyFlight(arrival);
  ASSERT_TRUE(runUntil([&] {
    // Both answers have to be in. After one alone, a late departure answer could still overwrite
    // the record unnoticed.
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
  // Called right after the add, so the removal has already cleared the record when the add's
  // answer arrives.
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
  // If the slide or the hiding of the page ran on the root's timers, this stop would leave the
  // pages where they were and the first one visible.
  shell->anim.stop();  // what a refresh cycle or a resume does to the root's timers
  shell->postResume();
  // Still zero straight after the resume and above zero once 400 ms have passed, which shows that
  // the cycle starts with a delay and survives the stop above.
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
  // Covers the 200 ms the removal has left and the 400 ms of a full new slide.
  virtualMs(600);
  // The page must end in its slot, not a pitch from where the add caught it. Caught halfway it is
  // 257 left of x, and a full pitch from there would end 257 right of it.
  EXPECT_DOUBLE_EQ(page(4).position.x, x);
  EXPECT_TRUE(page(1).visible);
}

TEST_F(Tracking, AStoredFlightWithoutIdOrDirectionIsDroppedAndThePageHiddenWithoutAPost) {
  // One record lacks the id, one lacks the direction, and one has both but with an id of an
  // unusable type.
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
    // Back to the tracked width. Had the page's hiding or the new slide been counted twice, the
    // width would be off by one pitch.
    EXPECT_EQ(shell->carousel->contentsize.width, width);
    EXPECT_TRUE(page(1).visible);
    ASSERT_TRUE(runUntil([&] {
      return logged("ADDED {\"flightID\":\"4812301\",\"hash\":\"add\",\"notif_status\":1,\"status\":\"ok\"}");
    }));
    // The record still holds the posts of the earlier rounds, so this covers them too. A dropped
    // record must not cause an unsubscribe.
    for (const json& post : recorded("/flightPost.php")) EXPECT_NE(formFields(post["body"])["hash"], "remove");
    shell->removeSelf();
    frame();
    shell.reset();
    clearLog();
  }
}

TEST_F(Tracking, TheStoredFlightEndsAnHourPastItsTimeStampOrOnAnErrorWithATimeStamp) {
  makeShell(std::nullopt);
  // Read once for all the ages below. The platform clock must not move on before showFeeds looks
  // at it, or the case of exactly 3600000 ms would count as past the hour.
  const double nowMs = host::platform().clock->epochMs();
  struct Case {
    const char* what;
    json stored;
    bool ends;
  };
  // The hour is a strict limit: 3600000 ms is kept and 3600001 ms ends it. An error needs a time
  // stamp to end tracking, and a record without a time stamp does not age.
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
    // Brings the count back to zero, so that the next case again finds exactly one timer.
    shell->loading()->anim.stop();
  }
}

TEST_F(Tracking, InTheBuiltViewTheStripSlidesTheOverviewOpensAndTheTimerCycleRefreshesTheFlight) {
  makeShell(std::string(kToken));
  // Builds the real pages in place of the probe strip, so the test compares each page with its own
  // starting position and assumes only that there are at least ten.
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
  // The added departure had no timestamp, so finding one shows that the look-up's answer has
  // replaced the record.
  ASSERT_TRUE(runUntil([&] { return shell->flight.contains("timestamp"); }));
  EXPECT_EQ(shell->flight.value("notif_status", 0), 1);
  EXPECT_EQ(shell->flight.value("id", 0), 4812301);
  // The two defaults differ on purpose of the comparison: if both time stamps were missing, 0 and
  // -1 would still fail it.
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
  // A reload may follow the answer a little later, so an immediate check for zero could pass too
  // early. The waits below do the same to catch a second reload.
  runFor(50);
  EXPECT_EQ(loads, 0) << "the poll";

  before = lookUps();
  shell->openMyflight(false);
  ASSERT_TRUE(runUntil([&] { return lookUps() > before && loads > 0; }));
  runFor(50);
  EXPECT_EQ(loads, 1) << "opening my flight";

  before = lookUps();
  shell->updateFeeds(feed_store::cycle::timer);
  // The counter is never reset, so each step expects one more than the last: 0 after the poll, 1
  // after opening, 2 after the timer cycle.
  ASSERT_TRUE(runUntil([&] { return lookUps() > before && loads > 1; }));
  runFor(50);
  EXPECT_EQ(loads, 2) << "a timer cycle";
  holder->content = built;
}

// ---- Push alerts ----

TEST_F(Tracking, ThreePayloadsShowTheLastFirstAndTheNextBanner5500MsAfterTheDismissingPress) {
  // The same object that makeShell installed, reached through the platform.
  makeShell(std::nullopt);
  host::HostPush& push = *static_cast<host::HostPush*>(host::platform().push);
  for (const char* flight : {"first", "second", "third"}) push.deliver(alertPayload(flight), false);
  // The arrival callback ran once per payload: the first took all three.
  ASSERT_TRUE(shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: first");
  EXPECT_TRUE(logged("Data size: 1"));

  // Now three at once, as after start-up.
  shell->notification()->removeSelf();
  flight_tracking::for_tests::clearAlerts(*shell);
  for (const char* flight : {"first", "second", "third"}) {
    // With no arrival callback the payloads pile up in the push service until takePushData
    // collects them in one go.
    push.setArrivalCallback({});
    push.deliver(alertPayload(flight), false);
  }
  clearLog();
  shell->takePushData(false);
  EXPECT_TRUE(logged("Data size: 3"));
  ASSERT_TRUE(shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: third");
  // The newest payload is on screen and the other two wait, the second ahead of the first.
  ASSERT_EQ(shell->alertsQueue().size(), 2u);
  EXPECT_EQ(shell->alertsQueue().front().value("openedByUser", true), false);

  object* banner = shell->notification().get();
  // The banner's centre moves from 52 above the top edge to 52 below it, so it starts wholly off
  // the screen and ends flush with the top.
  EXPECT_DOUBLE_EQ(banner->position.y, -screenHeight / 2 - 52);
  virtualMs(500);
  EXPECT_DOUBLE_EQ(banner->position.y, -screenHeight / 2 + 52);
  virtualMs(1000);
  EXPECT_DOUBLE_EQ(banner->position.y, -screenHeight / 2 + 52) << "it stays until a press";

  press(240, 700);  // anywhere on the screen
  release(240, 700);
  const double pressed = now();
  press(240, 700);  // a second press while it waits changes nothing
  release(240, 700);
  // Stops one 16 ms frame short of 5500 ms and checks the same banner object after each frame. The
  // 32 ms that follow carry the clock across the limit.
  while (now() < pressed + 5500 - 16) {
    driver.frame();
    ASSERT_EQ(shell->notification().get(), banner) << now() - pressed;
  }
  virtualMs(32);
  ASSERT_TRUE(shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: second");
  EXPECT_DOUBLE_EQ(shell->notification()->position.y, -screenHeight / 2 - 52 + 0) << "just starting to slide in";
}

TEST_F(Tracking, PayloadsThatArriveWhilePausedWaitForTheResumeAndTheLastShowsFirst) {
  makeShell(std::nullopt);
  host::HostPush& push = *static_cast<host::HostPush*>(host::platform().push);
  scene::instance().pause();  // what the host's pause reaches
  for (const char* flight : {"first", "second", "third"}) push.deliver(alertPayload(flight), false);
  frame();
  EXPECT_FALSE(shell->notification()) << "a paused app takes nothing";
  // The payloads are not lost during the pause: they stay with the push service.
  EXPECT_EQ(push.pendingCount(), 3u);
  EXPECT_FALSE(anyLogLineHas("Data size"));

  scene::instance().resume();
  EXPECT_TRUE(logged("Data size: 3")) << "the resume takes them in one list";
  // A single "Data size: 1" would mean that a payload had been taken on its own, which would put
  // the first one on screen instead of the last.
  EXPECT_FALSE(logged("Data size: 1"));
  ASSERT_TRUE(shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: third");
  ASSERT_EQ(shell->alertsQueue().size(), 2u);
  EXPECT_EQ(shell->alertsQueue().front().at("details").at("flightText"), "second");

  // Running again: an arrival shows at once.
  flight_tracking::for_tests::clearAlerts(*shell);
  push.deliver(alertPayload("fourth"), false);
  ASSERT_TRUE(shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: fourth");
}

TEST_F(Tracking, PayloadsThatAreNoAlertsAreSkippedAndAnAlertWithoutAFlightLineShowsNothing) {
  makeShell(std::nullopt);
  host::HostPush& push = *static_cast<host::HostPush*>(host::platform().push);
  push.setArrivalCallback({});
  // The first three are no alerts: one is not JSON, one is an array and one has no alert field.
  // The last two have an alert and are queued, but neither has a usable flight text.
  for (const char* p : {"not json", "[1]", R"({"details": {"flightText": "no alert"}})",
                        R"({"alert": 1, "details": "wrong type"})", R"({"alert": 1, "details": {"flightText": 5}})"})
    push.deliver(p, false);
  shell->takePushData(false);
  // The count is of the payloads taken, before the unusable ones are skipped.
  EXPECT_TRUE(logged("Data size: 5"));
  EXPECT_TRUE(logged("not json"));
  EXPECT_FALSE(shell->notification());
  EXPECT_EQ(shell->alertsQueue().size(), 1u) << "two alerts were queued, the first shown one dropped";
  // Moves on to the remaining alert, which has no usable flight text either, so the queue runs
  // empty without a banner.
  shell->initAlertQueue();
  EXPECT_FALSE(shell->notification());
  EXPECT_TRUE(shell->alertsQueue().empty());
}

TEST_F(Tracking, AUserOpenedPayloadBeforeTheViewRetriesOnceAfter500Ms) {
  makeShell(std::nullopt);
  host::HostPush& push = *static_cast<host::HostPush*>(host::platform().push);
  push.deliver(json{{"alert", 1}, {"details", {{"flightText", "BT 101"}}}}.dump(), true);
  ASSERT_FALSE(shell->alertsQueue().empty() && !shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: BT 101");
  EXPECT_EQ(shell->anim.animations(), 1u) << "the retry waits on the root";
  // Stops short of the retry at 500 ms. The frame that buildStrip runs must also fall before it,
  // because the selected position is read after that frame and has to be the old one.
  virtualMs(480);
  buildStrip(false);  // the view comes just before the retry
  const double before = shell->carousel->selected();
  virtualMs(40);
  EXPECT_NE(shell->carousel->selected(), before) << "the retry brought the my flight page forward";
  // A retry that armed itself again would leave an animation here.
  EXPECT_EQ(shell->anim.animations(), 0u) << "no third run";
}

TEST_F(Tracking, BannerLinesShrinkToTheirBoxes) {
  struct Case {
    double measured, size, maxWidth, fitWidth, expected;
  };
  // The results agree with rounding the width per unit of size first. 357 / 34 = 10.5 rounds to
  // 11, and 360 / 11 = 32.7 gives 33. 356 / 34 = 10.47 rounds to 10, and 360 / 10 = 36 is capped
  // at the size of 34.
  for (const Case& c : {Case{400, 34, 340, 360, 30}, Case{336, 34, 340, 360, 34},
                        // Past the limit but within the 360 wide fit: the line never grows past its size.
                        Case{337, 34, 340, 360, 34}, Case{345, 34, 340, 360, 34}, Case{356, 34, 340, 360, 34},
                        Case{357, 34, 340, 360, 33}, Case{296, 24, 300, 300, 24}, Case{396, 24, 300, 300, 18},
                        Case{500, 32, 340, 340, 21}})
    EXPECT_EQ(magazine::fittedTextSize(c.measured, c.size, c.maxWidth, c.fitWidth), c.expected)
        << c.measured << " at " << c.size;
}

TEST_F(Tracking, TheBannersFlightLineIsMarkupItsOtherTextsPlainAndItDrawsOverTheTopInAScreenshot) {
  EXPECT_EQ(string::markupEscaped("<b>A&B</b> > 1"), "&lt;b&gt;A&amp;B&lt;/b&gt; &gt; 1");
  makeShell(std::nullopt);
  if (shell->splash) shell->splash->visible = false;  // the banner over the plain background
  host::HostPush& push = *static_cast<host::HostPush*>(host::platform().push);
  push.deliver(json{{"alert", 1},
                    {"details", {{"flightText", "<b>NV 101</b> Valmora"}, {"remarkText", "Gate <open> & go"}}},
                    {"time", "12:05"}}
                   .dump(),
               false);
  ASSERT_TRUE(shell->notification());
  // The backend bolds the flight number in the flight line; the remark and the time go in
  // as plain text.
  std::vector<std::string> lines;
  // Only the text children count, in the order they were added. The cast skips whatever else the
  // banner is made of.
  for (const auto& child : shell->notification()->children)
    if (const auto* line = dynamic_cast<const text_block*>(child.get())) lines.push_back(line->string);
  EXPECT_EQ(lines, (std::vector<std::string>{"<b>NV 101</b> Valmora", "Gate &lt;open&gt; &amp; go", "12:05"}));
  // Longer than the 500 ms slide, so the screenshot shows the banner at rest.
  virtualMs(600);
  const std::string shot = testkit::testOutputPath("tracking_banner.png");
  ASSERT_TRUE(host().screenshot(shot)) << shot;
  // The banner covers the top 100 px; below it the black background.
  const auto inside = pixel(20, 50);
  const auto below = pixel(20, 300);
  EXPECT_NE(inside, below);
  EXPECT_EQ(below, (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(Tracking, ABoldFlightNumberDrawsHeavierAndNoTagShows) {
  makeShell(std::nullopt);
  if (shell->splash) shell->splash->visible = false;
  host::HostPush& push = *static_cast<host::HostPush*>(host::platform().push);
  // The white ink of the flight line alone, on the banner's top 100 rows.
  struct Ink {
    // The extremes start inverted so that the first pixel found sets both. Without ink the width
    // is a large negative number, which is why the pixel count is checked before widths are
    // compared.
    int pixels = 0, left = 1 << 30, right = -1;
    // Both edge columns count: left 10 and right 12 give 3.
    int width() const { return right - left + 1; }
  };
  auto draw = [&](const std::string& flightText) {
    // With the old banner or its queue still there, the new alert would wait behind it and the old
    // text would be measured again.
    if (shell->notification()) shell->notification()->removeSelf();
    flight_tracking::for_tests::clearAlerts(*shell);
    // Carries no remark and no time, so the flight line is the only text on the banner.
    push.deliver(json{{"alert", 1}, {"details", {{"flightText", flightText}}}}.dump(), false);
    virtualMs(600);
    const std::vector<uint8_t> rgba = surfacePixels();
    const int w = static_cast<int>(screenWidth);
    Ink ink;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < w; ++x) {
        // Four bytes to a pixel, row after row. This relies on the surface being exactly w pixels
        // wide.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        // A pixel counts only if its red, green and blue are all at least 200, which leaves out
        // the background and the darker edge pixels of the letters.
        if (std::min({p[0], p[1], p[2]}) < 200) continue;
        ++ink.pixels;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
    return ink;
  };
  const Ink plain = draw("NV 101");
  const Ink bold = draw("<b>NV 101</b>");
  const Ink tags = draw("&lt;b&gt;NV 101&lt;/b&gt;");  // the tags written out as text
  ASSERT_GT(plain.pixels, 0);
  // Multiplies before dividing, so the integer arithmetic keeps the tenth: 1000 pixels ask for
  // more than 1100.
  EXPECT_GT(bold.pixels, plain.pixels * 11 / 10) << "the bold run is drawn in the regular face";
  EXPECT_NEAR(bold.width(), plain.width(), plain.width() / 8.0) << "no tag takes room";
  // The control for the check above: tags that are drawn as text make the line more than half as
  // wide again, so a leaked tag would show in the width.
  EXPECT_GT(tags.width(), bold.width() * 3 / 2);
}

}  // namespace
}  // namespace zt

// The flight pages' fixture: the built magazine view over the development backend, with a
// device token, a flight the backend tracks, the section pages entered as the overview
// opens them, the backend's record of the subscription posts and what the page made of
// their answers. A test may pin the wall clock (the backend's and the application's) and
// the zone, and serve its own home feed time of day, for pictures that come out the same on
// every run. Application thread.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/globals.h"
#include "framework/draw/html_text.h"
#include "framework/draw/text.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/scrollable.h"
#include "magazine/components.h"
#include "magazine/flights/myflight.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/scaleable.h"
#include "platform/platform.h"
#include "tests/magazine/shell/feeds_fixture.h"
#include "tests/testkit/epoch_clock.h"
#include "tests/testkit/net/test_server.h"

namespace zt::testkit {

using nlohmann::json;

// 2026-12-29 09:05 UTC, when the fallback departures were made: 11:05 at the airport.
inline constexpr double kMorningMs = 1798535100000;
inline const char* const kZone = "EET-2EEST,M3.5.0/3,M10.5.0/4";
inline const char* const kToken = "tok en/+&1";
inline const char* const kTokenEncoded = "tok+en%2F%2B%261";

// A record of the fallback boards the backend serves: `list` "departures" or "arrivals".
inline json boardRecord(const std::string& list, size_t index) {
  std::ifstream in(testkit::binaryDir() + "/resources/" + list + ".json");
  return json::parse(in)[list].at(index);
}

// Moves a board record's times by `minutes`; the date follows the scheduled time over
// midnight.
inline void moveTimes(json& flight, int minutes) {
  for (const char* key : {"scheduled_time", "timeorder"}) {
    const json* value = flight.contains(key) ? &flight[key] : nullptr;
    if (!value || !value->is_string() || value->get_ref<const std::string&>().size() != 5) continue;
    const std::string t = *value;
    const int at = std::stoi(t.substr(0, 2)) * 60 + std::stoi(t.substr(3, 2)) + minutes;
    const int days = at >= 0 ? at / 1440 : -((-at + 1439) / 1440);
    const json* date = flight.contains("dateorder") ? &flight["dateorder"] : nullptr;
    if (std::string(key) == "scheduled_time" && date && date->is_string() &&
        date->get_ref<const std::string&>().size() >= 8) {
      const std::string d = *date;
      std::tm day{};
      day.tm_year = std::stoi(d.substr(0, 4)) - 1900;
      day.tm_mon = std::stoi(d.substr(4, 2)) - 1;
      day.tm_mday = std::stoi(d.substr(6, 2)) + days;
      day.tm_hour = 12;
      const std::time_t noon = timegm(&day);
      gmtime_r(&noon, &day);
      char text[16];
      std::strftime(text, sizeof text, "%Y%m%d", &day);
      flight["dateorder"] = std::string(text) + d.substr(8);
    }
    char hm[16];
    const int wrapped = at - days * 1440;
    std::snprintf(hm, sizeof hm, "%02d:%02d", wrapped / 60, wrapped % 60);
    flight[key] = hm;
  }
}

class FlightPagesTest : public FeedsTest {
 protected:
  void SetUp() override {
    FeedsTest::SetUp();
    registerMagazineComponents();
    settings.deviceToken = kToken;
    allowHeldReplies();
  }

  void TearDown() override {
    FeedsTest::TearDown();
    if (savedZone_) {
      if (*savedZone_)
        setenv("TZ", (*savedZone_)->c_str(), 1);
      else
        unsetenv("TZ");
      tzset();
    }
  }

  // The next `buildView` runs with the wall clock starting at `epochMs` (the backend's too,
  // so its boards keep the times of the fallback feeds' day shifted to that moment), in the
  // zone `tz`, and with a home feed whose time of day is `localtime`.
  void pin(double epochMs, const std::string& tz, const std::string& localtime) {
    if (!savedZone_) {
      const char* zone = std::getenv("TZ");
      savedZone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
    }
    setenv("TZ", tz.c_str(), 1);
    tzset();
    pinnedEpochMs_ = epochMs;
    pinnedLocaltime_ = localtime;
  }

  // The view over the backend with `tracked` stored as the tracked flight (null: none); the
  // view's first reread takes it from the file. A tracked flight is then looked up once at
  // the backend, so the record is the backend's.
  void buildView(const json& tracked = nullptr) {
    if (pinnedEpochMs_)
      startPinnedBackend();
    else
      startBackend();
    if (!tracked.is_null()) storeDocument("myflight.json", tracked.dump());
    host::Platform p = host().services();
    p.settings = &settings;
    if (pinnedEpochMs_) {
      clock_ = std::make_unique<EpochClock>(host(), *pinnedEpochMs_);
      p.clock = clock_.get();
    }
    host::install(p);
    host::platform().files->writeDocument("settings.json", R"({"tutorialPassed": 1})");
    shell = magazine::create();
    openScene(shell);
    settleStartup();
    ASSERT_TRUE(shell->viewBuilt());
    ASSERT_FALSE(shell->departures.json.value("departures", json::array()).empty());
    if (tracked.is_null()) return;
    ASSERT_FALSE(shell->flight.is_null()) << "the view took the stored flight";
    bool done = false, failed = false;
    shell->fetchMyFlight([&] { done = true; }, [&] { failed = true; });
    ASSERT_TRUE(stepUntil([&] { return done || failed; }, 60000));
    ASSERT_TRUE(done);
    ASSERT_TRUE(shell->flight.contains("timestamp")) << shell->flight.dump();
  }

  // The backend on a copy of the fallback feeds whose home feed tells the pinned time of day.
  void startPinnedBackend() {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(documents()).parent_path() / "pinned-feeds";
    fs::remove_all(data);
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(binaryDir() + "/resources"))
      if (entry.path().extension() == ".json") fs::copy_file(entry.path(), data / entry.path().filename());
    auto edit = [&](const char* file, const std::function<void(json&)>& change) {
      std::ifstream in(data / file);
      json content = json::parse(in);
      in.close();
      change(content);
      std::ofstream(data / file) << content.dump();
    };
    edit("home.json", [&](json& home) { home["localtime"] = pinnedLocaltime_; });
    // The backend moves the boards by how long ago they were made, on its real-time clock,
    // which a loaded machine carries a minute on during a test: the boards come moved to
    // the pinned moment instead, without the time they were made.
    const double made = madeAt(data / "departures.json");
    const int shift = static_cast<int>(std::llround((*pinnedEpochMs_ - made) / 60000));
    edit("departures.json", [&](json& d) {
      d.erase("timestamp");
      for (json& f : d["departures"]) moveTimes(f, shift);
    });
    edit("arrivals.json", [&](json& a) {
      for (json& f : a["arrivals"]) moveTimes(f, shift);
    });
    devserver::BackendOptions o;
    o.dataDir = data.string();
    o.epochMs = static_cast<int64_t>(*pinnedEpochMs_);
    o.recordFile = documents() + "/../backend-record.jsonl";
    std::filesystem::remove(o.recordFile);
    recordFile = o.recordFile;
    backend = std::make_unique<devserver::Backend>(o);
    ASSERT_TRUE(backend->ok()) << backend->error();
    settings.baseUrl = backend->baseUrl();
    settings.adServer = backend->baseUrl();
  }

  // When the fallback departures were made (their `timestamp`, ms).
  static double madeAt(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in).value("timestamp", 0.0);
  }

  // Centres section `section`'s page with the overview open and waits until it is live.
  articlepage& enterSection(int section) {
    const int slot = shell->categories[static_cast<size_t>(section)];
    if (!shell->scaleable->isopen) {
      shell->scaleable->open(0);
      stepFor(1500);
    }
    // While a flight is tracked every page stands one slot further right.
    shell->slotJump(slot + (shell->flight.is_null() ? 0 : 1));
    stepFor(2500);
    lazyrequire2& holder = *shell->slots[static_cast<size_t>(slot - 1)].page;
    int open = 0;
    for (size_t k = 0; k < shell->slots.size(); ++k)
      if (shell->slots[k].page.get() == shell->scaleable->openitem.get()) open = static_cast<int>(k) + 1;
    EXPECT_EQ(shell->scaleable->openitem.get(), &holder)
        << "section " << section << " is open; slot " << slot << " open " << open;
    auto* page = dynamic_cast<articlepage*>(holder.content.get());
    EXPECT_NE(page, nullptr);
    return *page;
  }
  template <typename Body>
  Body& bodyOf(articlepage& page) {
    stepUntil([&] { return page.body() != nullptr; }, 3000);
    auto* body = dynamic_cast<Body*>(page.body());
    EXPECT_NE(body, nullptr);
    return *body;
  }

  std::vector<json> recorded(const std::string& path) const {
    std::vector<json> lines;
    std::ifstream in(recordFile);
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line, nullptr, false);
      if (j.is_object() && j.value("path", "") == path) lines.push_back(j);
    }
    return lines;
  }
  std::vector<std::map<std::string, std::string>> flightPosts() const {
    std::vector<std::map<std::string, std::string>> out;
    for (const json& post : recorded("/flightPost.php")) out.push_back(formFields(post.value("body", "")));
    return out;
  }
  bool waitForPosts(size_t n) {
    return stepUntil([&] { return flightPosts().size() >= n; }, 20000);
  }
  // Frames until the page has logged the answer (or the failure) of a subscription post,
  // with the workers given real time while it is out.
  bool waitForSubscriptionAnswer(size_t answers = 1) {
    return stepUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(300));
          size_t n = 0;
          for (const std::string& line : logLines())
            if (line.rfind("my flight: subscribe", 0) == 0 || line.rfind("my flight: unsubscribe", 0) == 0) ++n;
          return n >= answers;
        },
        30000);
  }
  // Whether the page's bell shows the on picture (the newest of the two in its control).
  bool bellOn(const myflight& page) const {
    const unsigned on = shell->icons.notif_on->texture_id;
    const unsigned off = shell->icons.notif_off->texture_id;
    for (auto c = page.notifControl->children.rbegin(); c != page.notifControl->children.rend(); ++c) {
      const auto* icon = dynamic_cast<const quad*>(c->get());
      if (icon && (icon->texture_id == on || icon->texture_id == off)) return icon->texture_id == on;
    }
    ADD_FAILURE() << "no bell in the control";
    return false;
  }
  // The header of the page's hint box, or "" without one.
  static std::string hintHeader(const myflight& page) {
    if (!page.hintBox) return "";
    for (const auto& c : page.hintBox->children)
      if (const auto* t = dynamic_cast<const text_block*>(c.get())) return t->string;
    return "";
  }
  std::optional<int> storedStatus() {
    const std::optional<std::string> stored = document("myflight.json");
    if (!stored) return std::nullopt;
    const json f = json::parse(*stored, nullptr, false);
    return f.is_object() && f.contains("notif_status") ? std::optional<int>(f["notif_status"].get<int>())
                                                       : std::nullopt;
  }
  // The port of the running backend, so that another can take its place.
  int backendPort() const {
    const std::string url = backend->baseUrl();
    const size_t colon = url.rfind(':');
    return std::stoi(url.substr(colon + 1));
  }

  size_t vibrations() {
    const auto& c = host().vibration().calls();
    return static_cast<size_t>(std::count(c.begin(), c.end(), std::string("vibrate: 25")));
  }
  bool anyLogLineHas(const std::string& part) {
    return std::any_of(logLines().begin(), logLines().end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
  }
  void expectTokenNeverLogged() {
    for (const char* secret : {kToken, kTokenEncoded, "tok%20en"}) EXPECT_FALSE(anyLogLineHas(secret)) << secret;
  }
  // Every text of a subtree: the markup of its text blocks and the lines of its text nodes.
  static void collectTexts(const object& node, std::vector<std::string>& out) {
    if (const auto* block = dynamic_cast<const text_block*>(&node)) out.push_back(block->string);
    if (const auto* line = dynamic_cast<const text*>(&node)) out.push_back(line->content);
    for (const auto& child : node.children) collectTexts(*child, out);
  }
  static bool shows(const myflight& page, const std::string& text) {
    return std::find(page.shownTexts.begin(), page.shownTexts.end(), text) != page.shownTexts.end();
  }

  std::unique_ptr<EpochClock> clock_;
  std::optional<double> pinnedEpochMs_;
  std::string pinnedLocaltime_;
  std::optional<std::optional<std::string>> savedZone_;

  const std::map<std::string, std::string> subscribe{
      {"refer", "zantre_airport"}, {"deviceID", kTokenEncoded}, {"lang", "ees"}, {"flightID", "4812304"},
      {"direction", "D"},          {"deviceType", "android"},   {"hash", "add"}};
  const std::map<std::string, std::string> unsubscribe{
      {"refer", "zantre_airport"}, {"deviceID", kTokenEncoded}, {"hash", "remove"}};
};

}  // namespace zt::testkit

// The tracking tests' fixture: a shell root under the loader fixture's scene, its own push
// service holding a device token or none, the development backend in process recording
// every request, a strip of probe pages laid out as the magazine view does, and readers of
// the stored record and the backend's record. Application thread.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/widgets/scrollable.h"
#include "host/common/phone_standins.h"
#include "host/devserver/backend.h"
#include "magazine/shell/magazine.h"
#include "platform/settings.h"
#include "tests/framework/net/loader_fixture.h"
#include "tests/testkit/lazy_probe.h"
#include "tests/testkit/net/test_server.h"

namespace zt::testkit {

using json = nlohmann::json;

inline constexpr double kPitch = 514;  // 480 + 34
inline const char* const kToken = "tok en/+&1";
inline const char* const kTokenEncoded = "tok+en%2F%2B%261";

// The first departure of the resources' board, which the development backend serves.
inline json departure() {
  return json{{"id", 4812301},
              {"direction", "D"},
              {"line", "101"},
              {"stopovers", json::array({{{"name_ee", "Valmora-Aldric"}, {"name_en", "Valmora-Aldric"}}})}};
}

// An alert payload as the push service delivers it.
inline std::string alertPayload(const std::string& flight) {
  return json{{"alert", "x"}, {"details", {{"flightText", flight}, {"remarkText", "Boarding"}}}, {"time", "12:05"}}
      .dump();
}

class Tracking : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    record_ =
        std::filesystem::path(documents()).parent_path() / ("tracking-record-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(record_);
    backend_ = startBackend("up", record_.string());
    ASSERT_TRUE(backend_->ok()) << backend_->error();
  }

  // A development backend of its own in `scenario`, on the resources' feeds.
  static std::unique_ptr<devserver::Backend> startBackend(const std::string& scenario,
                                                          const std::string& recordFile = "") {
    devserver::BackendOptions options;
    options.dataDir = binaryDir() + "/resources";
    options.scenario = scenario;
    options.recordFile = recordFile;
    return std::make_unique<devserver::Backend>(options);
  }

  void TearDown() override {
    if (shell) shell->removeSelf();
    frame();
    shell.reset();
    backend_.reset();
    LoaderTest::TearDown();
  }

  // The shell with the push service of a device holding `token` (none: no token).
  void makeShell(const std::optional<std::string>& token, const std::string& base = "") {
    push_ = std::make_unique<host::HostPush>(host().capturedLog(), token.value_or(""), "");
    settings_ = *host().services().settings;
    settings_.baseUrl = base.empty() ? backend_->baseUrl() : base;
    settings_.deviceToken = token;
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
      auto page = LazyProbe::create("page" + std::to_string(slot), &recorder_);
      const double shift = tracked ? 0 : 1;
      page->position.x = -screenWidth / 2 + (slot - 1 - shift) * kPitch;
      if (slot == 1 && !tracked) {
        page->visible = false;
        page->setVisibility = false;
      }
      strip->add(page);
    }
    strip->contentsize = size2{((tracked ? 11 : 10) - 2) * kPitch, screenHeight};
    shell->carousel = strip;
    frame();
  }

  object& page(int slot) { return *shell->carousel->instance->children.at(static_cast<size_t>(slot - 1)); }

  std::vector<json> recorded(const std::string& path) {
    std::vector<json> lines;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line, nullptr, false);
      if (j.is_object() && j["path"] == path) lines.push_back(j);
    }
    return lines;
  }

  bool waitForLog(const std::string& line) {
    return runUntil([&] { return logged(line); });
  }
  bool anyLogLineHas(const std::string& part) {
    for (const std::string& line : logLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::optional<json> storedFlight() {
    auto bytes = document("myflight.json");
    if (!bytes) return std::nullopt;
    return json::parse(*bytes, nullptr, false);
  }
  // Frames on the virtual clock until `ms` have passed.
  void virtualMs(double ms) {
    const double end = now() + ms;
    while (now() < end - 0.001) driver.frame();
  }

  std::shared_ptr<magazine> shell;
  EventRecorder recorder_;

 private:
  std::filesystem::path record_;
  std::unique_ptr<devserver::Backend> backend_;
  std::unique_ptr<host::HostPush> push_;
  host::AppSettings settings_;
};

}  // namespace zt::testkit

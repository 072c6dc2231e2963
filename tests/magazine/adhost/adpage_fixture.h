// The ad page tests' fixture: the shell with its view built on a clean documents folder, the
// real "magazine/adpage" and the test template registered, a loopback server that serves
// the splashes and packages of the test's ad records (made here with makeZip), a stand-in
// directory body with the list-ad overlay over it, and frames in real time while downloads
// run. A test that sets `adsDir` first gets the development backend serving that folder and
// the shell's real start-up on it instead. Application thread.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/test_ad.h"
#include "framework/adkit/package_check.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/registry.h"
#include "magazine/adhost/adpage.h"
#include "magazine/components.h"
#include "magazine/directories/directory.h"
#include "magazine/section/list_ad_page.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"
#include "tests/magazine/shell/feeds_fixture.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/net/test_server.h"

namespace zt::testkit {

class AdPageTest : public FeedsTest {
 protected:
  // The colour of the test template's picture in every package made here.
  static constexpr uint8_t kAdRed[3] = {0xD6, 0x28, 0x28};

  void SetUp() override {
    FeedsTest::SetUp();
    registerTestAd();
    registerComponent(list_ad_page::kPath, adpage::create);
    adkit::package_check::for_tests::reset(adkit::package_check::shared());
    headless().analytics().clear();
    if (!adsDir.empty()) {
      // The development backend serves the ads folder; the shell's own start-up downloads
      // the feeds and the ad feed from it and builds the view on them.
      registerMagazineComponents();
      registerTestAd();
      startBackend();
      build();
      // The start-up's splash stands over everything, taking touches, until it fades out.
      stepUntil([&] { return !shell->splash; }, 5000);
    } else {
      host::Platform p = host().services();
      p.settings = &settings;
      host::install(p);
      host::platform().files->writeDocument("settings.json", R"({"tutorialPassed": 1})");
      shell = magazine::create();
      openScene(shell);
      page_kit::for_tests::useTexts(*shell, shell->languageTable("eng"));
      shell->showcontent();
      runMs(100);
    }
    // A directory page is looked at full screen: the overview is zoomed in.
    if (shell->scaleable) {
      shell->scaleable->targetscale = 1;
      shell->scaleable->scale = vec3{1, 1, 1};
    }
    body = shell->add(object::create("directory body", screenWidth, screenHeight));
    overlay = std::make_unique<directory::ad_overlay>(*shell);
    clearLog();
  }
  void TearDown() override {
    overlay.reset();
    body.reset();
    server.stop();  // held replies end, so every worker can
    FeedsTest::TearDown();
  }

  // A package of the test template whose background grey tells packages apart.
  static std::string package(double grey) {
    Pixels red = Pixels::solid(240, 240, kAdRed[0], kAdRed[1], kAdRed[2]);
    return makeZip({{"settings.json", nlohmann::json{{"background", grey}, {"picture", "ad.png"}}.dump()},
                    {"ad.png", encodePng(red)}});
  }

  // A record named `name` whose package (served at "/NAME.zip") and splash (a flat colour,
  // served at "/NAME.png") the server has; a test may reply otherwise afterwards.
  nlohmann::json adRecord(const std::string& name, const std::string& packageBytes,
                          std::array<uint8_t, 3> splash = {40, 90, 200}) {
    const std::string path = pathOf(name);
    server.reply(path + ".png", Reply{.body = encodePng(Pixels::solid(480, 854, splash[0], splash[1], splash[2])),
                                      .contentType = "image/png"});
    server.reply(path + ".zip", Reply{.body = packageBytes, .contentType = "application/zip"});
    return {{"name", name},
            {"md5", md5Of(packageBytes)},
            {"codebase", nlohmann::json::array({{{"md5", kTestAdMd5}}})},
            {"zip", server.url(path + ".zip")},
            {"directory", "samples/"},
            {"splash", server.url(path + ".png")},
            {"url", "shops/401"}};
  }

  // The server path of an ad's files: its name with "_" for spaces.
  static std::string pathOf(std::string name) {
    for (char& ch : name)
      if (ch == ' ') ch = '_';
    return "/" + name;
  }

  void useFeed(nlohmann::json feed) { feed_store::for_tests::setContent(shell->adfeed, std::move(feed)); }

  // The open page of the overlay, held by the test (the overlay's removal destroys it).
  std::shared_ptr<adpage> page() const { return std::dynamic_pointer_cast<adpage>(shell->openAd.page); }

  // Frames in real time (the loaders' workers need it) until `done` or the limit.
  bool settle(const std::function<bool()>& done, double realMs = 10000) { return driver.runUntil(done, realMs); }
  // Opens the overlay on `ads` and waits for the fade and the open page's ad to be built.
  std::shared_ptr<adpage> openAndShow(const std::vector<int>& ads) {
    overlay->open(*body, ads);
    std::shared_ptr<adpage> p = page();
    if (!p) return p;
    settle([&] { return p->builtAd() && p->builtAd()->children.size() == 1; });
    return p;
  }

  size_t analytics(const std::string& line) const {
    const auto& c = headless().analytics().calls();
    return static_cast<size_t>(std::count(c.begin(), c.end(), line));
  }
  // The analytics lines that mention `label`, in order.
  std::vector<std::string> analyticsOf(const std::string& label) const {
    std::vector<std::string> out;
    for (const std::string& l : headless().analytics().calls())
      if (l.find("\"" + label + "\"") != std::string::npos) out.push_back(l);
    return out;
  }
  static std::string openLine(const std::string& label) {
    return "analytics: event \"Views\" \"Open\" \"" + label + "\" 0";
  }
  static std::string closeLine(const std::string& label) {
    return "analytics: event \"Views\" \"Close\" \"" + label + "\" 0";
  }
  static std::string timingLine(const std::string& label, double ms) {
    return "analytics: timing \"Views\" " + numberText(ms) + " \"Visit Time\" \"" + label + "\"";
  }

  // How many requests the server saw for `path`.
  size_t served(const std::string& path) const {
    const std::vector<RecordedRequest> r = server.requests();
    return static_cast<size_t>(
        std::count_if(r.begin(), r.end(), [&](const RecordedRequest& q) { return q.path == path; }));
  }
  // The files of the documents folder, those in its folders (the picture cache) included,
  // by their paths in it.
  std::vector<std::string> documentNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(documents()))
      if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), documents()).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TestServer server;
  std::shared_ptr<object> body;
  std::unique_ptr<directory::ad_overlay> overlay;
};

}  // namespace zt::testkit

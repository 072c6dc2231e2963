// The shell's start-up: the splash design by the wall clock, its layers and animation on the
// virtual clock, the chain initialize, prepare, loadAll with the stored settings, the two
// start-up waits surviving the root's timer stops, and screenshots of both designs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "host/app_session.h"
#include "host/devserver/backend.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/magazine_splash.h"
#include "magazine/shell/magazine_tutorial.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "tests/testkit/epoch_clock.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

constexpr double kBirdEpochMs = kBirdSplashAfterEpochMs + 1;
constexpr double kSequenceEpochMs = kBirdSplashAfterEpochMs;

using testkit::EpochClock;

class Startup : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    for (const char* name : {"settings.json", "articleLikes.json", "adfeed.json"})
      host::platform().files->removeDocument(name);
    host().analytics().clear();
  }
  void TearDown() override {
    shell.reset();
    FrameworkTest::TearDown();
    host::install(host().services());
  }

  // Builds the shell as the first size change does, with the wall clock at `epochMs`, and
  // opens it.
  void start(double epochMs = kBirdEpochMs, const host::AppSettings* settings = nullptr) {
    clock_ = std::make_unique<EpochClock>(host(), epochMs);
    host::Platform p = host().services();
    p.clock = clock_.get();
    if (settings) p.settings = settings;
    host::install(p);
    startMs = now();
    shell = magazine::create();
    openScene(shell);
  }
  void storeSettings(const std::string& bytes) {
    ASSERT_TRUE(host::platform().files->writeDocument("settings.json", bytes));
  }
  // Runs frames until `done` holds or `limitMs` of virtual time have passed; the time taken.
  template <typename F>
  double runUntil(F done, double limitMs) {
    const double begin = now();
    while (!done() && now() - begin < limitMs) frame();
    return now() - begin;
  }
  splash_container& tree() { return *shell->splashTree(); }
  size_t logIndex(const std::string& text) {
    const auto& lines = logLines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
  }

  std::unique_ptr<EpochClock> clock_;
  std::shared_ptr<magazine> shell;
  double startMs = 0;
};

// ---- The splash as built ----

TEST_F(Startup, TheWallClockAtConstructionChoosesTheDesign) {
  struct Case {
    double epochMs;
    splash_design design;
  };
  const Case cases[] = {{kBirdSplashAfterEpochMs, splash_design::frame_sequence},
                        {kBirdSplashAfterEpochMs + 1, splash_design::birds},
                        {0, splash_design::frame_sequence},
                        {1798761600000, splash_design::birds}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.epochMs);
    EXPECT_EQ(splashDesignAt(c.epochMs), c.design);
  }
  // And under a host whose clock says so, the tree that design makes.
  for (const Case& c : {cases[0], cases[1]}) {
    SCOPED_TRACE(c.epochMs);
    start(c.epochMs);
    splash_container& s = tree();
    EXPECT_EQ(s.design, c.design);
    EXPECT_EQ(s.alpha, 0);
    ASSERT_EQ(s.children.size(), 2u);
    EXPECT_EQ(s.children[0]->identifier, "splash back container");
    EXPECT_EQ(s.children[1]->identifier, "splash front container");
    EXPECT_EQ(s.frontSide->children.front(), s.dimmer) << "the dimmer is drawn first over the layers";
    if (c.design == splash_design::birds) {
      EXPECT_EQ(s.dimmer->identifier, "image(splash_bg.jpg)");
      ASSERT_EQ(s.birds.size(), 3u);
      EXPECT_EQ(s.birds[1]->identifier, "image(splash_2.png)");
      EXPECT_EQ(s.text_2->identifier, "image(splash_text_2.png)");
      EXPECT_EQ(s.sequence, nullptr);
    } else {
      EXPECT_EQ(s.dimmer->identifier, "image(white_layer.jpg)");
      EXPECT_TRUE(s.birds.empty());
      ASSERT_NE(s.sequence, nullptr);
      ASSERT_EQ(s.sequence->frames.size(), 63u);
      EXPECT_EQ(s.sequence->frames[0]->identifier, "image(splash_seq/Splash_Seq_00.png)");
      EXPECT_EQ(s.sequence->frames[9]->identifier, "image(splash_seq/Splash_Seq_09.png)");
      EXPECT_EQ(s.sequence->frames[62]->identifier, "image(splash_seq/Splash_Seq_62.png)");
      int visible = 0;
      for (const auto& f : s.sequence->frames) visible += f->visible ? 1 : 0;
      EXPECT_EQ(visible, 1);
      EXPECT_TRUE(s.sequence->frames[0]->visible);
    }
    shell.reset();
    host::stopApplication();
  }
  EXPECT_FALSE(logged("ERROR")) << "every splash picture exists";
}

TEST_F(Startup, TheRootIsBuiltInOrderAndAnnouncesTheOpenToAnalytics) {
  start();
  ASSERT_EQ(shell->children.size(), 5u);
  EXPECT_EQ(shell->children[0], shell->loading());
  EXPECT_EQ(shell->children[1]->identifier, "rectangle(480x854)") << "the black background";
  EXPECT_EQ(shell->children[2], shell->content);
  EXPECT_EQ(shell->children[3], shell->splash);
  EXPECT_EQ(shell->children[4], shell->alerts());
  EXPECT_EQ(shell->domainAddr, host::platform().settings->baseUrl);
  EXPECT_FALSE(shell->internetLost());
  EXPECT_FALSE(shell->errorShown());
  EXPECT_NE(shell->fps, nullptr);
  const std::vector<std::string> opened{"analytics: tracker \"ZT-00000000-0\"",
                                        "analytics: screen \"Application frontpage\"",
                                        "analytics: event \"Application\" \"Open\" \"Opened\" 0"};
  EXPECT_EQ(host().analytics().calls(), opened);
}

TEST_F(Startup, TheLayersStandOnTheBottomOfTheTallestScreenWithTheirLeftEdgeOnTheScreens) {
  start();
  const double scales[] = {1, 1.3334, 1.3334};
  const char* names[] = {"image(bg_1.jpg)", "image(bg_2.png)", "image(bg_3.png)"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    const quad& layer = *tree().bgs[i];
    EXPECT_EQ(layer.identifier, names[i]);
    EXPECT_EQ(layer.scale.x, scales[i]);
    EXPECT_DOUBLE_EQ(layer.x() - layer.width() / 2, -screenWidth / 2);
    EXPECT_DOUBLE_EQ(layer.bottom(), 427);
  }
}

// ---- The animation on the virtual clock ----

TEST_F(Startup, TheBirdsGrowAfterTheFadeAndTheDimmerAndInitializeRunsAbout3150MsIn) {
  start();
  runUntil([&] { return now() - startMs >= 150; }, 1000);
  EXPECT_NEAR(tree().alpha, 0.5, 0.1) << "halfway through the 300 ms fade-in";
  runUntil([&] { return now() - startMs >= 700; }, 1000);
  EXPECT_EQ(tree().alpha, 1);
  EXPECT_GT(tree().dimmer->alpha, 0.8);
  EXPECT_LT(tree().dimmer->alpha, 1) << "the dimmer fades from 500 to 950 ms";
  EXPECT_EQ(tree().birds[0]->scale.x, 0) << "the birds wait for the dimmer";

  runUntil([&] { return shell->startupPhase() != startup_phase::splash; }, 5000);
  EXPECT_NEAR(now() - startMs, 3150, 40);
  const quad& bird1 = *tree().birds[0];
  EXPECT_EQ(bird1.x(), -108);
  EXPECT_EQ(bird1.y(), -41);
  EXPECT_EQ(bird1.scale.x, 1);
  EXPECT_EQ(bird1.rotate.y, 0);
  EXPECT_EQ(bird1.rotate.z, 0);
  EXPECT_EQ(tree().text_2->scale.y, 1);
  EXPECT_EQ(tree().dimmer->alpha, 0.8);
  EXPECT_GT(tree().birds[2]->rotate.x, 0) << "bird 3 turns 200 ms longer than the last title grows";
  runMs(250);
  for (const auto& bird : tree().birds) {
    EXPECT_EQ(bird->rotate.x, 0);
    EXPECT_EQ(bird->rotate.y, 0);
  }
}

TEST_F(Startup, TheSequenceShowsItsFramesOneAtATimeAtMostThirtyASecondThenInitializes) {
  start(kSequenceEpochMs);
  splash_sequence& seq = *tree().sequence;
  runUntil([&] { return seq.started; }, 2000);
  EXPECT_NEAR(now() - startMs, 950, 20) << "the sequence starts when the dimmer has faded";
  std::vector<double> changes;
  // The first change comes in the frame the sequence starts.
  EXPECT_EQ(seq.curImg, 2);
  int shown = seq.curImg;
  while (shell->startupPhase() == startup_phase::splash && now() - startMs < 8000) {
    frame();
    int visible = 0;
    for (const auto& f : seq.frames) visible += f->visible ? 1 : 0;
    ASSERT_EQ(visible, 1) << "at " << now() - startMs;
    if (seq.curImg != shown && seq.curImg <= 63) {
      ASSERT_EQ(seq.curImg, shown + 1);
      ASSERT_TRUE(seq.frames[static_cast<size_t>(seq.curImg - 1)]->visible);
      changes.push_back(now());
      shown = seq.curImg;
    }
  }
  EXPECT_EQ(changes.size(), 61u);
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_GT(changes[i] - changes[i - 1], 1000.0 / 30);
  EXPECT_EQ(seq.curImg, 64);
  EXPECT_FALSE(seq.started);
  EXPECT_TRUE(seq.frames.back()->visible) << "the last frame stays";
  EXPECT_NE(shell->startupPhase(), startup_phase::splash);
  // 16 ms frames: a change every third frame, then one more step to end the run.
  EXPECT_NEAR(now() - startMs, 950 + 63 * 48, 50);
}

TEST_F(Startup, ThePanHeadsForTheOtherEdgeSlowerForLowerLayersAndAimsAgainEvery9000Ms) {
  start();
  splash_container& s = tree();
  runUntil([&] { return s.alpha == 1; }, 1000);
  // The pan alone: the splash animation must not end and move the start-up on (the
  // tutorial or the view would take the splash away).
  for (const auto& node : s.frontSide->children) node->anim.stop();
  s.dimmer->anim.stop();
  struct Case {
    const char* name;
    double layer1X;  // where layer 1 stands when the pan is aimed
    double fullMs;   // the time of layer 1's pan; layer i takes fullMs x (4 - i) / 3
    bool towardRightEdge;
  };
  const Case cases[] = {{"right of its start: toward the right edge", 30, 45000, true},
                        {"at or left of its start: back, twice as fast", -30, 22500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& layer : s.bgs) {
      layer->anim.stop();
      layer->position.x = c.layer1X;
    }
    s.anim.stop();
    s.makeMovement();
    EXPECT_EQ(s.anim.animations(), 1u) << "the re-aim timer";
    const double begin = now();
    runUntil([&] { return now() - begin >= 8900; }, 9000);
    const double t = now() - begin;
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i + 1);
      const quad& layer = *s.bgs[i];
      const double edge = layer.width() / 2 - screenWidth / 2;
      const double target = c.towardRightEdge ? -edge : edge;
      const double ms = c.fullMs * static_cast<double>(3 - i) / 3;
      const double f = std::min(1.0, t / ms);
      EXPECT_NEAR(layer.x(), c.layer1X + (target - c.layer1X) * f * f, 0.2) << "inQuad over " << ms << " ms";
    }
  }
  // At 9000 ms the pan is aimed again, and a timer is always pending while the splash stands.
  const double before = s.bgs[0]->x();
  runMs(200);
  EXPECT_EQ(s.anim.animations(), 1u);
  EXPECT_NEAR(s.bgs[0]->x(), before, 0.5) << "re-aimed from where it stood, not restarted from the start";
}

// ---- The chain and the stored settings ----

TEST_F(Startup, OnlyTheNumberZeroOrNoValueMakesTheTutorialDue) {
  struct Case {
    const char* settings;
    tutorial_state state;
  };
  const Case cases[] = {
      {R"({})", tutorial_state::due},
      {R"({"tutorialPassed": null})", tutorial_state::due},
      {R"({"tutorialPassed": 0})", tutorial_state::due},
      {R"({"tutorialPassed": 0.0})", tutorial_state::due},
      {R"({"tutorialPassed": -0.0})", tutorial_state::due},
      {R"({"tutorialPassed": 1})", tutorial_state::seen},
      {R"({"tutorialPassed": 2})", tutorial_state::seen},
      {R"({"tutorialPassed": -1})", tutorial_state::seen},
      {R"({"tutorialPassed": 0.5})", tutorial_state::seen},
      {R"({"tutorialPassed": "0"})", tutorial_state::seen},
      {R"({"tutorialPassed": false})", tutorial_state::seen},
      {R"({"tutorialPassed": true})", tutorial_state::seen},
      {R"({"tutorialPassed": []})", tutorial_state::seen},
      {R"({"tutorialPassed": {}})", tutorial_state::seen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    EXPECT_EQ(tutorialStateOf(nlohmann::json::parse(c.settings)), c.state);
  }
}

TEST_F(Startup, AStoredEnglishSeenSettingsGoStraightOnAfterTheFirstCycleStarted) {
  storeSettings(R"({"language": "eng", "tutorialPassed": 1})");
  start();
  runUntil([&] { return shell->startupPhase() != startup_phase::splash; }, 5000);
  // In the frame the splash ended: the first (full) cycle has started its downloads, and
  // loadAll has run at once, waiting for the ad feed's download.
  EXPECT_GE(shell->feedUpdatesAll(), 5);
  EXPECT_NE(shell->adfeed.feedloader, nullptr) << "the ad feed is downloading";
  EXPECT_EQ(shell->startupPhase(), startup_phase::waiting);
  EXPECT_TRUE(logged("Something is messed up"));
  EXPECT_FALSE(logged("createInstructions")) << "no tutorial";
  EXPECT_EQ(shell->settings.json, nlohmann::json::parse(R"({"language": "eng", "tutorialPassed": 1})"));
  const auto& calls = host().analytics().calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(shell->translations->id, "eng");
  EXPECT_EQ(calls[3], "analytics: event \"Application\" \"Language\" \"English\" 0");
  // No server answers: the failed ad feed download ends the wait at the next poll.
  runUntil([&] { return shell->startupPhase() == startup_phase::shown; }, 10000);
  EXPECT_EQ(shell->startupPhase(), startup_phase::shown);
  EXPECT_TRUE(shell->adfeed.loaded);
  EXPECT_FALSE(shell->loadAllPending());
  EXPECT_TRUE(shell->viewBuilt());
}

TEST_F(Startup, ASettingsFileThatIsNotAnObjectReadsAsEmptyAndTheTutorialOpensWithItsLanguageStep) {
  const std::vector<std::string> files{"", "[]", "\"x\"", "3", "not json", "{\"language\": "};
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes);
    if (!bytes.empty()) storeSettings(bytes);
    ASSERT_TRUE(bytes.empty() || host::platform().files->documentExists("settings.json"));
    host().analytics().clear();
    clearLog();
    start();
    runUntil([&] { return shell->startupPhase() != startup_phase::splash; }, 5000);
    EXPECT_EQ(shell->settings.json, nlohmann::json::parse(R"({"tutorialPassed": 0})"))
        << "an empty object, and tutorialPassed 0 in memory only";
    EXPECT_TRUE(shell->articleLikes.json.is_object());
    EXPECT_EQ(shell->startupPhase(), startup_phase::tutorial);
    EXPECT_EQ(host().analytics().calls().back(), "analytics: event \"Application\" \"Language\" \"Eesti\" 0");
    runMs(480);
    EXPECT_FALSE(shell->instructions) << "the tutorial waits 500 ms";
    runMs(40);
    ASSERT_TRUE(shell->instructions);
    EXPECT_EQ(shell->instructions->tutStep, 0) << "no language stored: the language step";
    shell->instructions->kill();
    runMs(600);
    EXPECT_NE(shell->startupPhase(), startup_phase::tutorial) << "the tutorial's close runs loadAll";
    // The tutorial's close stores what it saw in place of the unreadable file.
    const std::optional<std::string> stored = host::platform().files->readDocument("settings.json");
    ASSERT_TRUE(stored);
    EXPECT_EQ(nlohmann::json::parse(*stored), nlohmann::json::parse(R"({"tutorialPassed": 1})"));
    shell.reset();
    host::stopApplication();
  }
}

// ---- The two start-up waits ----

TEST_F(Startup, LoadAllGoesOnOnlyWithoutAnAdFeedOrOnceItsDownloadEndedOrTheConnectionIsLost) {
  struct Case {
    const char* name;
    bool adRecord, loaded, lost;
    startup_phase phase;
    const char* line;
  };
  const Case cases[] = {
      {"no ad feed record", false, false, false, startup_phase::shown, "No adfeed"},
      {"the ad feed download ended", true, true, false, startup_phase::shown, nullptr},
      {"the connection is lost", true, false, true, startup_phase::shown, nullptr},
      {"still downloading", true, false, false, startup_phase::waiting, "Something is messed up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    start();
    if (!c.adRecord) feed_store::for_tests::dropAdFeed(*shell);
    shell->adfeed.loaded = c.loaded;
    feed_store::for_tests::setInternetLost(*shell, c.lost);
    shell->loadAll();
    EXPECT_EQ(shell->startupPhase(), c.phase);
    EXPECT_EQ(shell->loadAllPending(), c.phase != startup_phase::shown);
    EXPECT_EQ(shell->viewBuilt(), c.phase == startup_phase::shown);
    if (c.line) {
      EXPECT_TRUE(logged(c.line));
    }
    if (c.phase == startup_phase::shown) {
      clearLog();
      shell->loadAll();
      EXPECT_FALSE(logged("showcontent")) << "loadAll is cleared once it has shown the content";
    }
    shell.reset();
    host::stopApplication();
  }
}

TEST_F(Startup, TheStartupWaitPollsEvery500MsAndSurvivesStoppingTheRootsTimers) {
  start();
  shell->adfeed.loaded = false;
  shell->loadAll();
  ASSERT_EQ(shell->startupPhase(), startup_phase::waiting);
  const auto holder = shell->children.back();
  EXPECT_EQ(holder->identifier, "start-up waits");
  EXPECT_GT(std::find(shell->children.begin(), shell->children.end(), holder) -
                std::find(shell->children.begin(), shell->children.end(), shell->alerts()),
            0)
      << "appended after alerts";
  clearLog();
  for (int i = 0; i < 6; ++i) {
    runMs(250);
    shell->anim.stop();  // what a refresh cycle and resume do
  }
  int polls = 0;
  for (const auto& line : logLines()) polls += line == "Something is messed up" ? 1 : 0;
  EXPECT_EQ(polls, 3) << "one poll every 500 ms for 1.5 s";
  shell->adfeed.loaded = true;
  const double waited = runUntil([&] { return shell->startupPhase() == startup_phase::shown; }, 2000);
  EXPECT_LE(waited, 520) << "the next poll goes on";
  EXPECT_TRUE(shell->viewBuilt());
  frame();
  EXPECT_EQ(std::find(shell->children.begin(), shell->children.end(), holder), shell->children.end())
      << "the waits' node leaves once the content is shown";
}

// The ad server answers only after 8 s while the backend answers at once: the ad feed's
// download times out (here after 1.5 s), and that ends the start-up wait as a success
// would. Without it the app would stay on its splash while the connection is fine.
TEST_F(Startup, AnAdFeedDownloadThatTimesOutEndsTheStartupWait) {
  devserver::Backend backend({.dataDir = testkit::binaryDir() + "/resources", .scenario = "slow-adfeed"});
  ASSERT_TRUE(backend.ok()) << backend.error();
  host::AppSettings settings;
  settings.baseUrl = backend.baseUrl();
  settings.adServer = backend.baseUrl();
  const host::HttpSettings saved = host().http().settings;
  host().http().settings.totalTimeoutMs = 1500;
  storeSettings(R"({"tutorialPassed": 1})");
  start(kBirdEpochMs, &settings);

  runUntil([&] { return shell->startupPhase() != startup_phase::splash; }, 5000);
  ASSERT_EQ(shell->startupPhase(), startup_phase::waiting);
  const auto begin = std::chrono::steady_clock::now();  // the ad feed's download has started
  auto realMs = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  };
  while (shell->startupPhase() != startup_phase::shown && realMs() < 6000) frame();
  EXPECT_EQ(shell->startupPhase(), startup_phase::shown) << "still waiting after " << realMs() << " ms";
  EXPECT_GT(realMs(), 1400) << "the wait lasted until the time-out";
  // What ended it: the ad feed's download failing, not the ad server's answer (due at 8 s,
  // past the loop's 6 s). No bound on the real time: a loaded machine may take longer.
  EXPECT_TRUE(logged("ERROR: no data from json thread")) << "the ad feed's download ended without an answer";
  EXPECT_TRUE(shell->adfeed.loaded);
  EXPECT_FALSE(shell->internetLost()) << "the backend's own feeds arrived";
  EXPECT_TRUE(logged("Something is messed up"));
  host().http().settings = saved;
  shell.reset();
  host::stopApplication();
}

TEST_F(Startup, TheWaitBeforeTheTutorialSurvivesStoppingTheRootsTimers) {
  start();
  runUntil([&] { return shell->startupPhase() != startup_phase::splash; }, 5000);
  ASSERT_EQ(shell->startupPhase(), startup_phase::tutorial);
  for (int i = 0; i < 5; ++i) {
    shell->anim.stop();
    runMs(100);
  }
  runMs(50);
  EXPECT_TRUE(shell->instructions);
}

// ---- What the screen shows ----

TEST_F(Startup, TheBirdSplashAbout2500MsInShowsTheDimmedSkyTheBirdAndTheTitleInAScreenshot) {
  start();
  runUntil([&] { return now() - startMs >= 2500; }, 3000);
  EXPECT_TRUE(host().screenshot(testkit::testOutputPath("splash_birds_2500ms.png")));
  // The corner: the navy dimmer at 0.8 over the layer's navy sky top.
  const auto corner = pixel(3, 3);
  const int navy[] = {0x0B, 0x1F, 0x3A};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(corner[k], navy[k], 8) << k;
  // Bird 1 (white) is most of the way to (-108, -41), near 90 % of its size.
  const quad& bird1 = *tree().birds[0];
  const int cx = static_cast<int>(240 + bird1.x()), cy = static_cast<int>(427 + bird1.y());
  int light = 0;
  for (int y = cy - 60; y <= cy + 60; y += 3)
    for (int x = cx - 80; x <= cx + 80; x += 3) light += pixel(x, y)[0] > 200 ? 1 : 0;
  EXPECT_GT(light, 10) << "the white bird around " << cx << "," << cy;
  // The white title near y 184 below the centre.
  int title = 0;
  for (int x = 40; x < 440; x += 2) title += pixel(x, 427 + 184)[0] > 200 ? 1 : 0;
  EXPECT_GT(title, 5);
  EXPECT_EQ(pixel(240, 427 + 380)[0], corner[0]) << "nothing light at the bottom";
}

TEST_F(Startup, Frame30OfTheSequenceShowsThePlaneOverTheHalfFadedWashInAScreenshot) {
  start(kSequenceEpochMs);
  splash_sequence& seq = *tree().sequence;
  runUntil([&] { return seq.curImg == 31; }, 5000);
  ASSERT_TRUE(seq.frames[30]->visible);
  EXPECT_TRUE(host().screenshot(testkit::testOutputPath("splash_sequence_frame_30.png")));
  // The wash: frame 30's white at 0.95 x (1 - 30/62) over the white dimmer at 0.8 over
  // the navy sky of layer 1.
  const double wash = 0.95 * (1 - 30.0 / 62);
  const double under = 0.8 * 255 + 0.2 * 0x0B;
  const auto corner = pixel(470, 5);
  EXPECT_NEAR(corner[0], wash * 255 + (1 - wash) * under, 6);
  // The navy plane somewhere in its 140 px box at (53, 424).
  int dark = 0;
  for (int y = 424; y < 564; y += 3)
    for (int x = 53; x < 193; x += 3) dark += pixel(x, y)[0] < 60 ? 1 : 0;
  EXPECT_GT(dark, 10);
}

}  // namespace
}  // namespace zt

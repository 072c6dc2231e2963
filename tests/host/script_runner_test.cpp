// The script runner against the test kit's headless host: the events each command
// delivers, the frames between them on the virtual clock, the output files and the
// failures that stop a run. The host's callbacks are replaced by a recorder, so these
// tests see exactly what the application would be handed.
// Test thread only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "framework/core/log.h"
#include "host/headless/script.h"
#include "tests/testkit/framework_test.h"

namespace zt::host {
namespace {

namespace fs = std::filesystem;

class ScriptRunnerTest : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    start_ = host().nowMs();
    host().setContinuousRendering(true);
    auto at = [this] { return " +" + numberText(host().nowMs() - start_); };
    host().setCallbacks({
        .sizeChanged = [=, this](int w, int h) { events_.push_back(concat("size ", w, "x", h, at())); },
        .touch =
            [=, this](const std::vector<TouchPoint>& points, int type) {
              std::string e = concat("touch ", type);
              for (const TouchPoint& p : points) e += concat(" ", p.x, ",", p.y);
              events_.push_back(e + at());
            },
        .back = [=, this] { events_.push_back("back" + at()); },
        .keyDown =
            [=, this](const KeyEvent& k, int, const std::string& text) {
              events_.push_back(concat("key ", k.code, " '", k.text, "'", text == k.text ? "" : " MISMATCH", at()));
            },
        .pause = [=, this] { events_.push_back("pause" + at()); },
        .resume = [=, this] { events_.push_back("resume" + at()); },
        .repaint = [this] { ++repaints_; },
    });
    dir_ = fs::temp_directory_path() / ("zt-runner-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  void TearDown() override {
    host().setCallbacks({});
    host().setContinuousRendering(false);
    host().sizeChanged(480, 854);
    fs::remove_all(dir_);
    FrameworkTest::TearDown();
  }

  ScriptRunner::Result run(std::string_view source) { return ScriptRunner(host(), "t.txt").run(source); }
  double elapsed() const { return testkit::headless().nowMs() - start_; }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  double start_ = 0;
  std::vector<std::string> events_;
  int repaints_ = 0;
  fs::path dir_;
};

struct EventCase {
  std::string script;
  std::vector<std::string> events;  // what the application is handed, with the time since the start
  double elapsedMs;
};

// The host's frames are 16 ms: every event command is followed by one frame.
TEST_F(ScriptRunnerTest, CommandsDeliverTheirEventsOneFrameApart) {
  const EventCase cases[] = {
      {"tap 10 20", {"touch 2 10,20 +0", "touch 1 10,20 +16"}, 32},
      {"press 1 2\nmove 3 4\nrelease 5 6", {"touch 2 1,2 +0", "touch 3 3,4 +16", "touch 1 5,6 +32"}, 48},
      {"drag 0 0 100 50 64",
       {"touch 2 0,0 +0", "touch 3 25,12.5 +16", "touch 3 50,25 +32", "touch 3 75,37.5 +48", "touch 3 100,50 +64",
        "touch 1 100,50 +80"},
       96},
      // A drag shorter than a frame still moves once, to its end.
      {"drag 0 0 10 10 0", {"touch 2 0,0 +0", "touch 3 10,10 +16", "touch 1 10,10 +32"}, 48},
      {"drag 0 0 30 0 20", {"touch 2 0,0 +0", "touch 3 15,0 +16", "touch 3 30,0 +32", "touch 1 30,0 +48"}, 64},
      {"pinch 0 0 100 100 10 10 90 90 32",
       {"touch 2 0,0 100,100 +0", "touch 3 5,5 95,95 +16", "touch 3 10,10 90,90 +32", "touch 1 10,10 90,90 +48"},
       64},
      {"key 66", {"key 66 '' +0"}, 16},
      {"key 0 a b", {"key 0 'a b' +0"}, 16},
      {"text a\xc3\xb1\xf0\x9f\x98\x80", {"key 0 'a' +0", "key 0 '\xc3\xb1' +16", "key 0 '\xf0\x9f\x98\x80' +32"}, 48},
      {"back\npause\nresume", {"back +0", "pause +16", "resume +32"}, 48},
      {"size 200 300", {"size 200x300 +0"}, 16},
      {"frames 3", {}, 48},
      {"frames 0", {}, 0},
      // Sensor values are state, not events: no frame runs.
      {"sensor accelerometer 1 2 3", {}, 0},
      // Frames run until the time has passed: 7 frames of 16 ms for 100.
      {"wait 100\ntap 1 1", {"touch 2 1,1 +112", "touch 1 1,1 +128"}, 144},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.script);
    events_.clear();
    start_ = host().nowMs();
    const ScriptRunner::Result r = run(c.script);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.quit);
    EXPECT_EQ(events_, c.events);
    EXPECT_EQ(elapsed(), c.elapsedMs);
  }
}

TEST_F(ScriptRunnerTest, EveryFrameRepaintsWhileContinuousRenderingIsOnAndNoneWhenOff) {
  ASSERT_TRUE(run("frames 5\ntap 1 1").ok);
  EXPECT_EQ(repaints_, 7);
  host().setContinuousRendering(false);
  ASSERT_TRUE(run("frames 5").ok);
  EXPECT_EQ(repaints_, 7);
}

TEST_F(ScriptRunnerTest, SizeResizesTheSurface) {
  ASSERT_TRUE(run("size 120 90").ok);
  EXPECT_EQ(host().surfaceWidth(), 120);
  EXPECT_EQ(host().surfaceHeight(), 90);
  // A size the application ignores (0) still reaches it; only a screenshot fails.
  const ScriptRunner::Result r = run("size 0 0\nscreenshot " + path("empty.png"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("t.txt:2: the surface is empty"), std::string::npos) << r.error;
  EXPECT_FALSE(fs::exists(path("empty.png")));
}

TEST_F(ScriptRunnerTest, ABadLineRunsNothingAndNamesEveryBadLine) {
  const ScriptRunner::Result r = run("tap 1 1\nwait x\nfly\n");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(elapsed(), 0);
  EXPECT_NE(r.error.find("t.txt:2: "), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("t.txt:3: unknown command \"fly\""), std::string::npos) << r.error;
}

TEST_F(ScriptRunnerTest, ExpectLogPassesOnAPartOfALoggedLineAndStopsTheRunOtherwise) {
  log("the gate is B12, boarding");
  EXPECT_TRUE(run("expect-log gate is B12").ok);
  const ScriptRunner::Result r = run("tap 1 1\nexpect-log gate is C3\ntap 2 2");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "t.txt:2: expect-log failed: no logged line contains \"gate is C3\"");
  // The tap before ran, the one after did not.
  EXPECT_EQ(events_, (std::vector<std::string>{"touch 2 1,1 +0", "touch 1 1,1 +16"}));
}

TEST_F(ScriptRunnerTest, AFailureShowsTheScriptsControlBytesEscaped) {
  const ScriptRunner::Result r = run("expect-log \x1b[31mred\x07");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "t.txt:1: expect-log failed: no logged line contains \"\\x1b[31mred\\x07\"");
}

TEST_F(ScriptRunnerTest, ExpectLogSeesLinesTheApplicationLogsWhileTheScriptRuns) {
  host().setCallbacks({.back = [] { log("back pressed"); }});
  EXPECT_FALSE(run("expect-log back pressed").ok);
  EXPECT_TRUE(run("back\nexpect-log back pressed").ok);
}

TEST_F(ScriptRunnerTest, LogWritesEveryLineSoFarAndTreeOnlyTheCurrentScenesTree) {
  auto root = object::create("departures");
  root->add(object::create("gate list"));
  openScene(root);
  log("before the tree");
  ASSERT_TRUE(run("tree " + path("deep/er/tree.txt") + "\nlog " + path("all.log")).ok);

  const std::string tree = read(path("deep/er/tree.txt"));
  EXPECT_EQ(tree.find("before"), std::string::npos) << tree;
  std::istringstream lines(tree);
  std::string first, second, third;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_NE(first.find("departures"), std::string::npos) << tree;
  EXPECT_EQ(second.rfind(" @!gate list", 0), 0u) << tree;  // one level deeper
  EXPECT_FALSE(std::getline(lines, third)) << tree;

  const std::string all = read(path("all.log"));
  EXPECT_NE(all.find("scene:openScene(departures"), std::string::npos) << all;
  EXPECT_LT(all.find("before the tree"), all.find("gate list")) << all;
  EXPECT_EQ(all.back(), '\n');
}

TEST_F(ScriptRunnerTest, ScreenshotWritesTheSurfaceAndCreatesItsFolders) {
  ASSERT_TRUE(run("size 64 32\nscreenshot " + path("a/b/shot.png")).ok);
  EXPECT_TRUE(fs::is_regular_file(path("a/b/shot.png")));
  // The PNG header carries the size: width and height, big-endian, at bytes 16 and 20.
  const std::string png = read(path("a/b/shot.png"));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<unsigned char>(png[19]), 64);
  EXPECT_EQ(static_cast<unsigned char>(png[23]), 32);
}

TEST_F(ScriptRunnerTest, AnOutputThatCannotBeWrittenFailsWithItsPath) {
  std::ofstream(path("blocker")) << "a file where a folder should be";
  struct Case {
    std::string command;
    std::string message;
  };
  const Case cases[] = {
      {"screenshot " + path("blocker/shot.png"), "cannot create folder \"" + path("blocker") + "\""},
      {"tree " + path("blocker/tree.txt"), "cannot create folder \"" + path("blocker") + "\""},
      {"log " + dir_.string(), "cannot write \"" + dir_.string() + "\""},  // a folder is not a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const ScriptRunner::Result r = run(c.command);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.rfind("t.txt:1: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

// Each payload line delivers one payload, as arriving while the application runs, then
// runs a frame.
TEST_F(ScriptRunnerTest, PushLinesDeliverOnePayloadEachWithWhetherTheUserOpenedIt) {
  std::vector<std::string> arrivals;
  host().push().clear();
  host().push().setArrivalCallback([&](bool openedByUser) {
    arrivals.push_back((openedByUser ? "opened +" : "arrived +") + numberText(host().nowMs() - start_));
  });
  const ScriptRunner::Result r = run("push {\"alert\":\"a\"}\npush-open {\"alert\":\"b\"}\npush not json");
  host().push().setArrivalCallback({});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(arrivals, (std::vector<std::string>{"arrived +0", "opened +16", "arrived +32"}));
  EXPECT_EQ(elapsed(), 48);
  const std::vector<std::string> expected = {"{\"alert\":\"a\"}", "{\"alert\":\"b\"}", "not json"};
  EXPECT_EQ(platform().push->takePending(), expected);
}

// `settle` ends when the jobs have ended and been polled, or when its real time is up.
TEST_F(ScriptRunnerTest, SettleRunsFramesUntilNoJobRunsOrItsTimeIsUp) {
  using namespace std::chrono;
  std::atomic<bool> release{false};
  std::string error;
  auto job = host().workers().start(
      [&] {
        std::this_thread::sleep_for(milliseconds(150));
        while (!release) std::this_thread::sleep_for(milliseconds(5));
      },
      &error);
  ASSERT_TRUE(job) << error;

  // Still running: the time runs out, and that is not a failure.
  auto t0 = steady_clock::now();
  ASSERT_TRUE(run("settle 200").ok);
  EXPECT_GE(steady_clock::now() - t0, milliseconds(200));
  EXPECT_FALSE(job->finished());
  // The virtual clock kept about the pace of the real one, so timers did not race ahead.
  EXPECT_LT(elapsed(), 2000);

  release = true;
  t0 = steady_clock::now();
  ASSERT_TRUE(run("settle 20000").ok);
  EXPECT_LT(steady_clock::now() - t0, milliseconds(5000));
  EXPECT_TRUE(job->finished());
  job->join();

  // Nothing running: two frames (the second polls what ended just then), at once.
  start_ = host().nowMs();
  ASSERT_TRUE(run("settle 20000").ok);
  EXPECT_EQ(elapsed(), 32);
}

TEST_F(ScriptRunnerTest, ExpectTreeLooksAtTheCurrentTreeAndLeavesTheLogAlone) {
  auto root = object::create("departures");
  root->add(object::create("gate list"));
  openScene(root);
  clearLog();
  EXPECT_TRUE(run("expect-tree gate list").ok);
  EXPECT_TRUE(logLines().empty()) << logLines().front();
  // The tree is no log line: expect-log cannot see it.
  EXPECT_FALSE(run("expect-tree gate list\nexpect-log gate list").ok);
  const ScriptRunner::Result r = run("expect-tree arrivals");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "t.txt:1: expect-tree failed: no line of the node tree contains \"arrivals\"");
}

TEST_F(ScriptRunnerTest, ExpectNoLogFailsOnAPartOfALoggedLine) {
  clearLog();
  EXPECT_TRUE(run("expect-no-log vibrate: 25").ok);
  platform().vibration->vibrate(25);
  EXPECT_TRUE(run("expect-no-log vibrate: 250").ok);
  const ScriptRunner::Result r = run("expect-no-log brate: 2");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "t.txt:1: expect-no-log failed: a logged line contains \"brate: 2\"");
}

// The page events a script reports reach the shown view's callbacks at once, each line
// then runs a frame; the finished page is the one last started (or opened).
TEST_F(ScriptRunnerTest, WebViewLinesCallTheCallbacksOfTheShownView) {
  std::vector<std::string> started, finished;
  auto view = platform().webView->createWebView();
  view->setPageCallback([&](const std::string& address) { started.push_back(address); });
  view->setPageFinishedCallback([&](const std::string& address) { finished.push_back(address); });
  view->open("https://x.example/offer");
  view->show();
  frame();  // the opened page starts loading
  ASSERT_EQ(started, std::vector<std::string>{"https://x.example/offer"});
  clearLog();
  start_ = host().nowMs();

  const ScriptRunner::Result r =
      run("webview-finished\nwebview-start https://x.example/close_plaxum\nwebview-finished");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(started, (std::vector<std::string>{"https://x.example/offer", "https://x.example/close_plaxum"}));
  EXPECT_EQ(finished, (std::vector<std::string>{"https://x.example/offer", "https://x.example/close_plaxum"}));
  EXPECT_EQ(elapsed(), 48);
  const std::string id = logLines().at(0).substr(0, logLines()[0].find(':'));
  EXPECT_EQ(logLines(), (std::vector<std::string>{id + ": finished \"https://x.example/offer\"",
                                                  id + ": started \"https://x.example/close_plaxum\"",
                                                  id + ": finished \"https://x.example/close_plaxum\""}));
}

TEST_F(ScriptRunnerTest, WebViewLinesFailWithoutAShownView) {
  int calls = 0;
  auto view = platform().webView->createWebView();
  view->setPageCallback([&](const std::string&) { ++calls; });
  view->setPageFinishedCallback([&](const std::string&) { ++calls; });
  struct Case {
    std::string script;
    std::string error;
  };
  const Case neverShown[] = {
      {"webview-start https://x.example/", "t.txt:1: webview-start: no web view is shown"},
      {"wait 16\nwebview-finished", "t.txt:2: webview-finished: no web view is shown"},
  };
  for (const Case& c : neverShown) {
    SCOPED_TRACE(c.script);
    const ScriptRunner::Result r = run(c.script);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
  // Shown without a page: there is nothing that could have finished.
  view->show();
  ScriptRunner::Result r = run("webview-finished");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("t.txt:1: webview-finished: the shown web view has no page"), std::string::npos) << r.error;
  view->hide();
  r = run("webview-start https://x.example/");
  EXPECT_EQ(r.error, "t.txt:1: webview-start: no web view is shown");
  EXPECT_EQ(calls, 0);
}

// `ad-end` hands over to the ad host's end and runs a frame after it; a failed end stops
// the run at its line, and a runner without an ad refuses the line before anything runs.
TEST_F(ScriptRunnerTest, AdEndCallsTheHostsEndOfTheAdThenRunsAFrame) {
  const ScriptRunner::Result plain = run("wait 16\nad-end");
  EXPECT_FALSE(plain.ok);
  EXPECT_EQ(plain.error, "t.txt:2: ad-end runs only with --ad");
  EXPECT_EQ(elapsed(), 0) << "a refused script ran";

  std::vector<double> ends;
  ScriptRunner runner(host(), "t.txt");
  runner.setAdEnd([&](std::string& error) {
    ends.push_back(host().nowMs() - start_);
    if (ends.size() == 1) return true;
    error = "ad-end: the ad has already ended";
    return false;
  });
  const ScriptRunner::Result r = runner.run("ad-end\nwait 32\nad-end\nwait 16");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "t.txt:3: ad-end: the ad has already ended");
  EXPECT_EQ(ends, (std::vector<double>{0, 48}));
  EXPECT_EQ(elapsed(), 48) << "the failed end ran a frame or the run went on";
}

// Quitting is for good in a host, so it runs in a child process of its own.
TEST_F(ScriptRunnerTest, AfterTheApplicationQuitsOnlyTheLogChecksStillRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto keyAfterQuit = [](const KeyEvent&, int, const std::string&) { log("key after quit"); };
        host().setCallbacks({.back =
                                 [] {
                                   log("leaving");
                                   platform().app->quit();
                                 },
                             .keyDown = keyAfterQuit});
        const ScriptRunner::Result passed = run("back\nkey 66\nexpect-log leaving\nexpect-no-log key after quit");
        const bool keyIgnored = !host().capturedLog().contains("key after quit");
        const ScriptRunner::Result failed = run("wait 10\nexpect-log never logged");
        const bool failedAtTheCheck =
            !failed.ok && failed.error == "t.txt:2: expect-log failed: no logged line contains \"never logged\"";
        std::exit(passed.ok && passed.quit && keyIgnored && failedAtTheCheck ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zt::host

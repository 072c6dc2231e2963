// The airport binary end to end: headless script runs in a temporary folder (pixels of
// the start-up splash in the screenshots, exit statuses, the tree and log files, bad
// scripts and options) and a short desktop run on SDL's offscreen driver.
// Test thread only; each run is a child process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/main.h"
#include "host/common/config.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;     // the exit status, or 128 + the signal
  std::string output;  // stdout and stderr together
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  std::array<int, 3> at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

Image loadPng(const fs::path& p) {
  Image img;
  int channels = 0;
  unsigned char* data = stbi_load(p.c_str(), &img.width, &img.height, &channels, 4);
  if (!data) return {};
  img.rgba.assign(data, data + static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
  stbi_image_free(data);
  return img;
}

// The bird splash's dimmer, opaque until it starts to fade 500 ms in.
constexpr std::array<int, 3> kNavy{0x0B, 0x1F, 0x3A};
constexpr std::array<int, 3> kBlack{0, 0, 0};
// A wall clock after which the splash is the bird design.
const std::string kBirdEpoch = "1483228800001";

bool near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance) {
  for (size_t k = 0; k < 3; ++k)
    if (std::abs(a[k] - b[k]) > tolerance) return false;
  return true;
}

class AirportCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zt-cli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Runs the binary in the test's folder with `env` changed: a value is set, none unset.
  Outcome airport(const std::vector<std::string>& args,
                  const std::vector<std::pair<std::string, std::optional<std::string>>>& env = {}) {
    const zt::testkit::ProgramRun run = zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_, args, env);
    Outcome o;
    o.status = run.status;
    o.output = run.output;
    return o;
  }

  // Writes `script` to script.txt and plays it headless on a device of `device` pixels.
  Outcome script(const std::string& script, const std::string& device = "270x480",
                 std::vector<std::string> extra = {}) {
    std::ofstream(dir_ / "script.txt") << script;
    std::vector<std::string> args{"--headless", "--device", device, "--script", "script.txt", "--documents", "docs"};
    args.insert(args.end(), extra.begin(), extra.end());
    return airport(args);
  }

  fs::path dir_;
};

// The splash fades in over 300 ms from the black background; the bars beside the drawn
// area stay black.
TEST_F(AirportCli, TheSplashFadesInOnA1080x1920ScreenInsideBlackBars) {
  const Outcome o = script(
      "frames 1\n"
      "screenshot shots/first.png\n"
      "wait 400\n"
      "screenshot shots/faded-in.png\n",
      "1080x1920", {"--epoch", kBirdEpoch});
  ASSERT_EQ(o.status, 0) << o.output;
  const Image first = loadPng(dir_ / "shots/first.png");
  const Image shown = loadPng(dir_ / "shots/faded-in.png");
  ASSERT_EQ(first.width, 1080);
  ASSERT_EQ(first.height, 1920);
  ASSERT_EQ(shown.width, 1080);

  // The logical screen is 480 x 853.33; its fit decides where the drawn area ends.
  const zt::LetterboxFit fit = zt::letterboxFit(480, zt::logicalScreenHeight(1080, 1920), 1080, 1920);
  const int left = static_cast<int>(fit.offsetX), top = static_cast<int>(fit.offsetY);
  const int right = left + static_cast<int>(fit.width) - 1, bottom = top + static_cast<int>(fit.height) - 1;
  EXPECT_TRUE(near(first.at(540, 960), kBlack, 8)) << "the first frame is 16 ms into the fade";
  EXPECT_TRUE(near(shown.at(540, 960), kNavy, 3));
  EXPECT_TRUE(near(shown.at(left + 1, top + 1), kNavy, 3));
  for (const Image* img : {&first, &shown}) {
    if (left > 0) {
      EXPECT_EQ(img->at(0, 960), kBlack);
    }
    if (right < 1079) {
      EXPECT_EQ(img->at(1079, 960), kBlack);
    }
    if (top > 0) {
      EXPECT_EQ(img->at(540, 0), kBlack);
    }
    if (bottom < 1919) {
      EXPECT_EQ(img->at(540, 1919), kBlack);
    }
  }
}

TEST_F(AirportCli, ASurfaceOfAnotherShapeIsLetterboxedWithBlackBars) {
  struct Case {
    int width, height;
    bool sideBars;  // else bars above and below
  };
  const Case cases[] = {{400, 480, true}, {270, 640, false}};
  std::string text = "wait 400\n";  // the splash has faded in; its dimmer is still opaque
  for (const Case& c : cases)
    text += "size " + std::to_string(c.width) + " " + std::to_string(c.height) + "\nframes 1\nscreenshot " +
            std::to_string(c.width) + "x" + std::to_string(c.height) + ".png\n";
  const Outcome o = script(text, "270x480", {"--epoch", kBirdEpoch});
  ASSERT_EQ(o.status, 0) << o.output;

  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Image img = loadPng(dir_ / (std::to_string(c.width) + "x" + std::to_string(c.height) + ".png"));
    ASSERT_EQ(img.width, c.width);
    ASSERT_EQ(img.height, c.height);
    const zt::LetterboxFit fit = zt::letterboxFit(480, zt::logicalScreenHeight(270, 480), c.width, c.height);
    const int left = static_cast<int>(fit.offsetX), top = static_cast<int>(fit.offsetY);
    const int right = left + static_cast<int>(fit.width) - 1, bottom = top + static_cast<int>(fit.height) - 1;
    ASSERT_GT(c.sideBars ? left : top, 20);  // the case has bars worth looking at
    if (c.sideBars) {
      EXPECT_EQ(img.at(left / 2, c.height / 2), kBlack);
      EXPECT_EQ(img.at((right + c.width) / 2, c.height / 2), kBlack);
    } else {
      EXPECT_EQ(img.at(c.width / 2, top / 2), kBlack);
      EXPECT_EQ(img.at(c.width / 2, (bottom + c.height) / 2), kBlack);
    }
    EXPECT_TRUE(near(img.at(left + 1, top + 1), kNavy, 3));
    EXPECT_TRUE(near(img.at(right - 1, bottom - 1), kNavy, 3));
    EXPECT_TRUE(near(img.at(c.width / 2, c.height / 2), kNavy, 3));
  }
}

TEST_F(AirportCli, TheExitStatusSaysHowTheScriptWent) {
  struct Case {
    std::string script;
    int status;
    std::string message;  // a part of the output
  };
  const Case cases[] = {
      {"wait 16\nexpect-log scene:openScene(magazine\n", 0, ""},
      {"wait 16\nexpect-log no such line\nwait 16\n", 1,
       "script.txt:2: expect-log failed: no logged line contains \"no such line\""},
      {"screenshot a/b.jpg\n", 2, "script.txt:1: \"screenshot\" writes PNG files"},
      {"# fine\nwait 16\ntap 1\n", 2, "script.txt:3: \"tap\" takes 2 numbers, got 1"},
      {"wait 1e10\n", 2, "script.txt:1: MS must be at most a day"},
      {"fly\x07\n", 2, "script.txt:1: unknown command \"fly\\x07\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Outcome o = script(c.script);
    EXPECT_EQ(o.status, c.status) << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
  }
}

// The tour (host/scripts/tour.txt, extended by every page) against the built resources:
// every picture it shows exists.
TEST_F(AirportCli, TheTourOfTheAppFindsEveryPictureItShows) {
  const fs::path resources = fs::path(ZT_AIRPORT_BINARY).parent_path() / "resources";
  const Outcome o = airport({"--headless", "--device", "1080x1920", "--script", ZT_TOUR_SCRIPT, "--documents", "docs",
                             "--resources", resources.string()});
  EXPECT_EQ(o.status, 0) << o.output;
}

TEST_F(AirportCli, ABadLineStopsTheScriptBeforeAnythingRuns) {
  const Outcome o = script("screenshot before.png\nwait 10\nfly away\nwait x\n");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.output.find("script.txt:3: unknown command \"fly\""), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("script.txt:4: "), std::string::npos) << o.output;
  EXPECT_FALSE(fs::exists(dir_ / "before.png"));
  // Not even the application started.
  EXPECT_EQ(o.output.find("scene:openScene"), std::string::npos) << o.output;
}

TEST_F(AirportCli, TreeAndLogWriteTheSceneAndTheLogAndTheRunEndsCleanly) {
  const Outcome o = script("wait 50\ntree out/tree.txt\nlog out/all.log\n");
  ASSERT_EQ(o.status, 0) << o.output;
  const std::string tree = readFile(dir_ / "out/tree.txt");
  std::istringstream lines(tree);
  std::string first;
  std::getline(lines, first);
  EXPECT_NE(first.find("magazine"), std::string::npos) << tree;
  EXPECT_NE(tree.find(" @!splash container"), std::string::npos) << tree;
  EXPECT_EQ(tree.find("scene:openScene"), std::string::npos) << tree;

  const std::string log = readFile(dir_ / "out/all.log");
  EXPECT_NE(log.find("scene:openScene(magazine"), std::string::npos) << log;
  EXPECT_NE(log.find("splash container"), std::string::npos) << log;  // the tree was logged too
  // The log is echoed, so the output holds every line of it; nothing went wrong.
  EXPECT_NE(o.output.find("scene:openScene(magazine"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("ERROR"), std::string::npos) << o.output;
  EXPECT_TRUE(fs::is_directory(dir_ / "docs"));
}

// The tree line of the first splash bird, which grows from scale 0 to 1 between 950 and
// 2950 ms of virtual time.
std::string firstBirdLine(const std::string& tree) {
  const size_t at = tree.find("image(splash_1.png)");
  if (at == std::string::npos) return {};
  return tree.substr(at, tree.find('\n', at) - at);
}

// Forty frames are 4000 ms at 100 ms a frame (the bird has grown and flown to -108,-41) and
// 640 ms at 16 (it has not started).
TEST_F(AirportCli, FrameMsSetsTheVirtualTimeOfAFrame) {
  struct Case {
    std::string frameMs;
    std::string scale;
  };
  for (const Case& c : {Case{"100", "1x1    -108,-41"}, Case{"16", "0x0    15,-11"}}) {
    SCOPED_TRACE(c.frameMs);
    const Outcome o = script("frames 40\ntree tree.txt\n", "270x480", {"--frame-ms", c.frameMs, "--epoch", kBirdEpoch});
    ASSERT_EQ(o.status, 0) << o.output;
    const std::string tree = readFile(dir_ / "tree.txt");
    EXPECT_NE(firstBirdLine(tree).find(c.scale), std::string::npos) << tree;
  }
}

// The wall clock at the start chooses the splash: up to the first instant of 2017 the
// frame sequence, from the next millisecond the birds.
TEST_F(AirportCli, EpochChoosesTheSplashDesign) {
  struct Case {
    std::string epoch;
    bool birds;
  };
  for (const Case& c : {Case{"1483228800000", false}, Case{kBirdEpoch, true}}) {
    SCOPED_TRACE(c.epoch);
    const Outcome o = script("frames 1\ntree tree.txt\n", "270x480", {"--epoch", c.epoch});
    ASSERT_EQ(o.status, 0) << o.output;
    const std::string tree = readFile(dir_ / "tree.txt");
    EXPECT_EQ(!firstBirdLine(tree).empty(), c.birds) << tree;
    EXPECT_EQ(tree.find("@!sequence") != std::string::npos, !c.birds) << tree;
    EXPECT_EQ(tree.find("image(splash_seq/Splash_Seq_62.png)") != std::string::npos, !c.birds) << tree;
  }
}

TEST_F(AirportCli, BadOptionsAreRefusedWithAMessage) {
  std::ofstream(dir_ / "s.txt") << "wait 1\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{"--help"}, 0, "usage: airport"},
      {{"--bogus"}, 2, "unknown option \"--bogus\""},
      {{"--bogus=1"}, 2, "unknown option \"--bogus=1\""},
      {{"--headless=yes", "--script", "s.txt"}, 2, "--headless takes no value"},
      {{"stray"}, 2, "unknown option \"stray\""},
      {{"--headless"}, 2, "--headless needs --script FILE"},
      {{"--headless", "--script", "missing.txt"}, 2, "cannot read script \"missing.txt\""},
      {{"--headless", "--script", "."}, 2, "cannot read script \".\""},
      {{"--device"}, 2, "--device needs a value"},
      {{"--device", "100"}, 2, "--device takes WxH"},
      {{"--device=0x10"}, 2, "--device takes WxH"},
      {{"--headless", "--script", "s.txt", "--frame-ms", "0"}, 2, "--frame-ms takes milliseconds"},
      {{"--headless", "--script", "s.txt", "--exit-after-frames", "3"}, 2, "for the desktop window"},
      {{"--exit-after-frames", "-1"}, 2, "--exit-after-frames takes a whole number"},
      {{"--script", "s.txt"}, 2, "--script runs only with --headless"},
      {{"--frame-ms", "16"}, 2, "--frame-ms is for --headless runs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Outcome o = airport(c.args);
    EXPECT_EQ(o.status, c.status) << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
  }
}

// The settings keys of README.md's table (a row may name several: "`a`, `b`").
std::vector<std::string> readmeSettingsKeys() {
  const fs::path readme = fs::path(ZT_TOUR_SCRIPT).parent_path().parent_path().parent_path() / "README.md";
  std::istringstream in(readFile(readme));
  std::vector<std::string> keys;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| key | default | value |", 0) == 0) inTable = true;
    if (!inTable) continue;
    if (line.rfind("|", 0) != 0) break;
    const std::string first = line.substr(1, line.find('|', 1) - 1);
    for (size_t open = first.find('`'); open != std::string::npos; open = first.find('`', open + 1)) {
      const size_t close = first.find('`', open + 1);
      if (close == std::string::npos) break;
      keys.push_back(first.substr(open + 1, close - open - 1));
      open = close;
    }
  }
  return keys;
}

// --help named nine of the twenty settings keys; a key a file may set but no one can find
// is as good as missing.
TEST_F(AirportCli, HelpNamesEverySettingsKeyTheReadmeListsAndTheReaderTakes) {
  const std::vector<std::string> readme = readmeSettingsKeys();
  ASSERT_GT(readme.size(), 3u) << "README.md's settings table was not found";
  const Outcome help = airport({"--help"});
  ASSERT_EQ(help.status, 0) << help.output;
  const std::vector<std::string_view> taken = zt::host::configKeys();
  for (const std::string& key : readme) {
    SCOPED_TRACE(key);
    EXPECT_NE(std::find(taken.begin(), taken.end(), key), taken.end()) << "README lists a key the reader refuses";
    const bool listed = help.output.find(" " + key + ",") != std::string::npos ||
                        help.output.find(" " + key + "\n") != std::string::npos;
    EXPECT_TRUE(listed) << help.output;
  }
  for (std::string_view key : taken)
    EXPECT_NE(std::find(readme.begin(), readme.end(), key), readme.end()) << key << " is missing from README.md";
}

TEST_F(AirportCli, TheDesktopWindowRunsOnSdlsOffscreenDriver) {
  const Outcome o = airport({"--device", "270x480", "--exit-after-frames", "30", "--documents", "docs"},
                            {{"SDL_VIDEODRIVER", "offscreen"}});
  if (o.status == 3) GTEST_SKIP() << "SDL could not open a window here: " << o.output;
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("desktop"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("scene:openScene(magazine"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("ERROR"), std::string::npos) << o.output;
}

// Folders the run cannot use used to be taken silently: every load and save then failed.
TEST_F(AirportCli, AResourcesOrDocumentsFolderTheRunCannotUseIsRefusedAtStart) {
  std::ofstream(dir_ / "s.txt") << "wait 1\n";
  std::ofstream(dir_ / "a-file") << "x";
  fs::create_directories(dir_ / "empty");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--resources", "missing"}, "the resources folder \"missing\" does not exist"},
      {{"--resources", "a-file"}, "the resources folder \"a-file\" is not a folder"},
      {{"--resources", "empty"}, "the resources folder \"empty\" is empty"},
      {{"--resources="}, "--resources needs a folder"},
      {{"--documents", ""}, "--documents needs a folder"},
      {{"--documents", "a-file"}, "the documents folder \"a-file\" is not a folder"},
      {{"--documents", "a-file/docs"}, "the documents folder \"a-file/docs\" cannot be made"},
  };
  for (const bool headless : {true, false}) {
    for (const Case& c : cases) {
      std::vector<std::string> args = headless ? std::vector<std::string>{"--headless", "--script", "s.txt"}
                                               : std::vector<std::string>{"--exit-after-frames", "30"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      SCOPED_TRACE((headless ? "headless " : "desktop ") + c.message);
      const Outcome o = airport(args, {{"SDL_VIDEODRIVER", "offscreen"}});
      EXPECT_EQ(o.status, 2) << o.output;
      EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
      EXPECT_EQ(o.output.find("scene:openScene"), std::string::npos) << "the app must not start: " << o.output;
    }
  }
  EXPECT_TRUE(fs::is_regular_file(dir_ / "a-file")) << "the file in the way stays";
}

// SDL falls back to an invisible window by itself when no display answers; the run then
// went on for ever. The frame budget only keeps a regression from hanging the test.
TEST_F(AirportCli, WithoutADisplayNoWindowCanBeOpenedAndTheRunExits3) {
  struct Case {
    std::string name;
    std::optional<std::string> display;
  };
  const Case cases[] = {{"no display", std::nullopt}, {"a stale display", ":987"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = airport({"--device", "270x480", "--exit-after-frames", "30", "--documents", "docs"},
                              {{"DISPLAY", c.display},
                               {"WAYLAND_DISPLAY", std::nullopt},
                               {"XDG_RUNTIME_DIR", dir_.string()},  // no Wayland socket to find
                               {"SDL_VIDEODRIVER", std::nullopt}});
    EXPECT_EQ(o.status, 3) << o.output;
    EXPECT_NE(o.output.find("no window can be opened"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("scene:openScene"), std::string::npos) << "the app must not start: " << o.output;
  }
}

}  // namespace

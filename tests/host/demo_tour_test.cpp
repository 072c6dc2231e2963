// The tour `make run` plays without a display, run as the Makefile runs it (the command
// lines of host/scripts/demo.mk: the development backend's program with its certificates
// and sample ads, the app headless with the demo's settings and script) in a fresh folder of
// the test's: its exit, its screenshots as pictures and its log, step by step.
// Test thread only; the backend and the app are child processes.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/demo_command.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::demotest::DemoCommand;

// The development backend's program, started with `args` and stopped (SIGTERM) when this
// goes; `base` and `ca` are its first two lines, empty when it did not start.
class BackendProgram {
 public:
  explicit BackendProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(ZT_BACKEND_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::execv(ZT_BACKEND_BINARY, argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    fd_ = out[0];
    if (pid_ < 0) return;
    base_ = line();
    ca_ = line();
  }
  ~BackendProgram() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  BackendProgram(const BackendProgram&) = delete;
  BackendProgram& operator=(const BackendProgram&) = delete;

  const std::string& base() const { return base_; }
  const std::string& ca() const { return ca_; }

 private:
  // One line of its output; empty when it ends first or says nothing for half a minute
  // (a backend that hangs must not hang the test).
  std::string line() {
    std::string text;
    for (char c = 0;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0 || ::read(fd_, &c, 1) != 1) return {};
      if (c == '\n') return text;
      text += c;
    }
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  std::string base_, ca_;
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // empty when the file is no PNG stb can read
};

Picture loadPng(const fs::path& p) {
  Picture picture;
  int channels = 0;
  unsigned char* data = stbi_load(p.c_str(), &picture.width, &picture.height, &channels, 4);
  if (!data) return {};
  picture.rgba.assign(data, data + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
  stbi_image_free(data);
  return picture;
}

// The files the script's `screenshot` lines write, in their order, as the script names them.
std::vector<std::string> screenshotsOf(const fs::path& script) {
  std::vector<std::string> shots;
  std::istringstream in(readFile(script));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("screenshot ", 0) == 0) shots.push_back(line.substr(11));
  return shots;
}

// The share of the box's pixels (every fourth in both directions) within `tolerance` of `rgb`
// in each channel.
double shareNear(const Picture& p, int x0, int y0, int x1, int y1, const int (&rgb)[3], int tolerance) {
  int near = 0, all = 0;
  for (int y = y0; y < y1 && y < p.height; y += 4)
    for (int x = x0; x < x1 && x < p.width; x += 4) {
      const unsigned char* px =
          &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
      ++all;
      if (std::abs(px[0] - rgb[0]) <= tolerance && std::abs(px[1] - rgb[1]) <= tolerance &&
          std::abs(px[2] - rgb[2]) <= tolerance)
        ++near;
    }
  return all == 0 ? 0.0 : static_cast<double>(near) / all;
}

// Where `needle` starts in `log` at or after `from`; npos when it is not there.
size_t lineAfter(const std::string& log, const std::string& needle, size_t from) {
  return from == std::string::npos ? std::string::npos : log.find(needle, from);
}

TEST(DemoTourCli, MakeRunsTourShowsEachScreenItNamesAndLogsNoError) {
  // The backend as `make run` starts it, the app as it then runs the tour, in a folder of the
  // test's where the script's out/ paths land.
  const DemoCommand unstarted = zt::demotest::readDemoCommand();
  ASSERT_FALSE(unstarted.backendArgs.empty()) << unstarted.error;
  BackendProgram backend(unstarted.backendArgs);
  ASSERT_FALSE(backend.ca().empty()) << "the development backend did not start";
  const DemoCommand command = zt::demotest::readDemoCommand(backend.base(), backend.ca());
  ASSERT_EQ(command.error, "");

  const fs::path dir = fs::temp_directory_path() / ("zt-demo-tour-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "out");
  std::vector<std::string> args = command.appArgs;
  args.insert(args.end(), command.tourArgs.begin(), command.tourArgs.end());
  const zt::testkit::ProgramRun run = zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir, args, {{"TZ", command.tz}});
  const std::string& log = run.output;
  ASSERT_EQ(run.status, 0) << "the tour failed; its log ends:\n"
                           << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);

  // Every screenshot the script names: a PNG of the device's size, of more than one colour,
  // and no two the same picture (a screen that never changed, or a tap that missed).
  const std::string device = zt::demotest::valueAfter(command.tourArgs, "--device");
  const int width = std::atoi(device.c_str());
  const int height = std::atoi(device.substr(device.find('x') + 1).c_str());
  const std::vector<std::string> names = screenshotsOf(zt::demotest::valueAfter(command.tourArgs, "--script"));
  ASSERT_FALSE(names.empty());
  std::vector<Picture> shots;
  for (const std::string& name : names) {
    shots.push_back(loadPng(dir / name));
    const Picture& shot = shots.back();
    EXPECT_FALSE(shot.rgba.empty()) << name << " is missing or no PNG";
    EXPECT_EQ(shot.width, width) << name;
    EXPECT_EQ(shot.height, height) << name;
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 97)
      colours.insert(uint32_t{shot.rgba[i]} << 16 | uint32_t{shot.rgba[i + 1]} << 8 | shot.rgba[i + 2]);
    EXPECT_GT(colours.size(), 8u) << name << " is about one flat colour";
  }
  for (size_t a = 0; a < shots.size(); ++a)
    for (size_t b = a + 1; b < shots.size(); ++b)
      EXPECT_FALSE(!shots[a].rgba.empty() && shots[a].rgba == shots[b].rgba)
          << names[a] << " and " << names[b] << " are the same picture";

  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;

  // The screens, each by what only it draws: the opened row's orange add button where the
  // script taps it next, the tracked flight's large departure time at the top of my flight,
  // the terminal plan's pale sheet over most of the screen.
  struct Screen {
    std::string shot;
    int x0, y0, x1, y1;
    int rgb[3];
    int tolerance;
    double share;  // at least
    const char* what;
  };
  const Screen screens[] = {
      {"out/04-departures-open-row.png", 240, 650, 840, 740, {242, 101, 40}, 30, 0.6, "the row's add button"},
      {"out/05-my-flight.png", 60, 410, 470, 560, {255, 255, 255}, 40, 0.1, "the flight's departure time"},
      {"out/07-terminal-plan.png", 40, 40, 1040, 1880, {215, 223, 232}, 35, 0.4, "the plan's sheet"},
  };
  for (const Screen& s : screens) {
    const auto at = std::find(names.begin(), names.end(), s.shot);
    ASSERT_NE(at, names.end()) << "the script no longer takes " << s.shot;
    const Picture& shot = shots[static_cast<size_t>(at - names.begin())];
    if (shot.rgba.empty()) continue;
    EXPECT_GE(shareNear(shot, s.x0, s.y0, s.x1, s.y1, s.rgb, s.tolerance), s.share) << s.shot << ": " << s.what;
  }

  // The pages opened in the tour's order, the flight added to my flight (and its alerts
  // subscribed) between the board and my flight.
  size_t at = lineAfter(log, R"(analytics: screen "Departures")", 0);
  EXPECT_NE(at, std::string::npos) << "the departures board never opened";
  at = lineAfter(log, R"("status":"ok")", at);
  EXPECT_NE(at, std::string::npos) << "the flight was not added from the board";
  at = lineAfter(log, R"(analytics: screen "My flight")", at);
  EXPECT_NE(at, std::string::npos) << "my flight did not follow the added flight";
  at = lineAfter(log, R"(analytics: screen "List: food")", at);
  EXPECT_NE(at, std::string::npos) << "the food and drink list did not open after my flight";

  // The tree the script writes last: the settings page with its four tiles.
  const std::string tree = readFile(dir / "out" / "tree.txt");
  for (const char* node : {"settingspage", "settings tile 1", "settings tile 2", "settings tile 3", "settings tile 4"})
    EXPECT_NE(tree.find(node), std::string::npos) << node << " is not in the last screen's tree";
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace

// The clock ad built in-process from packages made here, its wall clock pinned to chosen local
// times (through the local calendar, so any TZ serves): the tree, the hands' angles at pinned
// times, the tick each second with its log line, the wrap over midnight moving every hand
// forward, a wrap missed while the ad is not drawn, and the parameter file's names; then the
// sample package through the one-template harness, at rest and after a tick.
#include <cmath>
#include <numbers>
#include <optional>

#include "framework/adkit/ad_file_names.h"
#include "platform/local_time.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/ads/slideshow_fixture.h"
#include "tests/testkit/epoch_clock.h"
#include "tests/testkit/run_program.h"

namespace zt::slides_test {
namespace {

constexpr double kPi = std::numbers::pi;

std::vector<ZipEntry> clockPackage(std::optional<nlohmann::json> values, const std::string& background,
                                   const std::string& hour, const std::string& minute) {
  std::vector<ZipEntry> e{png(background, 300, 300, {30, 60, 80}), png(hour, 10, 120, {230, 200, 100}),
                          png(minute, 6, 180, {240, 240, 240}), png("Logo-2.jpg", 200, 50, {250, 210, 100})};
  if (values) e.insert(e.begin(), settings(*values, "parameters.json"));
  return e;
}
std::vector<ZipEntry> builtInPackage() {
  return clockPackage(std::nullopt, std::string(adkit::names::kClockBackground),
                      std::string(adkit::names::kClockHourHand), std::string(adkit::names::kClockMinuteHand));
}

class ClockAd : public TimedAd {
 protected:
  void TearDown() override {
    TimedAd::TearDown();
    if (previous_) host::install(*previous_);
  }
  // The wall clock at `h:m:s` and `ms` on a winter day, local time, from now on.
  void pinAt(int h, int m, int s, double ms = 0) {
    const std::optional<double> at = host::localEpochMs(2026, 1, 15, h, m, s);
    ASSERT_TRUE(at);
    clock_ = std::make_unique<testkit::EpochClock>(testkit::headless(), *at + ms);
    host::Platform p = host::platform();
    p.clock = clock_.get();
    const host::Platform before = host::install(p);
    if (!previous_) previous_ = before;
  }
  object& dial() { return *root_->children.at(0); }
  object& place() { return *dial().children.at(0); }
  object& hand(size_t k) { return *place().children.at(k); }  // 0 hour, 1 minute, 2 second

  std::unique_ptr<testkit::EpochClock> clock_;
  std::optional<host::Platform> previous_;
};

TEST_F(ClockAd, TheHandsShowThePinnedTimeAtOnce) {
  struct Case {
    int h, m, s;
    double hour, minute, second;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},
      {3, 0, 0, -kPi / 2, 0, 0},
      {9, 30, 45, -(kPi / 6) * 9.5, -(kPi / 30) * 30.75, -1.5 * kPi},
      {13, 0, 0, -(kPi / 6) * 13, 0, 0},  // 1:00 and a full turn more: the same place
      {23, 59, 59, -(kPi / 6) * (23 + 59.0 / 60), -(kPi / 30) * (59 + 59.0 / 60), -(kPi / 30) * 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.h) + ":" + std::to_string(c.m) + ":" + std::to_string(c.s));
    pinAt(c.h, c.m, c.s, 100);
    ASSERT_TRUE(build(clockad::kClockMd5, builtInPackage()));
    EXPECT_EQ(root_->identifier, "watch");
    EXPECT_EQ(place().identifier, "hand place");
    EXPECT_EQ(place().position.y, -45);
    EXPECT_EQ(place().scale.x, 0.8);
    ASSERT_EQ(place().children.size(), 3u);
    EXPECT_NEAR(hand(0).rotate.z, c.hour, 1e-9);
    EXPECT_NEAR(hand(1).rotate.z, c.minute, 1e-9);
    EXPECT_NEAR(hand(2).rotate.z, c.second, 1e-9);
    EXPECT_EQ(hand(2).alpha, 0.5) << "the second hand is the minute hand's picture, half seen";
    EXPECT_EQ(hand(2).size.height, 180);
    const object& logo = *root_->children.at(1);
    EXPECT_EQ(logo.position.y, 854.0 / 2 - 25 - 5) << "on the bottom edge, 5 up";
    EXPECT_FALSE(logged("ERROR"));
  }
}

TEST_F(ClockAd, EachNewSecondTicksTheHandsIn100MsAndLogsTheTime) {
  pinAt(10, 20, 30, 500);
  ASSERT_TRUE(build(clockad::kClockMd5, builtInPackage()));
  clearLog();
  walkTo(450, 16);
  EXPECT_NEAR(hand(2).rotate.z, -(kPi / 30) * 30, 1e-9) << "still 10:20:30";
  EXPECT_FALSE(logged("10:20.31"));
  walkTo(520, 16);
  EXPECT_TRUE(logged("10:20.31"));
  const double from = -(kPi / 30) * 30, to = -(kPi / 30) * 31;
  EXPECT_LE(hand(2).rotate.z, from);
  EXPECT_GT(hand(2).rotate.z, to) << "on its way";
  walkTo(650, 16);
  EXPECT_NEAR(hand(2).rotate.z, to, 1e-12) << "there within 100 ms";
  EXPECT_NEAR(hand(1).rotate.z, -(kPi / 30) * (20 + 31.0 / 60), 1e-12) << "the minute hand creeps each second";
  EXPECT_NEAR(hand(0).rotate.z, -(kPi / 6) * (10 + 20.0 / 60), 1e-12);
  walkTo(3600, 16);
  int ticks = 0;
  for (const std::string& line : logLines()) ticks += line.rfind("10:20.3", 0) == 0 ? 1 : 0;
  EXPECT_EQ(ticks, 4) << "one line a second: 31 to 34";
  EXPECT_TRUE(logged("10:20.34"));
}

TEST_F(ClockAd, OverMidnightEveryHandStepsForwardPastTwelve) {
  pinAt(23, 59, 59, 700);
  ASSERT_TRUE(build(clockad::kClockMd5, builtInPackage()));
  std::array<double, 3> last{hand(0).rotate.z, hand(1).rotate.z, hand(2).rotate.z};
  bool wrapped = false;
  walkTo(700, 16, [&] {
    for (size_t k = 0; k < 3; ++k) {
      const double a = hand(k).rotate.z;
      if (!wrapped) continue;
      // After the raise each hand is a small step before twelve and goes on clockwise to it.
      EXPECT_LE(a, last[k] + 1e-12) << "hand " << k << " goes forward";
      EXPECT_GE(a, 0);
      EXPECT_LE(a, kPi / 30 + 1e-9) << "hand " << k << " moves by a small step, not a turn back";
      last[k] = a;
    }
    if (!wrapped && logged("0:0.0")) {
      wrapped = true;
      for (size_t k = 0; k < 3; ++k) last[k] = hand(k).rotate.z;
    }
  });
  ASSERT_TRUE(wrapped) << "the log line 0:0.0";
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(hand(k).rotate.z, 0) << "hand " << k << " at twelve";
}

TEST_F(ClockAd, AWrapPassedWhileNotDrawnSpinsTheHandBack) {
  pinAt(10, 20, 58, 500);
  ASSERT_TRUE(build(clockad::kClockMd5, builtInPackage()));
  advanceMs(3000);  // 10:21:01.5, nothing drawn meanwhile
  bool midway = false;
  walkTo(3200, 16, [&] {
    const double a = hand(2).rotate.z;
    midway = midway || (a > -(kPi / 30) * 58 + 1 && a < -(kPi / 30) - 1);
  });
  EXPECT_TRUE(midway) << "through the angles between, back by nearly a turn";
  EXPECT_NEAR(hand(2).rotate.z, -(kPi / 30), 1e-12) << "straight to its new angle";
  EXPECT_TRUE(logged("10:21.1"));
}

TEST_F(ClockAd, TheParameterFileNamesThePictures) {
  struct Case {
    const char* what;
    std::optional<nlohmann::json> values;
    bool placeholderHourHand;
    const char* logLine;
  };
  const Case cases[] = {
      {"names of the package", nlohmann::json{{"background", "d.png"}, {"hourhand", "h.png"}, {"minutehand", "m.png"}},
       false, ""},
      {"without the hour hand", nlohmann::json{{"background", "d.png"}, {"minutehand", "m.png"}}, true,
       "\"hourhand\" unset, grey placeholder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearLog();
    pinAt(8, 0, 0);
    ASSERT_TRUE(build(clockad::kClockMd5, clockPackage(c.values, "d.png", "h.png", "m.png")));
    EXPECT_EQ(dial().size.width, 300) << "the package's dial";
    EXPECT_EQ(hand(1).size.height, 180);
    EXPECT_EQ(hand(0).size.height, c.placeholderHourHand ? 854 : 120);
    EXPECT_FALSE(logged("ERROR"));
    if (*c.logLine) {
      EXPECT_TRUE(logged(c.logLine));
    }
  }
  // No file: the built-in names, which this package does not hold.
  clearLog();
  ASSERT_TRUE(build(clockad::kClockMd5, clockPackage(std::nullopt, "d.png", "h.png", "m.png")));
  EXPECT_TRUE(logged(std::string("ERROR: image could not be loaded: ") + std::string(adkit::names::kClockHourHand)));
  EXPECT_EQ(hand(0).size.height, 854) << "the grey placeholder";
}

class ClockAdCli : public adtest::AdCliTest {};

// The built-in sample at 10:08:30 UTC: the second hand points down; a second later it has
// turned 6 degrees on, clockwise, off the pixel it covered.
TEST_F(ClockAdCli, AtRestThenTicked) {
  const std::string package = adtest::samplePackage(clockad::kClockMd5, "built-in");
  ASSERT_FALSE(package.empty()) << "not in the generated samples";
  const std::string rest = testkit::adScreenshotPath(clockad::kClockMd5);
  const std::string ticked = rest.substr(0, rest.size() - 4) + "_tick.png";
  std::filesystem::remove(rest);
  std::filesystem::remove(ticked);
  std::ofstream(dir_ / "script.txt") << "wait 300\nscreenshot " << rest << "\nwait 1000\nscreenshot " << ticked
                                     << "\nexpect-log 10:8.31\nexpect-no-log ERROR\nexpect-tree hand place\nad-end\n";
  const testkit::ProgramRun r =
      testkit::runProgram(ZT_AIRPORT_BINARY, dir_,
                          {"--headless", "--ad", (adtest::sampleAds() / "ads" / package).string(), "--device",
                           "480x854", "--script", "script.txt", "--documents", "docs", "--epoch", "1699956510000"},
                          {{"TZ", "UTC"}});
  ASSERT_EQ(r.status, 0) << r.output;
  const adtest::Shot at(rest), after(ticked);
  const adtest::Rgb dial{0x26, 0x46, 0x53}, halfHand{0x8C, 0xA0, 0xA1};
  // The hand place stands 45 above the middle; the second hand, 170 long at scale 0.8.
  EXPECT_TRUE(adtest::nearRgb(at.at(240, 382 + 100), halfHand, 12)) << "the second hand, half seen, points down";
  EXPECT_TRUE(adtest::nearRgb(after.at(240, 382 + 100), dial, 12)) << "and has moved on";
  EXPECT_TRUE(adtest::nearRgb(after.at(240 - 10, 382 + 100), halfHand, 25)) << "to the left of six";
  EXPECT_TRUE(adtest::nearRgb(at.at(100, 854 - 45), {0xFF, 0xD1, 0x66}, 12)) << "the logo on the bottom edge";
}

}  // namespace
}  // namespace zt::slides_test

// The heartbeat ad built in-process from packages made here: its tree, the first beat 1000 ms
// after the build, the cycle of 1000 + 4 x `animTime` ms, and `animTime` values a file gets
// wrong; then the sample package through the one-template harness, at rest and at a peak.
#include <optional>

#include "tests/ads/ad_cli_kit.h"
#include "tests/ads/slideshow_fixture.h"
#include "tests/testkit/run_program.h"

namespace zt::slides_test {
namespace {

// Leaving animTime empty keeps the key out of the parameter file, while file = false drops the
// file itself, whatever animTime holds. It is json rather than a number so that a case can also
// pass text.
std::vector<ZipEntry> heartPackage(std::optional<nlohmann::json> animTime, bool file = true) {
  std::vector<ZipEntry> e{png("bg.jpg", 40, 40, {120, 40, 160}), png("object.png", 100, 100, {230, 60, 70})};
  nlohmann::json v = {{"object", "object.png"}, {"bg", "bg.jpg"}};
  if (animTime) v["animTime"] = *animTime;
  if (file) e.insert(e.begin(), settings(v));
  return e;
}

// product() relies on the backdrop being child 0 and the product child 1. scale() reads x alone;
// the cycle test checks on each frame that y equals it.
class Heartbeat : public TimedAd {
 protected:
  object& product() { return *root_->children.at(1); }
  double scale() { return product().scale.x; }
};

TEST_F(Heartbeat, TheProductBeatsTwiceAfterASecondThenRestsAndBeatsAgain) {
  struct Case {
    const char* what;
    std::optional<nlohmann::json> animTime;
    bool file;
    double leg;
    const char* logLine;
  };
  const Case cases[] = {
      {"no parameter file: 200", std::nullopt, false, 200, ""},
      {"500: a cycle of 3000", 500, true, 500, ""},
      {"1000: the beat outlasts the pause", 1000, true, 1000, ""},
      {"a file without the key: 200", std::nullopt, true, 200, "\"animTime\" unset, using 200"},
      {"a text that is no number: 200", "slow", true, 200, "\"animTime\" is \"slow\", not a number: using 200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a line logged by an earlier case could satisfy or spoil the log checks at the
    // end of this one.
    clearLog();
    ASSERT_TRUE(build(heartbeat::kHeartbeatMd5, heartPackage(c.animTime, c.file)));
    ASSERT_EQ(root_->children.size(), 2u);
    EXPECT_EQ(root_->children[0]->size.width, 480) << "the backdrop stretched to the screen";
    EXPECT_EQ(root_->children[0]->size.height, 854);
    EXPECT_EQ(product().position.x, 0);
    EXPECT_EQ(product().position.y, 0);
    // A pause of 1000 ms, then four legs: up, down, up, down. A leg of 500 gives 3000, with peaks
    // 1500 and 2500 ms into the cycle.
    const double cycle = 1000 + 4 * c.leg;
    // When the scale leaves the rest (a beat begins) and when it reaches the peak exactly (a
    // finished tween holds its end value); frames 32 ms apart, so each leg may start a frame late.
    std::vector<double> beats, peaks;
    double last = scale();
    // Two whole cycles plus 300 ms, which covers the largest slack below (256 ms) yet ends inside
    // the third pause, so no fifth beat is counted and the product is at rest.
    walkTo(2 * cycle + 300, 32, [&] {
      const double t = sinceBuild();
      // Both tests compare with the previous frame, so a value held over several frames counts
      // once. The second beat is seen only because the scale lands on exactly 0.7 between the two.
      if (last == 0.7 && scale() != 0.7) beats.push_back(t);
      if (last != 0.85 && scale() == 0.85) peaks.push_back(t);
      EXPECT_GE(scale(), 0.7 - 1e-9);
      EXPECT_LE(scale(), 0.85 + 1e-9);
      EXPECT_EQ(product().scale.y, scale());
      last = scale();
    });
    const std::vector<double> expectedBeats{1000, 1000 + 2 * c.leg, cycle + 1000, cycle + 1000 + 2 * c.leg};
    const std::vector<double> expectedPeaks{1000 + c.leg, 1000 + 3 * c.leg, cycle + 1000 + c.leg,
                                            cycle + 1000 + 3 * c.leg};
    // These stop the test before the loop indexes four entries of each list.
    ASSERT_EQ(beats.size(), 4u);
    ASSERT_EQ(peaks.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      // Lateness adds up over the legs, so the allowance grows from 64 ms at k = 0 to 256 at k =
      // 3; nothing may come early. With a leg of 200, the second peak is due at 1600 and accepted
      // up to 1728.
      const double slack = 32.0 * (2 * static_cast<double>(k) + 2);
      EXPECT_GE(beats[k], expectedBeats[k]) << "beat " << k;
      EXPECT_LE(beats[k], expectedBeats[k] + slack) << "beat " << k;
      EXPECT_GE(peaks[k], expectedPeaks[k]) << "peak " << k;
      EXPECT_LE(peaks[k], expectedPeaks[k] + slack) << "peak " << k;
    }
    EXPECT_EQ(scale(), 0.7) << "resting";
    if (*c.logLine) {
      EXPECT_TRUE(logged(c.logLine));
    } else {
      EXPECT_FALSE(logged("WARNING: ad parameter"));
    }
  }
}

TEST_F(Heartbeat, ANegativeBeatTimeCountsAsNoneAndTheBeatGoesOn) {
  ASSERT_TRUE(build(heartbeat::kHeartbeatMd5, heartPackage(-5)));
  EXPECT_TRUE(logged("\"animTime\" -5 out of range, using 0"));
  // Both start outside the range 0.7 to 0.85, so the first frame replaces them.
  double highest = 0, lowest = 1;
  int peaks = 0;
  double last = scale();
  walkTo(3500, 16, [&] {
    highest = std::max(highest, scale());
    lowest = std::min(lowest, scale());
    if (scale() == 0.85 && last != 0.85) ++peaks;
    last = scale();
  });
  EXPECT_EQ(highest, 0.85);
  EXPECT_EQ(lowest, 0.7) << "no leg runs backwards or past its value";
  // Three pauses of 1000 ms fit into the 3500 ms walked, so three peaks are due even if just one
  // per cycle were seen.
  EXPECT_GE(peaks, 3) << "a beat each second or so, each leg a frame";
  EXPECT_EQ(scale(), 0.7);
}

class HeartbeatCli : public adtest::AdCliTest {};

// The 500 ms sample: 300 wide at 0.7 at rest, 0.85 at its first peak (1500 ms); looked at above
// its label.
TEST_F(HeartbeatCli, AtRestThenAtItsFirstPeak) {
  const std::string package = adtest::samplePackage(heartbeat::kHeartbeatMd5, "anim-500");
  ASSERT_FALSE(package.empty()) << "not in the generated samples";
  const std::string rest = testkit::adScreenshotPath(heartbeat::kHeartbeatMd5);
  const std::string peak = rest.substr(0, rest.size() - 4) + "_peak.png";
  // Old pictures go first, so a run that writes none cannot pass on those of an earlier run.
  std::filesystem::remove(rest);
  std::filesystem::remove(peak);
  // The waits add up to 1500 ms: the first shot falls in the opening pause, the second on the peak
  // at 1000 + 500.
  std::ofstream(dir_ / "script.txt") << "wait 500\nscreenshot " << rest << "\nwait 1000\nscreenshot " << peak
                                     << "\nexpect-no-log ERROR\nexpect-no-log WARNING: ad parameter\nad-end\n";
  const testkit::ProgramRun r =
      testkit::runProgram(ZT_AIRPORT_BINARY, dir_,
                          {"--headless", "--ad", (adtest::sampleAds() / "ads" / package).string(), "--device",
                           "480x854", "--script", "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
  ASSERT_EQ(r.status, 0) << r.output;
  const adtest::Shot at(rest), beat(peak);
  const adtest::Rgb backdrop{0x8E, 0x44, 0xAD}, product{0xE6, 0x39, 0x46};
  // Around the centre at x = 240, the left edge lies at 135 at rest and at 112.5 at the peak. So x
  // = 150 is covered at rest, while x = 120 turns from backdrop to product once the scale passes
  // 0.8.
  EXPECT_TRUE(adtest::nearRgb(at.at(150, 367), product, 12)) << "210 wide at rest";
  EXPECT_TRUE(adtest::nearRgb(at.at(120, 367), backdrop, 12));
  EXPECT_TRUE(adtest::nearRgb(beat.at(120, 367), product, 12)) << "255 wide at the peak";
  EXPECT_TRUE(adtest::nearRgb(beat.at(20, 20), backdrop, 12)) << "the backdrop fills the screen";
}

}  // namespace
}  // namespace zt::slides_test

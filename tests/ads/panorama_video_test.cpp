// The panorama video ad built from a package made in the test: the pan by gyroscope y and its
// damping, the band it stays in under a long turn, a glitch reading and a turn back, the
// movie's restart at its end, and the pan without a player or a movie. Test thread only.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "ads/panorama_video.h"
#include "framework/adkit/ad_file_names.h"
#include "framework/core/globals.h"
#include "framework/draw/video.h"
#include "platform/defaults.h"
#include "tests/ads/motion_ad_fixture.h"
#include "tests/testkit/media.h"

namespace zt::panorama {
namespace {

using motion_test::png;
using motion_test::ZipEntry;

const std::vector<std::string> kClipColours{"#FF0000", "#00FF00"};

// Red, then green, 300 ms each: made once per test binary with the ffmpeg command line.
const std::string& clip() {
  static const std::string bytes = [] {
    const auto path = std::filesystem::temp_directory_path() / ("zt-panorama-" + std::to_string(::getpid()) + ".mp4");
    if (!testkit::encodeColourClip(path.string(), kClipColours, 128, 36, 10, 300))
      ADD_FAILURE() << "ffmpeg could not encode " << path;
    std::string out = testkit::readFile(path);
    std::filesystem::remove(path);
    return out;
  }();
  return bytes;
}

std::vector<ZipEntry> package(bool movie) {
  std::vector<ZipEntry> e{png(std::string(adkit::names::kPanoramaOverlay), 120, 60, 255, 255, 255)};
  if (movie) e.push_back({"Beach.mp4", clip()});
  return e;
}

class Panorama : public motion_test::MotionAd {
 protected:
  void SetUp() override {
    MotionAd::SetUp();
    registerPanoramaAds();
  }
  object& slider() { return node("slider"); }
  double movieWidth() const { return kMovieWidthPx * screenHeight / kMovieHeightPx; }
  std::shared_ptr<video> movie() { return std::dynamic_pointer_cast<video>(slider().children.at(0)); }
};

TEST_F(Panorama, TheMovieFillsTheHeightAndPansWithGyroscopeY) {
  build(kPanoramaMd5, package(true));
  ASSERT_NE(movie(), nullptr);
  EXPECT_DOUBLE_EQ(movie()->width(), 1280 * screenHeight / 360);
  EXPECT_DOUBLE_EQ(movie()->height(), screenHeight);
  frame();
  EXPECT_EQ(slider().position.x, 0) << "at rest the movie stays";

  gyroscope(1);
  frame();
  EXPECT_DOUBLE_EQ(slider().position.x, 8) << "10 y with the factor 0.8 at the centre";
  frame();
  EXPECT_DOUBLE_EQ(slider().position.x, 8 + 10 * (0.8 - 8 / (movieWidth() / 2)));
  gyroscope(-2);
  const double before = slider().position.x;
  frame();
  EXPECT_DOUBLE_EQ(slider().position.x, before - 20 * (0.8 - before / (movieWidth() / 2)));
  gyroscope(0);
  const double resting = slider().position.x;
  runMs(320);
  EXPECT_EQ(slider().position.x, resting);
}

TEST_F(Panorama, ThePanStaysInItsBandUnderALongTurnAGlitchAndATurnBack) {
  build(kPanoramaMd5, package(false));
  const double band = 0.4 * movieWidth();
  gyroscope(5);
  double previous = 0, previousStep = 1e9;
  for (int k = 0; k < 400; ++k) {
    frame();
    const double x = slider().position.x, step = x - previous;
    ASSERT_LE(x, band) << "frame " << k;
    ASSERT_GE(step, 0) << "the turn only moves it on";
    ASSERT_LE(step, previousStep + 1e-9) << "ever more slowly";
    previous = x, previousStep = step;
  }
  EXPECT_GT(previous, band - 20) << "near the band's end after a long turn";

  gyroscope(1e7);  // one glitch reading that would jump far past the band
  frame();
  EXPECT_LE(slider().position.x, band);
  EXPECT_GE(slider().position.x, previous);

  gyroscope(-5);  // the turn back brings it toward the centre, inside the band throughout
  for (int k = 0; k < 400; ++k) {
    frame();
    ASSERT_LE(std::abs(slider().position.x), band) << "frame " << k;
  }
  EXPECT_LT(slider().position.x, band - 400);

  // From the centre one fast reading jumps beyond the band, where a turn back would have
  // pushed it further out for good; it stays at the band's end and comes back.
  for (const double glitch : {200.0, -200.0}) {
    SCOPED_TRACE(glitch);
    build(kPanoramaMd5, package(false));
    gyroscope(glitch);
    frame();
    EXPECT_LE(std::abs(slider().position.x), band);
    gyroscope(-glitch / 40);
    for (int k = 0; k < 200; ++k) frame();
    EXPECT_LT(slider().position.x * (glitch > 0 ? 1 : -1), band - 200);
  }
}

TEST_F(Panorama, NonFiniteReadingsLeaveThePanWhereItWas) {
  build(kPanoramaMd5, package(false));
  gyroscope(3);
  runMs(160);
  const double x = slider().position.x;
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    gyroscope(bad);
    frame();
    EXPECT_EQ(slider().position.x, x);
  }
  EXPECT_EQ(panned(std::numeric_limits<double>::quiet_NaN(), 1, movieWidth()), 0);
  EXPECT_EQ(panned(10, std::numeric_limits<double>::max(), movieWidth()), 10) << "a step that is not finite";
  EXPECT_EQ(panned(10, 1e300, movieWidth()), bandLimit(movieWidth()));
}

TEST_F(Panorama, WithoutAPlayerOrAMovieTheSliderStillPans) {
  struct Case {
    const char* what;
    bool movie;
    bool player;
    const char* line;
  };
  const Case cases[] = {
      {"no player", true, false, "ERROR: video player returned: "},
      {"no movie in the package", false, true, "ERROR: video not in the ad package: Beach.mp4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearLog();
    host::MissingVideo missing;
    const host::Platform previous = host::platform();
    if (!c.player) {
      host::Platform p = previous;
      p.video = &missing;
      host::install(p);
    }
    build(kPanoramaMd5, package(c.movie));
    host::install(previous);
    ASSERT_NE(movie(), nullptr);
    EXPECT_EQ(movie()->player != nullptr, c.player);
    EXPECT_TRUE(
        std::any_of(logLines().begin(), logLines().end(), [&](const std::string& l) { return l.starts_with(c.line); }));
    gyroscope(1);
    frame();
    EXPECT_DOUBLE_EQ(slider().position.x, 8);
    endAd();
  }
}

TEST_F(Panorama, TheMovieStartsAgainAtItsEnd) {
  build(kPanoramaMd5, package(true));
  ASSERT_NE(movie(), nullptr);
  ASSERT_NE(movie()->player, nullptr);
  // The colour left of the overlay, as seen frame by frame; the decoder runs on the wall clock.
  std::vector<size_t> seen;
  for (int k = 0; k < 300 && count("on complete") < 2; ++k) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::array<int, 4> p = pixel(60, 200);
    if (p[0] < 40 && p[1] < 40 && p[2] < 40) continue;  // nothing drawn yet
    const size_t c = testkit::nearestColour(p, kClipColours);
    if (seen.empty() || seen.back() != c) seen.push_back(c);
  }
  for (int k = 0; k < 60; ++k) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::array<int, 4> p = pixel(60, 200);
  seen.push_back(testkit::nearestColour(p, kClipColours));
  EXPECT_GE(count("on complete"), 2);
  EXPECT_EQ(count("onCompletion"), 0) << "the node's own callback is replaced";
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(std::vector<size_t>(seen.begin(), seen.begin() + 3), (std::vector<size_t>{0, 1, 0}))
      << "red, green, then red again from the start";
  EXPECT_TRUE(movie()->player->isPlaying());
}

}  // namespace
}  // namespace zt::panorama

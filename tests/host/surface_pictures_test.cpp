// The surface without depth draws the main screens as the surface with depth did: each
// screen is reached twice by the airport binary against the development backend, once on
// today's surface and once with --surface-depth (the old one), and the two screenshots may
// differ by at most 2/255 in any channel. llvmpipe's linear rasteriser, which a surface
// without depth would switch on, moves text edges far more than that. Each run is a child
// process on a fixed virtual clock (no settling on real time), so both see the same moment.
// Test thread only.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/devserver/backend.h"
#include "host/devserver/certificates.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kEpochMs = 1798538400000;  // a weekday noon

// Device pixels of a 540 x 960 phone: half the 1080 x 1920 scenarios' coordinates.
struct ScreenCase {
  const char* name;
  const char* steps;  // after the start-up; the screenshot follows
};

constexpr const char* kStartUp = "wait 7000\n";
constexpr const char* kSwipe = "drag 450 500 100 500 300\nwait 1500\n";

const ScreenCase kCases[] = {
    {"front", ""},  // the lead page over the strip of section cards
    {"board", "drag 450 500 100 500 300\nwait 3000\nexpect-log analytics: screen \"Departures\"\n"},
    {"settings", "tap 27 27\nwait 2500\n"},
    {"flight_open",
     "settle 5000\nwait 500\ntap 115 725\nwait 2000\nsettle 5000\nwait 1500\ntap 270 350\nwait 1500\ntap 270 379\n"
     "wait 6000\nexpect-log analytics: screen \"My flight\"\n"},  // a departure added from the board
    {"terminal_map", nullptr},                                    // built below: six swipes along the strip
};

std::string stepsOf(const ScreenCase& c) {
  if (c.steps) return c.steps;
  std::string s = "tap 525 700\nwait 4000\n";
  for (int i = 0; i < 6; ++i) s += kSwipe;
  return s + "wait 2000\ntap 150 155\nwait 1500\ntap 459 285\nwait 1500\nexpect-tree Terminal plan\n";
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

Picture readPicture(const fs::path& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (!data) return {};
  p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
  stbi_image_free(data);
  return p;
}

class SurfacePicturesCli : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zt-surface-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::string error;
    ASSERT_TRUE(zt::devserver::makeCertificates((dir_ / "certs").string(), certs_, error)) << error;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One run of the app on a fresh backend and documents, ending in a screenshot.
  Picture shoot(bool surfaceDepth) {
    const std::string tag = surfaceDepth ? "depth" : "plain";
    const fs::path docs = dir_ / ("docs-" + tag);
    fs::create_directories(docs);
    std::ofstream(docs / "settings.json") << R"({"tutorialPassed": 1, "language": "eng"})";
    const fs::path shot = dir_ / (tag + ".png");
    std::ofstream(dir_ / (tag + ".txt")) << kStartUp << stepsOf(GetParam()) << "screenshot " << shot.string() << "\n";
    zt::devserver::BackendOptions options;
    options.dataDir = (fs::path(ZT_AIRPORT_BINARY).parent_path() / "resources").string();
    options.epochMs = kEpochMs;
    options.certFile = certs_.serverCert;
    options.keyFile = certs_.serverKey;
    zt::devserver::Backend backend(options);
    EXPECT_TRUE(backend.ok()) << backend.error();
    std::vector<std::string> args = {
        "--headless",      "--device",    "540x960",     "--script",        (dir_ / (tag + ".txt")).string(),
        "--documents",     docs.string(), "--base-url",  backend.baseUrl(), "--ad-server",
        backend.baseUrl(), "--ca-file",   certs_.caCert, "--epoch",         std::to_string(kEpochMs)};
    if (surfaceDepth) args.emplace_back("--surface-depth");
    const zt::testkit::ProgramRun run = zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_, args, {{"TZ", "EET-2"}});
    EXPECT_EQ(run.status, 0) << run.output;
    return readPicture(shot);
  }

  fs::path dir_;
  zt::devserver::CertificateSet certs_;
};

TEST_P(SurfacePicturesCli, ScreenMatchesTheSurfaceWithDepth) {
  const Picture before = shoot(true), now = shoot(false);
  ASSERT_EQ(before.width, 540);
  ASSERT_EQ(before.height, 960);
  ASSERT_EQ(now.width, before.width);
  ASSERT_EQ(now.height, before.height);
  int worst = 0;
  size_t worstAt = 0, off = 0;
  for (size_t i = 0; i < now.rgb.size(); ++i) {
    const int d = std::abs(int{now.rgb[i]} - int{before.rgb[i]});
    if (d > 2) ++off;
    if (d > worst) {
      worst = d;
      worstAt = i / 3;
    }
  }
  // A screen that did not draw would match itself: the picture must hold the screen.
  const auto [lo, hi] = std::minmax_element(before.rgb.begin(), before.rgb.end());
  EXPECT_GT(int{*hi} - int{*lo}, 64) << "the screenshot is nearly one colour";
  EXPECT_LE(worst, 2) << off << " channel values differ by more than 2; the most, " << worst << ", at x "
                      << worstAt % 540 << " y " << worstAt / 540;
}

INSTANTIATE_TEST_SUITE_P(, SurfacePicturesCli, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace

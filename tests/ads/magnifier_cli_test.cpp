// The two magnifier ads through the one-template harness (`airport --headless --ad`) on
// their generated sample packages at 480 x 854: each one's screenshot at rest where every
// template's goes, and one with the glass led to the lower left by a finger, the lens's
// place having moved between them. The runs are child processes. Test thread only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/magnifier.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::Shot;

class MagnifierCli : public zt::adtest::AdCliTest {};

TEST_F(MagnifierCli, AtRestAndLedByAFinger) {
  for (const std::string md5 : {zt::magnifier::kMagnifierMd5, zt::magnifier::kWatchMagnifierMd5}) {
    SCOPED_TRACE(md5);
    const std::string package = zt::adtest::samplePackage(md5);
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    const std::string rest = zt::testkit::adScreenshotPath(md5);
    const std::string led = rest.substr(0, rest.size() - 4) + "_drag.png";
    fs::remove(rest);
    fs::remove(led);
    // The finger holds still at the lower left while the glass eases to it.
    std::ofstream(dir_ / "script.txt") << "wait 800\nscreenshot " << rest
                                       << "\nexpect-no-log ERROR\npress 120 560\nwait 50\nmove 110 560\nwait 1500\n"
                                          "screenshot "
                                       << led << "\nrelease 110 560\nad-end\n";
    const zt::testkit::ProgramRun run = zt::testkit::runProgram(
        ZT_AIRPORT_BINARY, dir_,
        {"--headless", "--ad", (zt::adtest::sampleAds() / "ads" / package).string(), "--device", "480x854", "--script",
         "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("template ads/" + md5), std::string::npos) << run.output;
    const Shot a(rest), b(led);
    ASSERT_EQ(a.width(), 480);
    ASSERT_EQ(b.width(), 480);
    int changed = 0;
    for (int y = 0; y < 854; y += 2)
      for (int x = 0; x < 480; x += 2) {
        const auto p = a.at(x, y), q = b.at(x, y);
        changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ? 1 : 0;
      }
    EXPECT_GT(changed, 1000) << "the lens has moved to the finger";
    // The logo strip's red at the bottom edge.
    EXPECT_TRUE(zt::adtest::nearRgb(a.at(240, 850), {0xE6, 0x39, 0x46}, 40));
  }
}

}  // namespace

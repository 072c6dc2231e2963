// The throw games through the one-template harness (`airport --headless --ad`) on the
// generated sample packages at 480 x 854: each member's screenshot at rest once the hint has
// gone, and one in play while the ball is aimed (the ghost balls drawn), then the host's end
// of the ad. Each run is a child process. Test thread only.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "ads/throw_game.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::nearRgb;
using zt::adtest::Shot;

class ThrowGameCli : public zt::adtest::AdCliTest {};

TEST_F(ThrowGameCli, EachMemberAtRestThenAimed) {
  struct Case {
    const char* md5;
    std::array<int, 2> ball;  // the ball's centre on the screen
    std::array<int, 2> drag;  // where the aiming finger ends
    std::array<int, 3> ballColour;
    std::array<int, 2> target;  // a point of the goal or the basket
    std::array<int, 3> targetColour;
    const char* releaseLog;
  };
  const Case cases[] = {
      {zt::throwgame::kPenaltyMd5,
       {240, 627},
       {284, 667},
       {255, 255, 255},
       {90, 367},
       {0xF1, 0xFA, 0xEE},
       "ball.relativeRelease2("},
      {zt::throwgame::kBasketballMd5,
       {93, 757},
       {96, 587},
       {0xF4, 0xA2, 0x61},
       {380, 275},
       {0xE9, 0xC4, 0x6A},
       "ball.relativeRelease("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.md5);
    const std::string package = zt::adtest::samplePackage(c.md5, "standard");
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    const std::string rest = zt::testkit::adScreenshotPath(c.md5);
    const std::string play = rest.substr(0, rest.size() - 4) + "_play.png";
    fs::remove(rest);
    fs::remove(play);
    std::ofstream(dir_ / "script.txt") << "wait 4700\n"
                                       << "screenshot " << rest << "\n"
                                       << "expect-no-log ERROR\n"
                                       << "press " << c.ball[0] << " " << c.ball[1] << "\n"
                                       << "move " << c.drag[0] << " " << c.drag[1] << "\n"
                                       << "wait 100\n"
                                       << "screenshot " << play << "\n"
                                       << "release " << c.drag[0] << " " << c.drag[1] << "\n"
                                       << "wait 300\n"
                                       << "expect-log " << c.releaseLog << "\n"
                                       << "ad-end\n";
    const zt::testkit::ProgramRun run = zt::testkit::runProgram(
        ZT_AIRPORT_BINARY, dir_,
        {"--headless", "--ad", (zt::adtest::sampleAds() / "ads" / package).string(), "--device", "480x854", "--script",
         "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(run.status, 0) << run.output;
    const Shot atRest(rest);
    // Off the overlay's centre, inside the ball's border.
    EXPECT_TRUE(nearRgb(atRest.at(c.ball[0] + 20, c.ball[1]), c.ballColour, 12)) << rest;
    EXPECT_TRUE(nearRgb(atRest.at(c.target[0], c.target[1]), c.targetColour, 12)) << rest;
    // Aimed, the ball still waits at its spot.
    EXPECT_TRUE(nearRgb(Shot(play).at(c.ball[0] + 20, c.ball[1]), c.ballColour, 12)) << play;
  }
}

}  // namespace

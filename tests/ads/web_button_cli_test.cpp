// The web button ads through the one-template harness (`airport --headless --ad`) on the
// generated sample packages at 480 x 854: each template's screenshot at rest and one with its
// in-ad web page open after a tap on the button, the web view's bounds and address, and the
// host's end of the ad hiding it. Each run is a child process. Test thread only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/web_button.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::adtest::nearRgb;
using zt::adtest::Shot;

// The button's colour in the samples (tools/sample_ads/display_samples.cpp).
constexpr zt::adtest::Rgb kButton{0x2A, 0x9D, 0x8F};
constexpr zt::adtest::Rgb kWhite{255, 255, 255};

class WebButtonCli : public zt::adtest::AdCliTest {};

TEST_F(WebButtonCli, EachTemplateAtRestAndWithItsPageOpen) {
  struct Case {
    const char* md5;
    const char* variant;
    int buttonY;  // the button's centre on the screen, from the top
  };
  for (const Case& c :
       {Case{zt::webbutton::kPanningMd5, "bg-960", 427 + 71}, Case{zt::webbutton::kStillMd5, "standard", 427 + 339}}) {
    SCOPED_TRACE(c.md5);
    const std::string package = zt::adtest::samplePackage(c.md5, c.variant);
    ASSERT_FALSE(package.empty()) << "not in the generated samples";
    const std::string rest = zt::testkit::adScreenshotPath(c.md5);
    std::string open = rest;
    open.replace(open.size() - 4, 4, "_web.png");
    fs::remove(rest);
    fs::remove(open);
    // At 2000 ms the button has grown in and its pulse still waits, at scale 1.
    std::ofstream(dir_ / "script.txt") << "wait 2000\n"
                                       << "screenshot " << rest << "\n"
                                       << "expect-tree webside\n"
                                       << "expect-no-log ERROR\n"
                                       << "tap 240 " << c.buttonY << "\n"
                                       << "wait 700\n"
                                       << "screenshot " << open << "\n"
                                       << "expect-log webview 1: bounds 0 100 480 754\n"
                                       << "expect-log webview 1: open \"http://127.0.0.1:8080/web-button\"\n"
                                       << "expect-log webview 1: show\n"
                                       << "ad-end\n"
                                       << "expect-log ----------- DEACTIVATE\n"
                                       << "expect-log webview 1: hide\n";
    const zt::testkit::ProgramRun run = zt::testkit::runProgram(
        ZT_AIRPORT_BINARY, dir_,
        {"--headless", "--ad", (zt::adtest::sampleAds() / "ads" / package).string(), "--device", "480x854", "--script",
         "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
    EXPECT_EQ(run.status, 0) << run.output;
    const Shot atRest(rest), withPage(open);
    // Inside the button's border, off its label; the page's white beside it only when open.
    EXPECT_TRUE(nearRgb(atRest.at(150, c.buttonY - 32), kButton, 14)) << rest;
    EXPECT_FALSE(nearRgb(atRest.at(20, 400), kWhite, 40)) << rest;
    EXPECT_TRUE(nearRgb(withPage.at(20, 400), kWhite, 6)) << open;
    EXPECT_TRUE(nearRgb(withPage.at(150, c.buttonY - 32), kButton, 40)) << "drawn over the page: " << open;
  }
}

}  // namespace

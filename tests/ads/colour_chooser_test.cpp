// The colour chooser ad built in-process from a package made here: the press sequences on its
// swatches (overlays, selection shadow and glow after each, presses in the middle of a fade
// seeing neither shown nor hidden), the press that takes the gesture for the ad, and its loops;
// and, through the one-template harness on the generated sample, its screenshots at rest and
// after a colour was chosen.
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "ads/colour_chooser.h"
#include "framework/adkit/pointer_steal.h"
#include "tests/ads/ad_cli_kit.h"
#include "tests/ads/card_stack_fixture.h"
#include "tests/testkit/run_program.h"

namespace zt::colours {
namespace {

using cards::deck_test::png;
using testkit::ZipEntry;

constexpr double kSwatchY = 427 + 190 + 47;  // the footer 380 high

std::vector<ZipEntry> package() {
  std::vector<ZipEntry> e{png("bg.jpg", 560, 854, 127, 140, 141),   png("lip_default.png", 300, 160, 216, 195, 165),
                          png("footer.png", 480, 380, 29, 53, 87),  png("palette_shadow.png", 400, 110, 44, 62, 80),
                          png("glow.png", 130, 130, 255, 255, 255), png("button_shadow.png", 110, 110, 0, 0, 0),
                          png("lip_1.png", 300, 160, 230, 57, 70),  png("lip_2.png", 300, 160, 142, 68, 173),
                          png("lip_3.png", 300, 160, 244, 162, 97)};
  for (int k = 1; k <= 3; ++k)
    e.push_back(png("palette_" + std::to_string(k) + ".png", 100, 100, uint8_t(60 * k), 90, 90));
  return e;
}

class ColourChooser : public cards::deck_test::CardStack {
 protected:
  void SetUp() override {
    CardStack::SetUp();
    registerColourChooserAd();
  }
  object& overlay(int k) { return *root_->children.at(0)->children.at(1)->children.at(static_cast<size_t>(k - 1)); }
  object& footer() { return *root_->children.at(1); }
  object& glow() { return *footer().children.at(2); }
  object& shadow() { return *footer().children.back(); }
  // Hidden nodes still step their own tweens and take touches: long runs skip drawing the
  // backdrop and the footer's big pictures.
  void hideBackdrop() {
    root_->children.at(0)->children.at(0)->visible = false;
    footer().children.at(0)->visible = false;
    footer().children.at(1)->visible = false;
  }
};

TEST_F(ColourChooser, PressSequencesOnTheSwatches) {
  struct Press {
    int swatch;  // 0: a press above the footer, on no swatch
    double waitMs;
  };
  struct Case {
    const char* what;
    std::vector<Press> presses;
    std::array<double, 4> overlays;  // colours 1 to 3, then the default
    double shadowAlpha, shadowX, glowX;
  };
  const Case cases[] = {
      {"first press on 3: colour 3 in, the shadow under it", {{3, 1100}}, {0, 0, 1, 0}, 1, 120, 120},
      {"second press on 3: back to the default", {{3, 1100}, {3, 1100}}, {0, 0, 0, 1}, 0, 120, 120},
      {"1 while 3 shows: colour 1 in, the shadow moves", {{3, 1100}, {1, 1100}}, {1, 0, 0, 0}, 1, -120, -120},
      {"3 again while 3 fades in: the default comes back", {{3, 400}, {3, 1100}}, {0, 0, 0, 1}, 1, 120, 120},
      // Neither overlay is exactly 1 mid-fade, so none is faded out: both colours end shown.
      {"1 while 3 fades in: two colours stay shown", {{3, 400}, {1, 1100}}, {1, 0, 1, 0}, 1, -120, -120},
      {"a press off the swatches does nothing", {{0, 1100}}, {0, 0, 0, 1}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(build(kColourChooserMd5, package()));
    hideBackdrop();
    for (const Press& p : c.presses) {
      tapAt(p.swatch == 0 ? 240 : 240 + (p.swatch - 2) * 120.0, p.swatch == 0 ? 300 : kSwatchY);
      runMs(p.waitMs);
    }
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(overlay(k).alpha, c.overlays[static_cast<size_t>(k - 1)]) << "overlay " << k;
    EXPECT_EQ(shadow().alpha, c.shadowAlpha);
    EXPECT_EQ(shadow().position.x, c.shadowX);
    EXPECT_EQ(glow().position.x, c.glowX);
  }
}

TEST_F(ColourChooser, APressOnASwatchTakesTheGestureForTheAd) {
  ASSERT_TRUE(build(kColourChooserMd5, package()));
  struct Case {
    double x, y;
    bool steals;
  };
  for (const Case& c : {Case{360, kSwatchY, true}, Case{240 + 50, kSwatchY - 50, true}, Case{240, 300, false},
                        Case{240 + 60, kSwatchY, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    press(c.x, c.y);
    EXPECT_EQ(adkit::isPointerStealer(*root_), c.steals);
    release(c.x, c.y);
    frame();
    EXPECT_FALSE(adkit::isPointerStealer(*root_)) << "forgotten at the gesture's end";
  }
}

TEST_F(ColourChooser, TheGlowTurnsEveryTwoSecondsAndTheBackdropDrifts) {
  ASSERT_TRUE(build(kColourChooserMd5, package()));
  const double t0 = now();
  object& drift = *root_->children.at(0);
  EXPECT_EQ(glow().alpha, 1) << "the first lap starts at once";
  EXPECT_EQ(glow().position.x, 0);
  EXPECT_EQ(root_->children.at(0)->children.at(0)->position.x, -35);
  EXPECT_EQ(overlay(1).position.x, -30);
  EXPECT_EQ(overlay(1).position.y, -57);
  hideBackdrop();
  runMs(1000 - (now() - t0) - 8);
  EXPECT_NEAR(glow().rotate.z, 3.14159265, 0.15) << "half a turn at 1 s";
  runMs(1950 - (now() - t0));
  EXPECT_NEAR(glow().rotate.z, 2 * 3.14159265, 0.03);
  runMs(80);
  EXPECT_LT(glow().rotate.z, 0.05) << "the next lap from 0";
  EXPECT_EQ(glow().alpha, 1);
  EXPECT_TRUE(logged("postActivate"));
  drift.visible = false;  // its own tweens still step
  runMs(8000 - (now() - t0) - 8);
  EXPECT_NEAR(drift.position.x, -15, 0.01) << "the first leg goes to -15";
  runMs(16000 - (now() - t0) - 8);
  EXPECT_NEAR(drift.position.x, 15, 0.01);
}

class ColourChooserCli : public adtest::AdCliTest {};

TEST_F(ColourChooserCli, AtRestAndAfterAColourWasChosen) {
  const std::string pkg = adtest::samplePackage(kColourChooserMd5);
  ASSERT_FALSE(pkg.empty()) << "not in the generated samples";
  const std::string rest = testkit::adScreenshotPath(kColourChooserMd5);
  std::string chosen = rest;
  chosen.replace(chosen.size() - 4, 4, "_colour.png");
  std::filesystem::remove(rest);
  std::filesystem::remove(chosen);
  // The footer 380 high puts the swatches at y 664; swatch 1 at x 120.
  std::ofstream(dir_ / "script.txt") << "wait 500\n"
                                     << "screenshot " << rest << "\n"
                                     << "expect-no-log ERROR\n"
                                     << "tap 120 664\n"
                                     << "wait 1200\n"
                                     << "screenshot " << chosen << "\n"
                                     << "expect-log postActivate\n";
  const testkit::ProgramRun run =
      testkit::runProgram(ZT_AIRPORT_BINARY, dir_,
                          {"--headless", "--ad", (adtest::sampleAds() / "ads" / pkg).string(), "--device", "480x854",
                           "--script", "script.txt", "--documents", "docs", "--epoch", "1700000000000"});
  ASSERT_EQ(run.status, 0) << run.output;
  // Inside the lips overlay, off its label: the default colour at rest, colour 1 after the
  // press. The overlays are 300 x 160 around (230, 423) and drift 15 at most.
  const adtest::Shot atRest(rest), after(chosen);
  EXPECT_TRUE(adtest::nearRgb(atRest.at(110, 355), {0xD8, 0xC3, 0xA5}, 14)) << rest;
  EXPECT_TRUE(adtest::nearRgb(after.at(110, 355), {0xE6, 0x39, 0x46}, 14)) << chosen;
}

}  // namespace
}  // namespace zt::colours

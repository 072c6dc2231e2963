// The hints tutorial's cards on the screen: on both phone sizes, every frame of every card
// thrown off the stack (next page) and brought back to it (previous page) shows the card's
// turned picture wholly inside the screen, while the throw keeps its turn, path and fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "framework/core/globals.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/magazine_tutorial.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

class TutorialCards : public testkit::FrameworkTest {
 protected:
  void TearDown() override {
    shell.reset();
    fs::remove(settingsFile());
    FrameworkTest::TearDown();
  }
  fs::path settingsFile() { return fs::path(host().options().documentsRoot) / "settings.json"; }
  // The shell with the tutorial at its first hint page (a language is stored).
  hint_step& open() {
    fs::create_directories(settingsFile().parent_path());
    std::ofstream(settingsFile()) << R"({"language":"eng"})";
    shell = magazine::create();
    shell->setLanguage("eng", false);
    openScene(shell);
    frame();
    shell->createInstructions({});
    frame();
    runMs(500);
    return *dynamic_cast<hint_step*>(shell->instructions->tutorials[1].get());
  }
  // How far the card's turned picture reaches past the screen's edges (0 when inside); a
  // card that draws nothing (hidden, transparent or at scale 0) reaches nowhere.
  static double overhang(const quad& card) {
    if (!card.visible || card.alpha <= 0 || card.scale.x <= 0) return 0;
    const double cx = card.absolutex(), cy = card.absolutey();
    const double hw = card.size.width * card.scale.x / 2, hh = card.size.height * card.scale.y / 2;
    const double c = std::cos(card.rotate.z), s = std::sin(card.rotate.z);
    double worst = 0;
    for (const double sx : {-1.0, 1.0})
      for (const double sy : {-1.0, 1.0}) {
        const double x = cx + sx * hw * c - sy * hh * s, y = cy + sx * hw * s + sy * hh * c;
        worst = std::max({worst, std::fabs(x) - screenWidth / 2, std::fabs(y) - screenHeight / 2});
      }
    return worst;
  }
  // Runs the page change's frames, the worst overhang of `card` among them.
  double worstOverFrames(const quad& card) {
    double worst = 0;
    for (double t = 0; t < 1000; t += 16) {
      frame();
      worst = std::max(worst, overhang(card));
    }
    return worst;
  }

  std::shared_ptr<magazine> shell;
};

TEST_F(TutorialCards, ThrownAndReturningCardsStayWhollyOnTheScreenInEveryFrame) {
  // Every card on the small phone; on the large one, whose frames cost five times as much,
  // the first card's throw and return.
  struct Device {
    int w, h, cards;
  };
  for (const Device d : {Device{480, 854, hint_step::kPages - 1}, Device{1080, 1920, 1}}) {
    SCOPED_TRACE(std::to_string(d.w) + "x" + std::to_string(d.h));
    useDevice(d.w, d.h);
    hint_step& h = open();
    for (int page = 1; page <= d.cards; ++page) {
      SCOPED_TRACE("thrown card " + std::to_string(page));
      const quad& card = *h.pages.at(static_cast<size_t>(page))->card;
      EXPECT_DOUBLE_EQ(overhang(card), 0) << "on the screen before the throw";
      h.swipeRight(0.5);
      ASSERT_EQ(h.currentPage, page + 1);
      EXPECT_LE(worstOverFrames(card), 1e-6);
      // The throw itself is kept: turned a quarter, at its corner, faded and hidden.
      EXPECT_NEAR(card.rotate.z, std::numbers::pi / 2, 1e-9);
      EXPECT_NEAR(card.x(), -screenWidth / 1.5, 1e-9);
      EXPECT_NEAR(card.y(), screenHeight / 2 + 150, 1e-9);
      EXPECT_FALSE(card.visible);
    }
    for (int page = d.cards; page >= 1; --page) {
      SCOPED_TRACE("returning card " + std::to_string(page));
      const quad& card = *h.pages.at(static_cast<size_t>(page))->card;
      h.swipeLeft(0.5);
      ASSERT_EQ(h.currentPage, page);
      EXPECT_LE(worstOverFrames(card), 1e-6);
      EXPECT_NEAR(card.x(), 0, 1e-9);
      EXPECT_NEAR(card.y(), h.topCardY(), 1e-9);
      EXPECT_NEAR(card.scale.x, 1, 1e-9) << "back at full size on top of the stack";
      EXPECT_DOUBLE_EQ(card.alpha, 1);
    }
    shell.reset();
  }
}

// Frames of a throw and of a return, to look at: the card shrinks toward its corner and
// comes back from it, never cut by the screen's edge.
TEST_F(TutorialCards, ScreenshotsOfAThrowAndAReturn) {
  useDevice(480, 854);
  hint_step& h = open();
  const quad& card = *h.pages[1]->card;
  h.swipeRight(0.5);
  for (const int ms : {160, 320}) {
    runMs(160);
    saveScreenshot("tutorial_card_thrown_" + std::to_string(ms) + ".png");
    EXPECT_EQ(overhang(card), 0);
  }
  runMs(1000);
  h.swipeLeft(0.5);
  runMs(320);
  saveScreenshot("tutorial_card_returning_320.png");
  EXPECT_EQ(overhang(card), 0);
}

}  // namespace
}  // namespace zt

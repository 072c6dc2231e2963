// The main screens drawn with the renderer's shortcuts and without them (the switch in
// framework/core/draw_path.h), over the development backend: the strip under the lead page,
// the settings screen, a board, my flight, the food directory and the terminal map over a
// board come out within one level per channel of each other; and the lead page's cache is
// not drawn again at rest, but is in the frame after its content changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/draw_path.h"
#include "framework/core/scene.h"
#include "framework/draw/fbo_object.h"
#include "framework/widgets/carousel_vertical.h"
#include "magazine/flights/articlepage_lead.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/terminal_map.h"
#include "tests/magazine/flights/flight_pages_fixture.h"
#include "tests/testkit/draw_path_guard.h"

namespace zt {
namespace {

using SwitchGuard = testkit::DrawPathGuard;

class DrawPathScreens : public testkit::FlightPagesTest {
 protected:
  // The same moment drawn both ways: the director's frame without the clock moving on, so
  // nothing steps further between the two pictures.
  void expectSamePixels(const std::string& screen) {
    draw_path::setEnabled(false);
    scene::instance().draw();
    scene::instance().draw();
    const std::vector<uint8_t> plain = surfacePixels();
    draw_path::setEnabled(true);
    for (int i = 0; i < 3; ++i) scene::instance().draw();
    const std::vector<uint8_t> shortcut = surfacePixels();
    ASSERT_EQ(plain.size(), shortcut.size());
    int worst = 0;
    size_t differing = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
      if (i % 4 == 3) continue;  // the screen shows no alpha
      const int d = std::abs(int(plain[i]) - int(shortcut[i]));
      worst = std::max(worst, d);
      if (d > 1) ++differing;
    }
    EXPECT_LE(worst, 1) << screen << ": " << differing << " channels differ by more than one level";
  }
  SwitchGuard guard;
};

TEST_F(DrawPathScreens, EveryMainScreenLooksTheSameWithAndWithoutTheShortcuts) {
  buildView(testkit::boardRecord("departures", 5));
  stepFor(2500);
  expectSamePixels("the strip under the lead page");

  shell->settingsstack->moveto(0);
  stepFor(2500);
  expectSamePixels("the settings screen");
  shell->settingsstack->moveto(1);
  stepFor(2500);

  enterSection(sections::kMyFlight);
  stepFor(1500);
  expectSamePixels("my flight");
  enterSection(sections::kFood);
  stepFor(1500);
  expectSamePixels("the food directory");
  enterSection(sections::kDepartures);
  stepFor(1500);
  expectSamePixels("the departures board");

  shell->showMap(OverlayLink{.mapIndex = nullptr});
  stepFor(3000);
  ASSERT_NE(shell->terminalMap(), nullptr);
  expectSamePixels("the terminal map over the board");

  // The map's clip cache at rest is not drawn again; a pan shows in the next frame.
  fbo_object& mask = *shell->terminalMap()->mask;
  for (int i = 0; i < 5; ++i) frame();
  const uint64_t drawn = mask.refreshesDrawn();
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(mask.refreshesDrawn(), drawn) << "the plan at rest";
  shell->terminalMap()->inner->position = vec3{shell->terminalMap()->inner->position.x + 40, 0, 0};
  frame();
  EXPECT_EQ(mask.refreshesDrawn(), drawn + 1) << "the plan moved";
  expectSamePixels("the terminal map after a pan");
}

TEST_F(DrawPathScreens, TheLeadPagesCacheIsDrawnAgainOnlyAfterItsContentChanged) {
  // The page's clock redraws it once a minute: a start on a whole minute keeps that tick
  // a minute away from the frames at rest.
  pin(testkit::kMorningMs, testkit::kZone, "11:05");
  buildView();
  stepFor(2500);
  auto* lead = dynamic_cast<articlepage_lead*>(shell->builtLeadPage());
  ASSERT_NE(lead, nullptr);
  std::shared_ptr<fbo_object> cache = lead->fboparent.lock();
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->updateInterval, 0) << "the lead page refreshes on every frame at home";
  // The emergency ticker scrolls and the background pans on every frame; with the ticker
  // gone and the pan stopped where it was, the page is at rest.
  lead->emergencyText(std::nullopt);
  lead->background->anim.stop();
  for (int i = 0; i < 5; ++i) frame();
  const uint64_t drawn = cache->refreshesDrawn();
  const uint64_t unchanged = cache->refreshesUnchanged();
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(cache->refreshesDrawn(), drawn) << "at rest the page was not drawn into its cache";
  EXPECT_GE(cache->refreshesUnchanged(), unchanged + 20) << "yet a refresh came every frame";

  // A notice arrives: the very next frame shows the page drawn anew with its ticker.
  const std::vector<uint8_t> before = surfacePixels();
  lead->emergencyText(std::string("Gate G3 is closed"));
  frame();
  EXPECT_GE(cache->refreshesDrawn(), drawn + 1);
  EXPECT_NE(surfacePixels(), before) << "the ticker shows in the next frame";
  expectSamePixels("the lead page with its ticker");
}

}  // namespace
}  // namespace zt

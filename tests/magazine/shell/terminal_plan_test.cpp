// The terminal plan as a passenger meets it, with the fallback places feed that ships:
// opened at any gate, belt or place of the feed, the pin on the screen points into the box
// that the plan draws for it; opened without a key, a tap on a drawn box names that place.
// The boxes come from plan_places.json, which the art generator writes beside the plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/draw/html_text.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/scrollable.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/terminal_map.h"
#include "platform/platform.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

struct Box {
  std::string key;
  double x = 0, y = 0, w = 0, h = 0;
  std::array<int, 3> fill{};
};

std::vector<Box> planBoxes() {
  std::ifstream in(std::filesystem::path(ZT_ART_DIR) / "plan_places.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  std::vector<Box> boxes;
  if (!doc.is_object()) return boxes;
  for (const auto& [key, place] : doc["places"].items()) {
    const nlohmann::json& b = place["box"];
    const std::string hex = place["fill"].get<std::string>();
    Box box{key, b[0], b[1], b[2], b[3], {}};
    for (size_t i = 0; i < 3; ++i) box.fill[i] = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16);
    boxes.push_back(box);
  }
  return boxes;
}

class TerminalPlan : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    boxes = planBoxes();
    ASSERT_FALSE(boxes.empty()) << "no boxes in plan_places.json";
    host::platform().files->removeDocument("maps.json");  // the shipped copy, in its own key order
    shell = magazine::create();
    openScene(shell);
    page_kit::for_tests::useTexts(*shell, shell->languageTable("eng"));
    shell->showcontent();
    runMs(100);
    feed_store::for_tests::setContent(shell->maps, jsonfile::open("maps.json").json);
    feed_store::for_tests::setContent(shell->articles, jsonfile::open("articles_en.json").json);
  }

  terminal_map& open(nlohmann::json mapIndex) {
    shell->showMap(OverlayLink{.mapIndex = std::move(mapIndex)});
    EXPECT_NE(shell->terminalMap(), nullptr);
    return *shell->terminalMap();
  }

  // Runs frames until the plan rests (taps are ignored while it moves).
  void settle(const terminal_map& map) {
    for (int i = 0; i < 400 && map.scroll->instance->moving; ++i) frame();
    ASSERT_FALSE(map.scroll->instance->moving);
  }

  // The screen point of a point of the plan picture, as the plan stands now.
  static std::pair<double, double> onScreen(const terminal_map& map, double px, double py) {
    const double z = map.zoom;
    const double cx = screenWidth / 2 + map.scroll->instance->position.x + map.inner->position.x + map.plan->x() * z;
    const double cy = screenHeight / 2 + map.scroll->instance->position.y + map.inner->position.y + map.plan->y() * z;
    return {cx + (px - map.plan->width() / 2) * z, cy + (py - map.plan->height() / 2) * z};
  }
  static std::pair<double, double> onPlan(const terminal_map& map, double sx, double sy) {
    const auto [ox, oy] = onScreen(map, 0, 0);
    return {(sx - ox) / map.zoom, (sy - oy) / map.zoom};
  }

  std::array<int, 3> rgb(const std::vector<uint8_t>& pixels, double x, double y) const {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(screenWidth) + static_cast<size_t>(x)) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
  }
  static int distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  }

  std::vector<Box> boxes;
  std::shared_ptr<magazine> shell;
};

// The pin's own orange, found nowhere else on the plan.
constexpr std::array<int, 3> kPinColour = {0xF2, 0x65, 0x28};

TEST_F(TerminalPlan, EveryPlaceOfTheFeedHasThePinPointIntoItsDrawnBox) {
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.key);
    terminal_map& map = open(box.key);
    ASSERT_TRUE(map.pin) << "the feed holds the key";
    // The zoom hint's time passes at once; then the plan comes to rest within its limits.
    advanceMs(3000);
    settle(map);
    ASSERT_FALSE(map.hint) << "the zoom hint is gone";
    const std::vector<uint8_t> pixels = surfacePixels();
    // The pin's tip: the lowest row of its orange, in the middle of its columns.
    int count = 0, tipY = -1;
    double sumX = 0;
    for (int y = 0; y < static_cast<int>(screenHeight); ++y)
      for (int x = 0; x < static_cast<int>(screenWidth); ++x)
        if (distance(rgb(pixels, x, y), kPinColour) < 40) {
          ++count;
          sumX += x;
          tipY = y;
        }
    ASSERT_GT(count, 200) << "no pin on the screen";
    const auto [px, py] = onPlan(map, sumX / count + 0.5, tipY + 1);
    EXPECT_TRUE(px > box.x && px < box.x + box.w && py > box.y && py < box.y + box.h)
        << "the pin points at (" << px << ", " << py << ") of the plan, the box is at (" << box.x << ", " << box.y
        << ") " << box.w << " x " << box.h;
    // And the box is drawn there: its colour inside each corner.
    for (const auto& [cx, cy] :
         {std::pair{box.x + 8, box.y + 8}, std::pair{box.x + box.w - 8, box.y + 8},
          std::pair{box.x + 8, box.y + box.h - 8}, std::pair{box.x + box.w - 8, box.y + box.h - 8}}) {
      const auto [sx, sy] = onScreen(map, cx, cy);
      EXPECT_LT(distance(rgb(pixels, sx, sy), box.fill), 40) << "the box's corner at (" << cx << ", " << cy << ")";
    }
    EXPECT_TRUE(shell->closeOverlays());
    advanceMs(400);
    frame();
    ASSERT_EQ(shell->terminalMap(), nullptr);
  }
}

TEST_F(TerminalPlan, ATapOnADrawnBoxNamesItsPlace) {
  terminal_map& map = open(nullptr);
  ASSERT_TRUE(map.placesMode);
  settle(map);
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.key);
    // The box to the window's middle, as far as the plan's limits let it go.
    const auto [sx, sy] = onScreen(map, box.x + box.w / 2, box.y + box.h / 2);
    const scrollable& scroll = *map.scroll;
    const double tx = scroll.instance->position.x + screenWidth / 2 - sx;
    const double ty = scroll.instance->position.y + screenHeight / 2 - sy;
    map.scroll->movetox(std::clamp(tx, scroll.size.width - scroll.contentsize.width, 0.0), true);
    map.scroll->movetoy(std::clamp(ty, scroll.size.height - scroll.contentsize.height, 0.0), true);
    settle(map);
    const auto [x, y] = onScreen(map, box.x + box.w / 2, box.y + box.h / 2);
    ASSERT_LT(std::abs(x - screenWidth / 2), 225) << "inside the window";
    ASSERT_LT(std::abs(y - screenHeight / 2), screenHeight / 2 - 15);
    tapAt(x, y);
    advanceMs(400);  // the bubbles' fades
    frame();
    std::vector<std::string> shown;
    std::string name;
    for (const auto& p : map.places)
      if (p.bubble) {
        shown.push_back(p.key);
        for (const auto& c : p.bubble->children)
          if (auto* t = dynamic_cast<text_block*>(c.get())) name = t->string;
      }
    EXPECT_EQ(shown, std::vector<std::string>{box.key});
    const char kind = box.key[0];
    const std::string expected = kind == 'G'   ? "Gate " + box.key.substr(1)
                                 : kind == 'B' ? "Belt " + box.key.substr(1)
                                               : "";
    if (expected.empty()) {
      EXPECT_FALSE(name.empty()) << "an entry of the directory";
    } else {
      EXPECT_EQ(name, expected);
    }
  }
}

// For looking at: the whole plan as it opens without a key, and marked at a gate.
TEST_F(TerminalPlan, ScreenshotsOfThePlanAtRestAndAtAGate) {
  terminal_map& map = open(nullptr);
  advanceMs(3000);
  settle(map);
  saveScreenshot("terminal_plan_places.png");
  EXPECT_TRUE(shell->closeOverlays());
  advanceMs(400);
  frame();
  terminal_map& marked = open("G17");
  advanceMs(3000);
  settle(marked);
  saveScreenshot("terminal_plan_gate17.png");
}

}  // namespace
}  // namespace zt

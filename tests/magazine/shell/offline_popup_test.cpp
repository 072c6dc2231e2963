// The offline popup and the no-connection icon against no server: the texts and their
// places, the age line or the lower text group without it, the OK button's fade, presses
// kept from the content beneath, and a headless screenshot of the whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/draw/text.h"
#include "framework/widgets/focusable.h"
#include "tests/magazine/shell/feeds_fixture.h"

namespace zt {
namespace {

class OfflinePopup : public testkit::FeedsTest {
 protected:
  void useEnglishTexts() { page_kit::for_tests::useTexts(*shell, makeTextTable("eng")); }

  // The popup after the first failed cycle.
  object& lose() {
    shell->updateFeeds(magazine::cycle::full);
    EXPECT_TRUE(stepUntil([&] { return shell->errorpage() != nullptr; }, 5000));
    return *shell->errorpage();
  }

  static object* child(object& node, const std::string& identifier) {
    for (const auto& c : node.children)
      if (c->identifier == identifier) return c.get();
    return nullptr;
  }

  static std::vector<text*> texts(object& popup) {
    std::vector<text*> out;
    if (object* group = child(popup, "Error texts"))
      for (const auto& c : group->children)
        if (auto* t = dynamic_cast<text*>(c.get())) out.push_back(t);
    return out;
  }
};

TEST_F(OfflinePopup, ShowsTheAgeOfTheStoredBoardBelowItsTexts) {
  const double stamp = host().epochMs() - 3.5 * 3600000;
  storeDocument("departures.json", R"({"timestamp": ")" + std::to_string(static_cast<long long>(stamp)) +
                                       R"(", "departures": [{"id": 1}]})");
  build();
  useEnglishTexts();
  shell->showFeeds(true);
  object& popup = lose();
  EXPECT_EQ(popup.identifier, "Error page");
  EXPECT_EQ(shell->children.back().get(), shell->no_wifi().get());
  const std::vector<text*> lines = texts(popup);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]->content, "Network connection");
  EXPECT_EQ(lines[1]->content, "LOST!");
  EXPECT_EQ(lines[2]->content, "Application's content is");
  EXPECT_EQ(lines[3]->content, "4 hours old!");
  EXPECT_EQ(lines[0]->fontsize, 38);
  EXPECT_EQ(lines[1]->fontsize, 42);
  EXPECT_EQ(lines[3]->fontsize, 28);
  auto top = [](const text& t) { return t.position.y - t.size.height / 2; };
  auto bottom = [](const text& t) { return t.position.y + t.size.height / 2; };
  EXPECT_DOUBLE_EQ(top(*lines[0]), -150 + 60);  // 60 below the 300 high picture's top
  EXPECT_DOUBLE_EQ(top(*lines[1]), bottom(*lines[0]) - 5);
  EXPECT_DOUBLE_EQ(top(*lines[2]), bottom(*lines[1]) + 15);
  EXPECT_DOUBLE_EQ(top(*lines[3]), bottom(*lines[2]) - 5);
  EXPECT_EQ(child(popup, "Error texts")->position.y, 0);
}

TEST_F(OfflinePopup, WithoutAUsableTimestampTheTextsSitLowerAndNoAgeShows) {
  for (const char* board : {R"({"departures": [{"id": 1}]})", R"({"timestamp": "nan", "departures": [{"id": 1}]})"}) {
    SCOPED_TRACE(board);
    clearDocuments();
    storeDocument("departures.json", board);
    build();
    useEnglishTexts();
    shell->showFeeds(true);
    object& popup = lose();
    const std::vector<text*> lines = texts(popup);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(child(popup, "Error texts")->position.y, 70);
    for (const text* t : lines) EXPECT_EQ(t->content.find("nan"), std::string::npos);
    shell.reset();
  }
}

TEST_F(OfflinePopup, OkFadesItOutAndNothingBeneathTakesThePress) {
  build();
  bool beneath = false;
  auto under = shell->content->add(focusable::create("beneath"));
  under->click = [&](double, double) { beneath = true; };
  object& popup = lose();
  // A press elsewhere on the popup is held by it.
  press(100, 100);
  release(100, 100);
  frame();
  EXPECT_FALSE(beneath);
  EXPECT_EQ(shell->errorpage().get(), &popup);
  press(240, 427 + 96);
  release(240, 427 + 96);
  frame();
  EXPECT_FALSE(beneath);
  EXPECT_GT(popup.alpha, 0);
  EXPECT_GT(popup.anim.animations(), 0u);
  // A second press while it fades does not start the fade again.
  press(240, 427 + 96);
  release(240, 427 + 96);
  runMs(500);
  EXPECT_TRUE(shell->errorpage());
  runMs(150);
  EXPECT_FALSE(shell->errorpage());
  // The icon stays until a home download succeeds; the same loss shows no second popup.
  EXPECT_TRUE(shell->no_wifi());
  stepFor(11000);
  EXPECT_FALSE(shell->errorpage());
  EXPECT_TRUE(shell->no_wifi());
}

TEST_F(OfflinePopup, TheNoConnectionBadgeStandsBesideTheSettingsGearNotOverIt) {
  build();
  useEnglishTexts();
  lose();
  runMs(1200);
  ASSERT_TRUE(shell->no_wifi());
  // The badge's orange, counted over the gear's corner (48 units square at the top left)
  // and beside it.
  const auto orange = [](const std::array<int, 4>& px) {
    return px[0] > 200 && px[1] > 70 && px[1] < 140 && px[2] < 90;
  };
  int overGear = 0, beside = 0;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 140; ++x)
      if (orange(pixel(x, y))) ++(x < 48 && y < 48 ? overGear : beside);
  EXPECT_EQ(overGear, 0) << "the badge covers the gear";
  EXPECT_GT(beside, 400) << "the badge shows beside the gear";
}

TEST_F(OfflinePopup, ScreenshotAgainstNoServer) {
  const double stamp = host().epochMs() - 3.5 * 3600000;
  storeDocument("departures.json", R"({"timestamp": )" + std::to_string(static_cast<long long>(stamp)) +
                                       R"(, "departures": [{"id": 1}]})");
  build();
  useEnglishTexts();
  shell->showFeeds(true);
  lose();
  frame();
  const std::string path = testkit::testOutputPath("offline_popup.png");
  ASSERT_TRUE(host().screenshot(path));
  std::printf("screenshot: %s\n", path.c_str());
  // The icon's corner at (10, 10), its badge at the picture's right end (x 70 to 118 at
  // scale 0.3); the popup's picture lights the centre above the dimmed screen.
  const auto icon = pixel(10 + 84, 10 + 24);
  const auto corner = pixel(470, 844);
  const auto centre = pixel(240, 427 - 100);
  EXPECT_GT(std::max({icon[0], icon[1], icon[2]}), corner[0] + 40);
  EXPECT_GT(std::max({centre[0], centre[1], centre[2]}), corner[0] + 40);
}

}  // namespace
}  // namespace zt

// The shell root as a whole: its children and the members that exist before their time.
#include <gtest/gtest.h>

#include "magazine/shell/magazine.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

// Each test builds its own shell root: one inspects the children without opening a scene, the
// other opens the root and calls view operations while the start-up is still on its splash.
class Shell : public testkit::FrameworkTest {};

TEST_F(Shell, ItsChildrenStandInTheOrderTheyAreDrawn) {
  auto shell = magazine::create();
  // Stops the test here if there are fewer than five children, since the checks below index up to
  // 4; more are allowed.
  ASSERT_GE(shell->children.size(), 5u);
  EXPECT_EQ(shell->identifier, "magazine");
  EXPECT_EQ(shell->children[0], shell->loading());
  EXPECT_EQ(shell->children[2], shell->content);
  EXPECT_EQ(shell->content->identifier, "content container");
  EXPECT_EQ(shell->children[3], shell->splash);
  EXPECT_EQ(shell->splash->identifier, "splash container");
  EXPECT_EQ(shell->children[4], shell->alerts());
  EXPECT_EQ(shell->alerts()->identifier, "Alerts!");
  EXPECT_EQ(magazine::vibralength, 25);
}

TEST_F(Shell, AnOperationOfTheMagazineViewCalledBeforeTheViewExistsLogsAndDoesNothing) {
  auto shell = magazine::create();
  openScene(shell);
  shell->addMyFlight(nlohmann::json{{"id", 1}, {"direction", "D"}});
  shell->openAirline(nlohmann::json{{"airline", "BT"}});
  // One frame is far shorter than the splash, so the view still doesn't exist when the checks run.
  frame();
  EXPECT_TRUE(logged("magazine: addMyFlight before the magazine view exists"));
  EXPECT_TRUE(logged("magazine: openAirline before the magazine view exists"));
  // Beyond logging, the early calls must leave no flight or article behind in the shell's members.
  EXPECT_TRUE(shell->flight.is_null());
  EXPECT_FALSE(shell->openArticle.has_value());
}

}  // namespace
}  // namespace zt

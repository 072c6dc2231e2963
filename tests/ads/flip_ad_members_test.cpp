// The three flip ads told apart from the reference, built from packages made in the test:
// the learn-more member's call button, acting only while the back faces the viewer exactly;
// the shake member, held at its start until one shake after playback began (a broken reading
// never stops the trigger); and the crack member's single vibration and its sequence in order
// up to the logo that turns the ad both ways. Test thread only.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "framework/device/sensors2.h"
#include "framework/widgets/focusable.h"
#include "tests/ads/flip_ad_fixture.h"

namespace zt::flip::test {
namespace {

// Turns are compared with this value by EXPECT_EQ, so a finished turn must end on exactly this
// double and not merely near it.
constexpr double kPi = std::numbers::pi;

// Finds the nodes by their place among the children, afresh at each call, so the accessors work
// only after build(). A changed child order makes a cast throw or hands back the wrong node.
class FlipLearnMore : public FlipAd {
 protected:
  object& container() { return *root_->children.at(0); }
  object& front() { return *container().children.at(0); }
  object& back() { return *container().children.at(1); }
  object& learnGlow() { return *front().children.at(1); }
  focusable& learnMore() { return dynamic_cast<focusable&>(*front().children.at(2)); }
  focusable& close() { return dynamic_cast<focusable&>(*back().children.at(1)); }
  object& callGlow() { return *back().children.at(2); }
  focusable& call() { return dynamic_cast<focusable&>(*back().children.at(3)); }
  focusable& callScreen() { return dynamic_cast<focusable&>(*back().children.at(4)); }
};

TEST_F(FlipLearnMore, TheCallButtonOpensTheCallScreenOnlyWithTheBackExactlyFacing) {
  build(kLearnMoreMd5, learnMorePackage());
  EXPECT_EQ(container().identifier, "flippable container");
  EXPECT_FALSE(back().active);
  EXPECT_FALSE(callScreen().visible);

  tapAt(learnMore());
  EXPECT_FALSE(front().active) << "at once";
  runMs(500);
  EXPECT_GT(container().rotate.y, 0);
  EXPECT_LT(container().rotate.y, kPi);
  // The direct click skips hit testing and reaches the button even though the input would not, so
  // the handler itself has to refuse it. The tap then tries the ordinary way in.
  call().click(0, 0);
  tapAt(call());
  EXPECT_FALSE(callScreen().visible) << "mid-turn";
  // With the 500 ms before, 1020 ms have passed, enough for the whole turn.
  runMs(520);
  ASSERT_EQ(container().rotate.y, kPi);
  EXPECT_TRUE(back().active);
  EXPECT_TRUE(call().active);
  EXPECT_FALSE(callScreen().active) << "a closed call screen takes no taps";

  // A hair short of pi is not the back facing the viewer.
  container().rotate.y = std::nextafter(kPi, 0.0);
  // The angle is now the largest double below pi, which cannot be told from pi on screen. The
  // button must still refuse, since it acts on the exact end value only.
  call().click(0, 0);
  EXPECT_FALSE(callScreen().visible);
  container().rotate.y = kPi;
  tapAt(call());
  EXPECT_TRUE(callScreen().visible && callScreen().active);
  runMs(520);
  EXPECT_EQ(callScreen().alpha, 1);
  EXPECT_TRUE(host().dialer().calls().empty()) << "the call screen dials nothing";

  // The open call screen is its own close button: it fades out and then gives up both drawing and
  // input, so that the controls beneath can be tapped again.
  tapAt(callScreen());
  runMs(520);
  EXPECT_EQ(callScreen().alpha, 0);
  EXPECT_FALSE(callScreen().visible || callScreen().active);

  tapAt(close());
  runMs(1020);
  EXPECT_EQ(container().rotate.y, 0);
  EXPECT_TRUE(front().active);
  EXPECT_FALSE(back().active);
  tapAt(learnMore());
  runMs(1020);
  EXPECT_EQ(container().rotate.y, kPi) << "and over again";
  EXPECT_FALSE(callScreen().active);
}

TEST_F(FlipLearnMore, BothGlowsPulseForTheAdsLife) {
  build(kLearnMoreMd5, learnMorePackage());
  EXPECT_EQ(learnGlow().alpha, 0);
  double learnMost = 0, callMost = 0;
  for (int k = 0; k < 110; ++k) {  // a whole beat: 300 + 700 + 700 ms
    // 110 frames of 16 ms are 1760 ms, a little over the 1700 ms beat, so the peak falls inside
    // the loop wherever the beat starts. The call glow is measured too while its side is still
    // turned away.
    frame();
    learnMost = std::max(learnMost, learnGlow().alpha);
    callMost = std::max(callMost, callGlow().alpha);
  }
  EXPECT_NEAR(learnMost, 0.4, 0.01);
  EXPECT_NEAR(callMost, 0.2, 0.01);
  tapAt(learnMore());
  runMs(1100);
  // Cleared so that a peak from before the turn cannot pass for one on the back.
  callMost = 0;
  for (int k = 0; k < 110; ++k) {
    frame();
    callMost = std::max(callMost, callGlow().alpha);
  }
  EXPECT_NEAR(callMost, 0.2, 0.01) << "still beating on the back";
}

// Here root_ itself is the node that turns, with the front as its first child, while the
// learn-more member turns a container inside the root.
class FlipShake : public FlipAd {
 protected:
  object& front() { return *root_->children.at(0); }
  object& firstText() { return *front().children.at(1); }
  focusable& textBox() { return node<focusable>("text"); }
  void accelerometer(double x) { host().sensors().setValues(sensors2::ACCELEROMETER, {x, 0, 0}); }
};

TEST_F(FlipShake, WithoutPlaybackShakesAreIgnoredAndDeactivationStopsTheAccelerometer) {
  build(kShakeMd5, shakePackage("no video in here"));
  EXPECT_TRUE(logged("postActivate"));
  EXPECT_EQ(host().sensors().running(), 1u);
  // Each frame jumps by 6 along x, six times the jump that starts the video in the next test, so
  // only the missing playback can be holding the trigger back.
  for (int k = 0; k < 60; ++k) {
    accelerometer(k % 2 == 0 ? 3 : -3);
    frame();
  }
  // Longer than the second of delay and the fade that a started text box needs, so a late start
  // would show as well.
  runMs(1600);
  EXPECT_FALSE(textBox().active);
  EXPECT_EQ(textBox().alpha, 0);
  EXPECT_EQ(firstText().alpha, 1);

  loader_->deactivate();
  EXPECT_TRUE(logged("postDeactivate"));
  EXPECT_EQ(host().sensors().running(), 0u);
  const auto& calls = host().sensors().calls();
  // An assertion that ends the test, because the next line indexes from the end and size() - 2
  // would wrap round on a shorter list.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].rfind("disable ", 0), 0u) << "disabled, then stopped";
  EXPECT_EQ(calls.back().rfind("stop ", 0), 0u);
}

TEST_F(FlipShake, OneShakeAfterPlaybackBeganStartsTheVideoAndABrokenReadingDoesNotStopIt) {
  // Set before the build so that the first reading the ad sees is a known 0.
  accelerometer(0);
  build(kShakeMd5, shakePackage(shortClip()));
  video& clip = movie("CarBackLayer.mp4");
  ASSERT_NE(clip.player, nullptr);
  ASSERT_TRUE(playUntil([&] { return logged("onPrepared"); }, 5000));
  frame();
  EXPECT_FALSE(clip.player->isPlaying()) << "held at its start";
  runMs(500);
  EXPECT_FALSE(textBox().active);

  // A frame whose reading is not a number, then the shake: the jump counts from 0.
  accelerometer(std::numeric_limits<double>::quiet_NaN());
  frame();
  // Had the broken reading been kept as the previous one, 1 minus it would again be no number, no
  // comparison with it would hold and the shake would be lost. Measured from the last good
  // reading, 0, the jump is 1.
  accelerometer(1);
  frame();
  EXPECT_TRUE(clip.player->isPlaying());
  EXPECT_TRUE(textBox().active);
  runMs(900);
  EXPECT_EQ(textBox().alpha, 0) << "the text box fades in after a second";
  runMs(600);
  EXPECT_EQ(textBox().alpha, 1);
  EXPECT_EQ(firstText().alpha, 0);

  accelerometer(-1);  // a second shake changes nothing
  frame();
  // The reading went from 1 to -1, twice the first jump, yet no new fade may be queued on a text
  // box that is already shown.
  EXPECT_EQ(textBox().anim.animations(), 0u);

  tapAt(textBox());
  EXPECT_FALSE(front().active);
  EXPECT_FALSE(textBox().active);
  runMs(1020);
  EXPECT_EQ(root_->rotate.y, kPi);
  tapAt(240, 427);
  runMs(100);
  EXPECT_EQ(root_->rotate.y, kPi) << "one way: the ad stays on the offer";
}

class FlipCrack : public FlipAd {
 protected:
  object& front() { return *root_->children.at(0); }
  object& content() { return node("mainside content"); }
  // Cracks, titles and texts lie in one child list and are numbered from 1: cracks 1 to 7 are
  // children 0 to 6, titles 7 and 8, texts 9 and 10.
  object& crack(int i) { return *content().children.at(static_cast<size_t>(i - 1)); }
  object& title(int i) { return *content().children.at(static_cast<size_t>(6 + i)); }
  object& text(int i) { return *content().children.at(static_cast<size_t>(8 + i)); }
  focusable& logo() { return dynamic_cast<focusable&>(*front().children.at(2)); }
  object& hint() { return *front().children.at(3); }
  object& back() { return *root_->children.at(1); }
  focusable& info() { return dynamic_cast<focusable&>(*back().children.at(1)); }
  object& shadow() { return *back().children.at(2); }
  // Frames until `node` is fully shown; the virtual time that took.
  double untilShown(object& n, double limitMs) {
    const double start = now();
    while (n.alpha != 1 && now() - start < limitMs) frame();
    // Running out of time gives at least limitMs, so a result below the limit means the node was
    // shown. A node already at full alpha gives 0.
    return now() - start;
  }
};

TEST_F(FlipCrack, TheFirstTapVibratesOnceAndTheCracksFollowInOrderToTheLogo) {
  build(kCrackMd5, crackPackage());
  EXPECT_EQ(hint().alpha, 0.65);
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(crack(i).alpha, 0);
  tapAt(240, 300);
  const double tapped = now();
  EXPECT_EQ(host().vibration().calls(), std::vector<std::string>{"vibrate: 500"});

  // Slot 0 stays unused so that the index is the crack's number; -1 marks a crack not yet seen,
  // and only its first fully shown frame is kept.
  std::vector<double> shownAt(8, -1);
  while (now() - tapped < 1000) {
    frame();
    for (int i = 1; i <= 7; ++i)
      if (shownAt[static_cast<size_t>(i)] < 0 && crack(i).alpha == 1) shownAt[static_cast<size_t>(i)] = now() - tapped;
  }
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE("crack " + std::to_string(i));
    // Crack 1 is due at 150 ms and crack 7 at 750. The 25 ms either way leave room for the 16 ms
    // frame that the time is rounded up to.
    EXPECT_NEAR(shownAt[static_cast<size_t>(i)], i * 100 + 50, 25);
    if (i > 1) {
      EXPECT_GT(shownAt[static_cast<size_t>(i)], shownAt[static_cast<size_t>(i - 1)]);
    }
  }
  EXPECT_EQ(hint().alpha, 0) << "the first tap faded the hint";
  EXPECT_EQ(title(1).alpha, 0);
  EXPECT_EQ(title(2).alpha, 1);

  tapAt(240, 300);
  EXPECT_EQ(host().vibration().calls().size(), 1u) << "a second tap does not vibrate";
  EXPECT_EQ(untilShown(text(1), 1000) < 1000, true);
  untilShown(text(2), 3000);
  EXPECT_EQ(text(1).alpha, 0);
  tapAt(logo());  // before the logo is fully shown
  // Longer than the 820 ms a turn is given below, so a turn started by the early tap would be
  // plain to see.
  runMs(900);
  EXPECT_EQ(root_->rotate.y, 0);
  ASSERT_LT(untilShown(logo(), 3000), 3000);
  EXPECT_EQ(text(2).alpha, 0);

  tapAt(logo());
  runMs(820);
  EXPECT_EQ(root_->rotate.y, kPi);
  EXPECT_FALSE(content().visible);
  EXPECT_EQ(logo().position.x, 0);
  EXPECT_EQ(logo().position.y, 0);
  bool infoBeat = false, shadowOnlyWide = true;
  // 1600 ms of frames: one narrow frame is enough to prove the beat, while a single change of the
  // shadow's height fails the other check.
  for (int k = 0; k < 100; ++k) {
    frame();
    infoBeat = infoBeat || info().scale.x < 0.95;
    shadowOnlyWide = shadowOnlyWide && shadow().scale.y == 1;
  }
  EXPECT_TRUE(infoBeat) << "the info logo pulses";
  EXPECT_TRUE(shadowOnlyWide) << "its shadow only in width";

  tapAt(info());
  runMs(820);
  EXPECT_EQ(root_->rotate.y, 0);
  EXPECT_FALSE(content().visible) << "the cracks and texts stay hidden";
  EXPECT_EQ(host().vibration().calls().size(), 1u);
}

}  // namespace
}  // namespace zt::flip::test

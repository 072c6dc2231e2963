// The accelerometer members of the tilt parallax ads built in-process from packages made
// here: the reference member's shift measured on the screen and its turns, the return to rest,
// the backdrop limits, the title's place by direction, the turn divisors a package may get
// wrong, the sliding title, the first press of the tap member, the hints' timing, the sensor's
// start and stop, and readings that are no numbers. 16 ms frames throughout.
#include "tests/ads/tilt_parallax_fixture.h"

namespace zt::tilt::test {
namespace {

using Calls = std::vector<std::string>;

// Builds each ad, sets a reading, steps frames and compares positions, turns and fades with values
// worked out beforehand. Where a test computes the shift, it starts at 0 and covers 1/39 of the
// remaining way to 15 x the reading in each frame, so the number of frames matters. layer(i)
// counts the container's children and depends on the ad: the reference member has its mask at 1,
// product at 2 and title at 3, while the direction member has no mask and its product at 1. Timed
// tests measure from builtAt_.
TEST_F(TiltParallax, TheReferenceBackdropShiftsOnScreenAndTheLayersTurnThenAllReturnToRest) {
  // Makes one device pixel equal one logical unit, so a column found on the screen can be compared
  // with node positions.
  useDevice(480, 854);
  ASSERT_TRUE(build(kReferenceMd5, turningPackage(settingsText(referenceValues()))));
  EXPECT_NEAR(markerColumn(30), 240, 1.5) << "the backdrop's centre at rest";
  accelerometer(1);
  frames(300);
  // 300 frames of 10/390 each: the shift is 15 (1 - (38/39)^300), the backdrop 3.5 times it
  // to the left.
  const double shift = 15 * (1 - std::pow(38.0 / 39.0, 300));
  // The shift is about 14.99, which moves the centre by 52.5 to about column 187.5. Measuring the
  // picture as well as the node shows that the position reaches the screen.
  EXPECT_NEAR(markerColumn(30), 240 - 3.5 * shift, 1.5);
  EXPECT_NEAR(layer(0).position.x, -3.5 * shift, 0.1);
  EXPECT_NEAR(layer(2).rotate.y, -1.0 / 11, 1e-3) << "product";
  EXPECT_NEAR(layer(3).rotate.y, -1.0 / 30, 1e-3) << "title";
  // y counts downwards from the screen's centre: 427 - 60 = 367 puts the mask's centre 60 above
  // the bottom edge.
  EXPECT_EQ(layer(1).position.y, 854 / 2 - 60) << "the mask on the screen's bottom edge";

  accelerometer(0);
  frames(450);  // a step below 0.00001 lands: after about 407 frames from 15
  // Equality holds only because of that landing; easing alone would always leave a remainder here.
  EXPECT_EQ(layer(0).position.x, 0) << "snapped exactly";
  EXPECT_EQ(layer(2).rotate.y, 0);
  EXPECT_EQ(layer(3).rotate.y, 0);
  EXPECT_NEAR(markerColumn(30), 240, 1.5);
}

TEST_F(TiltParallax, BackdropLimitsHoldHoweverFarThePhoneTilts) {
  struct Case {
    const char* what;
    const char* md5;
    std::vector<ZipEntry> package;
    double x;
    // Equal bounds demand the exact limit. Without a limit, 3.5 x 15000 would carry the reference
    // backdrop to 52500 at a reading of 1000.
    double least, most;  // the backdrop's x after a long steady tilt
  };
  const std::string settings = settingsText(referenceValues());
  const Case cases[] = {
      {"reference, far right", kReferenceMd5, turningPackage(settings), 1000, -180, -180},
      {"reference, far left", kReferenceMd5, turningPackage(settings), -1000, 180, 180},
      {"d382d48b, far right", kDirectionMd5, turningPackage(""), 1000, -180, -180},
      {"d382d48b, far left", kDirectionMd5, turningPackage(""), -1000, 180, 180},
      // No limit to the left: -331 - 0.8 x 15000.
      {"14333ab5, far right", kSlidingTitleMd5, slidingPackage(), 1000, -12331.5, -12330.5},
      {"14333ab5, far left: stops at 395", kSlidingTitleMd5, slidingPackage(), -1000, 395, 395},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(build(c.md5, c.package));
    const bool sliding = std::string_view(c.md5) == kSlidingTitleMd5;
    accelerometer(c.x);
    // Checked in every frame, so a backdrop that overshoots and is pulled back fails too.
    for (int i = 0; i < 250; ++i) {
      frame();
      if (sliding) {
        ASSERT_LE(layer(0).position.x, 395);
      } else {
        ASSERT_LE(std::abs(layer(0).position.x), 180) << "a quarter of 720";
      }
    }
    EXPECT_GE(layer(0).position.x, c.least);
    EXPECT_LE(layer(0).position.x, c.most);
    if (!sliding) {
      // The turns have no limit: -1000 / 11 and -1000 / 30 for a reading of 1000.
      const size_t product = container().children.size() - 2;
      // The full turn is 90.9 for the product and the tolerance is 1; the 0.15 % still to go after
      // 250 frames is only 0.14.
      EXPECT_NEAR(layer(product).rotate.y, -c.x / 11, std::abs(c.x) * 1e-3);
      EXPECT_NEAR(layer(product + 1).rotate.y, -c.x / 30, std::abs(c.x) * 1e-3);
    }
  }
}

TEST_F(TiltParallax, TheDirectionMemberPlacesItsTitleByDirection) {
  struct Case {
    const char* what;
    std::string settings;
    double titleY;
  };
  const auto values = [](const char* direction) {
    nlohmann::json v = {
        {"bgspeed", 35}, {"textrot", 30}, {"objrot", 11}, {"object", "object.png"}, {"title", "text.png"}};
    // A null direction leaves the key out altogether, which is a different case from an unknown
    // value.
    if (direction) v["direction"] = direction;
    return settingsText(v);
  };
  const Case cases[] = {
      {"top", values("top"), -300},
      {"bottom", values("bottom"), 340},
      {"any other value: the centre", values("other"), 0},
      {"no parameter file: top", "", -300},
      {"a file without the key: the built-in top", values(nullptr), -300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(build(kDirectionMd5, turningPackage(c.settings)));
    // Stops the test on a wrong count, since layer(2) below needs a third child.
    ASSERT_EQ(container().children.size(), 3u) << "backdrop, product, title: no mask";
    EXPECT_EQ(root_->children.size(), 1u) << "no hint";
    EXPECT_EQ(layer(1).position.y, 0) << "product";
    EXPECT_EQ(layer(2).position.y, c.titleY);
  }
}

TEST_F(TiltParallax, TurnDivisorsAndSpeedsAPackageMayGetWrong) {
  struct Case {
    const char* what;
    std::string settings;
    bool backdropMoves, productTurns, titleTurns;
    const char* logLine;
  };
  // Changes one key and keeps the rest, so a different outcome can only come from that key.
  const auto with = [](const char* key, double value) {
    nlohmann::json v = referenceValues();
    v[key] = value;
    return settingsText(v);
  };
  const Case cases[] = {
      {"bgspeed 0: the backdrop stays, the turns go on", with("bgspeed", 0), false, true, true, nullptr},
      {"objrot 0: no product turn", with("objrot", 0), true, false, true, "\"objrot\" is 0: no turn"},
      {"textrot 0: no title turn", with("textrot", 0), true, true, false, "\"textrot\" is 0: no turn"},
      {"objrot as numeric text \"0\"", settingsText([] {
         nlohmann::json v = referenceValues();
         // Zero written as text has to end like the number 0, log line included.
         v["objrot"] = "0";
         return v;
       }()),
       true, false, true, "\"objrot\" is 0: no turn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearLog();
    ASSERT_TRUE(build(kReferenceMd5, turningPackage(c.settings)));
    // Both this check and the one after tilting are needed: dividing by 0 gives NaN for a reading
    // of 0 and infinity for a reading of 1.
    EXPECT_TRUE(everyNodeFinite()) << "at rest";
    accelerometer(1);
    frames(100);
    EXPECT_TRUE(everyNodeFinite());
    EXPECT_EQ(layer(0).position.x != 0, c.backdropMoves);
    // 100 frames complete about 93 % of a turn, -0.084 for the product and -0.031 for the title,
    // so -0.01 clearly separates turning from standing still.
    EXPECT_EQ(layer(2).rotate.y < -0.01, c.productTurns);
    EXPECT_EQ(layer(3).rotate.y < -0.01, c.titleTurns);
    if (!c.productTurns) {
      EXPECT_EQ(layer(2).rotate.y, 0);
    }
    if (!c.titleTurns) {
      EXPECT_EQ(layer(3).rotate.y, 0);
    }
    if (c.logLine) {
      // Counts the lines instead of looking for one: a message repeated in each of the 100 frames
      // would fail.
      int lines = 0;
      for (const std::string& l : logLines()) lines += l.find(c.logLine) != std::string::npos ? 1 : 0;
      EXPECT_EQ(lines, 1) << "logged once";
    }
  }
}

TEST_F(TiltParallax, TheSlidingTitleSlidesInThenWigglesLeftFirstWithinItsRange) {
  ASSERT_TRUE(build(kSlidingTitleMd5, slidingPackage()));
  const double built = builtAt_;
  object& title = layer(1);
  object& hint = *root_->children.at(1);
  EXPECT_EQ(title.position.x, -240 - 180) << "just off the left edge";
  EXPECT_EQ(title.position.y, 27);
  EXPECT_EQ(layer(0).position.x, -331);
  EXPECT_EQ(hint.position.y, 300);
  EXPECT_EQ(hint.scale.x, 0.8);
  // -1 marks a title still sliding in, and a firstMove of 0 a wiggle not yet begun.
  double arrivedAt = -1, firstMove = 0, least = 0, most = 0;
  while (now() < built + 12000) {
    frame();
    const double x = title.position.x;
    if (arrivedAt < 0) {
      // The slide has to land on exactly 0; otherwise the loop would never get to the wiggle
      // checks below.
      if (x == 0) arrivedAt = now() - built;
      EXPECT_LE(x, 0) << "sliding in";
      continue;
    }
    if (firstMove == 0) firstMove = x;
    least = std::min(least, x);
    most = std::max(most, x);
    // An open window of 50 ms holds at least three 16 ms frames, so the hint is checked shortly
    // before its fade.
    if (now() - built > 4950 && now() - built < 5000) {
      EXPECT_EQ(hint.alpha, 1) << "the hint until 5000 ms";
    }
  }
  // The first frame at or after 1500 ms comes less than 16 ms later, so 1520 leaves room for one
  // frame only.
  EXPECT_GE(arrivedAt, 1500);
  EXPECT_LE(arrivedAt, 1520);
  EXPECT_LT(firstMove, 0) << "the first leg goes left";
  // Together the four checks demand that the wiggle comes within 0.5 of each end and never passes
  // it.
  EXPECT_NEAR(least, -25, 0.5);
  EXPECT_NEAR(most, 25, 0.5);
  EXPECT_GE(least, -25);
  EXPECT_LE(most, 25);
  EXPECT_EQ(hint.alpha, 0) << "faded in 600 ms after 5000";
}

TEST_F(TiltParallax, TheTapMemberActsOnTheFirstPressOnlyAndItsHintsFadeAtThreeSeconds) {
  for (bool pressed : {true, false}) {
    SCOPED_TRACE(pressed ? "pressed" : "never pressed");
    ASSERT_TRUE(build(kTapRevealMd5, tapPackage()));
    const double built = builtAt_;
    object& firstMask = layer(1);
    object& secondMask = layer(2);
    object& title = *root_->children.at(1);
    object& tapHint = *root_->children.at(2);
    object& tiltHint = *root_->children.at(3);
    EXPECT_EQ(firstMask.alpha, 0.6);
    EXPECT_EQ(secondMask.alpha, 0);
    EXPECT_EQ(title.alpha, 0);
    EXPECT_EQ(tapHint.position.x, -70 - 10);
    EXPECT_EQ(tiltHint.position.x, 70 + 10);
    if (pressed) {
      const double pressedAt = now();
      tapAt(240, 600);
      runMs(500);
      // Fades started again at 500 ms would run until 2000, and the checks at about 1520 would
      // find them unfinished.
      tapAt(100, 200);  // during the fades: a second start would end them later
      while (now() < pressedAt + 1500 + 20) frame();
      EXPECT_EQ(firstMask.alpha, 0);
      EXPECT_EQ(secondMask.alpha, 0.5);
      EXPECT_EQ(title.alpha, 1);
      // A final alpha alone would not show an animation still attached to the title.
      EXPECT_EQ(title.anim.animations(), 0u);
    }
    while (now() < built + 2990) frame();
    // Checked in both rounds, because a press must not shorten the hints' time.
    EXPECT_EQ(tapHint.alpha, 1);
    EXPECT_EQ(tiltHint.alpha, 1);
    runMs(640);
    EXPECT_EQ(tapHint.alpha, 0);
    EXPECT_EQ(tiltHint.alpha, 0);
    if (!pressed) {
      EXPECT_EQ(firstMask.alpha, 0.6);
      EXPECT_EQ(title.alpha, 0);
    }
    // The container and the title shift by 0.8 and 0.3 of the shift.
    accelerometer(1);
    frames(200);
    const double shift = 15 * (1 - std::pow(38.0 / 39.0, 200));
    // 200 frames give a shift of 14.917, so the container stands at -11.93 and the title, which
    // rests at x -16, at -20.48. One frame more or less changes the shift by about 0.002, far
    // beyond the tolerance.
    EXPECT_NEAR(container().position.x, -0.8 * shift, 1e-9);
    EXPECT_NEAR(title.position.x, -16 - 0.3 * shift, 1e-9);
  }
}

TEST_F(TiltParallax, TheAccelerometerIsStartedThenEnabledAndAtTheEndDisabledThenStopped) {
  struct Case {
    const char* md5;
    std::vector<ZipEntry> package;
  };
  const Case cases[] = {{kReferenceMd5, turningPackage("")},
                        {kDirectionMd5, turningPackage("")},
                        {kSlidingTitleMd5, slidingPackage()},
                        {kTapRevealMd5, tapPackage()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.md5);
    // Emptied for each case because the call lists below are compared whole.
    host().sensors().clear();
    clearLog();
    ASSERT_TRUE(build(c.md5, c.package));
    // The number after the arrow is the handle that enable, disable and stop then name.
    EXPECT_EQ(host().sensors().calls(), (Calls{"start 1 -> 1", "enable 1"}));
    EXPECT_TRUE(logged("postActivate"));
    frames(3);
    loader_->deactivate();
    EXPECT_EQ(host().sensors().calls(), (Calls{"start 1 -> 1", "enable 1", "disable 1", "stop 1"}));
    EXPECT_EQ(host().sensors().running(), 0u);
    EXPECT_TRUE(logged("postDeactivate"));
    EXPECT_TRUE(logged("reset()"));
    // Nothing restarts it: the ad eases back to rest.
    accelerometer(1);
    frames(60);
    EXPECT_EQ(host().sensors().calls().size(), 4u);
    // Lets go of the old ad before the next case empties the sensor record, so that none of its
    // calls can end up in the next list.
    scene_.reset();
    loader_.reset();
    root_.reset();
  }
}

TEST_F(TiltParallax, ReadingsThatAreNoNumbersLeaveEveryMemberFinite) {
  struct Case {
    const char* md5;
    std::vector<ZipEntry> package;
    bool gyroscope;
  };
  const Case cases[] = {{kReferenceMd5, turningPackage(""), false},  {kDirectionMd5, turningPackage(""), false},
                        {kSlidingTitleMd5, slidingPackage(), false}, {kTapRevealMd5, tapPackage(), false},
                        {kDriftMd5, driftPackage(), true},           {kVideoDepthMd5, videoPackage(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.md5);
    ASSERT_TRUE(build(c.md5, c.package));
    // One setter for both sensors, so every ad goes through the same sequence of readings.
    const auto set = [&](double x, double y, double z) { c.gyroscope ? gyroscope(x, y, z) : accelerometer(x, y, z); };
    set(1, 1, 1);
    frames(20);
    // These arrive while the ad is already moving. A NaN stays in every sum it enters, so one
    // taken into an eased value would still show after the valid reading that follows.
    for (const auto& reading : {std::array<double, 3>{kNaN, kNaN, kNaN}, {kInf, -kInf, kNaN}, {-kInf, kInf, kInf}}) {
      set(reading[0], reading[1], reading[2]);
      frames(5);
      EXPECT_TRUE(everyNodeFinite());
    }
    set(-1, -1, -1);
    frames(20);
    EXPECT_TRUE(everyNodeFinite()) << "and it still moves afterwards";
  }
}

}  // namespace
}  // namespace zt::tilt::test

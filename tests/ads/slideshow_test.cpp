// The drifting slideshow's reference member built in-process from packages made here: the
// backdrops' turns and their exact alphas between fades, the group's drift, the backdrop count
// and its clamps, the cycle with no backdrop and with one, fifteen backdrops wrapping, a
// mid-fade frame that mixes two colours, and the pace a parameter file gives or fails to give.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "tests/ads/slideshow_fixture.h"

namespace zt::slides_test {
namespace {

// The two share their green and swap red and blue, so in a mix the red channel shows how much
// backdrop 1 gives and the blue one how much backdrop 2 does.
constexpr Colour kRed{200, 40, 40}, kBlue{40, 40, 200};

// The reference member's values: `images`, `keys` backdrop keys and, when given, `changeTime`.
nlohmann::json referenceValues(nlohmann::json images, int keys, std::optional<nlohmann::json> changeTime) {
  // `images` is passed as JSON and not as an int, so a test can hand in a value such as 2.5. It is
  // also independent of `keys`, which lets a file ask for more backdrops than it names.
  nlohmann::json v = {{"images", std::move(images)},
                      {"mask", "mask.png"},
                      {"object", "object.png"},
                      {"logo", "logo.png"},
                      {"logoy", 360}};
  for (int k = 1; k <= keys; ++k) v["bg" + std::to_string(k)] = "bg_" + std::to_string(k) + ".jpg";
  // Without a changeTime the key is left out altogether, which is not the same as a key with a bad
  // value: the two give different warnings.
  if (changeTime) v["changeTime"] = *changeTime;
  return v;
}
// Small pictures (cheap frames); the layers above the backdrops clear.
std::vector<ZipEntry> referencePackage(std::optional<nlohmann::json> values, int pictures) {
  std::vector<ZipEntry> e;
  // Without values the package has no settings.json at all, so the template must run on its
  // built-in parameters.
  if (values) e.push_back(settings(*values));
  for (int k = 1; k <= pictures; ++k)
    e.push_back(png("bg_" + std::to_string(k) + ".jpg", 40, 60, {uint8_t(10 * k), 90, 120}));
  for (const char* layer : {"mask.png", "object.png", "logo.png"}) e.push_back(png(layer, 8, 8, {0, 0, 0}, 0));
  return e;
}

class Slideshow : public TimedAd {
 protected:
  object& content() { return *root_->children.at(0); }
  object& group() { return *content().children.at(0); }
  size_t count() { return group().children.size(); }
  double alpha(size_t k) { return group().children.at(k - 1)->alpha; }
  // The backdrop that stands (1-based) when no fade is under way, 0 during a fade.
  int standing() {
    // One backdrop with an alpha strictly between 0 and 1 is enough to report a fade. Otherwise
    // exactly one must be at 1, and anything else fails the test from in here. With no backdrops
    // it therefore fails too, so tests of an empty group must not call it.
    int shown = 0;
    for (size_t k = 1; k <= count(); ++k) {
      if (alpha(k) != 0 && alpha(k) != 1) return 0;
      if (alpha(k) == 1) {
        EXPECT_EQ(shown, 0) << "two backdrops at alpha 1 at " << sinceBuild();
        shown = static_cast<int>(k);
      }
    }
    EXPECT_NE(shown, 0) << "no backdrop stands at " << sinceBuild();
    return shown;
  }
  // Walks to `ms`, noting each backdrop that comes to stand and when each fade starts and ends.
  void followTurns(double ms, double stepMs) {
    // The backdrop standing at the call is the first turn. turns_ is set afresh but the two lists
    // of fade times are only added to, so call this once in a test.
    int last = standing();
    turns_ = {last};
    walkTo(ms, stepMs, [&] {
      const int now = standing();
      // A frame counts only when the state differs from the last one seen. Steps must stay shorter
      // than a fade: if one jumped over it, the state would go straight from 1 to 2, and an end
      // would be noted without a start.
      if (now == last) return;
      if (now == 0) fadeStarts_.push_back(sinceBuild());
      if (now != 0) {
        fadeEnds_.push_back(sinceBuild());
        turns_.push_back(now);
      }
      last = now;
    });
  }
  std::vector<int> turns_;
  std::vector<double> fadeStarts_, fadeEnds_;
};

TEST_F(Slideshow, TheBackdropsStandInTurnOneTwoThreeOneWithExactAlphasBetweenFades) {
  ASSERT_TRUE(build(slides::kReferenceMd5, referencePackage(referenceValues(3, 3, 7000), 3)));
  EXPECT_EQ(content().identifier, "parallax container");
  EXPECT_EQ(group().identifier, "background container");
  ASSERT_EQ(count(), 3u);
  EXPECT_EQ(content().children.size(), 4u) << "backdrops, mask, product, logo";
  EXPECT_EQ(content().children.at(3)->position.y, 360) << "the logo at logoy";
  // Changes fall at about 7000, 15000, 23000 and 31000 ms, the last ending near 32000. Stopping at
  // 33500 leaves 1500 ms for late frames and comes well before the fifth change at 39000, hence
  // four fades and five turns.
  followTurns(33500, 50);
  EXPECT_EQ(turns_, (std::vector<int>{1, 2, 3, 1, 2}));
  ASSERT_EQ(fadeStarts_.size(), 4u);
  ASSERT_EQ(fadeEnds_.size(), 4u);
  // Seen in 50 ms steps: a fade is seen to start up to three steps after its timer ended.
  EXPECT_GE(fadeStarts_[0], 7000);
  EXPECT_LE(fadeStarts_[0], 7000 + 150);
  for (size_t k = 0; k < fadeEnds_.size(); ++k) {
    SCOPED_TRACE("change " + std::to_string(k + 1));
    EXPECT_NEAR(fadeEnds_[k] - fadeStarts_[k], 1000, 150) << "a fade lasts 1000 ms";
    // The last fade has no later start to compare with, so the stand after it is not measured.
    if (k + 1 < fadeStarts_.size()) {
      EXPECT_NEAR(fadeStarts_[k + 1] - fadeEnds_[k], 7000, 150) << "the next stands 7000 ms after the fade ended";
    }
  }
  EXPECT_FALSE(logged("ERROR"));
  EXPECT_FALSE(logged("WARNING: ad parameter")) << "a full file";
}

TEST_F(Slideshow, TheGroupDriftsToPlusFiftyThenMinusFiftyThenPlusFiftyAlongXOnly) {
  ASSERT_TRUE(build(slides::kReferenceMd5, referencePackage(referenceValues(3, 3, 7000), 3)));
  std::vector<double> extremes, at;
  double lowest = 0, highest = 0;
  // Three legs of 7000 ms end at 21000. The 200 ms beyond cover the latest arrival accepted below,
  // 21000 + 3 * 60 = 21180.
  walkTo(21200, 50, [&] {
    const double x = group().position.x;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    EXPECT_EQ(group().position.y, 0);
    // An end is reached exactly, not nearly, and is noted once even if the group is seen there in
    // several frames running. A new entry needs the opposite sign.
    if (std::abs(x) == 50 && (extremes.empty() || extremes.back() != x)) {
      extremes.push_back(x);
      at.push_back(sinceBuild());
    }
    // Half way through the leg a curve that is even on both sides passes 25. A quadratic one eased
    // at a single end would be at 12.5 or 37.5, far outside the tolerance.
    if (sinceBuild() > 3400 && sinceBuild() < 3600) {
      EXPECT_NEAR(x, 25, 1.5) << "the first leg goes up, eased";
    }
  });
  EXPECT_EQ(extremes, (std::vector<double>{50, -50, 50}));
  ASSERT_EQ(at.size(), 3u);
  // Each leg starts at the frame the one before ended, up to a 50 ms step late (and the build's
  // first frame may be late too).
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_GE(at[k], 7000.0 * static_cast<double>(k + 1)) << "leg " << k + 1;
    EXPECT_LE(at[k], 7000.0 * static_cast<double>(k + 1) + 60.0 * static_cast<double>(k + 1)) << "leg " << k + 1;
  }
  // The extremes over all the frames show that the easing never overshoots the two ends.
  EXPECT_EQ(lowest, -50);
  EXPECT_EQ(highest, 50);
  EXPECT_EQ(content().position.x, 0) << "only the backdrop group moves";
  EXPECT_EQ(content().children.at(1)->position.x, 0) << "the mask stays";
}

TEST_F(Slideshow, TheBackdropCountIsClampedToItsRangeAndToTheBackdropKeys) {
  struct Case {
    const char* what;
    std::optional<nlohmann::json> values;
    int pictures;
    size_t backdrops;
    const char* logLine;  // empty: no parameter warning
  };
  // Two kinds of bad value are told apart. A whole number out of range goes to the nearest limit,
  // which is 0 below and the smaller of 15 and the number of backdrop keys above: 12 with 7 keys
  // gives 7. A value that is not a whole number is neither rounded nor clamped, and the built-in 3
  // is used.
  const Case cases[] = {
      {"no parameter file: 3", std::nullopt, 3, 3, ""},
      {"0", referenceValues(0, 3, 7000), 3, 0, ""},
      {"1", referenceValues(1, 3, 7000), 3, 1, ""},
      {"15", referenceValues(15, 15, 7000), 15, 15, ""},
      {"99: at most 15", referenceValues(99, 15, 7000), 15, 15, "\"images\" 99 out of range, using 15"},
      {"12 with 7 keys", referenceValues(12, 7, 7000), 7, 7, "\"images\" 12 out of range, using 7"},
      {"-4", referenceValues(-4, 3, 7000), 3, 0, "\"images\" -4 out of range, using 0"},
      {"2.5 is no count", referenceValues(2.5, 3, 7000), 3, 3, "\"images\" is 2.5, not a whole number: using 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearLog();
    ASSERT_TRUE(build(slides::kReferenceMd5, referencePackage(c.values, c.pictures)));
    ASSERT_EQ(count(), c.backdrops);
    for (size_t k = 1; k <= count(); ++k) EXPECT_EQ(alpha(k), k == 1 ? 1 : 0) << "backdrop " << k;
    // The packages hold no more pictures than there are keys, so loading a backdrop beyond the
    // last key would leave an ERROR in the log.
    EXPECT_FALSE(logged("ERROR")) << "only backdrops with keys are loaded";
    if (*c.logLine) {
      EXPECT_TRUE(logged(c.logLine));
    } else {
      EXPECT_FALSE(logged("WARNING: ad parameter"));
    }
  }
}

TEST_F(Slideshow, WithoutBackdropsTheCycleEndsAndWithOneTheBackdropStaysShown) {
  ASSERT_TRUE(build(slides::kReferenceMd5, referencePackage(referenceValues(0, 3, 7000), 3)));
  // The standing timer runs on the root and the fades run on the backdrops themselves, so the
  // root's count alone tells whether the cycle is still alive.
  EXPECT_EQ(root_->anim.animations(), 1u) << "the standing timer";
  walkTo(7200, 100);
  EXPECT_EQ(root_->anim.animations(), 0u) << "no backdrop stood: no timer again";
  // With a backdrop, a second stand would have ended at 7000 + 1000 + 7000 = 15000 ms. Walking
  // past that shows that no timer was started late either.
  walkTo(16000, 500);
  EXPECT_EQ(root_->anim.animations(), 0u);
  EXPECT_GT(group().anim.animations(), 0u) << "the empty group still drifts";

  // A second build in the same test is fine: it takes the start time again, so the times below
  // count from this build.
  ASSERT_TRUE(build(slides::kReferenceMd5, referencePackage(referenceValues(1, 3, 7000), 3)));
  ASSERT_EQ(count(), 1u);
  bool fading = false;
  walkTo(16500, 50, [&] {
    EXPECT_EQ(alpha(1), 1) << "the fade-in, started later, prevails at " << sinceBuild();
    // The alpha never leaves 1, so it cannot show that a change took place. A running animation on
    // the backdrop is the only sign of it.
    fading = fading || group().children[0]->anim.animations() > 0;
  });
  EXPECT_TRUE(fading) << "each change still fades out and in";
  // Changes run from 7000 to 8000 and from 15000 to 16000 ms, so at 16500 the third stand is under
  // way. Exactly one timer means that they do not pile up from one change to the next.
  EXPECT_EQ(root_->anim.animations(), 1u) << "the cycle goes on: the next stand's timer";
}

TEST_F(Slideshow, FifteenBackdropsShowInTurnAndWrapToTheFirst) {
  ASSERT_TRUE(build(slides::kReferenceMd5, referencePackage(referenceValues(15, 15, 7000), 15)));
  ASSERT_EQ(count(), 15u);
  // A step of 250 ms still sees every 7000 ms stand; the 1000 ms fades are seen mid-way.
  followTurns(15 * 8000 + 5000, 250);
  // Fifteen changes of 8000 ms are over at 120000 at the earliest. The walk goes on to 125000 to
  // allow for lateness but ends before a sixteenth change could begin at 127000, so backdrop 1
  // closes the list and 2 must not appear.
  std::vector<int> expected;
  for (int k = 1; k <= 15; ++k) expected.push_back(k);
  expected.push_back(1);
  EXPECT_EQ(turns_, expected);
}

TEST_F(Slideshow, AMissingBackdropIsTheGreyPlaceholderAndTakesItsTurn) {
  std::vector<ZipEntry> e = referencePackage(referenceValues(3, 3, 7000), 3);
  // Only the picture goes; its bg2 key stays in the settings. The count is therefore still 3, and
  // the failure comes when the picture is loaded, not when the parameters are read.
  std::erase_if(e, [](const ZipEntry& z) { return z.name == "bg_2.jpg"; });
  ASSERT_TRUE(build(slides::kReferenceMd5, e));
  EXPECT_TRUE(logged("ERROR: image could not be loaded: bg_2.jpg"));
  ASSERT_EQ(count(), 3u);
  // The pictures in the package are 40 wide, so a width of 480 can only come from the placeholder.
  EXPECT_EQ(group().children[1]->size.width, 480) << "the full-screen placeholder";
  EXPECT_EQ(alpha(2), 0);
  followTurns(17000, 100);
  EXPECT_EQ(turns_, (std::vector<int>{1, 2, 3}));
}

TEST_F(Slideshow, AFrameMidFadeMixesTheTwoBackdropsColours) {
  // These pictures fill the screen, unlike the small ones of the other tests, so that the pixel
  // read below is covered by both backdrops.
  std::vector<ZipEntry> e{settings(referenceValues(2, 2, 7000)), png("bg_1.jpg", 480, 854, kRed),
                          png("bg_2.jpg", 480, 854, kBlue)};
  for (const char* layer : {"mask.png", "object.png", "logo.png"}) e.push_back(png(layer, 8, 8, {0, 0, 0}, 0));
  ASSERT_TRUE(build(slides::kReferenceMd5, e));
  const auto near = [](const std::array<int, 4>& p, double r, double g, double b, double tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
  };
  walkTo(3000, 1000);
  EXPECT_TRUE(near(pixel(240, 200), kRed.r, kRed.g, kRed.b, 3)) << "backdrop 1 alone";
  walkTo(7500, 1000);
  // The alphas are read from the nodes, since coarse steps leave open how far the fade has come.
  // The limits make sure that both backdrops really take part; near 0 or 1 the comparison would
  // prove little.
  const double a1 = alpha(1), a2 = alpha(2);
  ASSERT_GT(a1, 0.05);
  ASSERT_LT(a1, 0.95);
  ASSERT_GT(a2, 0.05);
  ASSERT_LT(a2, 0.95);
  // Backdrop 2 drawn over backdrop 1, each at its own alpha, over the black clear.
  const auto mix = [&](uint8_t one, uint8_t two) { return a2 * two + (1 - a2) * a1 * one; };
  // With alphas of 0.3 and 0.25, for example, red would be 0.25 * 40 + 0.75 * 0.3 * 200 = 55 and
  // blue 0.25 * 200 + 0.75 * 0.3 * 40 = 59. The tolerance of 4 covers rounding in the blending.
  const std::array<int, 4> mid = pixel(240, 200);
  EXPECT_TRUE(near(mid, mix(kRed.r, kBlue.r), mix(kRed.g, kBlue.g), mix(kRed.b, kBlue.b), 4))
      << mid[0] << "," << mid[1] << "," << mid[2] << " at alphas " << a1 << ", " << a2;
  EXPECT_GT(mid[0], 40 + 10) << "some red";
  EXPECT_GT(mid[2], 40 + 10) << "some blue";
  walkTo(9000, 500);
  EXPECT_TRUE(near(pixel(240, 200), kBlue.r, kBlue.g, kBlue.b, 3)) << "backdrop 2 alone";
}

TEST_F(Slideshow, ThePaceIsTheFilesChangeTimeOrTheBuiltInOneWhenTheFileFailsIt) {
  struct Case {
    const char* what;
    std::optional<nlohmann::json> changeTime;
    double firstFadeMs;
    const char* logLine;
  };
  // A negative time is a number, so it is clamped to 0 and the first fade starts at once. Text
  // that cannot be read as a number falls back to 7000 instead, while digits in a text count as
  // the number.
  const Case cases[] = {
      {"2000", 2000, 2000, ""},
      {"without the key: the built-in 7000", std::nullopt, 7000, "\"changeTime\" unset, using 7000"},
      {"a text that is no number", "soon", 7000, "\"changeTime\" is \"soon\", not a number: using 7000"},
      {"negative: none", -500, 0, "\"changeTime\" -500 out of range, using 0"},
      {"in a text", "3000", 3000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearLog();
    ASSERT_TRUE(build(slides::kReferenceMd5, referencePackage(referenceValues(3, 3, c.changeTime), 3)));
    // -1 stands for "no fade seen". It fails the lower limit below even when the expected time is
    // 0.
    double firstFade = -1;
    // The walk ends 400 ms after the expected start, so a fade that comes much too late is not
    // seen at all and fails as missing.
    walkTo(c.firstFadeMs + 400, 50, [&] {
      if (firstFade < 0 && alpha(1) != 1) firstFade = sinceBuild();
    });
    EXPECT_GE(firstFade, c.firstFadeMs);
    EXPECT_LE(firstFade, c.firstFadeMs + 150) << "seen within three 50 ms steps";
    if (*c.logLine) {
      EXPECT_TRUE(logged(c.logLine));
    } else {
      EXPECT_FALSE(logged("WARNING: ad parameter"));
    }
  }
}

}  // namespace
}  // namespace zt::slides_test

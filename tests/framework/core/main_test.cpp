/*
 * Covers the path from a surface size to a running scene, plus the frame-rate meter and some
 * shared helpers. The letterbox tests check the pure geometry with numbers alone. The Entry tests
 * then start main and drive it through the headless host: a size change lays out the screen and
 * opens the shell, after which frames and keys reach that scene. Layout and repaint state lives in
 * globals such as layoutWidth, allowedRepaint and continuousRender, so the order of host calls
 * within a test matters.
 */
#include "framework/core/main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "framework/core/globals.h"
#include "framework/core/registry.h"
#include "framework/core/strings.h"
#include "framework/device/fps2.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

// The scale is logical units per surface pixel, so it shrinks as the surface grows: 480 / 1080 on
// a phone 1080 px wide.
struct FitCase {
  const char* name;
  double screenW, screenH;    // the device screen
  double surfaceW, surfaceH;  // the surface a size change reports
  double logicalH;
  double scale;
  double width, height, offsetX, offsetY;
  bool fullscreenOff;
};

TEST(LetterboxFit, FitsTheLogicalScreenCentredAndAsLargeAsTheSurfaceAllows) {
  // In the first case 853.33 / 1794 gives the scale, and 480 divided by it is 1009.1, cut to 1009;
  // the 71 spare columns split into 35.5 a side. In the tall case 480 * 2340 / 1080 would be 1040,
  // which is capped at 854; that fills 1921 whole rows and leaves 419, or 209.5 above and below.
  const FitCase cases[] = {
      {"status bar takes rows", 1080, 1920, 1080, 1794, 853.3333333333334, 0.4756596, 1009, 1793, 35.5, 0.5, false},
      {"tall screen capped at 854", 1080, 2340, 1080, 2340, 854, 480.0 / 1080, 1080, 1921, 0, 209.5, true},
      {"equal ratios use the whole surface", 768, 1024, 768, 1024, 640, 0.625, 768, 1024, 0, 0, false},
      {"ratios equal but for rounding", 720, 1280, 720, 1280, 853.3333333333334, 480.0 / 720, 720, 1280, 0, 0, false},
      {"16:9 phone", 1080, 1920, 1080, 1920, 853.3333333333334, 480.0 / 1080, 1080, 1920, 0, 0, false},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The logical height follows from the device screen, not the surface, so a status bar shrinks
    // the picture instead of changing the logical layout.
    const double logicalH = logicalScreenHeight(c.screenW, c.screenH);
    EXPECT_NEAR(logicalH, c.logicalH, 1e-9);
    const LetterboxFit fit = letterboxFit(480, logicalH, c.surfaceW, c.surfaceH);
    EXPECT_NEAR(fit.scaleX, c.scale, 1e-6);
    EXPECT_NEAR(fit.scaleX, fit.scaleY, 1e-12);
    EXPECT_EQ(fit.width, c.width);
    EXPECT_EQ(fit.height, c.height);
    EXPECT_EQ(fit.offsetX, c.offsetX);
    EXPECT_EQ(fit.offsetY, c.offsetY);
    EXPECT_EQ(fit.fullscreenOff, c.fullscreenOff);
  }
}

// Truncating to 853 would make the ratio differ from that of a 16:9 screen and leave a thin
// border.
TEST(LogicalScreen, KeepsItsFraction) { EXPECT_NEAR(logicalScreenHeight(1080, 1920), 853.333333333, 1e-6); }

class FrameRateMeter : public testkit::FrameworkTest {};

TEST_F(FrameRateMeter, DropsItsFirstMeasurementAndRecordsTheRateOfEachTwentyFramesAfterIt) {
  // The first measurement spans everything since the clock began: here at least a 3 s
  // start-up, a rate below 7 that must not count as a slow frame rate.
  advanceMs(3000);
  fps2 meter;
  // The first twenty calls only count and return 0; the twenty-first measures.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(meter.updateFps(), 0) << i;
  // Twenty frames over at least 3 s is at most 6.67 per second. The value is returned, yet curfps
  // and prevfps both stay at 99.
  EXPECT_LT(meter.updateFps(), 7);
  EXPECT_EQ(meter.curfps, 99);
  EXPECT_EQ(meter.prevfps, 99);
  // 20 frames of 16 ms each: 62.5 frames per second.
  for (int i = 0; i < 19; ++i) {
    advanceMs(16);
    meter.updateFps();
  }
  advanceMs(16);
  EXPECT_EQ(meter.curfps, 99) << "the 40th call does not measure yet";
  const double rate = meter.updateFps();
  // Twenty frames in 20 * 16 = 320 ms, measured from the previous measurement and not from the
  // start of the clock.
  EXPECT_DOUBLE_EQ(rate, 20000.0 / 320);
  EXPECT_DOUBLE_EQ(meter.curfps, 62.5);
  EXPECT_EQ(meter.prevfps, 99);
  // 20 frames of 48 ms, and the 62.5 moves down.
  for (int i = 0; i < 20; ++i) {
    advanceMs(48);
    meter.updateFps();
  }
  // 20 * 48 = 960 ms, or about 20.8 frames per second.
  EXPECT_DOUBLE_EQ(meter.curfps, 20000.0 / 960);
  EXPECT_DOUBLE_EQ(meter.prevfps, 62.5);
}

// The entry component against the headless host's callbacks.
class Entry : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Registered before main starts, so the factory is in place when the first size change asks
    // for the shell. The counter shows how often it was built.
    registerComponent("magazine/magazine", [this](const component_args&) {
      ++shellsBuilt;
      return object::create("shell");
    });
    main::start();
  }
  void TearDown() override {
    // The callbacks are dropped before the base fixture is torn down, so the host cannot call into
    // the entry component meanwhile.
    host().setCallbacks({});
    FrameworkTest::TearDown();
  }
  int shellsBuilt = 0;
};

TEST_F(Entry, TheFirstSizeChangeOpensTheShellOnce) {
  EXPECT_TRUE(scene::instance().scenestack.empty()) << "nothing is open before the first size change";
  host().sizeChanged(480, 854);
  // A later size change may lay out the screen again but must not build or open a second shell.
  host().sizeChanged(480, 800);
  EXPECT_EQ(shellsBuilt, 1);
  ASSERT_EQ(scene::instance().scenestack.size(), 1u);
  EXPECT_EQ(scene::instance().scenestack.back()->identifier, "shell");
  EXPECT_TRUE(logged("scene:openScene(shell"));
}

TEST_F(Entry, AnEmptySurfaceIsIgnoredUntilARealSizeArrives) {
  // A 0x0 surface must not use up the one-time opening; the next real size still has to build the
  // shell.
  host().sizeChanged(0, 0);
  EXPECT_EQ(shellsBuilt, 0);
  EXPECT_TRUE(logged("size change ignored: 0x0"));
  host().sizeChanged(480, 854);
  EXPECT_EQ(shellsBuilt, 1);
  EXPECT_EQ(layoutWidth, 480);
}

TEST_F(Entry, TheFirstRepaintRequestTurnsContinuousRenderingOnForGood) {
  EXPECT_FALSE(host().continuousRendering());
  host().sizeChanged(480, 854);  // opening the scene requests a repaint
  EXPECT_TRUE(host().continuousRendering());
  EXPECT_TRUE(continuousRender);
  // Only the host's switch is turned back here. The continuousRender global stays set, and that is
  // what makes the next request do nothing.
  host().setContinuousRendering(false);
  requestRepaint();
  EXPECT_FALSE(host().continuousRendering()) << "once on, a request does nothing more";
}

TEST_F(Entry, RepaintDrawsNothingWhileRepaintIsNotAllowed) {
  host().sizeChanged(480, 854);
  auto shell = scene::instance().scenestack.back();
  int steps = 0;
  shell->step = [&](double) { ++steps; };
  allowedRepaint = false;
  host().frame();
  EXPECT_EQ(steps, 0);
  allowedRepaint = true;
  // Just one step runs after the pause: the frame that was held back is not made up for.
  host().frame();
  EXPECT_EQ(steps, 1);
}

TEST_F(Entry, KeyDownHandsOnOnlyTheKeyEvent) {
  host().sizeChanged(480, 854);
  auto shell = scene::instance().scenestack.back();
  std::vector<KeyEvent> seen;
  shell->keyPressed = [&](const KeyEvent& e) {
    seen.push_back(e);
    return true;
  };
  host().key({host::kKeyEnter, ""});
  host().key({0, "õ"});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].code, 66);
  EXPECT_EQ(seen[1].text, "õ");
}

TEST_F(Entry, TallSurfacesSwitchFullScreenOff) {
  host().setFullscreen(true);
  host().sizeChanged(480, 854);
  EXPECT_TRUE(host().fullscreen());
  host().sizeChanged(480, 1000);
  EXPECT_FALSE(host().fullscreen());
  // Rows the picture does not use are split evenly above and below it.
  EXPECT_EQ(layoutOffset.y, (1000 - layoutHeight) / 2);
}

TEST(SharedHelpers, TrimRemovesEveryKindOfBlankAtBothEnds) {
  EXPECT_EQ(string::trim("  gate 4 \n"), "gate 4");
  EXPECT_EQ(string::trim("\t\r\v\f x"), "x");
  EXPECT_EQ(string::trim("   "), "");
  // A value that is not text passes through unchanged.
  EXPECT_EQ(string::trim(42.0), 42.0);
}

TEST(SharedHelpers, UppercaseMapsAsciiAndTheFourEstonianVowelsOnly) {
  struct Case {
    std::string_view in, want;
  };
  // In UTF-8 the four vowels share the lead byte C3 with other letters such as é, so the second
  // byte has to decide: ä is C3 A4 and becomes C3 84. The literals with a broken pair are split
  // because a hex escape would otherwise take the following "a" or "A" as another digit.
  const Case cases[] = {
      {"tallinn", "TALLINN"},
      {"äõöü", "ÄÕÖÜ"},
      {"ÄÕÖÜ", "ÄÕÖÜ"},
      {"šž", "šž"},  // š and ž keep their case
      {"Õhtu 7é", "ÕHTU 7é"},
      {"väljuvad lennud", "VÄLJUVAD LENNUD"},
      {"\xC3", "\xC3"},  // a lead byte cut off at the end
      {"\xC3"
       "a",
       "\xC3"
       "A"},  // a broken pair does not hide the ASCII letter after it
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(string::uppercase(c.in), c.want) << c.in;
}

TEST(SharedHelpers, MarkupEscapedShowsPlainTextAsWritten) {
  struct Case {
    std::string_view in, want;
  };
  // An ampersand produced by escaping must not be escaped again: "<" becomes "&lt;", not
  // "&amp;lt;".
  const Case cases[] = {
      {"Gate 4", "Gate 4"},
      {"A&B <b>x</b>", "A&amp;B &lt;b&gt;x&lt;/b&gt;"},
      {"&amp;", "&amp;amp;"},  // an entity typed as text stays text
      {"Pühapäev > 3", "Pühapäev &gt; 3"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(string::markupEscaped(c.in), c.want) << c.in;
}

TEST(SharedHelpers, ShallowCopySharesNestedRecords) {
  auto nested = std::make_shared<std::vector<int>>(std::vector<int>{1});
  std::vector<std::shared_ptr<std::vector<int>>> source{nested};
  // Copying the list copies its shared pointers, so both lists point at one nested vector while
  // keeping their own slots.
  auto copy = shallowCopy(source);
  copy[0]->push_back(2);
  copy.push_back(nullptr);
  EXPECT_EQ(source[0]->size(), 2u) << "the nested record is shared";
  EXPECT_EQ(source.size(), 1u) << "the list itself is new";
}

}  // namespace
}  // namespace zt

// Pointers over a shown web view: which gestures the hosts' gate keeps from the app (those
// that begin inside a shown view, to their end) and which it delivers, and the headless host
// with a drawn scene where a control under the shown view gets no press while one in the
// band above it does. Test thread only.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/focusable.h"
#include "host/common/capture_log.h"
#include "host/common/phone_standins.h"
#include "tests/testkit/framework_test.h"

namespace zt::host {
namespace {

bool openAnything(const std::string&, std::string&) { return true; }

// One event handed to the gate, what happened before it, and whether it must reach the app.
struct Step {
  TouchType type;
  std::vector<TouchPoint> points;
  bool delivered;
  std::function<void()> before = {};
};

TEST(WebViewPointers, AGestureThatBeginsInsideAShownViewIsTheViewsToItsEnd) {
  CaptureLog log;
  LoggedWebView views(log, openAnything);
  WebViewPointers gate(log, views);
  auto page = views.createWebView();
  page->setBounds(0, 100, 480, 754);  // below a 100-pixel band
  page->show();
  const TouchPoint band{240, 50}, inside{240, 600}, edge{0, 100}, justAbove{240, 99.5};
  const auto hide = [&] { page->hide(); };
  const auto show = [&] { page->show(); };
  struct Case {
    std::string what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a tap on the page", {{kTouchPress, {inside}, false}, {kTouchRelease, {inside}, false}}},
      {"a drag from the page into the band",
       {{kTouchPress, {inside}, false}, {kTouchMove, {band}, false}, {kTouchRelease, {band}, false}}},
      {"a drag from the band over the page",
       {{kTouchPress, {band}, true}, {kTouchMove, {inside}, true}, {kTouchRelease, {inside}, true}}},
      {"the bounds' top left corner is the page's", {{kTouchPress, {edge}, false}, {kTouchRelease, {edge}, false}}},
      {"just above the bounds", {{kTouchPress, {justAbove}, true}, {kTouchRelease, {justAbove}, true}}},
      {"a cancelled press on the page ends its gesture",
       {{kTouchPress, {inside}, false},
        {kTouchCancel, {inside}, false},
        {kTouchPress, {band}, true},
        {kTouchRelease, {band}, true}}},
      {"a pinch with one finger on the page",
       {{kTouchPress, {band, inside}, false}, {kTouchMove, {band, band}, false}, {kTouchRelease, {band, band}, false}}},
      {"the page hidden during its gesture",
       {{kTouchPress, {inside}, false},
        {kTouchMove, {inside}, false, hide},
        {kTouchRelease, {inside}, false},
        {kTouchPress, {inside}, true},
        {kTouchRelease, {inside}, true, show}}},
      {"the page shown during a gesture that began with it hidden",
       {{kTouchPress, {inside}, true, hide}, {kTouchMove, {inside}, true, show}, {kTouchRelease, {inside}, true}}},
      {"a new press without a release decides afresh",
       {{kTouchPress, {inside}, false}, {kTouchPress, {band}, true}, {kTouchRelease, {inside}, true}}},
      {"a press without points", {{kTouchPress, {}, true}, {kTouchRelease, {}, true}}},
      {"moves and releases with no press before them", {{kTouchMove, {inside}, true}, {kTouchRelease, {inside}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int presses = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      if (step.before) step.before();
      EXPECT_EQ(gate.deliver(step.points, step.type), step.delivered) << "step " << i;
      if (step.type == kTouchPress && !step.delivered) ++presses;
    }
    EXPECT_FALSE(gate.taken()) << "the gesture outlived its case";
    page->show();
    int lines = 0;
    for (const std::string& line : log.lines()) lines += line.starts_with("pointer at ") ? 1 : 0;
    EXPECT_EQ(lines, presses) << "one line per press the page took";
    log.clear();
  }

  gate.deliver({inside}, kTouchPress);
  gate.deliver({inside}, kTouchRelease);
  gate.deliver({{12.5, 853}}, kTouchPress);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"pointer at 240,600 taken by webview 1",
                                                   "pointer at 12.5,853 taken by webview 1"}));
}

// The headless host in front of a drawn scene: a call button under the shown web page and
// a close button and a slider in the band above it, each a coloured box that records what
// the director hands it.
class WebViewPointersOnScreen : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    host().setCallbacks({.touch = [](const std::vector<TouchPoint>& points, TouchType type) {
      scene::instance().touch(points, type);
    }});
    auto root = object::create("web view pointers scene");
    add(*root, "call", 200, 100, 0, 200, Colour{1, 0, 0});
    add(*root, "close", 80, 60, 180, -377, Colour{0, 1, 0});
    add(*root, "slider", 60, 400, -180, -187, Colour{0, 0, 1});
    openScene(root);
    frame();
  }
  void TearDown() override {
    host().setCallbacks({});
    FrameworkTest::TearDown();
  }

  void add(object& root, const std::string& name, double w, double h, double x, double y, Colour colour) {
    auto box = root.add(focusable::create(name));
    box->size = size2{w, h};
    box->position = vec3{x, y, 0};
    box->add(rectangle::create(w, h, colour));
    box->focus = [this, name](double, double) { events_.push_back(name + " focus"); };
    box->focusdrag = [this, name](double, double) { events_.push_back(name + " drag"); };
    box->click = [this, name](double, double) { events_.push_back(name + " click"); };
  }
  // A host event at a logical point (the device is the logical screen here), then a frame.
  void touch(double x, double y, TouchType type) {
    host().touch({{x / layoutScale.x + layoutOffset.x, y / layoutScale.y + layoutOffset.y}}, type);
    frame();
  }
  void tap(double x, double y) {
    touch(x, y, kTouchPress);
    touch(x, y, kTouchRelease);
  }

  std::vector<std::string> events_;
};

TEST_F(WebViewPointersOnScreen, AControlUnderTheShownPageGetsNoPressWhileOneAboveItDoes) {
  // Placed as an ad places it: below a 100-unit band.
  constexpr double kBand = 100;
  host().webView().clear();
  auto page = platform().webView->createWebView();
  page->setBounds(layoutOffset.x, layoutOffset.y + kBand / layoutScale.y, screenWidth / layoutScale.x,
                  (screenHeight - kBand) / layoutScale.y);
  page->open("https://x.example/offer");
  page->show();
  frame();
  const std::string id = host().webView().calls().at(0).substr(0, host().webView().calls()[0].find(':'));

  // The stand-in draws no page: the call button is on the screen where the finger lands.
  EXPECT_EQ(pixel(240, 627), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(420, 50), (std::array<int, 4>{0, 255, 0, 255}));
  clearLog();
  tap(240, 627);
  EXPECT_EQ(events_, std::vector<std::string>{});
  EXPECT_EQ(logLines(), std::vector<std::string>{"pointer at 240,627 taken by " + id});
  tap(420, 50);
  EXPECT_EQ(events_, (std::vector<std::string>{"close focus", "close drag", "close click"}));

  // Begun on the slider in the band, the drag goes on over the page; begun over the page, it
  // is the page's even when it comes back into the band.
  events_.clear();
  touch(60, 60, kTouchPress);
  touch(60, 300, kTouchMove);
  touch(60, 300, kTouchRelease);
  EXPECT_EQ(events_, (std::vector<std::string>{"slider focus", "slider drag", "slider drag", "slider click"}));
  events_.clear();
  touch(60, 300, kTouchPress);
  touch(60, 60, kTouchMove);
  touch(60, 60, kTouchRelease);
  EXPECT_EQ(events_, std::vector<std::string>{});

  // Hidden or released, the page takes nothing.
  page->hide();
  tap(240, 627);
  EXPECT_EQ(events_, (std::vector<std::string>{"call focus", "call drag", "call click"}));
  events_.clear();
  page->show();
  tap(240, 627);
  EXPECT_EQ(events_, std::vector<std::string>{});
  page.reset();
  tap(240, 627);
  EXPECT_EQ(events_, (std::vector<std::string>{"call focus", "call drag", "call click"}));
}

}  // namespace
}  // namespace zt::host

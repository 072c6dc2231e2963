// The desktop host's input devices without a window: the mouse as fingers (and a press the
// host interrupts, through the real director to a real button), the keyboard's shown
// state that turns Backspace into the delete key, through the real bridge, and the key map
// of the sensors as README.md states it, and the system browser's argument list. Test
// thread only.
#include "host/desktop/desktop_devices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "framework/core/object.h"
#include "framework/device/keyboard.h"
#include "framework/device/sensors2.h"
#include "framework/widgets/focusable.h"
#include "host/common/capture_log.h"
#include "tests/testkit/framework_test.h"

namespace zt::host {
namespace {

class DesktopDevices : public testkit::FrameworkTest {
 protected:
  // Installs the desktop devices over the test host's services for one test.
  void useDesktopDevices() {
    Platform p = host().services();
    p.keyboard = &keyboard_;
    p.sensors = &sensors_;
    install(p);
  }
  void TearDown() override {
    FrameworkTest::TearDown();  // the bridges let go while the devices live
    install(host().services());
  }
  DesktopKeyboard keyboard_;
  KeySensors sensors_;
};

struct Delivered {
  std::vector<TouchPoint> points;
  int type;
  bool operator==(const Delivered& o) const {
    if (type != o.type || points.size() != o.points.size()) return false;
    for (size_t i = 0; i < points.size(); ++i)
      if (points[i].x != o.points[i].x || points[i].y != o.points[i].y) return false;
    return true;
  }
};

std::ostream& operator<<(std::ostream& out, const Delivered& d) {
  out << "type " << d.type << ":";
  for (const TouchPoint& p : d.points) out << " " << p.x << "," << p.y;
  return out;
}

TEST(MouseFingers, ButtonAndMotionBecomeTouchesAndAnInterruptedPressEndsInACancel) {
  enum class Op { kPress, kPinchPress, kMove, kRelease, kCancel };
  struct Step {
    Op op;
    TouchPoint at;
  };
  struct Case {
    std::string name;
    std::vector<Step> steps;
    std::vector<Delivered> want;
  };
  const Case cases[] = {
      {"a click",
       {{Op::kPress, {10, 20}}, {Op::kMove, {15, 20}}, {Op::kRelease, {16, 21}}},
       {{{{10, 20}}, kTouchPress}, {{{15, 20}}, kTouchMove}, {{{16, 21}}, kTouchRelease}}},
      {"a press cut short cancels at the last point, and a later button-up is no release",
       {{Op::kPress, {10, 20}}, {Op::kMove, {30, 40}}, {Op::kCancel, {}}, {Op::kRelease, {30, 40}}},
       {{{{10, 20}}, kTouchPress}, {{{30, 40}}, kTouchMove}, {{{30, 40}}, kTouchCancel}}},
      {"no press, nothing to cancel", {{Op::kCancel, {}}, {Op::kMove, {1, 1}}}, {}},
      {"a second button-down while pressed is ignored",
       {{Op::kPress, {1, 1}}, {Op::kPress, {5, 5}}, {Op::kRelease, {2, 2}}},
       {{{{1, 1}}, kTouchPress}, {{{2, 2}}, kTouchRelease}}},
      {"a pinch starts once the fingers are apart and mirrors about the press",
       {{Op::kPinchPress, {100, 100}},
        {Op::kMove, {103, 100}},
        {Op::kMove, {108, 100}},
        {Op::kMove, {110, 100}},
        {Op::kRelease, {112, 100}}},
       {{{{108, 100}, {92, 100}}, kTouchPress},
        {{{110, 100}, {90, 100}}, kTouchMove},
        {{{112, 100}, {88, 100}}, kTouchRelease}}},
      {"a pinch cut short cancels both fingers",
       {{Op::kPinchPress, {100, 100}}, {Op::kMove, {100, 110}}, {Op::kCancel, {}}},
       {{{{100, 110}, {100, 90}}, kTouchPress}, {{{100, 110}, {100, 90}}, kTouchCancel}}},
      {"a pinch that never started delivers nothing, cut short or not",
       {{Op::kPinchPress, {100, 100}}, {Op::kMove, {102, 100}}, {Op::kCancel, {}}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Delivered> got;
    MouseFingers fingers([&](const std::vector<TouchPoint>& points, TouchType type) { got.push_back({points, type}); });
    for (const Step& s : c.steps) {
      switch (s.op) {
        case Op::kPress: fingers.press(s.at, false); break;
        case Op::kPinchPress: fingers.press(s.at, true); break;
        case Op::kMove: fingers.move(s.at); break;
        case Op::kRelease: fingers.release(s.at); break;
        case Op::kCancel: fingers.cancel(); break;
      }
    }
    EXPECT_EQ(got, c.want);
    EXPECT_FALSE(fingers.pressed());
  }
}

// Holding the button while the window loses focus used to deliver a release and click it.
TEST_F(DesktopDevices, AHeldButtonIsNotClickedWhenThePressIsCutShort) {
  auto root = object::create("root");
  auto button = root->add(focusable::create("button"));
  button->size = size2{100, 50};
  int clicks = 0, defocuses = 0;
  button->click = [&](double, double) { ++clicks; };
  button->defocus = [&](double, double) { ++defocuses; };
  openScene(root);
  MouseFingers fingers(
      [](const std::vector<TouchPoint>& points, TouchType type) { scene::instance().touch(points, type); });
  const TouchPoint centre{240, 427};  // the surface is the logical screen here

  fingers.press(centre, false);
  frame();
  ASSERT_TRUE(button->focused);
  fingers.cancel();
  frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->focused) << "the button must not look held after the press ended";
  EXPECT_EQ(defocuses, 1);

  fingers.press(centre, false);
  frame();
  fingers.release(centre);
  EXPECT_EQ(clicks, 1) << "the next press clicks as usual";
}

TEST_F(DesktopDevices, TheKeyboardIsShownFromShowToHideOrRelease) {
  useDesktopDevices();
  EXPECT_FALSE(keyboard_.shown());
  zt::keyboard::setType(zt::keyboard::NUMERIC);
  EXPECT_FALSE(keyboard_.shown());
  zt::keyboard::show();
  EXPECT_TRUE(keyboard_.shown()) << "Backspace is the delete key now";
  zt::keyboard::hide();
  EXPECT_FALSE(keyboard_.shown()) << "Backspace is the back key again";
  zt::keyboard::show();
  zt::keyboard::discard();
  EXPECT_FALSE(keyboard_.shown());
}

TEST_F(DesktopDevices, HeldArrowsTiltThePhoneThirtyDegrees) {
  useDesktopDevices();
  using A = KeySensors::Arrow;
  const double g = 9.81, s = g * std::sin(std::numbers::pi / 6);
  struct Case {
    std::vector<A> held;
    std::array<double, 3> accelerometer, gyroscope;
  };
  const Case cases[] = {
      {{}, {0, 0, g}, {0, 0, 0}},
      {{A::kLeft}, {s, 0, std::sqrt(g * g - s * s)}, {0, 1, 0}},
      {{A::kRight}, {-s, 0, std::sqrt(g * g - s * s)}, {0, -1, 0}},
      {{A::kUp}, {0, -s, std::sqrt(g * g - s * s)}, {-1, 0, 0}},
      {{A::kDown}, {0, s, std::sqrt(g * g - s * s)}, {1, 0, 0}},
      {{A::kLeft, A::kRight}, {0, 0, g}, {0, 0, 0}},  // opposite keys cancel
      {{A::kLeft, A::kUp}, {s, -s, std::sqrt(g * g - 2 * s * s)}, {-1, 1, 0}},
  };
  for (const Case& c : cases) {
    sensors_.releaseAll();
    for (A a : c.held) sensors_.setHeld(a, true);
    for (int type : {sensors2::ACCELEROMETER, sensors2::GYROSCOPE}) {
      sensors2::startAccelerometer(type);
      const SensorReading r = sensors2::getAccelerometerData();
      ASSERT_TRUE(r.ok);
      const auto& want = type == sensors2::ACCELEROMETER ? c.accelerometer : c.gyroscope;
      EXPECT_NEAR(r.x, want[0], 1e-9);
      EXPECT_NEAR(r.y, want[1], 1e-9);
      EXPECT_NEAR(r.z, want[2], 1e-9);
    }
  }
  sensors_.setHeld(A::kLeft, false);
  sensors_.setHeld(A::kUp, false);
  EXPECT_EQ(sensors2::getAccelerometerData().x, 0) << "released keys level the phone";
  sensors2::startAccelerometer(sensors2::LIGHT);
  EXPECT_FALSE(sensors2::getAccelerometerData().ok) << "only the two motion sensors exist";
}

// The system browser is started through an injected spawner, so no browser opens here:
// what is checked is the argument list it is handed, and that a refused address never
// reaches it.
TEST(DesktopBrowser, OnlyHttpAndHttpsReachTheSpawnerAsOneArgument) {
  CaptureLog log;
  std::vector<std::vector<std::string>> spawned;
  bool spawnWorks = true;
  const Spawner spawn = [&](const std::vector<std::string>& argv, std::string& error) {
    spawned.push_back(argv);
    if (!spawnWorks) error = "xdg-open: No such file or directory";
    return spawnWorks;
  };
  LoggedBrowser browser(log, systemBrowserOpener(spawn));
  LoggedWebView webView(log, systemBrowserOpener(spawn));
  std::vector<std::string> loaded;
  auto view = webView.createWebView();
  view->setPageCallback([&](const std::string& address) { loaded.push_back(address); });

  // A shell would split this address and run the command after ';'.
  const std::string tricky = "https://example.org/a;touch${IFS}/tmp/x&b='c'";
  browser.openUrl(tricky);
  view->open("http://example.org/gate");
  webView.deliverPageLoads();
  const std::vector<std::vector<std::string>> expected = {{"xdg-open", tricky},
                                                          {"xdg-open", "http://example.org/gate"}};
  EXPECT_EQ(spawned, expected);
  EXPECT_EQ(loaded, std::vector<std::string>{"http://example.org/gate"});

  for (const std::string address : {"file:///etc/passwd", "--help", "javascript:alert(1)", "tel:112"}) {
    SCOPED_TRACE(address);
    browser.openUrl(address);
    view->open(address);
    EXPECT_EQ(spawned.size(), 2u) << "a refused address was started";
    EXPECT_TRUE(log.contains("browser: refused " + quoted(address)));
  }

  // A browser that cannot be started: logged, and no page counts as loaded.
  spawnWorks = false;
  browser.openUrl("https://example.org/");
  view->open("https://example.org/late");
  webView.deliverPageLoads();
  EXPECT_TRUE(log.contains("browser: cannot open \"https://example.org/\": xdg-open: No such file or directory"));
  EXPECT_EQ(loaded.size(), 1u);
}

TEST(DesktopBrowser, SpawningStartsTheProgramWithoutAShellAndReportsAMissingOne) {
  std::string error;
  // "true" is a program on PATH; "true; false" is a name no shell interprets here.
  EXPECT_TRUE(spawnDetached({"true", "https://example.org/"}, error)) << error;
  EXPECT_FALSE(spawnDetached({"true; false"}, error));
  EXPECT_NE(error.find("true; false: "), std::string::npos) << error;
  EXPECT_FALSE(spawnDetached({}, error));
}

}  // namespace
}  // namespace zt::host

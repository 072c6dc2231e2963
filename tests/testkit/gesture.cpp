// The gesture kit (see gesture.h): building gestures, the recorder's hook wrapping, and
// FrameworkTest::play, which delivers each event and then draws one frame. Test thread
// only.
#include "tests/testkit/gesture.h"

#include <algorithm>

#include "tests/testkit/framework_test.h"

namespace zt::testkit {

Gesture Gesture::pressAt(double x, double y) {
  Gesture g;
  g.x_ = x;
  g.y_ = y;
  g.events_.push_back({host::kTouchPress, x, y, 0});
  return g;
}

// Steps add up from the finger's current place: a press at (100, 200) and move(5, 0, 3) give x =
// 105, 110 and 115.
Gesture& Gesture::move(double dx, double dy, int count) {
  for (int i = 0; i < count; ++i) {
    x_ += dx;
    y_ += dy;
    events_.push_back({host::kTouchMove, x_, y_, 0});
  }
  return *this;
}

// Type -1 marks a wait; the finger's position does not change.
Gesture& Gesture::hold(double ms) {
  events_.push_back({-1, x_, y_, ms});
  return *this;
}

Gesture& Gesture::release() {
  events_.push_back({host::kTouchRelease, x_, y_, 0});
  return *this;
}

void EventRecorder::watch(focusable& node, const std::string& name) {
  auto wrap = [this](std::function<void(double, double)>& slot, std::string label) {
    // Copies the old hook before the slot is overwritten, since the wrapper calls it. A hook
    // assigned after watch() replaces the wrapper and goes unrecorded. Watching a node twice
    // records each event twice.
    auto before = slot;
    slot = [this, label, before](double x, double y) {
      record(label, x, y);
      if (before) before(x, y);
    };
  };
  wrap(node.focus, name + ".focus");
  wrap(node.focusdrag, name + ".focusdrag");
  wrap(node.defocus, name + ".defocus");
  wrap(node.click, name + ".click");
}

std::vector<std::string> EventRecorder::names() const {
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.name);
  return out;
}

std::vector<std::string> EventRecorder::namesOf(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const Entry& e : entries_)
    if (e.name.rfind(prefix, 0) == 0) out.push_back(e.name);
  return out;
}

int EventRecorder::count(const std::string& name) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; }));
}

void FrameworkTest::play(const Gesture& gesture) {
  for (const Gesture::Event& e : gesture.events()) {
    if (e.type < 0) {
      // Runs whole frames until the time is reached: with 16 ms frames, a 50 ms wait takes four.
      runMs(e.waitMs);
      continue;
    }
    // The touch comes first, so the frame after it already shows its effect.
    touchLogical(e.x, e.y, static_cast<host::TouchType>(e.type));
    frame();
  }
}

}  // namespace zt::testkit

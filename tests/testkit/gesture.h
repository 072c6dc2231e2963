// The gesture kit: scripted single-finger touch sequences on the virtual clock, and an
// event-order recorder for hooks. A Gesture is a list of touch events in logical pixels;
// FrameworkTest::play delivers each one and then runs one frame (16 ms of virtual time,
// which the director counts as one 16.66 ms frame when it measures swipe speed), as a
// device delivers touches between frames. Test thread (the application thread) only.
#pragma once

#include <string>
#include <vector>

#include "framework/widgets/focusable.h"
#include "platform/platform.h"

namespace zt::testkit {

class Gesture {
 public:
  struct Event {
    int type;       // host::kTouchPress, kTouchMove, kTouchRelease; -1 waits
    double x, y;    // logical pixels
    double waitMs;  // for a wait
  };

  // A press at (x, y).
  static Gesture pressAt(double x, double y);
  // `count` moves of (dx, dy) each, one per frame.
  Gesture& move(double dx, double dy, int count = 1);
  // Frames without events, for at least `ms` of virtual time.
  Gesture& hold(double ms);
  // The release where the finger is, one frame after the last event.
  Gesture& release();
  // Held still for `ms`, then released.
  Gesture& releaseAfter(double ms) { return hold(ms).release(); }

  // A press, `frames` moves of (dx, dy) and the release: the common drag and flick.
  static Gesture drag(double x, double y, double dx, double dy, int frames) {
    return pressAt(x, y).move(dx, dy, frames).release();
  }

  const std::vector<Event>& events() const { return events_; }
  double x() const { return x_; }  // where the finger is after the last event
  double y() const { return y_; }

 private:
  std::vector<Event> events_;
  double x_ = 0, y_ = 0;
};

// Records hook calls in order. Hooks made by it capture the recorder: declare it before
// the nodes it watches, so that it outlives them (their unload may still record).
class EventRecorder {
 public:
  struct Entry {
    std::string name;
    double x = 0, y = 0;
  };

  void record(std::string name, double x = 0, double y = 0) { entries_.push_back({std::move(name), x, y}); }
  // A hook of any signature returning nothing that records `name`.
  auto hook(std::string name) {
    return [this, name](auto&&...) { record(name); };
  }
  // Wraps `node`'s focus, focusdrag, defocus and click: each records "<name>.<hook>" with
  // its point, then runs what was set before.
  void watch(focusable& node, const std::string& name);

  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<std::string> names() const;
  // The names that start with `prefix`, in order.
  std::vector<std::string> namesOf(const std::string& prefix) const;
  int count(const std::string& name) const;
  void clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace zt::testkit

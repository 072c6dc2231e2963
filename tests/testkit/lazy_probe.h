// LazyProbe: a small LazyChild for container tests. Loading adds a solid rectangle as its
// content (after refusing the first `refusals` asks, as a lazy page does in its first
// 600 ms); unloading drops it. Every ask is recorded as "<name>.load", "<name>.refused"
// or "<name>.unload". Test thread only; the recorder must outlive the probe.
#pragma once

#include "framework/core/lazychild.h"
#include "framework/draw/rectangle.h"
#include "tests/testkit/gesture.h"

namespace zt::testkit {

class LazyProbe : public object, public LazyChild {
 public:
  LazyProbe(std::string name, EventRecorder* recorder, Colour colour = {1, 1, 1}, int refusals = 0)
      : object(name), refusals_(refusals) {
    load_content = [this, name, recorder, colour] {
      if (refusals_ > 0) {
        --refusals_;
        recorder->record(name + ".refused");
        return;
      }
      content = object_base::add(rectangle::create(-1, -1, colour));
      recorder->record(name + ".load");
    };
    unload_content = [this, name, recorder] {
      takeChildren();
      content.reset();
      recorder->record(name + ".unload");
    };
  }
  static std::shared_ptr<LazyProbe> create(std::string name, EventRecorder* recorder, Colour colour = {1, 1, 1},
                                           int refusals = 0) {
    return make<LazyProbe>(std::move(name), recorder, colour, refusals);
  }

 private:
  int refusals_;
};

}  // namespace zt::testkit

// EpochClock: the host's virtual clock with the wall clock starting where a test says, so a
// test can pin the date and time of day that a page or the splash reads. Wraps the host's own
// clock, which keeps stepping frames. Application thread.
#pragma once

#include "platform/platform.h"

namespace zt::testkit {

class EpochClock final : public host::Clock {
 public:
  EpochClock(const host::Clock& inner, double startEpochMs) : inner_(inner), offsetMs_(startEpochMs - inner.nowMs()) {}
  double nowMs() const override { return inner_.nowMs(); }
  double epochMs() const override { return offsetMs_ + inner_.nowMs(); }

 private:
  const host::Clock& inner_;
  double offsetMs_;
};

}  // namespace zt::testkit

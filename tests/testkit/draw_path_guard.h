// DrawPathGuard: puts the renderer's shortcut switch back as the test found it, for tests
// that draw the same scene with the shortcuts off and on. Application thread.
#pragma once

#include "framework/core/draw_path.h"

namespace zt::testkit {

struct DrawPathGuard {
  bool was = draw_path::enabled();
  ~DrawPathGuard() { draw_path::setEnabled(was); }
};

}  // namespace zt::testkit

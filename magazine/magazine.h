// The root of the only scene. Until the shell is built this is a small scene that shows
// the core working and that scripts rely on: the logical screen filled with #336699 and,
// at its centre, a 100 x 50 button drawn white that turns red when clicked and white again
// on the next click, growing to scale 1.1 over 300 ms while pressed.
// Application thread only.
#pragma once

#include "framework/core/object.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/focusable.h"

namespace zt {

class magazine : public object {
 public:
  magazine();
  static std::shared_ptr<magazine> create() { return make<magazine>(); }

  std::shared_ptr<rectangle> background;
  std::shared_ptr<focusable> centreButton;
  std::shared_ptr<rectangle> centreFace;
  bool red = false;
};

}  // namespace zt

// focusable: a quad that turns the pointer dispatch into focus, drag, defocus and click.
// A press inside the box focuses it; drags inside call `focusdrag`; the first drag outside
// defocuses it for the rest of the gesture; the release of a focused node clicks it,
// wherever the finger is. Created without a size it covers the whole logical screen.
// Buttons, carousels and scroll containers build on it. Application thread only.
#pragma once

#include "framework/core/quad.h"

namespace zt {

class focusable : public quad {
 public:
  explicit focusable(std::string identifier = "focusable");
  static std::shared_ptr<focusable> create(std::string identifier = "focusable") {
    return make<focusable>(std::move(identifier));
  }

  bool focused = false;
  // Local points; each does nothing by default.
  std::function<void(double x, double y)> focus = [](double, double) {};
  std::function<void(double x, double y)> focusdrag = [](double, double) {};
  std::function<void(double x, double y)> defocus = [](double, double) {};
  std::function<void(double x, double y)> click = [](double, double) {};

  // The box the press and drag rules test; `hit` unless a derived widget keeps a
  // replaceable press area of its own.
  virtual bool pressArea(double x, double y) const { return hit(x, y); }
};

}  // namespace zt

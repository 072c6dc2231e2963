/*
 * Wires the pointer hooks to the focus callbacks, with `focused` deciding whether later drags and
 * the release of a gesture count.
 */
#include "framework/widgets/focusable.h"

namespace zt {

focusable::focusable(std::string identifierText) : quad(std::move(identifierText)) {
  relativePress = [this](double x, double y) {
    if (!pressArea(x, y)) return false;
    focus(x, y);
    focused = true;
    return true;
  };
  relativeDrag = [this](double x, double y) {
    if (!focused) return false;
    if (pressArea(x, y)) {
      focusdrag(x, y);
    } else {
      defocus(x, y);
      focused = false;
    }
    return true;
  };
  relativeRelease = [this](double x, double y) {
    if (!focused) return false;
    click(x, y);
    defocus(x, y);
    focused = false;
    return true;
  };
  // Unlike drag and release, this calls `defocus` even when nothing was focused, so handlers must
  // accept an unpaired call.
  pointerReset = [this] {
    defocus(0, 0);
    focused = false;
  };
}

}  // namespace zt

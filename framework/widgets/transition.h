// TransitionTable: how a carousel item's position, scale, rotation and alpha follow its
// signed distance from the selected slot. A table is plain data that the carousels (and
// callers with tables of their own) share read-only; the carousel modules build theirs
// after the first size change, since they read the screen size. Each entry's target text
// ("position.x", "rotate.y", "alpha") is parsed once, when the entry is made, into a field
// handle, so placing an item costs no text work. Application thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/animator.h"

namespace zt {

class object;

// The item field an entry sets. `transition_value` is known only to the wheel carousel;
// `none` is a target outside the list, which placement ignores.
enum class transition_field {
  none,
  position_x,
  position_y,
  position_z,
  scale_x,
  scale_y,
  rotate_x,
  rotate_y,
  rotate_z,
  alpha,
  transition_value,
};

transition_field parseTransitionTarget(std::string_view target);

// One placed value: `func`(`startposition`, `endposition`, t).
struct TransitionEntry {
  TransitionEntry(std::string target, double startposition, double endposition, easing func);

  const std::string target;
  double startposition;
  double endposition;
  easing func;
  const transition_field field;  // parsed from `target` at construction
};

struct TransitionTable {
  std::string name;
  std::vector<TransitionEntry> show;  // d >= 0: the selected item and those after it, t = |1 - d|
  std::vector<TransitionEntry> hide;  // d < 0: the items before it, t = |d|
  bool reverse_draw = false;          // while in force the items are drawn last to first

  // Writes every entry's value for distance `d` into `item`, in list order (a later entry
  // of the same target wins). Fields no entry names keep their values.
  void place(object& item, double d) const;
};

// Writes one field of `item`; `none` and `transition_value` are ignored here.
void setTransitionField(object& item, transition_field field, double value);

}  // namespace zt

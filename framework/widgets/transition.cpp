// TransitionTable placement and the parsing of entry targets into field handles (see
// transition.h). The tables themselves belong to the carousel modules. Application
// thread only.
#include "framework/widgets/transition.h"

#include <cmath>

#include "framework/core/object.h"

namespace zt {

// The match is exact and case-sensitive. An unknown name is not an error: it yields `none`, so the
// entry is kept but has no effect when placed.
transition_field parseTransitionTarget(std::string_view target) {
  struct Name {
    std::string_view text;
    transition_field field;
  };
  static constexpr Name kNames[] = {
      {"position.x", transition_field::position_x}, {"position.y", transition_field::position_y},
      {"position.z", transition_field::position_z}, {"scale.x", transition_field::scale_x},
      {"scale.y", transition_field::scale_y},       {"rotate.x", transition_field::rotate_x},
      {"rotate.y", transition_field::rotate_y},     {"rotate.z", transition_field::rotate_z},
      {"alpha", transition_field::alpha},           {"transition_value", transition_field::transition_value},
  };
  for (const Name& n : kNames)
    if (n.text == target) return n.field;
  return transition_field::none;
}

// `field` is parsed from the member `target`, since the parameter has already been moved from.
// This relies on `target` being declared before `field` in the struct. An empty curve becomes
// linear, so place can call `func` without a check.
TransitionEntry::TransitionEntry(std::string targetText, double start, double end, easing curve)
    : target(std::move(targetText)),
      startposition(start),
      endposition(end),
      func(curve ? curve : ease::linear),
      field(parseTransitionTarget(target)) {}

void setTransitionField(object& item, transition_field field, double value) {
  switch (field) {
    case transition_field::position_x: item.position.x = value; break;
    case transition_field::position_y: item.position.y = value; break;
    case transition_field::position_z: item.position.z = value; break;
    case transition_field::scale_x: item.scale.x = value; break;
    case transition_field::scale_y: item.scale.y = value; break;
    case transition_field::rotate_x: item.rotate.x = value; break;
    case transition_field::rotate_y: item.rotate.y = value; break;
    case transition_field::rotate_z: item.rotate.z = value; break;
    case transition_field::alpha: item.alpha = value; break;
    case transition_field::none:
    case transition_field::transition_value: break;
  }
}

void TransitionTable::place(object& item, double d) const {
  const bool showing = d >= 0;
  const double t = showing ? std::fabs(1 - d) : std::fabs(d);
  for (const TransitionEntry& e : showing ? show : hide)
    setTransitionField(item, e.field, e.func(e.startposition, e.endposition, t));
}

}  // namespace zt

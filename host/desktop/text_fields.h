// The text fields of the shown screen in reading order, for the desktop's Tab key: which
// fields a passenger can type into now and which one follows the one they are in. A field
// is the framework's text field (`input`) or a form's "Field" node (the feedback form's),
// shown (it and every node above it active and visible) with its centre on the logical
// screen. Reads the scene tree only; application thread only.
#pragma once

#include <optional>
#include <vector>

#include "framework/core/object.h"
#include "framework/core/scene.h"  // screen_point

namespace zt::host {

// The shown text fields under `root`, top to bottom, left to right on a row.
std::vector<const object*> shownTextFields(const object& root);

// The field Tab (or Shift+Tab, `backwards`) moves to from the field at the logical point
// `at` (the last press): the next one in reading order, wrapping round; the first (or the
// last) when `at` lies on none. Nothing when the screen has no field.
std::optional<size_t> nextTextField(const std::vector<const object*>& fields, std::optional<screen_point> at,
                                    bool backwards);

// The logical screen point of a node's centre.
screen_point centreOf(const object& node);

}  // namespace zt::host

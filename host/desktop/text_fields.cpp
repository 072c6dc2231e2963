// Finds the shown text fields of a scene tree and the one Tab moves to. Application
// thread only.
#include "host/desktop/text_fields.h"

#include <algorithm>
#include <cmath>

#include "framework/core/globals.h"
#include "framework/widgets/input.h"

namespace zt::host {
namespace {

// An `input` is judged by isInput alone, even when it is named "Field"; other nodes need both that
// identifier and to be focusable.
bool isTextField(const object& node) {
  if (const auto* field = dynamic_cast<const input*>(&node)) return field->isInput;
  return node.identifier == "Field" && dynamic_cast<const focusable*>(&node) != nullptr;
}

bool onScreen(const screen_point& p) { return p.x >= 0 && p.x <= screenWidth && p.y >= 0 && p.y <= screenHeight; }

void collect(const object& node, std::vector<const object*>& out) {
  // A hidden node ends the walk here, so its children are skipped whatever their own flags say.
  if (!node.active || !node.visible) return;
  if (isTextField(node) && onScreen(centreOf(node))) out.push_back(&node);
  for (const auto& child : node.children)
    if (child) collect(*child, out);
}

}  // namespace

screen_point centreOf(const object& node) {
  // Node positions count from the middle of the screen: with a screenWidth of 640, a node at x =
  // -100 has its centre at 220.
  return {screenWidth / 2 + node.absolutex(), screenHeight / 2 + node.absolutey()};
}

std::vector<const object*> shownTextFields(const object& root) {
  std::vector<const object*> fields;
  collect(root, fields);
  // Fields whose centres lie within a pixel of each other's height share a row.
  std::stable_sort(fields.begin(), fields.end(), [](const object* a, const object* b) {
    const screen_point pa = centreOf(*a), pb = centreOf(*b);
    if (std::fabs(pa.y - pb.y) >= 1) return pa.y < pb.y;
    return pa.x < pb.x;
  });
  return fields;
}

std::optional<size_t> nextTextField(const std::vector<const object*>& fields, std::optional<screen_point> at,
                                    bool backwards) {
  if (fields.empty()) return std::nullopt;
  const size_t n = fields.size();
  std::optional<size_t> current;
  if (at) {
    // The hit test takes middle-based coordinates, so this undoes the shift centreOf makes.
    const screen_point centred{at->x - screenWidth / 2, at->y - screenHeight / 2};
    for (size_t i = 0; i < n && !current; ++i)
      if (fields[i]->absolutehit(centred.x, centred.y)) current = i;
  }
  // With no press, or one outside the fields, typing order starts at an end.
  if (!current) return backwards ? n - 1 : 0;
  // Adding n first keeps the unsigned index from going below zero: of three fields, back from 0
  // gives (0 + 3 - 1) % 3 = 2.
  return backwards ? (*current + n - 1) % n : (*current + 1) % n;
}

}  // namespace zt::host

// LazyChild: what a container that builds its children's content by distance (the
// carousels, the wheel, the scroll container) reads and writes on a child. A node takes
// part by deriving from it beside `object` (the lazy page placeholders do); a container
// finds it with `LazyChild::of` when the child is added and treats any other node as a
// plain item. The container owns the rules of when to load and unload; the child owns what
// loading means and may refuse. Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace zt {

class object;

class LazyChild {
 public:
  virtual ~LazyChild() = default;

  // Written by the container: how far the child is from the centred position, 0 centred
  // (carousels: signed slots; scroll container: pixels). Empty until first written, which
  // counts as "not 0".
  std::optional<double> distance;

  // Build and drop the content; either may be unset. `load_content` may decline, and the
  // containers that test `content` or `loaded` ask again on a later step.
  std::function<void()> load_content;
  std::function<void()> unload_content;

  // The built content, or nothing. The content lives in the child's tree; the child drops
  // this reference when it drops the content.
  std::shared_ptr<object> content;

  // The loaded mark that the scroll container reads: it loads only when the mark is
  // exactly false, so a child without one (empty) is never loaded by it.
  std::optional<bool> loaded;

  // Set by the child's owner; while it holds any value (false included) the scroll
  // container leaves the child's `visible` alone.
  std::optional<bool> setVisibility;

  // The node as a LazyChild, or nullptr when it does not take part.
  template <typename Node>
  static LazyChild* of(Node& node) {
    return dynamic_cast<LazyChild*>(&node);
  }
};

}  // namespace zt

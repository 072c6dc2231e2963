// LazyPage: what a lazy page placeholder asks of the page it builds beyond being a node.
// A page takes part by deriving from it beside `object`: a cached placeholder writes the
// page's component path into `source` (the shell reads it to tell the section pages from
// the others) and calls the optional hooks when its cache switches to live drawing and
// back. A page that does not derive from it is built and drawn all the same.
// Application thread only.
#pragma once

#include <functional>
#include <string>

namespace zt {

class LazyPage {
 public:
  virtual ~LazyPage() = default;

  std::string source;                   // the page's component path, once cached
  std::function<void()> bypassStarted;  // optional: the page is now drawn live
  std::function<void()> bypassEnded;    // optional: the page is back in its cache

  // The node as a LazyPage, or nullptr.
  template <typename Node>
  static LazyPage* of(Node& node) {
    return dynamic_cast<LazyPage*>(&node);
  }
};

}  // namespace zt

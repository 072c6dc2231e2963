// What a page reaches of the shell: the scene root and the topic objects, by reference.
// Only declarations here, so a page includes the topic headers it calls and no more; the
// root hands these out (magazine.cpp), and every part outlives the pages, its children.
// Application thread only.
#pragma once

#include <memory>
#include <optional>

namespace zt {

class object;
class page_kit;
class feed_store;
class flight_tracking;
class navigation;
class overlays;
struct JsonDocument;

struct shell_parts {
  object& root;  // the scene root: pages add overlays to it and keep weak references to it
  page_kit& kit;
  feed_store& feeds;
  flight_tracking& tracking;
  zt::navigation& nav;
  zt::overlays& overlay;       // the map and web overlays
  JsonDocument& articleLikes;  // "articleLikes.json", which the lists read and amend

  // The root as a component argument: the first argument of every page's factory.
  std::shared_ptr<object> rootArg() const;
};

// The parts of `root` when it is the shell root "magazine/magazine", as a page's factory
// receives it in its first argument; nothing for any other node.
std::optional<shell_parts> shellParts(const std::shared_ptr<object>& root);

}  // namespace zt

// lazyrequire: the first version of the lazy page placeholder, used by the photo gallery
// for its photo pages (uncached, in a carousel). Unlike `lazyrequire2` it builds at once
// (no 600 ms refusal), has no loaded mark (so only the containers that test `content`
// load it), starts visible, frames nothing, names nothing in the page, and switches its
// cache to live drawing whenever it is centred, without hooks or log lines. A second load
// while a page exists builds nothing. Application thread only.
#pragma once

#include "framework/pages/lazy_placeholder.h"

namespace zt {

class lazyrequire : public lazy_placeholder {
 public:
  lazyrequire(std::string path, component_args params);
  static std::shared_ptr<lazyrequire> create(std::string path, component_args params = {}) {
    return make<lazyrequire>(std::move(path), std::move(params));
  }

  // Its cache leaves the bottom 120 px of the screen out.
  static constexpr double kCacheHeightCutPx = 120;

 private:
  void load();
};

}  // namespace zt

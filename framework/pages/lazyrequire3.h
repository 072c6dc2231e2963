// lazyrequire3: a version of `lazyrequire2` that draws its cache through a mask: the
// cached page shows only where the mask picture's red channel is bright (the shell's
// card mask). It builds at once (no 600 ms refusal), frames nothing and names nothing in
// the page; loading, unloading and the bypass are those of lazyrequire2. No component of
// the app creates one yet. The mask is a loaded picture the caller gives in `card_mask`
// and keeps loaded; without one the cache draws plainly. Application thread only.
#pragma once

#include "framework/pages/lazyrequire2.h"

namespace zt {

class lazyrequire3 : public lazyrequire2 {
 public:
  lazyrequire3(std::string path, component_args params);
  static std::shared_ptr<lazyrequire3> create(std::string path, component_args params = {}) {
    return make<lazyrequire3>(std::move(path), std::move(params));
  }

  // The mask picture (any drawable with a texture); shared, never freed here.
  std::shared_ptr<const quad> card_mask;

 protected:
  void cacheMade(fbo_object& cache) override;
};

}  // namespace zt

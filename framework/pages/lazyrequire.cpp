// The first lazy page placeholder (see lazyrequire.h): its load with the guard against a
// second page, its unload that hides it, and its silent bypass. Application thread
// only.
#include "framework/pages/lazyrequire.h"

#include "framework/core/globals.h"

namespace zt {

lazyrequire::lazyrequire(std::string path, component_args params)
    : lazy_placeholder("lazyrequire, " + path, path, std::move(params)) {
  useCache = false;
  visible = true;
  load_content = [this] { load(); };
  unload_content = [this] {
    dropContent();
    visible = false;
  };
  preDraw = [this](double) { switchBypass(true); };
}

void lazyrequire::load() {
  // Without this guard every ask would stack another page on the first; the containers
  // that drive this version ask only while `content` is empty, other callers may not.
  if (content) return;
  std::shared_ptr<object> page = buildPage();
  if (!page) return;
  if (useCache && !sourcecontainer) {
    makeCache("source cache" + source, screenWidth, screenHeight - kCacheHeightCutPx);
    cachePage(page);
  } else {
    content = object_base::add(page);
  }
  visible = true;
}

}  // namespace zt

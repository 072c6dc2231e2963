// lazyrequire2: the lazy page placeholder the pages use. It builds its page when its
// container asks (`load_content`), never within 600 ms of its creation, either as a direct
// child or, with `useCache`, inside a render-to-texture cache that it refreshes every
// 500 ms and switches to live drawing while the container has it exactly centred
// (distance 0), telling the page through `bypassStarted` and `bypassEnded` (also when it
// is hidden or dropped while live). Framed pages
// (section and ad pages) get a translucent white border behind their cache. It drops the
// page when asked (`unload_content`) and never unloads itself. Application thread only.
#pragma once

#include "framework/draw/rectangle.h"
#include "framework/pages/lazy_placeholder.h"

namespace zt {

class lazyrequire2 : public lazy_placeholder {
 public:
  // `path`: the page component; `params`: its constructor's parameters.
  lazyrequire2(std::string path, component_args params);
  static std::shared_ptr<lazyrequire2> create(std::string path, component_args params = {}) {
    return make<lazyrequire2>(std::move(path), std::move(params));
  }

  // (`source`, `parameters`, `useCache`, `visible`, `loaded` come first.)
  bool allowBypass = true;  // false: the cache is never drawn live
  double createdOn = 0;     // host clock at creation: start of the 600 ms refusal
  // (`content`, `sourcecontainer`)
  std::shared_ptr<rectangle> border;   // the frame behind a framed page's cache
  std::function<void()> loadlistener;  // optional: after each completed load

  static constexpr double kRefusalMs = 600;

 protected:
  // The differences of lazyrequire3, which derives from this one.
  struct rules {
    bool refusesEarly = true;
    bool framesPages = true;
    bool writesPageSource = true;
  };
  lazyrequire2(std::string path, component_args params, rules r);
  // The cache was made (lazyrequire3 replaces its drawing there).
  virtual void cacheMade(fbo_object&) {}

 private:
  void load();
  void unload_();
  void bypass();
  // Ends a live page that is no longer drawn (its container hid it) or is being dropped:
  // the switch in the draw would never see it leave the centre.
  void endBypass();
  void bypassStopped();  // the log line and the page's hook
  bool framed() const;

  rules rules_;
};

}  // namespace zt

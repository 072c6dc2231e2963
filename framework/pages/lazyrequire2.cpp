// The lazy page placeholder the pages use (see lazyrequire2.h): the refusal, cached and
// uncached loads with the frame of framed pages, unload, and the bypass with its hooks
// and log lines. Application thread only.
#include "framework/pages/lazyrequire2.h"

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/pages/lazy_page.h"

namespace zt {

lazyrequire2::lazyrequire2(std::string path, component_args params)
    : lazyrequire2(std::move(path), std::move(params), rules{}) {}

lazyrequire2::lazyrequire2(std::string path, component_args params, rules r)
    : lazy_placeholder("lazyrequire2", std::move(path), std::move(params)), rules_(r) {
  if (isArticlePage()) identifier = "lazyrequire2 - " + source + "," + secondParameterText();
  useCache = false;
  visible = false;
  loaded = false;
  allowBypass = true;
  createdOn = host::nowMs();
  load_content = [this] { load(); };
  unload_content = [this] { unload_(); };
  preDraw = [this](double) { bypass(); };
  preDrawDrawsNothing = true;
  postStep = [this] {
    if (!visible) endBypass();
  };
}

bool lazyrequire2::framed() const {
  return source == "magazine/adpage" || source == "magazine/adpage_web" || source == "magazine/articlepage";
}

void lazyrequire2::load() {
  if (rules_.refusesEarly && host::nowMs() - createdOn < kRefusalMs) return;  // asked again later
  if (useCache) {
    if (sourcecontainer) return;
    const std::string title = isArticlePage() ? secondParameterText() : source;
    std::shared_ptr<object> page = buildPage();
    if (!page) return;  // unknown path: stays empty
    if (rules_.framesPages && framed() && !border) {
      // Behind the cache: a white frame 10 px wide wherever the page is drawn smaller.
      border = object_base::add(rectangle::create(screenWidth + 20, screenHeight + 20, Colour{1, 1, 1}));
      border->blend = true;
      border->alpha = 0.45;
    }
    fbo_object& cache = makeCache("source cache: " + title, screenWidth, screenHeight);
    if (border) {
      border->ring = 10;  // only the band outside the cache shows
      border->ringCover = sourcecontainer;
    }
    cacheMade(cache);
    if (rules_.writesPageSource)
      if (LazyPage* p = LazyPage::of(*page)) p->source = source;
    cachePage(page);
  } else {
    if (content) return;
    std::shared_ptr<object> page = buildPage();
    if (!page) return;
    content = object_base::add(page);
  }
  loaded = true;
  if (loadlistener) loadlistener();
}

void lazyrequire2::unload_() {
  endBypass();
  dropContent();
  // The border left the tree with the children; the next framed load makes a new one
  // (keeping the old reference would leave the page without its frame from then on).
  border.reset();
  loaded = false;
}

void lazyrequire2::bypass() {
  const int switched = switchBypass(allowBypass);
  if (switched < 0) bypassStopped();
  if (switched <= 0) return;
  log("bypass! ", content ? content->identifier : std::string("nil"));
  sourcecontainer->updateInterval = 0;
  LazyPage* page = content ? LazyPage::of(*content) : nullptr;
  if (page && page->bypassStarted) page->bypassStarted();
}

void lazyrequire2::endBypass() {
  if (stopBypass()) bypassStopped();
}

void lazyrequire2::bypassStopped() {
  log("stop bypass!");
  LazyPage* page = content ? LazyPage::of(*content) : nullptr;
  if (page && page->bypassEnded) page->bypassEnded();
}

}  // namespace zt

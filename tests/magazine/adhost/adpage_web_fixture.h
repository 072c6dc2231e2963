// The premium page tests' fixture: the ad page fixture's shell and loopback server, with the
// real "magazine/adpage_web" laid out in the real page carousel from a premium record, the
// host's own frames (which honour the pause of drawing) counted by a probe node, and the
// page's web view read through the headless host's web view log. Application thread.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/scrollable.h"
#include "magazine/adhost/adpage_web.h"
#include "tests/magazine/adhost/adpage_fixture.h"

namespace zt::testkit {

class PremiumPageTest : public AdPageTest {
 protected:
  void SetUp() override {
    AdPageTest::SetUp();
    registerComponent(adpage_web::kPath, adpage_web::create);
    headless().webView().clear();
    probe = shell->add(object::create("frame probe", 1, 1));
    probe->step = [this](double) { ++drawn; };
  }
  void TearDown() override {
    // A failed test must not leave the next one without frames.
    allowedRepaint = true;
    AdPageTest::TearDown();
  }

  // A premium record whose splash the server has.
  nlohmann::json premium(const std::string& name, const std::string& url = "summer sale/a&b\nline2") {
    nlohmann::json rec = adRecord(name, "");
    rec.erase("md5");
    rec.erase("codebase");
    rec.erase("zip");
    rec["meta"] = "premium";
    if (url.empty())
      rec.erase("url");
    else
      rec["url"] = url;
    return rec;
  }

  // The premium slot's placeholder of the last layout, and its page once built.
  std::shared_ptr<lazyrequire2> slotPage() const {
    for (const auto& s : shell->slots)
      if (s.adIndex) return s.page;
    return nullptr;
  }
  std::shared_ptr<adpage_web> page() const {
    std::shared_ptr<lazyrequire2> lazy = slotPage();
    return lazy ? std::dynamic_pointer_cast<adpage_web>(lazy->content) : nullptr;
  }

  // Lays the carousel out over `feed` and brings the premium page to rest at the centre of
  // the page carousel; the visit has begun when it returns the page.
  std::shared_ptr<adpage_web> openPremium(nlohmann::json feed) {
    useFeed(std::move(feed));
    shell->addFeedArticlesToContent();
    centreSlot();
    settle([&] { return page() && page()->isBypassing(); });
    return page();
  }
  void centreSlot() {
    for (size_t i = 0; i < shell->slots.size(); ++i)
      if (shell->slots[i].adIndex) shell->slotJump(static_cast<double>(i));
  }
  // Moves the page carousel one page on, so the premium page leaves the centre.
  void leaveCentre() { shell->carousel->movetox(shell->carousel->selected() - (screenWidth + magazine::itempad)); }

  // What the shell does when a feed changes: every carousel page goes.
  void relayout() { shell->addFeedArticlesToContent(); }

  // Opens the premium page and lets its web side fade in: drawing is paused on return.
  std::shared_ptr<adpage_web> openPaused(nlohmann::json feed) {
    std::shared_ptr<adpage_web> p = openPremium(std::move(feed));
    if (p) settle([&] { return p->drawingPaused(); }, 5000);
    return p;
  }

  // Frames as the host runs them: the clock steps, the repaint callback draws unless
  // drawing is paused.
  void hostFrames(double ms) {
    const double end = now() + ms;
    while (now() < end) {
      advanceMs(host().options().frameMs);
      main::repaint();
    }
  }

  // The web view log's lines that contain `text`.
  size_t viewCalls(const std::string& text) const {
    size_t n = 0;
    for (const std::string& c : headless().webView().calls())
      if (c.find(text) != std::string::npos) ++n;
    return n;
  }

  // "webview N:", the prefix of the first view made since the log was cleared (the host
  // numbers its views over the whole run).
  std::string firstView() const {
    for (const std::string& c : headless().webView().calls())
      if (const size_t at = c.find(": create"); at != std::string::npos) return c.substr(0, at + 1);
    return "no view:";
  }

  std::shared_ptr<object> probe;
  int drawn = 0;
};

}  // namespace zt::testkit

// A small magazine view for the page overview and section page tests: a shell root (off
// the scene, for its members), and a scene holding "magazine view" with the feed selector
// and the page overview around a page carousel laid out as the shell lays it out without
// premium pages: one cached section page placeholder per slot, section 1 hidden while no
// flight is tracked. Test thread only.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/scrollable.h"
#include "magazine/components.h"
#include "magazine/section/articlepage.h"
#include "magazine/section/articlepage_body.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"
#include "tests/testkit/framework_test.h"

namespace zt::testkit {

// A body of the section body contract whose height the test chooses; it counts the hooks.
class TestBody : public articlepage_body {
 public:
  TestBody(const args& a, double height) : articlepage_body(a) { size = size2{screenWidth, height}; }
  void drawHeader(bool allowChange) override { allowChange ? ++headersChanged : ++headersDrawn; }
  void loadcontent() override { ++loads; }
  void bypassStarted() override { ++starts; }
  void bypassEnded() override { ++ends; }
  int headersDrawn = 0, headersChanged = 0, loads = 0, starts = 0, ends = 0;
};

template <int HeightPx>
class SizedBody : public TestBody {
 public:
  explicit SizedBody(const args& a) : TestBody(a, HeightPx) {}
};

class OverviewTest : public FrameworkTest {
 protected:
  static constexpr double kPad = 34;

  void SetUp() override {
    FrameworkTest::SetUp();
    registerMagazineComponents();
    shell = magazine::create();
  }
  void TearDown() override {
    root.reset();
    shell.reset();
    FrameworkTest::TearDown();
  }

  double pitch() const { return screenWidth + kPad; }

  // The view and a layout of the ten sections; `flight` tracks one first.
  void buildView(bool flight = false) {
    if (flight) flight_tracking::for_tests::track(*shell, nlohmann::json{{"id", 1}});
    root = object::create("root");
    view = root->add(object::create("magazine view"));
    shell->feedselector = view->add(object::create("feed selector"));
    shell->scaleable = view->add(scaleable::create(*shell));
    overview = shell->scaleable.get();
    shell->carousel = overview->add(scrollable::create("article carousel", screenWidth, screenHeight));
    scrollable& c = *shell->carousel;
    c.itempad = kPad;
    c.loaddistance = 30 * screenWidth;
    c.unloaddistance = 99 * screenWidth;
    c.zeroposition = scaleable::zeroPositionFor(scaleable::smallscale);
    double x = -2 * screenWidth - kPad;
    for (int i = 1; i <= 10; ++i) {
      auto holder = lazyrequire2::create("magazine/articlepage",
                                         {std::static_pointer_cast<object>(shell), static_cast<double>(i), 0.425});
      holder->useCache = true;
      if (i == 1 && !flight) {
        holder->visible = false;
        holder->setVisibility = false;
      }
      if (i == 1 && flight) x += pitch();
      holder->position.x = x + screenWidth / 2;
      c.add(holder);
      holders[static_cast<size_t>(i)] = holder.get();
      x += pitch();
    }
    c.contentsize = size2{x - kPad, screenHeight};
    c.prepare();
    overview->pointerReset();
    openScene(root);
  }

  // Frames until the pages (600 ms) and their bodies (600 ms more) are built.
  void buildPages() { runMs(1300); }

  articlepage* page(int section) const {
    const lazyrequire2* h = holders[static_cast<size_t>(section)];
    return h && h->content ? dynamic_cast<articlepage*>(h->content.get()) : nullptr;
  }
  // Screen x of the centre of a section's card while zoomed out and at home.
  double cardX(int slot) const {
    const double contentX = -screenWidth / 2 + (slot - 2) * pitch() + shell->carousel->instance->position.x;
    return screenWidth / 2 + contentX * overview->scale.x;
  }

  std::shared_ptr<magazine> shell;
  std::shared_ptr<object> root, view;
  scaleable* overview = nullptr;
  std::array<lazyrequire2*, 11> holders{};
};

}  // namespace zt::testkit

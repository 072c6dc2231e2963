// What the directory's list-ad tests ask of "magazine/adpage", so that the same tests run
// against the test stand-in (list_ad_stand_in.h) and against the real ad page: register it,
// read its ad index, its list and how often its visit was started and ended, and step to
// the neighbouring ad with an arrow (the stand-in hands over at once; the real page's arrow
// is tapped and its slide waited out). The real page is counted through a subclass that
// changes nothing else. Test thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/registry.h"
#include "magazine/adhost/adpage.h"
#include "magazine/section/list_ad_page.h"
#include "magazine/shell/navigation.h"
#include "tests/magazine/directories/list_ad_stand_in.h"

namespace zt::testkit {

// The real page, with counts of the overlay's and the arrows' calls of its visit hooks.
class counted_adpage : public adpage {
 public:
  using adpage::adpage;
  void bypassStarted() override {
    ++starts;
    adpage::bypassStarted();
  }
  void bypassEnded() override {
    ++ends;
    adpage::bypassEnded();
  }
  int starts = 0, ends = 0;
};

class list_ad_driver {
 public:
  // What a driver needs of the running test: a tap at a node and frames on the clock.
  struct hands {
    std::function<void(const object&)> tap;
    std::function<void(double ms)> runMs;
  };
  virtual ~list_ad_driver() = default;
  virtual std::string name() const = 0;
  virtual void registerPage() const = 0;
  virtual int adIndex(object& page) const = 0;
  virtual std::vector<int> ads(object& page) const = 0;
  virtual int starts(object& page) const = 0;
  virtual int ends(object& page) const = 0;
  // The previous (-1) or next (+1) ad of the page's list: the page that took over as the
  // shell's open ad, or nullptr.
  virtual object* arrow(const hands& h, navigation& nav, object& page, int direction) const = 0;
};

class stand_in_driver : public list_ad_driver {
 public:
  std::string name() const override { return "StandIn"; }
  void registerPage() const override { list_ad_stand_in::registerPage(); }
  int adIndex(object& page) const override { return of(page).adIndex; }
  std::vector<int> ads(object& page) const override { return of(page).ads; }
  int starts(object& page) const override { return of(page).starts; }
  int ends(object& page) const override { return of(page).ends; }
  object* arrow(const hands&, navigation&, object& page, int direction) const override {
    return of(page).arrow(direction);
  }

 private:
  static list_ad_stand_in& of(object& page) { return dynamic_cast<list_ad_stand_in&>(page); }
};

class real_page_driver : public list_ad_driver {
 public:
  std::string name() const override { return "RealPage"; }
  void registerPage() const override {
    registerComponent(list_ad_page::kPath, [](const component_args& a) -> std::shared_ptr<object> {
      std::optional<list_ad_page::args> l = list_ad_page::unpack(a);
      if (!l) return nullptr;
      return make<counted_adpage>(*l->shell, l->adIndex, adpage::mode::list, l->ads);
    });
  }
  int adIndex(object& page) const override { return of(page).adIndex(); }
  std::vector<int> ads(object& page) const override { return of(page).ads(); }
  int starts(object& page) const override { return of(page).starts; }
  int ends(object& page) const override { return of(page).ends; }
  object* arrow(const hands& h, navigation& nav, object& page, int direction) const override {
    std::shared_ptr<focusable> button = of(page).arrow(direction);
    if (!button) return nullptr;
    h.tap(*button);
    h.runMs(adpage::kSlideMs + 50);  // the new page's visit begins at its arrival
    object* next = nav.openAd.page.get();
    return next != &page ? next : nullptr;
  }

 private:
  static counted_adpage& of(object& page) { return dynamic_cast<counted_adpage&>(page); }
};

}  // namespace zt::testkit

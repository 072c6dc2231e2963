// articlepage: the section page ("magazine/articlepage"), one per section in the page
// carousel. Over the section's background a scroller holds the front (icon and title, one
// screen tall) and below it the section's body, built by an uncached placeholder from the
// body module of the section (the body contract is magazine/section/articlepage_body.h). As the
// overview zooms in, the front's hook scrolls the front away; once the page is open and
// centred it is active and its body scrolls under the finger. The page tunes the refresh
// rate of the cache around it (`fbostep`). It holds the shell by a raw pointer (an
// ancestor). Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/core/object.h"
#include "framework/core/registry.h"
#include "framework/pages/lazy_page.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class fbo_object;
class scrollable;
class lazyrequire2;
class articlepage_front;
class articlepage_body;

class articlepage : public object, public LazyPage {
 public:
  // The component "magazine/articlepage": (shell root, section index, image scale); the
  // image scale is the overview's zoomed-out scale (the front's icon is drawn at 0.75 of
  // it). Nothing, with a log line, without the shell or a section index 1 to 10.
  static std::shared_ptr<object> create(const component_args& args);
  // Use create(), which builds the tree (the body placeholder needs the page's own
  // shared pointer); public for make<>.
  articlepage(const shell_parts& shell, int article, double imagescale);

  // The body module of a section index ("magazine/articlepage_fullbody" outside 1 to 10).
  static std::string bodyModule(int article);

  // ---- Fields ----
  int article;                               // the section index, 1 to 10
  std::shared_ptr<fbo_object> maincontent;   // drawn live for good: the page's container
  std::shared_ptr<scrollable> scroller;      // "article page": the front, then the body
  std::shared_ptr<articlepage_front> front;  // at y 0 in the scroller
  std::shared_ptr<lazyrequire2> bodyholder;  // the body placeholder below the front
  std::function<void()> loadcontent;         // the body's, once it is built
  // (`bypassStarted`, `bypassEnded`: LazyPage hooks, set by the page.)

  // ---- Operations ----
  // Redraws the front's title in the current language, then the body's header.
  void updateAll();
  // The built body, when it follows the body contract; else nullptr.
  articlepage_body* body() const;
  // Open and centred: the page's own flag, which the front's hook and the input read.
  // Activating an ancestor leaves it alone.
  bool isOpen() const { return open_; }

  // The page stays inactive while closed, whatever an ancestor's activation says.
  void activate() override;
  void press(double x, double y) override;
  void drag(double x, double y) override;
  void release(double x, double y) override;
  bool swipe(const swipe_vector& vector) override;

  static constexpr double kCloseDelayMs = 500;  // bypassEnded to inactive
  static constexpr double kAtRestIntervalMs = 500;
  static constexpr double kOpenScale = 0.9;  // bypassStarted below it does nothing

 private:
  void build(double imagescale);
  void startVisit();
  void endVisit();
  void bodyBuilt();
  void frontStep();
  void tuneCache();
  double overviewScale() const;
  double bodyTop() const;

  shell_parts shell_;
  bool open_ = false;
};

}  // namespace zt

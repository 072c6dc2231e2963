// The hints tutorial: the full-screen overlay "instructions" that `createInstructions` of
// the shell root adds as the root's last child. On a first run it asks for the language,
// then shows eight hint pages the user swipes through; closing stores `tutorialPassed` 1
// and fades it away. Every node here is owned by the overlay's subtree; hooks hold raw
// pointers to the overlay and the shell root, which are ancestors. Application thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/quad.h"
#include "framework/widgets/focusable.h"

namespace zt {

class magazine;

// One hint page, "page i". Pages without a card or a gesture hold nothing there.
class hint_page : public object {
 public:
  explicit hint_page(int number);

  std::shared_ptr<quad> selector;  // the page dot
  std::shared_ptr<quad> title;
  std::shared_ptr<quad> card;     // pages 1 to 7
  std::shared_ptr<quad> gesture;  // pages 2, 3, 4, 6 and 7
};

// The hint step, "Tutorial Step 1": the pages, the page changes and the close button.
class hint_step : public object {
 public:
  static constexpr int kPages = 8;
  // `closeTutorial` is run by the close button and by a next-page swipe on the last page.
  hint_step(std::string suffix, std::function<void()> closeTutorial);

  // pages[i] is page i, 1 to 8; [0] stays empty.
  std::array<std::shared_ptr<hint_page>, kPages + 1> pages;
  int currentPage = 1;
  bool moving = false;  // a page change is under way and blocks the next one
  std::shared_ptr<focusable> close;

  // Where the top card of the stack stands (card 1 on the screen's bottom edge).
  double topCardY() const { return topCardY_; }

 private:
  void nextPage(double speed);
  void previousPage(double speed);
  hint_page& page(int number);
  // Shrinks card `number` while it is off the stack so that it stays on the screen.
  void keepOnScreen(quad& card, int number) const;
  // Card `i`'s place in the fan, counted from the top place.
  void fanPlace(int i, double& x, double& y, double& turn) const;

  std::function<void()> close_;
  double topCardY_ = 0;
};

// The overlay "instructions".
class tutorial_overlay : public focusable {
 public:
  // `done` runs once, after the overlay has faded out and left the tree.
  tutorial_overlay(magazine& shell, std::function<void()> done);

  int tutStep = 0;  // 0 the language step, 1 the hint step
  std::shared_ptr<quad> bg;
  // tutorials[step]: the step's node while it exists.
  std::array<std::shared_ptr<object>, 2> tutorials;
  void showStep();
  // Closes the tutorial; a second call has no effect.
  void kill();
  bool closing() const { return closing_; }
  // The language step's choice; ignored once a language was chosen.
  void chooseLanguage(const std::string& lang);

  // While the offline popup stands, the tutorial takes no press: the popup has the pointer.
  void press(double x, double y) override;

 private:
  std::shared_ptr<object> buildLanguageStep();
  std::shared_ptr<object> buildHintStep();

  magazine& shell_;  // the root: outlives the overlay, its child
  std::function<void()> done_;
  bool closing_ = false;
};

}  // namespace zt

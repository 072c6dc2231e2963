// What the two text-size popup pages share ("magazine/settingspage_titletextsize" and
// "magazine/settingspage_articletextsize"): the page title "TEKSTI SUURUS", the scroller
// and the slider bar whose knob gives a fraction f from -0.5 to +0.5 of the size factor
// (factor 1 + f). A press on the bar claims the touch; every drag moves the knob, also off
// the bar, and the release stores the factor through the page's setter. The samples are
// the derived page's. Holds the shell root and the settings screen by raw pointers
// (ancestors). Application thread only.
#pragma once

#include <memory>
#include <optional>

#include "framework/widgets/focusable.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class scrollable;
class settingspage;
class text;

// The slider bar: while pressed it keeps the gesture wherever the finger goes.
class textsize_bar : public focusable {
 public:
  textsize_bar() : focusable("scrollbar") {}
  bool pressArea(double x, double y) const override { return offset.has_value() || hit(x, y); }

  std::shared_ptr<object> line;
  std::shared_ptr<quad> knob;
  std::optional<double> offset;  // press x minus knob x while the finger is down
  // The knob's travel: the bar's width less the knob's.
  double range() const;
};

class settingspage_textsize : public object {
 public:
  settingspage_textsize(const shell_parts& shell, settingspage& screen, double factor);

  // Shows the samples at the factor 1 + f.
  virtual void updateTextSize(double f) = 0;

  // The fraction the knob stands for now.
  double fraction() const;

  std::shared_ptr<text> title;
  std::shared_ptr<scrollable> scroller;
  std::shared_ptr<textsize_bar> scrollbar;

  static constexpr double kMarginPx = 25;

 protected:
  // Stores the fraction through the shell (on release).
  virtual void store(double f) = 0;
  // The y of the bar's centre in the page.
  double barY() const;

  shell_parts shell_;  // ancestors
  settingspage* screen_;

 private:
  void pressed(double x);
  void dragged(double x);
  void released();
};

}  // namespace zt

// settingspage_language: the language popup page ("magazine/settingspage_language"): one
// line per language of the shell, the current one in orange. Choosing the other language
// stores it through the shell, retitles the page, rebuilds the tile menu and, 100 ms after
// the last switch, has the shell redraw its content (one redraw for a burst of switches:
// the timer is a tween of this page, restarted by each switch). Holds the shell root and
// the settings screen by raw pointers (ancestors). Application thread only.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/registry.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"

namespace zt {

class scrollable;
class settingspage;
class text;

class settingspage_language : public object {
 public:
  settingspage_language(const shell_parts& shell, settingspage& screen);

  // One language line: its caption, its language's texts and whether it is current.
  struct line {
    std::shared_ptr<focusable> node;  // "title"
    std::shared_ptr<text> label;
    TextTableRef language;
    bool isset = false;
  };

  // Switches to `language` unless it is current already.
  void changeLanguage(const TextTableRef& language);

  std::shared_ptr<text> title;
  std::shared_ptr<scrollable> scroller;
  std::vector<line> menuitem;

  static constexpr double kRedrawDelayMs = 100;

 private:
  void tapped(size_t index);
  void setLineLook(line& l, bool current);

  shell_parts shell_;  // ancestors
  settingspage* screen_;
};

}  // namespace zt

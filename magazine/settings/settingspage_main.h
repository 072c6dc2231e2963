// settingspage_main: the tile menu of the settings screen ("magazine/settingspage_main"):
// four tiles (Language, About, Feedback, Hints) in a two-by-two grid inside a scroller that
// does not scroll; a tile's click vibrates and asks the screen to open its popup page.
// `recreateMenu` builds the whole "menu container" again in the current language. Holds
// the shell root and the screen by raw pointers (ancestors). Application thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/core/registry.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class scrollable;
class settingspage;

class settingspage_main : public object {
 public:
  settingspage_main(const shell_parts& shell, settingspage& screen);
  static std::shared_ptr<settingspage_main> build(const shell_parts& shell, settingspage& screen);

  // Replaces the menu container by a new one in the current language.
  void recreateMenu();
  void languageChanged() { recreateMenu(); }

  // The module each tile opens, tile 1 first.
  static const std::array<const char*, 4> kTilePaths;

  std::shared_ptr<object> menu;  // "menu container"
  std::shared_ptr<scrollable> scroller;
  std::array<std::shared_ptr<focusable>, 4> tiles;

 private:
  std::shared_ptr<focusable> makeTile(int number, const std::string& label);

  shell_parts shell_;  // ancestors
  settingspage* screen_;
};

}  // namespace zt

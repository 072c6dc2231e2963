// settingspage: the settings screen ("magazine/settingspage"), item 0 of the shell's
// settings stack. It shows the tile menu and opens one popup page at a time in a popup
// layer that cross-fades over the menu; the layer's close button, the back key and the
// shell (after the stack has left the screen) fade back to the menu, and the page is
// removed at the end of that fade. Built and dropped by its lazy placeholder; it holds
// the shell root by a raw pointer (an ancestor). Application thread only.
//
// States: Menu (popup hidden), Opening (800 ms), Page, Closing (800 ms). `openpage` acts
// only in Menu; `moveToMainMenu` in every state, and stops the fades under way first, so
// an opening that is cut short never hides the menu after it came back.
#pragma once

#include <memory>
#include <string>

#include "framework/core/registry.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/page_hooks.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class settingspage_main;

class settingspage : public object, public settings_page_hooks {
 public:
  explicit settingspage(const shell_parts& shell);
  // The component "magazine/settingspage": (shell root).
  static std::shared_ptr<object> create(const component_args& args);

  // Builds the popup page of `path` (a component taking shell root and this screen) and
  // fades it in; nothing while the popup layer is visible or still fading.
  void openpage(const std::string& path);
  // Hides the keyboard and fades the menu back in; the popup page goes at the fade's end.
  void moveToMainMenu() override;
  // Rebuilds the tile menu's texts.
  void languageChanged();

  // ---- Fields, in drawing order ----
  std::shared_ptr<quad> background;             // "settings_bg.jpg"
  std::shared_ptr<quad> logo;                   // 215 below the screen centre
  std::shared_ptr<settingspage_main> mainpage;  // the tile menu
  std::shared_ptr<object> popup;                // "Popup": hidden, alpha 0 at first
  std::shared_ptr<object> itemcontainer;        // receives the popup page
  std::shared_ptr<focusable> close;             // the popup's close button
  std::shared_ptr<object> openedPage;           // the popup page on show (`openpage` of "Popup")

  // Where the screen stands, read from its parts.
  bool popupShown() const { return popup->visible; }

 private:
  shell_parts shell_;  // the shell root, an ancestor
};

}  // namespace zt

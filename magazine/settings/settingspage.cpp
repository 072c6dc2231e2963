/*
 * Stacks a tile menu and a popup layer and cross-fades between them. `openpage` builds a page by
 * its component path, hangs it in `itemcontainer` and swaps the menu and logo for the popup;
 * `moveToMainMenu` runs the way back and disposes of the page once the popup has faded. The two
 * share the animations of popup, logo and menu, and `openedPage` hands the page from one to the
 * other.
 */
#include "magazine/settings/settingspage.h"

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/device/keyboard.h"
#include "framework/draw/image.h"
#include "framework/widgets/button.h"
#include "magazine/settings/settingspage_main.h"
#include "magazine/settings/settingspage_parts.h"
#include "magazine/shell/shell_parts.h"

namespace zt {
namespace {

constexpr double kLogoBelowCentrePx = 215;
constexpr double kCloseFromRightPx = 35;
constexpr double kCloseFromTopPx = 15;

}  // namespace

using settings_parts::fade;
using settings_parts::kFadeMs;

std::shared_ptr<object> settingspage::create(const component_args& args) {
  auto shell = shellParts(arg<std::shared_ptr<object>>(args, 0));
  if (!shell) {
    log("magazine/settingspage: needs the shell root");
    return nullptr;
  }
  auto screen = make<settingspage>(*shell);
  // The menu is built with the screen's shared_ptr at hand, so its tiles can name it.
  screen->mainpage = screen->add(settingspage_main::build(*shell, *screen), 3);
  return screen;
}

settingspage::settingspage(const shell_parts& shell) : object("settingspage"), shell_(shell) {
  background = add(image::create("settings_bg.jpg"));
  logo = add(image::create("content/settings_logo.png"));
  logo->position = vec3{0, kLogoBelowCentrePx, 0};

  popup = add(object::create("Popup"));
  popup->visible = false;
  popup->alpha = 0;
  popup->add(image::create("content/settings_popup_bg.png"));
  itemcontainer = popup->add(object::create("itemcontainer"));
  close = popup->add(button::create("content/settings_close.png"));
  // Positions are centres measured from the middle of the screen, y downward, so half the button
  // is taken off too: 600 wide with a 50 wide button gives x = 300 - 35 - 25 = 240.
  close->position = vec3{screenWidth / 2 - kCloseFromRightPx - close->width() / 2,
                         -screenHeight / 2 + kCloseFromTopPx + close->height() / 2, 0};
  close->click = [this](double, double) {
    scene::instance().stealPointers(*close);
    moveToMainMenu();
  };

  backPressed = [this] {
    if (!popup->visible) return false;
    moveToMainMenu();
    return true;
  };
}

void settingspage::openpage(const std::string& path) {
  // A closing popup stays visible until its end step has run. A page added before that would land
  // in `openedPage` and be removed by that step.
  if (popup->visible || popup->anim.animations() > 0) return;
  std::shared_ptr<object> page =
      createComponent(path, {shell_.rootArg(), std::static_pointer_cast<object>(shared_from_this())});
  // Nothing has been changed yet, so a path that yields no page leaves the menu as it was.
  if (!page) return;
  openedPage = itemcontainer->add(page);
  popup->visible = true;
  fade(*popup, 1, kFadeMs);
  object* l = logo.get();
  fade(*logo, 0, kFadeMs, [l] { l->visible = false; });
  object* m = mainpage.get();
  fade(*mainpage, 0, kFadeMs, [m] {
    m->visible = false;
    m->deactivate();
  });
}

void settingspage::moveToMainMenu() {
  keyboard::hide();
  // A closing page takes no more input, and drops the answers still on their way to it.
  if (openedPage) openedPage->deactivate();
  // The opening's end steps would hide the menu again after this.
  popup->anim.stop();
  logo->anim.stop();
  mainpage->anim.stop();

  mainpage->visible = true;
  mainpage->activate();
  fade(*mainpage, 1, kFadeMs);
  logo->visible = true;
  fade(*logo, 1, kFadeMs);
  fade(*popup, 0, kFadeMs, [this] {
    popup->visible = false;
    // The move empties `openedPage` while the local pointer keeps the page alive through its own
    // removal. It is null when the menu was already showing.
    if (std::shared_ptr<object> page = std::move(openedPage)) {
      page->anim.stop();
      page->unload();
      page->removeSelf();
    }
  });
}

void settingspage::languageChanged() { mainpage->languageChanged(); }

}  // namespace zt

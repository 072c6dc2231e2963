/*
 * Lists the shell's languages as tappable lines and applies the chosen one. The constructor styles
 * each line through setLineLook. A tap goes through tapped, which restyles the lines, to
 * changeLanguage, which switches the shell's text table first, because the title and the settings
 * screen are then redone from it.
 */
#include "magazine/settings/settingspage_language.h"

#include "framework/core/globals.h"
#include "framework/draw/text.h"
#include "framework/widgets/scrollable.h"
#include "magazine/settings/settingspage.h"
#include "magazine/settings/settingspage_parts.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"

namespace zt {
namespace {

constexpr double kTitlePx = 48;
constexpr double kLinePx = 78;
constexpr double kLineHeightPx = 75;
constexpr double kFirstLineAbovePx = 255;
constexpr double kLinePitchPx = 120;

}  // namespace

settingspage_language::settingspage_language(const shell_parts& shell, settingspage& screen)
    : object("settingspage"), shell_(shell), screen_(&screen) {
  title = add(settings_parts::pageTitle(shell.kit.translations->settings.language, shell.kit.roboto_thin, kTitlePx));
  scroller = add(scrollable::create("settings scroller2", screenWidth, screenHeight - title->height() - 90));
  scroller->position = vec3{0, title->height() + 45, 0};
  scroller->movethreshold = 10;

  for (const TextTableRef& language : shell.kit.languages()) {
    if (!language) continue;
    line l;
    l.language = language;
    l.node = focusable::create("title");
    l.isset = language->caption == shell.kit.translations->caption;
    setLineLook(l, l.isset);
    // Counts the lines kept so far, so a skipped null entry leaves no gap: the first line sits at
    // -255, the second at -135, the third at -15.
    const double n = static_cast<double>(menuitem.size());
    l.node->position = vec3{0, -kFirstLineAbovePx + n * kLinePitchPx, 0};
    // The handler keeps an index, not a reference, because push_back may move the lines when the
    // vector grows.
    const size_t index = menuitem.size();
    l.node->click = [this, index](double, double) { tapped(index); };
    scroller->add(l.node);
    menuitem.push_back(std::move(l));
  }
}

// Replaces the label instead of recolouring it, since the face changes with the state too. The
// node's width is then taken again from the new label.
void settingspage_language::setLineLook(line& l, bool current) {
  if (l.label) l.label->removeSelf();
  l.label = l.node->add(text::create(l.language->caption, kLinePx,
                                     current ? shell_.kit.roboto_regular : shell_.kit.roboto_thin,
                                     current ? settings_parts::kOrange : settings_parts::kWhite));
  l.node->size = size2{l.label->width(), kLineHeightPx};
  l.isset = current;
}

void settingspage_language::tapped(size_t index) {
  line& chosen = menuitem[index];
  if (!chosen.isset) {
    settings_parts::vibrate();
    // Compares addresses, so exactly one line ends up current.
    for (line& l : menuitem) setLineLook(l, &l == &chosen);
  }
  changeLanguage(chosen.language);
}

void settingspage_language::changeLanguage(const TextTableRef& language) {
  if (!language || language->id == shell_.kit.translations->id) return;
  shell_.kit.setLanguage(language->id, true);
  title->settext(shell_.kit.translations->settings.language);
  // The position is that of the title's centre, so a caption of another width would shift the left
  // edge.
  settings_parts::placeTopLeft(*title);
  screen_->languageChanged();
  // A second switch 60 ms after the first drops the waiting redraw, so one runs, 160 ms after the
  // first.
  anim.stop();
  animator::timer(*this, kRedrawDelayMs, [this] { shell_.nav.updatecontent(); });
}

}  // namespace zt

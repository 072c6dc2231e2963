#include "magazine/settings/settingspage_language.h"

#include "framework/core/globals.h"
#include "framework/draw/text.h"
#include "framework/widgets/scrollable.h"
#include "magazine/settings/settingspage.h"
#include "magazine/settings/settingspage_parts.h"

namespace zt {
namespace {

constexpr double kTitlePx = 48;
constexpr double kLinePx = 78;
constexpr double kLineHeightPx = 75;
constexpr double kFirstLineAbovePx = 255;
constexpr double kLinePitchPx = 120;

}  // namespace

settingspage_language::settingspage_language(magazine& shell, settingspage& screen)
    : object("settingspage"), shell_(&shell), screen_(&screen) {
  title = add(settings_parts::pageTitle(shell.translations->settings.language, shell.roboto_thin, kTitlePx));
  scroller = add(scrollable::create("settings scroller2", screenWidth, screenHeight - title->height() - 90));
  scroller->position = vec3{0, title->height() + 45, 0};
  scroller->movethreshold = 10;

  for (const TextTableRef& language : shell.languages()) {
    if (!language) continue;
    line l;
    l.language = language;
    l.node = focusable::create("title");
    l.isset = language->caption == shell.translations->caption;
    setLineLook(l, l.isset);
    const double n = static_cast<double>(menuitem.size());
    l.node->position = vec3{0, -kFirstLineAbovePx + n * kLinePitchPx, 0};
    const size_t index = menuitem.size();
    l.node->click = [this, index](double, double) { tapped(index); };
    scroller->add(l.node);
    menuitem.push_back(std::move(l));
  }
}

void settingspage_language::setLineLook(line& l, bool current) {
  if (l.label) l.label->removeSelf();
  l.label =
      l.node->add(text::create(l.language->caption, kLinePx, current ? shell_->roboto_regular : shell_->roboto_thin,
                               current ? settings_parts::kOrange : settings_parts::kWhite));
  l.node->size = size2{l.label->width(), kLineHeightPx};
  l.isset = current;
}

void settingspage_language::tapped(size_t index) {
  line& chosen = menuitem[index];
  if (!chosen.isset) {
    settings_parts::vibrate();
    for (line& l : menuitem) setLineLook(l, &l == &chosen);
  }
  changeLanguage(chosen.language);
}

void settingspage_language::changeLanguage(const TextTableRef& language) {
  if (!language || language->id == shell_->translations->id) return;
  shell_->setLanguage(language->id, true);
  title->settext(shell_->translations->settings.language);
  settings_parts::placeTopLeft(*title);
  screen_->languageChanged();
  anim.stop();
  animator::timer(*this, kRedrawDelayMs, [this] { shell_->updatecontent(); });
}

}  // namespace zt

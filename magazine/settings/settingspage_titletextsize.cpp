/*
 * Previews the title size on two samples and on the page's own title. The constructor renders them
 * at the stored modifier, which also sets the knob's start; later each drag comes in through
 * updateTextSize and the release through store.
 */
#include "magazine/settings/settingspage_titletextsize.h"

#include "framework/core/globals.h"
#include "framework/draw/text.h"
#include "magazine/settings/settingspage.h"
#include "magazine/settings/settingspage_parts.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"

namespace zt {
namespace {

constexpr double kBelowBarPx = 85;  // from the bar's centre to the top of "Title"

}  // namespace

settingspage_titletextsize::settingspage_titletextsize(const shell_parts& shell, settingspage& screen)
    : settingspage_textsize(shell, screen, shell.kit.font.titlesizemodifier) {
  const double m = shell.kit.font.titlesizemodifier;
  sampleTitle = add(text::create(shell.kit.translations->settings.sample_title, shell.kit.font.large.title.size * m,
                                 shell.kit.font.large.title.face, settings_parts::kWhite));
  sampleSubtitle =
      add(text::create(shell.kit.translations->settings.sample_subtitle, shell.kit.font.medium.title.size * m,
                       shell.kit.font.medium.title.face, settings_parts::kWhite));
  // Comes after both samples exist, since their rendered sizes decide where they go.
  placeSamples();
}

void settingspage_titletextsize::placeSamples() {
  const double left = -screenWidth / 2 + kMarginPx;
  const double top = barY() + kBelowBarPx;
  sampleTitle->position = vec3{left + sampleTitle->width() / 2, top + sampleTitle->height() / 2, 0};
  // The subtitle's centre lies one title height below the title's centre: a title 60 high centred
  // at -100 puts it at -40, 30 below the title's lower edge.
  sampleSubtitle->position = vec3{left + sampleSubtitle->width() / 2, sampleTitle->y() + sampleTitle->height(), 0};
}

void settingspage_titletextsize::updateTextSize(double f) {
  // Sizes are worked out from the font's base size, not from the present one, so repeated drags do
  // not compound: f = -0.5 always gives half the base size.
  const double factor = 1 + f;
  title->fontsize = shell_.kit.font.large.title.size * factor;
  sampleTitle->fontsize = shell_.kit.font.large.title.size * factor;
  sampleSubtitle->fontsize = shell_.kit.font.medium.title.size * factor;
  // The texts are rendered before they are placed, because placing reads their new widths and
  // heights.
  title->settext();
  sampleTitle->settext();
  sampleSubtitle->settext();
  settings_parts::placeTopLeft(*title, kMarginPx);
  placeSamples();
}

void settingspage_titletextsize::store(double f) {
  // Passes on the fraction, not the factor: 0.2 for factor 1.2.
  shell_.kit.titleFontSizeChanged(f);
  screen_->languageChanged();
}

}  // namespace zt

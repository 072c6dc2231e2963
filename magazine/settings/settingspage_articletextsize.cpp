/*
 * Draws a sample paragraph that follows the text size being chosen. Moves of the knob arrive in
 * `updateTextSize`, which delays the costly layout in `updatebodytext`; `store` passes the final
 * value to the kit.
 */
#include "magazine/settings/settingspage_articletextsize.h"

#include "framework/core/globals.h"
#include "framework/widgets/scrollable.h"
#include "magazine/settings/settingspage_parts.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"

namespace zt {
namespace {

constexpr double kSampleBelowTopPx = 200;

}  // namespace

settingspage_articletextsize::settingspage_articletextsize(const shell_parts& shell, settingspage& screen)
    : settingspage_textsize(shell, screen, shell.kit.font.articlesizemodifier) {
  // The kit keeps a factor, `updatebodytext` takes the part above 1: a factor of 1.2 goes in as
  // 0.2.
  updatebodytext(shell.kit.font.articlesizemodifier - 1);
}

void settingspage_articletextsize::updateTextSize(double f) {
  // Drops the timer still waiting: moves at 0, 100 and 200 ms give one layout, at 350.
  anim.stop();
  animator::timer(*this, kSettleMs, [this, f] { updatebodytext(f); });
}

void settingspage_articletextsize::updatebodytext(double f) {
  if (sample) sample->removeSelf();
  const FontEntry& medium = shell_.kit.font.medium;
  const double width = screenWidth - 2 * kMarginPx;
  sample = shell_.kit.createText(shell_.kit.translations->settings.sample_text, width, -1.0, medium.body.size * (1 + f),
                                 host::FontPair{medium.body.face, medium.body.boldface}, 1.0);
  ++sampleRenders;
  if (!sample) return;
  // Half the text's height is added so that its top edge stays 200 below the scroller's top at
  // every size.
  sample->position =
      vec3{-screenWidth / 2 + kMarginPx + sample->width() / 2, -scroller->height() / 2 + kSampleBelowTopPx, 0};
  scroller->add(sample);
}

void settingspage_articletextsize::store(double f) { shell_.kit.articleFontSizeChanged(f); }

}  // namespace zt

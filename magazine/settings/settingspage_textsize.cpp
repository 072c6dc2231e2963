/*
 * Builds the slider bar and turns touches on it into a size fraction. A press records how far the
 * finger is from the knob, drags move the knob by that offset, and the release stores the result
 * and clears the offset, which thus also marks a gesture in progress. Showing and storing the size
 * is left to the derived page's updateTextSize and store, which the constructor here does not
 * call.
 */
#include "magazine/settings/settingspage_textsize.h"

#include <algorithm>

#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "framework/widgets/scrollable.h"
#include "magazine/settings/settingspage_parts.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"

namespace zt {
namespace {

constexpr double kBarHeightPx = 150;
constexpr double kBarBelowTopPx = 35;
constexpr double kIdleAlpha = 0.5;
constexpr double kBarFadeMs = 500;

// Stops the running fade first, so a quick press and release do not leave two tweens pulling at
// the same alpha.
void fadeBar(object& bar, double to) {
  bar.anim.stop();
  bar.anim.animate(bar, {.to = {{bar.alpha, to}}, .time = kBarFadeMs, .ease = ease::inOutQuad});
}

}  // namespace

// A knob 50 wide on a bar 590 wide leaves 540, so the knob's centre runs from -270 to 270.
double textsize_bar::range() const { return width() - (knob ? knob->width() : 0); }

settingspage_textsize::settingspage_textsize(const shell_parts& shell, settingspage& screen, double factor)
    : object("settingspage"), shell_(shell), screen_(&screen) {
  const FontEntry& large = shell.kit.font.large;
  title =
      add(text::create(shell.kit.translations->settings.text_size, large.title.size * shell.kit.font.titlesizemodifier,
                       large.title.face, settings_parts::kWhite));
  settings_parts::placeTopLeft(*title, kMarginPx);

  scroller = add(scrollable::create("settings scroller", screenWidth, screenHeight - title->height() - 50));
  scroller->position = vec3{0, 100, 0};
  scroller->movethreshold = 10;

  const double lineWidth = screenWidth - 2 * kMarginPx;
  scrollbar = make<textsize_bar>();
  textsize_bar& bar = *scrollbar;
  bar.size = size2{lineWidth, kBarHeightPx};
  bar.position = vec3{0, -scroller->height() / 2 + kBarBelowTopPx, 0};
  bar.alpha = kIdleAlpha;
  auto line = rectangle::create(lineWidth, 2, Colour{1, 1, 1});
  line->blend = true;
  line->alpha = 0.5;
  bar.line = bar.add(line);
  bar.knob = bar.add(image::create("slider_circle.png"));
  // Needs the bar's size and the knob, which range() reads. With a range of 540, factor 1.2 puts
  // the knob at 108; a factor beyond 0.5 to 1.5 stops at the end.
  bar.knob->position = vec3{std::clamp(factor - 1, -0.5, 0.5) * bar.range(), 0, 0};
  bar.focus = [this](double x, double) { pressed(x); };
  bar.focusdrag = [this](double x, double) { dragged(x); };
  bar.defocus = [this](double, double) { released(); };
  scroller->add(scrollbar);
}

// The samples are children of the page while the bar sits in the scroller, so both offsets are
// added.
double settingspage_textsize::barY() const { return scroller->y() + scrollbar->y(); }

double settingspage_textsize::fraction() const {
  const double r = scrollbar->range();
  // Without any travel the fraction is 0, which means factor 1.
  return r > 0 ? scrollbar->knob->x() / r : 0;
}

void settingspage_textsize::pressed(double x) {
  textsize_bar& bar = *scrollbar;
  scene::instance().stealPointers(bar);
  fadeBar(bar, 1);
  // Keeps the knob from jumping to the finger: pressed at 110 with the knob at 100, the offset is
  // 10, and a drag to 150 puts the knob at 140.
  bar.offset = x - bar.knob->x();
}

void settingspage_textsize::dragged(double x) {
  textsize_bar& bar = *scrollbar;
  // A drag that no press began has no offset and is ignored.
  if (!bar.offset) return;
  const double half = bar.range() / 2;
  bar.knob->position.x = std::clamp(x - *bar.offset, -half, half);
  updateTextSize(fraction());
}

void settingspage_textsize::released() {
  textsize_bar& bar = *scrollbar;
  fadeBar(bar, kIdleAlpha);
  if (!bar.offset) return;
  const double f = fraction();
  store(f);
  updateTextSize(f);
  // Cleared last; from here pressArea is a plain hit test again.
  bar.offset.reset();
}

}  // namespace zt

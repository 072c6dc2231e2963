/*
 * Builds the settings tiles and builds them again when the texts change. The constructor and
 * languageChanged both go through recreateMenu, which refills `scroller` and `tiles`; makeTile
 * assembles one tile and wires its touch handlers. Focus and defocus play pressLook, and a click
 * hands the tile's path to the screen. Label, icon and path are matched by tile number alone, so
 * their orders must agree.
 */
#include "magazine/settings/settingspage_main.h"

#include <string>

#include "framework/core/globals.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/text.h"
#include "framework/widgets/scrollable.h"
#include "magazine/settings/settingspage.h"
#include "magazine/settings/settingspage_parts.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"

namespace zt {
namespace {

constexpr double kTilePx = 215;
constexpr double kGapPx = 15;
constexpr double kPitchPx = kTilePx + kGapPx;
constexpr double kCaptionPx = 60;
constexpr double kLabelPx = 26;
constexpr double kLabelBelowPx = 40;
constexpr double kIconScale = 0.8;
constexpr double kPressedAlpha = 0.2;
constexpr double kPressedScale = 0.9;
constexpr double kPressMs = 100;

// Fades the background but scales the whole tile. The label and icon are siblings of `bg`, so
// their own alpha stays as it is. Both tweens start from the present values, so a release in
// mid-press turns back from there.
void pressLook(focusable& tile, object& bg, double alpha, double scale) {
  bg.anim.animate(bg, {.to = {{bg.alpha, alpha}}, .time = kPressMs, .ease = ease::inOutQuad});
  tile.anim.animate(tile,
                    {.to = {{tile.scale.x, scale}, {tile.scale.y, scale}}, .time = kPressMs, .ease = ease::inOutQuad});
}

}  // namespace

const std::array<const char*, 4> settingspage_main::kTilePaths = {
    "magazine/settingspage_language", "magazine/settingspage_information", "magazine/settingspage_feedback",
    "magazine/settingspage_hints"};

std::shared_ptr<settingspage_main> settingspage_main::build(const shell_parts& shell, settingspage& screen) {
  return make<settingspage_main>(shell, screen);
}

settingspage_main::settingspage_main(const shell_parts& shell, settingspage& screen)
    : object("settingspage"), shell_(shell), screen_(&screen) {
  recreateMenu();
}

void settingspage_main::recreateMenu() {
  if (menu && !menu->children.empty()) menu->removeSelf();
  // The old container may still be waiting for its removal; tiles added to it would vanish with
  // it, so a new one is made. An empty container is used again.
  if (!menu || menu->removalQueued()) menu = add(object::create("menu container"));

  const TextTable& t = *shell_.kit.translations;
  auto caption =
      menu->add(text::create(t.settings.caption, kCaptionPx, shell_.kit.roboto_light, settings_parts::kWhite));
  // Hidden, yet its height still sets where the scroller goes.
  caption->visible = false;

  scroller = menu->add(scrollable::create("settings scroller2", screenWidth, screenHeight - 180));
  scroller->position = vec3{0, caption->height() + 15, 0};
  scroller->movethreshold = 10;

  const std::array<const std::string*, 4> labels = {&t.settings.language, &t.settings.about, &t.settings.feedback,
                                                    &t.settings.hints};
  // Positions are centres measured from the scroller's centre: at a width of 640 the first column
  // is at -320 + 15 + 107.5 = -197.5 and the second 230 further, at 32.5.
  const double left = -scroller->width() / 2 + kGapPx + kTilePx / 2;
  // The rows start at the scroller's top, so the second ends above the logo.
  const double top = -scroller->height() / 2 + kTilePx / 2;
  for (int i = 0; i < 4; ++i) {
    auto tile = makeTile(i + 1, *labels[static_cast<size_t>(i)]);
    // Tile index 2 gives column 0, row 1.
    const int column = i % 2, row = i / 2;  // filled row by row
    tile->position = vec3{left + column * kPitchPx, top + row * kPitchPx, 0};
    tiles[static_cast<size_t>(i)] = scroller->add(tile);
  }
}

std::shared_ptr<focusable> settingspage_main::makeTile(int number, const std::string& label) {
  auto tile = focusable::create("settings tile " + std::to_string(number));
  tile->size = size2{kTilePx, kTilePx};
  std::shared_ptr<quad> bg;
  // Uses the shell's shared background when there is one, otherwise loads the picture for this
  // tile.
  if (shell_.kit.settings_icon_bg) {
    bg = tile->add(image_ref::create(*shell_.kit.settings_icon_bg));
  } else {
    bg = tile->add(image::create("content/settings_icon_bg.png"));
  }
  // The shared picture is drawn to fill the tile, whatever size it was made at.
  if (bg->size.width > 0) bg->scale = vec3{kTilePx / bg->size.width, kTilePx / bg->size.height, 1};
  auto name = tile->add(text::create(label, kLabelPx, shell_.kit.roboto_light, settings_parts::kWhite));
  name->position = vec3{0, kLabelBelowPx, 0};
  auto icon = tile->add(image::create("icons/settings_" + std::to_string(number) + ".png"));
  icon->scale = vec3{kIconScale, kIconScale, 1};
  icon->position = vec3{0, -icon->height() / 2, 0};

  // Raw pointers on purpose: a shared pointer to the tile inside its own handlers would form a
  // cycle and keep it alive for good.
  focusable* f = tile.get();
  object* b = bg.get();
  tile->focus = [f, b](double, double) { pressLook(*f, *b, kPressedAlpha, kPressedScale); };
  tile->defocus = [f, b](double, double) { pressLook(*f, *b, 1, 1); };
  // Tile numbers start at 1 and the array at 0, so tile 3 opens the feedback page.
  const char* path = kTilePaths[static_cast<size_t>(number - 1)];
  tile->click = [this, path](double, double) {
    settings_parts::vibrate();
    screen_->openpage(path);
  };
  return tile;
}

}  // namespace zt

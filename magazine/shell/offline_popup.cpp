// What the passenger sees of a lost connection: the offline popup "Error page" (once per
// loss, with the age of the stored departures) and the small no-connection icon.
#include "magazine/shell/feed_store.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/ui_texts.h"

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "framework/widgets/button.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/feed_rules.h"
#include "platform/platform.h"

namespace zt {

namespace {

// Builds the offline popup as one screen-sized node on the shell root, its parts added from back
// to front: dimmer, picture, texts, OK button. Showing the popup also puts up the small icon, but
// the two end separately: OK fades out and removes the popup alone, while the icon stays until
// `removeNoWifi`. `errorpage_` and `no_wifi_` hold the two nodes while they stand.
constexpr Colour kWhite{1, 1, 1};
constexpr double kFadeOutMs = 600;
constexpr double kIconScale = 0.3;
constexpr double kIconMargin = 10;

// Places `node` (centred on its position) with its top at `top`; gives its bottom.
double placeBelow(quad& node, double top) {
  // Positions are centres and y grows downwards: a node 40 high with `top` at -100 is centred at
  // -80 and gives -60.
  node.position = vec3{0, top + node.size.height / 2, 0};
  return top + node.size.height;
}

}  // namespace

void feed_store::showOfflinePopup() {
  errorShown_ = true;
  auto page = focusable::create("Error page");
  page->size = size2{screenWidth, screenHeight};
  focusable* popup = page.get();
  // Nothing beneath reacts while it stands.
  popup->focus = [popup](double, double) { scene::instance().stealPointers(*popup); };

  auto dimmer = rectangle::create(screenWidth, screenHeight, Colour{0, 0, 0});
  dimmer->alpha = 0.6;
  dimmer->blend = true;
  popup->add(dimmer);
  auto picture = popup->add(image::create("content/error_popup.png"));
  const double pictureHeight = picture->size.height;

  // Stands in when there is no current table; static, so the reference `t` never dangles.
  static const TextTable kNoTexts;
  const TextTable* current = hooks_.texts();
  const TextTable& t = current ? *current : kNoTexts;
  auto texts = popup->add(object::create("Error texts"));
  const FontTable& font = hooks_.fonts();
  const host::FontRef light = font.roboto_light.title.face;
  const host::FontRef regular = font.roboto_regular.title.face;
  auto header = texts->add(text::create(t.error.header, 38, light, kWhite));
  // The origin is the popup's centre, so a picture 400 high starts at -200 and the header's top
  // lies at -140.
  double bottom = placeBelow(*header, -pictureHeight / 2 + 60);
  auto status = texts->add(text::create(t.error.status, 42, regular, kWhite));
  bottom = placeBelow(*status, bottom - 5);
  if (const std::optional<std::string> age = departuresAgeLine(t, departures.json, host::platform().clock->epochMs())) {
    auto subheader = texts->add(text::create(t.error.subheader, 28, light, kWhite));
    bottom = placeBelow(*subheader, bottom + 15);
    auto ageLine = texts->add(text::create(*age, 28, light, kWhite));
    placeBelow(*ageLine, bottom - 5);
  } else {
    // Without an age the two lower lines are left out, and the remaining pair moves down as a
    // group.
    texts->position = vec3{0, 70, 0};
  }

  auto ok = popup->add(button::create("content/ok.png"));
  ok->scale = vec3{0.5, 0.5, 1};
  // `size` ignores `scale`, hence the factor 0.5: a button 100 high under a picture 400 high is
  // centred at 145, its lower edge 30 above the picture's.
  ok->position = vec3{0, pictureHeight / 2 - 30 - ok->size.height * 0.5 / 2, 0};
  focusable* okButton = ok.get();
  ok->click = [this, popup, okButton](double, double) {
    // A second press during the fade must not start another one.
    if (popup->anim.animations() > 0) return;
    scene::instance().stealPointers(*okButton);
    popup->anim.animate(
        *popup, {.to = {{popup->alpha, 0}}, .time = kFadeOutMs, .ease = ease::inOutQuad, .onComplete = [this, popup] {
                   popup->removeSelf();
                   // Cleared only if it still holds this popup, so a later one keeps its
                   // reference.
                   if (errorpage_.get() == popup) errorpage_ = nullptr;
                 }});
  };

  errorpage_ = node_.add(page);
  showNoWifi();
}

void feed_store::showNoWifi() {
  // Each popup asks for the icon, and this keeps it to one.
  if (no_wifi_) return;
  auto icon = image::create("content/no_wifi.png");
  icon->scale = vec3{kIconScale, kIconScale, 1};
  icon->position = vec3{-screenWidth / 2 + kIconMargin + icon->size.width * kIconScale / 2,
                        -screenHeight / 2 + kIconMargin + icon->size.height * kIconScale / 2, 0};
  no_wifi_ = node_.add(icon);
}

void feed_store::removeNoWifi() {
  if (!no_wifi_) return;
  no_wifi_->removeSelf();
  no_wifi_ = nullptr;
}

}  // namespace zt

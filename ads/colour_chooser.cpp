// The colour chooser ad (ads/colour_chooser.h): the drifting backdrop with the four colour
// overlays, the footer with its swatches, the glow and the selection shadow, and what a
// press on a swatch does. Shown and hidden are alpha exactly 1 and exactly 0, so a press in
// the middle of a fade sees neither. Application thread only.
#include "ads/colour_chooser.h"

#include <array>
#include <numbers>
#include <string>

#include "framework/adkit/ad_templates.h"
#include "framework/adkit/pointer_steal.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/draw/image.h"

namespace zt::colours {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kSwatchStep = 120;
constexpr int kColours = 3;

// Overlays 1 to 3 are the colours, 4 the default; swatch k belongs to overlay k.
struct chooser_state {
  std::array<std::weak_ptr<object>, kColours + 1> overlays;
  std::array<std::weak_ptr<object>, kColours> swatches;
  std::weak_ptr<object> glow, shadow, drift;
};

std::shared_ptr<quad> picture(object& parent, const std::string& name) {
  std::shared_ptr<quad> node = parent.add(image::create(name));
  node->identifier = name;
  return node;
}

void fade(object& node, double to, double ms, easing curve, std::function<void()> done = {}) {
  node.anim.animate(node, {.to = {{node.alpha, to}}, .time = ms, .ease = curve, .onComplete = std::move(done)});
}

// One lap of the glow: full alpha, from 0 to a whole turn in 2 s, again and again.
void pulseGlow(const std::weak_ptr<object>& weak) {
  auto glow = weak.lock();
  if (!glow) return;
  glow->alpha = 1;
  glow->rotate.z = 0;
  glow->anim.animate(*glow,
                     {.to = {{glow->rotate.z, kTurn}}, .time = 2000, .ease = ease::inOutQuad, .onComplete = [weak] {
                        pulseGlow(weak);
                      }});
}

void wiggleBg(const std::weak_ptr<object>& weak) {
  auto drift = weak.lock();
  if (!drift) return;
  drift->anim.animate(*drift, {.to = {{drift->position.x, drift->position.x < 0 ? 15.0 : -15.0}},
                               .time = 8000,
                               .ease = ease::inOutQuad,
                               .onComplete = [weak] { wiggleBg(weak); }});
}

// The glow over the pressed swatch: in, a turn, out.
void spinGlow(object& glow, double x) {
  glow.position.x = x;
  object* g = &glow;  // the tweens are the glow's own: they end with it
  fade(glow, 1, 200, ease::inQuad, [g] {
    g->anim.animate(*g, {.to = {{g->rotate.z, g->rotate.z == kTurn ? 0.0 : kTurn}},
                         .time = 1000,
                         .ease = ease::inOutQuad,
                         .onComplete = [g] { fade(*g, 0, 200, ease::outQuad); }});
  });
}

void markSwatch(object& shadow, double x, bool otherMarked, bool thisMarked) {
  object* sh = &shadow;
  if (otherMarked) {
    fade(shadow, 0, 300, ease::inOutQuad, [sh, x] {
      sh->position.x = x;
      fade(*sh, 1, 700, ease::inOutQuad);
    });
  } else if (thisMarked) {
    fade(shadow, 0, 700, ease::inOutQuad);
  } else {
    shadow.position.x = x;
    fade(shadow, 1, 700, ease::inOutQuad);
  }
}

void palettePress(chooser_state& s, const object& swatch) {
  auto glow = s.glow.lock();
  auto shadow = s.shadow.lock();
  const int k = static_cast<int>(swatch.position.x / kSwatchStep) + 2;
  if (!glow || !shadow || k < 1 || k > kColours) return;
  auto overlay = s.overlays[static_cast<size_t>(k - 1)].lock();
  auto standard = s.overlays[kColours].lock();
  if (!overlay || !standard) return;
  const double x = swatch.position.x;
  spinGlow(*glow, x);
  markSwatch(*shadow, x, shadow->alpha == 1 && overlay->alpha == 0, shadow->alpha == 1 && overlay->alpha == 1);
  if (overlay->alpha == 0) {
    for (const auto& weak : s.overlays)
      if (auto o = weak.lock(); o && o->alpha == 1) fade(*o, 0, 1000, ease::inQuad);
    fade(*overlay, 1, 1000, ease::outQuad);
  } else {
    fade(*overlay, 0, 1000, ease::outQuad);
    fade(*standard, 1, 1000, ease::outQuad);
  }
}

std::shared_ptr<object> build() {
  auto state = std::make_shared<chooser_state>();
  chooser_state& s = *state;
  auto root = object::create("lip colours", screenWidth, screenHeight);

  std::shared_ptr<object> drift = root->add(object::create("parallax container", screenWidth, screenHeight));
  picture(*drift, "bg.jpg")->position.x = -35;
  std::shared_ptr<object> lips = drift->add(object::create("lips container", screenWidth, screenHeight));
  lips->position = vec3{20, 53, 0};
  for (int k = 1; k <= kColours + 1; ++k) {
    std::shared_ptr<quad> lip = picture(*lips, k <= kColours ? "lip_" + std::to_string(k) + ".png" : "lip_default.png");
    lip->position = vec3{-30, -57, 0};
    lip->alpha = k <= kColours ? 0 : 1;
    s.overlays[static_cast<size_t>(k - 1)] = lip;
  }

  std::shared_ptr<object> footer = root->add(object::create("footer", screenWidth, screenHeight));
  std::shared_ptr<quad> strip = picture(*footer, "footer.png");
  strip->position.y = screenHeight / 2 - strip->height() / 2;
  const double rowY = strip->height() / 2 + 47;
  picture(*footer, "palette_shadow.png")->position.y = rowY + 1;
  std::shared_ptr<quad> glow = picture(*footer, "glow.png");
  glow->identifier = "button_glow";
  glow->position.y = rowY;
  glow->alpha = 0;
  std::weak_ptr<chooser_state> weak = state;
  for (int k = 1; k <= kColours; ++k) {
    std::shared_ptr<quad> swatch = picture(*footer, "palette_" + std::to_string(k) + ".png");
    swatch->position = vec3{(k - 2) * kSwatchStep, rowY, 0};
    const object* self = swatch.get();
    swatch->relativePress = [weak, self](double x, double y) {
      auto st = weak.lock();
      if (st && self->hit(x, y)) palettePress(*st, *self);
      return false;
    };
    s.swatches[static_cast<size_t>(k - 1)] = swatch;
  }
  std::shared_ptr<quad> shadow = picture(*footer, "button_shadow.png");
  shadow->identifier = "button_shadow";
  shadow->position.y = rowY;
  shadow->alpha = 0;

  s.glow = glow;
  s.shadow = shadow;
  s.drift = drift;
  // A press on a swatch takes the rest of the gesture for the ad (the root sees it first).
  // The root's press hook holds the build's state; the condition lives in that hook.
  const object* self = root.get();
  adkit::stealOnPress(*root, [state, self](double x, double y) {
    for (const auto& w : state->swatches) {
      auto sw = w.lock();
      if (sw && sw->hit(x + self->absolutex() - sw->absolutex(), y + self->absolutey() - sw->absolutey())) return true;
    }
    return false;
  });
  pulseGlow(glow);
  wiggleBg(drift);
  log("postActivate");
  root->preDraw = [](double) { requestRepaint(); };
  return root;
}

}  // namespace

void registerColourChooserAd() { adkit::registerAdTemplate(kColourChooserMd5, build); }

}  // namespace zt::colours

// The two magnifier templates (ads/magnifier.h): the tree, the lens through the custom-
// program quad, the per-frame lead by the quick approach law, the two wander loops and the
// root's touch. Application thread only.
#include "ads/magnifier.h"

#include <memory>
#include <optional>
#include <string>

#include "framework/adkit/ad_file_names.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/approach.h"
#include "framework/adkit/custom_quad.h"
#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/random.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"

namespace zt::magnifier {
namespace {

// How one member differs from the other.
struct member {
  const char* md5;
  bool hasParameters;
  double lensRadius;
  double lensYOffset;  // added to y / height for the lens centre
  double lead;         // how far below the finger a drag leads the glass
};

const std::shared_ptr<adkit::quad_program_slot>& lensSlot() {
  static const auto slot =
      std::make_shared<adkit::quad_program_slot>(adkit::quad_program_recipe{"magnifier lens",
                                                                            "mask_quad.vert",
                                                                            "ads/magnifier_lens.frag",
                                                                            {"u_texture"},
                                                                            {"u_lensx", "u_lensy", "u_lens_radius"}});
  return slot;
}

// The glass and where a drag leads it.
struct glass_state {
  quad* glass = nullptr;  // a child of the root that owns this record through its hooks
  double targetx = 0, targety = 0;
  bool hasTarget = false;
  double lensx = 0.5, lensy = 0.5;
};

// One wander leg on an axis and the next at its end: toward the other side of the centre
// line, within a quarter of the screen width, in 2 to 3 s.
void wander(quad& glass, bool horizontal) {
  const double current = horizontal ? glass.position.x : glass.position.y;
  double target = random::uniform() * screenWidth / 4;
  if (current > 0) target = -target;
  quad* self = &glass;
  glass.anim.animate(glass, {.to = {{horizontal ? glass.position.x : glass.position.y, target}},
                             .time = 2000 + random::uniform() * 1000,
                             .ease = ease::inOutQuad,
                             .onComplete = [self, horizontal] { wander(*self, horizontal); }});
}

std::shared_ptr<object> build(const member& m) {
  const adkit::ad_params p = adkit::ad_params::read(std::string("ads/") + m.md5, adkit::param_file::settingsValues);
  double distance = m.lead;
  std::optional<std::string> watchName = "watch_large.jpg";
  std::optional<std::string> titleName = std::string(adkit::names::kMagnifierLogoStrip);
  if (m.hasParameters) {
    distance = p.number("distance", 100, -2000, 2000);
    watchName = p.picture("watch", "watch_large.jpg");
    titleName = p.picture("title", adkit::names::kMagnifierLogoStrip);
  }

  auto root = object::create("Magnifying");
  root->add(rectangle::create());
  auto watch = root->add(adkit::parameterPicture(watchName));
  if (m.hasParameters) {
    if (watch->size.height > 0) watch->scale.x = watch->scale.y = screenHeight / watch->size.height;
  } else {
    watch->scale.x = watch->scale.y = 0.7;
  }
  if (m.hasParameters) {
    auto gradient = root->add(image::create("GradientFullScreen.png"));
    gradient->size.width = screenWidth;
    gradient->size.height = screenHeight;
  }
  auto title = root->add(adkit::parameterPicture(titleName));
  if (m.hasParameters) {
    if (title->size.height > 0) title->scale.x = title->scale.y = screenHeight / title->size.height;
    title->position.y = screenHeight / 2 - title->height() / 2;
  } else {
    title->position.y = screenHeight / 2 - title->size.height / 2;
  }
  auto glass = root->add(image::create(m.hasParameters ? "MagGlass.png" : "lens.png"));
  if (!m.hasParameters) glass->scale.x = glass->scale.y = 0.5;
  glass->position.x = -random::uniform() * screenWidth / 4;
  glass->position.y = -random::uniform() * screenWidth / 4;

  auto state = std::make_shared<glass_state>();
  state->glass = glass.get();
  const double radius = m.lensRadius;
  if (!adkit::installCustomQuad(*watch, lensSlot(), {}, [state, radius](const adkit::quad_program& prog) {
        glUniform1f(prog.extra[0], static_cast<float>(state->lensx));
        glUniform1f(prog.extra[1], static_cast<float>(state->lensy));
        glUniform1f(prog.extra[2], static_cast<float>(radius));
      }))
    return nullptr;

  quad* product = watch.get();
  const double yOffset = m.lensYOffset;
  watch->step = [state, product, yOffset](double dtMs) {
    quad& g = *state->glass;
    if (g.anim.animations() == 0 && state->hasTarget) {
      g.position.x = adkit::approach::quick.step(g.position.x, state->targetx, dtMs);
      g.position.y = adkit::approach::quick.step(g.position.y, state->targety, dtMs);
    }
    const double w = product->width(), h = product->height();
    state->lensx = w != 0 ? g.position.x / w + 0.5 : 0.5;
    state->lensy = h != 0 ? g.position.y / h + yOffset : 0.5;
    requestRepaint();
  };

  root->relativePress = [state](double, double) {
    state->glass->anim.stop();
    return false;
  };
  root->relativeDrag = [state, distance](double x, double y) {
    state->targetx = x;
    state->targety = y + distance;
    state->hasTarget = true;
    return false;
  };
  root->relativeRelease = [state](double, double) {
    wander(*state->glass, true);
    wander(*state->glass, false);
    return false;
  };
  wander(*glass, true);
  wander(*glass, false);
  return root;
}

}  // namespace

void registerMagnifierAds() {
  static const member reference{kMagnifierMd5, true, kLensRadius, 0.48, 100};
  // No parameter file; the glass follows 100 units above the finger; the lens centred.
  static const member watch{kWatchMagnifierMd5, false, kWatchLensRadius, 0.5, -100};
  adkit::registerAdTemplate(kMagnifierMd5, [] { return build(reference); });
  adkit::registerAdTemplate(kWatchMagnifierMd5, [] { return build(watch); });
}

}  // namespace zt::magnifier

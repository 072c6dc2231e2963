// The falling sprites template (ads/falling_sprites.h): background, the sprite container,
// the stretched overlay and the bowl; the sprite picture is loaded once, kept outside the
// tree and shared by every sprite (image_ref). Application thread only.
#include "ads/falling_sprites.h"

#include <algorithm>

#include <memory>
#include <numbers>
#include <string>

#include "ads/falling_sprites_batch.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/random.h"
#include "framework/draw/image_ref.h"
#include "platform/platform.h"

namespace zt::sprites {
namespace {

constexpr double kFallEndY = 120;  // just above the bowl's centre
constexpr double kBowlX = 5, kBowlY = 137;

struct sprite_ad {
  object* root = nullptr;             // owns this record through its hooks
  sprite_layer* container = nullptr;  // a child of root
  const quad* bowl = nullptr;         // a child of root
  std::shared_ptr<quad> source;       // the sprite picture, outside the tree
  int count = 50;
  double fallMs = 10000;
  double addMs = 100;
};

void fall(const sprite_ad& ad, quad& sprite) {
  sprite.anim.stop();
  const double depth = random::uniform();
  const double s = 0.5 - 0.25 * depth;
  sprite.scale.x = s;
  sprite.scale.y = s;
  sprite.alpha = 1;
  sprite.position.y = -screenHeight / 2 - sprite.height() / 2;
  double x = random::uniform() * (0.8 * ad.bowl->width() - sprite.width()) / 2;
  if (random::uniform() > 0.5) x = -x;
  sprite.position.x = x;
  const double t = ad.fallMs - (1 - depth) * ad.fallMs * 0.5;
  quad* self = &sprite;
  const sprite_ad* record = &ad;
  sprite.anim.animate(sprite, {.to = {{sprite.position.y, kFallEndY}}, .time = t, .onComplete = [record, self] {
                                 fall(*record, *self);
                               }});
  sprite.anim.animate(sprite, {.to = {{sprite.alpha, 0.0}}, .time = t, .ease = ease::inExpo});
  sprite.rotate.x = 0;
  sprite.rotate.y = 0;
  sprite.rotate.z = 0;
  const double turn = 2 * std::numbers::pi;
  const double rx = turn * random::uniform(), ry = turn * random::uniform(), rz = turn * random::uniform();
  sprite.anim.animate(sprite,
                      {.to = {{sprite.rotate.x, rx}, {sprite.rotate.y, ry}, {sprite.rotate.z, rz}}, .time = ad.fallMs});
}

void addFlake(const std::shared_ptr<sprite_ad>& ad) {
  if (static_cast<int>(ad->container->children.size()) >= ad->count) return;
  log("addFlake");
  auto sprite = image_ref::create(*ad->source);
  sprite->drawBackside = true;
  ad->container->addSprite(sprite);
  fall(*ad, *sprite);
  // The root's own timer: it dies with the root, so the record it holds goes with it.
  std::weak_ptr<sprite_ad> weak = ad;
  animator::timer(*ad->root, ad->addMs, [weak] {
    if (auto a = weak.lock()) addFlake(a);
  });
}

std::shared_ptr<object> build() {
  const adkit::ad_params p =
      adkit::ad_params::read(std::string("ads/") + kFallingSpritesMd5, adkit::param_file::settingsValues);
  auto ad = std::make_shared<sprite_ad>();
  ad->count = p.count("flakecount", 50, {0, kMostSprites});
  ad->fallMs = p.durationMs("flaktetime", 10000);
  ad->addMs = p.durationMs("flakeaddspeed", 100);

  auto root = object::create("falling sprites");
  root->add(adkit::parameterPicture(p.picture("bg", "bg.jpg")));
  // One draw call for all the sprites (measured in bench/ad_particles_bench.cpp).
  auto container = sprite_layer::create("sprites", std::max(ad->count, 1));
  root->add(container);
  auto overlay = root->add(adkit::parameterPicture(p.picture("gradient", "Gradient.png")));
  overlay->size.width = screenWidth;
  overlay->size.height = screenHeight;
  auto bowl = adkit::parameterPicture(p.picture("bowl", "buwl.png"));
  bowl->position.x = kBowlX;
  bowl->position.y = kBowlY;
  root->add(bowl);
  ad->root = root.get();
  ad->container = container.get();
  ad->bowl = bowl.get();
  ad->source = adkit::parameterPicture(p.picture("flake", "Flake.png"));
  root->step = [ad](double) {
    if (!ad->container->children.empty()) requestRepaint();
  };
  root->unload = [ad] {
    if (ad->source) ad->source->unload();
  };
  random::seed(static_cast<std::uint64_t>(host::nowMs()));
  // Without its picture there is nothing to copy: no sprites.
  if (ad->source->texture_id != 0) addFlake(ad);
  return root;
}

}  // namespace

void registerFallingSpritesAd() { adkit::registerAdTemplate(kFallingSpritesMd5, build); }

}  // namespace zt::sprites

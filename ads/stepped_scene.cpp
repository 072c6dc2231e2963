// The stepped scene ad (ads/stepped_scene.h): the tree, the attention loop, the scene moves
// chosen by the tilt about every 550 ms, the press and release on the product and the final
// reveal. Application thread only.
#include "ads/stepped_scene.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/adkit/ad_sensor.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/object.h"
#include "framework/draw/image.h"
#include "framework/widgets/button.h"

namespace zt::stepped {
namespace {

constexpr double kGlowShare = 1.5;  // the glow moves by the second product's x / 1.5
constexpr double kApproachZ = 20;   // the product's depth at the top of the attention loop
constexpr double kBobMs = 600;
constexpr double kPressZ = -60;
constexpr double kPressMs = 350;
constexpr double kSideRevealY = 140;
constexpr double kTextFadeMs = 1000;
constexpr double kShownBeyond = 3;  // the second product shows only outside -3 .. 3

// Shared by the step hook and the product's hooks. The nodes are held weakly because the root's
// step hook owns this state; strong pointers back into the tree could keep it alive.
struct scene_state {
  adkit::shared_sensor sensor;
  std::weak_ptr<object> background, glow, text, side, sidePicture, product;
  std::weak_ptr<focusable> button;
  bool productMoving = false, backgroundMoving = false, sideMoving = false;
  // `pressed` and `revealed` are never cleared once set, so the scene stops following the tilt
  // after the first press and the reveal runs once.
  bool pressed = false, released = false, pressAnimating = false, revealed = false;
  std::optional<adkit::gesture_hint> hint;

  // Holds back both the next scene move and the reveal. The glow needs no flag, as its tween is
  // shorter than the product's.
  bool moving() const { return productMoving || backgroundMoving || sideMoving; }
};

std::shared_ptr<quad> picture(const char* name) {
  std::shared_ptr<quad> node = image::create(std::string(name));
  if (node->texture_id == 0) node->blend = true;
  return node;
}

void tween(object& node, TweenKey key, double ms, easing curve, std::function<void()> done = {}) {
  node.anim.animate(node, {.to = {key}, .time = ms, .ease = curve, .onComplete = std::move(done)});
}

// The product comes nearer and goes back, for ever, until the reveal stops it.
void bob(const std::weak_ptr<object>& weak) {
  auto node = weak.lock();
  if (!node) return;
  // Each half starts the other from its completion, so a full cycle takes 1200 ms. The depth
  // starts from its present value.
  tween(*node, {node->position.z, kApproachZ}, kBobMs, ease::inOutQuad, [weak] {
    auto n = weak.lock();
    if (!n) return;
    tween(*n, {n->position.z, 0}, kBobMs, ease::inOutQuad, [weak] { bob(weak); });
  });
}

// One scene move toward the pose the tilt asks for; the product's 550 ms move is the last to end.
void startMove(const std::shared_ptr<scene_state>& s, double x) {
  auto side = s->side.lock();
  auto glow = s->glow.lock();
  auto background = s->background.lock();
  auto product = s->product.lock();
  if (!side || !glow || !background || !product) return;
  // A tilt of exactly 1 still means centre. A tilt of 1.2 gives pose 1: the second product goes to
  // 80, the product to -80, the glow to about 53.3 and the backdrop turns by pi / 12.
  const int pose = x < -kCentreLimit ? -1 : x > kCentreLimit ? 1 : 0;
  const double sideX = pose * kSideX;
  const std::weak_ptr<scene_state> weak = s;
  // All three are raised before the tweens start, and each completion lowers its own. If one never
  // completed, `moving()` would stay true and block later moves and the reveal.
  s->sideMoving = s->backgroundMoving = s->productMoving = true;
  tween(*side, {side->position.x, sideX}, kAnimationMs, ease::inOutQuad, [weak] {
    if (auto st = weak.lock()) st->sideMoving = false;
  });
  tween(*glow, {glow->position.x, sideX / kGlowShare}, kAnimationMs, ease::inOutQuad);
  tween(*background, {background->rotate.y, pose * kMaxBgTurn}, kAnimationMs, ease::inOutQuad, [weak] {
    if (auto st = weak.lock()) st->backgroundMoving = false;
  });
  tween(*product, {product->position.x, -sideX}, kProductMoveMs, ease::inOutQuad, [weak] {
    if (auto st = weak.lock()) st->productMoving = false;
  });
}

// Both products side by side, the backdrop square on, the glow centred, then the text.
void reveal(scene_state& s) {
  auto side = s.side.lock();
  auto glow = s.glow.lock();
  auto background = s.background.lock();
  auto product = s.product.lock();
  if (!side || !glow || !background || !product) return;
  const double px = product->position.x;
  // The product rests at exactly 80, -80 or 0 here; the nearest pose is taken all the same.
  const int pose = px > kSideX / 2 ? 1 : px < -kSideX / 2 ? -1 : 0;
  // From the right (80) or the centre the product goes to -64, from the left (-80) to 64. The
  // second product gets the opposite sign, so the two end 128 apart.
  const double productTo = pose == -1 ? kFinalX : -kFinalX;
  const double depthMs = pose == 1 ? 25 : kAnimationMs;

  side->anim.stop();
  // Depth and height run linearly while x is eased, hence a separate tween for x on the same
  // animator.
  side->anim.animate(
      *side,
      {.to = {{side->position.z, 0}, {side->position.y, kSideRevealY}}, .time = kAnimationMs, .ease = ease::linear});
  tween(*side, {side->position.x, -productTo}, kAnimationMs, ease::inOutQuad);
  background->anim.stop();
  tween(*background, {background->rotate.y, 0}, kAnimationMs, ease::inOutQuad);
  tween(*glow, {glow->position.x, 0}, kAnimationMs, ease::inOutQuad);

  // This has to come before the two tweens below: they use the same animator and would be stopped
  // as well.
  product->anim.stop();  // ends the attention loop and any press tween
  tween(*product, {product->position.z, 0}, depthMs, ease::linear);
  // The text waits for the 550 ms move, so it is fully shown about 1550 ms after the reveal
  // starts.
  tween(*product, {product->position.x, productTo}, kProductMoveMs, ease::inOutQuad, [text = s.text] {
    if (auto t = text.lock()) tween(*t, {t->alpha, 1}, kTextFadeMs, ease::outQuad);
  });
  if (pose == 0)
    log("product depth: ", double(product->position.z), ", side product depth: ", double(side->position.z));
}

// Runs on the root's step. While the product is held down neither branch applies, so no new move
// starts; a move already under way finishes first.
void step(const std::shared_ptr<scene_state>& s) {
  const double x = s->sensor.read().x;
  // Done before the early return, so the picture also appears and disappears in the middle of a
  // move or the reveal.
  if (auto side = s->side.lock())
    if (auto pic = s->sidePicture.lock())
      pic->visible = side->position.x <= -kShownBeyond || side->position.x >= kShownBeyond;
  auto button = s->button.lock();
  if (!button || s->moving()) return;
  if (button->active && !s->pressed) {
    log(x);
    // Called again as soon as the last move ends, even when the pose is unchanged; the tweens then
    // lead to the values already reached.
    startMove(s, x);
  } else if (!button->active && s->released && !s->revealed) {
    // Set first, so later steps do not start the reveal again.
    s->revealed = true;
    reveal(*s);
  }
}

void press(const std::weak_ptr<scene_state>& weak) {
  auto s = weak.lock();
  if (!s) return;
  s->pressAnimating = true;
  s->pressed = true;
  s->released = false;
  s->sensor.disable();
  auto product = s->product.lock();
  if (!product) return;
  tween(*product, {product->position.z, kPressZ}, kPressMs, ease::inOutQuad, [weak] {
    auto st = weak.lock();
    if (!st) return;
    // A release during the press tween, say after 100 ms, leaves the way back to this completion;
    // one after 900 ms starts it in `releaseAnywhere`. The reveal may stop either, and then brings
    // the depth to 0 itself.
    if (auto p = st->product.lock(); p && st->released) tween(*p, {p->position.z, 0}, kPressMs, ease::inOutQuad);
    st->pressAnimating = false;
  });
}

// Any release on the ad after a press on the product locks it.
bool releaseAnywhere(const std::weak_ptr<scene_state>& weak) {
  auto s = weak.lock();
  // Releases without a press on the product, and repeated ones, are reported as not handled.
  if (!s || !s->pressed || s->released) return false;
  s->released = true;
  // The inactive button is what `step` takes as the sign to reveal, once no scene move is running.
  if (auto b = s->button.lock()) b->active = false;
  if (auto p = s->product.lock(); p && !s->pressAnimating) tween(*p, {p->position.z, 0}, kPressMs, ease::inOutQuad);
  return true;
}

std::shared_ptr<object> buildSteppedScene() {
  auto state = std::make_shared<scene_state>();
  auto root = object::create("stepped scene");

  auto background = root->add(object::create("Background"));
  background->position.z = -300;
  background->add(picture("bg.jpg"));
  std::shared_ptr<quad> glow = root->add(picture("glow.png"));
  glow->position.y = -100;
  glow->alpha = 0.3;
  glow->scale.x = glow->scale.y = 5;
  root->add(picture("branding.png"))->position.y = -320;
  std::shared_ptr<quad> text = root->add(picture("text.png"));
  text->position.y = -230;
  text->alpha = 0;

  auto side = root->add(object::create("Side product container"));
  side->position = vec3{0, 180, kSideProductZ};
  side->add(picture("shadow.png"))->position.y = 165;
  std::shared_ptr<quad> sidePicture = side->add(picture("sideProduct1.png"));
  // Matches the rule in `step`: the container starts at x 0, inside the hidden range.
  sidePicture->visible = false;

  auto product = root->add(object::create("bottle container"));
  product->position.y = 115;
  product->add(picture("shadow.png"))->position.y = 228;
  std::shared_ptr<focusable> bottle = product->add(button::create(std::string("bottle.png")));

  std::shared_ptr<quad> hint = root->add(picture("gesture_tilt_2.png"));
  // With a screen 960 high and a picture 200 high this is -480 + 100 + 470 = 90.
  hint->position.y = -screenHeight / 2 + hint->height() / 2 + 470;
  state->hint.emplace(hint, adkit::gesture_hint_params{.delayMs = 2500, .fadeMs = 500});
  state->hint->start();

  // The moves and the reveal look their nodes up here and return without doing anything if one is
  // missing.
  state->background = background;
  state->glow = glow;
  state->text = text;
  state->side = side;
  state->sidePicture = sidePicture;
  state->product = product;
  state->button = bottle;

  const std::weak_ptr<scene_state> weak = state;
  bottle->focus = [weak](double, double) { press(weak); };
  bottle->relativeRelease = [weak](double, double) { return releaseAnywhere(weak); };
  bob(product);
  // This strong capture is what keeps the state alive after the function returns. The button's
  // hooks hold it weakly and do nothing once it is gone.
  root->step = [state](double) { step(state); };
  state->sensor.start(sensors2::ACCELEROMETER);
  return root;
}

}  // namespace

void registerSteppedSceneAds() { adkit::registerAdTemplate(kSteppedSceneMd5, buildSteppedScene); }

}  // namespace zt::stepped

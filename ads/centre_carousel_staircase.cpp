// The staircase member of the centre-item carousels (ads/centre_carousel.h): three items on a
// diagonal staircase and a title per item; a downward swipe lets the current item grow, fade
// and fall out at the bottom left while each item behind steps down one stair and the next
// waiting item takes the top stair. Application thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/centre_carousel.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/adkit/slide_wrap.h"
#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"

namespace zt::centre {
namespace {

constexpr double kContainerY = 75;
constexpr double kStairY = 26;  // stair 0, in the item container
constexpr double kTitleY = 275;
constexpr double kLogoMargin = 20;
constexpr double kFallMs = 750;
constexpr double kFallScale = 1.25;
constexpr double kHintScale = 0.5;
constexpr int kWaitingStair = 3;  // where an item waits hidden

struct stair_state {
  explicit stair_state(int count) : slide(count, kSwipeThreshold) {}

  std::vector<std::weak_ptr<object>> items, titles;  // item i at i - 1
  adkit::slide_with_wrap slide;
  std::optional<adkit::gesture_hint> hint;

  int wrap(int index) const { return (index - 1) % slide.count() + 1; }
  std::shared_ptr<object> item(int index) const { return items[static_cast<size_t>(wrap(index) - 1)].lock(); }
  std::shared_ptr<object> title(int index) const { return titles[static_cast<size_t>(wrap(index) - 1)].lock(); }
};

vec3 stair(int k) { return vec3{kStepX * k, kStairY - kStepUp * k, 0}; }
double stairScale(int k) { return 1 - kStepScale * k; }

std::shared_ptr<quad> picture(const std::optional<std::string>& name) {
  std::shared_ptr<quad> node = adkit::parameterPicture(name);
  if (node->texture_id == 0) node->blend = true;
  return node;
}

void tween(object& node, std::vector<TweenKey> keys, double ms, easing curve) {
  node.anim.animate(node, {.to = std::move(keys), .time = ms, .ease = curve});
}

// One item onto stair k (position and scale), optionally fading to `alpha`.
void toStair(object& node, int k, std::optional<double> alpha = std::nullopt) {
  const vec3 at = stair(k);
  tween(node, {{node.position.x, at.x}, {node.position.y, at.y}}, kStepMs, ease::inExpo);
  tween(node, {{node.scale.x, stairScale(k)}, {node.scale.y, stairScale(k)}}, kStepMs, ease::inExpo);
  if (alpha) tween(node, {{node.alpha, *alpha}}, kStepMs, ease::inExpo);
}

// A downward swipe (the mirrored `swipeUp`): one step down the stairs.
void step(stair_state& s, double speed) {
  if (!(speed >= kSwipeThreshold) || s.slide.moving()) return;
  const int c = s.slide.index();
  std::vector<std::shared_ptr<object>> items;
  for (const auto& weak : s.items) items.push_back(weak.lock());
  const std::shared_ptr<object> current = s.item(c), next = s.item(c + 1), second = s.item(c + 2),
                                third = s.item(c + 3), waiting = s.item(c + 4);
  if (!current || !next || !second || !third || !waiting) return;
  // The current item falls out at the bottom left, from its height as the step starts.
  const double fallY = screenHeight / 2 + current->height() / 2;
  const adkit::slide_motion motion{.leaveTo = {-kStepX, fallY - kStairY, 0},
                                   .arriveFrom = {kStepX, -kStepUp, 0},
                                   .restY = kStairY,
                                   .timeMs = kStepMs,
                                   .leaveTimeMs = kFallMs,
                                   .leaveEase = ease::outExpo,
                                   .arriveEase = ease::inExpo};
  if (!s.slide.move(1, speed, items, motion)) return;
  // The item after the three waits hidden on the top stair; with five items it is the one
  // that fell out in the step before.
  waiting->position = stair(kWaitingStair);
  tween(*waiting,
        {{waiting->scale.x, stairScale(kWaitingStair)},
         {waiting->scale.y, stairScale(kWaitingStair)},
         {waiting->alpha, 0}},
        kStepMs, ease::inExpo);
  tween(*current, {{current->scale.x, kFallScale}, {current->scale.y, kFallScale}, {current->alpha, 0}}, kFallMs,
        ease::outExpo);
  if (auto t = s.title(c)) tween(*t, {{t->alpha, 0}}, kStepMs, ease::outExpo);
  tween(*next, {{next->scale.x, stairScale(0)}, {next->scale.y, stairScale(0)}}, kStepMs, ease::inExpo);
  if (auto t = s.title(c + 1)) tween(*t, {{t->alpha, 1}}, kStepMs, ease::inExpo);
  toStair(*second, 1);
  toStair(*third, 2, 1.0);
}

std::shared_ptr<object> build() {
  const adkit::ad_params p =
      adkit::ad_params::read(std::string("ads/") + kStaircaseMd5, adkit::param_file::settingsValues);
  const int n = p.count("objects", 5, {5, 10}, "obj");
  auto state = std::make_shared<stair_state>(n);

  auto root = object::create("instance");
  std::shared_ptr<quad> bg = root->add(picture(p.picture("bg", "bg.jpg")));
  bg->size = size2{screenWidth, screenHeight};
  std::shared_ptr<quad> logo = root->add(picture(p.picture("logo", "logo.png")));
  logo->position = vec3{-screenWidth / 2 + logo->width() / 2 + kLogoMargin, -screenHeight / 2 + logo->height() / 2, 0};
  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    std::shared_ptr<quad> title = root->add(picture(p.picture("text" + k, "text_" + k + ".png")));
    title->position.y = kTitleY;
    title->alpha = i == 1 ? 1 : 0;
    state->titles.push_back(title);
  }
  auto container = root->add(object::create("itemcontainer"));
  container->position.y = kContainerY;
  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    std::shared_ptr<quad> item = container->add(picture(p.picture("obj" + k, "obj_" + k + ".png")));
    item->position = stair(i - 1);
    item->scale.x = item->scale.y = stairScale(i - 1);
    item->alpha = i <= 3 ? 1 : 0;
    state->items.push_back(item);
  }
  container->swipeUp = [state](double speed) {
    step(*state, speed);
    return false;
  };

  std::shared_ptr<quad> hint = root->add(picture(p.picture("gesture", "gesture.png")));
  hint->scale.x = hint->scale.y = kHintScale;
  state->hint.emplace(hint, adkit::gesture_hint_params{.delayMs = 1000, .fadeMs = 1000});
  state->hint->start();

  root->preDraw = [](double) { requestRepaint(); };
  return root;
}

}  // namespace

void registerStaircaseAd() { adkit::registerAdTemplate(kStaircaseMd5, build); }

}  // namespace zt::centre

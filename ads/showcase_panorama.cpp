// The panorama showcase (ads/showcase.h): a backdrop wider than the screen in a container
// that a swipe slides between its two resting views, buttons and a title flying in from the
// left, and two popups shown over a blurred copy of the panorama by the colour buttons.
// Application thread only.
#include <optional>
#include <string>

#include "ads/showcase.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/draw/image.h"
#include "framework/widgets/button.h"

namespace zt::showcase {
namespace {

constexpr double kThreshold = 0.1;
constexpr double kFadeMs = 800;

struct panorama_state {
  double b = 0;  // the backdrop's width
  double startX = 0, otherX = 0;
  std::weak_ptr<object> container, title, green, purple, blur, greenPopup, purplePopup, tapHint;
  std::optional<adkit::gesture_hint> swipeHint;
};

std::shared_ptr<quad> picture(object& parent, const char* name) {
  std::shared_ptr<quad> node = parent.add(image::create(std::string(name)));
  node->identifier = name;
  return node;
}

void moveX(object& node, double x, double ms, std::function<void()> done = {}) {
  node.anim.animate(node,
                    {.to = {{node.position.x, x}}, .time = ms, .ease = ease::inOutQuad, .onComplete = std::move(done)});
}

void fadeAlpha(object& node, double to, double ms, double delayMs = 0) {
  node.anim.animate(node, {.to = {{node.alpha, to}}, .time = ms, .start = delayMs, .ease = ease::inOutQuad});
}

// Finger to the right: from the start view to the other one, the buttons and the title
// flying in from beyond the panorama's left edge.
bool toOtherView(panorama_state& s, double speed) {
  auto container = s.container.lock();
  auto title = s.title.lock();
  auto green = s.green.lock();
  auto purple = s.purple.lock();
  if (!container || !title || !green || !purple) return false;
  if (speed < kThreshold || container->position.x != s.startX) return false;
  title->position.x = -s.b / 2 - 238;
  green->position.x = purple->position.x = -s.b / 2 - 155;
  moveX(*title, -s.b / 2 + 238, 900);
  moveX(*green, -s.b / 2 + 155, 800);
  std::weak_ptr<object> tap = s.tapHint;
  moveX(*purple, -s.b / 2 + 320, 900, [tap] {
    auto hint = tap.lock();
    if (hint && hint->alpha != 0) fadeAlpha(*hint, 0, 600, 2000);
  });
  moveX(*container, s.otherX, 800);
  return false;
}

bool toStartView(panorama_state& s, double speed) {
  auto container = s.container.lock();
  if (!container || speed < kThreshold || container->position.x != s.otherX) return false;
  moveX(*container, s.startX, 800);
  return false;
}

// A colour button's click: its popup over the blurred panorama, unless one shows already.
void showPopup(panorama_state& s, const object& button, double x, double y, bool green) {
  auto blur = s.blur.lock();
  auto greenPopup = s.greenPopup.lock();
  auto purplePopup = s.purplePopup.lock();
  if (!blur || !greenPopup || !purplePopup || blur->alpha != 0 || !button.hit(x, y)) return;
  greenPopup->alpha = green ? 1 : 0;
  purplePopup->alpha = green ? 0 : 1;
  fadeAlpha(*blur, 1, kFadeMs);
  blur->activate();
}

}  // namespace

std::shared_ptr<object> buildPanorama() {
  auto state = std::make_shared<panorama_state>();
  panorama_state& s = *state;
  auto root = object::create("panorama showcase", screenWidth, screenHeight);
  std::shared_ptr<object> container = root->add(object::create("container", screenWidth, screenHeight));
  std::shared_ptr<quad> bg = picture(*container, "bg.jpg");
  s.b = bg->width();
  s.startX = -s.b / 2 + screenWidth / 2;
  s.otherX = s.b / 2 - screenWidth / 2;
  container->position.x = s.startX;

  std::shared_ptr<focusable> green = container->add(button::create(std::string("roheline_icon.png")));
  green->identifier = "green";
  green->position = vec3{-s.b / 2 + 155, screenHeight / 2 - 40 - green->height() / 2, 0};
  std::shared_ptr<focusable> purple = container->add(button::create(std::string("lilla_icon.png")));
  purple->identifier = "purple";
  purple->position = vec3{-s.b / 2 + 320, screenHeight / 2 - 40 - purple->height() / 2, 0};
  std::shared_ptr<quad> title = picture(*container, "title.png");
  title->position = vec3{-s.b / 2 + 238, -screenHeight / 2 + 40 + title->height() / 2, 0};

  // Screen-sized around the panorama's centre: in the other view it covers the screen's
  // right part only, so only taps there close the popup.
  std::shared_ptr<focusable> blur = container->add(focusable::create("blurred"));
  picture(*blur, "bg_blur.jpg");
  std::shared_ptr<object> popups = blur->add(object::create("popups", screenWidth, screenHeight));
  popups->position.x = -s.b / 2 + screenWidth / 2;
  std::shared_ptr<quad> greenPopup = picture(*popups, "popup_roheline.png");
  std::shared_ptr<quad> purplePopup = picture(*popups, "popup_lilla.png");
  greenPopup->alpha = purplePopup->alpha = 0;
  blur->alpha = 0;
  blur->deactivate();

  std::shared_ptr<quad> swipeHint = picture(*container, "swipe_gesture.png");
  swipeHint->scale.x = swipeHint->scale.y = 0.8;
  swipeHint->position = vec3{s.b / 2 - screenWidth / 2 + 15, 250, 0};
  std::shared_ptr<quad> tapHint = picture(*container, "tap_gesture.png");
  tapHint->scale.x = tapHint->scale.y = 0.7;
  tapHint->position = vec3{-s.b / 2 + screenWidth / 2 + 80, 310, 0};

  s.container = container;
  s.title = title;
  s.green = green;
  s.purple = purple;
  s.blur = blur;
  s.greenPopup = greenPopup;
  s.purplePopup = purplePopup;
  s.tapHint = tapHint;
  s.swipeHint.emplace(swipeHint, adkit::gesture_hint_params{.delayMs = 5000, .fadeMs = 600});
  s.swipeHint->start();

  std::weak_ptr<panorama_state> weak = state;
  const object* greenNode = green.get();
  const object* purpleNode = purple.get();
  green->click = [weak, greenNode](double x, double y) {
    if (auto st = weak.lock()) showPopup(*st, *greenNode, x, y, true);
  };
  purple->click = [weak, purpleNode](double x, double y) {
    if (auto st = weak.lock()) showPopup(*st, *purpleNode, x, y, false);
  };
  blur->click = [weak](double, double) {
    auto st = weak.lock();
    auto layer = st ? st->blur.lock() : nullptr;
    if (!layer || layer->alpha == 0) return;
    fadeAlpha(*layer, 0, kFadeMs);
    layer->deactivate();
  };
  // The scene director names a swipe after the opposite side: swipeLeft is a finger moving right.
  root->swipeLeft = [state](double speed) { return toOtherView(*state, speed); };
  root->swipeRight = [state](double speed) { return toStartView(*state, speed); };
  root->preDraw = [](double) { requestRepaint(); };
  return root;
}

}  // namespace zt::showcase

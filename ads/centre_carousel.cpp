// The two centre-item members (ads/centre_carousel.h): the main one with its stretched
// backdrop, call and web buttons and in-ad web page, and the one with the larger arc and no
// buttons. The slide with wrap moves x; the ad root's per-frame arc wobble moves y. Every
// package file is read during the build. Application thread only.
#include "ads/centre_carousel.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/approach.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/adkit/slide_wrap.h"
#include "framework/adkit/web_page.h"
#include "framework/core/dialling.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/widgets/button.h"
#include "platform/platform.h"

namespace zt::centre {
namespace {

constexpr double kLogoTop = 35;
constexpr double kHintScale = 0.5;
constexpr double kHintFadeMs = 2000;
constexpr double kArcWave = 6;     // the arc's cosine amplitude
constexpr double kArcOffset = 10;  // leaving items rise by it, entering ones drop by it
constexpr double kArcPeriod = 100;

// What tells the two members apart.
struct member {
  const char* md5;
  int fallbackCount;
  adkit::count_range counts;
  bool hasScale;         // a `scale` key; otherwise the centre scale is 1
  bool stretchBackdrop;  // otherwise the backdrop keeps its size
  double firstY;         // item 1's starting y
  double arc;            // the arc wobble's size factor
  double hintDelayMs;
  bool buttons;  // call and web buttons, the in-ad web page and the deactivation hooks
};

constexpr member kMain{kMainMd5, 13, {3, 13}, true, true, 0, 1, 2000, true};
constexpr member kWideArc{kWideArcMd5, 3, {3, 5}, false, false, 46, 10, 3000, false};

// What the hooks of one build share. Holds the nodes weakly (the tree owns them) and is held
// by the hooks, so it lives exactly as long as the tree.
struct carousel_state {
  explicit carousel_state(int count) : slide(count, kSwipeThreshold) {}

  std::vector<std::weak_ptr<object>> items;  // item i at i - 1
  adkit::slide_with_wrap slide;
  double scale = 1;
  double sideScale = 1 - kShrink;
  double arc = 1;
  int direction = 1;  // of the running move: +1 towards the next item
  double lastFrameMs = 0;
  std::optional<adkit::gesture_hint> hint;
  std::optional<adkit::web_page> page;
  std::optional<std::string> webAddress;
  std::optional<std::string> phone;

  int wrap(int index) const {
    const int n = slide.count();
    return ((index - 1) % n + n) % n + 1;
  }
  std::shared_ptr<object> item(int index) const { return items[static_cast<size_t>(wrap(index) - 1)].lock(); }
};

// A picture node; a placeholder (no texture) is blended, so it fades like a picture.
std::shared_ptr<quad> picture(const std::optional<std::string>& name) {
  std::shared_ptr<quad> node = adkit::parameterPicture(name);
  if (node->texture_id == 0) node->blend = true;
  return node;
}

void fade(object& node, double to, easing curve) {
  node.anim.animate(node, {.to = {{node.alpha, to}}, .time = kMoveMs, .ease = curve});
}
void scaleTo(object& node, double to, easing curve) {
  node.anim.animate(node, {.to = {{node.scale.x, to}, {node.scale.y, to}}, .time = kMoveMs, .ease = curve});
}

// The side place on the side of `sign` (+1 right), from the item's width now.
void putAtSide(object& node, double sign) {
  node.position.x = sign * (screenWidth / 2 + node.width() / 2);
  node.position.y = kSideY;
}

// A horizontal swipe: +1 brings the next item to the centre, -1 the previous one.
void slide(carousel_state& s, int direction, double speed) {
  if (!(speed >= kSwipeThreshold) || s.slide.moving()) return;
  const int c = s.slide.index();
  std::vector<std::shared_ptr<object>> items;
  for (const auto& weak : s.items) items.push_back(weak.lock());
  const std::shared_ptr<object> current = s.item(c), arriving = s.item(c + direction);
  const std::shared_ptr<object> gone = s.item(c - direction), far = s.item(c + 2 * direction);
  if (!current || !arriving || !gone || !far) return;
  const double leaveX = screenWidth / 2 + current->width() / 2;  // its width as the swipe starts
  const adkit::slide_motion motion{.leaveTo = {-leaveX, 0, 0},
                                   .arriveFrom = {direction * arriving->position.x, 0, 0},
                                   .timeMs = kMoveMs,
                                   .leaveEase = ease::outExpo,
                                   .arriveEase = ease::inExpo,
                                   .mirrorY = false,
                                   .moveY = false};
  if (!s.slide.move(direction, speed, items, motion)) return;
  s.direction = direction;
  // With three items `gone` is `far`: it jumps to the far side and the later fade wins.
  fade(*gone, 0, ease::outExpo);
  putAtSide(*far, direction);
  fade(*far, 1, ease::inExpo);
  scaleTo(*current, s.sideScale, ease::outExpo);
  scaleTo(*arriving, s.scale, ease::inExpo);
}

// The ad root's per-frame hook: while a move runs, both moving items ease along the arc.
void wobble(carousel_state& s) {
  const double now = host::nowMs();
  const double dt = now - s.lastFrameMs;  // the first frame's is capped by the law
  s.lastFrameMs = now;
  if (s.slide.moving()) {
    const int c = s.slide.index();
    const std::shared_ptr<object> leaving = s.item(c), entering = s.item(c + s.direction);
    if (leaving && entering) {
      const double wave = kArcWave * s.arc, offset = kArcOffset * s.arc;
      leaving->position.y = adkit::approach::standard.step(
          leaving->position.y, wave * std::cos(leaving->position.x / kArcPeriod) - offset, dt);
      entering->position.y = adkit::approach::standard.step(
          entering->position.y, wave * std::cos(entering->position.x / kArcPeriod) + offset, dt);
      if (s.wrap(c + s.direction) == c + s.direction)
        log(double(leaving->position.x), " | ", double(leaving->position.y));
    }
  }
  requestRepaint();
}

// The call button under the in-ad web page and the web button over it; `buttons` false: the
// page alone.
void addPageAndButtons(object& root, const adkit::ad_params& p, const std::shared_ptr<carousel_state>& state,
                       bool buttons) {
  // One native web view for the template component, kept for the run.
  static const auto web = std::make_shared<adkit::web_view_holder>();
  if (!buttons) {
    state->page.emplace(root, web, adkit::web_page_params{.fadeInMs = 600});
    return;
  }
  std::weak_ptr<carousel_state> weak = state;
  std::shared_ptr<focusable> call = root.add(button::create(p.picture("call", "call.png").value_or("")));
  call->position = vec3{0, screenHeight / 3, 0};
  call->click = [weak](double, double) {
    auto s = weak.lock();
    // The open page lies over the button, as a phone's web view takes the taps there.
    if (!s || (s->page && s->page->isOpen())) return;
    if (!s->phone) {
      log("WARNING: centre carousel: no phone number, nothing dialled");
      return;
    }
    dialling::dial(*s->phone);
  };
  state->page.emplace(root, web, adkit::web_page_params{.fadeInMs = 600});
  std::shared_ptr<focusable> open = root.add(button::create(p.picture("web", "web.png").value_or("")));
  open->position = vec3{-screenWidth / 3, screenHeight / 3, 0};
  open->click = [weak](double, double) {
    if (auto s = weak.lock(); s && s->page) s->page->open(s->webAddress.value_or(""));
  };
}

std::shared_ptr<object> build(const member& m) {
  const adkit::ad_params p = adkit::ad_params::read(std::string("ads/") + m.md5, adkit::param_file::settingsValues);
  const int n = p.count("objects", m.fallbackCount, m.counts, "obj");
  auto state = std::make_shared<carousel_state>(n);
  if (m.hasScale) state->scale = p.number("scale", 0.9, kShrink + 0.05, 4);
  state->sideScale = state->scale - kShrink;
  state->arc = m.arc;

  auto root = object::create("instance");
  std::shared_ptr<quad> bg = root->add(picture(p.picture("bg", "bg.jpg")));
  if (m.stretchBackdrop) bg->size = size2{screenWidth, screenHeight};
  std::shared_ptr<quad> logo = root->add(picture(p.picture("logo", "logo.png")));
  logo->position.y = -screenHeight / 2 + kLogoTop + logo->height() / 2;

  auto container = root->add(object::create("itemcontainer"));
  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    std::shared_ptr<quad> item = container->add(picture(p.picture("obj" + k, "obj_" + k + ".png")));
    item->scale.x = item->scale.y = state->scale;
    if (i == 1) {
      item->position = vec3{0, m.firstY, 0};
    } else {
      putAtSide(*item, 1);  // from its width at the centre scale
      item->scale.x = item->scale.y = state->sideScale;
    }
    state->items.push_back(item);
  }
  container->swipeRight = [state](double speed) {  // finger to the left: the next item
    slide(*state, 1, speed);
    return false;
  };
  container->swipeLeft = [state](double speed) {  // finger to the right: the previous item
    slide(*state, -1, speed);
    return false;
  };

  std::shared_ptr<quad> hint = root->add(picture(p.picture("gesture", "gesture.png")));
  hint->scale.x = hint->scale.y = kHintScale;
  state->hint.emplace(hint, adkit::gesture_hint_params{.delayMs = m.hintDelayMs, .fadeMs = kHintFadeMs});
  state->hint->start();

  if (m.buttons) {
    // Like every flag, set only by the text "true"; without a parameter file it is.
    addPageAndButtons(*root, p, state, p.flag("webavailable", true));
    state->webAddress = p.text("weburl", kDefaultWebUrl);
    state->phone = p.text("phonenr", kDefaultPhone);
    auto closePage = [weak = std::weak_ptr<carousel_state>(state)] {
      log("----------- DEACTIVATE");
      if (auto s = weak.lock(); s && s->page) s->page->close();
    };
    root->postDeactivate = closePage;
    root->unload = closePage;
  }
  root->preDraw = [state](double) { wobble(*state); };
  return root;
}

}  // namespace

void registerCentreCarouselAds() {
  adkit::registerAdTemplate(kMainMd5, [] { return build(kMain); });
  adkit::registerAdTemplate(kWideArcMd5, [] { return build(kWideArc); });
  registerStaircaseAd();
}

}  // namespace zt::centre

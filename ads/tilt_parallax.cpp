// The four accelerometer members of the tilt parallax ads (ads/tilt_parallax.h): each holds
// the accelerometer of the platform's service from its build to its deactivation and, in the
// ad root's per-frame hook, eases the reading's x (a fixed time step, so the smoothing follows
// the frame rate) into a sideways shift of its layers and, for two of them, turns in depth.
// Every package file is read during the build. Application thread only.
#include "ads/tilt_parallax.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_sensor.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/approach.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/draw/image.h"

namespace zt::tilt {
namespace {

constexpr double kShiftGain = 15;  // the shift eases towards 15 x the reading's x
constexpr double kMostOffset = 2000;
constexpr double kMostSpeed = 1000;
constexpr double kMostDivisor = 1e6;

std::string templateName(const char* md5) { return std::string("ads/") + md5; }

// A picture node; a placeholder (no texture) is blended, so it fades like a picture.
std::shared_ptr<quad> picture(const std::optional<std::string>& name) {
  std::shared_ptr<quad> node = adkit::parameterPicture(name);
  if (node->texture_id == 0) node->blend = true;
  return node;
}
std::shared_ptr<quad> picture(const char* name) { return picture(std::optional<std::string>(name)); }

void fadeTo(object& node, double to, double timeMs, double delayMs = 0) {
  node.anim.animate(node, {.to = {{node.alpha, to}}, .time = timeMs, .start = delayMs, .ease = ease::inOutQuad});
}

// A turn divisor: none (no turn) for 0, logged once here, so a package cannot turn a layer by
// 0 / 0 at rest. A value that is no finite number never gets here: the reader gives the
// built-in divisor for it, with its own log line.
std::optional<double> turnDivisor(const adkit::ad_params& p, const char* md5, const char* key, double fallback) {
  const double divisor = p.number(key, fallback, -kMostDivisor, kMostDivisor);
  if (divisor == 0 || !std::isfinite(divisor)) {
    log("WARNING: ad parameter ", templateName(md5), " \"", key, "\" is 0: no turn");
    return std::nullopt;
  }
  return divisor;
}

// What the hooks of one build share. Holds the nodes weakly (the tree owns them) and is held
// by the hooks, so it lives exactly as long as the tree; the sensor with it.
struct tilt_state {
  adkit::direct_sensor sensor;  // started (and enabled) as the build begins
  double shift = 0;             // the smoothed shift
  double turn = 0;              // the smoothed turn value
  double timeStep = 10;         // the approach law's fixed step
  std::weak_ptr<object> backdrop, product, title, container;
  double backdropStartX = 0;
  double bgspeed = 35;
  std::optional<double> objrot, textrot;
  bool adStart = false;  // the tap member's first press has happened
  std::optional<adkit::gesture_hint> hint, secondHint;

  // Reads the accelerometer's x and eases the shift (and the turn) towards it.
  double ease(bool withTurn) {
    const double x = sensor.read().x;  // absent and non-finite read as 0
    shift = adkit::approach::standard.step(shift, kShiftGain * x, timeStep);
    if (withTurn) turn = adkit::approach::standard.step(turn, x, timeStep);
    return x;
  }
};

std::shared_ptr<tilt_state> startState() {
  auto state = std::make_shared<tilt_state>();
  log("postActivate");
  return state;
}

// Deactivation: the sensor is disabled, then stopped; nothing restarts it.
void stopOnDeactivate(object& root, const std::shared_ptr<tilt_state>& state) {
  root.postDeactivate = [weak = std::weak_ptr<tilt_state>(state)] {
    if (auto s = weak.lock()) s->sensor.stop();
    log("postDeactivate");
    log("reset()");
  };
}

// The reference member and the member with a title placed by `direction`.
struct turning_member {
  const char* md5;
  bool maskAndHint;     // the mask picture, the hint and `texty`/`objecty`
  bool titleDirection;  // the title's y from `direction`
};
constexpr turning_member kReference{kReferenceMd5, true, false};
constexpr turning_member kDirection{kDirectionMd5, false, true};

// The turning members' frame: shift and turn eased, the backdrop shifted within a quarter of
// its width either way, the product and the title turned about the vertical axis.
void turnFrame(tilt_state& s) {
  requestRepaint();
  s.ease(true);
  if (auto product = s.product.lock()) product->rotate.y = s.objrot ? -s.turn / *s.objrot : 0.0;
  if (auto title = s.title.lock()) title->rotate.y = s.textrot ? -s.turn / *s.textrot : 0.0;
  if (auto bg = s.backdrop.lock()) {
    const double quarter = bg->width() / 4;
    bg->position.x = std::clamp(s.backdropStartX - s.shift * s.bgspeed / 10, -quarter, quarter);
  }
}

// "top" above the product, "bottom" below it, any other value on it; a present file without
// the key gets the built-in "top" (logged by the reader).
double titleY(const adkit::ad_params& p) {
  const std::string direction = p.text("direction", "top").value_or("top");
  if (direction == "top") return -300;
  if (direction == "bottom") return 340;
  return 0;
}

std::shared_ptr<object> buildTurning(const turning_member& m) {
  const adkit::ad_params p = adkit::ad_params::read(templateName(m.md5), adkit::param_file::settingsValues);
  auto state = startState();
  state->bgspeed = p.number("bgspeed", 35, -kMostSpeed, kMostSpeed);
  log("bgspeed: ", state->bgspeed);
  state->objrot = turnDivisor(p, m.md5, "objrot", 11);
  state->textrot = turnDivisor(p, m.md5, "textrot", 30);

  auto root = object::create("tilt parallax");
  auto container = root->add(object::create("parallax container"));
  std::shared_ptr<quad> bg = container->add(picture("bg.jpg"));
  state->backdropStartX = bg->position.x;
  state->backdrop = bg;
  if (m.maskAndHint) {
    std::shared_ptr<quad> mask = container->add(picture(p.picture("mask", "mask.png")));
    mask->position.y = screenHeight / 2 - mask->height() / 2;
  }
  std::shared_ptr<quad> product = container->add(picture(p.picture("object", "object.png")));
  std::shared_ptr<quad> title = container->add(picture(p.picture("title", "text.png")));
  if (m.maskAndHint) {
    product->position.y = p.number("objecty", 100, -kMostOffset, kMostOffset);
    title->position.y = p.number("texty", -275, -kMostOffset, kMostOffset);
  } else if (m.titleDirection) {
    title->position.y = titleY(p);
  }
  state->product = product;
  state->title = title;

  if (m.maskAndHint) {
    std::shared_ptr<quad> hint = root->add(picture(p.picture("gesture", "gesture.png")));
    hint->scale.x = hint->scale.y = 0.5;
    state->hint.emplace(hint, adkit::gesture_hint_params{.delayMs = 1000, .fadeMs = 1000});
    state->hint->start();
  }
  root->preDraw = [state](double) { turnFrame(*state); };
  stopOnDeactivate(*root, state);
  return root;
}

// 14333ab5's title: one leg of its endless wiggle between x -25 and +25.
void wiggleLeg(const std::weak_ptr<object>& weak) {
  auto node = weak.lock();
  if (!node) return;
  const double to = node->position.x >= 0 ? -25 : 25;
  node->anim.animate(*node,
                     {.to = {{node->position.x, to}}, .time = 3500, .ease = ease::inOutQuad, .onComplete = [weak] {
                        wiggleLeg(weak);
                      }});
}

constexpr double kSlidingStartX = -331;
constexpr double kSlidingRightLimit = 395;

// 14333ab5: a backdrop limited on the right only and a title that slides in and wiggles.
std::shared_ptr<object> buildSlidingTitle() {
  auto state = startState();
  state->timeStep = 25;
  auto root = object::create("tilt parallax");
  auto container = root->add(object::create("parallax container"));
  std::shared_ptr<quad> bg = container->add(picture("bg.jpg"));
  bg->position.x = kSlidingStartX;
  state->backdrop = bg;
  std::shared_ptr<quad> title = container->add(picture("text.png"));
  title->position = vec3{-screenWidth / 2 - title->width() / 2, 27, 0};
  std::weak_ptr<object> weakTitle = title;
  title->anim.animate(
      *title,
      {.to = {{title->position.x, 0}}, .time = 1000, .start = 500, .ease = ease::inOutQuad, .onComplete = [weakTitle] {
         wiggleLeg(weakTitle);
       }});
  std::shared_ptr<quad> hint = root->add(picture("tilt_gesture.png"));
  hint->position.y = 300;
  hint->scale.x = hint->scale.y = 0.8;
  state->hint.emplace(hint, adkit::gesture_hint_params{.delayMs = 5000, .fadeMs = 600});
  state->hint->start();

  root->preDraw = [state](double) {
    requestRepaint();
    state->ease(false);
    if (auto b = state->backdrop.lock())
      b->position.x = std::min(kSlidingStartX - 0.8 * state->shift, kSlidingRightLimit);
  };
  stopOnDeactivate(*root, state);
  return root;
}

// ac7305da: the container and the title shift by different amounts; the first press anywhere
// swaps the masks and shows the title.
std::shared_ptr<object> buildTapReveal() {
  auto state = startState();
  auto root = object::create("tilt parallax");
  auto container = root->add(object::create("parallax container"));
  std::shared_ptr<quad> bg = container->add(picture("bg.jpg"));
  bg->position.x = -128;
  std::shared_ptr<quad> firstMask = container->add(picture("mask_60.png"));
  firstMask->position = vec3{-7, -126, 0};
  firstMask->alpha = 0.6;
  std::shared_ptr<quad> secondMask = container->add(picture("mask_suur.png"));
  secondMask->position = vec3{-128, 27, 0};
  secondMask->alpha = 0;
  std::shared_ptr<quad> title = root->add(picture("text.png"));
  title->position = vec3{-16, 260, 0};
  title->alpha = 0;
  state->container = container;
  state->title = title;

  std::shared_ptr<quad> tap = root->add(picture("tap_gesture.png"));
  std::shared_ptr<quad> tiltHint = root->add(picture("tilt_gesture.png"));
  for (const auto& h : {tap, tiltHint}) {
    h->scale.x = h->scale.y = 0.7;
    h->position.y = 250;
  }
  tap->position.x = -tap->width() / 2 - 10;
  tiltHint->position.x = tiltHint->width() / 2 + 10;
  state->hint.emplace(tap, adkit::gesture_hint_params{.delayMs = 3000, .fadeMs = 600});
  state->secondHint.emplace(tiltHint, adkit::gesture_hint_params{.delayMs = 3000, .fadeMs = 600});
  state->hint->start();
  state->secondHint->start();

  root->relativePress = [weak = std::weak_ptr<tilt_state>(state), first = std::weak_ptr<object>(firstMask),
                         second = std::weak_ptr<object>(secondMask)](double, double) {
    auto s = weak.lock();
    if (!s || s->adStart) return false;
    s->adStart = true;
    if (auto n = first.lock()) fadeTo(*n, 0, 1500);
    if (auto n = second.lock()) fadeTo(*n, 0.5, 1500);
    if (auto n = s->title.lock()) fadeTo(*n, 1, 1500);
    return false;
  };
  root->preDraw = [state](double) {
    requestRepaint();
    state->ease(false);
    if (auto c = state->container.lock()) c->position.x = -0.8 * state->shift;
    if (auto t = state->title.lock()) t->position.x = -16 - 0.3 * state->shift;
  };
  stopOnDeactivate(*root, state);
  return root;
}

}  // namespace

void registerTiltParallaxAds() {
  adkit::registerAdTemplate(kReferenceMd5, [] { return buildTurning(kReference); });
  adkit::registerAdTemplate(kDirectionMd5, [] { return buildTurning(kDirection); });
  adkit::registerAdTemplate(kSlidingTitleMd5, buildSlidingTitle);
  adkit::registerAdTemplate(kTapRevealMd5, buildTapReveal);
  registerTiltGyroAds();
}

}  // namespace zt::tilt

// The main mesh showroom member (ads/mesh_showroom.h): backdrop, the model in its two
// containers (the outer one is the touch box and carries hover, wiggle, zoom and the user's
// turn; the inner one carries the entry), three swinging labels, the logo and the hint. All
// motion is tweens of the nodes' own animators; no per-frame hook. Application thread only.
#include "ads/mesh_showroom.h"

#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "framework/adkit/ad_file_names.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/adkit/pointer_steal.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/object.h"
#include "framework/draw/image.h"
#include "framework/draw/mesh.h"

namespace zt::showroom {

// Builds the showroom's tree in one pass and leaves it moving through tweens that start one
// another from their completions. The entry tweens on the inner container lead to the hover and
// wiggle legs on the outer one and to the labels, and the orange label's fade-in starts the hint.
// Touch hooks and tween completions meet in one `showroom_state`: a press sets its `selected`
// mark, which ends the idle legs, and a release clears it and starts them again. The press hook
// owns that state, while the tween completions hold it weakly.
constexpr double kPi = std::numbers::pi;

// `direction` names the side the model comes from, in centred coordinates with y growing downward.
// The spin is 5 pi, two and a half turns, about the axis across the travel: "left" starts at x =
// -screenWidth with rotate.y = 5 pi. An unknown word falls through to a value-initialised start.
entry_start entryFrom(std::string_view direction) {
  constexpr double kSpin = 5 * kPi;
  if (direction == "left") return {{-screenWidth, 0, 0}, {0, kSpin, 0}};
  if (direction == "right") return {{screenWidth, 0, 0}, {0, -kSpin, 0}};
  if (direction == "up") return {{0, -screenHeight, 0}, {kSpin, 0, 0}};
  if (direction == "down") return {{0, screenHeight, 0}, {-kSpin, 0, 0}};
  return {};
}

// Endless bobbing: each leg's completion calls the function again, and the side of `centreY` the
// node is on picks the next target. From y = 0 around centre 0 the first leg goes to
// +kHoverAmount, the next to -kHoverAmount. The loop ends at the first leg boundary where `held`
// is true, and somebody must then start it anew. The node must already be owned by a shared_ptr,
// because of shared_from_this.
void hoverLeg(object& node, double centreY, std::function<bool()> held) {
  if (held()) return;
  const double to = centreY + (node.position.y > centreY ? -kHoverAmount : kHoverAmount);
  node.anim.animate(node, {.to = {{node.position.y, to}},
                           .time = kHoverLegMs,
                           .ease = ease::inOutQuad,
                           .onComplete = [weak = std::weak_ptr<object_base>(node.shared_from_this()), centreY, held] {
                             if (auto n = std::static_pointer_cast<object>(weak.lock())) hoverLeg(*n, centreY, held);
                           }});
}

// Same chaining as the hover, on rotate.y between pi/4 and -pi/4. The sign alone picks the target,
// so a node a drag left at rotate.y = 2 swings back to -pi/4 first. rotate.x is not touched, so a
// tilt about x stays as the drag left it.
void wiggleLeg(object& node, std::function<bool()> held) {
  if (held()) return;
  const double to = node.rotate.y > 0 ? -kPi / 4 : kPi / 4;
  node.anim.animate(node, {.to = {{node.rotate.y, to}},
                           .time = kWiggleLegMs,
                           .ease = ease::inOutQuad,
                           .onComplete = [weak = std::weak_ptr<object_base>(node.shared_from_this()), held] {
                             if (auto n = std::static_pointer_cast<object>(weak.lock())) wiggleLeg(*n, held);
                           }});
}

namespace {

constexpr const char* kTemplate = "ads/2b32cdbecfbc72e499aadc17946fa5f0";
constexpr double kBaseScale = 1.9;
constexpr double kLabelX = 100, kLabelY = 150;
constexpr double kLogoMargin = 50, kLogoScale = 1.3;
constexpr double kHintY = 150, kHintScale = 0.4;
constexpr double kPriceAlpha = 0.8;

// The held mark: the press point and the turn of the outer container at the press.
struct held_mark {
  double x, y, rotatex, rotatey;
};

// What the hooks of one build share; held by the hooks, holding the nodes weakly.
struct showroom_state {
  // Weak, because `outer` carries the hook that owns this state; a strong pointer back would keep
  // both alive for ever.
  std::weak_ptr<object> outer, price, magenta, orange;
  std::optional<held_mark> selected;
  std::optional<adkit::gesture_hint> hint;
  double zoom = 1.5;
};

std::shared_ptr<quad> picture(const std::string& name) {
  std::shared_ptr<quad> node = image::create(name);
  if (node->texture_id == 0) node->blend = true;  // the placeholder fades like a picture
  return node;
}

void fade(object& node, double to, double ms, easing curve, double delay = 0, std::function<void()> done = {}) {
  node.anim.animate(
      node, {.to = {{node.alpha, to}}, .time = ms, .start = delay, .ease = curve, .onComplete = std::move(done)});
}

// Both tweens start after `delay`, but the fade lasts 1000 ms and the swing 2000 ms, so `fadedIn`
// runs while the label is still swinging.
void swingIn(object& label, double alpha, double delay, std::function<void()> fadedIn = {}) {
  fade(label, alpha, 1000, ease::outQuad, delay, std::move(fadedIn));
  label.anim.animate(label, {.to = {{label.rotate.y, 0}}, .time = 2000, .start = delay, .ease = ease::outElastic});
}

// Runs when the model has arrived. The delays stagger the labels: orange is fully in at 100 + 1000
// = 1100 ms, and its completion then fades orange and magenta out over 800 ms and starts the hint.
// The price has no such follow-up and stays at kPriceAlpha until a press.
void showLabels(const std::weak_ptr<showroom_state>& weak) {
  log("showLabels");
  auto s = weak.lock();
  if (!s) return;
  auto magenta = s->magenta.lock();
  auto orange = s->orange.lock();
  auto price = s->price.lock();
  if (magenta) swingIn(*magenta, 0.6, 0);
  if (orange)
    swingIn(*orange, 0.6, 100, [weak] {
      auto st = weak.lock();
      if (!st) return;
      for (const auto& label : {st->orange.lock(), st->magenta.lock()})
        if (label) fade(*label, 0, 800, ease::outQuad);
      if (st->hint) st->hint->start();
    });
  if (price) swingIn(*price, kPriceAlpha, 200);
}

// The test looks at `selected` when it is called, not when it is made, so a leg already running
// sees a later press at its end. A state that is gone counts as not held.
std::function<bool()> heldTest(const std::weak_ptr<showroom_state>& weak) {
  return [weak] {
    auto s = weak.lock();
    return s && s->selected.has_value();
  };
}

// Starts from the current scale, so a release in the middle of a zoom turns back without a jump.
// Callers stop the animator first; a stop after this call would end the zoom too.
void zoomTo(object& node, double to) {
  node.anim.animate(
      node,
      {.to = {{node.scale.x, to}, {node.scale.y, to}, {node.scale.z, to}}, .time = kZoomMs, .ease = ease::inOutQuad});
}

void setTouch(object& outer, const std::shared_ptr<showroom_state>& state) {
  const std::weak_ptr<showroom_state> weak = state;
  // The press hook holds the state for the tree's life (the state holds its nodes weakly).
  outer.relativePress = [s = state, self = &outer](double x, double y) {
    if (!self->hit(x, y)) return false;
    // The mark is set before the animator is stopped, so the legs' test already reads held. The
    // stop is needed because the drag writes rotate directly and a running wiggle would overwrite
    // it. The entry runs on the inner container's animator and carries on through a press; if it
    // ends while held, its hover and wiggle calls return at once.
    s->selected = held_mark{x, y, self->rotate.x, self->rotate.y};
    self->anim.stop();
    zoomTo(*self, s->zoom);
    if (s->hint) s->hint->interact();
    if (auto price = s->price.lock()) fade(*price, 0, 450, ease::outQuad);
    return true;
  };
  adkit::stealOnPress(outer, [self = &outer](double x, double y) { return self->hit(x, y); });
  outer.relativeDrag = adkit::whileStealer(outer, [weak, self = &outer](double x, double y) {
    auto s = weak.lock();
    if (!s || !s->selected) return false;
    const held_mark& m = *s->selected;
    // The turn is computed from the press point and the angles at the press, so it does not
    // accumulate errors between drag events. Both axes divide by screenWidth, giving equal turns
    // for equal distances: a quarter of the width to the right lowers rotate.y by pi/4.
    self->rotate.x = m.rotatex - kPi * (y - m.y) / screenWidth;
    self->rotate.y = m.rotatey - kPi * (x - m.x) / screenWidth;
    return true;
  });
  outer.relativeRelease = [weak, self = &outer](double, double) {
    auto s = weak.lock();
    if (!s) return false;
    // Cleared before the stealer test, so the mark does not outlive a release that belongs to
    // another node. It must also be empty before the legs below start, or they would return at
    // once.
    s->selected.reset();
    if (!adkit::isPointerStealer(*self)) return false;
    self->anim.stop();
    zoomTo(*self, 1);
    hoverLeg(*self, 0, heldTest(weak));
    wiggleLeg(*self, heldTest(weak));
    if (auto price = s->price.lock()) fade(*price, kPriceAlpha, 450, ease::outQuad);
    return true;
  };
}

std::shared_ptr<object> buildShowroom() {
  const auto params = adkit::ad_params::read(kTemplate, adkit::param_file::settingsValues);
  const std::string direction = params.text("direction", "right").value_or("right");
  const double entryMs = params.durationMs("entrytime", 1500);
  auto state = std::make_shared<showroom_state>();
  // The parameter is in thousandths: the default 1500 gives a zoom of 1.5, and the bounds 1 and
  // 100000 stand for 0.001 and 100.
  state->zoom = params.number("zoomscale", 1500, 1, 100000) / 1000;

  auto root = object::create("showroom");
  const std::optional<std::string> backdrop = params.picture("bgimage", "bg.jpg");
  root->add(picture(backdrop.value_or("")));

  auto outer = root->add(object::create("itemcontainer 1", kBoxSide, kBoxSide));
  state->outer = outer;
  auto inner = outer->add(object::create("itemcontainer 2", kBoxSide, kBoxSide));
  auto model = inner->add(mesh::create(std::string(adkit::names::kShowroomModel)));
  // The model's own pose and scale sit on the mesh, so the containers can rest at rotation 0 and
  // scale 1. With the default zoom a pressed model reaches 1.9 * 1.5 = 2.85.
  model->rotate = vec3{kPi / 2, kPi, kPi};
  model->scale = vec3{kBaseScale, kBaseScale, kBaseScale};
  setTouch(*outer, state);

  struct label {
    const char* member;
    const char* file;
    // Pointer to the state member that receives the node, which lets one loop fill three different
    // fields.
    std::weak_ptr<object> showroom_state::*slot;
  };
  for (const label& l : {label{"magenta", "label_back_2.png", &showroom_state::magenta},
                         label{"orange", "label_back.png", &showroom_state::orange},
                         label{"price", "label_title.png", &showroom_state::price}}) {
    std::shared_ptr<quad> node = root->add(picture(l.file));
    node->identifier = l.member;
    node->position = vec3{kLabelX, kLabelY, 0};
    // Three quarters of a turn away and transparent: the start that `swingIn` tweens from. All
    // three labels share one position.
    node->rotate.y = -1.5 * kPi;
    node->alpha = 0;
    (*state).*l.slot = node;
  }
  std::shared_ptr<quad> logo = root->add(picture("logo.png"));
  logo->identifier = "logo";
  // Placed by the unscaled size: a logo 200 wide has its centre 100 + 50 = 150 units in from the
  // left edge, and the 1.3 scale then widens it about that centre.
  logo->position = vec3{-screenWidth / 2 + logo->size.width / 2 + kLogoMargin,
                        -screenHeight / 2 + logo->size.height / 2 + kLogoMargin, 0};
  logo->scale = vec3{kLogoScale, kLogoScale, 1};

  std::shared_ptr<quad> hint = root->add(picture("4_tume.png"));
  hint->position = vec3{0, kHintY, 0};
  hint->scale = vec3{kHintScale, kHintScale, 1};
  hint->alpha = 0;
  // Fully in after 500 ms, out 3000 ms later when still fully in; the first press that
  // finds it fully in fades it at once.
  state->hint.emplace(hint, adkit::gesture_hint_params{.delayMs = 3000,
                                                       .fadeMs = 300,
                                                       .earlyFadeMs = 300,
                                                       .earlyWhen = adkit::hint_shown::fullyShown,
                                                       .fadeInMs = 500});

  const entry_start start = entryFrom(direction);
  // The start pose must be set before the tweens below, which run from the current values to 0.
  inner->position = start.position;
  inner->rotate = start.rotation;
  const std::weak_ptr<showroom_state> weak = state;
  // Weak, since `outer` owns `inner`, whose animator keeps these completions; a strong pointer
  // would close a cycle.
  std::weak_ptr<object> weakOuter = outer;
  inner->anim.animate(*inner, {.to = {{inner->rotate.x, 0}, {inner->rotate.y, 0}, {inner->rotate.z, 0}},
                               .time = kEntrySpinMs,
                               .ease = ease::outElastic,
                               .onComplete = [weak, weakOuter] {
                                 if (auto o = weakOuter.lock()) wiggleLeg(*o, heldTest(weak));
                               }});
  // Travel and spin are separate tweens with their own times, `entryMs` coming from the
  // parameters. The wiggle waits for the spin, the hover and the labels for the travel, and
  // neither completion relies on the other having run.
  inner->anim.animate(*inner, {.to = {{inner->position.x, 0}, {inner->position.y, 0}},
                               .time = entryMs,
                               .ease = ease::outQuad,
                               .onComplete = [weak, weakOuter] {
                                 if (auto o = weakOuter.lock()) hoverLeg(*o, 0, heldTest(weak));
                                 showLabels(weak);
                               }});
  return root;
}

}  // namespace

void registerMeshShowroomAds() {
  // The builder is passed, not called; each build makes its own `showroom_state`, so two showings
  // share no mark or hint.
  adkit::registerAdTemplate(kShowroomMd5, buildShowroom);
  registerVideoShowroom();
}

}  // namespace zt::showroom

// The scratch card with a panorama reward (ads/scratch_panorama.h): the tree, the gated
// wiping, the reveal with the letters' flight, the gyroscope's pan and the web button.
// Application thread only.
#include "ads/scratch_panorama.h"

#include <cmath>
#include <numbers>
#include <string>

#include "ads/scratch_card_parts.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/adkit/mask_shader.h"
#include "framework/adkit/pointer_steal.h"
#include "framework/adkit/pulse.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/widgets/button.h"
#include "framework/widgets/focusable.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt::scratch {

// Each frame the material's step does one of two jobs, chosen by the root's panorama flag:
// stamping strokes into the mask canvas, or moving the strip by the gyroscope. Drags feed the
// strokes and a counter, and passing the threshold closes the gate at once, while the flag flips
// only when the material's fade has ended. The callbacks share their state through a raw pointer
// to the root. The build order matters: pictures come before the strip that measures them, and the
// canvas before the press area sized from it.
adkit::brush_laws panoramaBrush() { return hardBrush(10); }

// The copies repeat after stripWidth, so adding or removing whole widths does not change the view.
// With width 1000, x -990 and reading -2, the move gives -1020; the floor is -2, which leaves 980,
// and one width back gives -20.
double panStrip(double x, double reading, double stripWidth) {
  if (!std::isfinite(reading) || !std::isfinite(x)) return x;
  const double moved = x + reading * kPanPerFrame;
  // Written as a negated comparison so that NaN is caught along with zero and negative widths; the
  // division below needs a positive, finite width.
  if (!(stripWidth > 0) || !std::isfinite(stripWidth)) return moved;
  // Both ends stay as they are: -stripWidth is not folded to 0.
  if (moved <= 0 && moved >= -stripWidth) return moved;
  // Floored: [0, T), then one strip back, so any jump lands in [-T, 0].
  const double wrapped = moved - stripWidth * std::floor(moved / stripWidth);
  return wrapped > 0 ? wrapped - stripWidth : wrapped;
}

// Coordinates are centred and negative y is up, so a target of w lies half a screen beyond the
// edge. With h 800, a letter at x 100 ends at y -400 + 200 = -200, and one at 40 at -320: the
// further out, the lower it leaves. In the middle band, x 20 on a 480 wide screen drifts to 33.3.
letter_target letterTarget(double x, double w, double h) {
  if (x >= 40) return {w, -h / 2 + 2 * std::abs(x)};
  if (x <= -40) return {-w, -h / 2 + 2 * std::abs(x)};
  return {x * h / w, -h};
}

panorama_root::panorama_root() : object("scratchcard") {
  // The canvas, brush and panorama pictures are not in the tree: nothing else would free them.
  unload = [this] { releaseOwned(); };
}

// The guards matter because build fills these members in stages: layer and brush are still empty
// if it stops at the mask.
void panorama_root::releaseOwned() {
  if (layer && layer->canvas) layer->canvas->release();
  if (brush) brush->unload();
  for (const auto& p : pictures)
    if (p) p->unload();
}

namespace {

constexpr double kMaterialFadeMs = 800;
constexpr double kFlightMs = 800;
constexpr double kDreamMs = 800;

std::string templatePath() { return templateName(kPanoramaMd5); }

void tween(object& node, std::vector<TweenKey> to, double ms, double delayMs = 0, std::function<void()> done = {}) {
  node.anim.animate(
      node,
      {.to = std::move(to), .time = ms, .start = delayMs, .ease = ease::inOutQuad, .onComplete = std::move(done)});
}

void flyLetters(panorama_root& root) {
  for (quad* letter : root.letters) {
    // Read before the tween starts, since the target depends on the letter's resting x.
    const double x = letter->position.x;
    const letter_target t = letterTarget(x, screenWidth, screenHeight);
    log("letter ", 2 * std::abs(x));
    tween(*letter,
          {{letter->rotate.z, 2 * std::numbers::pi},
           {letter->alpha, 0},
           {letter->position.x, t.x},
           {letter->position.y, t.y}},
          kFlightMs);
  }
}

void reveal(panorama_root& root) {
  // Closed before the fade starts, so that later drags are refused and cannot start a second
  // reveal.
  root.canBrush = false;
  panorama_root* owner = &root;
  tween(*root.material, {{root.material->alpha, 0}}, kMaterialFadeMs, 0, [owner] {
    // Set only now, so strokes keep being stamped and ageing during the fade; from the next step
    // on, the material pans instead.
    owner->panorama = true;
    flyLetters(*owner);
    tween(*owner->panoramaHint, {{owner->panoramaHint->alpha, 0}}, 500, 3000);
    if (auto web = owner->webButton.lock()) adkit::startPulse(web, adkit::pulse_plan::shrink(0.85, 1500));
  });
}

void pan(panorama_root& root) {
  const adkit::motion m = root.gyroscope.read();
  root.strip->position.x = panStrip(root.strip->position.x, m.y, root.stripWidth);
  quad& first = *root.dreams[0];
  quad& second = *root.dreams[1];
  // A one-time trigger: while the tween runs the first picture has an animation, and afterwards
  // the second one's alpha is no longer 0. It tests the strip's new position, so with a first
  // picture 480 wide and a dream 200 wide the strip must have reached -340, 100 left of its start.
  if (second.alpha == 0 && m.x > 0 && first.anim.animations() == 0 &&
      root.strip->position.x <= -root.firstWidth / 2 - first.width() / 2) {
    for (quad* dream : root.dreams)
      tween(*dream, {{dream->position.x, root.firstWidth / 2 + 100 + dream->width() / 2}, {dream->alpha, 1}}, kDreamMs);
  }
}

void buildStrip(panorama_root& root, object& strip) {
  std::array<double, 4> w{};
  for (size_t k = 0; k < 4; ++k) w[k] = root.pictures[k]->width();
  root.firstWidth = w[0];
  root.stripWidth = w[0] + w[1] + w[2] + w[3];
  // The last entry equals stripWidth: with widths 480, 400, 400, 400 the centres after the first
  // are 0, 440, 840, 1240 and 1680. The first picture's second copy thus stands exactly one period
  // to the right, which makes the wrap in panStrip invisible.
  const double xs[6] = {-w[3],
                        0,
                        w[0] / 2 + w[1] / 2,
                        w[0] / 2 + w[1] + w[2] / 2,
                        w[0] / 2 + w[1] + w[2] + w[3] / 2,
                        w[0] / 2 + w[1] + w[2] + w[3] + w[0] / 2};
  const size_t which[6] = {3, 0, 1, 2, 3, 0};
  for (size_t k = 0; k < 6; ++k) {
    auto copy = image_ref::create(*root.pictures[which[k]]);
    copy->position = vec3{xs[k], 0, 0};
    strip.add(copy);
  }
  // Puts the seam between the first two pictures at the screen's centre.
  strip.position.x = -w[0] / 2;
  double y = -100;
  for (size_t k = 0; k < 2; ++k) {
    std::shared_ptr<quad> dream = image::create(k == 0 ? "dreams_01.png" : "dreams_02.png");
    // Set before the size is read below, because width() and height() include the scale.
    dream->scale = vec3{0.5, 0.5, 1};
    dream->alpha = 0;
    // In the strip's own coordinates, so the pictures travel with the pan; pan later brings them
    // 200 units closer.
    dream->position = vec3{w[0] / 2 + 300 + dream->width() / 2, y, 0};
    y += dream->height();
    root.dreams[k] = dream.get();
    strip.add(dream);
  }
}

// Two rows of letters at scale 2: each centred at the previous one's x plus half its drawn width.
void buildLetters(panorama_root& root, object& view) {
  double x = 0, y = -200, previousHalf = 0, firstHalfHeight = 0;
  for (int k = 1; k <= kLetters; ++k) {
    std::shared_ptr<quad> letter = image::create("text_" + std::to_string(k) + ".png");
    letter->scale = vec3{2, 2, 1};
    const double halfWidth = letter->width() / 2;  // width() is the drawn width
    if (k == 1) {
      // Places the row's left edge at -182: a letter drawn 40 wide is centred at -162, and the
      // next at -142.
      x = -182 + halfWidth;
      firstHalfHeight = letter->height() / 2;
    } else if (k == 12) {
      x = -113 + halfWidth;
      // The second row lies only half the first letter's drawn height below the first.
      y = -200 + firstHalfHeight;
    } else {
      x += previousHalf;
    }
    previousHalf = halfWidth;
    letter->position = vec3{x, y, 0};
    root.letters.push_back(letter.get());
    view.add(letter);
  }
}

std::shared_ptr<object> build() {
  const adkit::ad_params p = adkit::ad_params::read(templatePath(), adkit::param_file::settingsValues);
  const double xoffset = p.number("xoffset", 0, -kMostOffset, kMostOffset);
  const double yoffset = p.number("yoffset", 0, -kMostOffset, kMostOffset);
  const char* keys[4] = {"bg1", "bg2", "bg3", "bg4"};
  const char* defaults[4] = {"bg_1.jpg", "bg_2.jpg", "bg_3.jpg", "bg_4.jpg"};

  auto root = panorama_root::create();
  panorama_root* owner = root.get();
  // Loaded before buildStrip, which takes their widths and makes its references to them.
  for (size_t k = 0; k < 4; ++k) root->pictures[k] = adkit::parameterPicture(p.picture(keys[k], defaults[k]));
  auto strip = root->add(object::create("strip"));
  root->strip = strip.get();
  buildStrip(*root, *strip);

  auto view = root->add(object::create("view"));
  std::shared_ptr<quad> frame = image::create("frame.png");
  frame->size = size2{screenWidth, screenHeight};
  view->add(frame);
  std::shared_ptr<focusable> web = button::create("www.png");
  web->position = vec3{0, screenHeight / 2 - web->height() / 2 - 40, 0};
  view->add(web);
  root->webButton = web;
  buildLetters(*root, *view);
  std::shared_ptr<quad> hint360 = image::create("360.png");
  hint360->position = vec3{0, -screenHeight / 2 + hint360->height() / 2 + 150, 0};
  view->add(hint360);
  root->panoramaHint = hint360.get();

  size2 maskSize;
  auto canvas = buildCanvas("material mask", xoffset, yoffset, maskSize);
  auto clickarea = focusable::create("clickarea");
  clickarea->size = maskSize;
  clickarea->position = vec3{xoffset, yoffset + 80, 0};
  // The press makes the root the pointer stealer, which the drag handler below requires; a gesture
  // begun elsewhere therefore adds no strokes.
  clickarea->focus = [owner](double, double) { scene::instance().stealPointers(*owner); };
  root->add(clickarea);

  std::shared_ptr<quad> material = adkit::parameterPicture(p.picture("material", "scratchable.jpg"));
  if (!adkit::installCanvasMask(*material, canvas->textureSource())) return nullptr;
  root->add(material);
  root->material = material.get();
  root->layer.emplace(canvas, panoramaBrush());
  root->brush = loadBrush("brush.png");

  material->relativeDrag = [owner](double x, double y) {
    // A refused drag neither stamps nor counts towards the reveal.
    if (!owner->canBrush || !adkit::isPointerStealer(*owner)) return false;
    owner->layer->strokes.add(x, y, host::nowMs());
    ++owner->accepted;
    log("brush ", owner->accepted);
    if (owner->accepted > kPanoramaRevealAfter) reveal(*owner);
    return false;
  };
  material->step = [owner](double dtMs) {
    if (owner->panorama)
      pan(*owner);
    else
      stampFrame(*owner->layer, *owner->brush, dtMs);
  };

  std::shared_ptr<quad> pikto = image::create("pikto.png");
  pikto->position = vec3{0, 200, 0};
  root->add(pikto);
  adkit::gesture_hint(pikto, {.delayMs = 4000, .fadeMs = 450}).start();

  // One native web view for the template component, kept for the run.
  static const auto holder = std::make_shared<adkit::web_view_holder>();
  root->page.emplace(*root, holder, adkit::web_page_params{.fadeInMs = 600, .band = 100});
  web->click = [owner](double, double) {
    // The button is in the tree from the start, so taps before the reveal has to be ignored here.
    if (!owner->panorama) return;
    owner->page->open(host::platform().settings->scratchPanoramaWebUrl);
  };
  root->postDeactivate = [] { log("----------- DEACTIVATE"); };

  // Started after the last early return, so a build that fails at the mask never starts the
  // sensor.
  root->gyroscope.start(sensors2::GYROSCOPE);
  return root;
}

}  // namespace

void registerScratchPanoramaAd() { adkit::registerAdTemplate(kPanoramaMd5, build); }

}  // namespace zt::scratch

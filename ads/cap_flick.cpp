// The cap flick game (ads/cap_flick.h): the intro, the play field with its arrow loops,
// stopwatch and timed messages, the flick hook on the ad root, the end of the game with its
// three result pages, play again, and the registration. All timing is tweens of the nodes'
// own animators. Application thread only.
#include "ads/cap_flick.h"

#include <array>
#include <functional>
#include <numbers>
#include <string>
#include <utility>

#include "framework/adkit/ad_file_names.h"
#include "framework/adkit/ad_templates.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/draw/image.h"
#include "framework/draw/mesh.h"
#include "framework/widgets/button.h"

namespace zt::capflick {
namespace {

// Builds one tall and wide container that holds all the screens and plays the game by sliding it:
// up by a screen from the intro to the play field, left to the results, and back to x 0 for
// another round. The container's phase decides what a flick does, and it is changed at the end of
// slides, by the first flick and at game over. The turning stopwatch dial is the game clock, since
// the end of its tween calls the end of the game. Hooks and tween callbacks share one game record
// and lock its weak nodes before using them.
constexpr double kFadeMs = 300;
constexpr double kArrowY = -130;
// The arrow swings this far to either side of kArrowY, so between -160 and -100.
constexpr double kBounce = 30;
constexpr double kBounceMs = 350;
constexpr double kTwist = 0.1;
constexpr double kTwistMs = 2500;
constexpr double kInstructionsDelayMs = 1350;
constexpr double kMessageShownMs = 2000;
constexpr double kResultTextDelayMs = 1500;

// The nodes the hooks reach, held weakly (the tree owns them), and what lives outside it.
struct game {
  std::weak_ptr<game_container> container;
  std::weak_ptr<object> root, intro, instructions, arrow, stopwatch, dial, scoreArea, scorePage;
  std::weak_ptr<cap_holder> holder;
  std::array<std::weak_ptr<object>, 3> messages;
  // Not in the tree until the game ends; the score page holds the shown one.
  std::array<std::shared_ptr<quad>, 3> resultPages;
  // Each text is a child of the result page with the same index, kept here so that it can be
  // zoomed without searching the page.
  std::array<std::shared_ptr<quad>, 3> resultTexts;
};
using game_ptr = std::shared_ptr<game>;

std::shared_ptr<quad> picture(const std::string& name) { return image::create(name); }

void fade(object& node, double to, double delay = 0) {
  node.anim.animate(node, {.to = {{node.alpha, to}}, .time = kFadeMs, .start = delay, .ease = ease::outQuad});
}

// Each completed move starts the opposite one, so the loop runs until the arrow's animator is
// stopped. From the rest height -130, which is not below itself, the first target is -160; from
// there the next is -100, then -160 again.
void bounce(object& arrow) {
  const double to = arrow.position.y < kArrowY ? kArrowY + kBounce : kArrowY - kBounce;
  // The callback sits in the arrow's own animator, so it holds the arrow weakly; a strong pointer
  // would make the node keep itself alive.
  arrow.anim.animate(arrow, {.to = {{arrow.position.x, 0}, {arrow.position.y, to}},
                             .time = kBounceMs,
                             .onComplete = [weak = std::weak_ptr<object_base>(arrow.shared_from_this())] {
                               if (auto a = std::static_pointer_cast<object>(weak.lock())) bounce(*a);
                             }});
}

// Works like bounce, but on the sign of the angle: from 0 it turns to -0.1, then to 0.1 and back.
// It runs beside the bounce with its own period.
void twist(object& arrow) {
  const double to = arrow.rotate.z < 0 ? kTwist : -kTwist;
  arrow.anim.animate(arrow, {.to = {{arrow.rotate.z, to}},
                             .time = kTwistMs,
                             .ease = ease::inOutQuad,
                             .onComplete = [weak = std::weak_ptr<object_base>(arrow.shared_from_this())] {
                               if (auto a = std::static_pointer_cast<object>(weak.lock())) twist(*a);
                             }});
}

// Zooms `target` in from scale 5 after `delay`; unless it stays, out to scale 0 once it has
// been fully shown for 2000 ms.
void showProgress(object& target, double delay, bool stays) {
  // The start values are set at once, not after the delay, so the target is invisible while it
  // waits, even if it was left fully shown by an earlier game.
  target.scale = vec3{5, 5, 5};
  target.alpha = 0;
  const auto zoom = [&target](double to, double start) {
    target.anim.animate(target,
                        {.to = {{target.scale.x, to}, {target.scale.y, to}, {target.scale.z, to}, {target.alpha, to}},
                         .time = kFadeMs,
                         .start = start,
                         .ease = ease::outQuad});
  };
  zoom(1, delay);
  // Both tweens are queued now and kept apart by their start times. With delay 500 the zoom in
  // runs from 500 to 800, the picture stands until 2800 and is gone at 3100.
  if (!stays) zoom(0, delay + kFadeMs + kMessageShownMs);
}

// Prepares the field for a first or a repeated game. It leaves the phase alone, so the caller
// decides when flicks count again.
void resetgame(game& g) {
  auto c = g.container.lock();
  if (!c) return;
  c->score = 0;
  for (const auto& weak : {g.instructions, g.stopwatch, g.scoreArea, g.messages[0], g.messages[1], g.messages[2]})
    if (auto n = weak.lock()) n->alpha = 0;
  // The loops were stopped when the last game started, so they must be started again here.
  if (auto arrow = g.arrow.lock()) {
    arrow->alpha = 1;
    bounce(*arrow);
    twist(*arrow);
  }
  // The dial's tween goes to a fixed angle of minus one full turn. Left there from the last game,
  // it would not move in the next one.
  if (auto dial = g.dial.lock()) dial->rotate.z = 0;
  if (auto holder = g.holder.lock()) holder->takeChildren();
  if (auto ins = g.instructions.lock()) {
    // The instructions start at -80 and rise to -275 while they fade in, both after the same
    // delay.
    ins->position.y = -80;
    fade(*ins, 1, kInstructionsDelayMs);
    ins->anim.animate(
        *ins, {.to = {{ins->position.y, -275}}, .time = kFadeMs, .start = kInstructionsDelayMs, .ease = ease::outQuad});
  }
}

// Slides the whole game sideways to `x`.
void slideContainer(game_container& c, double x, std::function<void()> done = {}) {
  // Changes x alone, so the height reached by the intro slide is kept and x 0 brings back the play
  // field.
  c.anim.animate(c,
                 {.to = {{c.position.x, x}}, .time = kSlideMs, .ease = ease::outQuad, .onComplete = std::move(done)});
}

void endGame(const game_ptr& g) {
  auto c = g->container.lock();
  auto page = g->scorePage.lock();
  if (!c || !page) return;
  // Set before the page is chosen: from here a flick adds no cap, so the score that picks the page
  // is final.
  c->state = phase::over;
  // Takes out the page of an earlier game; the game record still holds it for reuse.
  page->takeChildren();
  const int chosen = resultPageFor(c->score);
  page->add(g->resultPages[chosen]);
  // The text waits 1500 ms while the slide takes 500, so it zooms in on a page that already stands
  // still.
  showProgress(*g->resultTexts[chosen], kResultTextDelayMs, true);
  slideContainer(*c, -screenWidth);
}

void startGame(const game_ptr& g) {
  if (auto arrow = g->arrow.lock()) {
    // The loops are stopped before the fade is queued, since they would otherwise keep restarting
    // under the hidden arrow.
    arrow->anim.stop();
    fade(*arrow, 0);
  }
  if (auto ins = g->instructions.lock()) {
    // The instructions may still be waiting to appear: after play again, flicks count from 500 ms
    // but the text is due at 1350. Without the stop it would come up during the game.
    ins->anim.stop();
    fade(*ins, 0);
  }
  for (const auto& weak : {g->stopwatch, g->scoreArea})
    if (auto n = weak.lock()) fade(*n, 1);
  // Measured from the first flick. The first message is gone at 3100, the second leaves from 5800
  // to 6100 as the third arrives at 6000, and the third is still up when the dial finishes at
  // 8000.
  const double delays[3] = {500, 3500, 6000};
  for (size_t i = 0; i < 3; ++i)
    if (auto m = g->messages[i].lock()) showProgress(*m, delays[i], false);
  if (auto dial = g->dial.lock())
    dial->anim.animate(*dial, {.to = {{dial->rotate.z, -2 * std::numbers::pi}},
                               .time = kGameMs,
                               .onComplete = [weak = std::weak_ptr<game>(g)] {
                                 if (auto s = weak.lock()) endGame(s);
                               }});
}

// Flicks in the loading and over phases are logged and otherwise ignored. While playing, one that
// comes before the holder is ready again adds neither a cap nor a point.
void flick(const game_ptr& g) {
  log("swipe");
  auto c = g->container.lock();
  auto holder = g->holder.lock();
  if (!c || !holder) return;
  if (c->state == phase::playing) {
    addCap(*holder, c->score);
  } else if (c->state == phase::waitingtostart) {
    // The flick that starts the game also launches a cap, so it already counts as the first point.
    addCap(*holder, c->score);
    c->state = phase::playing;
    startGame(g);
  }
}

void playAgain(const game_ptr& g) {
  log("play again");
  resetgame(*g);
  auto c = g->container.lock();
  if (!c) return;
  // The phase stays over until the field is back in place, so flicks during the slide do not start
  // a game.
  slideContainer(*c, 0, [weak = std::weak_ptr<game_container>(c)] {
    if (auto cc = weak.lock()) cc->state = phase::waitingtostart;
  });
}

// A background with its text picture and its score row, kept outside the tree.
void makeResultPage(game& g, size_t i, const std::shared_ptr<const std::vector<std::shared_ptr<quad>>>& digits) {
  // The index must match resultPageFor: index 0 gives "bg3.jpg" and "WinBg3.png", index 2 gives
  // "bg5.jpg" and "WinBg5.png".
  const std::string n = std::to_string(3 + i);
  auto page = picture("bg" + n + ".jpg");
  page->identifier = "result " + n;
  auto text = page->add(picture("WinBg" + n + ".png"));
  text->position.y = -250;
  auto slot = page->add(object::create("result row"));
  keepScoreRow(*slot, digits, g.container, kResultRows[i]);
  g.resultPages[i] = page;
  g.resultTexts[i] = text;
}

std::shared_ptr<object> buildPlayField(const game_ptr& g,
                                       const std::shared_ptr<const std::vector<std::shared_ptr<quad>>>& playDigits) {
  auto field = picture("bg2.jpg");
  field->identifier = "playfield";
  // One screen below the intro, so moving the container up by screenHeight brings it into view.
  field->position.y = screenHeight;
  auto ins = field->add(picture("Progress2.png"));
  ins->identifier = "instructions";
  g->instructions = ins;
  auto holder = field->add(cap_holder::create(mesh::create(std::string(adkit::names::kCapModel))));
  g->holder = holder;
  auto arrow = field->add(picture("arrow.png"));
  arrow->identifier = "arrow";
  arrow->position.y = kArrowY;
  g->arrow = arrow;
  auto stopwatch = field->add(picture("stopwatch.png"));
  stopwatch->identifier = "stopwatch";
  stopwatch->position = vec3{80, -230, 0};
  g->stopwatch = stopwatch;
  g->dial = stopwatch->add(picture("dial.png"));
  auto area = field->add(object::create("scorearea"));
  area->position = vec3{-40, -230, 0};
  // Copies the weak container pointer, so g->container must be set before this call; an empty copy
  // would leave the row unbuilt.
  keepScoreRow(*area, playDigits, g->container, kPlayRow);
  g->scoreArea = area;
  const char* names[3] = {"Progress1.png", "Progress3.png", "Progress4.png"};
  for (size_t i = 0; i < 3; ++i) {
    auto m = field->add(picture(names[i]));
    m->identifier = names[i];
    // The three messages share one place and take turns through their delays.
    m->position.y = -335;
    g->messages[i] = m;
  }
  return field;
}

std::shared_ptr<object> buildCapFlick() {
  auto g = std::make_shared<game>();
  auto root = object::create("capflick");
  g->root = root;
  auto container = root->add(game_container::create());
  g->container = container;

  const auto digitSet = [](char prefix) {
    auto set = std::make_shared<std::vector<std::shared_ptr<quad>>>();
    // Pushed in order from 0 to 9, because scoreRow uses the digit's value as the index.
    for (int d = 0; d < 10; ++d) set->push_back(picture(std::string(1, prefix) + std::to_string(d) + ".png"));
    return std::shared_ptr<const std::vector<std::shared_ptr<quad>>>(std::move(set));
  };
  const auto playDigits = digitSet('n');
  const auto resultDigits = digitSet('b');

  auto intro = container->add(picture("bg1.jpg"));
  intro->identifier = "intro";
  g->intro = intro;
  container->add(buildPlayField(g, playDigits));

  auto results = container->add(object::create("results"));
  // Right of the play field and level with it, so the container's move to x -screenWidth shows it.
  results->position = vec3{screenWidth, screenHeight, 0};
  g->scorePage = results->add(object::create("scorepage"));
  for (size_t i = 0; i < 3; ++i) makeResultPage(*g, i, resultDigits);
  // Added beside the score page, not inside it, so emptying that page at the end of a game leaves
  // the button in place.
  std::shared_ptr<focusable> again = results->add(button::create(std::string("PlayAgain.png")));
  again->identifier = "playagain";
  again->scale = vec3{0.45, 0.45, 1};
  again->position = vec3{-screenWidth / 2 + again->width() - 20, screenHeight / 2 - again->height() - 20, 0};
  again->click = [weak = std::weak_ptr<game>(g)](double, double) {
    if (auto s = weak.lock()) playAgain(s);
  };

  // The hooks hold the game for the tree's life; it holds the tree's nodes weakly.
  root->swipeDown = [g](double) {
    flick(g);
    return false;  // the release still reaches the play-again button
  };
  // Must follow the building above: it reaches the nodes through the record and skips those not
  // yet set.
  resetgame(*g);
  container->anim.animate(*container, {.to = {{container->position.y, -screenHeight}},
                                       .time = kSlideMs,
                                       .start = kIntroDelayMs,
                                       .ease = ease::outQuad,
                                       .onComplete = [weak = std::weak_ptr<game>(g)] {
                                         auto s = weak.lock();
                                         if (!s) return;
                                         if (auto c = s->container.lock()) c->state = phase::waitingtostart;
                                         // The intro is not shown again, as later slides move the
                                         // container only sideways.
                                         if (auto i = s->intro.lock()) i->removeSelf();
                                       }});
  return root;
}

}  // namespace

void registerCapFlickAd() { adkit::registerAdTemplate(kCapFlickMd5, buildCapFlick); }

}  // namespace zt::capflick

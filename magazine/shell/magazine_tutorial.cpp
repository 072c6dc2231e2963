// The hints tutorial (magazine/shell/magazine_tutorial.h): `createInstructions` of the shell
// root, the language step, the eight hint pages with their swipes, and the close that
// stores `tutorialPassed` and hands back to whoever opened it. The splash, while it still
// stands, is hidden behind the tutorial and fades out on its own timer.
#include "magazine/shell/magazine.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/widgets/button.h"
#include "magazine/shell/magazine_tutorial.h"
#include "platform/platform.h"

namespace zt {
namespace {

constexpr double kStepFadeMs = 450;
constexpr double kCloseFadeMs = 500;
constexpr double kSplashDelayMs = 1000;
constexpr double kSplashFadeMs = 300;
constexpr double kPageMs = 600;
constexpr double kCardFadeMs = 900;
constexpr double kGestureMs = 300;
constexpr double kBackUnblockMs = 900;
// Swipes at or below this normalised speed are drags the user did not mean as a page turn.
constexpr double kMinSwipeSpeed = 0.1;
constexpr double kFanTurn = std::numbers::pi / 36;
constexpr double kFanDx = 20;
constexpr double kFanDy = 10;
constexpr double kDotAlphaOff = 0.4;

// Only the number 0, or no value, leaves the tutorial due; anything else counts as seen.
bool tutorialSeen(const nlohmann::json& settings) {
  const nlohmann::json* passed = jsonv::member(settings, "tutorialPassed");
  if (!passed || passed->is_null()) return false;
  return !(passed->is_number() && passed->get<double>() == 0);
}

bool languageStored(const nlohmann::json& settings) {
  const std::optional<std::string> lang = jsonv::text(settings, "language");
  return lang && !lang->empty();
}

// A tween of one node's own fields on its own animator, inOutQuad unless given.
void tween(object& node, std::vector<TweenKey> to, double ms, std::function<void()> done = {}, double delayMs = 0) {
  node.anim.animate(
      node,
      {.to = std::move(to), .time = ms, .start = delayMs, .ease = ease::inOutQuad, .onComplete = std::move(done)});
}

// "hints/" + stem + number + suffix + ".png".
std::string hintPicture(const char* stem, int number, const std::string& suffix) {
  std::string name = "hints/";
  name += stem;
  name += std::to_string(number);
  name += suffix;
  name += ".png";
  return name;
}

// Fades `node` to 0 and hides it at the end.
void fadeAway(object& node, double ms) {
  object* n = &node;
  tween(node, {{node.alpha, 0}}, ms, [n] { n->visible = false; });
}

}  // namespace

// ======== The shell root's entry ========

void magazine::createInstructions(std::function<void()> done) {
  // Read here when nothing has read the settings yet, as a save would.
  if (settings.filename.empty()) settings = jsonfile::open("settings.json");
  auto overlay = make<tutorial_overlay>(*this, std::move(done));
  instructions = add(overlay);
  // An offline popup that came first stays drawn over the tutorial: it is the one taking
  // the taps meanwhile, and under the tutorial nobody could see what to dismiss.
  if (errorpage() && errorpage()->parent == this) add(errorpage());
  if (tutorialSeen(settings.json)) {
    overlay->kill();
    return;
  }
  overlay->tutStep = languageStored(settings.json) || scaleable ? 1 : 0;
  overlay->bg = overlay->add(image::create("settings_bg.jpg"));
  if (splash) splash->visible = false;
  overlay->showStep();
  if (splash) fadeSplashBehindTutorial();
}

void magazine::fadeSplashBehindTutorial() {
  object* s = splash.get();
  s->anim.stop();
  s->anim.animate(*s, {.to = {{s->alpha, 0}},
                       .time = kSplashFadeMs,
                       .start = kSplashDelayMs,
                       .ease = ease::inOutQuad,
                       .onComplete = [this, s] {
                         s->removeSelf();
                         if (splash.get() == s) splash.reset();
                         takePushData(false);
                       }});
}

// ======== The overlay ========

tutorial_overlay::tutorial_overlay(magazine& shell, std::function<void()> done)
    : focusable("instructions"), shell_(shell), done_(std::move(done)) {
  size = size2{screenWidth, screenHeight};
  // Nothing under the tutorial reacts to a gesture that starts on it.
  focus = [this](double, double) { scene::instance().stealPointers(*this); };
}

void tutorial_overlay::press(double x, double y) {
  if (shell_.errorpage()) return;
  focusable::press(x, y);
}

void tutorial_overlay::kill() {
  if (closing_) return;
  closing_ = true;
  shell_.storeSetting("tutorialPassed", 1);
  if (shell_.splash) shell_.splash->visible = true;
  tween(*this, {{alpha, 0}}, kCloseFadeMs, [this] {
    std::function<void()> done = std::move(done_);
    magazine& shell = shell_;
    removeSelf();
    // The removal queue keeps the overlay alive to the end of this frame.
    if (shell.instructions.get() == this) shell.instructions.reset();
    if (done) done();
  });
}

void tutorial_overlay::showStep() {
  std::shared_ptr<object> shown = tutStep == 0 ? buildLanguageStep() : buildHintStep();
  tutorials.at(static_cast<size_t>(tutStep)) = shown;
  shown->alpha = 0;
  add(shown);
  tween(*shown, {{shown->alpha, 1}}, kStepFadeMs);
}

void tutorial_overlay::chooseLanguage(const std::string& lang) {
  // A second press while the first step fades out must not open a second hint step.
  if (tutStep != 0 || closing_) return;
  tutStep = 1;
  shell_.setLanguage(lang, true);
  if (std::shared_ptr<object> language = tutorials[0]) {
    object* l = language.get();
    tween(*l, {{l->alpha, 0}}, kStepFadeMs, [this, l] {
      l->removeSelf();
      if (tutorials[0].get() == l) tutorials[0].reset();
    });
  }
  showStep();
}

std::shared_ptr<object> tutorial_overlay::buildLanguageStep() {
  auto languageStep = object::create("Tutorial Step 0");
  const host::FontRef face = shell_.font.roboto_light.title.face;
  // Places a centred white line with its top at `top`, drawn at `fontSize` and shown at
  // `shownScale`; gives the node and the width of its ink as shown.
  struct Line {
    std::shared_ptr<text_block> node;
    double inkWidth = 0;
  };
  auto line = [&](const std::string& words, double fontSize, double shownScale, double top) {
    std::shared_ptr<text_block> t = shell_.createText(words, screenWidth / shownScale, -1.0, fontSize, face);
    t->scale = vec3{shownScale, shownScale, 1};
    const double ink = host::platform().fonts->measure(words, face, fontSize).width * shownScale;
    // Laid out from the left of a line one screen wide: centre the words themselves.
    t->position = vec3{(t->width() - ink) / 2, -screenHeight / 2 + top + t->height() / 2, 0};
    languageStep->add(t);
    return Line{t, ink};
  };
  const Line ask = line("Please choose a language:", 36, 1, 130);
  const Line ask2 = line("Palun valige keel:", 36, 1, 130 + ask.node->height());
  const double englishTop = 130 + ask.node->height() + ask2.node->height() + 80;
  const Line english = line("English", 100, 0.5, englishTop);
  const Line eesti = line("Eesti", 100, 0.5, englishTop + english.node->height() + 5);

  auto choice = [&](const Line& word, const char* name, const char* lang) {
    auto pressable = languageStep->add(focusable::create(name));
    pressable->size = size2{word.inkWidth, word.node->height()};
    pressable->position = vec3{0, word.node->position.y, 0};
    pressable->click = [this, lang = std::string(lang)](double, double) { chooseLanguage(lang); };
  };
  choice(english, "English", "eng");
  choice(eesti, "Eesti", "ees");
  return languageStep;
}

std::shared_ptr<object> tutorial_overlay::buildHintStep() {
  const std::string suffix = isEnglish(shell_.translations) ? "_en" : "";
  return make<hint_step>(suffix, [this] { kill(); });
}

// ======== The hint step ========

hint_page::hint_page(int number) : object("page " + std::to_string(number)) {}

hint_step::hint_step(std::string suffix, std::function<void()> closeTutorial)
    : object("Tutorial Step 1"), close_(std::move(closeTutorial)) {
  add(image::create("hints/hints_bg.jpg"));
  // Built from the last page down, so page 1 lies on top.
  for (int i = kPages; i >= 1; --i) {
    auto built = add(make<hint_page>(i));
    pages.at(static_cast<size_t>(i)) = built;
    const bool first = i == 1;
    if (i <= 7) {
      built->card = built->add(image::create(hintPicture("card_", i, suffix)));
      if (i == 1) topCardY_ = screenHeight / 2 - built->card->size.height / 2;
    }
    if (i == 2 || i == 3 || i == 4 || i == 6 || i == 7) {
      built->gesture = built->add(image::create(hintPicture("gesture_", i, "")));
      built->gesture->visible = false;
      built->gesture->alpha = 0;
    }
    built->title = built->add(image::create(hintPicture("title_", i, suffix)));
    built->title->position = vec3{first ? 0 : screenWidth / 2, i == kPages ? 0.0 : -149.0, 0};
    built->title->visible = first;
    built->title->alpha = first ? 1 : 0;
    built->selector = built->add(image::create("selector.png"));
    built->selector->position = vec3{20.0 * i - 90, -265, 0};
    built->selector->alpha = first ? 1 : kDotAlphaOff;
  }
  // The top card place is known once card 1 is: place the fan and the gestures from it.
  for (int i = 1; i <= kPages; ++i) {
    hint_page& p = *pages.at(static_cast<size_t>(i));
    if (p.card) {
      double x = 0, y = 0, turn = 0;
      fanPlace(i, x, y, turn);
      p.card->position = vec3{x, y, 0};
      p.card->rotate = vec3{0, 0, turn};
      quad* card = p.card.get();
      card->postStep = [this, card, i] { keepOnScreen(*card, i); };
    }
    if (p.gesture) {
      const double dx = i == 4 ? 80 : 0;
      const double dy = i == 4 ? 180 : i == 6 ? -140 : 80;
      p.gesture->position = vec3{dx, topCardY_ + dy, 0};
    }
  }

  close = add(button::create("hints/close_hint.png"));
  close->position = vec3{screenWidth / 2 - 30 - close->width() / 2, -screenHeight / 2 + 30 + close->height() / 2, 0};
  close->click = [this](double, double) { close_(); };

  swipeRight = [this](double speed) {
    nextPage(speed);
    return false;
  };
  swipeLeft = [this](double speed) {
    previousPage(speed);
    return false;
  };
}

hint_page& hint_step::page(int number) { return *pages.at(static_cast<size_t>(number)); }

void hint_step::fanPlace(int i, double& x, double& y, double& turn) const {
  x = kFanDx * (i - 1);
  y = topCardY_ + kFanDy * (i - 1);
  turn = -(i - 1) * kFanTurn;
}

// A card thrown off the stack, or coming back to it, turns on its way; turned and sliding
// toward the corner it would leave the screen, so while it is off the stack it is shown at
// the largest scale (at most 1) at which its turned picture lies wholly on the screen. Its
// path, turn and fade stay as they are; a card whose centre has left the screen draws
// nothing. The fanned stack under the top card keeps its size.
void hint_step::keepOnScreen(quad& card, int number) const {
  if (number > currentPage) {
    card.scale = vec3{1, 1, 1};
    return;
  }
  const double turn = card.rotate.z;
  const double c = std::fabs(std::cos(turn)), s = std::fabs(std::sin(turn));
  const double halfW = (card.size.width * c + card.size.height * s) / 2;
  const double halfH = (card.size.width * s + card.size.height * c) / 2;
  const double roomX = screenWidth / 2 - std::fabs(card.position.x.get());
  const double roomY = screenHeight / 2 - std::fabs(card.position.y.get());
  double fit = 1;
  if (halfW > 0) fit = std::min(fit, roomX / halfW);
  if (halfH > 0) fit = std::min(fit, roomY / halfH);
  fit = std::max(fit, 0.0);
  card.scale = vec3{fit, fit, 1};
}

void hint_step::nextPage(double speed) {
  if (speed <= kMinSwipeSpeed || moving) return;
  if (currentPage == kPages) {
    close_();
    return;
  }
  moving = true;
  hint_page& now = page(currentPage);
  hint_page& next = page(currentPage + 1);

  if (now.card) {
    quad& card = *now.card;
    card.anim.stop();
    tween(card,
          {{card.rotate.z, std::numbers::pi / 2},
           {card.position.x, -screenWidth / 1.5},
           {card.position.y, screenHeight / 2 + 150}},
          kPageMs, [this] { moving = false; });
    fadeAway(card, kCardFadeMs);
  } else {
    moving = false;
  }
  now.title->anim.stop();
  tween(*now.title, {{now.title->position.x, -screenWidth / 2}}, kPageMs);
  fadeAway(*now.title, kPageMs);
  now.selector->anim.stop();
  tween(*now.selector, {{now.selector->alpha, kDotAlphaOff}}, kPageMs);
  if (now.gesture) {
    now.gesture->anim.stop();
    fadeAway(*now.gesture, kGestureMs);
  }

  next.title->anim.stop();
  next.title->visible = true;
  tween(*next.title, {{next.title->position.x, 0}, {next.title->alpha, 1}}, kPageMs);
  next.selector->anim.stop();
  tween(*next.selector, {{next.selector->alpha, 1}}, kPageMs);
  if (next.gesture) {
    next.gesture->anim.stop();
    next.gesture->visible = true;
    tween(*next.gesture, {{next.gesture->alpha, 1}}, kGestureMs);
  }

  // The stack moves up one place.
  for (int j = currentPage + 1; j <= kPages; ++j) {
    const std::shared_ptr<quad>& card = pages.at(static_cast<size_t>(j))->card;
    if (!card) continue;
    tween(*card,
          {{card->rotate.z, card->rotate.z + kFanTurn},
           {card->position.x, card->position.x - kFanDx},
           {card->position.y, card->position.y - kFanDy}},
          kPageMs);
  }
  ++currentPage;
}

void hint_step::previousPage(double speed) {
  if (speed <= kMinSwipeSpeed || moving || currentPage == 1) return;
  moving = true;
  hint_page& now = page(currentPage);
  hint_page& prev = page(currentPage - 1);

  if (now.card) now.card->anim.stop();
  quad& card = *prev.card;  // every page before the last has one
  card.anim.stop();
  card.visible = true;
  tween(card, {{card.rotate.z, 0}, {card.position.x, 0}, {card.position.y, topCardY_}, {card.alpha, 1}}, kPageMs);
  prev.selector->anim.stop();
  tween(*prev.selector, {{prev.selector->alpha, 1}}, kPageMs);
  prev.title->anim.stop();
  prev.title->visible = true;
  tween(*prev.title, {{prev.title->position.x, 0}, {prev.title->alpha, 1}}, kPageMs);
  animator::timer(*this, kBackUnblockMs, [this] { moving = false; });

  if (now.gesture) {
    now.gesture->anim.stop();
    fadeAway(*now.gesture, kGestureMs);
  }
  now.selector->anim.stop();
  tween(*now.selector, {{now.selector->alpha, kDotAlphaOff}}, kPageMs);
  if (prev.gesture) {
    prev.gesture->anim.stop();
    prev.gesture->visible = true;
    tween(*prev.gesture, {{prev.gesture->alpha, 1}}, kGestureMs, {}, kGestureMs);
  }
  now.title->anim.stop();
  tween(*now.title, {{now.title->position.x, screenWidth / 2}}, kPageMs);
  fadeAway(*now.title, kPageMs);

  // The stack moves down one place, from the current card on.
  for (int j = currentPage; j <= kPages; ++j) {
    const std::shared_ptr<quad>& c = pages.at(static_cast<size_t>(j))->card;
    if (!c) continue;
    tween(*c,
          {{c->rotate.z, c->rotate.z - kFanTurn},
           {c->position.x, c->position.x + kFanDx},
           {c->position.y, c->position.y + kFanDy}},
          kPageMs);
  }
  --currentPage;
}

}  // namespace zt

// The quiz ad (ads/quiz.h): the nine choices and their tap rules, the logo's shrink pulse and
// the one-way turn of the root to the info side, the product switch and the in-ad web page
// with the advertiser's address from the settings. Application thread only.
#include "ads/quiz.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/pulse.h"
#include "framework/adkit/side_flip.h"
#include "framework/adkit/web_page.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/widgets/button.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt::quiz {
namespace {

constexpr double kMarkFadeMs = 200;
constexpr double kSlideMs = 800;

// Shared by the click handlers through a shared_ptr, so it lives as long as any of them. The
// tree's nodes are held weakly: a strong pointer here would close a cycle from node to handler to
// state and back. `count` and `score` must always match `selected`. The arrays are indexed from 0,
// while choice and product numbers start at 1.
struct quiz_state {
  std::shared_ptr<quad> frameSource, markSource;  // "square.png", "square_active.png"
  std::array<bool, 9> selected{};
  std::array<std::weak_ptr<object>, 9> marks;
  std::array<std::weak_ptr<object>, 4> products;
  int count = 0, score = 0;
  bool activated = false, pulsing = false;
  int product = 1;
  std::weak_ptr<object> mainside, infoside, logo;
  std::optional<adkit::side_flip> flip;
  std::optional<adkit::web_page> page;
};

// Choices are numbered 1 to 9 row by row, so choice 6 gives column 5 % 3 + 1 = 3 and row 5 / 3 + 1
// = 2. The column is also the answer's worth in the score.
int columnOf(int i) { return (i - 1) % 3 + 1; }
int rowOf(int i) { return (i - 1) / 3 + 1; }

void fadeMark(quiz_state& q, int i, double to) {
  if (auto mark = q.marks[static_cast<size_t>(i - 1)].lock())
    mark->anim.animate(*mark, {.to = {{mark->alpha, to}}, .time = kMarkFadeMs, .ease = ease::inOutQuad});
}

// Puts the chosen product at the centre and the other three one screen width to the right. A slide
// still running is stopped first, as it would go on moving the bottle after its position is set.
void placeProducts(quiz_state& q) {
  for (int p = 1; p <= 4; ++p)
    if (auto bottle = q.products[static_cast<size_t>(p - 1)].lock()) {
      bottle->anim.stop();
      bottle->position.x = p == q.product ? 0 : screenWidth;
    }
}

// Toggles choice `i` while keeping at most one answer per row. With 4 selected, a tap on 5 adds 2
// to the score, then the loop takes off 4's 1, and the count ends where it was.
void tapChoice(quiz_state& q, int i) {
  auto main = q.mainside.lock();
  if (!main || !main->active) return;
  const size_t k = static_cast<size_t>(i - 1);
  if (q.selected[k]) {
    q.selected[k] = false;
    fadeMark(q, i, 0);
    --q.count;
    q.score -= columnOf(i);
    return;
  }
  q.selected[k] = true;
  fadeMark(q, i, 1);
  ++q.count;
  q.score += columnOf(i);
  for (int other = 1; other <= 9; ++other) {
    const size_t o = static_cast<size_t>(other - 1);
    if (other == i || !q.selected[o] || rowOf(other) != rowOf(i)) continue;
    q.selected[o] = false;
    fadeMark(q, other, 0);
    --q.count;
    q.score -= columnOf(other);
    log("LOSE ", other);
  }
  // With one answer per row at most, a count of 3 means that every row is answered. This point is
  // reached again when a full set is changed, and the product is then chosen anew.
  if (q.count != 3) return;
  q.product = productFor(q.score);
  placeProducts(q);
  q.activated = true;
  if (auto logo = q.logo.lock()) {
    logo->active = true;
    // Completing the answers again must not start a second pulse on the same logo, hence the flag,
    // which is never cleared.
    if (!q.pulsing) adkit::startPulse(logo, adkit::pulse_plan::shrink(0.9, 500));
    q.pulsing = true;
  }
}

void switchProduct(quiz_state& q) {
  auto info = q.infoside.lock();
  if (!info || !info->active) return;
  // Wraps round: 1 gives 2, and 4 gives 4 % 4 + 1 = 1.
  const int next = q.product % 4 + 1;
  if (auto shown = q.products[static_cast<size_t>(q.product - 1)].lock())
    shown->anim.animate(*shown, {.to = {{shown->position.x, -screenWidth}}, .time = kSlideMs, .ease = ease::inOutQuad});
  if (auto coming = q.products[static_cast<size_t>(next - 1)].lock()) {
    // Three more taps within the slide time bring back a bottle that is still leaving to the left,
    // so that slide has to end before this one starts.
    coming->anim.stop();
    coming->position.x = screenWidth;  // always in from the right
    coming->anim.animate(*coming, {.to = {{coming->position.x, 0}}, .time = kSlideMs, .ease = ease::inOutQuad});
  }
  // Changed at once, not at the end of the slide, so a tap during the slide goes on from the
  // incoming product.
  q.product = next;
}

std::shared_ptr<object> place(object& parent, std::shared_ptr<object> node, double x, double y) {
  node->position.x = x;
  node->position.y = y;
  return parent.add(std::move(node));
}

void addChoices(const std::shared_ptr<quiz_state>& q, object& main) {
  auto icons = main.add(object::create("icons"));
  icons->position.y = -40;
  for (int i = 1; i <= 9; ++i) {
    // The grid has a step of 150 and is centred across: choice 6 lands at x = 150, y = 150 within
    // `icons`.
    auto icon = place(*icons, object::create("icon"), -150 + 150 * (columnOf(i) - 1), 150 * (rowOf(i) - 1));
    auto choice = button::create("square_" + std::to_string(i) + ".png");
    choice->position.y = -9;
    choice->click = [q, i](double, double) { tapChoice(*q, i); };
    icon->add(choice);
    icon->add(image_ref::create(*q->frameSource));
    auto mark = icon->add(image_ref::create(*q->markSource));
    mark->alpha = 0;
    q->marks[static_cast<size_t>(i - 1)] = mark;
  }
}

std::shared_ptr<object> build() {
  // One holder for all builds of this ad, made on the first build and kept until the program ends.
  static const auto web = std::make_shared<adkit::web_view_holder>();
  auto q = std::make_shared<quiz_state>();
  q->frameSource = image::create(std::string("square.png"));
  q->markSource = image::create(std::string("square_active.png"));
  auto root = object::create("quiz", screenWidth, screenHeight);
  root->size = {screenWidth, screenHeight};

  auto main = root->add(object::create("mainside"));
  main->add(adkit::parameterPicture(std::string("quiz_bg.jpg")));
  addChoices(q, *main);
  auto logo = button::create(std::string("footer_logo.png"));
  logo->position.y = 363;
  // Stays inactive until tapChoice sees three answers.
  logo->active = false;
  logo->click = [q](double, double) {
    auto l = q->logo.lock();
    log("CLICK ", l && l->active);
    // `flip` is filled only further down, after this handler is made, so it is tested at the time
    // of the click.
    if (q->activated && q->flip) q->flip->flip();
  };
  main->add(logo);
  q->mainside = main;
  q->logo = logo;

  auto info = root->add(object::create("infoside"));
  info->add(adkit::parameterPicture(std::string("bg.jpg")));
  for (int p = 1; p <= 4; ++p) {
    // Product 1 starts at the centre, matching the initial `product` in the state.
    auto bottle = place(*info, object::create("bottle"), p == 1 ? 0 : screenWidth, 0);
    place(*bottle, adkit::parameterPicture("text_" + std::to_string(p) + ".png"), 0, -250);
    place(*bottle, adkit::parameterPicture("bottle_" + std::to_string(p) + ".png"), 0, 50);
    q->products[static_cast<size_t>(p - 1)] = bottle;
  }
  auto www = place(*info, button::create(std::string("www.png")), screenWidth / 2 - 74, -352);
  std::static_pointer_cast<focusable>(www)->click = [q](double, double) {
    auto side = q->infoside.lock();
    // While the page is open only its close button acts (it lies over the web button).
    if (side && side->active && q->page && q->page->open(host::platform().settings->quizWebUrl)) side->active = false;
  };
  auto toggle = place(*info, button::create(std::string("switch.png")), 0, 352);
  std::static_pointer_cast<focusable>(toggle)->click = [q](double, double) { switchProduct(*q); };
  q->infoside = info;
  q->flip.emplace(root, main, info,
                  adkit::side_flip_params{.timeMs = 600, .curve = ease::inOutQuad, .bothWays = false});

  q->page.emplace(*root, web, adkit::web_page_params{.fadeInMs = 800, .closeOnlyWhenShown = true, .band = 100});
  if (auto side = q->page->side()) {
    side->rotate.y = std::numbers::pi;  // faces the viewer after the turn
    // The handler already set on the page's side is wrapped, not replaced, and runs first. Then
    // the info side, switched off when the page opened, becomes active again, but only if the ad
    // is showing its back.
    side->postDeactivate = [closed = side->postDeactivate, q] {
      closed();
      auto back = q->infoside.lock();
      if (back && q->flip && q->flip->showingBack()) back->active = true;
    };
  }

  root->postDeactivate = [] { log("----------- DEACTIVATE"); };
  // The frame and mark pictures are not in the tree, which holds only references to them, so the
  // state's pointers are dropped here.
  root->unload = [q] {
    q->frameSource.reset();
    q->markSource.reset();
  };
  return root;
}

}  // namespace

// Answers in columns 1, 2 and 3 score 6 and give product 2; columns 2, 2 and 3 score 7, the one
// score that gives product 3.
int productFor(int score) {
  if (score <= 4) return 1;
  if (score <= 6) return 2;
  if (score == 7) return 3;
  return 4;
}

void registerQuizAd() { adkit::registerAdTemplate(kQuizMd5, build); }

}  // namespace zt::quiz

// The main tilting shelf member (ads/tilt_shelf.h): a backdrop, a far layer and a near layer of
// twelve books that slide with the tilt, one price card at a time with its close and web
// buttons, two help buttons opening a call screen, the header, the hint and the in-ad web
// page. The accelerometer is the ad's own sensor of the platform's service, started when the
// ad is built and stopped at its deactivation. Application thread only.
#include "ads/tilt_shelf.h"

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/adkit/ad_sensor.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/approach.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/adkit/web_page.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/draw/image.h"
#include "framework/widgets/button.h"
#include "framework/widgets/focusable.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt::shelf {
namespace {

constexpr double kFarShare = 0.8;
constexpr double kNearShare = 0.65;
constexpr double kBookOriginX = 482;  // the books' table is in the design's page units
constexpr double kGrow = 1.1;
constexpr double kPressMs = 300;
constexpr double kCardY = 40;
constexpr double kCardAlpha = 0.95;
constexpr double kCardOpenMs = 2500;
constexpr double kCardCloseMs = 600;
constexpr double kCardButtonX = 60;
constexpr double kCardButtonY = 270;
constexpr double kCallFadeMs = 600;
constexpr double kHintAlpha = 0.7;
constexpr double kHintScale = 0.5;

struct book_place {
  double x, y;
  bool white;  // the price card's close and web buttons
};
constexpr std::array<book_place, 12> kBooks{{{108, 185, true},
                                             {373, 185, true},
                                             {736, 184, true},
                                             {137, 339, false},
                                             {396, 339, false},
                                             {741, 338, false},
                                             {115, 504, false},
                                             {374, 493, false},
                                             {728, 493, false},
                                             {115, 643, false},
                                             {426, 640, false},
                                             {733, 639, true}}};

struct book {
  std::weak_ptr<focusable> cover;
  std::weak_ptr<object> price;
  double smallscale = 1;
  bool open = false;
  bool closing = false;
};

// What the hooks of one build share. Holds the nodes weakly (the tree owns them) and is held
// by the hooks, so it lives exactly as long as the tree.
struct shelf_state {
  std::unique_ptr<adkit::direct_sensor> sensor;
  double shift = 0;
  std::weak_ptr<object> far, near;
  std::weak_ptr<focusable> callscreen;
  std::vector<book> books;
  int opened = -1;  // the book whose price card is open (bookopened)
  std::optional<adkit::gesture_hint> hint;
  std::optional<adkit::web_page> page;
  std::string webAddress;

  bool callShown() const {
    auto c = callscreen.lock();
    return c && c->visible;
  }
};

std::shared_ptr<quad> picture(const std::string& name) {
  std::shared_ptr<quad> node = image::create(name);
  if (node->texture_id == 0) node->blend = true;  // the placeholder fades like a picture
  return node;
}

std::string coverName(int i) { return "logo_" + std::to_string(i) + ".png"; }
std::string cardName(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "card_%02d.png", i);
  return text;
}

void scaleTo(object& node, double to, double ms, easing curve, std::function<void()> done = {}) {
  node.anim.animate(node,
                    {.to = {{node.scale.x, to}, {node.scale.y, to}}, .time = ms, .ease = curve, .onComplete = done});
}

void tilt(shelf_state& s) {
  requestRepaint();
  const adkit::motion m = s.sensor ? s.sensor->read() : adkit::motion{};
  s.shift = adkit::approach::standard.step(s.shift, kShiftPerTilt * m.x, kTiltStepMs);
  if (auto far = s.far.lock()) far->position.x = -kFarShare * s.shift;
  if (auto near = s.near.lock()) near->position.x = -kNearShare * s.shift;
}

void openCard(shelf_state& s, int k, double x, double y) {
  if (s.hint) s.hint->interact();
  if (s.callShown()) return;
  book& b = s.books[static_cast<size_t>(k)];
  auto cover = b.cover.lock();
  auto price = b.price.lock();
  if (!cover || !price || b.open || !cover->pressArea(x, y) || s.opened >= 0) return;
  b.open = true;
  s.opened = k;
  price->scale.x = price->scale.y = 0;
  price->visible = true;
  scaleTo(*price, 1, kCardOpenMs, ease::outElastic);
}

// Any card's close button acts on the open card, as they all lie in one place.
void closeCard(const std::weak_ptr<shelf_state>& weak, const focusable& button, double x, double y) {
  auto s = weak.lock();
  if (!s || s->opened < 0 || s->callShown()) return;
  const int k = s->opened;
  book& b = s->books[static_cast<size_t>(k)];
  auto price = b.price.lock();
  if (!price || !b.open || b.closing || !button.pressArea(x, y) || !price->visible) return;
  b.closing = true;
  scaleTo(*price, 0, kCardCloseMs, ease::inOutQuad, [weak, k] {
    auto st = weak.lock();
    if (!st) return;
    book& done = st->books[static_cast<size_t>(k)];
    done.open = false;
    done.closing = false;
    if (st->opened == k) st->opened = -1;
    if (auto p = done.price.lock()) p->visible = false;
  });
}

std::shared_ptr<object> makePriceCard(int i, bool white, const std::shared_ptr<shelf_state>& state) {
  auto price = focusable::create("bookprice");
  price->position = vec3{0, kCardY, 0};
  price->alpha = kCardAlpha;
  price->visible = false;
  price->add(picture(cardName(i)));
  const std::string colour = white ? "white" : "black";
  std::shared_ptr<focusable> close = price->add(button::create("close_" + colour + ".png"));
  close->position = vec3{-kCardButtonX, kCardButtonY, 0};
  std::shared_ptr<focusable> web = price->add(button::create("web_" + colour + ".png"));
  web->position = vec3{kCardButtonX, kCardButtonY, 0};
  const std::weak_ptr<shelf_state> weak = state;
  close->click = [weak, self = close.get()](double x, double y) { closeCard(weak, *self, x, y); };
  web->click = [weak, self = web.get(), card = price.get()](double x, double y) {
    auto s = weak.lock();
    if (!s || !self->pressArea(x, y) || !card->visible) return;
    log("openWeb");
    if (s->page) s->page->open(s->webAddress);
  };
  return price;
}

std::shared_ptr<object> makeBook(int i, const book_place& place, const std::shared_ptr<shelf_state>& state) {
  const std::string name = coverName(i);
  log(name);
  auto node = focusable::create("a book: " + name);
  node->position = vec3{place.x - kBookOriginX, -screenHeight / 2 + place.y, 0};
  std::shared_ptr<focusable> cover = node->add(button::create(name));
  node->size = size2{cover->width(), cover->height()};
  const int k = i - 1;
  state->books[static_cast<size_t>(k)].cover = cover;
  const std::weak_ptr<shelf_state> weak = state;
  object* c = cover.get();
  cover->focus = [weak, k, c](double, double) {
    auto s = weak.lock();
    if (!s || s->books[static_cast<size_t>(k)].open) return;
    c->anim.stop();
    scaleTo(*c, kGrow * s->books[static_cast<size_t>(k)].smallscale, kPressMs, ease::outQuad);
  };
  // A finger that slid off leaves the cover enlarged until a later press ends inside it.
  cover->defocus = [weak, k, self = cover.get()](double x, double y) {
    auto s = weak.lock();
    if (!s || s->books[static_cast<size_t>(k)].open || !self->pressArea(x, y)) return;
    self->anim.stop();
    scaleTo(*self, s->books[static_cast<size_t>(k)].smallscale, kPressMs, ease::outQuad);
  };
  cover->click = [weak, k](double x, double y) {
    if (auto s = weak.lock()) openCard(*s, k, x, y);
  };
  return node;
}

void addHelp(object& container, const std::shared_ptr<shelf_state>& state) {
  auto box = container.add(focusable::create("helpbox"));
  struct help {
    const char* name;
    double x, bottomMargin;
  };
  for (const help& h : {help{"help_1.png", -59, 25}, help{"help_2.png", 119, 10}}) {
    std::shared_ptr<focusable> b = box->add(button::create(std::string(h.name)));
    b->position = vec3{h.x, screenHeight / 2 - b->height() / 2 - h.bottomMargin, 0};
    b->click = [weak = std::weak_ptr<shelf_state>(state), self = b.get()](double x, double y) {
      auto s = weak.lock();
      if (!s || s->callShown() || !self->pressArea(x, y)) return;
      auto call = s->callscreen.lock();
      if (!call) return;
      if (call->texture_id == 0) {
        // Its placeholder takes no taps, so a call screen shown without its picture could
        // never be closed and would block the shelf for good.
        log("WARNING: shelf ad: no call screen picture, help not shown");
        return;
      }
      call->visible = true;
      call->anim.animate(*call, {.to = {{call->alpha, 1}}, .time = kCallFadeMs, .ease = ease::inOutQuad});
    };
  }
}

std::shared_ptr<focusable> makeCallScreen() {
  std::shared_ptr<focusable> call = button::create(std::string("callscreen.jpg"));
  call->visible = false;
  call->alpha = 0;
  // Closes only once fully shown: a tap during the fade-in does nothing.
  call->click = [self = call.get()](double, double) {
    if (self->alpha != 1) return;
    self->anim.animate(*self,
                       {.to = {{self->alpha, 0}}, .time = kCallFadeMs, .ease = ease::inOutQuad, .onComplete = [self] {
                          self->visible = false;
                        }});
  };
  return call;
}

std::shared_ptr<object> buildShelf() {
  auto state = std::make_shared<shelf_state>();
  state->books.resize(kBooks.size());
  state->webAddress = host::platform().settings->shelfWebUrl;

  auto root = object::create("tilt shelf");
  root->add(picture("bg.jpg"));
  auto container = root->add(object::create("parallax container"));
  state->far = container->add(picture("vari.png"));
  auto near = container->add(object::create("near"));
  state->near = near;
  for (size_t k = 0; k < kBooks.size(); ++k) near->add(makeBook(static_cast<int>(k) + 1, kBooks[k], state));
  addHelp(*container, state);
  for (size_t k = 0; k < kBooks.size(); ++k) {
    std::shared_ptr<object> price = container->add(makePriceCard(static_cast<int>(k) + 1, kBooks[k].white, state));
    state->books[k].price = price;
  }
  std::shared_ptr<quad> header = root->add(picture("header.jpg"));
  header->position.y = -screenHeight / 2 + header->height() / 2;
  state->callscreen = root->add(makeCallScreen());

  std::shared_ptr<quad> hint = root->add(picture("gesture.png"));
  hint->alpha = kHintAlpha;
  hint->scale.x = hint->scale.y = kHintScale;
  state->hint.emplace(hint, adkit::gesture_hint_params{.delayMs = 3000,
                                                       .fadeMs = 450,
                                                       .earlyFadeMs = 450,
                                                       .earlyWhen = adkit::hint_shown::atLeast,
                                                       .shownAtLeast = kHintAlpha});
  state->hint->start();

  // One native web view for the template component, kept for the run.
  static const auto web = std::make_shared<adkit::web_view_holder>();
  state->page.emplace(*root, web, adkit::web_page_params{.fadeInMs = 600, .pressable = true});

  root->preDraw = [state](double) { tilt(*state); };
  root->postActivate = [weak = std::weak_ptr<shelf_state>(state)] {
    auto s = weak.lock();
    if (!s) return;
    s->sensor = std::make_unique<adkit::direct_sensor>(sensors2::ACCELEROMETER);
    log("postActivate");
  };
  root->postDeactivate = [weak = std::weak_ptr<shelf_state>(state)] {
    log("----------- DEACTIVATE");
    auto s = weak.lock();
    if (!s) return;
    if (s->page) s->page->close();
    if (s->sensor) s->sensor->stop();
  };
  root->postActivate();
  return root;
}

}  // namespace

void registerTiltShelfAds() {
  adkit::registerAdTemplate(kShelfMd5, buildShelf);
  registerFourLayerShelf();
}

}  // namespace zt::shelf

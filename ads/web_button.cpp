// The web button ads (ads/web_button.h): the panning member read from "settings.json" with a
// footer, a zooming text picture and a backdrop that pans in three legs, and the still member
// with its backdrop stretched to the screen; both grow their button in, pulse it and open
// `weburl` in the in-ad web page. Application thread only.
#include "ads/web_button.h"

#include <memory>
#include <optional>
#include <string>

#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/pulse.h"
#include "framework/adkit/web_page.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/widgets/button.h"

namespace zt::webbutton {
namespace {

constexpr double kMostOffset = 2000;

struct member {
  const char* md5;
  bool panning;
  double webY;      // the button's built-in y
  double entryMs;   // the button's entry delay
  double pulseTop;  // the pulse's scale at the top of a beat
};

constexpr member kPanning{kPanningMd5, true, 70.67, 500, 1.15};
constexpr member kStill{kStillMd5, false, 339.2, 400, 1.10};

// What the hooks of one build share; the root's hooks hold it, and it holds no node strongly.
struct web_button_state {
  std::optional<adkit::web_page> page;
  std::string address;
};

void tweenIn(object& node, double delayMs, std::function<void()> done = {}) {
  node.anim.animate(node, {.to = {{node.alpha, 1}, {node.scale.x, 1}, {node.scale.y, 1}},
                           .time = 1000,
                           .start = delayMs,
                           .ease = ease::inOutQuad,
                           .onComplete = std::move(done)});
}

// One cycle of the pan, w the backdrop's width: out to -screenWidth + w/3 in 10 s, across to
// screenWidth - w/3 in 20 s, home in 10 s, then again.
void pan(const std::weak_ptr<quad>& weak, int leg) {
  auto bg = weak.lock();
  if (!bg) return;
  const double w = bg->width();
  const double to[3] = {-screenWidth + w / 3, screenWidth - w / 3, 0};
  const double ms[3] = {10000, 20000, 10000};
  bg->anim.animate(
      *bg, {.to = {{bg->position.x, to[leg]}}, .time = ms[leg], .ease = ease::inOutQuad, .onComplete = [weak, leg] {
              pan(weak, (leg + 1) % 3);
            }});
}

std::shared_ptr<object> buildMember(const member& m) {
  const adkit::ad_params p = adkit::ad_params::read(std::string("ads/") + m.md5, adkit::param_file::settingsValues);
  auto state = std::make_shared<web_button_state>();
  // An absent file gives the advertiser's address; a present one without it, nothing (logged).
  state->address = p.text("weburl", kDefaultWebUrl).value_or(std::string());

  auto root = object::create("web button", screenWidth, screenHeight);
  std::shared_ptr<quad> bg = root->add(adkit::parameterPicture(p.picture("bg", "bg.jpg")));
  bg->identifier = "bg";
  if (m.panning) {
    std::shared_ptr<quad> footer = root->add(adkit::parameterPicture(p.picture("footer", "footer.png")));
    footer->identifier = "footer";
    footer->position.y = screenHeight / 2 - footer->height() / 2;
    std::shared_ptr<quad> text = root->add(adkit::parameterPicture(p.picture("text", "text.png")));
    text->identifier = "text";
    text->position.y = p.number("textY", -426.67, -kMostOffset, kMostOffset);
    text->alpha = 0;
    text->scale.x = text->scale.y = 0;
    tweenIn(*text, 400);
    pan(bg, 0);
  } else if (bg->width() > 0 && bg->height() > 0) {
    bg->scale.x = screenWidth / bg->width();
    bg->scale.y = screenHeight / bg->height();
  }

  // One native web view for each template component, kept for the run. Closing keeps the
  // page's alpha, so a second opening shows it at once.
  static const auto panningWeb = std::make_shared<adkit::web_view_holder>();
  static const auto stillWeb = std::make_shared<adkit::web_view_holder>();
  state->page.emplace(*root, m.panning ? panningWeb : stillWeb,
                      adkit::web_page_params{.fadeInMs = 600, .keepAlphaOnClose = true});

  // Added after the web page, so it is drawn over the page's white rectangle; an unset name
  // gives the button's grey, pressless placeholder.
  std::shared_ptr<focusable> web = root->add(button::create(p.picture("web", "web.png").value_or(std::string())));
  web->identifier = "web";
  web->position.y = p.number("webY", m.webY, -kMostOffset, kMostOffset);
  web->alpha = 0;
  web->scale.x = web->scale.y = 0;
  std::weak_ptr<focusable> weakWeb = web;
  const double top = m.pulseTop;
  tweenIn(*web, m.entryMs, [weakWeb, top] {
    if (auto b = weakWeb.lock()) adkit::startPulse(b, adkit::pulse_plan::grow(top));
  });
  std::weak_ptr<web_button_state> weak = state;
  web->click = [weak](double, double) {
    if (auto s = weak.lock()) s->page->open(s->address);
  };

  // The pan and the pulse move by themselves.
  root->preDraw = [](double) { requestRepaint(); };
  auto end = [state] {
    log("----------- DEACTIVATE");
    state->page->close();
  };
  root->postDeactivate = end;
  root->unload = end;
  return root;
}

}  // namespace

void registerWebButtonAds() {
  adkit::registerAdTemplate(kPanningMd5, [] { return buildMember(kPanning); });
  adkit::registerAdTemplate(kStillMd5, [] { return buildMember(kStill); });
}

}  // namespace zt::webbutton

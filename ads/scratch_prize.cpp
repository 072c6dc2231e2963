// The scratch card with a prize claim (ads/scratch_prize.h): the tree, the intro that leads
// into the scratching (also when no video can play), the counted drags, the reveal and the
// claim. Application thread only.
#include "ads/scratch_prize.h"

#include "ads/scratch_card_parts.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/mask_shader.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/random.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/video.h"
#include "framework/widgets/button.h"
#include "platform/platform.h"

namespace zt::scratch {

adkit::brush_laws prizeBrush() {
  // The snow card's brush, shorter and stronger.
  adkit::brush_laws laws = adkit::snowBrush();
  laws.meltTimeMs = 250;
  laws.birthAlpha = 0.08;
  return laws;
}

prize_root::prize_root() : object("Airport Prize Draw") {
  // The canvas, matte and brush are not in the tree: nothing else would free them.
  unload = [this] { releaseOwned(); };
}

void prize_root::releaseOwned() {
  if (canvas) canvas->release();
  if (matte) matte->unload();
  if (brush) brush->unload();
}

namespace {

constexpr double kFadeMs = 500;
constexpr double kGlideMs = 1000;

void fade(object& node, double to, double delayMs = 0, std::function<void()> done = {}) {
  node.anim.animate(node, {.to = {{node.alpha, to}},
                           .time = kFadeMs,
                           .start = delayMs,
                           .ease = ease::inOutQuad,
                           .onComplete = std::move(done)});
}

std::shared_ptr<quad> placed(object& root, const std::string& name, double x, double y, double alpha) {
  std::shared_ptr<quad> node = image::create(name);
  node->position = vec3{x, y, 0};
  node->alpha = alpha;
  root.add(node);
  return node;
}

// The nodes the phases move, in the root's tree (not owned here).
struct prize_nodes {
  video* intro = nullptr;
  video* reward = nullptr;
  quad *shadow = nullptr, *prizeText = nullptr, *prize = nullptr, *logo = nullptr, *scratchText = nullptr;
  quad *guide = nullptr, *qr = nullptr, *navBar = nullptr, *useCode = nullptr;
  focusable* claim = nullptr;
};

// After the intro: the guide fades in, then the prize takes drags; the scratch headline's
// fade begins as the prize becomes active.
void startGuide(const prize_nodes& n) {
  quad* prize = n.prize;
  fade(*n.guide, 1, 0, [prize] { prize->active = true; });
  fade(*n.scratchText, 1, kFadeMs);
}

void reveal(prize_root& root, const prize_nodes& n) {
  if (root.revealed) return;
  root.revealed = true;
  n.prize->active = false;
  if (n.reward->player) {
    n.reward->player->setLooping(true);
    n.reward->player->play();
  }
  fade(*n.reward, 1);
  root.canvas->fill({rectangle::create(screenWidth, screenHeight, {0, 0, 0})});
  fade(*n.shadow, 1);
  n.claim->active = true;
  fade(*n.claim, 1);
  fade(*n.scratchText, 0);
  fade(*n.prizeText, 1);
}

void claim(const prize_nodes& n) {
  log("claim");
  // The button stays active: a second claim repeats the animations.
  fade(*n.claim, 0);
  fade(*n.qr, 1);
  quad* navBar = n.navBar;
  quad* useCode = n.useCode;
  n.logo->anim.animate(
      *n.logo,
      {.to = {{n.logo->position.x, 160}}, .time = kGlideMs, .ease = ease::inOutQuad, .onComplete = [navBar, useCode] {
         fade(*navBar, 1);
         fade(*useCode, 1);
       }});
}

std::shared_ptr<object> build() {
  auto root = prize_root::create();
  prize_root* owner = root.get();
  root->chosePrizeB = random::uniform() >= 0.5;
  const char* prizeName = root->chosePrizeB ? "PrizeB.png" : "PrizeA.png";
  const char* prizeTextName = root->chosePrizeB ? "TopTxtPrizeB.png" : "TopTxtPrizeA.png";

  prize_nodes n;
  auto intro = video::create("FlyingIn.mp4");
  auto reward = video::create("StarsBack.mp4");
  for (video* v : {intro.get(), reward.get()}) v->size = size2{480, 852};
  reward->alpha = 0;
  // Started by the reveal, not by its own preparation.
  if (reward->player) reward->player->onPrepared = [] {};
  root->add(intro);
  root->add(reward);
  n.intro = intro.get();
  n.reward = reward.get();
  n.shadow = placed(*root, "TicketShadow.png", 0, 0, 0).get();
  n.prizeText = placed(*root, prizeTextName, 0, -278, 0).get();

  std::shared_ptr<quad> prize = placed(*root, prizeName, 0, 0, 1);
  prize->active = false;
  n.prize = prize.get();
  root->matte = image::create("ScratchMatte.png");
  root->brush = image::create("brush.png");
  root->canvas = adkit::mask_canvas::create("canvas", prize->size.width, prize->size.height);
  // Never cleared from the start: the white fill is the ticket's first content.
  root->canvas->keepContents();
  root->canvas->fill({rectangle::create(prize->size.width, prize->size.height, {255, 255, 255})});
  if (!adkit::installDoubleMask(*prize, adkit::textureOf(root->matte), root->canvas->textureSource())) return nullptr;

  std::shared_ptr<quad> logo = image::create("Logo.png");
  logo->position = vec3{0, screenHeight / 2 - logo->size.height / 2 - 15, 0};
  root->add(logo);
  n.logo = logo.get();
  n.scratchText = placed(*root, "TopTxtScratch.png", 0, -278, 0).get();
  n.guide = placed(*root, "HandGuide.png", 0, 0, 0).get();
  std::shared_ptr<quad> qr = placed(*root, "PrizeQR.png", 10, 5, 0);
  qr->scale = vec3{0.95, 0.95, 1};
  n.qr = qr.get();
  n.navBar = placed(*root, "NavBar.png", -75, logo->position.y, 0).get();
  n.useCode = placed(*root, "TxtUseCode.png", 0, 230, 0).get();
  std::shared_ptr<focusable> claimButton = button::create("BtnClaim.png");
  claimButton->position = vec3{0, 230, 0};
  claimButton->alpha = 0;
  claimButton->active = false;
  root->add(claimButton);
  n.claim = claimButton.get();
  claimButton->click = [n](double, double) { claim(n); };

  prize->relativeDrag = [owner, n](double x, double y) {
    quad& guide = *n.guide;
    if (guide.alpha == 1 && guide.anim.animations() == 0) fade(guide, 0);
    owner->brushstrokes.add(x, y, host::nowMs());
    ++owner->brushamount;
    if (owner->brushamount > kPrizeRevealAfter) reveal(*owner, n);
    return false;
  };
  prize->step = [owner](double dtMs) { stampFrame(owner->brushstrokes, *owner->canvas, *owner->brush, dtMs); };

  // The scratching begins when the intro ends; an intro that cannot play (no player, a clip
  // that did not open, a decoder error) must not leave the ticket hidden for good.
  std::weak_ptr<prize_root> alive = root;
  auto onwards = [alive, n] {
    auto r = alive.lock();
    if (!r || r->introDone) return;
    r->introDone = true;
    startGuide(n);
  };
  if (!intro->player || !intro->glProgram) {
    log("intro cannot play: scratching at once");
    onwards();
  } else {
    intro->player->onCompletion = [onwards] {
      log("onCompletion");
      onwards();
    };
    intro->player->onError = [onwards] {
      log("onError");
      onwards();
    };
  }
  return root;
}

}  // namespace

void registerScratchPrizeAd() { adkit::registerAdTemplate(kPrizeMd5, build); }

}  // namespace zt::scratch

// The cap flick's caps and score rows (ads/cap_flick.h): the launch with its random speeds,
// the per-frame flight under gravity, the one model node drawn once per cap with that cap's
// transform, and the digit rows of the play field and the result pages. Application thread
// only.
#include <string>
#include <utility>

#include "ads/cap_flick.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/random.h"
#include "framework/draw/image_ref.h"

namespace zt::capflick {
namespace {

constexpr double kCapScale = 3.2;
constexpr double kGravity = 0.6;
constexpr double kGrowthDivisor = 6000;

// One frame of a cap's flight; m is the frame time in 16 ms frames.
void fly(flying_cap& cap, double m) {
  cap_speed& s = cap.speed;
  s.y += kGravity * m;
  cap.position.x = cap.position.x + s.x * m;
  cap.position.y = cap.position.y + s.y * m;
  cap.rotate.x = cap.rotate.x + s.rx * m;
  cap.rotate.y = cap.rotate.y + s.ry * m;
  cap.rotate.z = cap.rotate.z + s.rz * m;
  const double grown = cap.scale.x + s.z * m / kGrowthDivisor;
  cap.scale = vec3{grown, grown, grown};
}

}  // namespace

cap_holder::cap_holder(std::shared_ptr<object> model) : object("capholder"), model_(std::move(model)) {
  // Drawn in the holder's space without being one of its children: the caps are.
  model_->parent = this;
  step = [this](double dt) {
    const double m = dt / 16;
    // By index, holding each cap: dropping one shortens the list.
    for (size_t i = 0; i < children.size();) {
      auto cap = std::static_pointer_cast<flying_cap>(children[i]);
      fly(*cap, m);
      if (cap->position.y > screenHeight) {
        log("remove");
        cap->detach();
      } else {
        ++i;
      }
    }
    ready = true;
  };
  preDraw = [this](double drawAlpha) {
    for (const std::shared_ptr<object>& cap : children) {
      model_->position = vec3{cap->position.x, cap->position.y, cap->position.z};
      model_->rotate = vec3{cap->rotate.x, cap->rotate.y, cap->rotate.z};
      model_->scale = vec3{cap->scale.x, cap->scale.y, cap->scale.z};
      model_->draw(drawAlpha);
    }
  };
}

bool addCap(cap_holder& holder, int& score) {
  if (!holder.ready) return false;
  ++score;
  auto cap = holder.add(flying_cap::create());
  cap->scale = vec3{kCapScale, kCapScale, kCapScale};
  cap->position = vec3{0, kLaunchY, 0};
  cap_speed& s = cap->speed;
  s.x = 4 * random::between(-1, 1);
  s.y = -20 * random::uniform();
  s.z = 20 * random::uniform();
  s.rx = 0.05 * random::between(-1, 1);
  s.ry = 0.05 * random::between(-1, 1);
  s.rz = 0.05 * random::between(-1, 1);
  log(s.rx, ",", s.ry, ",", s.rz);
  holder.ready = false;
  return true;
}

std::shared_ptr<object> scoreRow(const std::vector<std::shared_ptr<quad>>& digits, int score, const row_layout& at) {
  auto row = object::create("scorerow");
  double t = at.t0;
  for (const char c : std::to_string(score)) {
    const size_t d = static_cast<size_t>(c - '0');
    if (c < '0' || c > '9' || d >= digits.size() || !digits[d]) continue;
    const quad& picture = *digits[d];
    // The grey placeholder of a missing digit has no texture: no copy, no room taken.
    if (picture.texture_id == 0) continue;
    auto copy = row->add(image_ref::create(picture));
    copy->position.x = at.f * t;
    t += at.k * picture.size.width;
  }
  row->position = vec3{at.x - t / 4, at.y, 0};
  row->rotate.z = at.turn;
  row->scale = vec3{at.scale, at.scale, at.scale};
  return row;
}

void keepScoreRow(object& slot, std::shared_ptr<const std::vector<std::shared_ptr<quad>>> digits,
                  std::weak_ptr<game_container> game, const row_layout& at) {
  // Rebuilt only when the score changed: the same rows as rebuilding every frame.
  slot.step = [self = &slot, digits = std::move(digits), game = std::move(game), at, shown = -1](double) mutable {
    auto g = game.lock();
    if (!g || g->score == shown) return;
    shown = g->score;
    self->takeChildren();
    self->add(scoreRow(*digits, shown, at));
  };
}

int resultPageFor(int score) {
  if (score > 35) return 2;
  if (score > 20) return 1;
  return 0;
}

}  // namespace zt::capflick

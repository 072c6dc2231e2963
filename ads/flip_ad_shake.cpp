// The flip ad that a shake starts (ads/flip_ad.h): a video held at its start until the
// accelerometer's x changes by more than 0.6 from one frame to the next, then a text box
// that turns the whole ad, one way, to an offer side. The ad holds its own accelerometer
// from `new` to its deactivation. No parameter file. Application thread only.
#include <cmath>
#include <optional>

#include "ads/flip_ad.h"
#include "ads/flip_ad_parts.h"
#include "framework/adkit/ad_sensor.h"
#include "framework/adkit/side_flip.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/draw/image.h"
#include "framework/draw/video.h"
#include "framework/widgets/focusable.h"

namespace zt::flip {
namespace {

constexpr double kTurnMs = 1000;
constexpr double kShake = 0.6;  // change of x between two frames that counts as a shake
constexpr double kFadeMs = 400;
constexpr double kFadeDelayMs = 1000;

struct shake_state {
  std::optional<adkit::side_flip> flip;
  std::optional<adkit::direct_sensor> sensor;
  std::weak_ptr<video> movie;
  std::weak_ptr<object> firstText;
  std::weak_ptr<focusable> textBox;
  bool initStart = true;  // until the player is first seen playing
  bool vidStart = true;   // false while the trigger is armed
  double xMove = 0;       // the previous frame's x; the sensor read never gives it a NaN
};

// One frame: hold the video at its start the first time it plays, then start it at a shake.
void shakeFrame(shake_state& s) {
  requestRepaint();
  const double x = s.sensor ? s.sensor->read().x : 0;
  auto movie = s.movie.lock();
  if (s.initStart && movie && playable(*movie) && movie->player->isPlaying()) {
    movie->player->pause();
    movie->player->seekTo(0);
    s.initStart = false;
    s.vidStart = false;
  }
  if (!s.initStart && !s.vidStart && std::fabs(x - s.xMove) > kShake) {
    s.vidStart = true;
    if (movie) movie->play();
    if (auto text = s.firstText.lock()) fadeAlpha(*text, 0, kFadeMs, kFadeDelayMs);
    if (auto box = s.textBox.lock()) {
      fadeAlpha(*box, 1, kFadeMs, kFadeDelayMs);
      box->activate();
    }
  }
  s.xMove = x;
}

}  // namespace

std::shared_ptr<object> buildShake() {
  auto state = std::make_shared<shake_state>();
  auto root = object::create("video");
  auto front = root->add(object::create("container"));
  std::shared_ptr<video> movie = front->add(video::create("CarBackLayer.mp4"));
  // Played once: the player's looping is off and its end starts nothing.
  if (playable(*movie)) movie->player->onCompletion = [] {};
  state->movie = movie;
  state->firstText = front->add(pictureAt("text_1.png", 0, 30));
  std::shared_ptr<focusable> textBox = front->add(focusable::create("text"));
  textBox->alpha = 0;
  textBox->add(pictureAt("text_2.png", 0, 20));
  textBox->add(pictureAt("logo.png", 0, 170));
  textBox->add(pictureAt("text_3.png", 0, 290));
  textBox->deactivate();
  state->textBox = textBox;

  auto back = root->add(object::create("offerside"));
  back->add(image::create("turnaround.jpg"));
  state->flip.emplace(root, front, back, adkit::side_flip_params{.timeMs = kTurnMs, .bothWays = false});

  textBox->click = [weak = std::weak_ptr<shake_state>(state), box = textBox.get()](double, double) {
    if (!box->active) return;
    if (auto s = weak.lock()) s->flip->flip();
  };

  log("postActivate");
  state->sensor.emplace(sensors2::ACCELEROMETER);
  root->preDraw = [state](double) { shakeFrame(*state); };
  root->postDeactivate = [weak = std::weak_ptr<shake_state>(state)] {
    log("postDeactivate");
    if (auto s = weak.lock(); s && s->sensor) s->sensor->stop();
  };
  return root;
}

}  // namespace zt::flip

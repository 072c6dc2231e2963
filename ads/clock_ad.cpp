// The clock ad (ads/clock_ad.h): the dial, the three hands in their "hand place" and the logo,
// and the per-frame hook that moves the hands when the local second changes. Application
// thread only.
#include "ads/clock_ad.h"

#include <ctime>
#include <memory>
#include <numbers>
#include <string>

#include "framework/adkit/ad_file_names.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/draw/image.h"
#include "platform/local_time.h"
#include "platform/platform.h"

namespace zt::clockad {
namespace {

constexpr double kTickMs = 100;
constexpr double kTurn = 2 * std::numbers::pi;

// The hands' angles about z for a local time (hour 0..23), in radians; negative turns
// clockwise on screen.
struct hand_angles {
  double hour, minute, second;
};
hand_angles handAngles(int h, int m, int s) {
  return {-(kTurn / 12) * h - (m / 60.0) * (kTurn / 12), -(kTurn / 60) * (m + s / 60.0), -(kTurn / 60) * s};
}

struct clock_time {
  int hour = 0, minute = 0, second = 0;
  bool operator==(const clock_time&) const = default;
};

clock_time localNow() {
  const std::tm t = host::localTime(host::platform().clock->epochMs());
  return {t.tm_hour, t.tm_min, t.tm_sec};
}

// The root "watch": keeps `showdate`, the local time the hands show.
class watch : public object {
 public:
  watch() : object("watch") {}

  std::shared_ptr<object> hourHand, minuteHand, secondHand;
  clock_time showdate;

  void setAtOnce(const clock_time& t) {
    const hand_angles a = handAngles(t.hour, t.minute, t.second);
    hourHand->rotate.z = a.hour;
    minuteHand->rotate.z = a.minute;
    secondHand->rotate.z = a.second;
    showdate = t;
  }

  // A hand that passed twelve is first raised by the turns it made, so its tween goes on
  // forward instead of spinning back.
  void tick(const clock_time& t) {
    const hand_angles a = handAngles(t.hour, t.minute, t.second);
    turn(*hourHand, a.hour, t.hour == 0 && showdate.hour != 0 ? 2 * kTurn : 0);
    turn(*minuteHand, a.minute, t.minute == 0 && showdate.minute != 0 ? kTurn : 0);
    turn(*secondHand, a.second, t.second == 0 && showdate.second != 0 ? kTurn : 0);
    showdate = t;
    log(t.hour, ":", t.minute, ".", t.second);
  }

 private:
  static void turn(object& hand, double to, double raise) {
    if (raise != 0) hand.rotate.z += raise;
    hand.anim.animate(hand, {.to = {{hand.rotate.z, to}}, .time = kTickMs, .ease = ease::inQuad});
  }
};

std::shared_ptr<object> buildClock() {
  const adkit::ad_params p =
      adkit::ad_params::read(std::string("ads/") + kClockMd5, adkit::param_file::parametersValues);
  auto root = make<watch>();
  std::shared_ptr<object> dial = root->add(
      std::shared_ptr<object>(adkit::parameterPicture(p.picture("background", adkit::names::kClockBackground))));
  std::shared_ptr<object> place = dial->add(object::create("hand place"));
  place->position.y = -45;
  place->scale = {0.8, 0.8, 1};
  const std::optional<std::string> minuteName = p.picture("minutehand", adkit::names::kClockMinuteHand);
  root->hourHand =
      place->add(std::shared_ptr<object>(adkit::parameterPicture(p.picture("hourhand", adkit::names::kClockHourHand))));
  root->minuteHand = place->add(std::shared_ptr<object>(adkit::parameterPicture(minuteName)));
  root->secondHand = place->add(std::shared_ptr<object>(adkit::parameterPicture(minuteName)));
  root->secondHand->alpha = 0.5;
  std::shared_ptr<object> logo = root->add(std::shared_ptr<object>(image::create("Logo-2.jpg")));
  logo->position.y = screenHeight / 2 - logo->height() / 2 - 5;
  root->setAtOnce(localNow());
  root->preDraw = [](double) { requestRepaint(); };  // it moves by itself
  std::weak_ptr<watch> weak = root;
  root->step = [weak](double) {
    const std::shared_ptr<watch> w = weak.lock();
    if (!w) return;
    const clock_time t = localNow();
    if (!(t == w->showdate)) w->tick(t);
  };
  return root;
}

}  // namespace

void registerClockAd() { adkit::registerAdTemplate(kClockMd5, buildClock); }

}  // namespace zt::clockad

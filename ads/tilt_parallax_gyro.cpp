// The two gyroscope members of the tilt parallax ads (ads/tilt_parallax.h): a product that
// drifts with the rotation rates, damped towards the edge of its band, with its shadow
// following; and a looping video carrying wiggling pictures at several depths, moved nearer
// and sideways. Both read the shared sensor each frame in the root's step hook, adding the
// scaled reading per frame (the frame's time is not used); neither stops the sensor. Every
// package file is read during the build. Application thread only.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ads/tilt_parallax.h"
#include "framework/adkit/ad_file_names.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_sensor.h"
#include "framework/adkit/ad_templates.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/core/random.h"
#include "framework/device/sensors2.h"
#include "framework/draw/video.h"

namespace zt::tilt {

double driftStep(double position, double input, double gain, double reach, double band) {
  const double next = position + gain * input * (0.8 - std::abs(position) / reach);
  if (!std::isfinite(next)) return position;
  // The band, widened to where the product is while it is still outside (its start): beyond
  // the edge the damping turns negative and a reversed reading would push it out for good.
  const double high = std::max(band, position), low = std::min(-band, position);
  if (next >= high) return position + (high - position) / 2;
  if (next <= low) return position + (low - position) / 2;
  return next;
}

namespace {

// A picture node; a placeholder (no texture) is blended like a picture.
std::shared_ptr<quad> picture(const std::string& name) {
  std::shared_ptr<quad> node = adkit::parameterPicture(name);
  if (node->texture_id == 0) node->blend = true;
  return node;
}

constexpr double kDriftGain = 3;
constexpr double kDriftReachX = 240;
constexpr double kDriftReachY = 140;
constexpr double kProductY = -150;
constexpr double kShadowY = -25;

// 756127ef: the product drifts with the gyroscope; its shadow keeps its x.
std::shared_ptr<object> buildDrift() {
  auto sensor = std::make_shared<adkit::shared_sensor>();
  sensor->start(sensors2::GYROSCOPE);
  auto root = object::create("tilt parallax");
  root->add(picture("bg.jpg"));
  std::shared_ptr<quad> product = root->add(picture(std::string(adkit::names::kTiltDriftProduct)));
  product->position.y = kProductY;
  std::shared_ptr<quad> shadow = root->add(picture("shadow.jpg"));
  shadow->position.y = kShadowY;
  root->step = [sensor, weakProduct = std::weak_ptr<object>(product),
                weakShadow = std::weak_ptr<object>(shadow)](double) {
    auto p = weakProduct.lock();
    if (!p) return;
    const adkit::motion g = sensor->read();
    p->position.x = driftStep(p->position.x, g.y, kDriftGain, kDriftReachX, kDriftBandX);
    p->position.y = driftStep(p->position.y, -g.x, kDriftGain, kDriftReachY, kDriftBandY);
    if (auto s = weakShadow.lock()) s->position.x = p->position.x;
  };
  return root;
}

// One wiggling picture of 2e71d248: where it rests, its depth, scale and wiggle amounts.
struct wiggler {
  const char* name;
  bool onVideo;
  double x, y, z, scale;
  int amountX, amountY;
};
constexpr wiggler kWigglers[] = {
    {"Cloud.png", true, -35, -120, 100, 0.5, 10, 3},   {"Cloud.png", true, 85, -80, 250, 0.8, 10, 3},
    {"Cloud.png", true, -85, -80, 150, 0.7, 10, 3},    {"Character4.png", true, 150, 80, 130, 0.5, 0, 0},
    {"Character3.png", true, 80, 80, 130, 0.5, 0, 0},  {"Character2.png", true, -150, 80, 60, 0.5, 0, 0},
    {"Character1.png", true, -80, 60, 130, 0.5, 0, 0}, {"Character0.png", true, 0, 60, 150, 0.5, 0, 0},
    {"Logo.png", false, 0, -270, 0, 2, 20, 15},        {"DataText.png", false, 0, 100, 0, 1.5, 8, 5},
    {"PlayBtn.png", false, 0, 290, 0, 1.5, 5, 5},
};

// One leg of an endless wiggle on one axis (0: x, 1: y): from where it is to its base plus a
// whole number in -amount..amount, over 1000..1500 ms; its completion starts the next leg.
void wiggleLeg(const std::weak_ptr<object>& weak, int axis, double base, int amount) {
  auto node = weak.lock();
  if (!node) return;
  const double to = base + random::between(-amount, amount);
  const double ms = random::between(1000, 1500);
  tracked& field = axis == 0 ? node->position.x : node->position.y;
  node->anim.animate(
      *node, {.to = {{field, to}}, .time = ms, .ease = ease::inOutQuad, .onComplete = [weak, axis, base, amount] {
                wiggleLeg(weak, axis, base, amount);
              }});
}

constexpr double kVideoSide = 500;
constexpr double kVideoZ = 350, kNearestZ = 420, kFarthestZ = 280;
constexpr double kVideoMostX = 100;

// 2e71d248: the splash, the looping video with its pictures, the pictures over it.
std::shared_ptr<object> buildVideoDepth() {
  log("!!! NEW CONTENT");
  auto sensor = std::make_shared<adkit::shared_sensor>();
  sensor->start(sensors2::GYROSCOPE);
  auto root = object::create("tilt parallax");
  std::shared_ptr<quad> splash = root->add(picture("splash.jpg"));
  splash->size = size2{screenWidth, screenHeight};
  std::shared_ptr<video> clip = root->add(video::create("BeachBmoving.mp4"));
  clip->size = size2{kVideoSide, kVideoSide};
  clip->position.z = kVideoZ;
  if (clip->player) clip->player->setLooping(true);
  for (const wiggler& w : kWigglers) {
    object& parent = w.onVideo ? static_cast<object&>(*clip) : *root;
    std::shared_ptr<quad> node = parent.add(picture(w.name));
    node->position = vec3{w.x, w.y, w.z};
    node->scale.x = node->scale.y = w.scale;
    wiggleLeg(node, 0, w.x, w.amountX);
    wiggleLeg(node, 1, w.y, w.amountY);
  }
  root->step = [sensor, weakClip = std::weak_ptr<object>(clip)](double) {
    auto c = weakClip.lock();
    if (!c) return;
    const adkit::motion g = sensor->read();
    c->position.z = std::clamp(c->position.z + 2 * g.x, kFarthestZ, kNearestZ);
    c->position.x = std::clamp(c->position.x + 4 * g.y, -kVideoMostX, kVideoMostX);
  };
  return root;
}

}  // namespace

void registerTiltGyroAds() {
  adkit::registerAdTemplate(kDriftMd5, buildDrift);
  adkit::registerAdTemplate(kVideoDepthMd5, buildVideoDepth);
}

}  // namespace zt::tilt

// The panorama video ad (ads/panorama_video.h): the slider holding the movie, the front
// overlay, the pan in the root's per-frame hook and the movie's restart at its end.
// Application thread only.
#include "ads/panorama_video.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "framework/adkit/ad_file_names.h"
#include "framework/adkit/ad_sensor.h"
#include "framework/adkit/ad_templates.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/draw/image.h"
#include "framework/draw/video.h"

namespace zt::panorama {
namespace {

constexpr double kBand = 0.4;      // of the movie's width, either side of the centre
constexpr double kEdgeMargin = 1;  // units: at the band's edge itself the damping is 0
constexpr double kPanPerReading = 10;

struct pan_state {
  adkit::shared_sensor gyroscope;
  std::weak_ptr<object> slider;
  double movieWidth = 0;  // T, taken once at construction
};

std::shared_ptr<object> build() {
  auto state = std::make_shared<pan_state>();
  auto root = object::create("panorama");
  auto slider = root->add(object::create("slider"));
  std::shared_ptr<video> movie = slider->add(video::create("Beach.mp4"));
  const double s = screenHeight / kMovieHeightPx;
  movie->size = size2{kMovieWidthPx, kMovieHeightPx};
  movie->scale.x = s;
  movie->scale.y = s;
  state->movieWidth = kMovieWidthPx * s;
  state->slider = slider;
  if (movie->player) {
    host::VideoPlayer* player = movie->player.get();  // owned by the node, which outlives its callbacks
    player->onCompletion = [player] {
      log("on complete");
      player->seekTo(0);
      player->play();
    };
  }
  root->add(image::create(std::string(adkit::names::kPanoramaOverlay)));

  state->gyroscope.start(sensors2::GYROSCOPE);
  root->step = [state](double) {
    auto pan = state->slider.lock();
    if (!pan) return;
    pan->position.x = panned(pan->position.x, state->gyroscope.read().y, state->movieWidth);
  };
  return root;
}

}  // namespace

double bandLimit(double movieWidth) { return std::max(0.0, kBand * movieWidth - kEdgeMargin); }

double panned(double x, double y, double movieWidth) {
  if (!std::isfinite(x) || !(movieWidth > 0) || !std::isfinite(movieWidth)) return 0;
  const double damping = 0.8 - std::abs(x) / (movieWidth / 2);
  const double next = x + kPanPerReading * y * damping;
  if (!std::isfinite(next)) return x;
  // One glitch reading could jump the pan out of the band, where the damping turns negative
  // and a turn back would push it further out for good.
  const double limit = bandLimit(movieWidth);
  return std::clamp(next, -limit, limit);
}

void registerPanoramaAds() { adkit::registerAdTemplate(kPanoramaMd5, build); }

}  // namespace zt::panorama

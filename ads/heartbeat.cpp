// The heartbeat ad (ads/heartbeat.h): the stretched backdrop, the product at scale 0.7 and its
// beat, `heart`, a member of the root started in the build; `animTime` finite and not negative.
// Application thread only.
#include "ads/heartbeat.h"

#include <memory>
#include <string>

#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/pulse.h"
#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"

namespace zt::heartbeat {
namespace {

constexpr double kRestScale = 0.7;
constexpr double kPeakScale = 0.85;

class beating_product : public object {
 public:
  beating_product() : object("heartbeat product") {}

  std::shared_ptr<object> product;
  double animTime = 200;

  // The beat: the peak after 1000 ms, rest, peak, rest, each leg `animTime`, then again.
  void heart() { adkit::startPulse(product, adkit::pulse_plan::heartbeat(kRestScale, kPeakScale, animTime)); }
};

std::shared_ptr<object> buildHeartbeat() {
  const adkit::ad_params p =
      adkit::ad_params::read(std::string("ads/") + kHeartbeatMd5, adkit::param_file::settingsValues);
  auto root = make<beating_product>();
  std::shared_ptr<object> bg = root->add(std::shared_ptr<object>(adkit::parameterPicture(p.picture("bg", "bg.jpg"))));
  bg->size = {screenWidth, screenHeight};
  root->product = root->add(std::shared_ptr<object>(adkit::parameterPicture(p.picture("object", "object.png"))));
  root->product->scale = {kRestScale, kRestScale, 1};
  // Finite and not negative; a long beat (above 250 ms a leg) stays allowed.
  root->animTime = p.durationMs("animTime", 200);
  root->heart();
  root->preDraw = [](double) { requestRepaint(); };  // it moves by itself
  return root;
}

}  // namespace

void registerHeartbeatAd() { adkit::registerAdTemplate(kHeartbeatMd5, buildHeartbeat); }

}  // namespace zt::heartbeat

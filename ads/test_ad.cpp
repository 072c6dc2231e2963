#include "ads/test_ad.h"

#include "framework/adkit/ad_templates.h"
#include "framework/core/log.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/storage/jsonfile.h"

namespace zt {
namespace {

// The ad root: a background of the parameter file's "background" grey (0..1, default
// 0.5) and, above it, the picture named by "picture" (default "ad.png").
std::shared_ptr<object> buildTestAd() {
  JsonDocument parameters = jsonfile::open("settings.json");
  const double grey = jsonv::number(parameters.json, "background", 0.5);
  const std::string picture = jsonv::text(parameters.json, "picture", "ad.png");
  auto root = object::create("test ad");
  root->add(rectangle::create(-1, -1, {grey, grey, grey}));
  root->add(image::create(picture));
  root->postDeactivate = [] { log("test ad: postDeactivate"); };
  root->unload = [] { log("test ad: unload"); };
  return root;
}

}  // namespace

void registerTestAd() { adkit::registerAdTemplate(kTestAdMd5, buildTestAd); }

}  // namespace zt

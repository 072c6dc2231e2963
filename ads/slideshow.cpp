// The six drifting slideshow templates (ads/slideshow.h): each member's parameters, pictures and
// node tree, built while its package is open, and its loops started (ads/slideshow_loops.h).
// Application thread only.
#include "ads/slideshow.h"

#include <memory>
#include <optional>
#include <string>

#include "ads/slideshow_loops.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/widgets/button.h"

namespace zt::slides {
namespace {

constexpr int kMostBackdrops = 15;
constexpr double kMostOffset = 2000;
constexpr double kTitleDelayMs = 1000;
constexpr double kTitleZoomMs = 10000;

std::string templateName(const char* md5) { return std::string("ads/") + md5; }
std::string backdropName(int k) { return "bg_" + std::to_string(k) + ".jpg"; }

std::shared_ptr<object> picture(object& parent, const std::optional<std::string>& name, double x = 0, double y = 0) {
  std::shared_ptr<object> node = parent.add(std::shared_ptr<object>(adkit::parameterPicture(name)));
  node->position = {x, y};
  return node;
}

// The ad moves by itself, so each frame it is drawn asks for the next.
std::shared_ptr<object> repainting(std::shared_ptr<object> root) {
  root->preDraw = [](double) { requestRepaint(); };
  return root;
}

// The root and its "parallax container", which holds everything else.
struct slide_tree {
  std::shared_ptr<object> root = repainting(object::create("slideshow"));
  std::shared_ptr<object> content = root->add(object::create("parallax container"));
  std::shared_ptr<object> backdrops = content->add(object::create("background container"));
};

// The reference member: up to 15 backdrops (`images`, clamped to 0..15 and to the `bg` keys),
// the mask, the product at the centre and the logo at `logoy`; a change every `changeTime`.
std::shared_ptr<object> buildReference() {
  const adkit::ad_params p = adkit::ad_params::read(templateName(kReferenceMd5), adkit::param_file::settingsValues);
  slide_tree f;
  const int images = p.count("images", 3, {0, kMostBackdrops}, "bg");
  for (int k = 1; k <= images; ++k)
    picture(*f.backdrops, p.picture("bg" + std::to_string(k), backdropName(k)))->alpha = k == 1 ? 1 : 0;
  picture(*f.content, p.picture("mask", "mask.png"));
  picture(*f.content, p.picture("object", "object.png"));
  picture(*f.content, p.picture("logo", "logo.png"), 0, p.number("logoy", 360, -kMostOffset, kMostOffset));
  // A present file without `changeTime` gets the built-in pace: 0 would fade every frame.
  const double changeMs = p.durationMs("changeTime", 7000);
  startDrift(f.backdrops, drift_axis::x, 50, 7000);
  startCrossFade(f.root, f.backdrops, changeMs);
  return f.root;
}

// The two-backdrop members: backdrop 1 shown, backdrop 2 hidden, the mask, the product at
// (0, productY); a change every 10000 ms. `fixedBackdrops`: the backdrops are always
// "bg_1.jpg" and "bg_2.jpg", whatever the file says.
std::shared_ptr<object> buildPair(const char* md5, double productY, bool fixedBackdrops) {
  const adkit::ad_params p = adkit::ad_params::read(templateName(md5), adkit::param_file::settingsValues);
  slide_tree f;
  const auto backdrop = [&](int k) {
    return fixedBackdrops ? std::optional<std::string>(backdropName(k))
                          : p.picture("bg" + std::to_string(k), backdropName(k));
  };
  std::shared_ptr<object> first = picture(*f.backdrops, backdrop(1));
  std::shared_ptr<object> second = picture(*f.backdrops, backdrop(2));
  second->alpha = 0;
  picture(*f.content, p.picture("mask", "mask.png"));
  picture(*f.content, p.picture("object", "object.png"), 0, productY);
  startDrift(f.backdrops, drift_axis::x, 50, 10000);
  startPairFade(f.root, first, second, 10000);
  return f.root;
}

// Two backdrops (the second shown first) drifting 100 each way, two elements crossing, the
// logo, a title that zooms in once and a button that does nothing.
std::shared_ptr<object> buildClouds() {
  const adkit::ad_params p = adkit::ad_params::read(templateName(kCloudsMd5), adkit::param_file::settingsValues);
  slide_tree f;
  std::shared_ptr<object> first = picture(*f.backdrops, p.picture("bg1", "bg_1.jpg"));
  std::shared_ptr<object> second = picture(*f.backdrops, p.picture("bg2", "bg_2.jpg"));
  first->alpha = 0;
  const double half = screenWidth / 2;
  std::shared_ptr<object> element1 = picture(*f.content, p.picture("element1", "cloud_1.png"), -half);
  std::shared_ptr<object> element2 = picture(*f.content, p.picture("element2", "cloud_2.png"), half);
  picture(*f.content, p.picture("logo", "logo.png"), 0, p.number("logoy", 0, -kMostOffset, kMostOffset));
  std::shared_ptr<object> title =
      picture(*f.content, p.picture("text", "title.png"), 0, p.number("texty", -319, -kMostOffset, kMostOffset));
  title->alpha = 0;
  title->scale = {0, 0, 1};
  const std::optional<std::string> buttonName = p.picture("button", "www.png");
  std::shared_ptr<object> button =
      buttonName ? std::shared_ptr<object>(button::create(*buttonName)) : adkit::parameterPicture(std::nullopt);
  f.content->add(button)->position = {0, p.number("buttony", 300, -kMostOffset, kMostOffset)};
  title->anim.animate(*title, {.to = {{title->alpha, 1}, {title->scale.x, 1}, {title->scale.y, 1}},
                               .time = kTitleZoomMs,
                               .start = kTitleDelayMs,
                               .ease = ease::inOutQuad});
  startDrift(f.backdrops, drift_axis::x, 100, 15000);
  startPairFade(f.root, first, second, 15000);
  startCrossing(element1, element2, 15000);
  return f.root;
}

// One backdrop drifting 80 up and down under a front overlay, and two texts taking turns.
std::shared_ptr<object> buildSlidingText() {
  const adkit::ad_params p = adkit::ad_params::read(templateName(kSlidingTextMd5), adkit::param_file::settingsValues);
  slide_tree f;
  picture(*f.backdrops, p.picture("bg1", "bg_1.jpg"));
  picture(*f.content, p.picture("bgfront", "bg_front.png"));
  std::shared_ptr<object> texts = f.content->add(object::create("Texts"));
  std::shared_ptr<object> text1 = picture(*texts, p.picture("object1", "object_1.png"));
  std::shared_ptr<object> text2 = picture(*texts, p.picture("object2", "object_2.png"), screenWidth);
  startDrift(f.backdrops, drift_axis::y, 80, 10000);
  startTextSlide(text1, text2);
  return f.root;
}

}  // namespace

void registerSlideshowAds() {
  adkit::registerAdTemplate(kReferenceMd5, buildReference);
  adkit::registerAdTemplate(kPairMd5, [] { return buildPair(kPairMd5, 0, false); });
  adkit::registerAdTemplate(kPairLowMd5, [] { return buildPair(kPairLowMd5, 30, false); });
  adkit::registerAdTemplate(kPairFixedMd5, [] { return buildPair(kPairFixedMd5, 30, true); });
  adkit::registerAdTemplate(kCloudsMd5, buildClouds);
  adkit::registerAdTemplate(kSlidingTextMd5, buildSlidingText);
}

}  // namespace zt::slides

// The snow card and the blackboard (ads/scratch_card.h), the shared scratch card parts and
// the registration of the three templates. Application thread only.
#include "ads/scratch_card.h"

#include "ads/scratch_card_parts.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/mask_shader.h"
#include "framework/adkit/pointer_steal.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/button.h"
#include "framework/widgets/focusable.h"
#include "platform/platform.h"

namespace zt::scratch {

scratch_root::scratch_root() : object("scratchcard") {
  // The canvases and brushes are not in the tree: nothing else would free them.
  unload = [this] { releaseOwned(); };
}

void scratch_root::releaseOwned() {
  for (scratch_layer& layer : layers)
    if (layer.canvas) layer.canvas->release();
  for (const auto& brush : brushes)
    if (brush) brush->unload();
}

std::string templateName(const char* md5) { return std::string("ads/") + md5; }

std::shared_ptr<adkit::mask_canvas> buildCanvas(const std::string& label, double x, double y, size2& maskSize) {
  auto canvas = adkit::mask_canvas::create(label);
  std::shared_ptr<quad> mask = image::create("mask.jpg");
  mask->position = vec3{x, y, 0};
  maskSize = mask->size.value();
  canvas->fill({rectangle::create(canvas->width(), canvas->height(), {0, 0, 0}), mask});
  // After the fill, so that the fill itself started from a cleared canvas.
  canvas->keepContents();
  return canvas;
}

std::shared_ptr<quad> maskedMaterial(const std::string& name, const adkit::mask_canvas& canvas) {
  std::shared_ptr<quad> material = image::create(name);
  if (!adkit::installCanvasMask(*material, canvas.textureSource())) return nullptr;
  return material;
}

std::shared_ptr<quad> loadBrush(const std::string& name) { return image::create(name); }

void stampFrame(adkit::stroke_brush& strokes, adkit::mask_canvas& canvas, const quad& brush, double dtMs) {
  if (strokes.empty()) return;
  const double now = host::nowMs();
  if (!brush.texture_id) {
    strokes.ageOut(now);
    return;
  }
  strokes.stampInto(canvas, brush, now, dtMs);
}

void stampFrame(scratch_layer& layer, const quad& brush, double dtMs) {
  stampFrame(layer.strokes, *layer.canvas, brush, dtMs);
}

adkit::brush_laws hardBrush(double meltTimeMs) {
  return {.meltTimeMs = meltTimeMs,
          .birthAlpha = 1,
          .fades = false,
          .baseScale = 1,
          .growth = 0,
          .turn = adkit::stamp_turn::none,
          .pullsTowardNext = true};
}

bool crossFadeAccepted(double ownInactiveAlpha, double otherActiveAlpha) {
  return ownInactiveAlpha > 0 && otherActiveAlpha > 0;
}

namespace {

adkit::brush_laws blackboardLaws() {
  adkit::brush_laws laws = adkit::snowBrush();
  laws.growth = 1.0575;
  return laws;
}

// A tool button of the blackboard at (x, y): a press takes the rest of the gesture (the
// drag that follows the press still reaches the material: one stroke at the press point),
// its click selects `tool`.
void addTool(scratch_root& root, const char* picture, double x, double y, size_t tool, const char* line) {
  std::shared_ptr<focusable> b = button::create(picture);
  b->position = vec3{x, y, 0};
  focusable* self = b.get();
  b->focus = [self](double, double) { scene::instance().stealPointers(*self); };
  scratch_root* owner = &root;
  b->click = [owner, tool, line](double, double) {
    owner->tool = tool;
    log(line);
  };
  root.add(b);
}

// The snow card (`gated`: strokes only from a gesture begun in the press area) and the
// blackboard (no gate, chalk and sponge).
std::shared_ptr<object> buildPainted(const char* md5, bool blackboard) {
  const adkit::ad_params p = adkit::ad_params::read(templateName(md5), adkit::param_file::settingsValues);
  const std::optional<std::string> bgimage = p.picture("bgimage", "background.jpg");
  const double x = p.number("xoffset", -1, -kMostOffset, kMostOffset);
  const double y = p.number("yoffset", -92, -kMostOffset, kMostOffset);

  auto root = scratch_root::create();
  scratch_root* owner = root.get();
  std::shared_ptr<quad> background = root->add(adkit::parameterPicture(bgimage));
  size2 maskSize;
  auto canvas = buildCanvas("material mask", x, y, maskSize);
  auto clickarea = focusable::create("clickarea");
  clickarea->size = maskSize;
  clickarea->position = vec3{x, y, 0};
  background->add(clickarea);

  std::shared_ptr<quad> material = maskedMaterial("snow.jpg", *canvas);
  if (!material) return nullptr;
  root->add(material);
  root->layers.emplace_back(canvas, blackboard ? blackboardLaws() : adkit::snowBrush());
  root->brushes.push_back(loadBrush("brush.png"));

  if (blackboard) {
    root->brushes.push_back(loadBrush("sponge.png"));
    const double toolY = screenHeight / 2 - screenWidth / 6;
    addTool(*root, "blackboard_chalk.png", -screenWidth / 4, toolY, 0, "chalk");
    addTool(*root, "blackboard_sponge.png", screenWidth / 4, toolY, 1, "sponge");
  } else {
    clickarea->focus = [owner](double, double) { scene::instance().stealPointers(*owner); };
  }

  material->relativeDrag = [owner, gated = !blackboard](double px, double py) {
    if (gated && !adkit::isPointerStealer(*owner)) return false;
    owner->layers.front().strokes.add(px, py, host::nowMs());
    return false;
  };
  material->step = [owner](double dtMs) { stampFrame(owner->layers.front(), *owner->brushes.at(owner->tool), dtMs); };
  return root;
}

}  // namespace

void registerScratchCardAds() {
  adkit::registerAdTemplate(kSnowMd5, [] { return buildPainted(kSnowMd5, false); });
  adkit::registerAdTemplate(kBlackboardMd5, [] { return buildPainted(kBlackboardMd5, true); });
  adkit::registerAdTemplate(kTwoLayerMd5, buildTwoLayer);
}

}  // namespace zt::scratch

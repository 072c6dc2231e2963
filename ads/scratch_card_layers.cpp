// The two-layer scratch card (ads/scratch_card.h): a background, a lower material through
// the razor canvas and an upper one through the foam canvas, wiped with the foam tool first
// and then with the razor, which stamps along the finger's way; two tool groups cross-fade
// to switch. Application thread only.
#include <string>

#include "ads/scratch_card.h"
#include "ads/scratch_card_parts.h"
#include "framework/adkit/ad_file_names.h"
#include "framework/adkit/ad_params.h"
#include "framework/core/globals.h"
#include "framework/draw/image.h"
#include "framework/widgets/button.h"
#include "platform/platform.h"

namespace zt::scratch {
namespace {

constexpr double kMeltMs = 800;
constexpr double kFadeMs = 400;
constexpr double kGroupX = 60, kGroupAboveBottom = 84, kInactiveBelow = 60;

adkit::brush_laws foamLaws() { return hardBrush(kMeltMs); }
adkit::brush_laws razorLaws() { return {kMeltMs, 1, false, 1.3, 0, adkit::stamp_turn::stroke, true}; }

// A tool group: its inactive picture 60 below the centre, its active one at the centre.
struct tool_group {
  std::shared_ptr<object> group;
  std::shared_ptr<focusable> inactive, active;
};

tool_group makeGroup(const char* label, double x, const std::string& inactive, const std::string& active,
                     bool selected) {
  tool_group t;
  t.group = object::create(label);
  t.group->position = vec3{x, screenHeight / 2 - kGroupAboveBottom, 0};
  t.inactive = button::create(inactive);
  t.inactive->position = vec3{0, kInactiveBelow, 0};
  t.inactive->alpha = selected ? 0 : 1;
  t.active = button::create(active);
  t.active->alpha = selected ? 1 : 0;
  t.group->add(t.inactive);
  t.group->add(t.active);
  return t;
}

void fade(object& node, double to) {
  node.anim.animate(node, {.to = {{node.alpha, to}}, .time = kFadeMs, .ease = ease::inOutQuad});
}

// A tap on `chosen`'s inactive picture: the cross-fade to it, unless it is not shown or the
// other tool's active picture is not (see crossFadeAccepted).
void wireSwitch(scratch_root& root, const tool_group& chosen, const tool_group& other, bool foam) {
  scratch_root* owner = &root;
  focusable* chosenInactive = chosen.inactive.get();
  focusable* chosenActive = chosen.active.get();
  focusable* otherInactive = other.inactive.get();
  focusable* otherActive = other.active.get();
  chosen.inactive->click = [=](double, double) {
    if (!crossFadeAccepted(chosenInactive->alpha, otherActive->alpha)) return;
    fade(*chosenInactive, 0);
    fade(*chosenActive, 1);
    fade(*otherActive, 0);
    fade(*otherInactive, 1);
    owner->foamed = foam;
  };
}

}  // namespace

std::shared_ptr<object> buildTwoLayer() {
  const adkit::ad_params p = adkit::ad_params::read(templateName(kTwoLayerMd5), adkit::param_file::settingsValues);
  const double x = p.number("xoffset", -1, -kMostOffset, kMostOffset);
  const double y = p.number("yoffset", -92, -kMostOffset, kMostOffset);

  auto root = scratch_root::create();
  scratch_root* owner = root.get();
  root->add(image::create("bg_1.jpg"));
  size2 maskSize;
  auto razorCanvas = buildCanvas("razor mask", x, y, maskSize);
  auto foamCanvas = buildCanvas("foam mask", x, y, maskSize);
  std::shared_ptr<quad> lower = maskedMaterial("bg_2.jpg", *razorCanvas);
  std::shared_ptr<quad> upper = maskedMaterial("bg_3.jpg", *foamCanvas);
  if (!lower || !upper) return nullptr;
  root->add(lower);
  root->add(upper);
  root->layers.emplace_back(foamCanvas, foamLaws());
  root->layers.emplace_back(razorCanvas, razorLaws());
  root->brushes.push_back(loadBrush("brush.png"));
  root->brushes.push_back(loadBrush("brush2.png"));

  const tool_group razor =
      makeGroup("razor", -kGroupX, std::string(adkit::names::kRazor), std::string(adkit::names::kRazorActive), false);
  const tool_group foam = makeGroup("foam", kGroupX, "foam.png", "foam_active.png", true);
  root->add(razor.group);
  root->add(foam.group);
  wireSwitch(*root, razor, foam, false);
  wireSwitch(*root, foam, razor, true);

  upper->relativeDrag = [owner](double px, double py) {
    if (owner->foamed) owner->layers[kFoam].strokes.add(px, py, host::nowMs());
    return false;
  };
  lower->relativePress = [owner](double px, double py) {
    if (!owner->foamed) owner->layers[kRazor].strokes.setPressPoint(px, py);
    return false;
  };
  lower->relativeDrag = [owner](double px, double py) {
    if (!owner->foamed) owner->layers[kRazor].strokes.addAlong(px, py, host::nowMs());
    return false;
  };
  // Only the current tool's canvas is stamped; the other's strokes wait for their mode.
  root->step = [owner](double dtMs) {
    const size_t layer = owner->foamed ? kFoam : kRazor;
    stampFrame(owner->layers[layer], *owner->brushes[layer], dtMs);
  };
  return root;
}

}  // namespace zt::scratch

/*
 * Draws a node through one or two mask textures by handing installCustomQuad a shared program slot
 * and the sources of those textures. Each install function lists its sources in the order of its
 * slot's samplers after u_texture, so the first lands on unit 1 and the second on unit 2. A slot
 * is made at first use and holds just a recipe until its program is asked for.
 */
#include "framework/adkit/mask_shader.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace zt::adkit {
namespace {

// One slot per variant for the application's life, shared by every masked node.
std::shared_ptr<quad_program_slot> slotFor(const char* family, const char* vertex, const char* fragment, bool canvas) {
  // The position in this list is the texture unit, so u_canvas_texture has to come last to be unit
  // 2.
  std::vector<std::string> samplers = {"u_texture", "u_mask_texture"};
  if (canvas) samplers.push_back("u_canvas_texture");
  return std::make_shared<quad_program_slot>(quad_program_recipe{family, vertex, fragment, samplers, {}});
}

const std::shared_ptr<quad_program_slot>& canvasSlot() {
  static const auto slot = slotFor("mask shader canvas", "mask_quad.vert", "mask_canvas.frag", false);
  return slot;
}
const std::shared_ptr<quad_program_slot>& cacheSlot() {
  static const auto slot = slotFor("mask shader cache", "mask_quad_flipped.vert", "mask_cache.frag", false);
  return slot;
}
const std::shared_ptr<quad_program_slot>& fadingTextSlot() {
  static const auto slot = slotFor("mask shader fading text", "mask_quad_flipped.vert", "mask_fading_text.frag", false);
  return slot;
}
const std::shared_ptr<quad_program_slot>& doubleSlot() {
  static const auto slot = slotFor("mask shader double", "mask_quad.vert", "mask_double.frag", true);
  return slot;
}

}  // namespace

bool installCanvasMask(quad& picture, texture_source canvas) {
  return installCustomQuad(picture, canvasSlot(), {std::move(canvas)});
}

bool installPictureMaskOverCache(quad& cache, texture_source maskPicture) {
  return installCustomQuad(cache, cacheSlot(), {std::move(maskPicture)});
}

bool installFadingTextMask(quad& textField, texture_source maskPicture) {
  return installCustomQuad(textField, fadingTextSlot(), {std::move(maskPicture)});
}

// Both ramps meet the plateau at 1: v = 0.95 gives 0.5 and v = 0.5 gives 0.5. Outside 0.45 to 1
// they go negative (v = 0.3 gives -1.5), which the final max turns into 0.
double fadingTextFade(double v) {
  double fade = 1;
  if (v >= 0.9)
    fade = 10 - 10 * v;
  else if (v <= 0.55)
    fade = (v - 0.45) * 10;
  return std::max(fade, 0.0);
}

bool installDoubleMask(quad& prize, texture_source matte, texture_source canvas) {
  return installCustomQuad(prize, doubleSlot(), {std::move(matte), std::move(canvas)});
}

}  // namespace zt::adkit

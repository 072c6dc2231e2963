/*
 * Draws a tinted sprite as a node that takes pointer focus. The factory decodes the bitmap and
 * hands it to the constructor, which uploads the texture, settles the colour, adds the shadow
 * children and installs the preDraw hook that paints the node. The shader program sits in a static
 * slot shared by all instances. `texture_` owns the GL object while `texture_id` is what the draw
 * hook tests, so unload clears both and the node then skips its own painting.
 */
#include "framework/widgets/circle.h"

#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "platform/platform.h"

namespace zt {
namespace {

const picture_program& program() {
  static ProgramSlot<picture_program> slot([] {
    // The order of these names fixes the indexes preDraw uses in `p.extra`: 0 red, 1 green, 2
    // blue.
    return buildPictureProgram("circle", "circle.vert", "circle.frag", {"u_red", "u_green", "u_blue"});
  });
  return slot.get();
}

}  // namespace

std::shared_ptr<quad> circle::create(double width, double height, const colour_arg& colour, bool shadow) {
  return create("circle " + numberText(width) + "x" + numberText(height), width, height, colour, shadow, false);
}

std::shared_ptr<quad> circle::create(const std::string& identifierText, double width, double height,
                                     const colour_arg& colour, bool shadow, bool innershadow) {
  program();
  checkGlError("circle 1");
  // Always the application's own sprite, never the ad package or the documents folder.
  std::optional<host::Bitmap> bitmap = host::platform().bitmaps->decodeResource("circle.png");
  checkGlError("circle 2");
  if (!bitmap) {
    log("ERROR: image could not be loaded: ", identifierText);
    // The result here is not a circle, which is why the factory returns a plain quad; a caller
    // that casts must allow for it.
    return picturePlaceholder(width, height);
  }
  return make<circle>(identifierText, *bitmap, width, height, colour, shadow, innershadow);
}

circle::circle(const std::string& identifierText, const host::Bitmap& bitmap, double width, double height,
               const colour_arg& colour, bool shadow, bool innershadow)
    : focusable("image(" + identifierText + ")") {
  unload = [this] {
    texture_.reset();
    texture_id = 0;
  };
  glProgram = &program().record;
  if (const Colour* record = std::get_if<Colour>(&colour)) {
    color = *record;
  } else if (const std::string* text = std::get_if<std::string>(&colour)) {
    // Text that does not parse ends in the same grey as no colour at all.
    color = parseColour(*text).value_or(Colour{0.3, 0.3, 0.3});
  } else {
    color = {0.3, 0.3, 0.3};
  }
  blend = true;
  texture_ = createTexture(bitmap, identifier);
  texture_id = texture_;
  checkGlError("circle 3");
  setPictureTextureParameters(texture_id);
  checkGlError("circle 4");
  size = size2{width, height};
  checkGlError("circle 5");
  // The children follow the picture source order, so inside an ad they come from its package.
  if (shadow) {
    auto s = add(image::create("circle_shadow.png"));
    s->size = size2{1.25 * width, 1.25 * height};
    // Offsets are fractions of the width, so they scale with the sprite: a width of 256 gives 42 *
    // 256 / 512 = 21.
    s->position = vec3{0, 42 * width / 512, 0};
  }
  if (innershadow) {
    auto s = add(image::create("circle_innershadow.png"));
    s->size = size2{width, 1.025390625 * height};
    s->position = vec3{0, 6.5 * width / 512, 0};
  }
  // The colour is read at each draw, so changing `color` later needs no rebuild.
  preDraw = [this](double) {
    const picture_program& p = program();
    if (!p.record.program || !texture_id) return;
    beginPictureDraw(p, texture_id, absolutealpha());
    glUniform1f(p.extra[0], static_cast<float>(color.red));
    glUniform1f(p.extra[1], static_cast<float>(color.green));
    glUniform1f(p.extra[2], static_cast<float>(color.blue));
    finishPictureDraw(p, *this);
  };
}

}  // namespace zt

/*
 * Turns a picture source into a quad node that owns one GL texture. The static create builds the
 * program, loads the bitmap and checks its sides before the constructor runs, so the constructor
 * can use the bitmap without testing for it. The constructor uploads the bitmap and installs the
 * unload and preDraw hooks. They meet in texture_id: unload zeroes it, and preDraw then returns
 * before drawing.
 */
#include "framework/draw/image.h"

#include "framework/core/draw_path.h"
#include "framework/core/gl_state.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/rectangle.h"
#include "platform/printable.h"

namespace zt {
namespace {

// Built when the class is first used in a GL context.
const picture_program& program() {
  static ProgramSlot<picture_program> slot([] { return buildPictureProgram("image", "image.vert", "image.frag", {}); });
  return slot.get();
}

}  // namespace

std::shared_ptr<quad> image::create(const picture_source& source) {
  program();
  checkGlError("image 1");
  loaded_picture picture = loadPicture(source, "image");
  checkGlError("image 2");
  if (!picture.bitmap) {
    log("ERROR: image could not be loaded: ", host::printableName(source.text()));
    return picturePlaceholder(screenWidth, screenHeight);
  }
  const host::Bitmap& b = *picture.bitmap;
  // One side over the limit is enough: 2000x2000 passes, 2001x10 gives the placeholder. The test
  // comes before any upload, so a refused bitmap makes no texture.
  if (b.width > kMaxSidePx || b.height > kMaxSidePx) {
    log("ERROR: image bitmap larger than allowed: ", b.width, "x", b.height);
    return picturePlaceholder(screenWidth, screenHeight);
  }
  return make<image>(picture, source.text());
}

image::image(const loaded_picture& picture, const std::string& sourceText) : quad("image(" + sourceText + ")") {
  unload = [this] {
    texture_.reset();
    texture_id = 0;
  };
  glProgram = &program().record;
  drawsOnlyItself = true;
  identifier = picture.identifier;
  opaque_ = whollyOpaque(*picture.bitmap);
  texture_ = createTexture(*picture.bitmap, identifier);
  texture_id = texture_;
  checkGlError("image 3");
  setPictureTextureParameters(texture_id);
  checkGlError("image 4");
  size = size2{static_cast<double>(picture.bitmap->width), static_cast<double>(picture.bitmap->height)};
  checkGlError("image 5");
  preDraw = [this](double) {
    const picture_program& p = program();
    if (!p.record.program || !texture_id) return;
    const double a = absolutealpha();
    // Blending an opaque texel at full alpha gives the texel itself.
    if (opaque_ && a == 1 && draw_path::enabled()) {
      gl_state::setEnabled(GL_BLEND, false);
      ++draw_path::stats().opaqueUnblended;
    }
    beginPictureDraw(p, texture_id, a);
    finishPictureDraw(p, *this);
  };
}

// Speaks for the pixels, not the blend state: draw_path::enabled() is not asked here, though
// preDraw needs it before it turns blending off.
bool image::drawsOpaque() const { return opaque_ && texture_id && absolutealpha() == 1; }

}  // namespace zt

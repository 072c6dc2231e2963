/*
 * Draws a picture through a shader that receives a crop window as four uniforms, while the quad
 * keeps the whole bitmap's size. The static create loads the bitmap, or returns a placeholder of
 * the window's size when there is none. The constructor uploads the texture and turns the window
 * from pixels into fractions of the bitmap. The preDraw hook and appendDrawInputs both read those
 * fractions, so a new crop value has to be added to both.
 */
#include "framework/draw/image_cropped.h"

#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/rectangle.h"
#include "platform/printable.h"

namespace zt {
namespace {

const picture_program& program() {
  static ProgramSlot<picture_program> slot([] {
    // The order of these names fixes the indices into p.extra in preDraw: extra[0] is u_cropwidth,
    // extra[3] is u_cropoffsety.
    return buildPictureProgram("image_cropped", "image_cropped.vert", "image_cropped.frag",
                               {"u_cropwidth", "u_cropheight", "u_cropoffsetx", "u_cropoffsety"});
  });
  return slot.get();
}

}  // namespace

std::shared_ptr<quad> image_cropped::create(const picture_source& source, double windowWidth, double windowHeight,
                                            double offsety) {
  program();
  checkGlError("image_cropped 1");
  loaded_picture picture = loadPicture(source, "image_cropped");
  checkGlError("image_cropped 2");
  if (!picture.bitmap) {
    log("ERROR: image could not be loaded: ", host::printableName(source.text()));
    return picturePlaceholder(windowWidth, windowHeight);
  }
  return make<image_cropped>(picture, source.text(), windowWidth, windowHeight, offsety);
}

image_cropped::image_cropped(const loaded_picture& picture, const std::string& sourceText, double windowWidth,
                             double windowHeight, double offsety)
    : quad("image_cropped(" + sourceText + ")") {
  unload = [this] {
    texture_.reset();
    texture_id = 0;
  };
  glProgram = &program().record;
  identifier = picture.identifier;
  const host::Bitmap& b = *picture.bitmap;
  texture_ = createTexture(b, identifier);
  texture_id = texture_;
  checkGlError("image_cropped 3");
  setPictureTextureParameters(texture_id);
  checkGlError("image_cropped 4");
  size = size2{static_cast<double>(b.width), static_cast<double>(b.height)};
  checkGlError("image_cropped 5");
  // Pixels become fractions here: a 100x50 window with offsety 20 on a 400x200 bitmap gives 0.25,
  // 0.25, 0 and 0.1.
  cropwidth = windowWidth / b.width;
  cropheight = windowHeight / b.height;
  cropoffsetx = 0;
  cropoffsety = offsety / b.height;
  drawsOnlyItself = true;
  preDraw = [this](double) {
    const picture_program& p = program();
    if (!p.record.program || !texture_id) return;
    beginPictureDraw(p, texture_id, absolutealpha());
    // Read at draw time, so a change to the public crop fields after creation shows in the next
    // draw.
    glUniform1f(p.extra[0], static_cast<float>(cropwidth));
    glUniform1f(p.extra[1], static_cast<float>(cropheight));
    glUniform1f(p.extra[2], static_cast<float>(cropoffsetx));
    glUniform1f(p.extra[3], static_cast<float>(cropoffsety));
    finishPictureDraw(p, *this);
  };
}

void image_cropped::appendDrawInputs(std::vector<float>& out) const {
  for (double v : {cropwidth, cropheight, cropoffsetx, cropoffsety}) out.push_back(static_cast<float>(v));
}

}  // namespace zt

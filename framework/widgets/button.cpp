// The pressable pictures (see button.h): loading through the shared picture source order,
// each class's program, drawing, and the inert placeholder of a failed load. The press
// cycle is focusable's. Application thread, with the GL context current.
#include "framework/widgets/button.h"

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/rectangle.h"

namespace zt {
namespace {

// Each class's own program, from the shader texts of its picture twin; built when the
// class is first used in a GL context.
const picture_program& buttonProgram() {
  static ProgramSlot<picture_program> slot(
      [] { return buildPictureProgram("button", "image.vert", "image.frag", {}); });
  return slot.get();
}
const picture_program& refProgram() {
  static ProgramSlot<picture_program> slot(
      [] { return buildPictureProgram("button_ref", "image_ref.vert", "image_ref.frag", {"u_blackness"}); });
  return slot.get();
}

// The failure placeholder: the grey screen-sized rectangle, held by a focusable that
// reacts to nothing, so that callers may set hooks on whatever `create` returned.
class inert_placeholder : public focusable {
 public:
  inert_placeholder() : focusable("button placeholder") {
    auto face = add(picturePlaceholder(screenWidth, screenHeight));
    identifier = face->identifier;
    size = size2{screenWidth, screenHeight};
    relativePress = nullptr;
    relativeDrag = nullptr;
    relativeRelease = nullptr;
    pointerReset = [] {};
  }
};

}  // namespace

std::shared_ptr<focusable> button::create(const picture_source& source) {
  buttonProgram();
  checkGlError("button 1");
  loaded_picture picture = loadPicture(source, "button", false);
  checkGlError("button 2");
  if (!picture.bitmap) {
    log("ERROR: button image could not be loaded: ", source.text());
    return make<inert_placeholder>();
  }
  return make<button>(picture, source.text());
}

button::button(const loaded_picture& picture, const std::string& sourceText) : focusable("button(" + sourceText + ")") {
  unload = [this] {
    texture_.reset();
    texture_id = 0;
  };
  glProgram = &buttonProgram().record;
  texture_ = createTexture(*picture.bitmap, identifier);
  texture_id = texture_;
  checkGlError("button 3");
  setPictureTextureParameters(texture_id);
  checkGlError("button 4");
  size = size2{static_cast<double>(picture.bitmap->width), static_cast<double>(picture.bitmap->height)};
  checkGlError("button 5");
  drawsOnlyItself = true;  // draws the picture alone
  preDraw = [this](double) {
    const picture_program& p = buttonProgram();
    if (!p.record.program || !texture_id) return;
    beginPictureDraw(p, texture_id, absolutealpha());
    finishPictureDraw(p, *this);
  };
}

button_ref::button_ref(const quad& source) : focusable("image_reference(" + source.identifier + ")") {
  const picture_program& program = refProgram();
  checkGlError("image_ref 1");
  glProgram = &program.record;
  texture_id = source.texture_id;
  shared_ = TextureRef(texture_id);
  size = size2{source.size.width, source.size.height};
  checkGlError("image_ref 2");
  if (texture_id) setPictureTextureParameters(texture_id);
  checkGlError("image_ref 3");
  drawsOnlyItself = true;  // draws the picture alone
  preDraw = [this](double) {
    const picture_program& p = refProgram();
    if (!p.record.program || !texture_id) return;
    // Its owner may have freed it; GL may have given the name to another picture since.
    if (!shared_.live(texture_id)) return;
    beginPictureDraw(p, texture_id, absolutealpha());
    glUniform1f(p.extra[0], static_cast<float>(blackness));
    finishPictureDraw(p, *this);
  };
  blackness = 1;
  checkGlError("image_ref 4");
}

}  // namespace zt

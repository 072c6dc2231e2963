/*
 * Draws another node's texture without owning it. The constructor picks one of two programs,
 * copies the source's texture name and size, and notes the name in a TextureRef. The preDraw hook
 * asks that TextureRef before it binds anything, and appendDrawInputs reports the same answer.
 */
#include "framework/draw/image_ref.h"

#include "framework/core/log.h"
#include "framework/core/scene.h"

namespace zt {
namespace {

const picture_program& refProgram() {
  static ProgramSlot<picture_program> slot(
      [] { return buildPictureProgram("image_ref", "image_ref.vert", "image_ref.frag", {"u_blackness"}); });
  return slot.get();
}
const picture_program& copyProgram() {
  static ProgramSlot<picture_program> slot(
      [] { return buildPictureProgram("image_copy", "image_copy.vert", "image_ref.frag", {"u_blackness"}); });
  return slot.get();
}

}  // namespace

image_ref::image_ref(const quad& source, bool copy)
    : quad(copy ? "image_reference(" + source.identifier + " [" + numberText(source.texture_id) + "])"
                : "image_reference(" + source.identifier + ")") {
  const picture_program& program = copy ? copyProgram() : refProgram();
  const char* family = copy ? "image_copy" : "image_ref";
  checkGlError((std::string(family) + " 1").c_str());
  glProgram = &program.record;
  texture_id = source.texture_id;
  shared_ = TextureRef(texture_id);
  size = size2{source.size.width, source.size.height};
  // Texture parameters belong to the texture object, so this also affects how the owner's own node
  // samples it.
  if (texture_id) setPictureTextureParameters(texture_id);
  checkGlError((std::string(family) + " 2").c_str());
  const picture_program* p = &program;
  drawsOnlyItself = true;
  preDraw = [this, p](double) {
    if (!p->record.program || !texture_id) return;
    if (!shared_.live(texture_id)) return;  // the owner has freed it
    beginPictureDraw(*p, texture_id, absolutealpha());
    glUniform1f(p->extra[0], static_cast<float>(blackness));
    finishPictureDraw(*p, *this);
  };
  blackness = 1;
}

void image_ref::appendDrawInputs(std::vector<float>& out) const {
  out.push_back(static_cast<float>(blackness));
  // The owner's freeing leaves this node's texture_id at its old number; the flag is what changes
  // in the inputs when the picture disappears.
  out.push_back(shared_.live(texture_id) ? 1.0f : 0.0f);
}

}  // namespace zt

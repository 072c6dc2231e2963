/*
 * Textures are made, registered and deleted through the scene, while buffers and framebuffers get
 * their names straight from GL.
 */
#include "framework/draw/gl_handles.h"

#include "framework/core/scene.h"

namespace zt {

void TextureKind::free(GLuint name) { scene::instance().deleteTexture(name); }

GlTexture createTexture(const host::Bitmap& bitmap, std::string identifier) {
  return GlTexture(scene::instance().createTexture(bitmap, std::move(identifier)));
}

GlTexture adoptTexture(GLuint name, std::string identifier) {
  if (name) scene::instance().registerTexture(name, std::move(identifier));
  return GlTexture(name);
}

GlBuffer generateBuffer() {
  GLuint name = 0;
  glGenBuffers(1, &name);
  return GlBuffer(name);
}

GlFramebuffer generateFramebuffer() {
  GLuint name = 0;
  glGenFramebuffers(1, &name);
  return GlFramebuffer(name);
}

void TextureRef::see(GLuint name) {
  seen_ = name;
  generation_ = scene::instance().textureGeneration(name);
}

bool TextureRef::live(GLuint name) {
  if (!name) return false;
  // A name other than the last one seen is recorded and counts as live. For the same name a
  // changed generation gives false, and keeps doing so until see() records it anew.
  if (name != seen_) {
    see(name);
    return true;
  }
  return scene::instance().textureGeneration(name) == generation_;
}

}  // namespace zt

// Owning handles for GL names (textures, framebuffers, buffers) and the sharer's view of
// a texture another node owns. A handle frees its name once: when it is reset, assigned
// over or destroyed; a moved-from handle holds nothing. Textures are freed through the
// director, so its registry, `printTextures` and the generation per name stay exact.
// Drawables keep handles as members and reset them in `unload` (see object_base.h).
// Application thread, with the GL context that made the name current.
#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <utility>

namespace zt {

namespace host {
struct Bitmap;
}

// ---- Owning handles ----

// `Kind::free(name)` gives a nonzero name back to GL.
template <typename Kind>
class GlHandle {
 public:
  GlHandle() = default;
  // Takes over `name` (0: nothing). For textures, one the director has registered.
  explicit GlHandle(GLuint name) noexcept : name_(name) {}
  GlHandle(GlHandle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    if (this != &other) {
      reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;
  // A handle of another kind would convert to its name and be owned twice.
  template <typename Other>
  GlHandle(const GlHandle<Other>&) = delete;
  ~GlHandle() { reset(); }

  // Frees the name it holds, if any, and holds nothing afterwards.
  void reset() noexcept {
    if (const GLuint name = std::exchange(name_, 0)) Kind::free(name);
  }

  // The name, 0 when empty; readable wherever a GLuint is (binding, comparing, logging).
  GLuint get() const noexcept { return name_; }
  operator GLuint() const noexcept { return name_; }  // NOLINT(google-explicit-constructor)

 private:
  GLuint name_ = 0;
};

struct TextureKind {
  static void free(GLuint name);  // through the director: deleteTexture
};
struct FramebufferKind {
  static void free(GLuint name) { glDeleteFramebuffers(1, &name); }
};
struct BufferKind {
  static void free(GLuint name) { glDeleteBuffers(1, &name); }
};

using GlTexture = GlHandle<TextureKind>;
using GlFramebuffer = GlHandle<FramebufferKind>;
using GlBuffer = GlHandle<BufferKind>;

// The director's shared texture creation (scene::createTexture), owned.
GlTexture createTexture(const host::Bitmap& bitmap, std::string identifier);
// Registers a texture the caller made (glGenTextures) with the director and owns it.
GlTexture adoptTexture(GLuint name, std::string identifier);
// A new buffer name (glGenBuffers), owned.
GlBuffer generateBuffer();
// A new framebuffer name (glGenFramebuffers), owned.
GlFramebuffer generateFramebuffer();

// ---- Sharing ----

// What a sharer (image_ref, button_ref) keeps of the texture it shows: the name it saw and
// the director's generation of that name at that moment. The owner's freeing moves the
// generation, so the sharer stops drawing even when GL has handed the name out again.
class TextureRef {
 public:
  TextureRef() = default;
  explicit TextureRef(GLuint name) { see(name); }

  // True when the sharer may draw `name`, its `texture_id` of this moment. A name other
  // than the one seen last is taken as live from now on (a caller assigned another loaded
  // picture); the same name stays live until its owner frees it. 0 is never live.
  bool live(GLuint name);

 private:
  void see(GLuint name);
  GLuint seen_ = 0;
  unsigned generation_ = 0;
};

}  // namespace zt

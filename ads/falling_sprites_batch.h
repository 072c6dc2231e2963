// The falling sprites' one draw call: every sprite of the container (texture-sharing copies
// of one picture, each turned in 3D) is drawn by its own node as before (stepped, tweened,
// its matrices updated), but instead of drawing it hands its four corners, placed in the
// camera's view, to the batch; the container's postDraw then draws them all at once, in
// the children's order, from both sides. Preallocated for the ad's sprite count: nothing is
// allocated per frame. Application thread, with the GL context current.
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/object.h"

namespace zt {
class quad;
}  // namespace zt

namespace zt::sprites {

class sprite_batch {
 public:
  explicit sprite_batch(int capacity);

  // Makes `container` start a batch before its children and draw it after them.
  static void attach(object& container, const std::shared_ptr<sprite_batch>& batch);
  // Makes `sprite` add itself to `batch` where it would have drawn.
  static void adopt(quad& sprite, const std::shared_ptr<sprite_batch>& batch);

  // Draw calls of the last frame (0 or 1) and the sprites in it.
  int lastDrawCalls() const { return calls_; }
  int lastSprites() const { return sprites_; }

 private:
  void append(const quad& sprite);
  void flush(const object& container);

  std::vector<float> vertices_;  // six corners a sprite of x, y, z, w, u, v, alpha
  size_t used_ = 0;
  GLuint texture_ = 0;
  int capacity_;
  int calls_ = 0, sprites_ = 0, pending_ = 0;
};

// The sprite container: a node that batches the sprites adopted into it.
class sprite_layer : public object {
 public:
  static std::shared_ptr<sprite_layer> create(std::string name, int capacity) {
    return make<sprite_layer>(std::move(name), capacity);
  }
  sprite_layer(std::string name, int capacity);

  // Adds `sprite` as the last child, drawn through the batch.
  void addSprite(const std::shared_ptr<quad>& sprite);
  const sprite_batch& batch() const { return *batch_; }

 private:
  std::shared_ptr<sprite_batch> batch_;
};

}  // namespace zt::sprites

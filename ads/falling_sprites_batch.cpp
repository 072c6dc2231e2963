// The falling sprites' batch (ads/falling_sprites_batch.h): each sprite's corners placed in
// the camera's view on the CPU, then one triangle list under the container's projection,
// through a program shared by every batch. Application thread, GL context current.
#include "ads/falling_sprites_batch.h"

#include <string>
#include <utility>

#include "framework/adkit/faded_program.h"
#include "framework/core/gl_state.h"
#include "framework/core/matrix2.h"
#include "framework/core/quad.h"
#include "framework/draw/effect_helper2.h"

namespace zt::sprites {
namespace {

constexpr int kFloats = 7;

struct batch_program : adkit::faded_program {
  GLint projection = -1, texture = -1;
};

batch_program buildProgram() {
  batch_program p;
  static_cast<adkit::faded_program&>(p) = adkit::loadFadedProgram(
      "sprite batch program", "ads/sprite_batch.vert", "ads/sprite_batch.frag", {"u_projection", "u_texture"});
  p.projection = p.record.handle("u_projection");
  p.texture = p.record.handle("u_texture");
  return p;
}

const batch_program& program() {
  static ProgramSlot<batch_program> slot(buildProgram);
  return slot.get();
}

// The unit quad's corners (x, y, u, v) as two triangles.
constexpr float kCorners[6][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {-1, 1, 0, 1},
                                  {-1, 1, 0, 1},  {1, -1, 1, 0}, {1, 1, 1, 1}};

}  // namespace

sprite_batch::sprite_batch(int capacity)
    : vertices_(static_cast<size_t>(capacity) * 6 * kFloats), capacity_(capacity) {}

void sprite_batch::attach(object& container, const std::shared_ptr<sprite_batch>& batch) {
  container.preDraw = [b = batch.get()](double) {
    b->used_ = 0;
    b->pending_ = 0;
    b->texture_ = 0;
  };
  const object* self = &container;
  container.postDraw = [b = batch.get(), self](double) { b->flush(*self); };
}

void sprite_batch::adopt(quad& sprite, const std::shared_ptr<sprite_batch>& batch) {
  const quad* self = &sprite;
  sprite.preDraw = [batch, self](double) { batch->append(*self); };
}

void sprite_batch::append(const quad& sprite) {
  if (!sprite.texture_id || pending_ >= capacity_) return;
  texture_ = sprite.texture_id;
  MatrixTable m = *sprite.viewMatrix;
  matrix2::mul(m, sprite.quadModelMatrix);
  const float alpha = static_cast<float>(sprite.absolutealpha());
  for (const auto& c : kCorners) {
    float* v = &vertices_[used_];
    for (int r = 0; r < 4; ++r) v[r] = static_cast<float>(m.cols[0][r] * c[0] + m.cols[1][r] * c[1] + m.cols[3][r]);
    v[4] = c[2];
    v[5] = c[3];
    v[6] = alpha;
    used_ += kFloats;
  }
  ++pending_;
}

void sprite_batch::flush(const object& container) {
  calls_ = 0;
  sprites_ = pending_;
  if (pending_ == 0 || !texture_) return;
  const batch_program& p = program();
  if (!p.record.program) return;
  gl_state::useProgram(p.record.program);
  gl_state::setEnabled(GL_CULL_FACE, false);  // drawn from both sides
  gl_state::setEnabled(GL_BLEND, true);
  gl_state::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glUniform1i(p.texture, 0);
  glUniformMatrix4fv(p.projection, 1, GL_FALSE, container.projectionMat4.data());
  // Four floats of position (x, y, z, w in the camera's view), then the texture coordinate and fade.
  adkit::drawFadedTriangles(p, vertices_.data(), kFloats - 3, pending_ * 6);
  calls_ = 1;
}

sprite_layer::sprite_layer(std::string name, int capacity)
    : object(std::move(name)), batch_(std::make_shared<sprite_batch>(capacity)) {
  sprite_batch::attach(*this, batch_);
}

void sprite_layer::addSprite(const std::shared_ptr<quad>& sprite) {
  sprite_batch::adopt(*sprite, batch_);
  add(sprite);
}

}  // namespace zt::sprites

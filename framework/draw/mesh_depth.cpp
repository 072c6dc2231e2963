/*
 * Gives meshes a depth buffer when the bound framebuffer has none. drawWithDepth reads the
 * target's depth bits and viewport; if there is depth already, the mesh draws straight into the
 * target. Otherwise the mesh is drawn into a shared offscreen layer of the viewport's size, whose
 * colour is then blended over the target as one quad. The layer outlives the call, and its depth
 * is kept while frame, target and viewport stay the same, so successive meshes hide one another.
 */
#include "framework/draw/mesh_depth.h"

#include <GLES2/gl2.h>

#include <array>

#include "framework/core/gl_state.h"
#include "framework/core/log.h"
#include "framework/draw/effect_helper2.h"
#include "framework/draw/shader_texts.h"

namespace zt::mesh_depth {
namespace {

struct LayerProgram {
  GLuint program = 0;
  GLint position = -1, texture = -1;
};

const LayerProgram& layerProgram() {
  static ProgramSlot<LayerProgram> slot([] {
    auto loaded = effect_helper2::loadProgram(shaderText("mesh_layer.vert"), shaderText("mesh_layer.frag"), {}, {});
    if (!loaded.record) {
      log(loaded.message);
      // With program 0, drawWithDepth makes no layer and calls the mesh's draw directly.
      return LayerProgram{};
    }
    const GLuint program = loaded.record->program;
    return LayerProgram{program, glGetAttribLocation(program, "a_position"),
                        glGetUniformLocation(program, "u_texture")};
  });
  return slot.get();
}

// The layer's GL names belong to the context they were made in; after a context change they
// are forgotten, not deleted (that context is gone).
struct Layer {
  unsigned generation = 0;
  GLuint framebuffer = 0, colour = 0, depth = 0, quad = 0;
  int width = 0, height = 0;
  bool complete = false;
  // What the depth was last cleared for: a frame, a framebuffer and a viewport.
  unsigned frame = 0;
  // No framebuffer binding is ever -1, so this value forces a depth clear at the next use.
  GLint target = -1;
  std::array<GLint, 4> viewport{-1, -1, -1, -1};
};
Layer layer;

// Keeps the corner buffer, which does not depend on the size. Resetting the target makes the next
// draw clear the depth, as new storage starts with undefined contents.
void release() {
  if (layer.framebuffer) glDeleteFramebuffers(1, &layer.framebuffer);
  if (layer.colour) glDeleteTextures(1, &layer.colour);
  if (layer.depth) glDeleteRenderbuffers(1, &layer.depth);
  layer.framebuffer = layer.colour = layer.depth = 0;
  layer.width = layer.height = 0;
  layer.complete = false;
  layer.target = -1;
}

// The layer at `w` x `h`, made or remade as needed; false when GL refused it.
bool ensureLayer(int w, int h) {
  // Has to come before the size tests: after a context change the old width and height could still
  // match, and names from the lost context would be used.
  if (layer.generation != gl_state::contextGeneration()) {
    layer = Layer{};
    layer.generation = gl_state::contextGeneration();
  }
  if (layer.complete && layer.width == w && layer.height == h) return true;
  // A refused layer keeps its size and framebuffer name, so the same size fails here at once
  // instead of being allocated and logged again on every draw. Another size is tried afresh.
  if (layer.width == w && layer.height == h && layer.framebuffer) return false;  // refused before
  release();
  layer.width = w;
  layer.height = h;
  glGenTextures(1, &layer.colour);
  glBindTexture(GL_TEXTURE_2D, layer.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The layer is shown one texel per pixel, so nearest filtering copies it exactly. The default
  // minifying filter would need mipmaps, which this texture lacks, and GLES2 requires edge
  // clamping for sizes that are not powers of two.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &layer.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, layer.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
  glGenFramebuffers(1, &layer.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layer.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, layer.depth);
  layer.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!layer.complete) log("ERROR: mesh depth layer refused: ", w, "x", h);
  // Made once per context, in triangle strip order and covering clip space from -1 to 1 on both
  // axes.
  if (!layer.quad) {
    const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &layer.quad);
    glBindBuffer(GL_ARRAY_BUFFER, layer.quad);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  return layer.complete;
}

}  // namespace

// 0 x 0 before the first layer; after a refusal, the size that was refused.
LayerSize layerSize() { return {layer.width, layer.height}; }

void drawWithDepth(const std::function<void()>& drawMesh) {
  GLint target = 0, depthBits = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  std::array<GLint, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  const LayerProgram& program = layerProgram();
  // ensureLayer stands last so that a target with its own depth, or an empty viewport, never
  // causes a layer to be allocated.
  if (depthBits > 0 || viewport[2] <= 0 || viewport[3] <= 0 || !program.program ||
      !ensureLayer(viewport[2], viewport[3])) {
    drawMesh();  // depth of its own, or nothing better to offer: straight into the target
    return;
  }
  const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
  std::array<GLint, 4> scissor{};
  glGetIntegerv(GL_SCISSOR_BOX, scissor.data());

  glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
  glViewport(0, 0, viewport[2], viewport[3]);
  // glClear obeys the scissor box; with the clip on, old pixels outside it would survive in the
  // layer.
  if (scissored) glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  const unsigned frame = gl_state::invalidations();
  // One difference is enough: a second mesh in the same frame and target but another viewport
  // starts with fresh depth.
  const bool freshDepth = layer.frame != frame || layer.target != target || layer.viewport != viewport;
  if (freshDepth) {
    layer.frame = frame;
    layer.target = target;
    layer.viewport = viewport;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // The earlier meshes' colour is already in the target; left in the layer, it would be blended
    // there a second time.
    glClear(GL_COLOR_BUFFER_BIT);  // the earlier meshes' depth stays: they hide this one
  }
  // The clip moves with the layer's origin.
  if (scissored) {
    glEnable(GL_SCISSOR_TEST);
    // With the viewport at (100, 50), a clip at (120, 80) starts at (20, 30) in the layer; its
    // size is unchanged.
    glScissor(scissor[0] - viewport[0], scissor[1] - viewport[1], scissor[2], scissor[3]);
  }
  drawMesh();

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  // The scissor test is still on if it was on at entry, so the quad is cut by the caller's own
  // box.
  if (scissored) glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
  // The quad must cover the target whatever state the mesh left behind. Where the mesh drew
  // nothing, the layer holds (0, 0, 0, 0), and this blend gives 0 + target * (1 - 0), leaving the
  // target as it was.
  gl_state::setEnabled(GL_DEPTH_TEST, false);
  gl_state::setEnabled(GL_CULL_FACE, false);
  gl_state::setEnabled(GL_BLEND, true);
  gl_state::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_state::useProgram(program.program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, layer.colour);
  glUniform1i(program.texture, 0);
  glBindBuffer(GL_ARRAY_BUFFER, layer.quad);
  const auto position = static_cast<GLuint>(program.position);
  glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnableVertexAttribArray(position);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableVertexAttribArray(position);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  checkGlError("mesh depth layer");
}

}  // namespace zt::mesh_depth

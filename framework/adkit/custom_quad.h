// The custom-program quad: draws a quad node (a picture, a render-to-texture cache) with an
// ad's own GL program instead of the node's usual one, binding up to three textures (unit 0
// is always the node's own `texture_id`), `u_alpha` from the node's absolute alpha and
// `u_projection`/`u_view`/`u_model` from its projection, view and quad model matrices. The
// program lives in a slot that builds it again in each new GL context. A node without a
// texture (the grey placeholder of a failed picture) keeps its plain draw. Application thread.
#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/draw/effect_helper2.h"

namespace zt {
class quad;
}

namespace zt::adkit {

inline constexpr int kMaxQuadTextures = 3;

// What a program is made of: embedded shader keys ("mask_quad.vert", "ads/lens.frag"), one
// sampler name per texture unit (unit 0 first, at most three) and the program's own float
// uniforms. `family` names the program in log lines.
struct quad_program_recipe {
  std::string family;
  std::string vertexShader;
  std::string fragmentShader;
  std::vector<std::string> samplers;
  std::vector<std::string> extraUniforms;
};

// A linked program and the locations its draw sets; `record.program` 0 when it failed.
struct quad_program {
  GlProgramRecord record;
  GLint projection = -1, view = -1, model = -1, alpha = -1;
  std::array<GLint, kMaxQuadTextures> samplers{-1, -1, -1};
  int samplerCount = 0;
  std::vector<GLint> extra;  // in the order of `extraUniforms`
  bool ok() const { return record.program != 0; }
};

// One program for every node that draws with it, built at the first get() and again at the
// first get() in a new GL context (the name belongs to the context that made it). A failed
// build logs "ERROR: <family> program: <message>" once per context.
class quad_program_slot {
 public:
  explicit quad_program_slot(quad_program_recipe recipe) : recipe_(std::move(recipe)) {}
  quad_program_slot(const quad_program_slot&) = delete;
  quad_program_slot& operator=(const quad_program_slot&) = delete;

  const quad_program& get();
  const quad_program_recipe& recipe() const { return recipe_; }

 private:
  quad_program_recipe recipe_;
  quad_program program_{};
  unsigned builtFor_ = 0;
  bool built_ = false;
};

// Where a draw finds the texture of unit 1 or 2 at each frame (0: none; the unit then
// samples black). A canvas or picture may be replaced, so the name is asked every time.
using texture_source = std::function<GLuint()>;
// The texture of `node` while it lives; 0 once it is gone. Holds no reference to it.
texture_source textureOf(const std::shared_ptr<quad>& node);

// Sets the program's own uniforms during a draw, after the standard ones.
using quad_uniforms = std::function<void(const quad_program&)>;

// Replaces `node`'s preDraw with a draw through `slot`'s program: the node's own texture on
// unit 0, `textures` on units 1 and 2, the standard uniforms, then `uniforms`, then the unit
// quad, in the node's usual blending. Returns false, with the log line of the failed build,
// when the program does not build in the current context (the template then does not
// build); false with "ERROR: custom quad: too many textures for <family>" for more
// textures than samplers or than three units. A node without a texture keeps its own
// preDraw (the placeholder is drawn plainly) and the call returns true.
bool installCustomQuad(quad& node, std::shared_ptr<quad_program_slot> slot, std::vector<texture_source> textures,
                       quad_uniforms uniforms = {});

}  // namespace zt::adkit

/*
 * Draws a quad with a shader program of its own and, where wanted, extra textures beside the
 * quad's picture. A slot turns its recipe into a program on first use and again whenever the GL
 * context generation changes. Installing checks that program against the texture list, then hangs
 * a preDraw hook on the node. On each draw the hook fetches the program from the slot, binds the
 * textures, sets the uniforms and draws, so handles and texture ids are looked up afresh.
 */
#include "framework/adkit/custom_quad.h"

#include <utility>

#include "framework/core/gl_state.h"
#include "framework/core/log.h"
#include "framework/core/quad.h"
#include "framework/draw/shader_texts.h"

namespace zt::adkit {
namespace {

quad_program buildQuadProgram(const quad_program_recipe& recipe) {
  quad_program out;
  const char* vertex = shaderText(recipe.vertexShader);
  const char* fragment = shaderText(recipe.fragmentShader);
  if (!vertex || !fragment) {
    log("ERROR: ", recipe.family, " program: no shader ", vertex ? recipe.fragmentShader : recipe.vertexShader);
    return out;
  }
  // Checked before any GL work, because the handles are later stored by index into out.samplers.
  if (recipe.samplers.size() > static_cast<size_t>(kMaxQuadTextures)) {
    log("ERROR: ", recipe.family, " program: more than three samplers");
    return out;
  }
  std::vector<std::string> uniforms = {"u_projection", "u_view", "u_model", "u_alpha"};
  uniforms.insert(uniforms.end(), recipe.samplers.begin(), recipe.samplers.end());
  uniforms.insert(uniforms.end(), recipe.extraUniforms.begin(), recipe.extraUniforms.end());
  effect_helper2::Loaded loaded =
      effect_helper2::loadProgram(vertex, fragment, {"a_position", "a_tex_coordinate"}, uniforms);
  if (!loaded.record) {
    log("ERROR: ", recipe.family, " program: ", loaded.message);
    return out;
  }
  out.record = std::move(*loaded.record);
  out.projection = out.record.handle("u_projection");
  out.view = out.record.handle("u_view");
  out.model = out.record.handle("u_model");
  out.alpha = out.record.handle("u_alpha");
  out.samplerCount = static_cast<int>(recipe.samplers.size());
  // Order carries meaning: sampler i is fed from texture unit i, and extra handles keep the order
  // of recipe.extraUniforms.
  for (size_t i = 0; i < recipe.samplers.size(); ++i) out.samplers[i] = out.record.handle(recipe.samplers[i]);
  for (const std::string& name : recipe.extraUniforms) out.extra.push_back(out.record.handle(name));
  return out;
}

}  // namespace

const quad_program& quad_program_slot::get() {
  const unsigned generation = gl_state::contextGeneration();
  // A failed build is remembered as well, so a broken recipe is tried and logged once per context
  // generation instead of on every draw.
  if (!built_ || builtFor_ != generation) {
    program_ = buildQuadProgram(recipe_);
    builtFor_ = generation;
    built_ = true;
  }
  return program_;
}

texture_source textureOf(const std::shared_ptr<quad>& node) {
  // Held weakly, so the source does not keep the node alive. The id is read at each call; a node
  // that is gone gives 0, which binds no texture.
  std::weak_ptr<quad> weak = node;
  return [weak]() -> GLuint {
    std::shared_ptr<quad> n = weak.lock();
    return n ? n->texture_id : 0;
  };
}

bool installCustomQuad(quad& node, std::shared_ptr<quad_program_slot> slot, std::vector<texture_source> textures,
                       quad_uniforms uniforms) {
  if (!slot) return false;
  const quad_program& program = slot->get();
  if (!program.ok()) return false;
  // The node's own picture takes unit 0, hence the extra one: two further textures need three
  // units and a recipe with at least three samplers.
  const size_t units = textures.size() + 1;
  if (units > static_cast<size_t>(kMaxQuadTextures) || units > static_cast<size_t>(program.samplerCount)) {
    log("ERROR: custom quad: too many textures for ", slot->recipe().family);
    return false;
  }
  // The grey rectangle of a failed picture has nothing to put on unit 0: it stays grey.
  if (!node.texture_id) return true;
  // The hook is stored in the node it points to, so a plain pointer is enough; an owning one would
  // make the node keep itself alive.
  quad* self = &node;
  node.preDraw = [self, slot = std::move(slot), textures = std::move(textures),
                  uniforms = std::move(uniforms)](double) {
    const quad_program& p = slot->get();
    if (!p.ok() || !self->texture_id) return;
    gl_state::useProgram(p.record.program);
    // Units 1 and 2 first, so that unit 0 is the active one afterwards as every drawable
    // expects when it binds its own texture.
    for (size_t i = textures.size(); i > 0; --i) {
      glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
      glBindTexture(GL_TEXTURE_2D, textures[i - 1] ? textures[i - 1]() : 0);
      glUniform1i(p.samplers[i], static_cast<GLint>(i));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, self->texture_id);
    glUniform1i(p.samplers[0], 0);
    glUniform1f(p.alpha, static_cast<float>(self->absolutealpha()));
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, self->projectionMat4.data());
    glUniformMatrix4fv(p.view, 1, GL_FALSE, self->viewMat4->data());
    glUniformMatrix4fv(p.model, 1, GL_FALSE, self->quadModelMat4.data());
    // Runs with the program in use and the standard uniforms already set, so the caller's values
    // go to this program and take effect in the draw that follows.
    if (uniforms) uniforms(p);
    effect_helper2::drawQuad(p.record);
    checkGlError("custom quad");
  };
  return true;
}

}  // namespace zt::adkit

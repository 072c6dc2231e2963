// The masked lazy page placeholder (see lazyrequire3.h): its identifier and the program
// and drawing hook that replace its cache's. Everything else is lazyrequire2's.
// Application thread, with the GL context current.
#include "framework/pages/lazyrequire3.h"

#include "framework/core/gl_state.h"
#include "framework/core/log.h"
#include "framework/draw/shader_texts.h"

namespace zt {
namespace {

struct mask_program {
  GlProgramRecord record;
  GLint texture = -1, mask = -1, model = -1, view = -1, projection = -1, alpha = -1;
};

// Built when the class is first used in a GL context.
const mask_program& program() {
  static ProgramSlot<mask_program> slot([] {
    mask_program out;
    auto loaded = effect_helper2::loadProgram(shaderText("lazyrequire3.vert"), shaderText("lazyrequire3.frag"),
                                              {"a_position", "a_tex_coordinate"},
                                              {"u_texture", "u_mask", "u_model", "u_view", "u_projection", "u_alpha"});
    if (!loaded.record) {
      log("ERROR: lazyrequire3 program: ", loaded.message);
      return out;
    }
    out.record = std::move(*loaded.record);
    out.texture = out.record.handle("u_texture");
    out.mask = out.record.handle("u_mask");
    out.model = out.record.handle("u_model");
    out.view = out.record.handle("u_view");
    out.projection = out.record.handle("u_projection");
    out.alpha = out.record.handle("u_alpha");
    return out;
  });
  return slot.get();
}

}  // namespace

lazyrequire3::lazyrequire3(std::string path, component_args params)
    : lazyrequire2(std::move(path), std::move(params),
                   rules{.refusesEarly = false, .framesPages = false, .writesPageSource = false}) {
  identifier = isArticlePage() ? secondParameterText() : std::string("lazyrequire3");
}

void lazyrequire3::cacheMade(fbo_object& cache) {
  if (!card_mask) return;  // nothing to mask with: the cache draws as usual
  const mask_program& p = program();
  cache.glProgram = &p.record;
  fbo_object* node = &cache;
  std::weak_ptr<const quad> mask = card_mask;
  cache.preDraw = [node, mask](double) {
    const mask_program& prog = program();
    auto m = mask.lock();
    if (!prog.record.program || !node->texture_id || !m || !m->texture_id) return;
    gl_state::useProgram(prog.record.program);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m->texture_id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, node->texture_id);
    glUniform1i(prog.texture, 0);
    glUniform1i(prog.mask, 1);
    glUniform1f(prog.alpha, static_cast<float>(node->absolutealpha()));
    glUniformMatrix4fv(prog.projection, 1, GL_FALSE, node->projectionMat4.data());
    glUniformMatrix4fv(prog.view, 1, GL_FALSE, node->viewMat4->data());
    glUniformMatrix4fv(prog.model, 1, GL_FALSE, node->quadModelMat4.data());
    effect_helper2::drawQuad(prog.record);
  };
}

}  // namespace zt

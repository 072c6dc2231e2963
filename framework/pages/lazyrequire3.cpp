// The masked lazy page placeholder (see lazyrequire3.h): its identifier and the program
// and drawing hook that replace its cache's. Everything else is lazyrequire2's.
// Application thread, with the GL context current.
#include "framework/pages/lazyrequire3.h"

#include "framework/core/gl_state.h"
#include "framework/core/log.h"
#include "framework/draw/picture.h"

namespace zt {
namespace {

// The mask's sampler is the program's one uniform beyond the picture programs' own.
constexpr int kMaskUniform = 0;

// Built when the class is first used in a GL context.
const picture_program& program() {
  static ProgramSlot<picture_program> slot(
      [] { return buildPictureProgram("lazyrequire3", "lazyrequire3.vert", "lazyrequire3.frag", {"u_mask"}); });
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
  const picture_program& p = program();
  cache.glProgram = &p.record;
  fbo_object* node = &cache;
  std::weak_ptr<const quad> mask = card_mask;
  cache.preDraw = [node, mask](double) {
    const picture_program& prog = program();
    auto m = mask.lock();
    if (!prog.record.program || !node->texture_id || !m || !m->texture_id) return;
    gl_state::useProgram(prog.record.program);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m->texture_id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, node->texture_id);
    glUniform1i(prog.texture, 0);
    glUniform1i(prog.extra[kMaskUniform], 1);
    glUniform1f(prog.alpha, static_cast<float>(node->absolutealpha()));
    glUniformMatrix4fv(prog.projection, 1, GL_FALSE, node->projectionMat4.data());
    glUniformMatrix4fv(prog.view, 1, GL_FALSE, node->viewMat4->data());
    glUniformMatrix4fv(prog.model, 1, GL_FALSE, node->quadModelMat4.data());
    effect_helper2::drawQuad(prog.record);
  };
}

}  // namespace zt

#include "framework/core/gl_state.h"

namespace zt::gl_state {
namespace {

// -1 unknown, 0 off, 1 on.
struct Cache {
  int cull = -1, depth = -1, blend = -1;
  GLenum cullMode = 0;
  GLenum blendSrc = 0, blendDst = 0;
  bool blendKnown = false;
  GLuint program = 0;
  bool programKnown = false;
};
Cache cache;
unsigned generation = 0;
unsigned invalidated = 0;

int* slot(GLenum capability) {
  switch (capability) {
    case GL_CULL_FACE: return &cache.cull;
    case GL_DEPTH_TEST: return &cache.depth;
    case GL_BLEND: return &cache.blend;
    default: return nullptr;
  }
}

}  // namespace

void setEnabled(GLenum capability, bool on) {
  int* known = slot(capability);
  if (known && *known == static_cast<int>(on)) return;
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
  if (known) *known = on;
}

void cullFace(GLenum mode) {
  if (cache.cullMode == mode) return;
  glCullFace(mode);
  cache.cullMode = mode;
}

void blendFunc(GLenum source, GLenum destination) {
  if (cache.blendKnown && cache.blendSrc == source && cache.blendDst == destination) return;
  glBlendFunc(source, destination);
  cache.blendSrc = source;
  cache.blendDst = destination;
  cache.blendKnown = true;
}

void useProgram(GLuint program) {
  if (cache.programKnown && cache.program == program) return;
  glUseProgram(program);
  cache.program = program;
  cache.programKnown = true;
}

void invalidate() {
  cache = Cache{};
  ++invalidated;
}

unsigned invalidations() { return invalidated; }

snapshot save() {
  return {cache.cull,     cache.depth,      cache.blend,   cache.cullMode,    cache.blendSrc,
          cache.blendDst, cache.blendKnown, cache.program, cache.programKnown};
}

void restore(const snapshot& s) {
  if (s.cull >= 0) setEnabled(GL_CULL_FACE, s.cull == 1);
  if (s.depth >= 0) setEnabled(GL_DEPTH_TEST, s.depth == 1);
  if (s.blend >= 0) setEnabled(GL_BLEND, s.blend == 1);
  if (s.cullMode) cullFace(s.cullMode);
  if (s.blendKnown) blendFunc(s.blendSrc, s.blendDst);
  if (s.programKnown) useProgram(s.program);
}

void contextMadeCurrent() {
  ++generation;
  invalidate();
}

unsigned contextGeneration() { return generation; }

}  // namespace zt::gl_state

// A small cache of the GL state every node sets before it draws (face culling, depth
// test, blending, the program in use), so redundant state changes cost nothing. All of
// the application's changes to these states go through it; `invalidate` forgets what it
// knows (the director calls it at the start of every frame, in case a host changed state).
// It also counts the GL contexts the application has drawn with, so that what holds GL
// names made once (the drawables' programs) can tell when they belong to an earlier one.
// Application thread, with the GL context current.
#pragma once

#include <GLES2/gl2.h>

namespace zt::gl_state {

void setEnabled(GLenum capability, bool on);  // GL_CULL_FACE, GL_DEPTH_TEST, GL_BLEND
void cullFace(GLenum mode);
void blendFunc(GLenum source, GLenum destination);
void useProgram(GLuint program);
void invalidate();
// How often invalidate() has run: once per frame from the director, so state kept for one
// frame (the meshes' depth layer) can tell that a new frame began.
unsigned invalidations();

// What the cache knows, so work done in between (drawing recorded draws before a hook) can
// hand the state back as the hook's node set it.
struct snapshot {
  int cull = -1, depth = -1, blend = -1;
  GLenum cullMode = 0, blendSrc = 0, blendDst = 0;
  bool blendKnown = false;
  GLuint program = 0;
  bool programKnown = false;
};
snapshot save();
void restore(const snapshot& s);

// ---- The context ----
// The host calls this right after making a new GL context current for the application (at
// start-up, and when it makes one again after losing its context). Names of programs,
// textures and buffers belong to the context that made them: this moves
// contextGeneration() on, so the drawables build their programs again, and forgets the
// cached state.
void contextMadeCurrent();
// 0 until a host reports its first context, then one more per contextMadeCurrent().
unsigned contextGeneration();

}  // namespace zt::gl_state

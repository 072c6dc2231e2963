// A small cache of the GL state every node sets before it draws (face culling, depth
// test, blending, the program in use), so redundant state changes cost nothing. All of
// the application's changes to these states go through it; `invalidate` forgets what it
// knows (the director calls it at the start of every frame, in case a host changed state).
// Application thread, with the GL context current.
#pragma once

#include <GLES2/gl2.h>

namespace zt::gl_state {

void setEnabled(GLenum capability, bool on);  // GL_CULL_FACE, GL_DEPTH_TEST, GL_BLEND
void cullFace(GLenum mode);
void blendFunc(GLenum source, GLenum destination);
void useProgram(GLuint program);
void invalidate();

}  // namespace zt::gl_state

// A textured GL program whose vertices carry their own fade (a_position, a_tex_coordinate,
// a_alpha), as the particle emitter and the sprite batches draw with: the program built
// from two shader texts with its attribute handles, and one triangle list drawn from a
// client-side vertex array. Application thread, with the GL context current.
#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "framework/draw/effect_helper2.h"

namespace zt::adkit {

struct faded_program {
  GlProgramRecord record;  // program 0 when it did not build
  GLint position = -1, texCoord = -1, fade = -1;
};

// Builds the program of shader texts `vertexFile` and `fragmentFile` with the three
// attributes and `uniforms` (their handles through record.handle). When it cannot, logs
// "ERROR: <what>: no shader" or "ERROR: <what>: <why>" and gives a record of program 0.
faded_program loadFadedProgram(const char* what, const char* vertexFile, const char* fragmentFile,
                               const std::vector<std::string>& uniforms);

// Draws `vertexCount` vertices as triangles with `program` in use and its uniforms set:
// each vertex is `positionSize` floats of position, two of texture coordinate, one of fade.
// Leaves the fade attribute disabled (the other two stay enabled, as every drawable has them).
void drawFadedTriangles(const faded_program& program, const float* vertices, int positionSize, GLsizei vertexCount);

}  // namespace zt::adkit

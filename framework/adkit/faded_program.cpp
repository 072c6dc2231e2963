// The faded sprite program (framework/adkit/faded_program.h): built through the drawables'
// program helper, drawn with three vertex attributes from one interleaved array.
// Application thread, with the GL context current.
#include "framework/adkit/faded_program.h"

#include <utility>

#include "framework/core/log.h"
#include "framework/draw/shader_texts.h"

namespace zt::adkit {

faded_program loadFadedProgram(const char* what, const char* vertexFile, const char* fragmentFile,
                               const std::vector<std::string>& uniforms) {
  faded_program p;
  const char* vertex = shaderText(vertexFile);
  const char* fragment = shaderText(fragmentFile);
  if (!vertex || !fragment) {
    log("ERROR: ", what, ": no shader");
    return p;
  }
  auto loaded = effect_helper2::loadProgram(vertex, fragment, {"a_position", "a_tex_coordinate", "a_alpha"}, uniforms);
  if (!loaded.record) {
    log("ERROR: ", what, ": ", loaded.message);
    return p;
  }
  p.record = std::move(*loaded.record);
  p.position = p.record.a_position_handle;
  p.texCoord = p.record.a_tex_coordinate_handle;
  p.fade = p.record.handle("a_alpha");
  return p;
}

void drawFadedTriangles(const faded_program& program, const float* vertices, int positionSize, GLsizei vertexCount) {
  // With a buffer bound, GL would take the pointers below as byte offsets into it instead of
  // addresses in client memory.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Three floats follow the position: two of texture coordinate, one of fade. With positionSize 2
  // a vertex is 5 floats (20 bytes at 4 bytes each), its texture coordinate starting at float 2
  // and its fade at float 4.
  const GLsizei stride = static_cast<GLsizei>((positionSize + 3) * static_cast<int>(sizeof(float)));
  const auto position = static_cast<GLuint>(program.position);
  const auto texCoord = static_cast<GLuint>(program.texCoord);
  const auto fade = static_cast<GLuint>(program.fade);
  glEnableVertexAttribArray(position);
  glEnableVertexAttribArray(texCoord);
  glEnableVertexAttribArray(fade);
  glVertexAttribPointer(position, positionSize, GL_FLOAT, GL_FALSE, stride, vertices);
  glVertexAttribPointer(texCoord, 2, GL_FLOAT, GL_FALSE, stride, vertices + positionSize);
  glVertexAttribPointer(fade, 1, GL_FLOAT, GL_FALSE, stride, vertices + positionSize + 2);
  // Client arrays are read here, not when the pointers are set, so vertices must stay valid until
  // this call returns.
  glDrawArrays(GL_TRIANGLES, 0, vertexCount);
  glDisableVertexAttribArray(fade);
}

}  // namespace zt::adkit

/*
 * Copies each part's vertices into a GL buffer of its own with glBufferData, so the definition may
 * be freed once build returns and a draw needs only the buffer and its triangle count.
 */
#include "framework/draw/mesh_model.h"

namespace zt {

std::shared_ptr<mesh_model> mesh_model::build(const host::ObjDefinition& definition) {
  auto model = std::make_shared<mesh_model>();
  for (const host::ObjPart& p : definition.meshes) {
    part built;
    built.numTriangles = static_cast<int>(p.numTriangles);
    built.buffer = generateBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, built.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.vertices.size() * sizeof(float)), p.vertices.data(),
                 GL_STATIC_DRAW);
    model->meshes.push_back(std::move(built));
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return model;
}

}  // namespace zt

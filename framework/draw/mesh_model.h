// The model builder of the mesh drawable: one GL vertex buffer per part of a loaded OBJ
// definition, 32 bytes a vertex (position, normal, texture coordinate), no index buffer.
// A model owns its buffers and deletes them when the last holder releases it: a mesh
// node's unload leaves them, so a model can outlive its node in an owner's drawing hook.
// Application thread, with the GL context current.
#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "framework/draw/gl_handles.h"
#include "platform/obj_model.h"

namespace zt {

class mesh_model {
 public:
  struct part {
    GlBuffer buffer;
    int numTriangles = 0;
  };
  static constexpr GLsizei kStride = 32;
  static constexpr intptr_t kNormalOffset = 12;
  static constexpr intptr_t kTexCoordOffset = 24;

  static std::shared_ptr<mesh_model> build(const host::ObjDefinition& definition);
  mesh_model() = default;
  mesh_model(const mesh_model&) = delete;
  mesh_model& operator=(const mesh_model&) = delete;

  std::vector<part> meshes;
};

}  // namespace zt

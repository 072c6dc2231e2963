// mesh: a 3D model from an OBJ file of the open ad package (else the application
// resources), drawn with depth testing (mesh_depth.h) and back-face culling under the node's camera:
// textured when its material names a texture, else grey under a fixed head-on light.
// The node owns its texture (freed at unload); the model's vertex buffers belong to the
// model, which an owner may share (see mesh_model.h). Application thread, GL current.
#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/core/object.h"
#include "framework/draw/gl_handles.h"
#include "framework/draw/mesh_model.h"
#include "platform/obj_model.h"

namespace zt {

class mesh : public object {
 public:
  explicit mesh(const std::string& file);
  static std::shared_ptr<mesh> create(const std::string& file) { return make<mesh>(file); }

  GLuint glProgram = 0;  // the class's program; 0 when it failed to build
  GLint positionHandle = -1, normalHandle = -1, texCoordHandle = -1;
  GLint u_projection_handle = -1, u_view_handle = -1, u_model_handle = -1, textureHandle = -1, useTextureHandle = -1;
  // The OBJ loader's result (the field `mesh` of the other layers' vocabulary, renamed: C++
  // forbids a member named as its class); nothing when the file could not be loaded.
  std::optional<host::ObjDefinition> objmesh;
  std::shared_ptr<mesh_model> model;  // never null; without parts when loading failed
  GlTexture texture_id;               // owned; empty when there is none

 private:
  void drawParts();  // the model's draws, depth test on (mesh_depth.h puts depth behind them)
};

// The meshes' program, built once on first use ("program = N" or the builder's message).
GLuint meshProgram();

}  // namespace zt

/*
 * Loads a model with its optional texture and draws it part by part with depth testing. The
 * constructor looks up the shader's handles, loads the model definition through readSource, builds
 * the vertex buffers and uploads the texture; a failed step is logged and the node still exists,
 * drawing less or nothing. On each draw, preDraw passes drawParts to mesh_depth::drawWithDepth,
 * which chooses between the current target and an offscreen layer.
 */
#include "framework/draw/mesh.h"

#include "framework/core/gl_state.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/core/zipfile.h"
#include "framework/draw/effect_helper2.h"
#include "framework/draw/mesh_depth.h"
#include "framework/draw/picture.h"
#include "framework/draw/shader_texts.h"
#include "platform/bitmaps.h"
#include "platform/platform.h"
#include "platform/printable.h"

namespace zt {
namespace {

// The package while one is open, else the resources: the model, its materials and its
// texture all come from the same one.
std::optional<std::string> readSource(std::string_view name) {
  // An open package is the only place searched: a file it lacks is not looked up in the resources.
  if (zipfile) return zipfile->read(name);
  return host::platform().files->readResource(name);
}

}  // namespace

GLuint meshProgram() {
  static ProgramSlot<GLuint> slot([] {
    auto loaded = effect_helper2::loadProgram(shaderText("mesh.vert"), shaderText("mesh.frag"), {}, {});
    if (!loaded.record) {
      log(loaded.message);
      // 0 marks a failed build: the constructor then leaves the handles at -1 and preDraw returns
      // at once.
      return GLuint{0};
    }
    log("program = ", loaded.record->program);
    return loaded.record->program;
  });
  return slot.get();
}

mesh::mesh(const std::string& file) : object("mesh(" + file + ")") {
  glProgram = meshProgram();
  if (glProgram) {
    // GL gives -1 for an attribute the linked program does not use, so normals and texture
    // coordinates are tested before use in drawParts. Uniform locations need no such test, because
    // GL ignores a glUniform call on location -1.
    positionHandle = glGetAttribLocation(glProgram, "a_Position");
    normalHandle = glGetAttribLocation(glProgram, "a_Normal");
    texCoordHandle = glGetAttribLocation(glProgram, "a_TexCoord");
    u_projection_handle = glGetUniformLocation(glProgram, "u_projection");
    u_view_handle = glGetUniformLocation(glProgram, "u_view");
    u_model_handle = glGetUniformLocation(glProgram, "u_model");
    textureHandle = glGetUniformLocation(glProgram, "u_texture");
    useTextureHandle = glGetUniformLocation(glProgram, "u_useTexture");
  }
  checkGlError("mesh attribs");

  std::string message;
  objmesh = host::platform().objModels->load(file, readSource, message);
  if (!objmesh) log("ERROR: mesh could not be loaded: ", host::printableName(message));
  // A model without parts stands in after a failed load, so drawParts can walk model->meshes
  // without a null check.
  model = objmesh ? mesh_model::build(*objmesh) : std::make_shared<mesh_model>();
  checkGlError("mesh model");

  if (objmesh && objmesh->texture) {
    const std::string& name = *objmesh->texture;
    log("texture: ", host::printableName(name));
    std::optional<host::Bitmap> bitmap;
    if (zipfile) {
      // A file missing from the package and one that cannot be decoded both leave the bitmap empty
      // and end in the same log line below.
      if (auto bytes = zipfile->read(name)) bitmap = host::platform().bitmaps->decodeBytes(*bytes);
    } else {
      bitmap = host::platform().bitmaps->decodeResource(name);
    }
    if (bitmap) {
      texture_id = createTexture(*bitmap, identifier);
      checkGlError("mesh texture");
      setPictureTextureParameters(texture_id);
      checkGlError("mesh texture");
    } else {
      log("ERROR: mesh texture could not be loaded: ", host::printableName(name));  // drawn untextured then
    }
  } else {
    log("ERROR: no texture for mesh");
  }

  preDraw = [this](double) {
    // The position handle has to be tested here, because drawParts casts it to GLuint unchecked
    // and -1 would become 4294967295.
    if (!glProgram || positionHandle < 0) return;
    mesh_depth::drawWithDepth([this] { drawParts(); });
  };
  // An emptied handle reads as 0, so a later draw would take the untextured path instead of
  // binding a freed name.
  unload = [this] { texture_id.reset(); };
}

void mesh::drawParts() {
  gl_state::setEnabled(GL_DEPTH_TEST, true);
  // Both branches set culling explicitly, since the previous draw may have left it either way.
  if (drawBackside) {
    gl_state::setEnabled(GL_CULL_FACE, false);
  } else {
    gl_state::setEnabled(GL_CULL_FACE, true);
    gl_state::cullFace(GL_BACK);
  }
  gl_state::setEnabled(GL_BLEND, true);
  // These factors expect colour already multiplied by alpha: red 0.5 at alpha 0.5 over red 1 gives
  // 0.5 + 1 * (1 - 0.5) = 1.
  gl_state::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_state::useProgram(glProgram);
  const auto positionIndex = static_cast<GLuint>(positionHandle);
  for (const mesh_model::part& p : model->meshes) {
    glUniformMatrix4fv(u_projection_handle, 1, GL_FALSE, projectionMat4.data());
    glUniformMatrix4fv(u_view_handle, 1, GL_FALSE, viewMat4->data());
    glUniformMatrix4fv(u_model_handle, 1, GL_FALSE, modelMat4.data());
    glActiveTexture(GL_TEXTURE0);
    if (texture_id) glBindTexture(GL_TEXTURE_2D, texture_id);
    glUniform1i(useTextureHandle, texture_id ? 1 : 0);
    glUniform1i(textureHandle, 0);
    // Must be bound before the attribute pointers are set: each glVertexAttribPointer call records
    // the buffer bound at that moment, and its last argument is then a byte offset into that
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, p.buffer);
    glVertexAttribPointer(positionIndex, 3, GL_FLOAT, GL_FALSE, mesh_model::kStride, nullptr);
    glEnableVertexAttribArray(positionIndex);
    if (normalHandle >= 0) {
      glVertexAttribPointer(static_cast<GLuint>(normalHandle), 3, GL_FLOAT, GL_FALSE, mesh_model::kStride,
                            reinterpret_cast<const void*>(mesh_model::kNormalOffset));
      glEnableVertexAttribArray(static_cast<GLuint>(normalHandle));
    }
    if (texCoordHandle >= 0) {
      glVertexAttribPointer(static_cast<GLuint>(texCoordHandle), 2, GL_FLOAT, GL_FALSE, mesh_model::kStride,
                            reinterpret_cast<const void*>(mesh_model::kTexCoordOffset));
      glEnableVertexAttribArray(static_cast<GLuint>(texCoordHandle));
    }
    // Vertices are read in sequence without an index buffer, three per triangle: 12 triangles take
    // 36 vertices.
    glDrawArrays(GL_TRIANGLES, 0, p.numTriangles * 3);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  // Arrays left enabled would keep pointing into this model's buffers for the next
  // program, which may have fewer attributes.
  if (normalHandle >= 0) glDisableVertexAttribArray(static_cast<GLuint>(normalHandle));
  if (texCoordHandle >= 0) glDisableVertexAttribArray(static_cast<GLuint>(texCoordHandle));
}

}  // namespace zt

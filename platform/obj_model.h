// The OBJ model service for the mesh drawable: reads an OBJ file and its materials from one
// source the caller names (the open ad package or the application resources), never from
// a path of the file's own choosing, and flattens every shape into triangles of
// interleaved position, normal and texture coordinate. Pure (no GL). Making vertex
// buffers of it is the mesh's (framework/draw/mesh_model.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace zt::host {

// Floats per vertex: position x, y, z, normal x, y, z, texture u, v (32 bytes).
inline constexpr int kObjFloatsPerVertex = 8;

struct ObjPart {
  std::string name;             // the shape's name in the file
  std::vector<float> vertices;  // kObjFloatsPerVertex per vertex, three vertices per triangle
  size_t numTriangles = 0;
};

struct ObjDefinition {
  std::vector<ObjPart> meshes;
  // The one texture of the whole model: the first material's diffuse map that names one.
  std::optional<std::string> texture;
};

// Reads a whole file by name from the caller's source, or nothing.
using ObjFileReader = std::function<std::optional<std::string>(std::string_view name)>;

// True for a name that stays inside its source: relative, no "." or ".." parts, no
// backslash, colon or NUL, not empty. Pure, any thread.
inline bool isSafeModelFileName(std::string_view name) {
  return isSafeRelativeName(name) && name.find_first_of("\\:") == std::string_view::npos;
}

class ObjModels {
 public:
  virtual ~ObjModels() = default;
  // The definition, or nothing and the reason in `message` (refused name, missing file,
  // nothing drawable). Faces with out-of-range indices are dropped; missing normals become
  // face normals. Application thread (the implementations on this machine are stateless
  // and serve any thread; the missing service's warning does not); `read` is called on the
  // caller's thread only.
  virtual std::optional<ObjDefinition> load(std::string_view name, const ObjFileReader& read,
                                            std::string& message) const = 0;
};

}  // namespace zt::host

#include "host/common/obj_model.h"

#include <tiny_obj_loader.h>

#include <cmath>
#include <sstream>

namespace zt::host {
namespace {

// Materials come from the same source as the model, by a name that stays inside it.
class SourceMaterials final : public tinyobj::MaterialReader {
 public:
  explicit SourceMaterials(const ObjFileReader& read) : read_(read) {}
  bool operator()(const std::string& matId, std::vector<tinyobj::material_t>* materials,
                  std::map<std::string, int>* matMap, std::string* warn, std::string* err) override {
    if (!isSafeModelFileName(matId)) {
      if (warn) *warn += "refused material file " + matId + "\n";
      return false;
    }
    auto bytes = read_(matId);
    if (!bytes) {
      if (warn) *warn += "material file not found: " + matId + "\n";
      return false;
    }
    std::istringstream in(std::move(*bytes));
    tinyobj::LoadMtl(matMap, materials, &in, warn, err);
    return true;
  }

 private:
  const ObjFileReader& read_;
};

}  // namespace

std::optional<ObjDefinition> loadObj(std::string_view name, const ObjFileReader& read, std::string& message) {
  if (!isSafeModelFileName(name)) {
    message = "refused model name " + std::string(name);
    return std::nullopt;
  }
  auto bytes = read(name);
  if (!bytes) {
    message = "model file not found: " + std::string(name);
    return std::nullopt;
  }
  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warn, err;
  std::istringstream in(std::move(*bytes));
  SourceMaterials reader(read);
  bool ok = false;
  try {
    ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &in, &reader, true, false);
  } catch (const std::exception& e) {  // a hostile file may make the parser throw
    err = e.what();
  }
  if (!ok) {
    message = "model could not be read: " + err;
    return std::nullopt;
  }

  ObjDefinition out;
  for (const tinyobj::material_t& m : materials)
    if (!m.diffuse_texname.empty() && isSafeModelFileName(m.diffuse_texname)) {
      out.texture = m.diffuse_texname;
      break;
    }
  const size_t positions = attrib.vertices.size() / 3, normals = attrib.normals.size() / 3,
               texcoords = attrib.texcoords.size() / 2;
  for (const tinyobj::shape_t& shape : shapes) {
    ObjPart part;
    part.name = shape.name;
    const auto& idx = shape.mesh.indices;
    part.vertices.reserve(idx.size() / 3 * 3 * kObjFloatsPerVertex);
    for (size_t f = 0; f + 2 < idx.size(); f += 3) {
      const tinyobj::index_t corners[3] = {idx[f], idx[f + 1], idx[f + 2]};
      bool valid = true;
      for (const auto& c : corners) valid &= c.vertex_index >= 0 && static_cast<size_t>(c.vertex_index) < positions;
      if (!valid) continue;
      float p[3][3];
      for (int k = 0; k < 3; ++k)
        for (int a = 0; a < 3; ++a) p[k][a] = attrib.vertices[3 * static_cast<size_t>(corners[k].vertex_index) + a];
      // The face normal, for corners without one of their own.
      const float u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const float v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
      float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      for (float& c : n) c = len > 0 ? c / len : 0;
      for (int k = 0; k < 3; ++k) {
        const tinyobj::index_t& c = corners[k];
        part.vertices.insert(part.vertices.end(), {p[k][0], p[k][1], p[k][2]});
        if (c.normal_index >= 0 && static_cast<size_t>(c.normal_index) < normals) {
          const float* nn = &attrib.normals[3 * static_cast<size_t>(c.normal_index)];
          part.vertices.insert(part.vertices.end(), {nn[0], nn[1], nn[2]});
        } else {
          part.vertices.insert(part.vertices.end(), {n[0], n[1], n[2]});
        }
        if (c.texcoord_index >= 0 && static_cast<size_t>(c.texcoord_index) < texcoords) {
          const float* t = &attrib.texcoords[2 * static_cast<size_t>(c.texcoord_index)];
          part.vertices.insert(part.vertices.end(), {t[0], t[1]});
        } else {
          part.vertices.insert(part.vertices.end(), {0.0f, 0.0f});
        }
      }
      ++part.numTriangles;
    }
    if (part.numTriangles > 0) out.meshes.push_back(std::move(part));
  }
  if (out.meshes.empty()) {
    message = "model has no triangles: " + std::string(name);
    return std::nullopt;
  }
  return out;
}

}  // namespace zt::host

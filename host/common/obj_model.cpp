#include "host/common/obj_model.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zt::host {
namespace {

// tinyobjloader reads integer fields with atoi (undefined out of int range; glibc wraps,
// so a huge face index can alias a real vertex) and casts a skin weight's joint from float
// to int unchecked. Models come from downloaded packages, so such fields are looked for
// here, before the text reaches the parser, and the model is refused: a file carrying them
// is broken or hostile. The check is stricter than the parser, never looser.

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Every run of digits in the text fits an int (a sign or leading zeros do not matter).
bool digitsFitInt(std::string_view text) {
  constexpr std::string_view kMax = "2147483647";
  for (size_t i = 0; i < text.size();) {
    if (!isDigit(text[i])) {
      ++i;
      continue;
    }
    while (i < text.size() && text[i] == '0') ++i;
    const size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    const std::string_view run = text.substr(start, i - start);
    if (run.size() > kMax.size() || (run.size() == kMax.size() && run > kMax)) return false;
  }
  return true;
}

// A joint is read as a float and then cast to int: a plain decimal below 10^9 stays in
// range after the float's rounding (no sign or exponent, so no infinity or NaN either).
bool plainJoint(std::string_view token) {
  const size_t dot = token.find('.');
  std::string_view whole = token.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : token.substr(dot + 1);
  if (whole.empty() || !std::all_of(whole.begin(), whole.end(), isDigit) ||
      !std::all_of(fraction.begin(), fraction.end(), isDigit))
    return false;
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  return whole.size() <= 9;
}

// The line's fields as the parser splits them: on spaces and tabs.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = line.find_first_not_of(" \t");
  while (i != std::string_view::npos) {
    const size_t end = std::min(line.find_first_of(" \t", i), line.size());
    out.push_back(line.substr(i, end - i));
    i = line.find_first_not_of(" \t", end);
  }
  return out;
}

bool objLineSafe(const std::vector<std::string_view>& f, std::string_view line) {
  const std::string_view kind = f[0];
  // Face, line and point indices, the smoothing group, tag counts and values.
  if (kind == "f" || kind == "l" || kind == "p" || kind == "s" || kind == "t") return digitsFitInt(line);
  if (kind == "vw") {  // vertex, then pairs of joint and weight
    if (f.size() > 1 && !digitsFitInt(f[1])) return false;
    for (size_t k = 2; k < f.size(); k += 2)
      if (!plainJoint(f[k])) return false;
  }
  return true;
}

bool mtlLineSafe(const std::vector<std::string_view>& f, std::string_view line) {
  if (f[0] == "illum") return digitsFitInt(line);
  // A texture's -texres is an integer option, on whichever map line carries it.
  for (size_t k = 1; k + 1 < f.size(); ++k)
    if (f[k] == "-texres" && !digitsFitInt(f[k + 1])) return false;
  return true;
}

// The first line (counted from 1) the parser would read a number out of range from, or 0.
// Lines end at LF, CR or CR LF, and the parser sees each only up to a NUL.
size_t firstUnsafeLine(std::string_view text, bool material) {
  size_t number = 0;
  for (size_t i = 0; i < text.size();) {
    size_t end = std::min(text.find_first_of("\r\n", i), text.size());
    std::string_view line = text.substr(i, end - i);
    line = line.substr(0, line.find('\0'));
    ++number;
    i = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    const auto f = fields(line);
    if (f.empty()) continue;
    if (!(material ? mtlLineSafe(f, line) : objLineSafe(f, line))) return number;
  }
  return 0;
}

std::string refusal(std::string_view file, size_t line) {
  return "number out of range in " + std::string(file) + " line " + std::to_string(line);
}

// Materials come from the same source as the model, by a name that stays inside it.
class SourceMaterials final : public tinyobj::MaterialReader {
 public:
  explicit SourceMaterials(const ObjFileReader& read) : read_(read) {}
  std::string refused;  // why a material file refuses the whole model, if it does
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
    if (const size_t line = firstUnsafeLine(*bytes, true)) {
      refused = refusal(matId, line);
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
  if (const size_t line = firstUnsafeLine(*bytes, false)) {
    message = "model could not be read: " + refusal(name, line);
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
  if (!reader.refused.empty()) {
    ok = false;
    err = reader.refused;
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

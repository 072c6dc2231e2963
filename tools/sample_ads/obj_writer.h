// OBJ models the project writes itself, for the tests and the sample ad packages: a cube with
// outward normals and a textured plate with its material file. Pure functions, any thread.
#pragma once

#include <string>

namespace zt::samples {

// A cube of side 2 * half centred at the origin, faces wound counter-clockwise seen from
// outside, one normal per face, texture coordinates 0..1 on every face; no material, or,
// with `mtlName`, the material "plate" of that file on every face.
std::string cubeObj(double half, const std::string& mtlName = {});

// A square plate of side 2 * half in the z = 0 plane facing +z, its u running 0 at the
// left (-x) to 1 at the right, v 0 at the bottom to 1 at the top; it uses the material
// "plate" of `mtlName`.
std::string plateObj(double half, const std::string& mtlName);
// The material file: "plate" with the diffuse map `texture`.
std::string plateMtl(const std::string& texture);

}  // namespace zt::samples

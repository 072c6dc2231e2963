// The OBJ writer (tools/sample_ads/obj_writer.h): text built from fixed tables. Pure functions.
#include "tools/sample_ads/obj_writer.h"

#include <sstream>

namespace zt::samples {

std::string cubeObj(double h, const std::string& mtlName) {
  std::ostringstream o;
  o << "# cube written by our own writer\n";
  if (!mtlName.empty()) o << "mtllib " << mtlName << "\n";
  o << "o cube\n";
  // Bits 0, 1 and 2 of i choose the sign of x, y and z: i = 0 gives corner 1 at (-h, -h, -h), i =
  // 1 gives corner 2 at (h, -h, -h). The face table counts on this order.
  for (int i = 0; i < 8; ++i)
    o << "v " << (i & 1 ? h : -h) << " " << (i & 2 ? h : -h) << " " << (i & 4 ? h : -h) << "\n";
  o << "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
  o << "vn 1 0 0\nvn -1 0 0\nvn 0 1 0\nvn 0 -1 0\nvn 0 0 1\nvn 0 0 -1\n";
  if (!mtlName.empty()) o << "usemtl plate\n";
  // Corners (1-based) of each face, counter-clockwise seen from outside, and its normal.
  const int faces[6][5] = {{2, 4, 8, 6, 1}, {1, 5, 7, 3, 2}, {3, 7, 8, 4, 3},
                           {1, 2, 6, 5, 4}, {5, 6, 8, 7, 5}, {1, 3, 4, 2, 6}};
  // The fifth number of a row picks the normal, so the first row becomes "f 2/1/1 4/2/1 8/3/1
  // 6/4/1".
  for (const auto& f : faces)
    o << "f " << f[0] << "/1/" << f[4] << " " << f[1] << "/2/" << f[4] << " " << f[2] << "/3/" << f[4] << " " << f[3]
      << "/4/" << f[4] << "\n";
  return o.str();
}

std::string plateObj(double h, const std::string& mtlName) {
  std::ostringstream o;
  o << "mtllib " << mtlName << "\no plate\n";
  // Counter-clockwise from the lower left, which makes the face point to +z and lets one index
  // serve both corner and texture coordinate.
  o << "v " << -h << " " << -h << " 0\nv " << h << " " << -h << " 0\nv " << h << " " << h << " 0\nv " << -h << " " << h
    << " 0\n";
  o << "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\nusemtl plate\nf 1/1/1 2/2/1 3/3/1 4/4/1\n";
  return o.str();
}

std::string plateMtl(const std::string& texture) { return "newmtl plate\nKd 1 1 1\nmap_Kd " + texture + "\n"; }

}  // namespace zt::samples

// OBJ loading through tinyobjloader from one named source, on models the test kit writes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "host/common/obj_model.h"
#include "tools/sample_ads/obj_writer.h"

namespace zt::host {
namespace {

// A source of named files that records every name it was asked for.
struct Source {
  // The transparent comparator std::less<> lets find take the reader's string_view as it is; with
  // the default comparator that lookup would not compile.
  std::map<std::string, std::string, std::less<>> files;
  std::vector<std::string> asked;
  // The returned reader holds this, so the Source must stay alive and in place for as long as the
  // reader may be called.
  ObjFileReader reader() {
    return [this](std::string_view name) -> std::optional<std::string> {
      // Recorded before the lookup, so a name that has no file shows up in asked as well. The
      // tests rely on this to see what was tried, not just what was found.
      asked.emplace_back(name);
      auto it = files.find(name);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
};

TEST(ObjModel, ACubeBecomesTwelveTrianglesWithOutwardNormalsAndNoTexture) {
  Source src;
  src.files["cube.obj"] = samples::cubeObj(1);
  std::string message;
  auto def = loadObj("cube.obj", src.reader(), message);
  ASSERT_TRUE(def) << message;
  ASSERT_EQ(def->meshes.size(), 1u);
  const ObjPart& part = def->meshes[0];
  EXPECT_EQ(part.numTriangles, 12u);
  // Corners are not shared between triangles: each triangle brings its own three, so triangle t
  // starts at float t * 3 * kObjFloatsPerVertex.
  ASSERT_EQ(part.vertices.size(), 12u * 3 * kObjFloatsPerVertex);
  for (size_t t = 0; t < part.numTriangles; ++t) {
    const float* v = &part.vertices[t * 3 * kObjFloatsPerVertex];
    // The normal points the way the centroid lies from the centre, and the winding agrees.
    float centroid[3] = {}, normal[3] = {v[3], v[4], v[5]};
    // Averages the three corners. The stride of kObjFloatsPerVertex steps over the normal and
    // texture coordinates that follow each position.
    for (int k = 0; k < 3; ++k)
      for (int a = 0; a < 3; ++a) centroid[a] += v[k * kObjFloatsPerVertex + a] / 3;
    // For a cube centred on the origin with unit normals this dot product is the distance from the
    // centre to the face, the same for both triangles of a face. An inward normal would make it
    // negative.
    EXPECT_GT(centroid[0] * normal[0] + centroid[1] * normal[1] + centroid[2] * normal[2], 0.5f);
    const float* a = v;
    const float* b = v + kObjFloatsPerVertex;
    const float* c = v + 2 * kObjFloatsPerVertex;
    // The two edges that leave the first corner. Their cross product follows the right-hand rule:
    // corners (0,0,0), (1,0,0), (0,1,0) give u = (1,0,0), w = (0,1,0) and cross = (0,0,1), so the
    // side seen counter-clockwise is the outside.
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float cross[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    EXPECT_GT(cross[0] * normal[0] + cross[1] * normal[1] + cross[2] * normal[2], 0) << "counter-clockwise outside";
  }
  EXPECT_FALSE(def->texture);
}

TEST(ObjModel, MaterialsAndTheTextureNameComeFromTheSameSource) {
  Source src;
  src.files["plate.obj"] = samples::plateObj(1, "plate.mtl");
  src.files["plate.mtl"] = samples::plateMtl("plate.png");
  std::string message;
  auto def = loadObj("plate.obj", src.reader(), message);
  ASSERT_TRUE(def) << message;
  EXPECT_EQ(def->texture, "plate.png");
  // Comparing the whole list also proves that the texture is only named in the result: plate.png
  // is not read through the source.
  EXPECT_EQ(src.asked, (std::vector<std::string>{"plate.obj", "plate.mtl"}));
  const ObjPart& part = def->meshes[0];
  ASSERT_EQ(part.numTriangles, 2u);
  // The first corner is (-1, -1, 0) with u, v = 0, 0 and the normal +z.
  EXPECT_EQ((std::vector<float>(part.vertices.begin(), part.vertices.begin() + 8)),
            (std::vector<float>{-1, -1, 0, 0, 0, 1, 0, 0}));
}

TEST(ObjModel, HostileNamesAreNeverAskedForAndBrokenFilesGiveNothing) {
  // Each row is a whole model with an optional material file. A bad reference costs the model its
  // texture but not its triangles; only input without a usable face fails to load.
  struct Case {
    std::string obj, mtl;
    bool loads;
    std::optional<std::string> texture;
  };
  const std::string face = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  const Case cases[] = {
      {"mtllib ../../etc/passwd\n" + face + "f 1 2 3\n", "", true, std::nullopt},
      {"mtllib /abs.mtl\n" + face + "f 1 2 3\n", "", true, std::nullopt},
      {"mtllib m.mtl\n" + face + "usemtl x\nf 1 2 3\n", "newmtl x\nmap_Kd ../up.png\n", true, std::nullopt},
      {"mtllib m.mtl\n" + face + "usemtl x\nf 1 2 3\n", "newmtl x\nmap_Kd C:\\\\win.png\n", true, std::nullopt},
      {"mtllib missing.mtl\n" + face + "f 1 2 3\n", "", true, std::nullopt},
      {face + "f 1 2 9\nf 1 2 3\n", "", true, std::nullopt},  // the out-of-range face is dropped
      {face, "", false, std::nullopt},                        // no faces
      {"\x01\x02 garbage \xff\n f f f\nv x y z\n", "", false, std::nullopt},
      {"", "", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obj);
    Source src;
    src.files["m.obj"] = c.obj;
    // An empty mtl means the source has no m.mtl at all, rather than an empty one.
    if (!c.mtl.empty()) src.files["m.mtl"] = c.mtl;
    std::string message;
    auto def = loadObj("m.obj", src.reader(), message);
    EXPECT_EQ(def.has_value(), c.loads) << message;
    if (def) {
      EXPECT_EQ(def->texture, c.texture);
      // Every row that loads keeps exactly one triangle, including the row whose first face points
      // at vertex 9 of 3.
      EXPECT_EQ(def->meshes[0].numTriangles, 1u);
      // Without normals in the file the face normal is used: +z for this face.
      EXPECT_EQ(def->meshes[0].vertices[5], 1.0f);
    }
    // Runs for rows that fail to load too. A harmless name that has no file, such as missing.mtl,
    // may be asked for.
    for (const std::string& name : src.asked) EXPECT_TRUE(isSafeModelFileName(name)) << name;
  }
  // Two refusals that differ: the name with ../ is turned down before the reader is called, so
  // asked stays empty, while nothing.obj is asked for and not found.
  Source empty;
  std::string message;
  EXPECT_FALSE(loadObj("../cube.obj", empty.reader(), message));
  EXPECT_TRUE(empty.asked.empty());
  EXPECT_FALSE(loadObj("nothing.obj", empty.reader(), message));
  EXPECT_EQ(message, "model file not found: nothing.obj");
}

TEST(ObjModel, ANumberTheParserCannotHoldRefusesTheModel) {
  // Each hostile line comes after three vertices (line 4 of the model, line 2 of the
  // material file), and a good face follows, so the model would load without it.
  const std::string face = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  struct Case {
    const char* what;
    std::string line;
    bool inMaterial;
  };
  // Most of the integers here would look valid if cut to 32 bits: 4294967299 is 2^32 + 3 and would
  // become 3, -4294967295 would become 1, and 4294967808 would become 512. The joint 2147483600
  // fits an int, but the nearest float is 2147483648, which does not.
  const Case refused[] = {
      {"joint index past int", "vw 0 3333333333333 1", false},
      {"joint rounding to 2^31 as a float", "vw 0 2147483600 1", false},
      {"infinite joint", "vw 0 1e400 1", false},
      {"NaN joint (zero times infinity)", "vw 0 0e999 0.5", false},
      {"second joint", "vw 0 1 0.5 -0e999 0.5", false},
      {"skin weight's vertex", "vw 99999999999 0 1", false},
      {"face index wrapping onto vertex 3", "f 1 2 4294967299", false},
      {"face texture coordinate index", "f 1/4294967297 2 3", false},
      {"negative face index", "f 1 2 -4294967295", false},
      {"line index", "l 1 4294967298", false},
      {"point index", "p 4294967297", false},
      {"smoothing group", "s 4294967297", false},
      {"tag count", "t crease 4294967297/0/0 1", false},
      {"material illumination model", "illum 4294967298", true},
      {"texture resolution", "map_Kd -texres 4294967808 plate.png", true},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    Source src;
    if (c.inMaterial) {
      src.files["m.obj"] = "mtllib m.mtl\n" + face + "usemtl x\nf 1 2 3\n";
      src.files["m.mtl"] = "newmtl x\n" + c.line + "\n";
    } else {
      src.files["m.obj"] = face + c.line + "\nf 1 2 3\n";
    }
    std::string message;
    EXPECT_FALSE(loadObj("m.obj", src.reader(), message));
    EXPECT_EQ(message, c.inMaterial ? "model could not be read: number out of range in m.mtl line 2"
                                    : "model could not be read: number out of range in m.obj line 4");
  }
  // Lines end at CR too, as the parser splits them.
  Source cr;
  cr.files["m.obj"] = "v 0 0 0\rv 1 0 0\r\nv 0 1 0\rf 1 2 3\rvw 0 1e400 1\r";
  std::string message;
  EXPECT_FALSE(loadObj("m.obj", cr.reader(), message));
  EXPECT_EQ(message, "model could not be read: number out of range in m.obj line 5");

  // The same kinds of line with sound numbers still load.
  Source good;
  // 2147483647 is the largest int, so it passes the range check, but there is no such vertex and
  // that face is dropped. The last face counts back from the newest vertex, so -3 -2 -1 means 1 2
  // 3, and one triangle remains.
  good.files["m.obj"] = "mtllib m.mtl\n" + face +
                        "vw 0 0 0.25 1 0.75\nvw 1 000000000012.5 1\ns 1\ns off\n"
                        "t crease 2/1/0 1 2 0.5\nusemtl x\nf -3/-1 -2 2147483647\nf -3 -2 -1\n";
  good.files["m.mtl"] = "newmtl x\nillum 2\nKd 0.123456789012345 0.5 0.5\nmap_Kd -texres 512 plate.png\n";
  auto def = loadObj("m.obj", good.reader(), message);
  ASSERT_TRUE(def) << message;
  EXPECT_EQ(def->texture, "plate.png");
  EXPECT_EQ(def->meshes[0].numTriangles, 1u);
}

}  // namespace
}  // namespace zt::host

// Mesh nodes on OBJ models the test kit writes, from an ad package or the resources,
// drawn with real GL and read back.
#include <gtest/gtest.h>

#include <numbers>

#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "framework/core/zipfile.h"
#include "framework/draw/mesh.h"
#include "framework/draw/mesh_depth.h"
#include "framework/draw/rectangle.h"
#include "platform/zip.h"
#include "tests/testkit/fixtures.h"
#include "tools/sample_ads/obj_writer.h"

namespace zt {
namespace {

using Rgba = std::array<int, 4>;

class Mesh : public testkit::FilesTest {
 protected:
  // A plate whose texture is red on its left half and blue on its right, in a package.
  std::unique_ptr<host::ZipArchive> platePackage(const std::string& colourLeft = "red") {
    testkit::Pixels pixels = testkit::Pixels::solid(8, 8, 0, 0, 255);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 4; ++x) {
        if (colourLeft == "red")
          pixels.set(x, y, 255, 0, 0);
        else
          pixels.set(x, y, 0, 255, 0);
      }
    return host::platform().zip->open(testkit::makeZip({{"plate.obj", samples::plateObj(1, "plate.mtl")},
                                                        {"plate.mtl", samples::plateMtl("plate.png")},
                                                        {"plate.png", testkit::encodePng(pixels)}}));
  }
  std::shared_ptr<mesh> plateFrom(const host::ZipArchive& package) {
    ZipfileScope scope(package);
    return mesh::create("plate.obj");
  }
  static bool grey(const Rgba& p) { return p[0] == p[1] && p[1] == p[2]; }
};

TEST_F(Mesh, AnUntexturedCubeIsLitHeadOnAndNeverDarkerThanThreeTenths) {
  writeResource("cube.obj", samples::cubeObj(1));
  auto root = object::create("root");
  auto cube = root->add(mesh::create("cube.obj"));
  EXPECT_TRUE(logged("ERROR: no texture for mesh"));
  EXPECT_EQ(cube->identifier, "mesh(cube.obj)");
  cube->scale = vec3{8, 8, 8};
  cube->alpha = 0;  // a mesh does not fade
  openScene(root);
  frame();
  EXPECT_EQ(pixel(240, 427), (Rgba{255, 255, 255, 255})) << "the face toward the viewer is fully lit";

  cube->rotate = vec3{0.6, 0.8, 0};
  frame();
  const auto pixels = surfacePixels();
  int drawn = 0, darkest = 255;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const Rgba p{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
    ASSERT_TRUE(grey(p));
    darkest = std::min(darkest, p[0]);
    ++drawn;
  }
  EXPECT_GT(drawn, 10000);
  EXPECT_GE(darkest, 76) << "0.3 of full white";
  EXPECT_LT(darkest, 200) << "the faces turned away are darker";
}

TEST_F(Mesh, TexturesComeFromThePackageWithUMirrored) {
  auto package = platePackage();
  auto plate = plateFrom(*package);
  EXPECT_TRUE(logged("texture: plate.png"));
  EXPECT_NE(plate->texture_id, 0u);
  auto root = object::create("root");
  root->add(plate);
  plate->scale = vec3{8, 8, 8};
  openScene(root);
  frame();
  // u runs 0 at the plate's left; drawn at 1 − u, the texture's right half (blue) is on the left.
  EXPECT_EQ(pixel(240 - 60, 427), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixel(240 + 60, 427), (Rgba{255, 0, 0, 255}));
}

TEST_F(Mesh, ABacksideIsCulledUnlessDrawBacksideIsSet) {
  auto package = platePackage();
  auto root = object::create("root");
  auto plate = root->add(plateFrom(*package));
  plate->scale = vec3{8, 8, 8};
  plate->rotate.y = std::numbers::pi;
  openScene(root);
  frame();
  EXPECT_EQ(pixel(240, 427), (Rgba{0, 0, 0, 255}));
  plate->drawBackside = true;
  frame();
  EXPECT_NE(pixel(240, 427), (Rgba{0, 0, 0, 255}));
}

TEST_F(Mesh, TwoMeshesDrawInDepthOrderWhateverTheirTreeOrder) {
  auto red = platePackage("red"), green = platePackage("green");
  auto root = object::create("root");
  auto near = root->add(plateFrom(*red));
  auto far = root->add(plateFrom(*green));
  for (auto& m : {near, far}) m->scale = vec3{8, 8, 8};
  near->position.z = 100;  // toward the viewer
  far->position.z = -100;
  openScene(root);
  frame();
  // The right half shows the texture's left half: red for the near plate.
  EXPECT_EQ(pixel(240 + 40, 427), (Rgba{255, 0, 0, 255})) << "the near plate, drawn first, stays in front";
  near->position.z = -100;
  far->position.z = 100;
  frame();
  EXPECT_EQ(pixel(240 + 40, 427), (Rgba{0, 255, 0, 255}));
}

TEST_F(Mesh, UnloadFreesTheTextureAndReleasingTheModelFreesItsBuffers) {
  auto package = platePackage();
  auto plate = plateFrom(*package);
  const GLuint texture = plate->texture_id;
  ASSERT_EQ(plate->model->meshes.size(), 1u);
  const GLuint buffer = plate->model->meshes[0].buffer;
  ASSERT_TRUE(glIsTexture(texture));
  ASSERT_TRUE(glIsBuffer(buffer));
  const size_t textures = scene::instance().registeredTextureCount();
  plate->unload();
  EXPECT_FALSE(glIsTexture(texture));
  EXPECT_EQ(scene::instance().registeredTextureCount(), textures - 1);
  EXPECT_TRUE(glIsBuffer(buffer)) << "unload leaves the model's buffers";
  std::weak_ptr<mesh_model> model = plate->model;
  plate.reset();
  EXPECT_TRUE(model.expired());
  EXPECT_FALSE(glIsBuffer(buffer));
}

TEST_F(Mesh, MissingModelsAndTexturesDrawNothingOrGrey) {
  auto none = mesh::create("missing.obj");
  EXPECT_TRUE(logged("ERROR: mesh could not be loaded: model file not found: missing.obj"));
  EXPECT_TRUE(none->model->meshes.empty());
  auto package = host::platform().zip->open(testkit::makeZip(
      {{"plate.obj", samples::plateObj(1, "plate.mtl")}, {"plate.mtl", samples::plateMtl("absent.png")}}));
  auto untextured = plateFrom(*package);
  EXPECT_TRUE(logged("ERROR: mesh texture could not be loaded: absent.png"));
  EXPECT_EQ(untextured->texture_id, 0u);
  auto root = object::create("root");
  root->add(none);
  root->add(untextured);
  untextured->scale = vec3{8, 8, 8};
  openScene(root);
  frame();
  EXPECT_EQ(pixel(240, 427), (Rgba{255, 255, 255, 255})) << "lit grey at full light";
}

// The surface has no depth buffer; the mesh's own depth layer is laid over what was drawn
// before it (kept where the mesh draws nothing), under what is drawn after it, and in the
// letterboxed viewport's place.
TEST_F(Mesh, TheDepthLayerSitsBetweenWhatIsDrawnBeforeAndAfterInTheViewport) {
  GLint depthBits = -1;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  EXPECT_EQ(depthBits, 0) << "2D draws on a surface without depth";
  struct Device {
    int width, height, offsetX;
  };
  for (const Device d : {Device{480, 854, 0}, Device{540, 854, 30}}) {
    SCOPED_TRACE(std::to_string(d.width) + "x" + std::to_string(d.height));
    useDevice(d.width, d.height);
    screenHeight = 854;  // the logical screen kept, so a wider surface letterboxes it
    fitSurface(d.width, d.height);
    auto package = platePackage();
    auto root = object::create("root");
    root->add(rectangle::create(screenWidth, screenHeight, Colour{0, 1, 0}));
    auto plate = root->add(plateFrom(*package));
    plate->scale = vec3{8, 8, 8};
    root->add(rectangle::create(20, 20, Colour{1, 1, 1}));
    openScene(root);
    runMs(1000);  // the second scene fades in over the first
    const int x = d.offsetX + 240;
    EXPECT_EQ(pixel(x, 427), (Rgba{255, 255, 255, 255})) << "drawn after the mesh: on top";
    EXPECT_EQ(pixel(x + 60, 427), (Rgba{255, 0, 0, 255})) << "the mesh over the rectangle before it";
    EXPECT_EQ(pixel(x - 60, 427), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(d.offsetX + 10, 10), (Rgba{0, 255, 0, 255})) << "where the mesh draws nothing";
    EXPECT_EQ(mesh_depth::layerSize().width, 480);
    EXPECT_EQ(mesh_depth::layerSize().height, 854);
  }
}

}  // namespace
}  // namespace zt

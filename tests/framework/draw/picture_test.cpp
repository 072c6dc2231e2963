// The picture drawables drawn with real GL and read back: placeholders and their log
// lines, the size limit, the picture source order, premultiplication, orientation, the
// sharers, the cropped window, the rectangle's blending and the circle's tint.
#include <cmath>

#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "framework/core/zipfile.h"
#include "framework/draw/image.h"
#include "framework/draw/image_cropped.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/circle.h"
#include "host/common/zip_archives.h"
#include "tests/testkit/fixtures.h"

namespace zt {
namespace {

using Rgba = std::array<int, 4>;
using testkit::Pixels;

// Checks each of the four channels on its own, so a failure names both the place and the channel.
// The tolerance leaves room for rounding and for linear filtering at texel borders.
void expectNear(const Rgba& got, const Rgba& want, int tolerance, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " channel " << i;
}

// The tests share one scene whose root stays the same: `show` swaps the root's children and draws
// a frame, after which `pixel` reads the surface. Calling it again in the same test is fine, since
// nothing of the earlier picture stays in the tree.
class Pictures : public testkit::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    root_ = object::create("root");
    // The scene is opened once, with an empty root. Tests change the root's children instead of
    // opening another scene, because a second scene fades in over the first and early pixel reads
    // would see a mixture.
    openScene(root_);
  }
  // Shows `node` at the screen centre over a full-screen background of `background`.
  void show(const std::shared_ptr<object>& node, Colour background = {0, 0, 0}) {
    root_->children.clear();
    // -1 for both sides stands for the full screen. The background goes in before the node, so it
    // lies beneath it.
    root_->add(rectangle::create(-1, -1, background));
    root_->add(node);
    frame();
  }
  // The four-colour 2 x 2 picture: red, green on top; blue, white below.
  static Pixels quadrants() {
    // The solid fill already gives the red texel at (0, 0); only the other three are set.
    Pixels p = Pixels::solid(2, 2, 255, 0, 0);
    p.set(1, 0, 0, 255, 0);
    p.set(0, 1, 0, 0, 255);
    p.set(1, 1, 255, 255, 255);
    return p;
  }
  std::shared_ptr<object> root_;
};

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

TEST_F(Pictures, AMissingPictureGivesAFullScreenGreyPlaceholderAndItsLine) {
  auto node = image::create("nothing.png");
  EXPECT_TRUE(logged("ERROR: image could not be loaded: nothing.png"));
  // A failed load gives a rectangle in place of an image, not null, so the caller can still size
  // and draw what it gets. The cast is how these tests tell a placeholder from a loaded picture.
  ASSERT_TRUE(std::dynamic_pointer_cast<rectangle>(node));
  EXPECT_EQ(node->size.width, screenWidth);
  EXPECT_EQ(node->size.height, screenHeight);
  EXPECT_EQ(node->texture_id, 0u);
  show(node, {1, 1, 1});
  // 0.3 x 255 = 76.5, hence 77 with a tolerance of 1. The white background would shine through if
  // the placeholder were not opaque, and the corner pixel shows that it reaches the screen's edge.
  expectNear(pixel(5, 5), {77, 77, 77, 255}, 1, "opaque grey 0.3");
  // For a cropped picture the caller has named a window, so the placeholder takes that size and
  // not the screen's.
  auto cropped = image_cropped::create("nothing.png", 30, 20);
  EXPECT_EQ(cropped->size.width, 30);
  EXPECT_EQ(cropped->size.height, 20);
  // This file exists but does not decode; it ends in the same log line as a missing one.
  writeResource("corrupt.png", "PNG? no");
  clearLog();
  image::create("corrupt.png");
  EXPECT_TRUE(logged("ERROR: image could not be loaded: corrupt.png"));
}

TEST_F(Pictures, ABitmapOf2000PixelsASideLoadsAndOneOf2001DoesNot) {
  writeResource("big.png", testkit::encodePng(Pixels::solid(2000, 2000, 0, 255, 0)));
  // The limit is on each side, not on the area: 2001 x 1 has only 2001 pixels and is refused,
  // while the 4,000,000 pixels of 2000 x 2000 pass.
  writeResource("wide.png", testkit::encodePng(Pixels::solid(2001, 1, 0, 255, 0)));
  auto big = image::create("big.png");
  EXPECT_TRUE(std::dynamic_pointer_cast<image>(big));
  EXPECT_EQ(big->size.width, 2000);
  show(big);
  EXPECT_EQ(pixel(240, 427), kGreen);
  auto wide = image::create("wide.png");
  EXPECT_TRUE(logged("ERROR: image bitmap larger than allowed: 2001x1"));
  EXPECT_TRUE(std::dynamic_pointer_cast<rectangle>(wide));
  EXPECT_EQ(wide->size.width, screenWidth);
}

TEST_F(Pictures, WhileAPackageIsOpenPicturesComeOnlyFromIt) {
  // The resource p.png is green and the package's is red, so the colour on screen tells which
  // source was read. q.png exists only as a resource.
  writeResource("p.png", testkit::encodePng(Pixels::solid(4, 4, 0, 255, 0)));
  writeResource("q.png", testkit::encodePng(Pixels::solid(4, 4, 0, 255, 0)));
  auto archive =
      host::sharedZip().open(testkit::makeZip({{"p.png", testkit::encodePng(Pixels::solid(4, 4, 255, 0, 0))}}));
  ASSERT_TRUE(archive);
  host::Bitmap memory{1, 1, {0, 0, 255, 255}};
  // Declared outside the block because the nodes are checked, and one of them drawn, after the
  // package scope has ended.
  std::shared_ptr<quad> fromPackage, missing, fromMemory;
  {
    // From here to the end of the block the archive is the source for pictures given by name. A
    // bitmap passed in directly needs no lookup and loads all the same.
    ZipfileScope open(*archive);
    fromPackage = image::create("p.png");
    clearLog();
    missing = image::create("q.png");
    EXPECT_TRUE(logged("ERROR: image could not be loaded: q.png")) << "no fallback to the resource";
    fromMemory = image::create(memory);
  }
  EXPECT_EQ(fromPackage->identifier, "image(zipfile,p.png,4x4)");
  EXPECT_TRUE(std::dynamic_pointer_cast<rectangle>(missing));
  EXPECT_EQ(fromMemory->identifier, "image(bitmap,1x1)");
  fromPackage->scale = vec3{10, 10, 1};
  show(fromPackage);
  EXPECT_EQ(pixel(240, 427), kRed);
  EXPECT_EQ(image::create("p.png")->identifier, "image(p.png)") << "after closing, the resource again";
}

TEST_F(Pictures, ADocumentsPathIsReadFromTheDocumentsFolderWhenTheFileIsThere) {
  // The sides differ, so a swap of width and height would show in the identifier.
  writeDocument("d.png", testkit::encodePng(Pixels::solid(3, 5, 0, 0, 255)));
  writeResource("r.png", testkit::encodePng(Pixels::solid(2, 2, 0, 255, 0)));
  EXPECT_EQ(image::create(documents_path{"d.png"})->identifier, "image(documents,d.png,3x5)");
  EXPECT_EQ(image::create(documents_path{"r.png"})->identifier, "image(r.png)") << "else the resource of that name";
  EXPECT_EQ(image_cropped::create(documents_path{"d.png"}, 3, 5)->identifier, "image_cropped(documents,d.png,3x5)");
}

TEST_F(Pictures, AStraightAlphaPictureIsPremultipliedBeforeUpload) {
  writeResource("half.png", testkit::encodePng(Pixels::solid(8, 8, 200, 0, 0, 128)));
  auto node = image::create("half.png");
  node->scale = vec3{10, 10, 1};
  // Green and blue have no share from the picture, so they read the background alone: 255 - 128 =
  // 127. Red adds the premultiplied 100 and gives 227.
  show(node, {1, 1, 1});
  // 200 x 128/255 = 100 premultiplied, plus white x (1 - 128/255); straight alpha would give 255.
  expectNear(pixel(240, 427), {227, 127, 127, 255}, 2, "over white");
}

TEST_F(Pictures, PicturesStandUprightAndImageCopyReadsRowsBottomUp) {
  writeResource("q.png", testkit::encodePng(quadrants()));
  auto owner = image::create("q.png");
  owner->scale = vec3{50, 50, 1};  // 100 x 100 on screen: each texel a 50 px square
  // The picture covers x 190 to 290 and y 377 to 477. The four points read are the centres of its
  // quadrants, as far as possible from the texel borders.
  show(owner);
  // Linear filtering blends a little across texel borders: a small tolerance.
  expectNear(pixel(215, 402), kRed, 8, "top left");
  expectNear(pixel(265, 402), kGreen, 8, "top right");
  expectNear(pixel(215, 452), kBlue, 8, "bottom left");
  expectNear(pixel(265, 452), kWhite, 8, "bottom right");

  // The copy uses the owner's texture with the rows in reverse order: blue, the lower left texel,
  // comes out at the top left, and green, the upper right one, at the bottom right. Its identifier
  // also carries the texture number, which that of an `image_ref` does not.
  auto copy = image_copy::create(*owner);
  EXPECT_EQ(copy->identifier, "image_reference(image(q.png) [" + std::to_string(owner->texture_id) + "])");
  copy->scale = vec3{50, 50, 1};
  root_->children.clear();
  root_->add(copy);
  frame();
  expectNear(pixel(215, 402), kBlue, 8, "top left of the copy");
  expectNear(pixel(265, 452), kGreen, 8, "bottom right of the copy");
}

TEST_F(Pictures, ASharerDrawsTheSamePictureAtItsOwnSizeUntilTheOwnerFreesIt) {
  writeResource("g.png", testkit::encodePng(Pixels::solid(20, 10, 0, 255, 0)));
  auto owner = image::create("g.png");
  auto ref = image_ref::create(*owner);
  EXPECT_EQ(ref->identifier, "image_reference(image(g.png))");
  // The sharer took its 20 x 10 size when it was created. Were it to follow the owner, the pixel
  // 11 px right of the centre would be green below, as 20 px reach only from 230 to 250.
  owner->size = size2{200, 200};
  EXPECT_EQ(ref->size.width, 20) << "a later resize does not reach the sharer";
  show(ref);
  EXPECT_EQ(pixel(240, 427), kGreen);
  EXPECT_EQ(pixel(240 + 11, 427), kBlack);
  // Blackness 0 turns the picture black and 1 leaves its colours. The background is white here so
  // that a black picture differs from one that is not drawn.
  ref->blackness = 0;
  show(ref, {1, 1, 1});
  EXPECT_EQ(pixel(240, 427), kBlack) << "black, alpha kept";

  ref->blackness = 1;
  // The order matters: the texture is freed first and a red picture is loaded next, which may
  // receive the same GL name. A sharer that went by the number alone would then show red; white
  // means it drew nothing.
  owner->unload();
  writeResource("r.png", testkit::encodePng(Pixels::solid(20, 10, 255, 0, 0)));
  auto other = image::create("r.png");  // GL may hand out the freed name again
  show(ref, {1, 1, 1});
  EXPECT_EQ(pixel(240, 427), kWhite) << "the sharer of a freed texture draws nothing";
  // Assigning a texture number ties the sharer to that live texture, even where the number equals
  // the one it held before.
  ref->texture_id = other->texture_id;
  show(ref);
  EXPECT_EQ(pixel(240, 427), kRed) << "an assigned live texture shows";
}

TEST_F(Pictures, ACroppedPictureIsTransparentOutsideItsCentredWindow) {
  // Four rows: red, green, blue, white; 2 x 4 texels shown as 50 x 100 px.
  Pixels rows = Pixels::solid(2, 4, 255, 0, 0);
  for (int x = 0; x < 2; ++x) {
    rows.set(x, 1, 0, 255, 0);
    rows.set(x, 2, 0, 0, 255);
    rows.set(x, 3, 255, 255, 255);
  }
  writeResource("rows.png", testkit::encodePng(rows));
  struct Case {
    // Both values are in texels of the picture, before the node's scale. A window of 2 centred on
    // 4 rows leaves out the first and the last; an offset of 1 moves it down one row, to the blue
    // and white ones.
    double windowHeight, offsety;
    Rgba rowColours[4];
  };
  // Grey differs from all four row colours, so a hidden row cannot be mistaken for a drawn one.
  const Rgba none{128, 128, 128, 255};  // the grey background
  const Case cases[] = {
      {4, 0, {kRed, kGreen, kBlue, kWhite}}, {2, 0, {none, kGreen, kBlue, none}}, {2, 1, {none, none, kBlue, kWhite}}};
  for (const Case& c : cases) {
    // Gives a different number for each case: 4, 2 and 12.
    SCOPED_TRACE(c.windowHeight + c.offsety * 10);
    auto node = image_cropped::create("rows.png", 2, c.windowHeight, c.offsety);
    // A placeholder rectangle would fail here, before its pixels are compared.
    ASSERT_TRUE(std::dynamic_pointer_cast<image_cropped>(node));
    EXPECT_EQ(node->size.height, 4) << "the node keeps the whole picture's size";
    node->scale = vec3{25, 25, 1};
    show(node, {128 / 255.0, 128 / 255.0, 128 / 255.0});
    // The 100 px high node starts at 427 - 50 = 377. Twelve pixels into each 25 px row is the
    // middle of a texel, where filtering mixes in no neighbour, so a tolerance of 1 is enough.
    for (int row = 0; row < 4; ++row) expectNear(pixel(240, 377 + 25 * row + 12), c.rowColours[row], 1, "row");
  }
}

TEST_F(Pictures, ARectangleIsOpaqueUnlessItBlends) {
  auto whole = rectangle::create();
  EXPECT_EQ(whole->identifier, "rectangle(nilxnil)");
  EXPECT_EQ(whole->size.height, screenHeight);
  auto box = rectangle::create(100, 100, {1, 1, 1});
  box->alpha = 0.5;
  show(box, {1, 0, 0});
  // Without blending the box replaces what lies below it: white x 0.5 gives 128 in each colour,
  // and the surface's alpha becomes 128 as well.
  expectNear(pixel(240, 427), {128, 128, 128, 128}, 1, "blend off: darkened toward black");
  box->blend = true;
  show(box, {1, 0, 0});
  // With blending, half of the background is added: red 0.5 + 0.5 = 1, green and blue stay at 0.5,
  // and alpha returns to 1.
  expectNear(pixel(240, 427), {255, 128, 128, 255}, 1, "blend on: the red shows through");
}

TEST_F(Pictures, ACircleIsTintedAndItsAlphaSquared) {
  copyBuildResource("circle.png");
  // The first argument is a label that goes into the identifier, not a file to load. The picture
  // is circle.png, tinted with the given colour: 0x58 = 88 is its green.
  auto dot = circle::create("selected date", 40, 40, std::string("#FF5800"));
  ASSERT_TRUE(std::dynamic_pointer_cast<circle>(dot));
  EXPECT_EQ(dot->identifier, "image(selected date)");
  EXPECT_TRUE(dot->children.empty());
  show(dot);
  EXPECT_EQ(pixel(240, 427), (Rgba{255, 88, 0, 255}));
  // A circle 40 px across ends 20 px from the centre, so 25 px is outside.
  EXPECT_EQ(pixel(240 + 25, 427), kBlack) << "40 px across";

  auto plain = circle::create(40, 40);
  EXPECT_EQ(plain->identifier, "image(circle 40x40)");
  EXPECT_NEAR(std::dynamic_pointer_cast<circle>(plain)->color.red, 0.3, 1e-12);

  // A sprite of uniform half alpha shows the squaring: over white, blue keeps 1 - 0.25.
  writeResource("circle.png", testkit::encodePng(Pixels::solid(8, 8, 255, 255, 255, 128)));
  // This circle is read from the file just replaced. Its tint has no blue, so the blue channel
  // holds only what is left of the white: (128/255)² = 0.252, and 255 x 0.748 = 191. Alpha used
  // once would leave 127.
  auto half = circle::create("half", 40, 40, Colour{1, 1, 0});
  show(half, {1, 1, 1});
  expectNear(pixel(240, 427), {255, 255, 191, 255}, 2, "alpha 0.25, not 0.5");
}

TEST_F(Pictures, ACircleWithShadowsHasTheirImagesAsChildren) {
  for (const char* name : {"circle.png", "circle_shadow.png", "circle_innershadow.png"}) copyBuildResource(name);
  // The two flags ask for the outer and the inner shadow, and the children come in that order.
  auto dot = circle::create("shadowed", 64, 64, Colour{1, 1, 1}, true, true);
  ASSERT_EQ(dot->children.size(), 2u);
  const object& shadow = *dot->children[0];
  const object& inner = *dot->children[1];
  EXPECT_EQ(shadow.identifier, "image(circle_shadow.png)");
  EXPECT_EQ(shadow.size.width, 80);
  // The offsets grow with the circle: 42 x 64 / 512 = 5.25, and 6.5 x 64 / 512 = 0.8125 below.
  // These values and the size 65.625 are exact in binary, so plain equality holds.
  EXPECT_EQ(shadow.position.y, 42.0 * 64 / 512);
  EXPECT_EQ(inner.size.height, 1.025390625 * 64);
  EXPECT_EQ(inner.position.y, 6.5 * 64 / 512);
  std::filesystem::remove(resources() / "circle.png");
  clearLog();
  auto failed = circle::create("gone", 30, 20);
  // The log line carries the label, although the file that could not be read is circle.png. The
  // placeholder has the size asked for.
  EXPECT_TRUE(logged("ERROR: image could not be loaded: gone"));
  EXPECT_EQ(failed->size.width, 30);
}

TEST_F(Pictures, UnloadFreesTheTextureOnceAndRemovalReturnsTheTextureCount) {
  writeResource("g.png", testkit::encodePng(Pixels::solid(2, 2, 0, 255, 0)));
  copyBuildResource("circle.png");
  copyBuildResource("circle_shadow.png");
  const size_t before = scene::instance().registeredTextureCount();
  auto group = object::create("group");
  auto owner = group->add(image::create("g.png"));
  group->add(image_cropped::create("g.png", 1, 1));
  group->add(circle::create("c", 10, 10, {}, true));
  group->add(image_ref::create(*owner));
  // The image, the cropped picture, the circle and its shadow count one texture each. The
  // `image_ref` shares its owner's and adds none.
  EXPECT_EQ(scene::instance().registeredTextureCount(), before + 4);
  root_->add(group);
  frame();
  group->removeSelf();
  frame();
  EXPECT_EQ(scene::instance().registeredTextureCount(), before);
  // Leaving the tree unloads the pictures even though `owner` is still held here, so a node kept
  // after its removal has no texture.
  EXPECT_EQ(owner->texture_id, 0u);
  owner->unload();  // destruction runs it again: nothing is freed twice
  EXPECT_EQ(scene::instance().registeredTextureCount(), before);
}

}  // namespace
}  // namespace zt

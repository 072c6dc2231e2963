// Buttons: where the picture comes from, what is drawn, the press cycle through the real
// director (taps, drags out and back, swipes the scene consumes, scaled hit areas), the
// texture swap of button_ref, and the placeholder of a picture that cannot be loaded.
#include "framework/widgets/button.h"

#include <gtest/gtest.h>

#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "framework/core/zipfile.h"
#include "framework/draw/image.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/gesture.h"

namespace zt {
namespace {

using testkit::Gesture;

constexpr double kCentreX = 240, kCentreY = 427;

class Buttons : public testkit::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    writeResource("red.png", testkit::encodePng(testkit::Pixels::solid(100, 100, 255, 0, 0)));
    writeResource("blue.png", testkit::encodePng(testkit::Pixels::solid(60, 40, 0, 0, 255)));
    root = object::create("root");
    openScene(root);
  }
  std::shared_ptr<focusable> centred(const picture_source& source, const std::string& name = "b") {
    auto b = root->add(button::create(source));
    events.watch(*b, name);
    return b;
  }
  bool near(std::array<int, 4> got, std::array<int, 3> want) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(got[i] - want[i]) > 2) return false;
    return true;
  }

  testkit::EventRecorder events;  // outlives the buttons
  std::shared_ptr<object> root;
};

TEST_F(Buttons, AButtonIsItsPictureAtItsSizeAndOwnsTheTexture) {
  auto b = centred("red.png");
  EXPECT_EQ(b->identifier, "button(red.png)");
  EXPECT_EQ(b->size.width, 100);
  EXPECT_EQ(b->size.height, 100);
  frame();
  EXPECT_TRUE(near(pixel(240, 427), {255, 0, 0}));
  EXPECT_TRUE(near(pixel(240 + 55, 427), {0, 0, 0})) << "just outside its 100 px";
  const size_t before = scene::instance().registeredTextureCount();
  b->unload();
  b->unload();
  EXPECT_EQ(b->texture_id, 0u);
  EXPECT_EQ(scene::instance().registeredTextureCount(), before - 1) << "freed once";
}

TEST_F(Buttons, ATapRunsFocusFocusdragClickDefocusInThatOrder) {
  centred("red.png");
  frame();
  play(Gesture::drag(kCentreX, kCentreY, 0, 0, 0));
  EXPECT_EQ(events.names(), (std::vector<std::string>{"b.focus", "b.focusdrag", "b.click", "b.defocus"}));
  EXPECT_EQ(events.entries()[0].x, 0) << "points are relative to the centre";
}

TEST_F(Buttons, DraggingOutDefocusesAndComingBackNeitherFocusesNorClicks) {
  centred("red.png");
  frame();
  play(Gesture::pressAt(kCentreX, kCentreY).move(20, 0, 3).move(-20, 0, 3).release());
  const auto names = events.names();
  EXPECT_EQ(events.count("b.focus"), 1);
  EXPECT_EQ(events.count("b.defocus"), 1);
  EXPECT_EQ(events.count("b.click"), 0);
  EXPECT_EQ(events.count("b.focusdrag"), 3) << "the press's drag and the two moves inside";
  EXPECT_EQ(names.back(), "b.defocus") << "defocused when it left, then nothing";
}

TEST_F(Buttons, ASwipeTheSceneConsumesDefocusesAtZeroWithoutAClick) {
  centred("red.png");
  root->swipeLeft = [](double) { return true; };
  frame();
  play(Gesture::drag(kCentreX - 10, kCentreY, 8, 0, 2));
  EXPECT_EQ(events.count("b.click"), 0);
  ASSERT_EQ(events.names().back(), "b.defocus");
  EXPECT_EQ(events.entries().back().x, 0);
  EXPECT_EQ(events.entries().back().y, 0);
}

TEST_F(Buttons, AtScaleOneHalfTheHitAreaIsHalvedOnEachAxis) {
  auto b = centred("red.png");
  b->scale.x = 0.5;
  b->scale.y = 0.5;
  frame();
  const std::pair<double, bool> cases[] = {{0, true}, {25, true}, {26, false}, {-25, true}, {-26, false}, {40, false}};
  for (const auto& [dx, hits] : cases) {
    for (bool vertical : {false, true}) {
      events.clear();
      play(Gesture::drag(kCentreX + (vertical ? 0 : dx), kCentreY + (vertical ? dx : 0), 0, 0, 0));
      EXPECT_EQ(events.count("b.click"), hits ? 1 : 0) << dx << (vertical ? " vertical" : " horizontal");
    }
  }
}

TEST_F(Buttons, TheOpenAdPackageWinsOverAResourceOfTheSameName) {
  auto archive = host::platform().zip->open(
      testkit::makeZip({{"red.png", testkit::encodePng(testkit::Pixels::solid(30, 30, 0, 255, 0))}}));
  ASSERT_TRUE(archive);
  std::shared_ptr<focusable> b;
  {
    ZipfileScope open(*archive);
    b = centred("red.png");
  }
  EXPECT_EQ(b->size.width, 30) << "the package's picture";
  frame();
  EXPECT_TRUE(near(pixel(240, 427), {0, 255, 0}));
}

TEST_F(Buttons, AnExistingDocumentsFileIsTakenElseTheResource) {
  writeDocument("red.png", testkit::encodePng(testkit::Pixels::solid(20, 20, 255, 255, 0)));
  auto fromDocuments = centred(documents_path{"red.png"});
  EXPECT_EQ(fromDocuments->size.width, 20);
  auto fromResources = centred(documents_path{"blue.png"});
  EXPECT_EQ(fromResources->size.width, 60) << "no such documents file: the resource of that name";
}

TEST_F(Buttons, APictureWiderThanAnImageMayBeLoads) {
  writeResource("wide.png", testkit::encodePng(testkit::Pixels::solid(2400, 10, 9, 9, 9)));
  auto b = centred("wide.png");
  EXPECT_EQ(b->size.width, 2400);
  EXPECT_FALSE(logged("ERROR: button image could not be loaded: wide.png"));
}

TEST_F(Buttons, AMissingPictureGivesAGreyFullScreenPlaceholderThatIgnoresTaps) {
  auto below = root->add(focusable::create("below"));
  events.watch(*below, "below");
  auto b = centred("missing.png");
  EXPECT_TRUE(logged("ERROR: button image could not be loaded: missing.png"));
  EXPECT_EQ(b->width(), screenWidth);
  EXPECT_EQ(b->height(), screenHeight);
  frame();
  EXPECT_TRUE(near(pixel(10, 10), {77, 77, 77}));
  EXPECT_TRUE(near(pixel(470, 840), {77, 77, 77}));
  play(Gesture::drag(kCentreX, kCentreY, 0, 0, 0));
  EXPECT_TRUE(events.namesOf("b.").empty()) << "its hooks are never called";
  EXPECT_EQ(events.count("below.click"), 1) << "it is no pressable: the press goes on";
}

TEST_F(Buttons, AButtonRefSwapShowsTheOtherPictureAtItsOwnSize) {
  auto red = image::create("red.png");
  auto blue = image::create("blue.png");
  auto ref = root->add(button_ref::create(*red));
  EXPECT_EQ(ref->identifier, "image_reference(image(red.png))");
  events.watch(*ref, "ref");
  ref->click = [&, r = ref.get()](double, double) {
    r->texture_id = r->texture_id == red->texture_id ? blue->texture_id : red->texture_id;
  };
  frame();
  EXPECT_TRUE(near(pixel(240, 427), {255, 0, 0}));
  play(Gesture::drag(kCentreX, kCentreY, 0, 0, 0));
  frame();
  EXPECT_TRUE(near(pixel(240, 427), {0, 0, 255}));
  EXPECT_TRUE(near(pixel(240 + 45, 427 + 45), {0, 0, 255})) << "stretched to the 100 px taken at construction";
  const size_t before = scene::instance().registeredTextureCount();
  ref->unload();
  EXPECT_EQ(scene::instance().registeredTextureCount(), before) << "a sharer never frees";
}

}  // namespace
}  // namespace zt

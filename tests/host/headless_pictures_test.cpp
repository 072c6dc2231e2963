// The headless host's screenshots as a viewer sees them: a translucent node drawn without
// blending leaves alpha below 255 in the framebuffer, and the PNG written from it must
// still be opaque, as the screen is. Real GL with read-back, a real temporary folder.
// Test thread only.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/draw/rectangle.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

class HeadlessPictures : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    dir_ = fs::temp_directory_path() / ("zt-pictures-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    FrameworkTest::TearDown();
  }
  fs::path dir_;
};

TEST_F(HeadlessPictures, AScreenshotIsOpaqueWhateverTheFramebufferHolds) {
  auto root = object::create("root");
  root->add(rectangle::create(-1, -1, {1, 1, 1}));
  auto veil = root->add(rectangle::create(200, 200, {0, 0, 0}));
  veil->alpha = 0.6;
  veil->blend = false;
  openScene(root);
  frame();
  const int cx = host().surfaceWidth() / 2, cy = host().surfaceHeight() / 2;
  // What makes the case: the framebuffer itself holds the node's alpha there.
  ASSERT_LT(pixel(cx, cy)[3], 200) << "the framebuffer keeps no alpha; this host cannot show the fault";
  const fs::path shot = dir_ / "veiled.png";
  ASSERT_TRUE(host().screenshot(shot.string()));

  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(shot.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(data, nullptr) << shot;
  const std::vector<unsigned char> png(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  ASSERT_EQ(w, host().surfaceWidth());
  ASSERT_EQ(h, host().surfaceHeight());
  size_t translucent = 0;
  for (size_t i = 3; i < png.size(); i += 4) translucent += png[i] != 255;
  EXPECT_EQ(translucent, 0u) << "pixels with alpha below 255";
  // The colours are what the framebuffer holds: black inside the veil, white outside.
  const auto rgb = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return std::vector<int>{png[i], png[i + 1], png[i + 2]};
  };
  EXPECT_EQ(rgb(cx, cy), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rgb(5, 5), (std::vector<int>{255, 255, 255}));
  EXPECT_LT(pixel(cx, cy)[3], 200) << "the screenshot changed the framebuffer that tests read back";
}

}  // namespace
}  // namespace zt

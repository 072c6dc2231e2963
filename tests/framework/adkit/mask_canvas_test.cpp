// The never-cleared mask canvas drawn with real GL and read back through the canvas mask:
// stamps that stay for a hundred frames, its fill kept under later stamps with the enable
// step replaced before or after the fill, its top uncovering the material's top, stamp
// copies reused from frame to frame, and a refresh in the middle of a frame (on the screen
// and inside another cache) that leaves framebuffer, viewport and both screen globals as
// they were for the next node.
#include <GLES2/gl2.h>

#include "framework/adkit/mask_canvas.h"
#include "framework/adkit/mask_shader.h"
#include "framework/core/globals.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "tests/framework/adkit/mask_test_kit.h"
#include "tests/testkit/framework_test.h"

namespace zt::adkit {
namespace {

using masktest::kBackground;
using masktest::kNodeLeft;
using masktest::kNodeTop;
using masktest::solid;

class MaskCanvas : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root_ = object::create("root");
    root_->add(rectangle::create(-1, -1, {0.2, 0.2, 0.2}));
    openScene(root_);
    brush_ = image::create(solid(40, 40, {255, 255, 255, 255}));
    darkBrush_ = image::create(solid(40, 40, {0, 0, 0, 255}));
  }
  // A white 200 x 200 material at the screen's centre drawn through `canvas`.
  void showMaterial(const mask_canvas& canvas) {
    auto material = root_->add(image::create(solid(200, 200, {255, 255, 255, 255})));
    ASSERT_TRUE(installCanvasMask(*material, canvas.textureSource()));
  }
  // Whether the material shows at canvas point (x, y) (centre origin, y down).
  bool uncovered(double x, double y) {
    const auto p = pixel(kNodeLeft + 100 + static_cast<int>(x), kNodeTop + 100 + static_cast<int>(y));
    EXPECT_TRUE(p[0] == 255 || p[0] == kBackground) << "half-covered at " << x << "," << y << ": " << p[0];
    return p[0] == 255;
  }
  void stampAt(mask_canvas& canvas, const quad& brush, double x, double y) {
    image_ref& s = canvas.stamp(brush);
    s.position = vec3{x, y, 0};
  }
  std::shared_ptr<object> root_;
  std::shared_ptr<quad> brush_, darkBrush_;
};

TEST_F(MaskCanvas, StampsOfEarlierFramesAndTheFillStayForAHundredFrames) {
  struct Case {
    const char* name;
    bool keepBeforeFill;
    Colour fill;  // the whole canvas
    bool patch;   // and a patch of the other colour at (60, 0)
    bool darken;  // stamps with the dark brush
  };
  const Case cases[] = {
      {"kept after a black fill with a light patch; light stamps", false, {0, 0, 0}, true, false},
      {"kept before a white fill; dark stamps", true, {1, 1, 1}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto canvas = mask_canvas::create("mask", 200, 200);
    if (c.keepBeforeFill) canvas->keepContents();
    std::vector<std::shared_ptr<object>> fill{rectangle::create(200, 200, c.fill)};
    if (c.patch) {
      auto patch = rectangle::create(40, 40, {1 - c.fill.red, 1 - c.fill.green, 1 - c.fill.blue});
      patch->position = vec3{60, 0, 0};
      fill.push_back(patch);
    }
    canvas->fill(fill);
    if (!c.keepBeforeFill) canvas->keepContents();
    EXPECT_TRUE(canvas->fbo()->objectContainer->children.empty()) << "the fill is drawn once";
    showMaterial(*canvas);
    const quad& brush = c.darken ? *darkBrush_ : *brush_;
    // Two frames, one stamp each, at the top and lower left.
    stampAt(*canvas, brush, 0, -70);
    canvas->refresh();
    frame();
    stampAt(*canvas, brush, -60, 60);
    canvas->refresh();
    for (int i = 0; i < 100; ++i) frame();
    const bool stamped = !c.darken;
    EXPECT_EQ(uncovered(0, -70), stamped) << "the first frame's stamp";
    EXPECT_EQ(uncovered(-60, 60), stamped) << "the second frame's stamp";
    EXPECT_EQ(uncovered(0, 60), !stamped) << "untouched fill";
    if (c.patch) {
      EXPECT_TRUE(uncovered(60, 0)) << "the fill's patch";
    }
    root_->children.back()->removeSelf();
    frame();
  }
}

TEST_F(MaskCanvas, AStampNearTheCanvasTopUncoversTheMaterialsTop) {
  auto canvas = mask_canvas::create("mask", 200, 200);
  canvas->fill({rectangle::create(200, 200, {0, 0, 0})});
  canvas->keepContents();
  showMaterial(*canvas);
  stampAt(*canvas, *brush_, 0, -80);
  canvas->refresh();
  frame();
  EXPECT_TRUE(uncovered(0, -80)) << "top";
  EXPECT_FALSE(uncovered(0, 80)) << "not the bottom";
}

TEST_F(MaskCanvas, StampCopiesAreReusedAndLiveForOneRefreshOnly) {
  auto canvas = mask_canvas::create("mask", 200, 200);
  canvas->fill({rectangle::create(200, 200, {0, 0, 0})});
  canvas->keepContents();
  std::vector<const image_ref*> firstFrame;
  for (int i = 0; i < 3; ++i) firstFrame.push_back(&canvas->stamp(*brush_));
  EXPECT_EQ(canvas->pendingStamps(), 3u);
  canvas->refresh();
  EXPECT_EQ(canvas->pendingStamps(), 0u);
  EXPECT_TRUE(canvas->fbo()->objectContainer->children.empty()) << "stamps leave the canvas after the refresh";
  for (int frameNo = 0; frameNo < 5; ++frameNo) {
    image_ref& first = canvas->stamp(*brush_);
    EXPECT_EQ(&first, firstFrame[0]) << "frame " << frameNo;
    EXPECT_EQ(first.alpha, 1) << "settings of the earlier frame are reset";
    first.alpha = 0.3;
    first.scale = vec3{2, 2, 1};
    EXPECT_EQ(&canvas->stamp(*brush_), firstFrame[1]);
    canvas->refresh();
  }
  image_ref& other = canvas->stamp(*darkBrush_);
  EXPECT_EQ(other.texture_id, darkBrush_->texture_id) << "another brush gets a copy of its own";
  canvas->refresh();

  const GLuint texture = canvas->texture();
  EXPECT_NE(texture, 0u);
  canvas->release();
  EXPECT_EQ(canvas->texture(), 0u);
  EXPECT_EQ(canvas->textureSource()(), 0u);
  canvas->stamp(*brush_);
  canvas->refresh();  // nothing to draw into: no GL error (pixel() checks)
  frame();
  EXPECT_EQ(pixel(10, 10)[0], kBackground);
}

// A node whose step stamps the canvas and refreshes it, in the middle of the frame's
// drawing, and after it a node that records what it finds when it is drawn.
TEST_F(MaskCanvas, ARefreshInTheMiddleOfAFrameLeavesTheNextNodeDrawnInItsPlace) {
  struct Case {
    const char* name;
    bool insideCache;  // the two nodes are the content of a 300 x 300 cache
  };
  for (const Case& c : {Case{"on the screen", false}, Case{"inside a cache", true}}) {
    SCOPED_TRACE(c.name);
    auto canvas = mask_canvas::create("mask", 120, 64);  // unlike the screen and the cache
    canvas->fill({rectangle::create(120, 64, {0, 0, 0})});
    canvas->keepContents();
    std::shared_ptr<fbo_object> cache;
    if (c.insideCache) {
      cache = root_->add(fbo_object::create("outer", 300, 300));
    }
    auto painter = object::create("painter", 1, 1);
    double stampWidth = 0, stampHeight = 0;  // the screen globals a stamp is drawn under
    painter->step = [&](double) {
      image_ref& s = canvas->stamp(*brush_);
      s.step = [&](double) {
        stampWidth = screenWidth;
        stampHeight = screenHeight;
      };
      canvas->refresh();
    };
    auto next = rectangle::create(60, 60, {1, 0, 0});
    next->position = vec3{90, 100, 0};
    double seenWidth = 0, seenHeight = 0;
    GLint seenViewport[4] = {0, 0, 0, 0}, seenFramebuffer = -1, expectedFramebuffer = -2;
    GLint expectedViewport[4] = {0, 0, 0, 0};
    auto probe = object::create("probe", 1, 1);
    probe->preDraw = [&](double) {
      seenWidth = screenWidth;
      seenHeight = screenHeight;
      glGetIntegerv(GL_VIEWPORT, seenViewport);
      glGetIntegerv(GL_FRAMEBUFFER_BINDING, &seenFramebuffer);
    };
    auto before = object::create("before", 1, 1);
    before->preDraw = [&](double) {
      glGetIntegerv(GL_VIEWPORT, expectedViewport);
      glGetIntegerv(GL_FRAMEBUFFER_BINDING, &expectedFramebuffer);
    };
    const std::vector<std::shared_ptr<object>> nodes{before, painter, probe, next};
    for (const auto& n : nodes) {
      if (cache)
        cache->add(n);
      else
        root_->add(n);
    }
    frame();
    frame();
    const double width = c.insideCache ? 300 : 480, height = c.insideCache ? 300 : 854;
    EXPECT_EQ(stampWidth, 120) << "stamps are placed in the canvas's own size";
    EXPECT_EQ(stampHeight, 64);
    EXPECT_EQ(seenWidth, width);
    EXPECT_EQ(seenHeight, height);
    EXPECT_EQ(seenFramebuffer, expectedFramebuffer);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seenViewport[i], expectedViewport[i]) << "viewport " << i;
    // The red square's corners on the screen: centre (330, 527), or (240 + 90, 427 + 100)
    // through the cache drawn at the centre.
    EXPECT_EQ(pixel(302, 499)[0], 255) << "inside its upper-left corner";
    EXPECT_EQ(pixel(358, 555)[0], 255) << "inside its lower-right corner";
    EXPECT_NE(pixel(296, 527)[0], 255) << "left of it";
    EXPECT_NE(pixel(330, 562)[0], 255) << "below it";
    EXPECT_EQ(screenWidth, 480);
    EXPECT_EQ(screenHeight, 854);
    if (cache)
      cache->removeSelf();
    else
      for (const auto& n : nodes) n->removeSelf();
    frame();
  }
}

}  // namespace
}  // namespace zt::adkit

// The two other lazy page placeholders: the first version (`lazyrequire`, the photo
// gallery's) and the masked one (`lazyrequire3`), each where it differs from lazyrequire2.
// Pages are small test components registered by the fixture.
#include "framework/pages/lazyrequire.h"

#include <gtest/gtest.h>

#include "framework/core/globals.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/pages/lazy_page.h"
#include "framework/pages/lazyrequire3.h"
#include "framework/widgets/carousel.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/gesture.h"

namespace zt {
namespace {

// A white page with recorded bypass hooks.
class WhitePage : public object, public LazyPage {
 public:
  explicit WhitePage(testkit::EventRecorder* events) : object("white page") {
    add(rectangle::create(-1, -1, {1, 1, 1}));
    bypassStarted = events->hook("page.bypassStarted");
    bypassEnded = events->hook("page.bypassEnded");
  }
};

class OtherPlaceholders : public testkit::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    auto factory = [this](const component_args&) {
      ++built;
      return make<WhitePage>(&events);
    };
    registerComponent("test/white", factory);
    registerComponent("magazine/articlepage", factory);
    root = object::create("root");
    openScene(root);
  }
  std::vector<std::string> bypassLogs() {
    std::vector<std::string> out;
    for (const std::string& l : logLines())
      if (l.find("bypass!") != std::string::npos) out.push_back(l);
    return out;
  }

  testkit::EventRecorder events;  // outlives the pages
  std::shared_ptr<object> root;
  int built = 0;
};

TEST_F(OtherPlaceholders, TheFirstVersionBuildsAtOnceStartsVisibleAndHasNoLoadedMark) {
  auto strip = root->add(carousel::create("gallery"));
  auto p = strip->add(lazyrequire::create("test/white"));
  EXPECT_EQ(p->identifier, "lazyrequire, test/white");
  EXPECT_TRUE(p->visible);
  EXPECT_FALSE(p->loaded.has_value()) << "a scroll container never loads it";
  frame();
  EXPECT_EQ(built, 1) << "no refusal after creation";
  p->load_content();
  EXPECT_EQ(built, 1) << "a second ask while a page exists builds nothing";
  p->unload_content();
  EXPECT_FALSE(p->visible);
  EXPECT_FALSE(p->content);
  EXPECT_TRUE(p->children.empty());
}

TEST_F(OtherPlaceholders, TheFirstVersionsCacheIsShorterAndItsBypassIsSilent) {
  auto p = root->add(lazyrequire::create("test/white"));
  p->useCache = true;
  p->load_content();
  ASSERT_TRUE(p->sourcecontainer);
  EXPECT_EQ(p->sourcecontainer->identifier, "source cachetest/white (fbo)");
  EXPECT_EQ(p->sourcecontainer->size.height, screenHeight - 120);
  EXPECT_EQ(p->children.size(), 1u) << "no border: only the cache";
  EXPECT_EQ(LazyPage::of(*p->content)->source, "") << "the page is not told its path";
  p->distance = 0;
  frame();
  EXPECT_TRUE(p->sourcecontainer->dobypassFbo);
  EXPECT_EQ(p->sourcecontainer->updateInterval, 500) << "left alone when going live";
  p->distance = 1;
  frame();
  EXPECT_FALSE(p->sourcecontainer->dobypassFbo);
  EXPECT_TRUE(events.entries().empty()) << "no page hooks";
  EXPECT_TRUE(bypassLogs().empty()) << "no log lines";
}

TEST_F(OtherPlaceholders, TheMaskedVersionBuildsAtOnceFramesNothingAndLogsItsBypass) {
  auto section = root->add(lazyrequire3::create("magazine/articlepage", {root, 4.0, 0.425}));
  EXPECT_EQ(section->identifier, "4");
  EXPECT_FALSE(section->visible);
  EXPECT_FALSE(*section->loaded);
  section->useCache = true;
  section->visible = true;
  section->load_content();
  EXPECT_EQ(built, 1) << "no refusal after creation";
  EXPECT_FALSE(section->border);
  EXPECT_EQ(LazyPage::of(*section->content)->source, "");
  EXPECT_EQ(section->sourcecontainer->identifier, "source cache: 4 (fbo)");
  section->distance = 0;
  frame();
  section->distance = 0.5;
  frame();
  EXPECT_EQ(bypassLogs(), (std::vector<std::string>{"bypass! white page", "stop bypass!"}));
  EXPECT_EQ(events.names(), (std::vector<std::string>{"page.bypassStarted", "page.bypassEnded"}));
  EXPECT_EQ(lazyrequire3::create("test/white")->identifier, "lazyrequire3");
}

// The mask is sampled at the cache's vertically inverted coordinate, as the cache is, so
// its top rows gate the bottom of the screen.
TEST_F(OtherPlaceholders, TheMaskedCacheShowsThePageOnlyWhereTheMaskIsRed) {
  testkit::Pixels mask = testkit::Pixels::solid(48, 48, 0, 0, 0);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) mask.set(x, y, 255, 0, 0);
  writeResource("mask.png", testkit::encodePng(mask));
  std::shared_ptr<const quad> card = image::create("mask.png");
  auto p = root->add(lazyrequire3::create("test/white"));
  p->card_mask = card;
  p->useCache = true;
  p->visible = true;
  p->distance = 0.5;
  p->load_content();
  frame();
  auto grey = [&](int x, int y) { return pixel(x, y)[1]; };
  EXPECT_GT(grey(60, 700), 240) << "bottom left: the mask's top-left quadrant";
  EXPECT_LT(grey(60, 150), 10) << "top left";
  EXPECT_LT(grey(420, 700), 10) << "bottom right";
  EXPECT_LT(grey(420, 150), 10) << "top right";
  p->card_mask.reset();
}

}  // namespace
}  // namespace zt

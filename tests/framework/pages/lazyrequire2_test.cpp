// The lazy page placeholder the pages use: the 600 ms refusal, cached and uncached
// builds, the frame behind framed pages, the bypass at distance exactly 0 with its hooks
// and log lines, unload with the textures it frees, and the registry's unknown path.
#include "framework/pages/lazyrequire2.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/pages/lazy_page.h"
#include "framework/widgets/carousel.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/gesture.h"

namespace zt {
namespace {

// A small page: a blue background, an orange box, a picture, and recorded hooks.
class TestPage : public object, public LazyPage {
 public:
  explicit TestPage(testkit::EventRecorder* events) : object("test page") {
    add(rectangle::create(-1, -1, {0.2, 0.4, 0.6}));
    auto box = add(rectangle::create(120, 80, {1, 0.5, 0}));
    // Positions count from the middle of the screen, (240, 427), so the box is centred on pixel
    // (140, 227), which the pixel comparison reads.
    box->position = vec3{-100, -200, 0};
    auto picture = add(image::create("page.png"));
    picture->position = vec3{100, 200, 0};
    bypassStarted = events->hook("page.bypassStarted");
    bypassEnded = events->hook("page.bypassEnded");
    unload = events->hook("page.unload");
  }
};

class LazyPages : public testkit::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // One green quarter on a pink picture makes it asymmetric, so a cache drawn flipped or
    // mirrored could not match the live page.
    testkit::Pixels p = testkit::Pixels::solid(64, 64, 250, 20, 120);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) p.set(x, y, 20, 240, 30);
    writeResource("page.png", testkit::encodePng(p));
    // Both paths share this factory, so any difference between an article page and a plain one
    // comes from the placeholder and not from the page.
    auto factory = [this](const component_args&) {
      ++built;
      return make<TestPage>(&events);
    };
    registerComponent("test/page", factory);
    registerComponent("magazine/articlepage", factory);
    root = object::create("root");
    openScene(root);
  }
  // A placeholder added to the scene root, past its refusal.
  std::shared_ptr<lazyrequire2> placeholder(bool cached, std::string path = "test/page", component_args params = {}) {
    auto p = root->add(lazyrequire2::create(std::move(path), std::move(params)));
    p->useCache = cached;
    p->visible = true;
    // Moves the creation time back by the refusal span, so load_content() builds at once and the
    // tests need not run 600 ms first.
    p->createdOn -= lazyrequire2::kRefusalMs;
    return p;
  }
  std::vector<uint8_t> screen() { return surfacePixels(); }

  // Declared before root because members are destroyed in reverse order: the tree goes first, and
  // an unload hook that runs then still finds its recorder.
  testkit::EventRecorder events;  // outlives the pages
  std::shared_ptr<object> root;
  int built = 0;
};

TEST_F(LazyPages, TheFirstBuildComesAtTheFirstFrameAtLeast600MsAfterCreation) {
  auto strip = root->add(carousel::create("strip"));
  auto p = strip->add(lazyrequire2::create("test/page"));
  const double created = p->createdOn;
  double builtAt = -1;
  p->loadlistener = [&] { builtAt = now(); };
  // The limit of 1000 ms ends the loop if no page is ever built; builtAt is then still -1 and the
  // check after the loop fails.
  while (builtAt < 0 && now() < created + 1000) {
    frame();
    if (builtAt < 0) {
      EXPECT_FALSE(p->loaded.value());
      EXPECT_TRUE(p->children.empty()) << "asks before then change nothing";
    }
  }
  EXPECT_GE(builtAt - created, 600);
  // Frames come frameMs apart, so a build that starts at the first allowed frame is less than one
  // frame late.
  EXPECT_LT(builtAt - created, 600 + host().options().frameMs) << "the first frame at or after 600 ms";
  EXPECT_EQ(built, 1);
}

TEST_F(LazyPages, ASecondLoadWhileLoadedBuildsNothingAndAnEmptyUnloadStaysEmpty) {
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "cached" : "uncached");
    built = 0;
    auto p = placeholder(cached);
    // Nothing has been loaded yet, so this must be harmless and must not hinder the load that
    // follows.
    p->unload_content();
    EXPECT_FALSE(p->content);
    EXPECT_FALSE(*p->loaded);
    p->load_content();
    auto first = p->content;
    p->load_content();
    EXPECT_EQ(built, 1);
    // The same pointer as well as the same count: the second call neither built a page nor
    // exchanged the one in place.
    EXPECT_EQ(p->content, first);
    EXPECT_TRUE(*p->loaded);
    EXPECT_EQ(cached, p->sourcecontainer != nullptr);
    EXPECT_EQ(cached, LazyPage::of(*first)->source == "test/page") << "only a cached page is told its path";
    p->removeSelf();
    frame();
  }
}

TEST_F(LazyPages, IdentifiersAndCacheNames) {
  auto plain = placeholder(true);
  // The identifier adds the second parameter to the path, with 3.0 written as 3, and shows neither
  // the node nor the 0.425. The cache of an article page is named by that parameter alone, other
  // caches by their path.
  auto section = placeholder(true, "magazine/articlepage", {root, 3.0, 0.425});
  EXPECT_EQ(plain->identifier, "lazyrequire2");
  EXPECT_EQ(section->identifier, "lazyrequire2 - magazine/articlepage,3");
  plain->load_content();
  section->load_content();
  EXPECT_EQ(plain->sourcecontainer->identifier, "source cache: test/page (fbo)");
  EXPECT_EQ(section->sourcecontainer->identifier, "source cache: 3 (fbo)");
  EXPECT_EQ(plain->sourcecontainer->size.width, screenWidth);
  EXPECT_EQ(plain->sourcecontainer->size.height, screenHeight);
}

// A JSON parameter names the article by its text; a string that is not UTF-8 (built from
// a feed's bytes) must not make the name throw out of the constructor.
TEST_F(LazyPages, AJsonSecondParameterNamesTheArticleEvenWithTextThatIsNotUtf8) {
  // A lone byte E9 is not valid UTF-8, and nlohmann's dump() throws on such text by default. The
  // expected name has the replacement character, bytes EF BF BD, in its place.
  auto record = std::make_shared<const nlohmann::json>(nlohmann::json{{"title", std::string("caf\xe9")}});
  std::shared_ptr<lazyrequire2> p;
  ASSERT_NO_THROW(p = placeholder(true, "magazine/articlepage", {root, record}));
  EXPECT_EQ(p->identifier, "lazyrequire2 - magazine/articlepage,{\"title\":\"caf\xef\xbf\xbd\"}");
  ASSERT_NO_THROW(p->load_content());
  EXPECT_EQ(built, 1);
}

TEST_F(LazyPages, TheCachedPageIsPixelEqualToTheLiveOne) {
  auto p = placeholder(true);
  // Any distance other than exactly 0 draws the cache, so the page moves hardly at all between the
  // two pictures and they can be compared pixel by pixel.
  p->distance = 0.001;  // not centred: the cache is drawn
  p->load_content();
  frame();
  ASSERT_FALSE(p->sourcecontainer->dobypassFbo);
  const auto cached = screen();
  p->distance = 0;
  frame();
  ASSERT_TRUE(p->sourcecontainer->dobypassFbo);
  const auto live = screen();
  // Has to stop the test when the sizes differ, since the loop indexes both buffers by the length
  // of the first.
  ASSERT_EQ(cached.size(), live.size());
  int worst = 0;
  for (size_t i = 0; i < cached.size(); ++i) worst = std::max(worst, std::abs(cached[i] - live[i]));
  // One step per colour channel is allowed for rounding on the way through the cache texture.
  EXPECT_LE(worst, 1);
  EXPECT_EQ(pixel(140, 227)[0], 255) << "the orange box is there, not just the background";
}

TEST_F(LazyPages, BypassFollowsTheDistanceWithHooksAndLogsOnlyWhenAllowed) {
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "allowBypass" : "no bypass");
    events.clear();
    clearLog();
    auto p = placeholder(true);
    p->allowBypass = allowed;
    p->load_content();
    // 0 starts the bypass, 0.5 ends it, 0.001 changes nothing because it is already off, and the
    // last 0 starts it again: three events in all.
    for (double d : {0.0, 0.5, 0.001, 0.0}) {
      p->distance = d;
      frame();
    }
    std::vector<std::string> logs;
    for (const std::string& line : logLines())
      if (line.find("bypass!") != std::string::npos) logs.push_back(line);
    if (allowed) {
      EXPECT_EQ(events.namesOf("page.bypass"),
                (std::vector<std::string>{"page.bypassStarted", "page.bypassEnded", "page.bypassStarted"}));
      EXPECT_EQ(logs, (std::vector<std::string>{"bypass! test page", "stop bypass!", "bypass! test page"}));
      EXPECT_EQ(p->sourcecontainer->updateInterval, 0) << "live: refreshed every frame";
    } else {
      EXPECT_TRUE(events.namesOf("page.bypass").empty());
      EXPECT_TRUE(logs.empty());
      EXPECT_FALSE(p->sourcecontainer->dobypassFbo);
      // Without a bypass the cache keeps its slow refresh of 500 even at distance 0.
      EXPECT_EQ(p->sourcecontainer->updateInterval, 500);
    }
    p->removeSelf();
    frame();
  }
}

TEST_F(LazyPages, ALivePageHiddenOrDroppedByItsContainerEndsItsBypass) {
  // A page its container hides (or unloads) while live is no longer seen: it is told so at
  // once, not when it is next drawn, so its visit ends and its live work stops.
  for (const bool unload : {false, true}) {
    SCOPED_TRACE(unload ? "unloaded" : "hidden");
    events.clear();
    auto p = placeholder(true);
    p->load_content();
    p->distance = 0;
    frame();
    ASSERT_TRUE(p->sourcecontainer->dobypassFbo);
    // Cleared once the page is live, so the line found below can only come from hiding or
    // unloading it.
    clearLog();
    if (unload) {
      p->unload_content();
    } else {
      p->visible = false;
      p->distance = 0.5;
    }
    frame();
    EXPECT_EQ(events.namesOf("page.bypass"), (std::vector<std::string>{"page.bypassStarted", "page.bypassEnded"}));
    EXPECT_TRUE(logged("stop bypass!"));
    // The cache container is inspected only in the hidden round, where the page stays loaded.
    if (!unload) {
      EXPECT_FALSE(p->sourcecontainer->dobypassFbo);
      EXPECT_EQ(p->sourcecontainer->updateInterval, 500);
      // Shown again away from the centre: nothing more to end.
      p->visible = true;
      frame();
      // Still the one start and the one end: showing the page again must not report a second end.
      EXPECT_EQ(events.namesOf("page.bypass").size(), 2U);
    }
    p->removeSelf();
    frame();
  }
}

TEST_F(LazyPages, UnloadFreesTheTexturesAfterTheFrameAndAReloadInTheSameFrameBuildsAnew) {
  // Lets the scene settle first, so that the texture count taken next is a steady base for the
  // comparisons.
  frame();
  const size_t before = scene::instance().registeredTextureCount();
  auto p = placeholder(true);
  p->load_content();
  EXPECT_EQ(scene::instance().registeredTextureCount(), before + 2) << "the cache and the page's picture";
  // Holding the old cache keeps its address from being used again, so the later comparison of
  // pointers really proves a new object.
  auto oldCache = p->sourcecontainer;
  p->unload_content();
  EXPECT_EQ(events.count("page.unload"), 0) << "the page unloads after the frame";
  EXPECT_FALSE(*p->loaded);
  EXPECT_FALSE(p->content);
  p->load_content();
  EXPECT_NE(p->sourcecontainer, oldCache);
  EXPECT_EQ(built, 2);
  // Before this frame the old and the new page overlap; after it the old pair of textures is gone
  // and only the new pair counts.
  frame();
  EXPECT_GE(events.count("page.unload"), 1);
  EXPECT_EQ(scene::instance().registeredTextureCount(), before + 2);
  p->unload_content();
  frame();
  // oldCache is still held here, so the textures are given up by the unload itself and do not wait
  // for the last reference to the cache.
  EXPECT_EQ(scene::instance().registeredTextureCount(), before) << "back to where they were";
}

TEST_F(LazyPages, AnUncachedPageIsADirectChildDroppedAtUnload) {
  auto p = placeholder(false);
  p->load_content();
  ASSERT_EQ(p->children.size(), 1u);
  EXPECT_EQ(p->children[0], p->content);
  p->unload_content();
  EXPECT_TRUE(p->children.empty());
  // No frame runs between the unload and this check, unlike for a cached page, whose hook waits
  // until after the frame.
  EXPECT_EQ(events.count("page.unload"), 1) << "released and unloaded at once";
}

TEST_F(LazyPages, FramedPagesGetABorderBehindTheCacheAlsoAfterAReload) {
  auto p = placeholder(true, "magazine/articlepage", {root, 3.0, 0.425});
  p->scale.x = 0.5;
  // At full size the page fills the screen and its frame would lie outside; at half size the frame
  // can be seen.
  p->scale.y = 0.5;
  // The second round loads again after an unload, so a border that was made only once, or left
  // over from the first round, would be noticed.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    p->load_content();
    ASSERT_TRUE(p->border);
    // Children are drawn in order, so the first one lies behind the rest.
    EXPECT_EQ(p->children.front(), p->border) << "behind the cache";
    // 20 wider means 10 on each side, which half scale turns into the 5 pixels read below.
    EXPECT_EQ(p->border->size.width, screenWidth + 20);
    p->distance = 0.5;
    frame();
    // The page covers 120..360 x 213.5..640.5 at half scale; the frame 5 px around it.
    const auto edge = pixel(118, 427);
    // 0.45 of 255 is about 115. Pixel 118 lies in the strip from 115 to 120, just left of the
    // page.
    EXPECT_NEAR(edge[0], 115, 2) << "white at 0.45 over black";
    p->unload_content();
    frame();
  }
  auto plain = placeholder(true);
  plain->load_content();
  EXPECT_FALSE(plain->border) << "other pages are not framed";
}

TEST_F(LazyPages, AnUnknownPathIsLoggedOnceAndLeavesThePlaceholderEmpty) {
  auto strip = root->add(carousel::create("strip"));
  auto p = strip->add(lazyrequire2::create("nowhere/page"));
  p->useCache = true;
  // Past the refusal, so the frames below make real attempts to build and the single log line is
  // not just the result of waiting.
  p->createdOn -= lazyrequire2::kRefusalMs;
  for (int i = 0; i < 5; ++i) frame();
  int lines = 0;
  for (const std::string& l : logLines()) lines += l == "ERROR: unknown component: nowhere/page";
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(p->content);
  EXPECT_FALSE(*p->loaded);
  EXPECT_TRUE(p->children.empty()) << "no cache for a page that cannot be built";
}

TEST_F(LazyPages, InACarouselTheCentredPageIsLiveAndPagesBuildAndDropAsTheyPass) {
  auto strip = root->add(carousel::create("strip"));
  std::vector<std::shared_ptr<lazyrequire2>> pages;
  for (int i = 0; i < 3; ++i) {
    pages.push_back(strip->add(lazyrequire2::create("test/page")));
    pages.back()->useCache = true;
  }
  runMs(600);
  frame();
  EXPECT_TRUE(pages[0]->loaded.value());
  // The neighbour is not built ahead of time; it comes only once the strip moves towards it.
  EXPECT_FALSE(pages[1]->loaded.value());
  EXPECT_TRUE(pages[0]->sourcecontainer->dobypassFbo) << "centred: drawn live";
  EXPECT_TRUE(logged("bypass! test page"));
  play(testkit::Gesture::drag(400, 427, -25, 0, 8));  // 200 px and a flick: one slot on
  // Checked straight after the gesture, before the strip has had time to settle; the later checks
  // come after 3 seconds.
  EXPECT_FALSE(pages[0]->sourcecontainer->dobypassFbo) << "moving away ends the bypass";
  EXPECT_TRUE(pages[1]->loaded.value());
  runMs(3000);
  EXPECT_FALSE(pages[0]->loaded.value()) << "one slot away: dropped";
  EXPECT_TRUE(pages[1]->sourcecontainer->dobypassFbo);
  EXPECT_FALSE(pages[2]->loaded.value());
}

TEST_F(LazyPages, ThePageGetsTheParametersInOrderAndANodeParameterIsNotKeptAlive) {
  std::vector<std::string> seen;
  registerComponent("test/args", [&](const component_args& args) {
    auto shell = arg<std::shared_ptr<object>>(args, 0);
    // Recorded while the page is being built, with 7.0 written as 7, so the comparison covers both
    // the order and the types of the parameters.
    seen = {shell ? shell->identifier : "none", numberText(arg<double>(args, 1)), arg<std::string>(args, 2)};
    return object::create("args page");
  });
  auto shell = object::create("shell");
  // The shell owns the placeholder and is also one of its parameters, so a strong reference in the
  // parameters would be a cycle that keeps both alive. The shell is not under root, which leaves
  // the local pointer as its only owner.
  auto p = shell->add(lazyrequire2::create("test/args", {shell, 7.0, std::string("x")}));
  p->createdOn -= lazyrequire2::kRefusalMs;
  p->load_content();
  EXPECT_EQ(seen, (std::vector<std::string>{"shell", "7", "x"}));
  std::weak_ptr<object> watch = shell;
  // Dropped after the load, so the check also covers any reference that building the page might
  // have left behind.
  shell.reset();
  EXPECT_TRUE(watch.expired()) << "the placeholder inside it does not hold its ancestor";
}

TEST_F(LazyPages, TheLoadListenerRunsAfterEveryCompletedLoad) {
  auto p = placeholder(false);
  int loads = 0;
  p->loadlistener = [&] { ++loads; };
  p->load_content();
  p->load_content();
  p->unload_content();
  p->load_content();
  // The first and the last call each build a page; the second finds one loaded and does not count.
  EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace zt

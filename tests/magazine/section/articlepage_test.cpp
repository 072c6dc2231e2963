// Section pages: the title split per section and language, the body contract (placement,
// hooks, an unregistered body), opening and closing, the front's hook with the zoom, the
// open-state flag against an ancestor's activation, and the cache tuning.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/scene.h"
#include "framework/draw/fbo_object.h"
#include "magazine/section/articlepage_front.h"
#include "tests/magazine/shell/overview_fixture.h"
#include "tests/testkit/gesture.h"

namespace zt {
namespace {

TEST(SectionTitles, SplitAtTheFirstSpaceForTheSectionsOfEachLanguage) {
  struct Case {
    const char* lang;
    int section;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"eng", 1, "MY FLIGHT", ""},
      {"eng", 2, "DEPARTURES", ""},
      {"eng", 4, "FOOD & DRINK", ""},
      {"eng", 7, "AIRLINES", "& CHECK-IN"},
      {"eng", 8, "TRANSPORT", "& PARKING"},
      {"eng", 9, "PASSENGER", "INFO"},
      {"eng", 10, "MAPS", ""},
      {"ees", 1, "MINU LEND", ""},
      {"ees", 2, "VÄLJUVAD", "LENNUD"},
      {"ees", 3, "SAABUVAD", "LENNUD"},
      {"ees", 4, "SÖÖGIKOHAD", ""},
      {"ees", 7, "LENNUFIRMAD", "& CHECK-IN"},
      {"ees", 8, "TRANSPORT", "& PARKIMINE"},
      {"ees", 9, "REISIJA INFO", ""},
  };
  for (const Case& c : cases) {
    const auto [first, second] = articlepage_front::titleLines(*makeTextTable(c.lang), c.section);
    EXPECT_EQ(first, c.first) << c.lang << " " << c.section;
    EXPECT_EQ(second, c.second) << c.lang << " " << c.section;
  }
  // A caption without a space stays on one line even where the section splits.
  TextTable table = *makeTextTable("ees");
  table.categories[2] = "VÄLJUVAD";
  EXPECT_EQ(articlepage_front::titleLines(table, 2), (std::pair<std::string, std::string>{"VÄLJUVAD", ""}));
}

TEST(SectionBodies, EachSectionHasItsBodyModule) {
  const char* modules[] = {"magazine/myflight",     "magazine/outgoing",     "magazine/incoming",
                           "magazine/custom_lists", "magazine/custom_lists", "magazine/custom_lists",
                           "magazine/airlines",     "magazine/lists",        "magazine/lists",
                           "magazine/lists"};
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(articlepage::bodyModule(i), modules[i - 1]) << i;
  EXPECT_EQ(articlepage::bodyModule(11), "magazine/articlepage_fullbody");
}

// A section page on its own in the scene, beside an overview whose scale the test sets.
class SectionPage : public testkit::OverviewTest {
 protected:
  void makePage(int section) {
    root = object::create("root");
    shell->scaleable = root->add(scaleable::create(*shell));
    overview = shell->scaleable.get();
    overview->step = nullptr;  // the scale stays where the test puts it
    pageNode = createComponent("magazine/articlepage",
                               {std::static_pointer_cast<object>(shell), static_cast<double>(section), 0.425});
    ASSERT_NE(pageNode, nullptr);
    root->add(pageNode);
    p = dynamic_cast<articlepage*>(pageNode.get());
    openScene(root);
  }
  void setScale(double s) { overview->scale = vec3{s, s, 1}; }
  testkit::TestBody* body() const { return dynamic_cast<testkit::TestBody*>(p->body()); }

  std::shared_ptr<object> pageNode;
  articlepage* p = nullptr;
};

TEST_F(SectionPage, IsBuiltAsItsPartsSay) {
  makePage(2);
  EXPECT_EQ(p->identifier, "articlepage");
  EXPECT_EQ(p->maincontent->identifier, "source cache: 2 (fbo)");
  EXPECT_TRUE(p->maincontent->dobypassFbo);
  EXPECT_EQ(p->maincontent->updateInterval, 1);
  ASSERT_GE(p->maincontent->objectContainer->children.size(), 2u);
  EXPECT_FALSE(p->maincontent->objectContainer->children[0]->blend);  // the background
  EXPECT_EQ(p->scroller->identifier, "article page");
  EXPECT_EQ(p->scroller->swipespeed, screenHeight);
  EXPECT_EQ(p->scroller->maxspeed, 150);
  EXPECT_EQ(p->scroller->inertia, 10);
  EXPECT_EQ(p->scroller->loaddistance, 2 * screenHeight);
  EXPECT_EQ(p->scroller->visibledistance, 2 * screenHeight);
  EXPECT_EQ(p->front->position.y, 0);
  EXPECT_EQ(p->bodyholder->source, "magazine/outgoing");
  EXPECT_EQ(p->bodyholder->position.y, screenHeight);
  EXPECT_EQ(p->scroller->contentsize.height, 2 * screenHeight);
  EXPECT_FALSE(p->active);
  EXPECT_FALSE(p->isOpen());
  EXPECT_EQ(p->front->thumbnail->identifier, "categories/2");
  EXPECT_DOUBLE_EQ(p->front->icon->scale.x, 0.425 * 0.75);
}

TEST_F(SectionPage, TheFrontShowsTheTitleOfTheCurrentLanguageAndRedrawsItOnAChange) {
  shell->setLanguage("eng", false);
  makePage(9);
  articlepage_front& front = *p->front;
  ASSERT_NE(front.title, nullptr);
  ASSERT_NE(front.title2, nullptr);
  EXPECT_EQ(front.title->string, "PASSENGER");
  EXPECT_EQ(front.title2->string, "INFO");
  const double iconH = front.icon->height();
  EXPECT_DOUBLE_EQ(front.title->position.y, iconH / 2 + 20 + front.title->height() / 2);
  EXPECT_DOUBLE_EQ(front.title2->position.y, front.title->position.y + front.title2->height());
  const double h = iconH + front.title->height() + front.title2->height() + 20;
  EXPECT_DOUBLE_EQ(front.thumbnail->size.height, h);
  EXPECT_DOUBLE_EQ(front.thumbnail->position.y, h / 2 - 100);

  // White text where the first line stands, once the front has faded in.
  runMs(300);
  const double lineY = screenHeight / 2 + front.thumbnail->position.y + front.title->position.y;
  int brightest = 0;
  for (int x = 100; x < 380; x += 2) {
    const auto px = pixel(x, static_cast<int>(lineY));
    brightest = std::max(brightest, std::min({px[0], px[1], px[2]}));
  }
  EXPECT_GT(brightest, 200);

  shell->setLanguage("ees", false);
  p->updateAll();
  ASSERT_NE(front.title, nullptr);
  EXPECT_EQ(front.title->string, "REISIJA INFO");
  EXPECT_EQ(front.title2, nullptr);
  EXPECT_TRUE(logged("DRAW HEADER"));
  frame();                                          // the old lines leave after the frame
  EXPECT_EQ(front.thumbnail->children.size(), 2u);  // the icon and one line
}

TEST_F(SectionPage, ABodyIsPlacedBelowTheFrontByItsHeightAndLendsItsLoadcontent) {
  struct Case {
    double height;  // 0: the body sets no size of its own
    double expected;
  };
  for (const Case& k : {Case{2000, 2000}, Case{0, 854}}) {
    SCOPED_TRACE(k.height);
    TearDown();
    SetUp();
    if (k.height > 0)
      articlepage_body::registerBody<testkit::SizedBody<2000>>("magazine/outgoing");
    else
      articlepage_body::registerBody<articlepage_body>("magazine/outgoing");
    makePage(2);
    EXPECT_FALSE(p->loadcontent);
    runMs(500);
    EXPECT_EQ(p->body(), nullptr);  // not within the first 600 ms
    runMs(300);
    ASSERT_NE(p->body(), nullptr);
    EXPECT_EQ(p->body()->identifier, "articlepage_body");
    EXPECT_DOUBLE_EQ(p->bodyholder->position.y, screenHeight / 2 + k.expected / 2);
    EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, screenHeight + k.expected);
    EXPECT_DOUBLE_EQ(p->scroller->loaddistance, std::max(screenHeight, k.expected));
    EXPECT_DOUBLE_EQ(p->scroller->visibledistance, std::max(screenHeight, k.expected));
    ASSERT_TRUE(p->loadcontent);
    if (k.height > 0) {
      p->loadcontent();
      EXPECT_EQ(body()->loads, 1);
    }
  }
}

// The front slides with the scroll while the overview zooms; a body built meanwhile hangs
// from where the front rests, else the offset stays as a gap above it that no scroll reaches.
TEST_F(SectionPage, ABodyBuiltWhileTheOverviewZoomsInHangsFromTheRestingFront) {
  articlepage_body::registerBody<testkit::SizedBody<2000>>("magazine/outgoing");
  makePage(2);
  setScale(0.7);
  runMs(400);
  ASSERT_EQ(p->body(), nullptr);
  ASSERT_GT(p->front->position.y, 10) << "the front has slid";
  runMs(400);
  ASSERT_NE(p->body(), nullptr);
  EXPECT_DOUBLE_EQ(p->bodyholder->position.y, screenHeight / 2 + 1000);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, screenHeight + 2000);
}

TEST_F(SectionPage, AnUnregisteredBodyStaysEmptyAndIsLoggedOnce) {
  // Section 8's body module, pointed at a path nobody registers.
  registerComponent("magazine/lists",
                    [](const component_args& a) { return createComponent("magazine/lists_unregistered", a); });
  makePage(8);
  runMs(2000);
  EXPECT_EQ(p->bodyholder->content, nullptr);
  const auto& lines = logLines();
  const auto mentions = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("magazine/lists_unregistered") != std::string::npos;
  });
  EXPECT_EQ(mentions, 1);
  // Hooks of a body that is not there are skipped.
  setScale(1);
  p->bypassStarted();
  p->bypassEnded();
  p->updateAll();
  EXPECT_TRUE(logged("DRAW HEADER"));
  EXPECT_FALSE(p->loadcontent);
}

TEST_F(SectionPage, OpensOnlyAtNearlyFullSizeAndCallsTheBodysHooks) {
  articlepage_body::registerBody<testkit::SizedBody<2000>>("magazine/outgoing");
  makePage(2);
  runMs(800);
  ASSERT_NE(body(), nullptr);
  setScale(0.85);
  p->bypassStarted();
  EXPECT_FALSE(p->isOpen());
  EXPECT_EQ(body()->starts, 0);
  setScale(0.95);
  p->bypassStarted();
  EXPECT_TRUE(p->isOpen());
  EXPECT_TRUE(p->active);
  EXPECT_EQ(p->scroller->minY, screenHeight);
  EXPECT_EQ(body()->starts, 1);
  p->bypassEnded();
  EXPECT_EQ(body()->ends, 1);
  EXPECT_TRUE(p->isOpen());  // for 500 ms more
  runMs(520);
  EXPECT_FALSE(p->isOpen());
  EXPECT_FALSE(p->active);
  EXPECT_EQ(p->scroller->minY, 0);
  p->updateAll();
  EXPECT_EQ(body()->headersChanged, 1);
}

TEST_F(SectionPage, ANewVisitWithin500MsOfTheEndKeepsThePageOpen) {
  makePage(2);
  setScale(1);
  p->bypassStarted();
  p->bypassEnded();
  runMs(300);
  p->bypassStarted();
  runMs(700);
  EXPECT_TRUE(p->isOpen());
  EXPECT_TRUE(p->active);
  EXPECT_EQ(p->scroller->minY, screenHeight);
}

TEST_F(SectionPage, TheFrontFollowsTheScrollAtHalfSpeedFadesAndScrollsWithTheZoom) {
  makePage(2);
  struct Case {
    double scrollY;
    double frontAlpha;
  };
  for (const Case& k : {Case{-800, 0.1}, Case{-200, 0.775}, Case{0, 1}}) {
    setScale(0.425);
    p->scroller->movetoy(k.scrollY, true);
    frame();
    EXPECT_DOUBLE_EQ(p->front->position.y, -k.scrollY / 2);
    EXPECT_NEAR(p->front->alpha, k.frontAlpha, 1e-12);
    // Zoomed out, a closed page scrolls home.
    EXPECT_EQ(p->scroller->instance->targetposition.y, 0);
  }
  // As the overview zooms, the closed page scrolls its front away in step.
  for (double f : {0.25, 0.5, 1.0}) {
    setScale(0.425 + 0.575 * f);
    frame();
    EXPECT_NEAR(p->scroller->instance->targetposition.y, -screenHeight * f, 1e-9) << f;
  }
}

TEST_F(SectionPage, TheCacheAroundThePageIsRefreshedEveryFrameOnlyWhileNeeded) {
  // The page in a cached placeholder, as the page carousel holds it.
  root = object::create("root");
  shell->scaleable = root->add(scaleable::create(*shell));
  overview = shell->scaleable.get();
  overview->step = nullptr;
  auto holder =
      root->add(lazyrequire2::create("magazine/articlepage", {std::static_pointer_cast<object>(shell), 2.0, 0.425}));
  holder->useCache = true;
  openScene(root);
  runMs(700);
  holder->load_content();
  ASSERT_NE(holder->content, nullptr);
  p = dynamic_cast<articlepage*>(holder->content.get());
  fbo_object& cache = *holder->sourcecontainer;
  struct Case {
    const char* what;
    double scale;
    bool moving;
    double distance;
    double before;
    double expected;
  };
  const Case cases[] = {
      {"full size, at rest, far", 1.0005, false, 2000, 0, 500},
      {"full size, at rest, a neighbour", 1.0005, false, 514, 0, 500},
      {"full size, at rest, within a screen width", 1.0005, false, 300, 500, 0},
      {"full size, moving, far: kept", 1.0005, true, 2000, 123, 123},
      {"full size, moving, near", 1.0005, true, 100, 500, 0},
      {"zoomed out, at rest", 0.425, false, 100, 0, 500},
      {"zooming, moving", 0.7, true, 2000, 500, 0},
      {"just short of full size, moving", 0.999, true, 2000, 500, 0},
  };
  for (const Case& c : cases) {
    setScale(c.scale);
    holder->distance = c.distance;
    p->scroller->minY = 0;
    p->scroller->instance->position.y = 0;
    p->scroller->instance->targetposition.y = c.moving ? -300 : 0;
    cache.updateInterval = c.before;
    p->fbostep(16);
    EXPECT_EQ(cache.updateInterval, c.expected) << c.what;
  }
}

// Returning from the settings stack activates the whole magazine view; pages that are
// closed must go on following the zoom.
class SectionPagesInTheView : public testkit::OverviewTest {};

TEST_F(SectionPagesInTheView, AfterTheViewIsActivatedAgainZoomingStillScrollsTheClosedFrontsAway) {
  buildView();
  buildPages();
  ASSERT_NE(page(3), nullptr);
  // The settings stack deactivates the view while the settings screen is shown and
  // activates it again when the view comes back.
  view->deactivate();
  view->activate();
  EXPECT_FALSE(page(2)->active);
  EXPECT_FALSE(page(3)->isOpen());
  // A zoom held part way (as a drag holds it), sections 2 and 3 in view.
  shell->carousel->movetox(240, true);
  const double f = 0.6;
  overview->targetscale = scaleable::smallscale + (1 - scaleable::smallscale) * f;
  overview->targetposition.y = scaleable::stripY(overview->targetscale);
  runMs(1500);
  ASSERT_NEAR(overview->zoomFraction(), f, 1e-6);
  for (int s : {2, 3}) {
    SCOPED_TRACE(s);
    EXPECT_FALSE(page(s)->isOpen());
    EXPECT_NEAR(page(s)->scroller->instance->targetposition.y, -screenHeight * f, 1e-3);
  }
  // A closed page takes no press, although its ancestors were activated.
  testkit::EventRecorder recorder;
  recorder.watch(*page(3)->front, "front3");
  page(3)->press(240, 427);
  EXPECT_EQ(recorder.count("front3.focus"), 0);
}

TEST_F(SectionPagesInTheView, TheOpenPageIsLiveAndDrawsItsBackground) {
  buildView();
  buildPages();
  shell->carousel->movetox(240, true);
  overview->open(0);
  runMs(1500);
  ASSERT_NE(page(2), nullptr);
  EXPECT_TRUE(page(2)->isOpen());
  EXPECT_TRUE(holders[2]->sourcecontainer->dobypassFbo);
  EXPECT_FALSE(holders[3]->sourcecontainer->dobypassFbo);
  EXPECT_EQ(page(2)->scroller->instance->position.y, -screenHeight);  // the front out of view
  // The background shows where the body has nothing: not the black of an empty frame.
  const auto px = pixel(10, 600);
  EXPECT_GT(px[0] + px[1] + px[2], 30);
}

}  // namespace
}  // namespace zt

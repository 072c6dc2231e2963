// The two text-size pages in the settings screen's popup: the knob's range and the
// factors stored at the ends, a drag that leaves the bar, a press without a move, the
// samples that follow (at once for titles, 150 ms after the knob rests for the article
// paragraph) and the tile menu rebuilt after a title size change.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "framework/draw/text.h"
#include "framework/storage/jsonfile.h"
#include "magazine/components.h"
#include "magazine/settings/settingspage.h"
#include "magazine/settings/settingspage_articletextsize.h"
#include "magazine/settings/settingspage_main.h"
#include "magazine/settings/settingspage_titletextsize.h"
#include "tests/magazine/settings/settingspage_fixture.h"

namespace zt {
namespace {

using testkit::screenPoint;

// Opens the settings screen itself as the scene, without the shell's stack around it, so pages are
// opened by path and not by tapping tiles.
class TextSizes : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerMagazineComponents();
    shell = magazine::create();
    screenNode = settingspage::create({std::static_pointer_cast<object>(shell)});
    // `screen` is just a typed view of the node; `screenNode` is the owner and has to outlive its
    // use.
    screen = dynamic_cast<settingspage*>(screenNode.get());
    openScene(screenNode);
    frame();
  }
  void TearDown() override {
    // Scene, then screen, then shell: the screen was created from the shell, so the shell is let
    // go last.
    scene::destroyInstance();
    screenNode.reset();
    shell.reset();
    FrameworkTest::TearDown();
  }

  // Page may be the common base settingspage_textsize, which lets one loop handle both pages. The
  // reference is good until the popup closes.
  template <typename Page>
  Page& open(const char* path) {
    screen->openpage(path);
    runMs(900);
    auto* page = dynamic_cast<Page*>(screen->openedPage.get());
    EXPECT_NE(page, nullptr);
    return *page;
  }

  // Presses on the knob, moves by `dx`, `dy` in `steps` frames, and releases there.
  void dragKnob(const settingspage_textsize& page, double dx, double dy = 0, int steps = 6) {
    // The start point is read once, before the press, because the knob moves during the drag and
    // the offsets count from where it stood.
    const auto [x, y] = screenPoint(*page.scrollbar->knob);
    press(x, y);
    frame();
    for (int i = 1; i <= steps; ++i) {
      // Spreads the way evenly: 900 in 6 steps gives 150, 300 and so on to 900. With `steps` 0 no
      // move is sent at all, which makes a plain press and release.
      move(x + dx * i / steps, y + dy * i / steps);
      frame();
    }
    release(x + dx, y + dy);
    frame();
  }
  // Reads the file afresh, so it sees what was saved and not what the shell holds in memory. A
  // missing key gives -1, which no knob position can store.
  static double stored(const char* key) { return jsonfile::open("settings.json").json.value(key, -1.0); }

  std::shared_ptr<magazine> shell;
  std::shared_ptr<object> screenNode;
  settingspage* screen = nullptr;
};

TEST_F(TextSizes, DraggingPastEitherEndStoresExactlyTheEndFactor) {
  struct Case {
    const char* path;
    const char* key;
    double dx;
    double factor;
  };
  // The factor is 1 + x / range and the knob stops at half the range on either side, hence 1.5 and
  // 0.5. The second drag on a page starts at the right end, where the first left the knob, so it
  // has to cross the full range.
  const Case cases[] = {
      {"magazine/settingspage_titletextsize", "titlesizemodifier", 2000, 1.5},
      {"magazine/settingspage_titletextsize", "titlesizemodifier", -2000, 0.5},
      {"magazine/settingspage_articletextsize", "articlesizemodifier", 900, 1.5},
      {"magazine/settingspage_articletextsize", "articlesizemodifier", -900, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " by " + std::to_string(c.dx));
    auto& page = open<settingspage_textsize>(c.path);
    const textsize_bar& bar = *page.scrollbar;
    EXPECT_DOUBLE_EQ(bar.range(), bar.width() - bar.knob->width());
    dragKnob(page, c.dx);
    EXPECT_DOUBLE_EQ(std::abs(bar.knob->x()), bar.range() / 2) << "the knob stops at the end of the line";
    // Compared exactly, without tolerance: the end of the line must not store something like
    // 1.4999.
    EXPECT_EQ(stored(c.key), c.factor);
    const double inTable =
        std::string(c.key) == "titlesizemodifier" ? shell->font.titlesizemodifier : shell->font.articlesizemodifier;
    EXPECT_EQ(inTable, c.factor);
    scene::instance().back();
    runMs(900);
  }
}

TEST_F(TextSizes, TheKnobStartsAtTheStoredFactorAndAPressWithoutMoveStoresItAgain) {
  // Takes the fraction, not the factor: 0.25 stands for a factor of 1.25 and puts the knob a
  // quarter of the range right of the centre.
  shell->titleFontSizeChanged(0.25);
  // With the file gone, the 1.25 found later can only have been written by the press and release
  // below.
  host::platform().files->removeDocument("settings.json");
  auto& page = open<settingspage_titletextsize>("magazine/settingspage_titletextsize");
  const textsize_bar& bar = *page.scrollbar;
  EXPECT_DOUBLE_EQ(bar.knob->x(), 0.25 * bar.range());
  EXPECT_DOUBLE_EQ(bar.alpha, 0.5);
  dragKnob(page, 0, 0, 0);
  EXPECT_EQ(stored("titlesizemodifier"), 1.25) << "the file is saved again";
  EXPECT_FALSE(bar.offset);
}

TEST_F(TextSizes, ADragThatLeavesTheBarKeepsMovingTheKnob) {
  auto& page = open<settingspage_titletextsize>("magazine/settingspage_titletextsize");
  const textsize_bar& bar = *page.scrollbar;
  const auto [x, y] = screenPoint(*bar.knob);
  press(x, y);
  frame();
  EXPECT_EQ(scene::instance().getpointerStealer(), &bar) << "the bar claims the touch";
  move(x, y + 300);  // far below the bar
  frame();
  // The finger is 300 units below the bar, yet the knob follows its sideways way alone: 50 across
  // gives x = 50.
  move(x + 50, y + 300);
  frame();
  EXPECT_DOUBLE_EQ(bar.knob->x(), 50);
  EXPECT_NEAR(shell->font.titlesizemodifier, 1.0, 1e-12) << "nothing stored while dragging";
  release(x + 50, y + 300);
  frame();
  EXPECT_DOUBLE_EQ(shell->font.titlesizemodifier, 1 + 50 / bar.range());
  // Lets the bar fade back to the half transparency it has at rest.
  runMs(600);
  EXPECT_DOUBLE_EQ(bar.alpha, 0.5);
}

TEST_F(TextSizes, TheFontTableOffersLargeAndMediumAndTheTitlePageDrawsWithThem) {
  // The rows refer to the faces in the shell's font table without copying them, so the table must
  // stay in place while they are used.
  struct Case {
    const char* entry;
    const host::FontRef& face;
    const char* file;
  };
  const FontTable& f = shell->font;
  const Case cases[] = {
      {"large title", f.large.title.face, "Roboto-Light.ttf"},
      {"medium title", f.medium.title.face, "Roboto-Regular.ttf"},
      {"medium body", f.medium.body.face, "Roboto-Regular.ttf"},
      {"medium bold", f.medium.body.boldface, "Roboto-Bold.ttf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ASSERT_NE(c.face, nullptr);
    EXPECT_EQ(c.face->name(), c.file);
  }
  EXPECT_GT(f.large.title.size, f.medium.title.size) << "the title sample stands above the subtitle";
  EXPECT_GT(f.medium.body.size, 0);

  auto& page = open<settingspage_titletextsize>("magazine/settingspage_titletextsize");
  EXPECT_EQ(page.title->font, f.large.title.face);
  EXPECT_EQ(page.sampleTitle->font, f.large.title.face);
  EXPECT_EQ(page.sampleSubtitle->font, f.medium.title.face);
}

TEST_F(TextSizes, TitleSamplesFollowAtOnceAndTheReleaseRebuildsTheMenu) {
  auto& page = open<settingspage_titletextsize>("magazine/settingspage_titletextsize");
  // Base sizes without the factor, taken before the drag. On a bar with a range of 400, a move by
  // 100 would give a fraction of 0.25 and samples 1.25 times as large.
  const double large = shell->font.large.title.size, medium = shell->font.medium.title.size;
  // Watches the old menu without owning it, so that it expires once the rebuild has released it.
  const std::weak_ptr<object> menu = screen->mainpage->menu;
  const auto [x, y] = screenPoint(*page.scrollbar->knob);
  press(x, y);
  frame();
  move(x + 100, y);
  frame();
  const double factor = 1 + page.fraction();
  EXPECT_DOUBLE_EQ(page.sampleTitle->fontsize, large * factor);
  EXPECT_DOUBLE_EQ(page.title->fontsize, large * factor) << "the page title is a sample too";
  EXPECT_DOUBLE_EQ(page.sampleSubtitle->fontsize, medium * factor);
  EXPECT_NEAR(page.sampleSubtitle->y(), page.sampleTitle->y() + page.sampleTitle->height(), 1e-9);
  // The title grows with the factor, so it has to be placed anew to keep its top left corner 25
  // units from the screen's edges.
  EXPECT_NEAR(page.title->top(), -screenHeight / 2 + 25, 1e-9);
  EXPECT_NEAR(page.title->left(), -screenWidth / 2 + 25, 1e-9);
  EXPECT_FALSE(menu.expired()) << "the menu waits for the release";
  release(x + 100, y);
  frame();
  frame();
  EXPECT_TRUE(menu.expired()) << "the tile menu was rebuilt";
}

TEST_F(TextSizes, TheArticleSampleIsLaidOut150MsAfterTheKnobRests) {
  auto& page = open<settingspage_articletextsize>("magazine/settingspage_articletextsize");
  // Opening the page may already have laid out the sample, so later counts are taken relative to
  // this one.
  const int first = page.sampleRenders;
  const double titleSize = page.title->fontsize;
  const auto [x, y] = screenPoint(*page.scrollbar->knob);
  press(x, y);
  frame();
  for (int i = 1; i <= 20; ++i) {  // one move a frame: faster than the settling time
    move(x + 5.0 * i, y);
    frame();
  }
  EXPECT_EQ(page.sampleRenders, first) << "no layout while the knob moves";
  // The last move came one frame before `rested`.
  const double rested = now();
  while (now() < rested + 120) frame();
  EXPECT_EQ(page.sampleRenders, first);
  // 120 + 32 = 152 ms after `rested`, itself a frame after the last move, so the 150 ms have
  // passed.
  runMs(32);
  EXPECT_EQ(page.sampleRenders, first + 1);
  const double f = page.fraction();
  ASSERT_NE(page.sample, nullptr);

  release(x + 100, y);
  frame();
  EXPECT_EQ(page.sampleRenders, first + 1);
  // The release starts the 150 ms wait again although the knob did not move, so a second layout
  // follows.
  runMs(200);
  EXPECT_EQ(page.sampleRenders, first + 2) << "once more after the release";
  EXPECT_DOUBLE_EQ(shell->font.articlesizemodifier, 1 + f);
  EXPECT_DOUBLE_EQ(page.title->fontsize, titleSize) << "the page title keeps its size here";
}

}  // namespace
}  // namespace zt

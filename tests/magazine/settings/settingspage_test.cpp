// The settings screen in the shell's settings stack: the tiles and their popup pages, taps
// during the cross-fades, a close cut into the opening fade, back through the popup and
// the stack, the language switch with its one delayed redraw, the hints rerun and its
// settings file, and a screenshot at 1080 x 1920 with English chosen.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/device/fps2.h"
#include "framework/draw/text.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/carousel_vertical.h"
#include "framework/widgets/scrollable.h"
#include "magazine/components.h"
#include "magazine/section/articlepage.h"
#include "magazine/settings/settingspage_articletextsize.h"
#include "magazine/settings/settingspage_feedback.h"
#include "magazine/settings/settingspage_hints.h"
#include "magazine/settings/settingspage_information.h"
#include "magazine/settings/settingspage_language.h"
#include "magazine/settings/settingspage_main.h"
#include "magazine/settings/settingspage_titletextsize.h"
#include "magazine/shell/magazine_tutorial.h"
#include "platform/settings.h"
#include "tests/magazine/settings/settingspage_fixture.h"
#include "tests/testkit/screenshot.h"

namespace zt {
namespace {

using testkit::documentText;
using testkit::screenPoint;

// Some tests compare the whole file text with this string to prove that nothing was saved, so its
// spacing and key order count as much as its values. It also makes "ees" the language a test
// starts in.
constexpr const char* kStoredSettings = R"({"language":"ees","tutorialPassed":1})";

// Each test calls build() first, directly or through openLanguagePage(): until then `shell` is
// empty and `screen` is null, and the helpers below dereference them unchecked.
class Settings : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The fps2 instance is shared by the whole process, so it is put back to its initial state;
    // otherwise a test would start with what an earlier one left there.
    fps2::instance() = fps2{};
    registerMagazineComponents();
    // Section 2's body counts the redraws; the lead page is a plain card.
    articlepage_body::registerBody<testkit::HeaderCountingBody>("magazine/outgoing");
    registerComponent("magazine/articlepage_lead",
                      [](const component_args&) { return object::create("lead test page"); });
    // Written before build() opens the file, so the shell finds a stored language and a tutorial
    // already marked as passed.
    host::platform().files->writeDocument("settings.json", kStoredSettings);
    // The refresh a language switch starts fails at once on a port nobody listens on.
    appSettings.baseUrl = "http://127.0.0.1:1/";
    appSettings.adServer = "http://127.0.0.1:1/";
    host::Platform p = host().services();
    // The installed platform keeps a bare pointer to this fixture's member. TearDown therefore
    // installs the host's own services again before the fixture object is destroyed.
    p.settings = &appSettings;
    host::install(p);
  }
  void TearDown() override {
    // The scene goes first, while `shell` still holds a reference, so the shell cannot be freed in
    // the middle of the scene's teardown.
    scene::destroyInstance();
    shell.reset();
    FrameworkTest::TearDown();
    host::install(host().services());
  }

  // The shell with its view built, then the stack sent to the settings screen.
  void build() {
    // Results are handed out through members because ASSERT_NE needs a function that returns void.
    shell = magazine::create();
    openScene(shell);
    shell->settings = jsonfile::open("settings.json");
    shell->showcontent();
    // Its offline popup would cover the screen; it is not what these tests look at.
    feed_store::for_tests::setErrorShown(*shell, true);
    runMs(1400);  // the section pages and their bodies are built
    // Place 0 of the stack is the settings screen and place 1 the magazine view. The screen is
    // looked up after the move has had time to run, because settingsScreen() gives null until the
    // stack has built it.
    shell->settingsstack->moveto(0);
    runMs(1500);
    screen = testkit::settingsScreen(*shell);
    ASSERT_NE(screen, nullptr) << "the stack builds the settings screen";
  }

  // Tiles are numbered from 1 here, so tile 1 is tiles[0].
  void tapTile(int number) { tapAt(*screen->mainpage->tiles[static_cast<size_t>(number - 1)]); }
  int vibrations() { return testkit::vibrations(host()); }
  template <typename Page>
  Page* shown() const {
    // Gives null both when no page is open and when the open page is of another type, so one check
    // covers the two.
    return dynamic_cast<Page*>(screen->openedPage.get());
  }
  // Visible alone is not enough: a fade that was cut short could leave the menu half transparent
  // or deaf to taps, so alpha, `active` and the logo are checked as well.
  bool menuUsable() const {
    const object& m = *screen->mainpage;
    return m.visible && m.active && m.alpha == 1 && screen->logo->visible && screen->logo->alpha == 1;
  }
  // Looks through the shell's slots for the one holding page 2. A slot without content is skipped,
  // and the result is null while the section is not built or when its body is not the counting
  // one.
  testkit::HeaderCountingBody* sectionTwoBody() const {
    for (const auto& slot : shell->slots) {
      if (slot.pageindex != 2 || !slot.page->content) continue;
      if (auto* page = dynamic_cast<articlepage*>(slot.page->content.get()))
        return dynamic_cast<testkit::HeaderCountingBody*>(page->body());
    }
    return nullptr;
  }

  host::AppSettings appSettings;
  std::shared_ptr<magazine> shell;
  // Not an owner: the stack owns the screen and drops it after resting on the view, so a test that
  // leaves and returns must look it up again.
  settingspage* screen = nullptr;
};

TEST_F(Settings, EachTileOpensItsPageAndTheCloseButtonBringsTheMenuBack) {
  build();
  // A type cannot be stored in a table, so each row carries a small function that does the
  // dynamic_cast. The lambdas capture nothing and so convert to plain function pointers.
  struct Case {
    int tile;
    bool (*isPage)(object*);
  };
  const Case cases[] = {
      {1, [](object* p) { return dynamic_cast<settingspage_language*>(p) != nullptr; }},
      {2, [](object* p) { return dynamic_cast<settingspage_information*>(p) != nullptr; }},
      {3, [](object* p) { return dynamic_cast<settingspage_feedback*>(p) != nullptr; }},
      {4, [](object* p) { return dynamic_cast<settingspage_hints*>(p) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tile " + std::to_string(c.tile));
    const int before = vibrations();
    tapTile(c.tile);
    EXPECT_EQ(vibrations(), before + 1);
    ASSERT_TRUE(c.isPage(screen->openedPage.get()));
    EXPECT_TRUE(screen->popup->visible);
    EXPECT_TRUE(screen->mainpage->active) << "the menu takes taps until the fade has ended";
    // The menu is switched off at the end of the opening fade, not at the tap, so the checks below
    // hold only after this wait.
    runMs(900);
    EXPECT_DOUBLE_EQ(screen->popup->alpha, 1);
    EXPECT_FALSE(screen->mainpage->visible);
    EXPECT_FALSE(screen->mainpage->active);
    EXPECT_FALSE(screen->logo->visible);

    // A weak_ptr does not keep the page alive, so expired() shows that the page was really
    // released and not just hidden.
    std::weak_ptr<object> page = screen->openedPage;
    tapAt(*screen->close);
    runMs(900);
    EXPECT_FALSE(screen->popup->visible);
    EXPECT_EQ(screen->openedPage, nullptr);
    EXPECT_TRUE(page.expired()) << "the page is removed at the end of the fade";
    EXPECT_TRUE(menuUsable());
  }
}

TEST_F(Settings, EveryPopupPathBuildsItsPageOnlyWithTheShellAndTheScreen) {
  build();
  struct Case {
    const char* path;
    bool (*is)(object*);
  };
  const Case cases[] = {
      {"magazine/settingspage_main", [](object* p) { return dynamic_cast<settingspage_main*>(p) != nullptr; }},
      {"magazine/settingspage_language", [](object* p) { return dynamic_cast<settingspage_language*>(p) != nullptr; }},
      {"magazine/settingspage_information",
       [](object* p) { return dynamic_cast<settingspage_information*>(p) != nullptr; }},
      {"magazine/settingspage_hints", [](object* p) { return dynamic_cast<settingspage_hints*>(p) != nullptr; }},
      {"magazine/settingspage_feedback", [](object* p) { return dynamic_cast<settingspage_feedback*>(p) != nullptr; }},
      {"magazine/settingspage_titletextsize",
       [](object* p) { return dynamic_cast<settingspage_titletextsize*>(p) != nullptr; }},
      {"magazine/settingspage_articletextsize",
       [](object* p) { return dynamic_cast<settingspage_articletextsize*>(p) != nullptr; }},
  };
  const std::shared_ptr<object> root = shell;
  // shared_from_this() shares the existing ownership. Building a new shared_ptr from the raw
  // `screen` would create a second owner and free the screen twice.
  const auto settings = std::static_pointer_cast<object>(screen->shared_from_this());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::shared_ptr<object> page = createComponent(c.path, {root, settings});
    EXPECT_TRUE(page && c.is(page.get()));
    EXPECT_EQ(createComponent(c.path, {root}), nullptr) << "no screen, no page";
    // Here the argument count is right and only the type of the first is wrong, so this reaches
    // the check of the shell itself, which the call with one argument may not.
    EXPECT_EQ(createComponent(c.path, {settings, settings}), nullptr) << "the first is not the shell";
  }
}

TEST_F(Settings, ATileTappedDuringAFadeVibratesAndOpensNothing) {
  build();
  tapTile(1);
  runMs(400);  // opening
  int before = vibrations();
  tapTile(2);
  EXPECT_EQ(vibrations(), before + 1);
  EXPECT_NE(shown<settingspage_language>(), nullptr) << "the first page stays the only one";
  // openedPage alone would miss a second page added beside the first, so the container's children
  // are counted too.
  EXPECT_EQ(screen->itemcontainer->children.size(), 1u);

  // With the 400 ms above this is about 1000 ms after the first tap, past the opening fade. The
  // menu is inactive now, so the same tap no longer even vibrates.
  runMs(600);  // shown: the tiles take no taps
  before = vibrations();
  tapTile(2);
  EXPECT_EQ(vibrations(), before);

  tapAt(*screen->close);
  runMs(400);  // closing
  before = vibrations();
  tapTile(3);
  EXPECT_EQ(vibrations(), before + 1);
  // The wait runs past the end of the closing fade, so a page that the tap had merely queued would
  // show up in the checks below.
  runMs(600);
  EXPECT_FALSE(screen->popup->visible);
  EXPECT_EQ(screen->openedPage, nullptr) << "nothing opened during the closing fade";
  EXPECT_TRUE(screen->itemcontainer->children.empty());
}

TEST_F(Settings, AClosingCutIntoTheOpeningFadeLeavesTheMenuUsable) {
  build();
  // Cuts the fade right after its start, in its middle and near its end. The end of an opening
  // fade hides the menu; if that step still ran after the close, the menu would stay hidden with
  // no popup above it.
  for (const double after : {16.0, 300.0, 780.0}) {
    SCOPED_TRACE("closed after " + std::to_string(after) + " ms");
    tapTile(4);
    runMs(after);
    scene::instance().back();
    runMs(1700);  // past both fades
    EXPECT_TRUE(menuUsable());
    EXPECT_FALSE(screen->popup->visible);
    EXPECT_EQ(screen->openedPage, nullptr);
    // Opening and closing another page shows that no fade is still counted as running, and it
    // leaves the menu shown for the next round.
    tapTile(2);
    EXPECT_NE(shown<settingspage_information>(), nullptr) << "the menu opens pages again";
    runMs(900);
    scene::instance().back();
    runMs(900);
  }
}

TEST_F(Settings, BackClosesThePopupAlsoDuringItsFadeThenReturnsToTheView) {
  build();
  tapTile(2);
  runMs(900);
  scene::instance().back();
  EXPECT_EQ(shell->settingsstack->selected(), 0) << "back closed the page, not the screen";
  // Stops inside the closing fade. Were the second back passed on to the stack, it would leave the
  // settings screen while the popup is still on it.
  runMs(400);
  ASSERT_TRUE(screen->popup->visible) << "still fading";
  scene::instance().back();
  EXPECT_EQ(shell->settingsstack->selected(), 0) << "a back during the closing fade is the popup's too";
  runMs(900);
  EXPECT_FALSE(screen->popup->visible);
  EXPECT_TRUE(menuUsable());
  scene::instance().back();
  EXPECT_EQ(shell->settingsstack->selected(), 1) << "with the menu shown back goes to the magazine view";
}

TEST_F(Settings, LeavingWithAPageOpenAndComingBackShowsTheMenu) {
  build();
  tapTile(1);
  runMs(900);
  shell->settingsstack->moveto(1);
  // Long enough for the stack to come to rest on the view and drop the screen. From here `screen`
  // dangles until it is looked up again below.
  runMs(2500);
  EXPECT_EQ(testkit::settingsScreen(*shell), nullptr) << "dropped once the stack rests on the view";
  shell->settingsstack->moveto(0);
  runMs(1500);
  screen = testkit::settingsScreen(*shell);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->popup->visible);
  EXPECT_TRUE(menuUsable());
}

TEST_F(Settings, TheAboutPageShowsTheTextOfTheCurrentLanguage) {
  build();
  for (const char* id : {"ees", "eng"}) {
    SCOPED_TRACE(id);
    // The texts are changed while the menu is shown, so the page opened next is built with them.
    page_kit::for_tests::useTexts(*shell, shell->languageTable(id));
    tapTile(2);
    runMs(900);
    auto* about = shown<settingspage_information>();
    ASSERT_NE(about, nullptr);
    ASSERT_NE(about->body, nullptr);
    EXPECT_EQ(about->body->string, settingspage_information::aboutText(id));
    EXPECT_EQ(about->title->content, shell->translations->settings.about);
    // It scrolls by half the text: the end of a long text stays reachable.
    EXPECT_DOUBLE_EQ(about->scroller->contentsize.height, screenHeight - 380 + about->body->height() / 2);
    scene::instance().back();
    runMs(900);
  }
  EXPECT_NE(settingspage_information::aboutText("ees"), settingspage_information::aboutText("eng"));
  // An unknown language id falls back to the English text instead of an empty page.
  EXPECT_EQ(settingspage_information::aboutText("xyz"), settingspage_information::aboutText("eng"));
}

// ---- Language -------------------------------------------------------------------------------

class Language : public Settings {
 protected:
  // Leaves `page` and `body` as plain pointers: `page` is good while the popup stays open, `body`
  // while the shell keeps section 2 built.
  void openLanguagePage() {
    build();
    tapTile(1);
    runMs(900);
    page = shown<settingspage_language>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->menuitem.size(), 2u);
    body = sectionTwoBody();
    ASSERT_NE(body, nullptr) << "section 2 is built";
  }
  void tapLine(size_t i) { tapAt(*page->menuitem[i].node); }

  settingspage_language* page = nullptr;
  testkit::HeaderCountingBody* body = nullptr;
};

TEST_F(Language, TheLinesShowTheCurrentLanguageInOrange) {
  openLanguagePage();
  EXPECT_EQ(page->menuitem[0].language->id, "ees");
  EXPECT_TRUE(page->menuitem[0].isset);
  EXPECT_FALSE(page->menuitem[1].isset);
  EXPECT_EQ(page->menuitem[0].label->font, shell->roboto_regular);
  EXPECT_EQ(page->menuitem[1].label->font, shell->roboto_thin);
  // Green tells the orange apart from white: 126 of 255 gives about 0.49, where white has 1.
  EXPECT_DOUBLE_EQ(page->menuitem[0].label->color.green, 126.0 / 255);
  EXPECT_DOUBLE_EQ(page->menuitem[0].node->y() + 120, page->menuitem[1].node->y());
}

TEST_F(Language, TheCurrentLineDoesNothing) {
  openLanguagePage();
  const int before = vibrations();
  const int refreshes = shell->languageRefreshes();
  tapLine(0);
  // Longer than the 100 ms redraw delay, so a redraw wrongly scheduled by the tap would have been
  // counted by the end.
  runMs(300);
  EXPECT_EQ(vibrations(), before);
  EXPECT_EQ(shell->languageRefreshes(), refreshes);
  EXPECT_EQ(documentText("settings.json"), kStoredSettings);
  EXPECT_EQ(body->redraws, 0);
}

TEST_F(Language, TheOtherLineSwitchesStoresRetitlesAndRedrawsOnce) {
  openLanguagePage();
  const std::string localTitle = page->title->content;
  const int before = vibrations();
  tapLine(1);
  EXPECT_EQ(vibrations(), before + 1);
  EXPECT_EQ(shell->translations->id, "eng");
  EXPECT_EQ(jsonfile::open("settings.json").json.value("language", ""), "eng");
  // The title is compared with the English table itself and then with the old title, so the test
  // cannot pass on two tables that hold the same word.
  EXPECT_EQ(page->title->content, shell->languages()[1]->settings.language);
  EXPECT_NE(page->title->content, localTitle);
  EXPECT_TRUE(page->menuitem[1].isset);
  EXPECT_FALSE(page->menuitem[0].isset);
  EXPECT_EQ(page->menuitem[1].label->font, shell->roboto_regular);

  runMs(60);
  EXPECT_EQ(body->redraws, 0) << "the redraw waits 100 ms";
  // 60 + 80 = 140 ms after the switch, so the 100 ms delay has run out. The 500 ms that follow
  // show that the redraw does not repeat.
  runMs(80);
  EXPECT_EQ(body->redraws, 1);
  runMs(500);
  EXPECT_EQ(body->redraws, 1);

  // The menu behind was rebuilt in English and shows it once the popup closes.
  scene::instance().back();
  runMs(900);
  // The second child of a tile is its label. The tile is fetched after the switch because the
  // rebuild replaced the earlier ones.
  auto* label = dynamic_cast<text*>(screen->mainpage->tiles[0]->children[1].get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->content, shell->languages()[1]->settings.language);
}

TEST_F(Language, TwoSwitchesWithinTheDelayGiveOneRedrawAfterTheSecond) {
  openLanguagePage();
  tapLine(1);
  runMs(50);
  tapLine(0);
  // The switch came with the release, one frame before `second`.
  const double second = now();
  EXPECT_EQ(shell->translations->id, "ees");
  while (now() < second + 70) frame();
  EXPECT_EQ(body->redraws, 0) << "70 ms after the second switch, 120 ms after the first";
  // `second` was taken a frame after the switch, so 70 + 32 = 102 ms from there is past the 100 ms
  // delay. A redraw left over from the first switch would already have shown at the check above.
  runMs(32);
  EXPECT_EQ(body->redraws, 1);
  runMs(500);
  EXPECT_EQ(body->redraws, 1) << "the first switch's redraw was dropped";
  EXPECT_EQ(jsonfile::open("settings.json").json.value("language", ""), "ees");
}

// ---- Hints ----------------------------------------------------------------------------------

TEST_F(Settings, TheHintsRerunSavesNothingUntilTheTutorialCloses) {
  build();
  tapTile(4);
  runMs(900);
  auto* hints = shown<settingspage_hints>();
  ASSERT_NE(hints, nullptr);
  const int before = vibrations();
  tapAt(*hints->menuitem[0]);
  EXPECT_EQ(vibrations(), before) << "the rerun does not vibrate";
  ASSERT_NE(shell->instructions, nullptr) << "the tutorial covers the application";
  EXPECT_EQ(shell->children.back(), shell->instructions) << "above the settings screen";
  // The flag is cleared in memory only; the file still says 1 until the tutorial closes.
  EXPECT_EQ(shell->settings.json["tutorialPassed"], 0);
  runMs(1000);
  // Ended here, the application leaves the file as it was.
  EXPECT_EQ(documentText("settings.json"), kStoredSettings);

  // Closing the tutorial is what sets the flag back to 1 and saves it, as the checks below read
  // from the file.
  shell->instructions->kill();
  runMs(800);
  EXPECT_EQ(shell->instructions, nullptr);
  EXPECT_EQ(jsonfile::open("settings.json").json["tutorialPassed"], 1);
  EXPECT_EQ(shown<settingspage_hints>(), hints) << "the hints page is still open";
  EXPECT_TRUE(screen->popup->visible);
}

// ---- Screenshot -----------------------------------------------------------------------------

class SettingsScreenshot : public testkit::PhoneScreenshot<Language> {
 protected:
  // How many surface pixels inside the node's box are close to `want`.
  int pixelsNear(const object& node, std::array<int, 3> want) {
    // Four bytes a pixel, row after row from the top, of which the first three are compared. The
    // surface is copied once here and not inside the loops.
    const std::vector<uint8_t> px = surfacePixels();
    const auto [cx, cy] = screenPoint(node);
    const int w = 1080;
    int n = 0;
    // Steps by half a logical unit, so the result counts samples and depends on the layout scale.
    // Compare it with a rough threshold or with zero, not with an exact number.
    for (double y = cy - node.height() / 2; y < cy + node.height() / 2; y += 0.5)
      for (double x = cx - node.width() / 2; x < cx + node.width() / 2; x += 0.5) {
        // Logical points become surface pixels by dividing by the layout scale and then adding the
        // offset.
        const int dx = static_cast<int>(x / layoutScale.x + layoutOffset.x);
        const int dy = static_cast<int>(y / layoutScale.y + layoutOffset.y);
        const size_t i = (static_cast<size_t>(dy) * w + static_cast<size_t>(dx)) * 4;
        if (i + 2 >= px.size()) continue;
        bool close = true;
        // The tolerance of 40 admits slightly blended edges but keeps the colours apart: white
        // differs from the orange by 129 in green and 255 in blue.
        for (size_t k = 0; k < 3; ++k) close = close && std::abs(px[i + k] - want[k]) <= 40;
        n += close;
      }
    return n;
  }
};

TEST_F(SettingsScreenshot, TheLanguagePageWithEnglishChosen) {
  openLanguagePage();
  tapLine(1);
  // Gives the switched lines and the delayed redraw time to reach the surface before its pixels
  // are read.
  runMs(500);
  const std::array<int, 3> orange{255, 126, 0};
  EXPECT_GT(pixelsNear(*page->menuitem[1].node, orange), 50) << "English is drawn in orange";
  // Zero is a fair demand because white text blended on its edges does not come near the orange,
  // whose blue is 0.
  EXPECT_EQ(pixelsNear(*page->menuitem[0].node, orange), 0) << "the local language is not";
  EXPECT_GT(pixelsNear(*page->title, {255, 255, 255}), 20) << "the title is drawn";
  saveScreenshot("settings_language_english.png");

  // Closed, the menu shows its tiles in English.
  scene::instance().back();
  runMs(900);
  // Checks every tile, since a rebuild that missed one would leave its label blank or dark while
  // the others look right.
  for (const auto& tile : screen->mainpage->tiles) {
    auto* label = dynamic_cast<text*>(tile->children[1].get());
    ASSERT_NE(label, nullptr);
    EXPECT_GT(pixelsNear(*label, {255, 255, 255}), 20) << label->content;
  }
  saveScreenshot("settings_menu_english.png");
}

}  // namespace
}  // namespace zt

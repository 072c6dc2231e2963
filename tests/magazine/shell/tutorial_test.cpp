// The hints tutorial on a real shell: the language step and what it stores, the start at
// the hints, page swipes by real gestures and at the speed limit, the close and its single
// `done`, the splash behind it, the offline popup over it, and headless screenshots whose
// pixels are checked against the shipped art.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "host/common/phone_standins.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/magazine_tutorial.h"
#include "magazine/shell/scaleable.h"
#include "platform/platform.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/gesture.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// Fixture that runs the tutorial on a whole shell. The settings file decides which step opens, so
// a test writes it with store() first, then builds the shell, plays gestures and reads the result
// back with stored(). `shell` owns the tutorial and its nodes, so references taken from it last
// only as long as they stay in the tree.
class Tutorial : public testkit::FrameworkTest {
 protected:
  // The base class goes first because settingsFile() asks host() for its folder. A file left
  // behind by another test would change the step the tutorial starts at.
  void SetUp() override {
    FrameworkTest::SetUp();
    fs::remove(settingsFile());
  }
  void TearDown() override {
    // The shell goes before the file and the base class's own state, so nothing of it is still
    // running when those are taken away.
    shell.reset();
    fs::remove(settingsFile());
    FrameworkTest::TearDown();
  }
  fs::path settingsFile() { return fs::path(host().options().documentsRoot) / "settings.json"; }
  // Gives JSON null when there is no file. Exceptions are switched off in the parse, so broken
  // text gives a discarded value and fails the caller's comparison instead of throwing out of the
  // test.
  nlohmann::json stored() {
    if (!fs::exists(settingsFile())) return nullptr;
    return nlohmann::json::parse(testkit::readFile(settingsFile()), nullptr, false);
  }
  void store(const std::string& json) {
    fs::create_directories(settingsFile().parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before a shell reads it. The folder is created first because an ofstream does not create
    // folders.
    std::ofstream(settingsFile()) << json;
  }

  // A shell on screen with the tutorial opened; `done` counts its runs. `lang`: the stored
  // language, applied without saving as the start-up does before the tutorial opens.
  tutorial_overlay& open(const char* lang = nullptr) {
    shell = magazine::create();
    if (lang) shell->setLanguage(lang, false);
    openScene(shell);
    frame();
    // As on a first run, where the tutorial opens after the splash has faded in.
    if (shell->splash) shell->splash->alpha = 1;
    // The callback holds the fixture's `this`, so the shell must not outlive the fixture; TearDown
    // resets it. The count is not cleared here and adds up over several open() calls in one test.
    shell->createInstructions([this] { ++doneRuns; });
    frame();
    // The reference is into an object owned by the shell. Once the tutorial has closed and faded,
    // `shell->instructions` is null and the reference must not be used.
    return *shell->instructions;
  }
  // Null in two cases: the tutorial has closed, or slot 1 is still empty because the language step
  // is showing (a dynamic_cast of null gives null). Tests that dereference it directly rely on the
  // hints being open.
  hint_step* hints() {
    if (!shell->instructions) return nullptr;
    return dynamic_cast<hint_step*>(shell->instructions->tutorials[1].get());
  }
  // A tap on the centre of `node`.
  void tap(const object& node) {
    // Node positions count from the screen's centre with y downwards, while gestures count from
    // the top left corner, so half the screen is added. With a screenWidth of 480, a node at x =
    // -70 is pressed at 170.
    const double x = screenWidth / 2 + node.absolutex(), y = screenHeight / 2 + node.absolutey();
    play(testkit::Gesture::pressAt(x, y).release());
  }
  // Looks through direct children only and returns the first match, or null. The pointer does not
  // keep the node alive.
  const object* child(const object& parent, const std::string& name) {
    for (const auto& c : parent.children)
      if (c->identifier == name) return c.get();
    return nullptr;
  }
  int childrenNamed(const object& parent, const std::string& name) {
    int n = 0;
    for (const auto& c : parent.children) n += c->identifier == name ? 1 : 0;
    return n;
  }
  // A quick horizontal flick across the middle of the screen (dx per frame).
  void flick(double dx) { play(testkit::Gesture::drag(240, 400, dx, 0, 4)); }

  std::shared_ptr<magazine> shell;
  int doneRuns = 0;
};

// ---- The language step ----

TEST_F(Tutorial, AFirstRunAsksForTheLanguageAndTheChoiceIsStoredRefreshedAndShownInTheHints) {
  struct Case {
    const char* word;
    const char* lang;
    const char* suffix;
  };
  for (const Case& c : {Case{"English", "eng", "_en"}, Case{"Eesti", "ees", ""}}) {
    SCOPED_TRACE(c.word);
    // Each pass must start without a stored language, or the choice saved by the pass before would
    // skip the language step.
    fs::remove(settingsFile());
    tutorial_overlay& overlay = open();
    EXPECT_EQ(shell->children.back().get(), &overlay) << "the tutorial lies above everything";
    EXPECT_EQ(overlay.identifier, "instructions");
    ASSERT_EQ(overlay.tutStep, 0);
    ASSERT_TRUE(overlay.tutorials[0]);
    EXPECT_EQ(overlay.tutorials[0]->identifier, "Tutorial Step 0");
    const object* word = child(*overlay.tutorials[0], c.word);
    ASSERT_NE(word, nullptr);
    // The baseline for the count of 1 after the tap: it shows that opening the tutorial had
    // started no refresh by itself.
    EXPECT_EQ(shell->languageRefreshes(), 0);

    tap(*word);
    EXPECT_EQ(overlay.tutStep, 1);
    EXPECT_EQ(shell->translations->id, c.lang);
    EXPECT_EQ(stored(), (nlohmann::json{{"language", c.lang}})) << "saved at once";
    EXPECT_EQ(shell->languageRefreshes(), 1) << "a saved switch starts a refresh cycle";
    ASSERT_NE(hints(), nullptr);
    for (int i = 1; i <= hint_step::kPages; ++i) {
      const hint_page& page = *hints()->pages.at(static_cast<size_t>(i));
      EXPECT_EQ(page.identifier, "page " + std::to_string(i));
      const std::string n = std::to_string(i);
      EXPECT_NE(page.title->identifier.find("hints/title_" + n + c.suffix + ".png"), std::string::npos)
          << page.title->identifier;
      // Pages 1 to 7 carry a card and page 8 has a title only, so code that walks the pages has to
      // check `card` and `gesture` for null.
      EXPECT_EQ(page.card != nullptr, i <= 7);
      if (page.card) {
        EXPECT_NE(page.card->identifier.find("hints/card_" + n + c.suffix + ".png"), std::string::npos)
            << page.card->identifier;
      }
      EXPECT_EQ(page.gesture != nullptr, i == 2 || i == 3 || i == 4 || i == 6 || i == 7);
      if (page.gesture) {
        EXPECT_NE(page.gesture->identifier.find("hints/gesture_" + n + ".png"), std::string::npos)
            << "one gesture picture for both languages: " << page.gesture->identifier;
      }
    }
    // This wait outlasts the fade. `word` belongs to the step that leaves here, so it must not be
    // tapped or read after this line.
    runMs(500);
    EXPECT_EQ(overlay.tutorials[0], nullptr) << "the language step fades out and leaves";
    EXPECT_EQ(child(overlay, "Tutorial Step 0"), nullptr);
    EXPECT_DOUBLE_EQ(hints()->alpha, 1);
    shell.reset();
  }
}

TEST_F(Tutorial, ASecondLanguagePressDuringTheFadeIsIgnored) {
  tutorial_overlay& overlay = open();
  const object* english = child(*overlay.tutorials[0], "English");
  const object* eesti = child(*overlay.tutorials[0], "Eesti");
  ASSERT_TRUE(english && eesti);
  tap(*english);
  // Short enough that the language step is still fading and `eesti` still exists. A wait longer
  // than the fade would leave the pointer dangling and would not test the second press.
  runMs(100);
  tap(*eesti);
  runMs(600);
  EXPECT_EQ(shell->translations->id, "eng");
  EXPECT_EQ(stored(), (nlohmann::json{{"language", "eng"}}));
  EXPECT_EQ(shell->languageRefreshes(), 1);
  EXPECT_EQ(childrenNamed(overlay, "Tutorial Step 1"), 1) << "no second hint step on top";
}

TEST_F(Tutorial, WhileTheOfflinePopupStandsTheTutorialTakesNoPress) {
  tutorial_overlay& overlay = open();
  const object* english = child(*overlay.tutorials[0], "English");
  // Unlike the next test, this one does not pass the popup to shell->add() and gives it no press
  // callback. What is checked is that the tutorial itself refuses the press while an error page is
  // set.
  feed_store::for_tests::setErrorPage(*shell, object::create("Error page"));
  tap(*english);
  EXPECT_EQ(overlay.tutStep, 0);
  EXPECT_EQ(shell->languageRefreshes(), 0);
  feed_store::for_tests::setErrorPage(*shell, nullptr);
  tap(*english);
  EXPECT_EQ(overlay.tutStep, 1) << "it answers again once the popup is gone";
}

TEST_F(Tutorial, AnOfflinePopupShownBeforeTheTutorialStaysDrawnOverIt) {
  shell = magazine::create();
  openScene(shell);
  frame();
  // The first refresh failed before the tutorial opened: its popup is already up.
  auto popup = focusable::create("Error page");
  // Full screen size puts the popup under every tap, so the tap meant for the word also lands on
  // it and the order of drawing decides who gets it.
  popup->size = size2{screenWidth, screenHeight};
  int popupPresses = 0;
  popup->focus = [&popupPresses](double, double) { ++popupPresses; };
  feed_store::for_tests::setErrorPage(*shell, shell->add(popup));
  // The tutorial has to be created after the popup was added. Plain adding order would then put
  // the tutorial on top, which is what the check on the last child rules out.
  shell->createInstructions([this] { ++doneRuns; });
  frame();
  ASSERT_TRUE(shell->instructions);
  EXPECT_EQ(shell->children.back(), shell->errorpage()) << "the popup is the root's last child, over the tutorial";

  tutorial_overlay& overlay = *shell->instructions;
  const object* english = child(*overlay.tutorials[0], "English");
  ASSERT_TRUE(english);
  tap(*english);
  EXPECT_EQ(popupPresses, 1) << "the popup on top takes the tap";
  EXPECT_EQ(overlay.tutStep, 0);
  // Both steps are needed: the popup leaves the tree so that it no longer takes taps, and the
  // error page is cleared because the tutorial takes no press while one is set.
  shell->errorpage()->removeSelf();
  feed_store::for_tests::setErrorPage(*shell, nullptr);
  frame();
  tap(*english);
  EXPECT_EQ(overlay.tutStep, 1) << "with the popup dismissed the language is chosen";
}

// ---- Where it starts ----

TEST_F(Tutorial, AStoredLanguageOrTheMagazineViewStartsAtTheHintsAndASeenTutorialClosesAtOnce) {
  struct Case {
    const char* settings;  // nullptr: no file
    bool view;
    int step;  // -1: closes at once
  };
  // Covers the order of the decisions: a seen tutorial closes at once, a stored language or the
  // magazine view leads to the hints, and otherwise the language is asked. A `tutorialPassed` of 0
  // counts as not seen, while the text "yes" counts as seen.
  const Case cases[] = {
      {nullptr, false, 0},
      {R"({"language":""})", false, 0},
      {R"({"language":"ees","tutorialPassed":0})", false, 1},
      {R"({"language":"eng"})", false, 1},
      {nullptr, true, 1},
      {R"({"tutorialPassed":1})", false, -1},
      {R"({"tutorialPassed":"yes"})", false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings ? c.settings : "no file") + (c.view ? " with the view" : ""));
    fs::remove(settingsFile());
    if (c.settings) store(c.settings);
    doneRuns = 0;
    shell = magazine::create();
    openScene(shell);
    // Must be set before createInstructions(), which picks the start step during the call: the
    // checks below read it with no frame in between.
    if (c.view) shell->scaleable = scaleable::create(*shell);
    shell->createInstructions([this] { ++doneRuns; });
    tutorial_overlay& overlay = *shell->instructions;
    if (c.step < 0) {
      // The overlay is read before the wait, because it is gone from the shell once its fade has
      // run.
      EXPECT_TRUE(overlay.closing());
      EXPECT_EQ(overlay.tutorials[0], nullptr);
      EXPECT_EQ(overlay.tutorials[1], nullptr);
      runMs(600);
      EXPECT_EQ(doneRuns, 1);
      EXPECT_EQ(shell->instructions, nullptr);
      // Closing writes the number 1 even where the file held the text "yes".
      EXPECT_EQ(jsonv::number(stored(), "tutorialPassed", -1), 1);
    } else {
      EXPECT_FALSE(overlay.closing());
      EXPECT_EQ(overlay.tutStep, c.step);
      EXPECT_NE(overlay.tutorials.at(static_cast<size_t>(c.step)), nullptr);
      // `1 - c.step` is the other slot: 1 for step 0 and 0 for step 1. Only one step is ever built
      // at the start.
      EXPECT_EQ(overlay.tutorials.at(static_cast<size_t>(1 - c.step)), nullptr);
      EXPECT_EQ(shell->languageRefreshes(), 0) << "only a choice made in the tutorial refreshes";
    }
    shell.reset();
  }
}

// ---- The hint pages ----

TEST_F(Tutorial, HintPagesStartWithPageOneAndAFannedStackOfCards) {
  store(R"({"language":"ees"})");
  open();
  hint_step& h = *hints();
  EXPECT_EQ(h.currentPage, 1);
  EXPECT_FALSE(h.moving);
  EXPECT_DOUBLE_EQ(h.topCardY(), screenHeight / 2 - 200) << "card 1 stands on the bottom edge";
  // Page 1 is built last, so it lies on top.
  EXPECT_EQ(h.children.at(h.children.size() - 2).get(), h.pages[1].get());
  for (int i = 1; i <= hint_step::kPages; ++i) {
    SCOPED_TRACE(i);
    const hint_page& p = *h.pages.at(static_cast<size_t>(i));
    // Spaces the dots 20 apart around the middle: page 1 stands at -70 and page 8 at 70.
    EXPECT_DOUBLE_EQ(p.selector->x(), 20.0 * i - 90);
    EXPECT_DOUBLE_EQ(p.selector->y(), -265);
    EXPECT_DOUBLE_EQ(p.selector->alpha, i == 1 ? 1 : 0.4);
    EXPECT_EQ(p.title->visible, i == 1);
    EXPECT_DOUBLE_EQ(p.title->x(), i == 1 ? 0 : screenWidth / 2);
    EXPECT_DOUBLE_EQ(p.title->y(), i == 8 ? 0 : -149);
    if (p.card) {
      // Each card lies 20 to the right of, 10 below and 5 degrees (pi / 36) further turned than
      // the one above it. Card 3 is at x = 40, 20 below the top card, turned by -10 degrees.
      EXPECT_DOUBLE_EQ(p.card->x(), 20.0 * (i - 1));
      EXPECT_DOUBLE_EQ(p.card->y(), h.topCardY() + 10.0 * (i - 1));
      EXPECT_DOUBLE_EQ(p.card->rotate.z, -(i - 1) * std::numbers::pi / 36);
    }
    if (p.gesture) {
      EXPECT_FALSE(p.gesture->visible);
      // Offsets from the top card's centre: (80, 180) on page 4, (0, -140) on page 6 and (0, 80)
      // on the other pages with a gesture.
      const double dx = i == 4 ? 80 : 0, dy = i == 4 ? 180 : i == 6 ? -140 : 80;
      EXPECT_DOUBLE_EQ(p.gesture->x(), dx);
      EXPECT_DOUBLE_EQ(p.gesture->y(), h.topCardY() + dy);
    }
  }
  EXPECT_DOUBLE_EQ(h.close->right(), screenWidth / 2 - 30);
  EXPECT_DOUBLE_EQ(h.close->top(), -screenHeight / 2 + 30);
}

TEST_F(Tutorial, SwipesTurnPagesOneAtATimeAndTheLastPageClosesOnANextSwipe) {
  store(R"({"language":"ees"})");
  open();
  hint_step& h = *hints();
  runMs(500);

  flick(30);  // toward larger x: back, and page 1 has none
  EXPECT_EQ(h.currentPage, 1);
  EXPECT_FALSE(h.moving);

  flick(-30);
  EXPECT_EQ(h.currentPage, 2);
  EXPECT_TRUE(h.moving);
  flick(-30);
  EXPECT_EQ(h.currentPage, 2) << "a swipe during a page change does nothing";
  // Long enough for the page change to end, so `moving` is false again. The thrown card gets 300
  // ms more below before it is expected to be hidden.
  runMs(700);
  EXPECT_FALSE(h.moving);
  const hint_page& p1 = *h.pages[1];
  const hint_page& p2 = *h.pages[2];
  EXPECT_NEAR(p1.card->rotate.z, std::numbers::pi / 2, 1e-9);
  // On a screen 480 wide this is -320, which puts the card's centre 80 past the left edge at -240.
  EXPECT_NEAR(p1.card->x(), -screenWidth / 1.5, 1e-9);
  EXPECT_FALSE(p1.title->visible);
  EXPECT_DOUBLE_EQ(p1.selector->alpha, 0.4);
  EXPECT_TRUE(p2.title->visible);
  EXPECT_DOUBLE_EQ(p2.title->x(), 0);
  EXPECT_DOUBLE_EQ(p2.selector->alpha, 1);
  EXPECT_TRUE(p2.gesture->visible);
  EXPECT_DOUBLE_EQ(p2.gesture->alpha, 1);
  EXPECT_NEAR(p2.card->x(), 0, 1e-9) << "the stack moved up one place";
  EXPECT_NEAR(p2.card->y(), h.topCardY(), 1e-9);
  EXPECT_NEAR(p2.card->rotate.z, 0, 1e-9);
  runMs(300);
  EXPECT_FALSE(p1.card->visible) << "hidden once faded";

  // At the speed limit nothing turns; just above it a page does.
  EXPECT_FALSE(h.swipeRight(0.1));
  h.swipeLeft(0.05);
  EXPECT_EQ(h.currentPage, 2);
  EXPECT_FALSE(h.moving);
  // The limit itself does not count as a swipe: 0.1 was refused above and 0.11 turns the page.
  // Both methods take the speed as a positive number; the method chosen gives the direction.
  h.swipeLeft(0.11);
  EXPECT_EQ(h.currentPage, 1);
  runMs(1000);
  EXPECT_TRUE(p1.card->visible);
  EXPECT_NEAR(p1.card->rotate.z, 0, 1e-9);
  EXPECT_NEAR(p1.card->x(), 0, 1e-9);
  EXPECT_DOUBLE_EQ(p1.card->alpha, 1);
  // Going back also pushes the stack down one place, so card 2 returns to its place in the fan: 20
  // to the right and turned by -5 degrees.
  EXPECT_NEAR(p2.card->x(), 20, 1e-9);
  EXPECT_NEAR(p2.card->rotate.z, -std::numbers::pi / 36, 1e-9);
  EXPECT_FALSE(p2.title->visible);
  EXPECT_FALSE(p2.gesture->visible);

  for (int page = 2; page <= hint_step::kPages; ++page) {
    flick(-30);
    // The wait has to outlast the page change, since a flick during it is dropped and the page
    // count would fall behind the loop.
    runMs(1000);
    ASSERT_EQ(h.currentPage, page);
  }
  // Back from page 8, which has no card, brings card 7 back on top.
  flick(30);
  runMs(1000);
  EXPECT_EQ(h.currentPage, 7);
  const hint_page& p7 = *h.pages[7];
  EXPECT_TRUE(p7.card->visible);
  EXPECT_NEAR(p7.card->x(), 0, 1e-9);
  EXPECT_NEAR(p7.card->y(), h.topCardY(), 1e-9);
  EXPECT_TRUE(p7.title->visible);
  EXPECT_FALSE(h.pages[8]->title->visible);
  flick(-30);
  runMs(1000);
  // Reaching page 8 does not close the tutorial; it takes one more swipe from there.
  EXPECT_EQ(doneRuns, 0);
  flick(-30);
  EXPECT_TRUE(shell->instructions->closing()) << "a next swipe on page 8 closes";
  // After this wait the tutorial is gone, so `h`, `p1`, `p2` and `p7` must not be used; the checks
  // below read only the shell, the counter and the file.
  runMs(600);
  EXPECT_EQ(doneRuns, 1);
  EXPECT_EQ(shell->instructions, nullptr);
  EXPECT_EQ(jsonv::number(stored(), "tutorialPassed", -1), 1);
}

// ---- Closing ----

TEST_F(Tutorial, ClosingTwiceWithinTheFadeRunsDoneOnceAndStoresTheTutorialAsSeen) {
  store(R"({"language":"eng"})");
  open();
  runMs(500);
  const focusable& close = *hints()->close;
  // A weak pointer watches the tutorial without keeping it alive, so its expiry at the end shows
  // that nothing else still holds it.
  std::weak_ptr<object> gone = shell->instructions;
  tap(close);
  EXPECT_EQ(jsonv::number(stored(), "tutorialPassed", -1), 1) << "saved at once";
  EXPECT_EQ(jsonv::text(stored(), "language", ""), "eng") << "the other keys stay";
  runMs(200);
  // The second tap comes 200 ms into the fade, while the button still exists. `done` has not run
  // after 400 ms and has run after 600 ms, so the second press neither restarts the fade nor
  // delays it.
  tap(close);
  runMs(200);
  EXPECT_EQ(doneRuns, 0) << "done runs after the fade";
  runMs(200);
  EXPECT_EQ(doneRuns, 1);
  // Leaves time for a second `done`, had the second press started a fade of its own.
  runMs(1000);
  EXPECT_EQ(doneRuns, 1);
  frame();
  EXPECT_TRUE(gone.expired()) << "closing frees the tutorial";
}

TEST_F(Tutorial, ARerunFromTheSettingsScreenClosesWithoutDoneAndStoresTheTutorialAsSeen) {
  store(R"({"language":"ees","tutorialPassed":1})");
  shell = magazine::create();
  openScene(shell);
  shell->scaleable = scaleable::create(*shell);
  shell->settings = jsonfile::open("settings.json");
  shell->settings.json["tutorialPassed"] = 0;  // as the settings screen's hints page does
  // An empty callback is a valid argument: closing must get through its fade and clear
  // `instructions` with nothing to call.
  shell->createInstructions({});
  ASSERT_EQ(shell->instructions->tutStep, 1);
  runMs(500);
  tap(*hints()->close);
  runMs(600);
  EXPECT_EQ(shell->instructions, nullptr);
  EXPECT_EQ(stored(), (nlohmann::json{{"language", "ees"}, {"tutorialPassed", 1}}));
}

TEST_F(Tutorial, TheSplashIsHiddenAtOnceFadesBehindAndShowsAgainOnAnEarlyClose) {
  open();
  ASSERT_TRUE(shell->splash);
  EXPECT_FALSE(shell->splash->visible);
  std::weak_ptr<object> splash = shell->splash;
  runMs(300);
  shell->instructions->kill();
  EXPECT_TRUE(shell->splash->visible) << "closed within 1300 ms: the splash shows again";
  // Makes 900 ms since the opening, so the splash is still there. The wait of 800 ms further down
  // brings it to 1700 ms, past the end of the splash's fade, which goes on although the tutorial
  // was closed early.
  runMs(600);
  ASSERT_TRUE(shell->splash) << "until its own fade removes it";
  EXPECT_GT(shell->splash->alpha, 0.5);
  runMs(800);
  EXPECT_EQ(shell->splash, nullptr);
  frame();
  EXPECT_TRUE(splash.expired());
}

TEST_F(Tutorial, TheSplashFadeBehindTheTutorialReadsThePendingPayloads) {
  open();
  ASSERT_TRUE(shell->splash);
  // A payload waiting for the start-up's intake: the arrival callback does not take it.
  host::HostPush& push = host().push();
  push.setArrivalCallback({});
  push.deliver(R"({"alert": 1, "details": {"flightText": "NV 101"}})", false);
  // The two waits lie on either side of the end of the splash's fade: at 1000 ms the payload is
  // still untouched, at 1400 ms the splash is gone and the queue has been read.
  runMs(1000);
  EXPECT_FALSE(shell->notification()) << "the splash still fades";
  runMs(400);
  EXPECT_EQ(shell->splash, nullptr);
  EXPECT_TRUE(logged("Data size: 1"));
  EXPECT_EQ(push.pendingCount(), 0u);
  ASSERT_TRUE(shell->notification());
  EXPECT_EQ(shell->notification()->identifier, "Notification: NV 101");
}

// ---- Screenshots ----

// The shipped art, to compare the screen with.
class TutorialScreenshots : public Tutorial {
 protected:
  // Checks screen pixels under `picture`, drawn unturned at scale 1 with its top left
  // corner at (left, top), over its rows above `rows`: wherever a 3 x 3 patch of the art is
  // one opaque colour, the screen shows that colour.
  void expectArt(const std::string& picture, double left, double top, int rows = 100000) {
    SCOPED_TRACE(picture);
    std::optional<host::Bitmap> art = host::platform().bitmaps->decodeResource(picture);
    ASSERT_TRUE(art);
    const std::vector<uint8_t> screen = surfacePixels();
    const int w = art->width, h = std::min(art->height, rows);
    // Reads one channel of one art pixel; the rows follow each other with four bytes per pixel,
    // and channel 3 is the alpha.
    auto at = [&](int x, int y, int c) { return int{art->rgba[(static_cast<size_t>(y) * w + x) * 4 + c]}; };
    int compared = 0;
    // Samples the centres of 3 x 3 patches that do not overlap: 2 covers 1 to 3, 5 covers 4 to 6.
    // Staying 2 away from the edges keeps every neighbour inside the art.
    for (int y = 2; y < h - 2; y += 3)
      for (int x = 2; x < w - 2; x += 3) {
        // The centre must be opaque and all its neighbours equal to it in all four channels. Edges
        // and see-through parts are left out, because smoothing and the background would change
        // their colour on the screen.
        bool solid = at(x, y, 3) == 255;
        for (int dy = -1; dy <= 1 && solid; ++dy)
          for (int dx = -1; dx <= 1 && solid; ++dx)
            for (int c = 0; c < 4; ++c) solid = solid && at(x + dx, y + dy, c) == at(x, y, c);
        if (!solid) continue;
        const int sx = static_cast<int>(std::floor(left + x)), sy = static_cast<int>(std::floor(top + y));
        const size_t i = (static_cast<size_t>(sy) * static_cast<size_t>(host().options().widthPx) + sx) * 4;
        int diff = 0;
        // Takes the largest difference among red, green and blue; a small one is allowed below, so
        // slight rounding in drawing does not fail the test.
        for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(int{screen[i + c]} - at(x, y, c)));
        ++compared;
        // Leaves this helper at the first wrong pixel, so a misplaced picture gives one message
        // and not thousands. The calling test goes on.
        ASSERT_LE(diff, 24) << "art pixel " << x << "," << y << " at screen " << sx << "," << sy;
      }
    // Without this, art with no solid patches would pass with nothing compared.
    EXPECT_GT(compared, 10) << "the art has enough solid patches to compare";
  }
  void shoot(const std::string& name) {
    const std::string path = testkit::testOutputPath(name);
    ASSERT_TRUE(host().screenshot(path));
    EXPECT_TRUE(fs::exists(path));
  }
  // Near-white pixels of the screen's rows `top` to `bottom`, columns left of `right`.
  int whiteIn(int top, int bottom, int right = 480) {
    // A pixel counts only if red, green and blue are all above 230. `bottom` and `right` are
    // exclusive, and the rows must lie on the screen.
    const std::vector<uint8_t> s = surfacePixels();
    const int w = host().options().widthPx;
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < std::min(w, right); ++x) {
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        n += s[i] > 230 && s[i + 1] > 230 && s[i + 2] > 230 ? 1 : 0;
      }
    return n;
  }
  // Turns a y counted from the screen's centre into a pixel row, with one logical unit per pixel.
  // With a screenHeight of 800, -265 gives row 135.
  int screenY(double logicalY) const { return static_cast<int>(std::lround(screenHeight / 2 + logicalY)); }
};

TEST_F(TutorialScreenshots, TheLanguageStepShowsBothQuestionsAndBothWordsOnTheSettingsBackground) {
  tutorial_overlay& overlay = open();
  runMs(500);
  shoot("tutorial_language.png");
  // The settings background's top is the hall's dark blue, darkened by navy.
  const auto bg = pixel(20, 5);
  EXPECT_NEAR(bg[0], 0x11, 12);
  EXPECT_NEAR(bg[1], 0x2E, 12);
  EXPECT_NEAR(bg[2], 0x51, 12);
  // White words on every line and none between the questions and the words.
  for (const auto& node : overlay.tutorials[0]->children) {
    if (node->identifier == "English" || node->identifier == "Eesti") continue;
    SCOPED_TRACE(node->identifier);
    EXPECT_GT(whiteIn(screenY(node->top()), screenY(node->bottom())), 40);
  }
  const object& english = *child(*overlay.tutorials[0], "English");
  // Left of the background's white plane.
  EXPECT_EQ(whiteIn(screenY(english.top() - 70), screenY(english.top() - 10), 280), 0);
  // The picture goes on to the bottom edge: its lower third is drawn, not one flat colour.
  const std::vector<uint8_t> px = surfacePixels();
  const int w = host().options().widthPx, h = host().options().heightPx;
  // The starting values are the far ends of a sum of three channels (3 x 255 = 765), so the first
  // pixel read replaces both.
  int darkest = 765, lightest = 0;
  for (int y = h * 2 / 3; y < h; y += 2)
    for (int x = 0; x < w; x += 2) {
      const size_t i = (static_cast<size_t>(y) * w + x) * 4;
      const int sum = px[i] + px[i + 1] + px[i + 2];
      darkest = std::min(darkest, sum);
      lightest = std::max(lightest, sum);
    }
  EXPECT_GE(lightest - darkest, 12) << "the lower third is a flat plane";
}

TEST_F(TutorialScreenshots, HintPagesOneAndThreeShowTheirArt) {
  struct Case {
    const char* settings;
    const char* suffix;
  };
  for (const Case& c : {Case{R"({"language":"eng"})", "_en"}, Case{R"({"language":"ees"})", ""}}) {
    SCOPED_TRACE(c.suffix);
    fs::remove(settingsFile());
    store(c.settings);
    // The language is stored so that the tutorial starts at the hints, and passed here so that the
    // shell already uses it when the pictures are chosen.
    open(*c.suffix ? "eng" : "ees");
    hint_step& h = *hints();
    runMs(500);
    const std::string lang = *c.suffix ? "en" : "ees";
    shoot("tutorial_hints_1_" + lang + ".png");
    // The card's centre lies topCardY() below the screen's middle and its top edge 200 higher.
    // With a screenHeight of 800, topCardY() is 200 and the card starts at row 400.
    const double cardTop = screenHeight / 2 + h.topCardY() - 200;
    // The title's centre is 149 above the middle of the screen and its top edge another 40 up.
    expectArt(std::string("hints/title_1") + c.suffix + ".png", 20, screenHeight / 2 - 149 - 40);
    expectArt(std::string("hints/card_1") + c.suffix + ".png", 40, cardTop);
    // Reads the screen at the centre of a page's dot. The checks use the red channel: the current
    // dot has alpha 1 and the others 0.4, so the dimmed ones come out darker.
    auto dot = [this, &h](int i) {
      return pixel(static_cast<int>(screenWidth / 2 + h.pages.at(i)->selector->x()), screenY(-265));
    };
    EXPECT_GT(dot(1)[0], 235) << "the current page's dot is bright";
    EXPECT_LT(dot(3)[0], 160) << "the others are dimmed";

    for (int i = 0; i < 2; ++i) {
      flick(-30);
      runMs(1000);
    }
    ASSERT_EQ(h.currentPage, 3);
    shoot("tutorial_hints_3_" + lang + ".png");
    expectArt(std::string("hints/title_3") + c.suffix + ".png", 20, screenHeight / 2 - 149 - 40);
    // Above the gesture, which lies over the lower half of the card.
    expectArt(std::string("hints/card_3") + c.suffix + ".png", 40, cardTop, 200);
    // The same two dots as on page 1 with their roles swapped, which shows that the brightness
    // follows the current page.
    EXPECT_GT(dot(3)[0], 235);
    EXPECT_LT(dot(1)[0], 160);
    shell.reset();
  }
}

}  // namespace
}  // namespace zt

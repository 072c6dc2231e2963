// The magazine view: the page layout with premium slots, the geometry with and without a
// tracked flight, the settings stack, the slot jump, the frame-rate watch, the back ladder
// (in process and through the airport binary) and screenshots of the strip, the settings
// stack and an open section page at 1080 x 1920.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/registry.h"
#include "framework/device/fps2.h"
#include "framework/draw/rectangle.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/carousel.h"
#include "framework/widgets/carousel_vertical.h"
#include "framework/widgets/focusable.h"
#include "framework/widgets/scrollable.h"
#include "magazine/components.h"
#include "magazine/section/articlepage_body.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"
#include "tests/testkit/screenshot.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// The screenshot tests tell pages apart by sampling pixels and comparing them with these flat
// colours. They must stay further apart than the tolerance of `near`, or one page could pass for
// another.
constexpr Colour kAdColour{1, 0.5, 0};
constexpr Colour kLeadColour{0, 0.4, 1};
constexpr Colour kSettingsColour{0.2, 0.8, 0.2};

// `field` picks the key that carries the "premium" mark, so the same helper yields records marked
// through "url" or through "meta".
nlohmann::json premiumRecord(int id, const char* field = "url") {
  return nlohmann::json{{"id", id}, {"name", "ad " + std::to_string(id)}, {field, "premium"}};
}

// Ids run from 1 and the marked key alternates, starting with "url": a feed of 3 is marked in url,
// meta, url. A layout that looked at only one of the two keys would therefore miss records.
nlohmann::json premiumFeed(int count) {
  nlohmann::json feed = nlohmann::json::array();
  for (int i = 0; i < count; ++i) feed.push_back(premiumRecord(i + 1, i % 2 ? "meta" : "url"));
  return feed;
}

// A test premium ad page: an orange card.
void registerTestAdPages() {
  // Registered under the path that the layout gives its premium slots as page source, so the lazy
  // pages there resolve to this card.
  registerComponent("magazine/adpage_web", [](const component_args&) {
    auto page = object::create("adpage");
    page->add(rectangle::create(screenWidth, screenHeight, kAdColour));
    return page;
  });
}

// A test settings screen that counts the shell's calls.
class test_settings_page : public object, public settings_page_hooks {
 public:
  test_settings_page() : object("settings test page") {
    add(rectangle::create(screenWidth, screenHeight, kSettingsColour));
  }
  // The shell reaches this through the `settings_page_hooks` interface. Counting the calls lets a
  // test check both that the call comes and when it comes.
  void moveToMainMenu() override { ++menuCalls; }
  int menuCalls = 0;
};

// A test body for the departures section: a teal page.
constexpr Colour kBodyColour{0.1, 0.6, 0.6};
// Stands in for a section's body once a test passes it to `articlepage_body::registerBody`. The
// single colour makes it easy to see whether the body covers the screen.
class test_body : public articlepage_body {
 public:
  explicit test_body(const args& a) : articlepage_body(a) {
    add(rectangle::create(screenWidth, screenHeight, kBodyColour));
  }
};

// Fixture that holds the shell under test. Most tests go through `build`; the splash test and the
// test of back before the view exists create the shell themselves, because they need the state
// before `showcontent` has run.
class View : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The frame-rate meter is a shared instance, so readings from an earlier test would otherwise
    // carry over into this one.
    fps2::instance() = fps2{};
  }

  // The shell as the only scene with the view built over `adfeed`, `flight` tracked.
  void build(nlohmann::json adfeed = nullptr, nlohmann::json tracked = nullptr) {
    // A test may call `build` several times, as the layout cases do. The old scene is destroyed
    // and the fixture's pointer dropped before a new shell is created, so two shells are not in
    // use together.
    if (shell) {
      scene::destroyInstance();
      shell.reset();
    }
    shell = magazine::create();
    // The start-up probe draws over the content until the splash replaces it.
    openScene(shell);
    // The feed has to be in place before `showcontent`, which lays out the slots from it. A null
    // feed gives ten section pages and no premium page.
    feed_store::for_tests::setContent(shell->adfeed, std::move(adfeed));
    // The tracked flight is what the stored file holds: the view's first reread reads it.
    JsonDocument{.filename = "myflight.json", .json = tracked}.save();
    // `tracked` is moved from here, so the file above has to be written first, while the value is
    // still intact. Both have to hold the same flight, or the first reread would change what is
    // tracked.
    flight_tracking::for_tests::track(*shell, std::move(tracked));
    shell->showcontent();
    frame();
  }

  // `categories` is indexed by section number from 1, so the element at index 0 is skipped. Each
  // remaining value is the slot number, also counted from 1, where that section stands.
  std::vector<int> categories() const { return {shell->categories.begin() + 1, shell->categories.end()}; }
  // Returns slot numbers counted from 1, while `slots` is indexed from 0. A slot is premium
  // exactly when its `adIndex` is set.
  std::vector<int> premiumSlots() const {
    std::vector<int> out;
    for (size_t i = 0; i < shell->slots.size(); ++i)
      if (shell->slots[i].adIndex) out.push_back(static_cast<int>(i) + 1);
    return out;
  }
  // Distance between the same point of two neighbouring cards: one screen width plus the gap. The
  // expected positions below are multiples of it.
  double pitch() const { return screenWidth + magazine::itempad; }

  std::shared_ptr<magazine> shell;
};

// ---- Layout ---------------------------------------------------------------------------------

TEST_F(View, PremiumRecordsTakeTheEvenSlotsFromFourAndTheSectionsTheRest) {
  // `premium` and `categories` hold slot numbers and `adIndices` holds record positions in the
  // feed. All three count from 1.
  struct Case {
    const char* name;
    nlohmann::json adfeed;
    std::vector<int> premium;
    std::vector<int> categories;
    std::vector<int> adIndices;
  };
  // The first record is marked as not available, so the second one moves up into slot 4. Its index
  // stays 2, because the index is the place in the feed and not a count of accepted records.
  nlohmann::json refusedFirst = premiumFeed(2);
  refusedFirst[0]["notAvailable"] = true;
  nlohmann::json mixed = nlohmann::json::array({
      {{"id", 1}, {"url", "stores/12"}},
      {{"id", 2}, {"url", "premium "}},  // not exactly "premium"
      {{"id", 3}, {"meta", "premium"}},  // the third record of the feed
      {{"id", 4}, {"url", "Premium"}},
  });
  // With three records, slots 4, 6 and 8 are premium, so section 4 moves to slot 5, section 5 to 7
  // and section 6 to 9, and sections 7 to 10 follow without gaps up to 13. With nine records only
  // seven are placed: the tenth section lands in slot 17 and ends the strip, leaving records 8 and
  // 9 unused.
  const std::vector<Case> cases = {
      {"no ad feed", nullptr, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}},
      {"no premium records", nlohmann::json::array({{{"url", "food/3"}}}), {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}},
      {"three", premiumFeed(3), {4, 6, 8}, {1, 2, 3, 5, 7, 9, 10, 11, 12, 13}, {1, 2, 3}},
      {"nine", premiumFeed(9), {4, 6, 8, 10, 12, 14, 16}, {1, 2, 3, 5, 7, 9, 11, 13, 15, 17}, {1, 2, 3, 4, 5, 6, 7}},
      {"first refused", refusedFirst, {4}, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}, {2}},
      {"only exact texts", mixed, {4}, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.adfeed);
    EXPECT_EQ(premiumSlots(), c.premium);
    EXPECT_EQ(categories(), c.categories);
    // The ten sections are present in every case, and premium pages come on top of them: three
    // records give 13 slots.
    const size_t n = c.premium.size() + 10;
    ASSERT_EQ(shell->slots.size(), n);
    ASSERT_EQ(shell->carousel->instance->children.size(), n);
    std::vector<int> indices;
    for (const auto& slot : shell->slots) {
      const lazyrequire2& page = *slot.page;
      EXPECT_TRUE(page.useCache);
      // A premium page gets two parameters and a section page three. In both, the one at index 1
      // tells the page which record or section it shows, and it is stored as a double.
      ASSERT_EQ(page.parameters.size(), slot.adIndex ? 2u : 3u);
      if (slot.adIndex) {
        EXPECT_EQ(page.source, "magazine/adpage_web");
        EXPECT_EQ(std::get<double>(page.parameters[1]), *slot.adIndex);
        indices.push_back(*slot.adIndex);
      } else {
        EXPECT_EQ(page.source, "magazine/articlepage");
        EXPECT_EQ(std::get<double>(page.parameters[1]), slot.pageindex);
        EXPECT_EQ(std::get<double>(page.parameters[2]), 0.425);
      }
    }
    EXPECT_EQ(indices, c.adIndices);
    // The layout writes back into the feed: each placed record gets its own position as "adslot".
    // Positions count from 1, hence the minus one for the array.
    for (int index : c.adIndices)
      EXPECT_EQ(shell->adfeed.json[static_cast<size_t>(index - 1)]["adslot"], index) << "the record keeps its slot";
  }
}

TEST_F(View, ALayoutAgainReplacesEveryPage) {
  build(premiumFeed(3));
  // Weak pointers let the test see that the old pages are destroyed without keeping them alive
  // itself.
  std::vector<std::weak_ptr<object>> before;
  for (const auto& s : shell->slots) before.push_back(s.page);
  feed_store::for_tests::setContent(shell->adfeed, nullptr);
  shell->addFeedArticlesToContent();
  frame();
  EXPECT_EQ(shell->carousel->instance->children.size(), 10u);
  for (const auto& w : before) EXPECT_TRUE(w.expired()) << "an old page stays in the carousel";
}

TEST_F(View, GeometryWithAndWithoutATrackedFlight) {
  // Without a flight, slot 2 is the first one shown and stands at -W/2, so slot k stands at -W/2 +
  // (k - 2) P. With a flight, slot 1 takes that place and every card moves one pitch to the right.
  const double W = screenWidth, P = pitch();
  for (const bool tracked : {false, true}) {
    SCOPED_TRACE(tracked ? "tracked" : "not tracked");
    build(premiumFeed(3), tracked ? nlohmann::json{{"id", 7}, {"direction", "D"}} : nlohmann::json());
    const auto& slots = shell->slots;
    const lazyrequire2& first = *slots[0].page;
    if (tracked) {
      EXPECT_TRUE(first.visible);
      // Unset and false are different states here: a shown page has no forced visibility at all,
      // while the hidden one is explicitly held at false.
      EXPECT_FALSE(first.setVisibility.has_value());
    } else {
      EXPECT_FALSE(first.visible) << "section 1 waits hidden for a tracked flight";
      EXPECT_EQ(first.setVisibility, std::optional<bool>(false));
      // This equals -W/2 - P, one pitch left of the first shown card, which is where the formula
      // for the other slots would put slot 1.
      EXPECT_DOUBLE_EQ(first.position.x, -1.5 * W - 34);
    }
    const size_t first_shown = tracked ? 1 : 2;
    for (size_t k = first_shown; k <= slots.size(); ++k)
      EXPECT_DOUBLE_EQ(slots[k - 1].page->position.x, -W / 2 + (static_cast<double>(k) - (tracked ? 1 : 2)) * P)
          << "slot " << k;
    const double n = static_cast<double>(slots.size());
    // The width spans from the first shown card to the last one, not past it. With 13 slots that
    // is 11 P without a flight and 12 P with one.
    EXPECT_DOUBLE_EQ(shell->carousel->contentsize.width, (n - (tracked ? 1 : 2)) * P);
    EXPECT_DOUBLE_EQ(shell->carousel->contentsize.height, screenHeight);
    // Hiding the first page does not renumber anything: section 1 keeps slot 1, so lookups through
    // `categories` work in both states.
    EXPECT_EQ(shell->categories[1], 1);
  }
}

// ---- Tree -----------------------------------------------------------------------------------

TEST_F(View, TheTreeStandsAsBuiltAndTheSettingsScreenWaitsUnknown) {
  build();
  ASSERT_EQ(shell->content->children.size(), 1u);
  EXPECT_EQ(shell->content->children[0], shell->settingsstack);
  EXPECT_EQ(shell->settingsstack->identifier, "settings stack");
  const auto& items = shell->settingsstack->itemcontainer->children;
  ASSERT_EQ(items.size(), 2u);
  // The order fixes the stack's indices used throughout these tests: 0 is the settings screen, 1
  // the magazine view, and pushed pages start at 2.
  EXPECT_EQ(items[0], shell->settingspage);
  EXPECT_EQ(shell->settingspage->source, "magazine/settingspage");
  EXPECT_FALSE(shell->settingspage->useCache);
  EXPECT_EQ(items[1], shell->magazineview);
  EXPECT_EQ(shell->magazineview->identifier, "magazine view");
  EXPECT_EQ(shell->settingsstack->selected(), 1);
  EXPECT_EQ(shell->settingsstack->currentlyselected, 1);
  EXPECT_EQ(shell->settingsstack->transition->name, "move in");
  EXPECT_EQ(shell->settingsstack->movethreshold, 50);

  ASSERT_EQ(shell->magazineview->children.size(), 2u);
  EXPECT_EQ(shell->magazineview->children[0], shell->feedselector);
  EXPECT_EQ(shell->feedselector->identifier, "feed selector");
  ASSERT_EQ(shell->feedselector->children.size(), 2u);
  EXPECT_EQ(shell->feedselector->children[0], shell->feedcarousel);
  EXPECT_EQ(shell->feedcarousel->identifier, "feed carousel");
  EXPECT_EQ(shell->feedselector->children[1]->identifier, "feed page indicator");
  EXPECT_EQ(shell->feedcarousel->transition->name, carousel::transitions().basic_move->name);
  EXPECT_EQ(shell->feedcarousel->swipespeed, screenWidth / 2);
  EXPECT_EQ(shell->feedcarousel->inertia, 2.5);
  EXPECT_EQ(shell->leadpage->source, "magazine/articlepage_lead");
  EXPECT_TRUE(shell->leadpage->useCache);
  EXPECT_FALSE(shell->leadpage->allowBypass);
  EXPECT_EQ(shell->builtLeadPage(), nullptr);

  EXPECT_EQ(shell->magazineview->children[1], shell->scaleable);
  EXPECT_EQ(shell->scaleable->identifier, "scaleable");
  ASSERT_EQ(shell->scaleable->children.size(), 1u);
  EXPECT_EQ(shell->scaleable->children[0], shell->carousel);
  EXPECT_EQ(shell->carousel->identifier, "article carousel");
  EXPECT_EQ(shell->carousel->itempad, 34);
  // Thirty screen widths is more than the longest strip of the layout cases, 17 slots, and the
  // unload distance is larger still.
  EXPECT_EQ(shell->carousel->loaddistance, 30 * screenWidth);
  EXPECT_EQ(shell->carousel->unloaddistance, std::optional<double>(99 * screenWidth));
  EXPECT_TRUE(shell->animationsEnabled);
  EXPECT_TRUE(shell->viewBuilt());

  ASSERT_TRUE(shell->icons.transport && shell->custom_mask && shell->article_shadow);
  EXPECT_EQ(shell->icons.transport->identifier.find("ERROR"), std::string::npos);

  runMs(1000);
  EXPECT_FALSE(shell->settingspage->content) << "nothing is registered at the settings path";
  // Visits the settings item twice, with time in between for it to leave and return. If the failed
  // lookup were reported on each visit, the count below would be 2.
  shell->settingsstack->moveto(0, true);
  runMs(700);
  shell->settingsstack->moveto(1, true);
  runMs(1100);
  shell->settingsstack->moveto(0, true);
  runMs(700);
  int unknown = 0;
  for (const std::string& line : logLines())
    if (line.find("magazine/settingspage") != std::string::npos) ++unknown;
  EXPECT_EQ(unknown, 1) << "the unknown path is logged once";
}

TEST_F(View, TheSplashFadesOutAfterASecondAndLeavesTheTree) {
  // `build` is not used here, because the splash must be prepared between opening the scene and
  // `showcontent`.
  shell = magazine::create();
  openScene(shell);
  std::weak_ptr<object> splash = shell->splash;
  shell->splash->alpha = 1;  // as if its fade-in had ended
  // A 60 second animation that could not end within this test. The count of 1 after `showcontent`
  // shows that it was dropped and only the new fade is left.
  shell->splash->anim.animate(*shell->splash, {.to = {{shell->splash->timervalue, 0}}, .time = 60000});
  shell->showcontent();
  EXPECT_EQ(shell->splash->anim.animations(), 1u) << "the splash's own timers are stopped";
  // The checks fall at 990, 1150 and 1350 ms: still opaque, partly faded, gone. Changing the delay
  // or the fade time of the shell means moving these points too.
  runMs(990);
  EXPECT_EQ(shell->splash->alpha, 1);
  runMs(160);
  ASSERT_TRUE(shell->splash);
  EXPECT_GT(shell->splash->alpha, 0);
  EXPECT_LT(shell->splash->alpha, 1);
  runMs(200);
  EXPECT_FALSE(shell->splash);
  frame();
  EXPECT_TRUE(splash.expired());
}

// ---- Settings stack ---------------------------------------------------------------------------

TEST_F(View, TheSettingsStackSwitchesItsTransitionsLocksAndTellsTheMenu) {
  // Registered before the view is built, so that the lazy settings page finds a component at its
  // path when it first comes into view.
  registerComponent("magazine/settingspage", [](const component_args&) { return make<test_settings_page>(); });
  build();
  carousel_vertical& stack = *shell->settingsstack;
  // Taps 40 px above the bottom edge, inside the lowest 100 px that bring the view back from the
  // settings screen.
  auto tap = [&] {
    press(240, screenHeight - 40);
    release(240, screenHeight - 40);
    frame();
  };
  runMs(700);
  stack.moveto(0);
  EXPECT_EQ(stack.currentlyselected, 0);
  EXPECT_EQ(stack.transition->name, "move in settings");
  EXPECT_EQ(stack.visibledistance, 1.5);
  tap();
  EXPECT_EQ(stack.selected(), 0) << "no input for 1000 ms after a move";
  // Lets the input lock that follows the move run out, so that the same tap is accepted further
  // down.
  runMs(1100);
  ASSERT_TRUE(shell->settingspage->content) << "built as it comes into view";
  auto* settings = dynamic_cast<test_settings_page*>(shell->settingspage->content.get());
  ASSERT_TRUE(settings);
  EXPECT_NEAR(shell->magazineview->position.y, screenHeight - 96, 1) << "the view waits 96 px from the bottom";

  // Taken as a baseline, so that only the call caused by this return is counted.
  const int calls = settings->menuCalls;
  tap();
  EXPECT_EQ(stack.selected(), 1) << "a tap in the lowest 100 px brings the view back";
  EXPECT_EQ(stack.currentlyselected, 1);
  EXPECT_EQ(stack.transition->name, "move in");
  EXPECT_EQ(stack.visibledistance, 1.0);
  // The two waits bracket the delay: 960 ms falls just short of it and 1020 ms in total lies just
  // past it.
  runMs(960);
  EXPECT_EQ(settings->menuCalls, calls) << "told 1000 ms after the return, not before";
  runMs(60);
  ASSERT_TRUE(shell->settingspage->content) << "still built while it fades";
  EXPECT_EQ(settings->menuCalls, calls + 1);

  press(240, 200);
  release(240, 200);
  frame();
  EXPECT_EQ(stack.selected(), 1) << "a tap elsewhere moves nothing";
  // Calls the handler directly with an index that no gesture here would give, to check the
  // clamping at the lower end.
  stack.carouselmoved(-3);
  EXPECT_EQ(stack.currentlyselected, 0) << "below 0 counts as 0";
}

TEST_F(View, AStackDragNeverMovesWhileAPageIsOpen) {
  build();
  runMs(700);
  shell->scaleable->open(0);
  frame();
  press(240, 100);
  // The finger travels 200 px in steps of 20, four times the stack's move threshold of 50, so
  // distance cannot be the reason why the stack stays put.
  for (int i = 1; i <= 10; ++i) {
    move(240, 100 + 20 * i);
    frame();
  }
  // Checked before the release, while the finger is still down, so that a drag which starts and
  // then snaps back would also be caught.
  EXPECT_FALSE(shell->settingsstack->instance->moving);
  release(240, 300);
  runMs(300);
  EXPECT_EQ(shell->settingsstack->selected(), 1);
}

TEST_F(View, APageLeftBehindOnTheStackIsRemovedASecondLater) {
  build();
  carousel_vertical& stack = *shell->settingsstack;
  auto pushed = stack.add(object::create("pushed page"));
  std::weak_ptr<object> gone = pushed;
  // The test gives up its own reference, leaving the stack to keep the page alive. Otherwise the
  // weak pointer could not expire.
  pushed.reset();
  stack.moveto(2);
  EXPECT_EQ(stack.currentlyselected, 2);
  runMs(1100);
  stack.moveto(1);
  // Leaving the page switches it off at once but does not remove it yet. It is still there after
  // 980 ms and gone after 1040 ms.
  EXPECT_FALSE(gone.lock()->active);
  runMs(980);
  EXPECT_FALSE(gone.expired());
  runMs(60);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(stack.itemcontainer->children.size(), 2u);
}

// ---- Jumps, refreshes, frame rate -------------------------------------------------------------

TEST_F(View, OpenAirlineCentresTheAirlinesPageBehindTwoPremiumPages) {
  build(premiumFeed(3));
  runMs(700);
  // The page is opened first, so that the check after the jump shows that moving to another
  // section keeps the view open.
  shell->scaleable->open(0);
  runMs(100);
  shell->openAirline(nlohmann::json{{"airline", "BT"}, {"id", 4}});
  EXPECT_EQ(shell->openArticle, std::optional<std::string>("BT"));
  EXPECT_TRUE(logged("Open airline BT"));
  EXPECT_TRUE(logged("analytics: event \"Open airline\" \"Airline\" \"Airline\" 0"));
  EXPECT_TRUE(shell->scaleable->isopen);
  // Slot 10 holds section 7; its card stands at -W/2 + 8 P and is centred at x = 0.
  const lazyrequire2& airlines = *shell->slots[static_cast<size_t>(shell->categories[7] - 1)].page;
  EXPECT_EQ(airlines.parameters.size(), 3u);
  EXPECT_EQ(std::get<double>(airlines.parameters[1]), 7);
  // The target is compared and not the current position, because the strip has only just been told
  // to move.
  EXPECT_DOUBLE_EQ(shell->carousel->instance->targetposition.x + airlines.position.x, 0);
}

TEST_F(View, OpenLeadArticleCentresTheFirstPageOfItsSectionAtOrAfterThatPosition) {
  build(premiumFeed(3));
  runMs(700);
  shell->scaleable->open(0);
  runMs(100);
  // Sections 2 and 3 stand at their own positions, the later ones past the premium pages.
  for (const int section : {5, 2, 3, 7}) {
    SCOPED_TRACE(section);
    shell->openLeadArticle(section);
    EXPECT_TRUE(shell->scaleable->isopen);
    const lazyrequire2& page =
        *shell->slots[static_cast<size_t>(shell->categories[static_cast<size_t>(section)] - 1)].page;
    EXPECT_EQ(std::get<double>(page.parameters[1]), section);
    // The open view centres the page the carousel was moved to.
    EXPECT_DOUBLE_EQ(shell->carousel->instance->targetposition.x + page.position.x, 0);
  }
}

// A test lead page that counts the shell's calls.
class test_lead_page : public object, public lead_page_hooks {
 public:
  // Only `showFlight` is counted. The other hooks do nothing and no emergency is reported, so the
  // shell can call them without effect on the test.
  test_lead_page() : object("lead test page") {}
  void showWeather(const nlohmann::json&, const nlohmann::json&) override {}
  void checkBg() override {}
  void emergencyText(const std::optional<std::string>&) override {}
  void showFlight() override { ++flights; }
  void removeFlight() override {}
  bool emergency() const override { return false; }
  int flights = 0;
};

TEST_F(View, ALanguageRefreshRedrawsTheBuiltPagesAndTheLeadPagesFlight) {
  registerMagazineComponents();
  // Comes after `registerMagazineComponents`, so that this page and not the regular lead page is
  // the one built at that path.
  registerComponent("magazine/articlepage_lead", [](const component_args&) { return make<test_lead_page>(); });
  auto redraws = [&] {
    int n = 0;
    for (const std::string& line : logLines()) n += line == "DRAW HEADER";
    return n;
  };
  build(premiumFeed(3), nlohmann::json{{"id", 7}, {"direction", "D"}});
  // Refreshing right after the build must cope with pages that have no content yet, including a
  // null lead page.
  shell->updatecontent();
  EXPECT_EQ(redraws(), 0) << "no page is built yet";
  EXPECT_EQ(shell->builtLeadPage(), nullptr);
  runMs(700);
  auto* lead = dynamic_cast<test_lead_page*>(shell->builtLeadPage());
  ASSERT_TRUE(lead);
  // Pages may log the same line while they are built, so the log is emptied to count only the
  // redraws of the next refresh.
  clearLog();
  shell->updatecontent();
  EXPECT_EQ(redraws(), 10) << "every built section page, no premium page";
  EXPECT_EQ(lead->flights, 1);
  flight_tracking::for_tests::track(*shell, nullptr);
  shell->updatecontent();
  EXPECT_EQ(lead->flights, 1) << "without a tracked flight the lead page is left alone";
}

TEST_F(View, TwoLowFrameRatesInARowTurnTheAnimationsOffForGood) {
  build();
  fps2& meter = *shell->fps;
  // Starts the meter afresh, so that the frames drawn while building do not count towards the
  // first reading.
  meter = fps2{};
  runMs(16 * 45);  // the first reading is dropped, the second is 62.5
  EXPECT_DOUBLE_EQ(meter.curfps, 62.5);
  // Each frame takes at least 48 ms, which is at most about 20.8 frames per second and so under
  // the limit of 25 checked below.
  auto slowFrames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      advanceMs(48);
      frame();
    }
  };
  slowFrames(20);
  EXPECT_LT(meter.curfps, 25);
  EXPECT_TRUE(shell->animationsEnabled) << "one low reading is not enough";
  // A stretch of 16 ms frames at 62.5 per second comes between the two slow stretches and breaks
  // the run, so the second one starts counting anew.
  runMs(16 * 20);
  slowFrames(20);
  EXPECT_TRUE(shell->animationsEnabled) << "the low readings were not in a row";
  slowFrames(40);
  EXPECT_FALSE(shell->animationsEnabled);
  runMs(16 * 60);
  EXPECT_FALSE(shell->animationsEnabled) << "never turned on again";
  int lines = 0;
  for (const std::string& line : logLines()) lines += line == "--------- DISABLE PARALLAX";
  EXPECT_EQ(lines, 1);
}

// ---- Back ladder ------------------------------------------------------------------------------

TEST_F(View, BackBeforeTheViewExistsEndsTheApplication) {
  // `showcontent` is left out on purpose: there is no view yet, so back has no rung to take and
  // goes straight to ending the application.
  shell = magazine::create();
  openScene(shell);
  frame();
  scene::instance().back();
  EXPECT_TRUE(host().quitRequested());
  EXPECT_TRUE(scene::instance().scenestack.empty());
}

TEST_F(View, BackWalksEachRungInOrderDownToClosingTheScene) {
  build(premiumFeed(3));
  runMs(700);
  auto back = [&] {
    scene::instance().back();
    frame();
  };
  carousel_vertical& stack = *shell->settingsstack;

  // Every rung at once; each back takes the highest.
  const double P = pitch();
  // Moves the strip ten pitches away from the start, well beyond the six pages that later make the
  // last move home begin with a jump.
  shell->carousel->movetox(-10 * P, true);
  shell->scaleable->open(0);
  auto web = shell->add(object::create("webside"));
  shell->webside = web;
  auto map = shell->add(object::create("Terminal plan"));
  shell->gate = map;
  int closes = 0;
  auto closeButton = focusable::create("close");
  // The ladder only clicks the button, so the handler itself has to clear `openAd`, or the next
  // back would land on the same overlay again.
  closeButton->click = [&](double, double) {
    ++closes;
    shell->openAd = OpenOverlay{};
  };
  shell->openAd = OpenOverlay{object::create("adContainer"), closeButton};
  stack.add(object::create("pushed page"));
  stack.moveto(2, true);
  runMs(1100);
  stack.moveto(0, true);
  runMs(1100);

  back();
  EXPECT_EQ(stack.selected(), 1) << "the settings screen first";
  stack.moveto(2, true);
  runMs(1100);
  back();
  EXPECT_EQ(stack.selected(), 1) << "then a pushed page";
  back();
  EXPECT_EQ(closes, 1) << "then the open overlay's close button";
  EXPECT_FALSE(shell->openAd);
  back();
  // Closing the map takes some time, so `gate` is checked only after the wait. The local `map`
  // keeps the object alive, which makes it possible to see that it has left the tree.
  runMs(420);
  EXPECT_FALSE(shell->gate) << "then the terminal map";
  EXPECT_EQ(map->owner(), nullptr);
  // One press takes one rung: closing the map must leave the web overlay below it alone.
  EXPECT_TRUE(shell->webside);
  back();
  runMs(620);
  EXPECT_FALSE(shell->webside) << "then the web overlay";
  EXPECT_EQ(web->owner(), nullptr);
  EXPECT_FALSE(web->visible);
  EXPECT_TRUE(shell->scaleable->isopen);
  back();
  EXPECT_FALSE(shell->scaleable->isopen) << "then the open page";
  scrollable& strip = *shell->carousel;
  ASSERT_GT(std::fabs(strip.selected() / P), 6);
  // Called without the helper's extra frame, because a frame would already move the strip on from
  // the position it has just jumped to.
  scene::instance().back();
  EXPECT_DOUBLE_EQ(strip.instance->position.x, -6 * screenWidth) << "far away: a jump first";
  EXPECT_DOUBLE_EQ(strip.instance->targetposition.x, strip.zeroposition);
  EXPECT_FALSE(host().quitRequested());
  runMs(3000);
  EXPECT_EQ(strip.selected(), strip.zeroposition);
  shell->goHome(true);
  EXPECT_FALSE(host().quitRequested()) << "given allowexit, the last rung does nothing";
  scene::instance().back();
  EXPECT_TRUE(host().quitRequested()) << "at home the back key ends the application";
  EXPECT_TRUE(scene::instance().scenestack.empty());
}

TEST_F(View, AnOverlayWithoutACloseButtonIsForgottenAndBackGoesOnDown) {
  build();
  runMs(700);
  shell->scaleable->open(0);
  // An overlay without a button gives the ladder nothing to click. Unlike the rungs before, it
  // must not use up the press, or the user would see back do nothing.
  shell->openAd = OpenOverlay{object::create("adContainer"), nullptr};
  scene::instance().back();
  EXPECT_FALSE(shell->openAd);
  EXPECT_TRUE(logged("magazine: back: the open overlay has no close button; forgetting it"));
  EXPECT_FALSE(shell->scaleable->isopen) << "the next rung acted in the same press";
}

// The airport binary ends with status 0 when the back key reaches the last rung.
TEST(ViewCli, TheBackKeyEndsTheAirportWithStatusZero) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("zt-view-cli-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The screenshot comes after the back key. If the application were still running by then, the
  // script would go on and leave the file behind.
  std::ofstream(dir / "script.txt") << "wait 500\nback\nwait 500\nscreenshot never.png\n";
  const testkit::ProgramRun run = testkit::runProgram(
      ZT_AIRPORT_BINARY, dir, {"--headless", "--device", "270x480", "--script", "script.txt", "--documents", "docs"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(fs::exists(dir / "never.png")) << "the script stopped with the application";
  fs::remove_all(dir);
}

// ---- Screenshots at 1080 x 1920 ---------------------------------------------------------------

class ViewScreenshot : public testkit::PhoneScreenshot<View> {
 protected:
  void SetUp() override {
    PhoneScreenshot::SetUp();
    registerMagazineComponents();
    registerTestAdPages();
    // Comes after the regular components are registered, so that the plain blue page takes the
    // place of the lead page.
    registerComponent("magazine/articlepage_lead", [](const component_args&) {
      auto page = object::create("lead test page");
      page->add(rectangle::create(screenWidth, screenHeight, kLeadColour));
      return page;
    });
  }
  // Plain colour blocks: fewer colours than the kit's blank-picture check asks for.
  void save(const std::string& name) { EXPECT_TRUE(host().screenshot(testkit::testOutputPath(name))); }
  // Allows a difference of 6 out of 255 per channel for rounding and scaling. The ad colour's
  // green of 0.5 is 127.5, so values from 122 to 133 pass.
  static bool near(std::array<int, 3> got, Colour want) {
    const std::array<double, 3> w{want.red, want.green, want.blue};
    for (size_t i = 0; i < 3; ++i)
      if (std::abs(got[i] - w[i] * 255) > 6) return false;
    return true;
  }
  // The screen x of slot k's card centre, zoomed out, with the strip at carousel x `cx`.
  double cardX(int k, double cx) const {
    // Distances shrink by the scale around the middle of the screen. If `cx` is the negative of
    // the card's position, the card lies exactly in the middle, and its right neighbour one scaled
    // pitch further.
    const double s = zt::scaleable::smallscale;
    return screenWidth / 2 + s * (cx + shell->slots[static_cast<size_t>(k - 1)].page->position.x);
  }
  // The zoomed-out strip does not stand in the middle of the screen, so the container's own
  // vertical offset is added.
  double stripY() const { return screenHeight / 2 + shell->scaleable->position.y; }
};

TEST_F(ViewScreenshot, TheStripZoomedOutWithPremiumPagesAtSlotsFourSixAndEight) {
  build(premiumFeed(3));
  runMs(1500);
  EXPECT_TRUE(near(rgbAt(240, 100), kLeadColour)) << "the lead page above the strip";
  const double P = pitch();
  for (int k : {4, 6, 8}) {
    // Centre the strip on slot k.
    const double cx = -shell->slots[static_cast<size_t>(k - 1)].page->position.x;
    shell->carousel->movetox(cx, true);
    runMs(700);
    SCOPED_TRACE("slot " + std::to_string(k));
    EXPECT_TRUE(near(rgbAt(cardX(k, cx), stripY()), kAdColour));
    // Slots 5, 7 and 9 hold sections in this layout, so an orange neighbour would mean that two
    // premium pages stand side by side.
    EXPECT_FALSE(near(rgbAt(cardX(k + 1, cx), stripY()), kAdColour)) << "a section between premium pages";
    save("view_strip_slot" + std::to_string(k) + ".png");
  }
  (void)P;
}

TEST_F(ViewScreenshot, TheSettingsStackAtItemZero) {
  registerComponent("magazine/settingspage", [](const component_args&) { return make<test_settings_page>(); });
  build(premiumFeed(3));
  runMs(700);
  shell->settingsstack->moveto(0);
  runMs(1500);
  EXPECT_TRUE(near(rgbAt(240, 300), kSettingsColour)) << "the settings screen";
  // Sampled 40 px above the bottom, within the 96 px of the view that stay visible under the
  // settings screen.
  EXPECT_TRUE(near(rgbAt(240, screenHeight - 40), kLeadColour)) << "the view's top strip waits at the bottom";
  save("view_settings.png");
}

TEST_F(ViewScreenshot, SectionTwoZoomedOpen) {
  // The body is registered before the build, so that it is known by the time the section pages
  // create their bodies.
  articlepage_body::registerBody<test_body>("magazine/outgoing");
  build(premiumFeed(3));
  runMs(1400);  // the pages, then their bodies, are built
  shell->scaleable->open(0);
  runMs(1500);
  shell->slotJump(2);  // a jump counts slots from the open overview's home
  runMs(2000);
  const lazyrequire2& page = *shell->slots[1].page;
  ASSERT_TRUE(shell->scaleable->isopen);
  // Compares the object itself: the open item has to be the very page in the second slot, not just
  // one that looks the same.
  EXPECT_EQ(shell->scaleable->openitem.get(), &page) << "section 2 is the open page";
  ASSERT_TRUE(page.sourcecontainer);
  EXPECT_TRUE(page.sourcecontainer->dobypassFbo) << "drawn live while open and centred";
  // The middle and two opposite corners are sampled, so a body that is still scaled down or only
  // partly scrolled in would fail at one of them.
  EXPECT_TRUE(near(rgbAt(240, 427), kBodyColour)) << "the body fills the screen, the front scrolled away";
  EXPECT_TRUE(near(rgbAt(20, 20), kBodyColour));
  EXPECT_TRUE(near(rgbAt(460, 830), kBodyColour));
  save("view_section2_open.png");
}

}  // namespace
}  // namespace zt

// The terminal map and web overlays: the plans and their zoom, the pin at the centre, the
// pinch clamps, place taps with their names in both languages and the jump to a section,
// the tap order of the maps feed's keys, the web view's bounds and calls, refused
// addresses, the back ladder's rungs and screenshots of both overlays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/scene.h"
#include "framework/device/fps2.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/html_text.h"
#include "framework/widgets/focusable.h"
#include "framework/widgets/scrollable.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"
#include "magazine/shell/terminal_map.h"
#include "platform/platform.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// Places in the order the stored document gives them: "G9" before "B9" (which nlohmann
// would sort first), both on one spot, so the first listed takes the tap.
constexpr const char* kMaps = R"({
  "G5": {"posX": 120, "posY": 214},
  "G9": {"posX": 400, "posY": 600},
  "B9": {"posX": 400, "posY": 600},
  "401": {"posX": 288, "posY": 356},
  "duty_free": {"posX": 100, "posY": 700},
  "999": {"posX": 300, "posY": 100}
})";

// The map keys reach these entries in two ways: "401" matches an ID and "duty_free" matches an
// img, and both lead to the one "Duty Free" entry. "999" matches neither, which makes it the place
// without an entry.
nlohmann::json articles() {
  return {
      {"soogikohad", {{{"ID", 301}, {"name", "Kohvik"}, {"img", "kohvik_pilv"}}}},
      {"kauplused", {{{"ID", 401}, {"name", "Duty Free"}, {"img", "duty_free"}}}},
      {"teenused", nlohmann::json::array()},
  };
}

// A test calls build(), then open() or showUrl(), then acts through tap() or pinch(). build() may
// run again within a test and puts a new shell in place, so values wanted from the old one must be
// copied first.
class Overlays : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // fps2 is one shared instance, so a fresh value keeps one test's state out of the next.
    fps2::instance() = fps2{};
    // The raw text matters here: build() later hands the shell a parsed copy whose keys nlohmann
    // has sorted, so the listing order the overlap test expects has to come from this stored
    // document.
    host::platform().files->writeDocument("maps.json", kMaps);
  }
  void TearDown() override {
    host::platform().files->removeDocument("maps.json");
    FrameworkTest::TearDown();
  }

  // The shell as the only scene, its view built, with the maps feed and articles.
  void build(bool english = false, bool withMaps = true, nlohmann::json tracked = nullptr) {
    shell = magazine::create();
    openScene(shell);
    // Set before showcontent(), so the view is built with the texts of the chosen language.
    page_kit::for_tests::useTexts(*shell, shell->languageTable(english ? "eng" : "ees"));
    // The view's first reread of the stored feeds takes the tracked flight from its file.
    if (tracked.is_null())
      host::platform().files->removeDocument("myflight.json");
    else
      host::platform().files->writeDocument("myflight.json", tracked.dump());
    // The flight is moved from here, so the dump into the file has to come before. File and
    // tracking state then agree when the view rereads its feeds.
    flight_tracking::for_tests::track(*shell, std::move(tracked));
    shell->showcontent();
    runMs(100);
    // After the view's first reread of the stored feeds, which would replace them.
    feed_store::for_tests::setContent(shell->maps, withMaps ? nlohmann::json::parse(kMaps) : nlohmann::json());
    feed_store::for_tests::setContent(shell->articles, articles());
  }

  // Opens a map and lets 100 ms pass, which counts toward the times tests measure from the
  // opening. The result refers to the shell's own overlay and must not be used once that has faded
  // out.
  terminal_map& open(nlohmann::json mapIndex) {
    shell->showMap(OverlayLink{.mapIndex = std::move(mapIndex)});
    runMs(100);
    EXPECT_NE(shell->terminalMap(), nullptr);
    return *shell->terminalMap();
  }

  // Gives a pointer into map.places, not a copy, so a test can hold it across taps and watch the
  // bubble come and go. It is null for a key the map doesn't list.
  const terminal_map::place* placeOf(const terminal_map& map, const std::string& key) {
    for (const auto& p : map.places)
      if (p.key == key) return &p;
    return nullptr;
  }

  // The screen point of a place's centre (the mask and its scroll container are centred).
  std::pair<double, double> screenPointOf(const terminal_map& map, const std::string& key) {
    const terminal_map::place* p = placeOf(map, key);
    EXPECT_NE(p, nullptr) << key;
    // A node's position is in plan units and is multiplied by the zoom; the positions of the
    // container and of the inner node are already in screen units. A node at x 100 adds 70 at zoom
    // 0.7.
    const double z = map.zoom;
    return {screenWidth / 2 + map.scroll->instance->position.x + map.inner->position.x + p->node->x() * z,
            screenHeight / 2 + map.scroll->instance->position.y + map.inner->position.y + p->node->y() * z};
  }

  // Runs frames until the plan rests (taps are ignored while it moves).
  void settle(const terminal_map& map) {
    // Waits at most 400 times 20 ms, 8 seconds, so a plan that never rests fails the test instead
    // of hanging it.
    for (int i = 0; i < 400 && map.scroll->instance->moving; ++i) runMs(20);
    ASSERT_FALSE(map.scroll->instance->moving);
  }

  // Scrolls the place toward the window's centre as far as the plan's limits allow, waits
  // for the plan to rest and taps the place where it then stands.
  void tap(const terminal_map& map, const std::string& key) {
    const terminal_map::place* p = placeOf(map, key);
    ASSERT_NE(p, nullptr) << key;
    // The container moves against the place: one standing 120 right of the centre needs the
    // container at -120. Near the plan's edge the scroll limits stop it sooner, so the tap point
    // is computed again after the plan rests.
    map.scroll->movetox(-(map.inner->position.x + p->node->x() * map.zoom), true);
    map.scroll->movetoy(-(map.inner->position.y + p->node->y() * map.zoom), true);
    settle(map);
    const auto [x, y] = screenPointOf(map, key);
    // Half of the 450 wide mask; the next check is likewise half of its height, screenHeight - 30.
    // A point beyond these lies outside the plan's window.
    ASSERT_LT(std::abs(x - screenWidth / 2), 225) << "inside the window";
    ASSERT_LT(std::abs(y - screenHeight / 2), screenHeight / 2 - 15);
    press(x, y);
    frame();
    release(x, y);
    // Long enough for a bubble to finish its fade, so callers can check the final state straight
    // away.
    runMs(500);
  }

  // Keeps three outcomes apart: no bubble at all, a bubble that holds just its background (an
  // empty string), and a bubble with a name.
  static std::string bubbleText(const terminal_map::place& p) {
    if (!p.bubble) return "<no bubble>";
    for (const auto& c : p.bubble->children)
      if (auto* t = dynamic_cast<text_block*>(c.get())) return t->string;
    return "";
  }

  // Sends two fingers on the line y 427, evenly about x 240: a distance of 400 puts them at x 40
  // and 440. They go straight to the scene, so a distance may exceed the screen, as 4000 does to
  // reach the upper clamp.
  void pinch(double distance, host::TouchType type) {
    const double half = distance / 2;
    scene::instance().touch({{240 - half, 427}, {240 + half, 427}}, type);
    frame();
  }

  std::shared_ptr<magazine> shell;
};

// ---- Plans and zoom ---------------------------------------------------------------------

TEST_F(Overlays, PlansOpenAtTheirZoomWithAPinOrPlacesAsTheKeyDecides) {
  // The places count is 0 for a pinned map as well as for plans without places; the pin flag tells
  // these apart.
  struct Case {
    const char* name;
    nlohmann::json mapIndex;
    bool withMaps;
    const char* plan;
    double zoom;
    bool pin;
    size_t places;
  };
  // A key found in the feed gives a pin at zoom 1. A key that is missing or not found gives all 6
  // entries of kMaps as places at 0.7. The number 401 has to match the text key "401". Without the
  // feed content there are no places, although the stored document is still there.
  const std::vector<Case> cases = {
      {"car park", "parking", true, "parking_map.jpg", 0.7, false, 0},
      {"bus stops", "bus", true, "bus_map.jpg", 0.7, false, 0},
      {"a gate the feed holds", "G5", true, "map.png", 1, true, 0},
      {"an entry by its number", 401, true, "map.png", 1, true, 0},
      {"a key the feed lacks", "G77", true, "map.png", 0.7, false, 6},
      {"no key", nullptr, true, "map.png", 0.7, false, 6},
      {"no maps feed at all", "G5", false, "map.png", 0.7, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(false, c.withMaps);
    // Called directly and not through open(), so the opening geometry is checked before a frame
    // can move anything.
    shell->showMap(OverlayLink{.mapIndex = c.mapIndex});
    ASSERT_NE(shell->terminalMap(), nullptr);
    terminal_map& map = *shell->terminalMap();
    EXPECT_NE(map.plan->identifier.find(c.plan), std::string::npos) << map.plan->identifier;
    EXPECT_DOUBLE_EQ(map.zoom, c.zoom);
    EXPECT_DOUBLE_EQ(map.inner->scale.x, c.zoom);
    EXPECT_DOUBLE_EQ(map.scroll->movespeed, c.zoom);
    EXPECT_EQ(map.pin != nullptr, c.pin);
    EXPECT_EQ(map.places.size(), c.places);
    const double W = map.plan->width(), H = map.plan->height();
    // The scroll area is the plan with a margin of 250 across and 350 down, both scaled by the
    // zoom: a plan 1000 wide at 0.7 gives 875.
    EXPECT_DOUBLE_EQ(map.scroll->contentsize.width, (W + 250) * c.zoom);
    EXPECT_DOUBLE_EQ(map.scroll->contentsize.height, (H + 350) * c.zoom);
    EXPECT_TRUE(map.scroll->noSteal);
    EXPECT_DOUBLE_EQ(map.mask->size.width, 450);
    EXPECT_DOUBLE_EQ(map.mask->size.height, screenHeight - 30);
    if (c.pin) {
      // The same sum as in screenPointOf() without the half screen, so the window's centre is 0.
      const double x = map.scroll->instance->position.x + map.inner->position.x + map.pin->x() * map.zoom;
      const double y = map.scroll->instance->position.y + map.inner->position.y + map.pin->y() * map.zoom;
      EXPECT_NEAR(x, 0, 1e-9) << "the pin stands at the centre when the map opens";
      EXPECT_NEAR(y, 0, 1e-9);
      runMs(100);
    } else if (!c.places) {
      // With neither pin nor places the plan starts shifted left by a third of its scaled width:
      // 900 wide at 0.7 starts at -210.
      EXPECT_DOUBLE_EQ(map.scroll->instance->position.x, -W / 3 * c.zoom);
    }
    // The open map wins even when the second request names another plan, so a caller has to close
    // it and wait for the fade before opening the next.
    shell->showMap(OverlayLink{.mapIndex = "bus"});
    EXPECT_EQ(shell->terminalMap(), &map) << "a second map while one is shown";
  }
}

TEST_F(Overlays, PinchZoomsWithinItsClampsAndPausesPanningUntilItEnds) {
  build();
  terminal_map& map = open(nullptr);
  const double startWidth = map.startWidth;
  // The finger distance at the press is the reference for the moves that follow. The threshold
  // rises from 40 to 1500, more than the diagonal of a 480 by 854 screen.
  pinch(400, host::kTouchPress);
  EXPECT_TRUE(map.pinching);
  EXPECT_DOUBLE_EQ(map.scroll->movethreshold, 1500);
  EXPECT_DOUBLE_EQ(map.zoom, 0.7) << "the press itself keeps the zoom";
  struct Step {
    double distance, zoom;
  };
  // Zoom is 0.7 + (distance - 400) / 1000, held between 0.4 and 2. So 600 gives 0.9, 4000 would
  // give 4.3 and stops at 2, and 10 would give 0.31 and stops at 0.4. The last step, 550, gives
  // 0.85 right after a clamped one: moves count from the press, not from the step before.
  for (const Step& s : {Step{600, 0.9}, Step{4000, 2}, Step{100, 0.4}, Step{10, 0.4}, Step{550, 0.85}}) {
    SCOPED_TRACE(s.distance);
    pinch(s.distance, host::kTouchMove);
    EXPECT_NEAR(map.zoom, s.zoom, 1e-9);
    EXPECT_NEAR(map.inner->scale.x, s.zoom, 1e-9);
    EXPECT_NEAR(map.scroll->swipespeed, 854 * s.zoom, 1e-9);
    // The inner node shifts with the zoom and sits at 0 for zoom 1: zoom 0.9 gives -15 and zoom 2
    // gives 150.
    EXPECT_NEAR(map.inner->position.x, 150 * (s.zoom - 1), 1e-9);
    // The scroll area never gets narrower than the screen, however far the plan is zoomed out.
    EXPECT_NEAR(map.scroll->contentsize.width, std::max(screenWidth, startWidth * (s.zoom + 0.2)), 1e-9);
  }
  EXPECT_TRUE(logged("PINCH"));
  pinch(550, host::kTouchRelease);
  EXPECT_FALSE(map.pinching);
  // The raised threshold outlives the release for a moment, so it is read once before any time
  // passes and again 150 ms later.
  EXPECT_DOUBLE_EQ(map.scroll->movethreshold, 1500);
  runMs(150);
  EXPECT_DOUBLE_EQ(map.scroll->movethreshold, 40);
}

TEST_F(Overlays, TheZoomHintFadesAfterItsTimeOrSoonerOnAPinch) {
  build();
  terminal_map& map = open(nullptr);
  ASSERT_TRUE(map.hint);
  // With the 100 ms from open() this is 2400 ms after opening, and the hint is still at full
  // alpha; 800 ms more pass the 3000 ms mark.
  runMs(2300);
  EXPECT_DOUBLE_EQ(map.hint->alpha, 1);
  runMs(800);
  EXPECT_FALSE(map.hint) << "gone 3000 ms after opening";

  // A new shell is needed, since the first map's hint is gone and a second map would not open over
  // it. Here the hint goes within about 900 ms of opening, far sooner than it would untouched.
  build();
  terminal_map& pinched = open(nullptr);
  pinch(300, host::kTouchPress);
  runMs(800);
  EXPECT_FALSE(pinched.hint) << "a pinch fades it after 200 ms";
}

// ---- Taps ---------------------------------------------------------------------------------

TEST_F(Overlays, AGateShowsItsNameInEitherLanguageAndASecondTapHidesIt) {
  for (const bool english : {true, false}) {
    SCOPED_TRACE(english ? "English" : "local");
    build(english);
    terminal_map& map = open(nullptr);
    tap(map, "G5");
    const terminal_map::place& g5 = *placeOf(map, "G5");
    // kMaps gives "G5" no name, so the shell makes one from the key and the language.
    EXPECT_EQ(bubbleText(g5), english ? "Gate 5" : "Värav 5");
    EXPECT_DOUBLE_EQ(g5.bubble->alpha, 1);
    // The background is the bubble's first child and the label its last. The background is 40
    // wider than the label, so it follows the length of the name.
    const object& background = *g5.bubble->children.front();
    const object& label = *g5.bubble->children.back();
    EXPECT_LT(label.width(), 100) << "the label is as wide as its name";
    EXPECT_NEAR(background.width(), label.width() + 40, 1e-9);
    EXPECT_EQ(shell->maps.json["G5"]["name"], english ? "Gate 5" : "Värav 5") << "kept in the feed record";
    // The place dropping its pointer does not prove that the node went; the weak pointer shows
    // that nothing else still owns it.
    std::weak_ptr<object> bubble = g5.bubble;
    tap(map, "G5");
    EXPECT_FALSE(g5.bubble);
    EXPECT_TRUE(bubble.expired()) << "faded and removed";
    EXPECT_EQ(shell->terminalMap(), &map) << "a gate has no section to jump to";
  }
}

TEST_F(Overlays, AShopsSecondTapJumpsToItsSectionAndOpensTheEntry) {
  const nlohmann::json tracked = {{"id", 7}, {"direction", "D"}};
  struct Case {
    const char* key;
    nlohmann::json flight;
  };
  // The first two cases find the same entry, by its ID and by its picture name. The third repeats
  // "401" with a tracked flight, which moves the shops section by one slot.
  for (const Case& c : {Case{"401", nullptr}, Case{"duty_free", nullptr}, Case{"401", tracked}}) {
    const std::string key = c.key;
    SCOPED_TRACE(key + (c.flight.is_null() ? "" : ", a flight tracked"));
    build(false, true, c.flight);  // the local language: a place keyed by a picture name is found too
    terminal_map& map = open(nullptr);
    tap(map, key);
    EXPECT_EQ(bubbleText(*placeOf(map, key)), "Duty Free");
    tap(map, key);
    runMs(500);
    EXPECT_EQ(shell->gate, nullptr) << "the overlay faded out and went";
    // What is kept is the place's key as tapped, so "duty_free" stays "duty_free" and does not
    // become the entry's ID 401.
    EXPECT_EQ(shell->openArticle, std::optional<std::string>(key));
    EXPECT_TRUE(shell->scaleable->isopen);
    // Copied before the next build() replaces the shell. The new shell then jumps by slot number,
    // and both targets must agree.
    const double jumped = shell->carousel->instance->targetposition.x;
    build(false, true, c.flight);
    // A tracked flight takes a slot ahead of this section, so the index goes up by one.
    shell->slotJump(shell->categories[5] + (c.flight.is_null() ? 0 : 1));
    runMs(1000);
    EXPECT_DOUBLE_EQ(jumped, shell->carousel->instance->targetposition.x) << "the slot jump to the shops section";
  }
}

TEST_F(Overlays, APlaceWithoutAnEntryOnlyTogglesAndBubblesMoveBetweenPlaces) {
  build();
  terminal_map& map = open(nullptr);
  tap(map, "999");
  const terminal_map::place& nameless = *placeOf(map, "999");
  ASSERT_TRUE(nameless.bubble);
  EXPECT_EQ(bubbleText(nameless), "") << "no name: the background alone";
  std::weak_ptr<object> first = nameless.bubble;
  tap(map, "G5");
  EXPECT_FALSE(nameless.bubble);
  EXPECT_TRUE(first.expired()) << "the old bubble fades while the new one comes";
  EXPECT_TRUE(placeOf(map, "G5")->bubble);
  // The tap on "G5" had closed this bubble, so the first of these two taps opens it again and the
  // second closes it. Neither jumps, as no entry matches "999".
  tap(map, "999");
  tap(map, "999");
  EXPECT_EQ(shell->terminalMap(), &map);
  EXPECT_FALSE(shell->openArticle);
  // The bubble was made twice by now, yet the height grew from 90 by a single 60.
  EXPECT_DOUBLE_EQ(nameless.node->size.height, 90 + 60) << "the tap area grows once, not per bubble";
}

TEST_F(Overlays, OverlappingPlacesTakeTapsInTheFeedsOwnKeyOrder) {
  build(true);
  terminal_map& map = open(nullptr);
  std::vector<std::string> keys;
  for (const auto& p : map.places) keys.push_back(p.key);
  // Sorted keys would read 401, 999, B9, G5, G9, duty_free, so this list fails if the order is
  // taken from the parsed JSON.
  EXPECT_EQ(keys, (std::vector<std::string>{"G5", "G9", "B9", "401", "duty_free", "999"}));
  // The helper aims at "B9", but "G9" stands on the same spot and is listed earlier.
  tap(map, "B9");
  EXPECT_EQ(bubbleText(*placeOf(map, "G9")), "Gate 9") << "the first listed of the two";
  EXPECT_FALSE(placeOf(map, "B9")->bubble);
}

TEST_F(Overlays, TapsDoNothingWhileMovingOrInParkingMode) {
  build();
  terminal_map& map = open(nullptr);
  pinch(300, host::kTouchPress);
  // Calls the map's own tap directly, since the scene is busy with two fingers. The coordinates
  // are the node's position times the zoom.
  map.tap(map.places[0].node->x() * map.zoom, map.places[0].node->y() * map.zoom);
  EXPECT_FALSE(map.places[0].bubble) << "while pinching";
  pinch(300, host::kTouchRelease);
  // No frame runs between this and the tap, so the plan is still on its way when the tap arrives.
  map.scroll->movetox(-500);
  map.tap(map.places[0].node->x() * map.zoom, map.places[0].node->y() * map.zoom);
  EXPECT_FALSE(map.places[0].bubble) << "while moving";
}

// A map or web button as pages make them: a focusable that carries its link.
class link_button : public focusable, public overlay_link_holder {
 public:
  // showMap() and showUrl() take a plain object, so they have to find the link on the node at run
  // time; the node below without a holder counts as an empty link.
  link_button() : focusable("link button") {}
};

TEST_F(Overlays, ButtonsHandTheirLinkThroughTheClickHookForm) {
  build();
  auto button = make<link_button>();
  button->link.mapIndex = "G5";
  shell->showMap(*button, 0, 0);
  ASSERT_NE(shell->terminalMap(), nullptr);
  EXPECT_TRUE(shell->terminalMap()->pin) << "the button's key";
  shell->closeOverlays();
  // The fade must be over before the next showMap(), which would otherwise be ignored.
  runMs(500);

  auto plain = object::create("plain");
  shell->showMap(*plain, 0, 0);
  ASSERT_NE(shell->terminalMap(), nullptr);
  EXPECT_TRUE(shell->terminalMap()->placesMode) << "a node without a link has no key";
  shell->showUrl(*plain, 0, 0);
  EXPECT_EQ(shell->webside, nullptr) << "nor an address";

  button->link.urlLink = "https://a.example/";
  shell->showUrl(*button, 0, 0);
  EXPECT_NE(shell->webside, nullptr);
}

// ---- Closing ------------------------------------------------------------------------------

TEST_F(Overlays, TheCloseButtonAndTheBackLadderFadeTheMapOut) {
  build();
  terminal_map& map = open("G5");
  // The close button is placed from the screen's centre and, unlike the places, does not scale
  // with the zoom.
  const double x = screenWidth / 2 + map.closeButton->x(), y = screenHeight / 2 + map.closeButton->y();
  press(x, y);
  frame();
  release(x, y);
  // About halfway through the 400 ms fade, so alpha lies strictly between 0 and 1; 300 ms more
  // take it past the end.
  runMs(200);
  EXPECT_GT(map.alpha, 0);
  EXPECT_LT(map.alpha, 1);
  runMs(300);
  EXPECT_EQ(shell->gate, nullptr);

  open(nullptr);
  shell->goHome(true);
  runMs(300);
  EXPECT_TRUE(shell->gate) << "the back ladder fades it over 400 ms";
  runMs(200);
  EXPECT_EQ(shell->gate, nullptr);
  EXPECT_FALSE(shell->closeOverlays()) << "nothing left to close";
}

TEST_F(Overlays, WhileTheOfflinePopupShowsNeitherTheCloseButtonNorAShopJumps) {
  build();
  terminal_map& shops = open(nullptr);
  // The first tap comes before the popup, so the bubble is already up and the next tap would be
  // the one that jumps.
  tap(shops, "401");
  // A bare object is enough: what blocks the taps is that an error page is set, not what it holds.
  feed_store::for_tests::setErrorPage(*shell, object::create("Error page"));
  tap(shops, "401");
  EXPECT_EQ(shell->terminalMap(), &shops);
  EXPECT_FALSE(shell->openArticle);
  EXPECT_TRUE(placeOf(shops, "401")->bubble) << "the second tap does nothing at all";
  feed_store::for_tests::setErrorPage(*shell, nullptr);
  shell->closeOverlays();
  runMs(500);

  terminal_map& map = open("G5");
  feed_store::for_tests::setErrorPage(*shell, object::create("Error page"));
  const double x = screenWidth / 2 + map.closeButton->x(), y = screenHeight / 2 + map.closeButton->y();
  press(x, y);
  frame();
  release(x, y);
  // Longer than the 400 ms closing fade, so a close that had begun would be over by now and the
  // map gone.
  runMs(500);
  EXPECT_EQ(shell->terminalMap(), &map);
  EXPECT_DOUBLE_EQ(map.alpha, 1);
}

// ---- Web overlay --------------------------------------------------------------------------

class WebOverlay : public Overlays {
 protected:
  // Cuts each recorded call after its first ": ", leaving the call itself. A web address is not
  // split, as its colon is followed by a slash and not by a space.
  std::vector<std::string> webCalls() {
    std::vector<std::string> out;
    for (const auto& c : host().webView().calls()) out.push_back(c.substr(c.find(": ") + 2));
    return out;
  }
  static bool has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

TEST_F(WebOverlay, OnA1080By1920ScreenTheWebViewSitsBelowTheHeader) {
  // Set before build(), so the shell is laid out for this size. 1080 over 480 is a scale of 2.25,
  // so the header's 135 pixels are 60 units, and 1920 - 135 leaves 1785 for the web view.
  useDevice(1080, 1920);
  build();
  host().webView().clear();
  shell->showUrl(OverlayLink{.urlLink = "https://airport.example/parking"});
  // Read before any frame runs: showUrl() makes these calls at once and in this order, with the
  // bounds set and the address opened before the view is shown.
  const std::vector<std::string> calls = webCalls();
  EXPECT_EQ(calls, (std::vector<std::string>{"create", "blend on", "bounds 0 135 1080 1785",
                                             "open \"https://airport.example/parking\"", "show"}));
  ASSERT_TRUE(shell->webside);
  EXPECT_DOUBLE_EQ(shell->webside->alpha, 0) << "fading in beneath the web view";
  runMs(700);
  EXPECT_DOUBLE_EQ(shell->webside->alpha, 1);
  // Back to the 480 by 854 size on which the fixed touch and pixel coordinates of the other tests
  // rest.
  host().sizeChanged(480, 854);
}

TEST_F(WebOverlay, ASecondAddressWhileOpenAndAnAbsentOneDoNothing) {
  build();
  shell->showUrl(OverlayLink{});
  EXPECT_EQ(shell->webside, nullptr) << "no address";
  shell->showUrl(OverlayLink{.urlLink = "https://a.example/"});
  auto first = shell->webside;
  host().webView().clear();
  shell->showUrl(OverlayLink{.urlLink = "https://b.example/"});
  // Compares the overlay object itself, so closing and reopening with the new address would fail
  // too.
  EXPECT_EQ(shell->webside, first);
  EXPECT_TRUE(webCalls().empty());
}

TEST_F(WebOverlay, AddressesOtherThanWebPagesAreRefused) {
  build();
  // The last address has an accepted scheme but names no host, and is refused like the others.
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://a.example/", "https://"}) {
    SCOPED_TRACE(address);
    // Cleared for each address, so an error logged for the one before cannot satisfy the check
    // below.
    clearLog();
    host().webView().clear();
    shell->showUrl(OverlayLink{.urlLink = address});
    EXPECT_EQ(shell->webside, nullptr);
    EXPECT_EQ(shell->webview, nullptr);
    EXPECT_TRUE(webCalls().empty()) << "the web view never sees it";
    EXPECT_TRUE(logged("ERROR: showUrl refused: not an http or https address"));
  }
}

TEST_F(WebOverlay, CloseHidesTheKeyboardAndTheWebViewAndBackFadesSlower) {
  build();
  shell->showUrl(OverlayLink{.urlLink = "https://a.example/"});
  runMs(700);
  host().keyboard().clear();
  host().webView().clear();
  // The close button is the overlay's last child. Its click is called directly, so the keyboard
  // check runs before any frame passes.
  auto* closeButton = dynamic_cast<focusable*>(shell->webside->children.back().get());
  ASSERT_NE(closeButton, nullptr);
  closeButton->click(0, 0);
  EXPECT_FALSE(host().keyboard().calls().empty()) << "the keyboard is hidden at once";
  runMs(300);
  EXPECT_TRUE(shell->webside);
  runMs(200);
  EXPECT_EQ(shell->webside, nullptr);
  EXPECT_EQ(shell->webview, nullptr);
  EXPECT_EQ(webCalls(), (std::vector<std::string>{"hide", "release"}));

  shell->showUrl(OverlayLink{.urlLink = "https://a.example/"});
  runMs(700);
  host().webView().clear();
  shell->goHome(true);
  // The button's 400 ms fade would be over by now, so this point tells the two closing times
  // apart.
  runMs(500);
  EXPECT_TRUE(shell->webside) << "back fades over 600 ms";
  runMs(200);
  EXPECT_EQ(shell->webside, nullptr);
  EXPECT_EQ(webCalls(), (std::vector<std::string>{"hide", "release"})) << "and hides the web view";
}

TEST_F(WebOverlay, TheShareFlowEndsWhenThePageLeavesTheSocialNetwork) {
  build();
  int completed = 0;
  // Taken from the settings, so the test follows whichever domain the shell compares against.
  const std::string domain = host::platform().settings->socialDomain;
  shell->showUrl(OverlayLink{.urlLink = "https://" + domain + "/share",
                             .identifier = "Facebook share",
                             .actionCompleted = [&completed] { ++completed; }});
  runMs(100);
  EXPECT_TRUE(logged("start loading"));
  EXPECT_EQ(completed, 0) << "still on the social network";
  // Stands for the page moving on by itself: the new address lies outside the domain, which
  // completes the action and closes the overlay. The count of 1 also shows that the callback does
  // not run twice.
  shell->webview->open("https://airport.example/thanks");
  runMs(600);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(shell->webside, nullptr);
}

// ---- Screenshots ----------------------------------------------------------------------------

TEST_F(Overlays, ScreenshotsOfTheMapWithAPinAndWithAGateBubbleAndOfTheWebHeader) {
  const auto save = [this](const std::string& name) { EXPECT_TRUE(host().screenshot(testkit::testOutputPath(name))); };
  build(true);
  open("G5");
  // Past the 3000 ms after which the zoom hint is gone, so the picture shows the map and its pin
  // without it.
  runMs(3100);
  save("overlays_map_pin.png");
  EXPECT_TRUE(shell->closeOverlays());
  // Lets the 400 ms fade finish, so the next open() gets a new map.
  runMs(500);

  terminal_map& map = open(nullptr);
  tap(map, "G5");
  ASSERT_EQ(bubbleText(*placeOf(map, "G5")), "Gate 5");
  // The bubble stands in the middle of the plan's window, white lettering on its background.
  runMs(100);
  save("overlays_map_gate5.png");
  EXPECT_TRUE(shell->closeOverlays());
  runMs(500);

  shell->showUrl(OverlayLink{.urlLink = "https://a.example/"});
  runMs(700);
  // The point is well below the 60 unit header, and 700 ms is enough for the overlay to reach full
  // alpha.
  const auto white = pixel(240, 600);
  EXPECT_GT(white[0], 240) << "white below the header";
  save("overlays_web_header.png");
}

}  // namespace
}  // namespace zt

// TransitionTables: target parsing, placement rules, and every shipped table of both
// carousel modules at distances -1 .. 1.5. The expected values were computed apart from
// this code, from the published entries and the Penner curves (W 480, H 854).
#include "framework/widgets/transition.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>

#include "framework/widgets/carousel.h"
#include "framework/widgets/carousel_vertical.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

class Transitions : public testkit::FrameworkTest {};

TEST_F(Transitions, TargetsAreParsedOnceIntoFieldHandles) {
  // The whole text has to match, including its case: "Alpha", a bare "position" and the empty text
  // all give none instead of an error. There is no handle for scale.z, although items do have that
  // field.
  const std::pair<const char*, transition_field> cases[] = {
      {"position.x", transition_field::position_x},
      {"position.y", transition_field::position_y},
      {"position.z", transition_field::position_z},
      {"scale.x", transition_field::scale_x},
      {"scale.y", transition_field::scale_y},
      {"rotate.x", transition_field::rotate_x},
      {"rotate.y", transition_field::rotate_y},
      {"rotate.z", transition_field::rotate_z},
      {"alpha", transition_field::alpha},
      {"transition_value", transition_field::transition_value},
      {"scale.z", transition_field::none},
      {"position", transition_field::none},
      {"Alpha", transition_field::none},
      {"", transition_field::none},
  };
  for (const auto& [text, field] : cases) {
    SCOPED_TRACE(text);
    // Start, end and curve are the same for each row, so the field can depend on the text alone.
    EXPECT_EQ(TransitionEntry(text, 0, 1, ease::linear).field, field);
  }
}

TEST_F(Transitions, UnknownTargetsAreIgnoredAndTheLaterEntryOfATargetWins) {
  // A table is a name, the entries for showing and the entries for hiding. The hide list is empty
  // here, as the test only places at a positive distance.
  TransitionTable t{
      "own",
      {TransitionEntry("alpha", 0, 1, ease::linear), TransitionEntry("scale.z", 5, 5, ease::linear),
       TransitionEntry("transition_value", 5, 5, ease::linear), TransitionEntry("alpha", 0.25, 0.25, ease::linear)},
      {}};
  auto item = object::create("item");
  item->scale.z = 2;
  // Entries are applied in list order. At 0.5 the first alpha entry gives 0.5, then the last one,
  // which is constant, overwrites it with 0.25.
  t.place(*item, 0.5);
  EXPECT_EQ(item->alpha, 0.25);
  // The scale.z entry would have written 5, so the 2 set beforehand shows that an entry with no
  // known field is skipped and does not disturb the entries around it.
  EXPECT_EQ(item->scale.z, 2) << "scale.z is no placement target";
}

TEST_F(Transitions, ShowAppliesFromZeroOnHideBelowZeroAndZeroIsTheRestPlacement) {
  // An entry runs from its first value to its second. For showing, the first value belongs to d =
  // 1 and the second to d = 0; for hiding, the first belongs to d = 0 and the second to d = -1.
  TransitionTable t{"probe",
                    {TransitionEntry("position.x", 100, 0, ease::linear)},
                    {TransitionEntry("position.x", 0, -50, ease::linear)}};
  auto item = object::create("item");
  // At 0.25 the show entry is three quarters done, so 100 has fallen to 25. Past 1 the show side
  // turns back, and d = 2 gives the same 0 as d = 0. The hide side does not turn back: -2 runs on
  // in a straight line to -100. The tiny negative distance proves that the hide list takes over
  // directly below zero.
  const std::pair<double, double> cases[] = {{0, 0},    {1, 100},  {0.25, 25}, {2, 0}, {-0.000001, -0.00005},
                                             {-1, -50}, {-2, -100}};
  for (const auto& [d, x] : cases) {
    // The same item is used for all distances. That is fine here, because both lists write
    // position.x and so each placement replaces the one before.
    t.place(*item, d);
    EXPECT_NEAR(item->position.x, x, 1e-9) << "d = " << d;
  }
}

// One row of expected values: a table, a distance and the nine fields an item should have after
// placement. The key is the member name used in the maps below, not the display name stored in the
// table, so it has underscores.
struct Expected {
  const char* key;
  double d;
  // The 7 works as a marker because no table places a field at 7. A row therefore checks two
  // things at once: the fields a table writes have the right value, and the fields it does not
  // mention keep what the item had.
  double fields[9];  // position x y z, scale x y, rotate x y z, alpha; 7 = untouched
};

// Looks up the table for each row, places a new item with it and compares all nine fields. It
// returns void because the ASSERT macro needs that. A key that is not in the map ends this helper
// early, while the calling test goes on to its next statement.
void checkTables(const std::map<std::string, std::shared_ptr<const TransitionTable>>& tables,
                 const std::vector<Expected>& expected) {
  std::map<std::string, int> rowsPerKey;
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(e.key) + " at d = " + std::to_string(e.d));
    auto it = tables.find(e.key);
    ASSERT_NE(it, tables.end());
    ++rowsPerKey[e.key];
    // Each row starts from a new item with the marker in all nine fields. A shared item would
    // carry values over from the row before and could hide a field that was no longer written.
    auto item = object::create("item");
    item->position = vec3{7, 7, 7};
    item->scale = vec3{7, 7, 7};
    item->rotate = vec3{7, 7, 7};
    item->alpha = 7;
    it->second->place(*item, e.d);
    const double got[9] = {item->position.x, item->position.y, item->position.z, item->scale.x, item->scale.y,
                           item->rotate.x,   item->rotate.y,   item->rotate.z,   item->alpha};
    const char* names[9] = {"position.x", "position.y", "position.z", "scale.x", "scale.y",
                            "rotate.x",   "rotate.y",   "rotate.z",   "alpha"};
    // The expected angles are written with nine significant digits, for example 0.785398163 for a
    // quarter of pi, so the tolerance has to be wider than that rounding. It is still far below
    // anything visible on screen.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], e.fields[i], 1e-6) << names[i];
  }
  // Each key was found in the map before it was counted, so equal sizes mean that no table was
  // left without a row. A table added to the map without expected rows fails here.
  EXPECT_EQ(rowsPerKey.size(), tables.size()) << "every shipped table is checked";
}

TEST_F(Transitions, EveryHorizontalTablePlacesAsPublished) {
  const carousel::tables& t = carousel::transitions();
  // The map gives each table the text key that the expected rows use. A new table has to be added
  // here by hand, as the count in checkTables can only compare against this map.
  const std::map<std::string, std::shared_ptr<const TransitionTable>> tables = {
      {"basic_move", t.basic_move},   {"move_in", t.move_in},      {"reveal", t.reveal},
      {"object_push", t.object_push}, {"coverflow", t.coverflow},  {"perspective", t.perspective},
      {"dissolve", t.dissolve},       {"scale", t.scale},          {"zoom", t.zoom},
      {"revolve", t.revolve},         {"reflection", t.reflection}};
  // The midpoints show which curve is used. In move_in at 0.5, 120 is a quarter of 480, so a
  // quadratic curve has covered three quarters of the way, and alpha 0.96875 is 1 - 1/32, a
  // quintic one. In perspective, 0.916297857 is seven eighths of a third of pi, which is cubic.
  // The rows at 1.5 equal those at 0.5, because the show side turns back after 1. In reflection,
  // position.z is written for showing only, so it keeps the 7 at negative distances.
  checkTables(tables, {
                          {"basic_move", -1, {-480, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"basic_move", -0.5, {-240, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"basic_move", 0, {0, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"basic_move", 0.5, {240, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"basic_move", 1, {480, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"basic_move", 1.5, {240, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"move_in", -1, {0, 7, 7, 7, 7, 7, 7, 7, 0}},
                          {"move_in", -0.5, {0, 7, 7, 7, 7, 7, 7, 7, 0.96875}},
                          {"move_in", 0, {0, 7, 7, 7, 7, 7, 7, 7, 1}},
                          {"move_in", 0.5, {120, 7, 7, 7, 7, 7, 7, 7, 0.96875}},
                          {"move_in", 1, {480, 7, 7, 7, 7, 7, 7, 7, 0}},
                          {"move_in", 1.5, {120, 7, 7, 7, 7, 7, 7, 7, 0.96875}},
                          {"reveal", -1, {-480, 7, 7, 7, 7, 7, 7, 7, 0}},
                          {"reveal", -0.5, {-120, 7, 7, 7, 7, 7, 7, 7, 0.96875}},
                          {"reveal", 0, {0, 7, 7, 7, 7, 7, 7, 7, 1}},
                          {"reveal", 0.5, {0, 7, 7, 7, 7, 7, 7, 7, 0.96875}},
                          {"reveal", 1, {0, 7, 7, 7, 7, 7, 7, 7, 0}},
                          {"reveal", 1.5, {0, 7, 7, 7, 7, 7, 7, 7, 0.96875}},
                          {"object_push", -1, {-480, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"object_push", -0.5, {-120, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"object_push", 0, {0, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"object_push", 0.5, {120, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"object_push", 1, {480, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"object_push", 1.5, {120, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"coverflow", -1, {-480, 7, 7, 7, 7, 7, -0.785398163, 7, 0.5}},
                          {"coverflow", -0.5, {-240, 7, 7, 7, 7, 7, -0.392699082, 7, 0.75}},
                          {"coverflow", 0, {0, 7, 7, 7, 7, 7, 0, 7, 1}},
                          {"coverflow", 0.5, {240, 7, 7, 7, 7, 7, 0.392699082, 7, 0.75}},
                          {"coverflow", 1, {480, 7, 7, 7, 7, 7, 0.785398163, 7, 0.5}},
                          {"coverflow", 1.5, {240, 7, 7, 7, 7, 7, 0.392699082, 7, 0.75}},
                          {"perspective", -1, {-480, 0, 7, 7, 7, 0.785398163, -0.785398163, 7, 7}},
                          {"perspective", -0.5, {-240, 0, 7, 7, 7, 0.589048623, -0.589048623, 7, 7}},
                          {"perspective", 0, {0, 0, 7, 7, 7, 0, 0, 7, 7}},
                          {"perspective", 0.5, {-240, -427, 7, 7, 7, 0.916297857, -0.916297857, 7, 7}},
                          {"perspective", 1, {-480, -854, 7, 7, 7, 1.04719755, -1.04719755, 7, 7}},
                          {"perspective", 1.5, {-240, -427, 7, 7, 7, 0.916297857, -0.916297857, 7, 7}},
                          {"dissolve", -1, {7, 7, 7, 7, 7, 7, 7, 7, 0}},
                          {"dissolve", -0.5, {7, 7, 7, 7, 7, 7, 7, 7, 0.5}},
                          {"dissolve", 0, {7, 7, 7, 7, 7, 7, 7, 7, 1}},
                          {"dissolve", 0.5, {7, 7, 7, 7, 7, 7, 7, 7, 0.5}},
                          {"dissolve", 1, {7, 7, 7, 7, 7, 7, 7, 7, 0}},
                          {"dissolve", 1.5, {7, 7, 7, 7, 7, 7, 7, 7, 0.5}},
                          {"scale", -1, {7, 7, 7, 1, 1, 7, 7, 7, 1}},
                          {"scale", -0.5, {7, 7, 7, 1, 1, 7, 7, 7, 1}},
                          {"scale", 0, {7, 7, 7, 1, 1, 7, 7, 7, 1}},
                          {"scale", 0.5, {7, 7, 7, 0.6, 0.6, 7, 7, 7, 0.5}},
                          {"scale", 1, {7, 7, 7, 0.2, 0.2, 7, 7, 7, 0}},
                          {"scale", 1.5, {7, 7, 7, 0.6, 0.6, 7, 7, 7, 0.5}},
                          {"zoom", -1, {7, 7, 7, 3, 3, 7, 7, 7, 0}},
                          {"zoom", -0.5, {7, 7, 7, 2, 2, 7, 7, 7, 0.5}},
                          {"zoom", 0, {7, 7, 7, 1, 1, 7, 7, 7, 1}},
                          {"zoom", 0.5, {7, 7, 7, 0.3, 0.3, 7, 7, 7, 0.125}},
                          {"zoom", 1, {7, 7, 7, 0.2, 0.2, 7, 7, 7, 0}},
                          {"zoom", 1.5, {7, 7, 7, 0.3, 0.3, 7, 7, 7, 0.125}},
                          {"revolve", -1, {7, 7, 7, 7, 7, 7, 3.14159265, 7, 0}},
                          {"revolve", -0.5, {7, 7, 7, 7, 7, 7, 1.57079633, 7, 0.5}},
                          {"revolve", 0, {7, 7, 7, 7, 7, 7, 0, 7, 1}},
                          {"revolve", 0.5, {7, 7, 7, 7, 7, 7, -1.57079633, 7, 0.5}},
                          {"revolve", 1, {7, 7, 7, 7, 7, 7, -3.14159265, 7, 0}},
                          {"revolve", 1.5, {7, 7, 7, 7, 7, 7, -1.57079633, 7, 0.5}},
                          {"reflection", -1, {-480, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"reflection", -0.5, {-240, 7, 7, 7, 7, 7, 7, 7, 7}},
                          {"reflection", 0, {0, 7, 1, 7, 7, 7, 7, 7, 7}},
                          {"reflection", 0.5, {240, 7, 0.9, 7, 7, 7, 7, 7, 7}},
                          {"reflection", 1, {480, 7, 0.8, 7, 7, 7, 7, 7, 7}},
                          {"reflection", 1.5, {240, 7, 0.9, 7, 7, 7, 7, 7, 7}},
                      });
  // The display names differ from the keys: underscores become spaces, and basic_move is called
  // just "move". They are compared as exact text, so renaming a table in the carousel has to be
  // repeated here.
  const std::map<std::string, std::string> names = {
      {"basic_move", "move"},         {"move_in", "move in"},      {"reveal", "reveal"},
      {"object_push", "object push"}, {"coverflow", "coverflow"},  {"perspective", "perspective"},
      {"dissolve", "dissolve"},       {"scale", "scale"},          {"zoom", "zoom"},
      {"revolve", "revolve"},         {"reflection", "reflection"}};
  for (const auto& [key, name] : names) EXPECT_EQ(tables.at(key)->name, name);
  // One comparison covers both directions: reveal must have the flag set, and each other table
  // must have it clear.
  for (const auto& [key, table] : tables) EXPECT_EQ(table->reverse_draw, key == "reveal") << key;
}

TEST_F(Transitions, EveryVerticalTablePlacesAsPublished) {
  // These tables belong to the vertical carousel and are separate from the horizontal ones, even
  // where a name is the same, so a change to one set is not caught by the test of the other.
  const carousel_vertical::tables& t = carousel_vertical::transitions();
  // The vertical set has no perspective and no reflection, so the size checked at the end of
  // checkTables is smaller here.
  const std::map<std::string, std::shared_ptr<const TransitionTable>> tables = {
      {"basic_move", t.basic_move}, {"move_in", t.move_in},   {"reveal", t.reveal}, {"object_push", t.object_push},
      {"coverflow", t.coverflow},   {"dissolve", t.dissolve}, {"scale", t.scale},   {"zoom", t.zoom},
      {"revolve", t.revolve}};
  // The moving tables work on position.y with the screen height: object_push at 0.5 gives 213.5, a
  // quarter of 854, where the horizontal one gives a quarter of 480. Revolve turns about x instead
  // of y. Coverflow is the exception: it still shifts along x, by half the width, 240 at d = 1,
  // and leaves y alone, so a vertical carousel using it does not move its items up or down. The
  // dissolve, scale and zoom rows are the same as in the horizontal test.
  checkTables(tables, {
                          {"basic_move", -1, {7, -854, 7, 7, 7, 7, 7, 7, 7}},
                          {"basic_move", -0.5, {7, -427, 7, 7, 7, 7, 7, 7, 7}},
                          {"basic_move", 0, {7, 0, 7, 7, 7, 7, 7, 7, 7}},
                          {"basic_move", 0.5, {7, 427, 7, 7, 7, 7, 7, 7, 7}},
                          {"basic_move", 1, {7, 854, 7, 7, 7, 7, 7, 7, 7}},
                          {"basic_move", 1.5, {7, 427, 7, 7, 7, 7, 7, 7, 7}},
                          {"move_in", -1, {7, 0, 7, 7, 7, 7, 7, 7, 0}},
                          {"move_in", -0.5, {7, 0, 7, 7, 7, 7, 7, 7, 0.96875}},
                          {"move_in", 0, {7, 0, 7, 7, 7, 7, 7, 7, 1}},
                          {"move_in", 0.5, {7, 213.5, 7, 7, 7, 7, 7, 7, 0.96875}},
                          {"move_in", 1, {7, 854, 7, 7, 7, 7, 7, 7, 0}},
                          {"move_in", 1.5, {7, 213.5, 7, 7, 7, 7, 7, 7, 0.96875}},
                          {"reveal", -1, {7, -854, 7, 7, 7, 7, 7, 7, 0}},
                          {"reveal", -0.5, {7, -213.5, 7, 7, 7, 7, 7, 7, 0.96875}},
                          {"reveal", 0, {7, 0, 7, 7, 7, 7, 7, 7, 1}},
                          {"reveal", 0.5, {7, 0, 7, 7, 7, 7, 7, 7, 0.96875}},
                          {"reveal", 1, {7, 0, 7, 7, 7, 7, 7, 7, 0}},
                          {"reveal", 1.5, {7, 0, 7, 7, 7, 7, 7, 7, 0.96875}},
                          {"object_push", -1, {7, -854, 7, 7, 7, 7, 7, 7, 7}},
                          {"object_push", -0.5, {7, -213.5, 7, 7, 7, 7, 7, 7, 7}},
                          {"object_push", 0, {7, 0, 7, 7, 7, 7, 7, 7, 7}},
                          {"object_push", 0.5, {7, 213.5, 7, 7, 7, 7, 7, 7, 7}},
                          {"object_push", 1, {7, 854, 7, 7, 7, 7, 7, 7, 7}},
                          {"object_push", 1.5, {7, 213.5, 7, 7, 7, 7, 7, 7, 7}},
                          {"coverflow", -1, {-240, 7, 7, 7, 7, 7, -0.785398163, 7, 0.5}},
                          {"coverflow", -0.5, {-120, 7, 7, 7, 7, 7, -0.392699082, 7, 0.75}},
                          {"coverflow", 0, {0, 7, 7, 7, 7, 7, 0, 7, 1}},
                          {"coverflow", 0.5, {120, 7, 7, 7, 7, 7, 0.392699082, 7, 0.75}},
                          {"coverflow", 1, {240, 7, 7, 7, 7, 7, 0.785398163, 7, 0.5}},
                          {"coverflow", 1.5, {120, 7, 7, 7, 7, 7, 0.392699082, 7, 0.75}},
                          {"dissolve", -1, {7, 7, 7, 7, 7, 7, 7, 7, 0}},
                          {"dissolve", -0.5, {7, 7, 7, 7, 7, 7, 7, 7, 0.5}},
                          {"dissolve", 0, {7, 7, 7, 7, 7, 7, 7, 7, 1}},
                          {"dissolve", 0.5, {7, 7, 7, 7, 7, 7, 7, 7, 0.5}},
                          {"dissolve", 1, {7, 7, 7, 7, 7, 7, 7, 7, 0}},
                          {"dissolve", 1.5, {7, 7, 7, 7, 7, 7, 7, 7, 0.5}},
                          {"scale", -1, {7, 7, 7, 1, 1, 7, 7, 7, 1}},
                          {"scale", -0.5, {7, 7, 7, 1, 1, 7, 7, 7, 1}},
                          {"scale", 0, {7, 7, 7, 1, 1, 7, 7, 7, 1}},
                          {"scale", 0.5, {7, 7, 7, 0.6, 0.6, 7, 7, 7, 0.5}},
                          {"scale", 1, {7, 7, 7, 0.2, 0.2, 7, 7, 7, 0}},
                          {"scale", 1.5, {7, 7, 7, 0.6, 0.6, 7, 7, 7, 0.5}},
                          {"zoom", -1, {7, 7, 7, 3, 3, 7, 7, 7, 0}},
                          {"zoom", -0.5, {7, 7, 7, 2, 2, 7, 7, 7, 0.5}},
                          {"zoom", 0, {7, 7, 7, 1, 1, 7, 7, 7, 1}},
                          {"zoom", 0.5, {7, 7, 7, 0.3, 0.3, 7, 7, 7, 0.125}},
                          {"zoom", 1, {7, 7, 7, 0.2, 0.2, 7, 7, 7, 0}},
                          {"zoom", 1.5, {7, 7, 7, 0.3, 0.3, 7, 7, 7, 0.125}},
                          {"revolve", -1, {7, 7, 7, 7, 7, 3.14159265, 7, 7, 0}},
                          {"revolve", -0.5, {7, 7, 7, 7, 7, 1.57079633, 7, 7, 0.5}},
                          {"revolve", 0, {7, 7, 7, 7, 7, 0, 7, 7, 1}},
                          {"revolve", 0.5, {7, 7, 7, 7, 7, -1.57079633, 7, 7, 0.5}},
                          {"revolve", 1, {7, 7, 7, 7, 7, -3.14159265, 7, 7, 0}},
                          {"revolve", 1.5, {7, 7, 7, 7, 7, -1.57079633, 7, 7, 0.5}},
                      });
  // The drawing order rule is the same as for the horizontal set: reveal alone has the flag.
  for (const auto& [key, table] : tables) EXPECT_EQ(table->reverse_draw, key == "reveal") << key;
  // Only two names are checked here, one that equals its key and one where the underscore becomes
  // a space.
  EXPECT_EQ(t.coverflow->name, "coverflow");
  EXPECT_EQ(t.move_in->name, "move in");
}

}  // namespace
}  // namespace zt

/*
 * Pins down how the jsonv helpers read, compare, parse and print JSON documents. Typed reads and
 * comparisons work on documents built directly with json::parse, while parseJson is tested for its
 * nesting limit as well as for syntax. The parser and the printer are tied together: the deepest
 * document parseJson accepts is handed to print_r, which must write its whole path. Raising
 * kMaxJsonDepth therefore also raises the depth print_r has to manage.
 */
#include "framework/core/json_util.h"

#include <gtest/gtest.h>

#include "tests/testkit/deep_json.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

TEST(JsonAccess, MissingNullAndWrongTypesAllReadAsAbsent) {
  const json feed = json::parse(R"({"gate": "A4", "belt": null, "delay": "12", "count": 3, "open": true})");
  EXPECT_EQ(jsonv::text(feed, "gate"), "A4");
  // The key exists here but holds null, and that must look the same to the caller as a missing
  // key.
  EXPECT_EQ(jsonv::text(feed, "belt"), std::nullopt);
  EXPECT_EQ(jsonv::text(feed, "count"), std::nullopt);
  // The third argument is returned when no usable value is found; without it, text yields nullopt.
  EXPECT_EQ(jsonv::text(feed, "nope", "-"), "-");
  EXPECT_EQ(jsonv::number(feed, "delay", -1), -1) << "a number given as text is not a number";
  EXPECT_EQ(jsonv::number(feed, "count", -1), 3);
  EXPECT_TRUE(jsonv::boolean(feed, "open", false));
  EXPECT_EQ(jsonv::text(json::array({1, 2}), "gate"), std::nullopt) << "not an object at all";
}

// The arguments are pointers so that null can stand for an absent record. Equality goes by
// content: a and b are separate documents, and c differs only in one nested list element.
TEST(JsonCompare, AbsentEqualsOnlyAbsentAndRecordsCompareDeeply) {
  const json a = json::parse(R"({"x": {"y": [1, 2]}})");
  const json b = json::parse(R"({"x": {"y": [1, 2]}})");
  const json c = json::parse(R"({"x": {"y": [1, 3]}})");
  EXPECT_TRUE(jsonv::recursive_compare(&a, &b));
  EXPECT_FALSE(jsonv::recursive_compare(&a, &c));
  EXPECT_FALSE(jsonv::recursive_compare(&a, nullptr));
  EXPECT_TRUE(jsonv::recursive_compare(nullptr, nullptr));
}

TEST(ParseJson, RefusesWhatDoesNotDecodeAndWhatIsNestedPastTheLimitAlike) {
  struct Case {
    const char* what;
    std::string text;
    jsonv::json_limits limits;
    bool decodes;
  };
  // Lists and objects each count as one level, even when empty, and scalars add none. "[{"a":[]}]"
  // is list, object, list, so three levels exceed a limit of two. In the case with b, the object
  // plus three lists make four against three, so a shallow first member must not settle the
  // answer. Empty limits mean the default.
  const Case cases[] = {
      {"not JSON", "{\"a\":", {}, false},
      {"empty", "", {}, false},
      {"a scalar has no level", "7", {.maxDepth = 0}, true},
      {"two levels under a limit of two", "[{\"a\":1}]", {.maxDepth = 2}, true},
      {"three levels under a limit of two", "[{\"a\":[]}]", {.maxDepth = 2}, false},
      {"a deep member after shallow ones", "{\"a\":1,\"b\":[[[0]]]}", {.maxDepth = 3}, false},
      {"brackets in a text do not count", "[\"" + std::string(1000, '[') + "\"]", {.maxDepth = 1}, true},
      {"an escaped quote does not end a text", R"(["\"[[[", "\\", "{"])", {.maxDepth = 1}, true},
      {"the default limit", testkit::nestedJson(jsonv::kMaxJsonDepth, true), {}, true},
      {"past the default limit", testkit::nestedJson(jsonv::kMaxJsonDepth + 1, false), {}, false},
      {"100,000 nested arrays", testkit::nestedJson(100000, false), {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jsonv::parseJson(c.text, c.limits).has_value(), c.decodes) << c.what;
  }
  EXPECT_EQ(jsonv::parseJson(R"({"gate": [4, 5]})"), json({{"gate", {4, 5}}}));
}

class PrintR : public testkit::FrameworkTest {};

TEST_F(PrintR, PrintsTheDeepestDocumentTheParserTakesWithTheWholePath) {
  jsonv::print_r(*jsonv::parseJson(testkit::nestedJson(jsonv::kMaxJsonDepth, true)), "> ");
  std::string keys;  // a list's member is "1", an object's "k"
  // Odd levels are lists and even ones objects, so a depth of three would give "1 -> k -> 1".
  for (int level = 1; level <= jsonv::kMaxJsonDepth; ++level)
    keys += std::string(keys.empty() ? "" : " -> ") + (level % 2 ? "1" : "k");
  EXPECT_EQ(logLines(), std::vector<std::string>{"> " + keys + "\t0"});
}

TEST_F(PrintR, WritesOneLinePerLeafWithItsKeyPath) {
  jsonv::print_r(json::parse(R"({"flight": {"no": "BT 311", "gates": [4, 5]}})"), "> ");
  // List members are numbered from 1. Object keys come out in sorted order, which puts "gates"
  // before "no" although the text has them the other way round.
  EXPECT_EQ(logLines(), (std::vector<std::string>{"> flight -> gates -> 1\t4", "> flight -> gates -> 2\t5",
                                                  "> flight -> no\tBT 311"}));
}

}  // namespace
}  // namespace zt

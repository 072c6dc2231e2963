#include "framework/core/json_util.h"

#include <gtest/gtest.h>

#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

TEST(JsonAccess, MissingNullAndWrongTypesAllReadAsAbsent) {
  const json feed = json::parse(R"({"gate": "A4", "belt": null, "delay": "12", "count": 3, "open": true})");
  EXPECT_EQ(text(feed, "gate"), "A4");
  EXPECT_EQ(text(feed, "belt"), std::nullopt);
  EXPECT_EQ(text(feed, "count"), std::nullopt);
  EXPECT_EQ(text(feed, "nope", "-"), "-");
  EXPECT_EQ(number(feed, "delay", -1), -1) << "a number given as text is not a number";
  EXPECT_EQ(number(feed, "count", -1), 3);
  EXPECT_TRUE(boolean(feed, "open", false));
  EXPECT_EQ(text(json::array({1, 2}), "gate"), std::nullopt) << "not an object at all";
}

TEST(JsonCompare, AbsentEqualsOnlyAbsentAndRecordsCompareDeeply) {
  const json a = json::parse(R"({"x": {"y": [1, 2]}})");
  const json b = json::parse(R"({"x": {"y": [1, 2]}})");
  const json c = json::parse(R"({"x": {"y": [1, 3]}})");
  EXPECT_TRUE(recursive_compare(&a, &b));
  EXPECT_FALSE(recursive_compare(&a, &c));
  EXPECT_FALSE(recursive_compare(&a, nullptr));
  EXPECT_TRUE(recursive_compare(nullptr, nullptr));
}

class PrintR : public testkit::FrameworkTest {};

TEST_F(PrintR, WritesOneLinePerLeafWithItsKeyPath) {
  print_r(json::parse(R"({"flight": {"no": "BT 311", "gates": [4, 5]}})"), "> ");
  EXPECT_EQ(logLines(), (std::vector<std::string>{"> flight -> gates -> 1\t4", "> flight -> gates -> 2\t5",
                                                  "> flight -> no\tBT 311"}));
}

}  // namespace
}  // namespace zt

// The one dial rule: which number texts reach the phone's dialler, as what, and that a
// refused one is logged and never dialled.
#include "framework/core/dialling.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

TEST(DialRule, OnlyDigitsAndPlusReachTheDialler) {
  EXPECT_EQ(dialling::dialable("+3726058502"), "+3726058502");
  // Spaces, brackets, dashes, * and # are dropped, and what is left is dialled.
  EXPECT_EQ(dialling::dialable("+372 (605) 85-02 *#"), "+3726058502");
  // Two kinds of refusal: a character outside the permitted set rejects the whole text instead of
  // being stripped, and so does a text with no digit left, such as "()" or "+".
  for (const char* bad : {"123;reboot", "tel:123", "12\n3", "", "()", "+"})
    EXPECT_FALSE(dialling::dialable(bad)) << bad;
}

class Dialling : public testkit::FrameworkTest {};

TEST_F(Dialling, OnlyDigitsAndPlusReachTheDialler) {
  struct Case {
    const char* number;
    // Null means refused: no call may reach the dialler and the error must be logged.
    const char* want;
  };
  const Case cases[] = {
      {"+372 605 8025", "+3726058025"},
      {"(0) 12-34", "01234"},
      {"*#06#", "06"},
      {"tel:123", nullptr},
      {"123;456", nullptr},
      {"+ - ( )", nullptr},
      {"", nullptr},
      {"12\n34", nullptr},
  };
  for (const Case& c : cases) {
    host().dialer().clear();
    clearLog();
    dialling::dial(c.number);
    if (c.want) {
      // Asserted first, because the next line reads the first call.
      ASSERT_EQ(host().dialer().calls().size(), 1U) << c.number;
      EXPECT_EQ(host().dialer().calls()[0], std::string("dial: \"") + c.want + "\"");
    } else {
      EXPECT_TRUE(host().dialer().calls().empty()) << c.number;
      EXPECT_TRUE(logged("ERROR: not a phone number, not dialled")) << c.number;
    }
  }
}

TEST_F(Dialling, ARefusedNumberIsLoggedPrintably) {
  dialling::dial("12\n34");
  EXPECT_TRUE(host().dialer().calls().empty());
  // The line break appears as a backslash and an n, so the refusal stays on one log line.
  EXPECT_TRUE(logged("ERROR: not a phone number, not dialled: \"12\\n34\""));
}

}  // namespace
}  // namespace zt

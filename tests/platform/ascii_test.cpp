// ASCII letter case: only A-Z and a-z fold, so UTF-8 letters and other bytes compare as
// themselves. Pure functions; test thread only.
#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zt::ascii {
namespace {

TEST(Ascii, OnlyAsciiLettersFoldAndLengthsMustMatch) {
  const struct {
    std::string_view a, b;
    bool equal;
  } cases[] = {
      {"Content-Type", "content-type", true},
      {"CONTENT-LENGTH", "content-length", true},
      {"", "", true},
      {"abc", "abcd", false},
      {"abcd", "abc", false},
      {"@[`{", "`{@[", false},          // the neighbours of A-Z and a-z do not fold
      {"\xC3\x95", "\xC3\xB5", false},  // Õ and õ: not ASCII
      {"\xC4", "\xE4", false},          // Latin-1 Ä and ä: bytes, not letters
      {"0123456789ABCDEF", "0123456789abcdef", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(equalsIgnoringCase(c.a, c.b), c.equal);
    EXPECT_EQ(equalsIgnoringCase(c.b, c.a), c.equal);
  }
  EXPECT_EQ(lower("HeLLo, \xC3\x95Z@["), "hello, \xC3\x95z@[");
}

TEST(Ascii, PrefixAndSuffixNeedTheWholeWordInsideTheText) {
  EXPECT_TRUE(startsWithIgnoringCase("HTTPS://host/", "https://"));
  EXPECT_FALSE(startsWithIgnoringCase("http:", "https://"));
  EXPECT_FALSE(startsWithIgnoringCase("xhttp://", "http://"));
  EXPECT_TRUE(startsWithIgnoringCase("anything", ""));
  EXPECT_TRUE(endsWithIgnoringCase("shot.PNG", ".png"));
  EXPECT_FALSE(endsWithIgnoringCase("png", ".png"));
  EXPECT_FALSE(endsWithIgnoringCase("shot.png.txt", ".png"));
}

}  // namespace
}  // namespace zt::ascii

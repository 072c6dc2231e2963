// The UTF-8 byte rules: what a strict decode accepts and what it refuses, the lengths a
// tolerant scan steps by, counting and offsets, and the encoder's replacement. Pure
// functions; test thread only.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zt::utf8 {
namespace {

struct Sequence {
  const char* name;
  std::string_view bytes;
  char32_t codePoint;    // what decode() gives; 0 when refused
  size_t decodedLength;  // 0: refused
  size_t scannedLength;  // what sequenceLength() steps by
};

TEST(Utf8, DecodeAcceptsOnlyWellFormedSequencesAndScanStepsOverThem) {
  const Sequence cases[] = {
      {"ASCII", "A", U'A', 1, 1},
      {"NUL", std::string_view("\0", 1), 0, 1, 1},
      {"last ASCII", "\x7F", 0x7F, 1, 1},
      {"two bytes, first", "\xC2\x80", 0x80, 2, 2},
      {"two bytes, o with tilde", "\xC3\xB5", 0xF5, 2, 2},
      {"two bytes, last", "\xDF\xBF", 0x7FF, 2, 2},
      {"three bytes, first", "\xE0\xA0\x80", 0x800, 3, 3},
      {"three bytes, euro", "\xE2\x82\xAC", 0x20AC, 3, 3},
      {"below the surrogates", "\xED\x9F\xBF", 0xD7FF, 3, 3},
      {"above the surrogates", "\xEE\x80\x80", 0xE000, 3, 3},
      {"three bytes, last", "\xEF\xBF\xBF", 0xFFFF, 3, 3},
      {"four bytes, first", "\xF0\x90\x80\x80", 0x10000, 4, 4},
      {"four bytes, emoji", "\xF0\x9F\x98\x80", 0x1F600, 4, 4},
      {"four bytes, last", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, 4},
      // Overlong forms: the bytes have the shape, so a scan steps over them whole.
      {"overlong NUL", "\xC0\x80", 0, 0, 2},
      {"overlong 7F", "\xC1\xBF", 0, 0, 2},
      {"overlong three bytes", "\xE0\x9F\xBF", 0, 0, 3},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0, 0, 4},
      // Surrogates and past U+10FFFF.
      {"first surrogate", "\xED\xA0\x80", 0, 0, 3},
      {"last surrogate", "\xED\xBF\xBF", 0, 0, 3},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0, 4},
      {"lead F5", "\xF5\x80\x80\x80", 0, 0, 4},
      // Cut short or broken: a scan steps one byte.
      {"two bytes cut", "\xC3", 0, 0, 1},
      {"three bytes cut", "\xE2\x82", 0, 0, 1},
      {"four bytes cut", "\xF0\x9F\x98", 0, 0, 1},
      {"ASCII where a continuation belongs",
       "\xC3"
       "A",
       0, 0, 1},
      {"a lead where a continuation belongs", "\xE2\xC3\xB5", 0, 0, 1},
      {"lone continuation", "\x80", 0, 0, 1},
      {"lead F8", "\xF8\x88\x80\x80\x80", 0, 0, 1},
      {"byte FF", "\xFF", 0, 0, 1},
  };
  for (const Sequence& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = decode(c.bytes, 0);
    EXPECT_EQ(d.length, c.decodedLength);
    if (c.decodedLength != 0) {
      EXPECT_EQ(static_cast<uint32_t>(d.codePoint), static_cast<uint32_t>(c.codePoint));
    }
    EXPECT_EQ(sequenceLength(c.bytes, 0), c.scannedLength);
    // The same bytes after another character: positions other than 0 read the same.
    const std::string later = "x" + std::string(c.bytes);
    EXPECT_EQ(decode(later, 1).length, c.decodedLength);
    EXPECT_EQ(sequenceLength(later, 1), c.scannedLength);
  }
  EXPECT_EQ(decode("abc", 3).length, 0u) << "past the end decodes nothing";
}

TEST(Utf8, AppendWritesTheShortestFormAndReplacesWhatIsNoCodePoint) {
  const struct {
    char32_t codePoint;
    std::string_view bytes;
  } cases[] = {
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x110000, "\xEF\xBF\xBD"},
      {0xFFFFFFFF, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.codePoint));
    std::string out = "x";
    append(out, c.codePoint);
    EXPECT_EQ(out, "x" + std::string(c.bytes));
    // What append writes, decode reads back.
    const Decoded d = decode(out, 1);
    EXPECT_EQ(d.length, c.bytes.size());
  }
}

TEST(Utf8, CountsAndOffsetsTakeEveryByteThatIsNoContinuationAsACharacter) {
  const struct {
    std::string_view text;
    size_t count;
    size_t offsetOfFirst;   // codePointOffset(text, 0)
    size_t offsetOfSecond;  // codePointOffset(text, 1)
  } cases[] = {
      {"", 0, 0, 0},
      {"a", 1, 0, 1},
      {"ab", 2, 0, 1},
      {"\xC3\xB5u", 2, 0, 2},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", 2, 0, 3},
      {"\x80\x80"
       "a",
       1, 2, 3},  // leading continuation bytes are no character
      {"\xC3"
       "a",
       2, 0, 1},  // a cut sequence still counts its lead
      {"\xF0\x9F\x98\x80", 1, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(countCodePoints(c.text), c.count);
    EXPECT_EQ(codePointOffset(c.text, 1), c.offsetOfSecond);
    EXPECT_EQ(codePointOffset(c.text, 0), c.offsetOfFirst);
    EXPECT_EQ(codePointOffset(c.text, 99), c.text.size());
  }
}

}  // namespace
}  // namespace zt::utf8

// One-line fitting of feed fields: a text that fits stays whole, a long one (thousands of
// letters, any script) ends in "..." at the longest head that fits, never split inside a
// character; and a fitted field laid out as HTML stays one line.
#include <gtest/gtest.h>

#include <string>

#include "framework/draw/html_text.h"
#include "framework/draw/text_fit.h"
#include "platform/platform.h"
#include "platform/utf8.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

// Expected widths come from the same font service the layout uses, so the tests fix no pixel
// widths of their own.
class TextFit : public testkit::FrameworkTest {
 protected:
  static host::FontRef regular() { return host::platform().fonts->loadFont("Roboto-Regular.ttf"); }
  static double widthOf(const std::string& s, double size) {
    return host::platform().fonts->measure(s, regular(), size).width;
  }
  // Adds whole pieces until `bytes` is reached, so no character is split and the result may run
  // slightly over: 18-byte pieces reach 5000 after 278 of them, at 5004 bytes. `piece` must not be
  // empty, or the loop would not end.
  static std::string repeated(const std::string& piece, size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += piece;
    return out;
  }
};

TEST_F(TextFit, ALongTextEndsInAnEllipsisAtTheLongestHeadThatFits) {
  struct Case {
    const char* what;
    std::string text;
    // A width of 0 marks a case whose limit is worked out from the text itself.
    double width, size;
  };
  const Case cases[] = {
      {"5 KB of words", repeated("Frankfurt am Main ", 5000), 320, 26},
      {"5 KB without a blank", repeated("Abcdefghij", 5000), 200, 21},
      {"Estonian letters", repeated("\u00d5\u00e4\u00f6\u00fc\u0161\u017e ", 5000), 300, 30},
      {"a short text just too wide", "Tallinn Lennart Meri", 0, 26},
  };
  for (Case c : cases) {
    // One pixel less than the text needs, so that it just fails to fit.
    if (c.width == 0) c.width = widthOf(c.text, c.size) - 1;
    const std::string got = fitOneLine(c.text, c.width, c.size, regular());
    ASSERT_GT(got.size(), kEllipsis.size()) << c.what;
    EXPECT_EQ(got.substr(got.size() - 3), "...") << c.what;
    const std::string head = got.substr(0, got.size() - 3);
    EXPECT_EQ(c.text.compare(0, head.size(), head), 0) << c.what << ": a head of the text";
    // Strictly shorter, so the byte read at `head.size()` next exists and there is a character
    // left to add further down.
    ASSERT_LT(head.size(), c.text.size()) << c.what;
    // The Estonian letters take two bytes each. A cut between the two would leave a continuation
    // byte first in the remainder.
    EXPECT_FALSE(utf8::isContinuation(static_cast<unsigned char>(c.text[head.size()])))
        << c.what << ": cut between characters";
    EXPECT_LE(widthOf(got, c.size), c.width) << c.what;
    // One more character would not fit.
    const size_t longer = head.size() + utf8::sequenceLength(c.text, head.size());
    // Adding the next character whole, one byte or more, must exceed the width; otherwise the head
    // was cut too early.
    EXPECT_GT(widthOf(c.text.substr(0, longer) + "...", c.size), c.width) << c.what;
  }
}

TEST_F(TextFit, AFittingTextStaysWholeAndARowTooNarrowForOneLetterShowsTheEllipsis) {
  EXPECT_EQ(fitOneLine("Riga", 320, 26, regular()), "Riga");
  EXPECT_EQ(fitOneLine("", 320, 26, regular()), "");
  const std::string exact = "Helsinki-Vantaa";
  // A text exactly as wide as the row counts as fitting.
  EXPECT_EQ(fitOneLine(exact, widthOf(exact, 26), 26, regular()), exact);
  // The dots are returned even where they are wider than the row, so a non-empty text never
  // becomes empty.
  EXPECT_EQ(fitOneLine("Stockholm", 1, 26, regular()), "...");
}

TEST_F(TextFit, AFittedFieldLaidOutAsHtmlIsOneLineAtBothSizes) {
  for (const double size : {21.0, 26.0}) {  // doubled for the layout, and not
    const std::string city = repeated("Amsterdam Schiphol ", 5000);
    const html_text_request request{
        .width = 200, .color = -1.0, .fontsize = size, .fonts = regular(), .doubled = smallTextDoubles(size)};
    // A short word gives the height of one line, against which the cut field is compared.
    auto one = layoutHtmlText("Riga", request);
    auto cut = layoutHtmlText(fitLaidOutLine(city, 200, size, regular()), request);
    ASSERT_EQ(cut->identifier, "Text") << size;
    EXPECT_EQ(cut->height(), one->height()) << size << ": one line";
    EXPECT_LE(cut->width(), 200) << size;
    EXPECT_EQ(cut->string.substr(cut->string.size() - 3), "...") << size;
    // Shows that the cutting is what keeps the field on one line: the same 264 copies of the name,
    // passed whole, wrap into more than a hundred lines' height.
    EXPECT_GT(layoutHtmlText(city, request)->height(), 100 * one->height()) << "the uncut field wraps";
  }
}

}  // namespace
}  // namespace zt

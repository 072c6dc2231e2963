// The HTML layout service: the subset's reader (tags, entities, white space, hostile
// input) and the greedy line breaking with real Roboto measurements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/common/capture_log.h"
#include "host/common/disk_files.h"
#include "host/common/freetype_fonts.h"
#include "host/common/html_parse.h"
#include "tests/testkit/framework_test.h"

namespace zt::host {
namespace {

// Tokens as a compact text: words in [], bold words in {}, "_" a space, "|" a break, "P" a
// paragraph.
std::string describe(const std::vector<HtmlToken>& tokens) {
  // Adjacent tokens keep their own brackets, so the result also pins down where the parser starts
  // a new text token. "un<b>break</b>able" must read [un]{break}[able], three tokens with no space
  // between them, which the layout needs so as not to break the word.
  std::string out;
  for (const HtmlToken& t : tokens) {
    switch (t.kind) {
      case HtmlToken::kText: out += (t.bold ? "{" : "[") + t.text + (t.bold ? "}" : "]"); break;
      case HtmlToken::kSpace: out += "_"; break;
      case HtmlToken::kBreak: out += "|"; break;
      case HtmlToken::kParagraph: out += "P"; break;
    }
  }
  return out;
}

// Bold is counted, not switched: in "<b><b>two</b>still</b>plain" the first </b> leaves "still"
// bold. Surplus closing tags must not take the count below zero, or the <b> in
// "</b></b>plain<b>bold" would only bring it back towards plain. An opening and a closing p each
// give a token, hence PP between paragraphs; folding them into one gap is left to the layout.
TEST(HtmlParse, ReadsTheSubsetAndTreatsEverythingElseAsText) {
  struct Case {
    const char* html;
    const char* want;
  };
  // Bad numeric entities fall into two groups. Without readable digits, as in &#; and &#xZZ;, the
  // source text stays. With digits that name no character they become U+FFFD, the bytes EF BF BD:
  // 0, the surrogate D800, and 1114112, which is 0x110000, one past the last code point.
  const Case cases[] = {
      {"Gate  12\n\tclosed", "[Gate]_[12]_[closed]"},
      {"a<br>b<BR/>c<br />d", "[a]|[b]|[c]|[d]"},
      {"<b>Bold</b> plain <strong>strong</strong>", "{Bold}_[plain]_{strong}"},
      {"un<b>break</b>able", "[un]{break}[able]"},
      {"<p>one</p><p>two", "P[one]PP[two]"},
      {"<i>kept</i> <span class=\"x\">text</span> <a href=x>link</a>", "[kept]_[text]_[link]"},
      {"&amp;&lt;&gt;&quot;&apos;", "[&<>\"']"},
      {"&auml;&otilde;&ouml;&uuml;&scaron;&zcaron;", "[äõöüšž]"},
      {"&#228;&#x161;&#X17E;", "[äšž]"},
      {"a&nbsp;b", "[a\u00a0b]"},
      {"&unknown; & &#; &#xZZ; &#1114112;", "[&unknown;]_[&]_[&#;]_[&#xZZ;]_[\xEF\xBF\xBD]"},
      {"&#0;&#xD800;", "[\xEF\xBF\xBD\xEF\xBF\xBD]"},
      {"co&shy;operate", "[cooperate]"},
      {"1 < 2 <3 a<", "[1]_[<]_[2]_[<3]_[a<]"},
      {"x <!-- hidden <b> --> y", "[x]_[y]"},
      {"x <!-- never closed", "[x]_"},
      {"<b>open bold", "{open}_{bold}"},
      {"</b></b>plain<b>bold", "[plain]{bold}"},
      {"<b><b>two</b>still</b>plain", "{twostill}[plain]"},
      {"<br", "[<br]"},
      {"<b attr='>'>x", "{'>x}"},  // tags end at the first '>'
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(parseHtml(c.html)), c.want) << c.html;
}

std::string resourcesDir() { return testkit::binaryDir() + "/resources"; }

class HtmlLayoutTest : public ::testing::Test {
 protected:
  // Installing hands back the platform that was there before. It is kept so that TearDown can
  // restore it, because the installed one points at this fixture's log_ and must not outlive it.
  void SetUp() override {
    previous_ = install({.log = &log_});
    regular_ = fonts_.loadFont("Roboto-Regular.ttf");
    bold_ = fonts_.loadFont("Roboto-Bold.ttf");
  }
  void TearDown() override { install(previous_); }

  // The colour -1, the size 30 and the font order, regular before bold, are fixed here, and the
  // tests below check against these same values. Changing the size means changing advance() and
  // the direct measure() calls too.
  HtmlLayout layout(std::string_view html, double width, double spacing = 1) {
    return fonts_.layoutHtml(html, -1, 0, width, 30, spacing, {regular_, bold_});
  }
  double advance(const std::string& text, const FontRef& f) { return fonts_.measure(text, f, 30).width; }
  static std::string lineText(const HtmlLine& line) {
    std::string s;
    for (const HtmlBlock& b : line.blocks) s += b.text;
    return s;
  }

  CaptureLog log_;
  Platform previous_;
  // Declaration order matters: fonts_ keeps a pointer to files_, so files_ has to be built first
  // and destroyed last.
  DiskFiles files_{resourcesDir(), (std::filesystem::temp_directory_path() / "zt-html-docs").string()};
  FreetypeFonts fonts_{&files_};
  FontRef regular_, bold_;
};

TEST_F(HtmlLayoutTest, BoldAndPlainRunsBecomeBlocksInTheirFacesSideBySide) {
  const HtmlLayout l = layout("Flight <b>LO 786</b> boarding", 1000);
  ASSERT_EQ(l.lines.size(), 1u);
  const auto& blocks = l.lines[0].blocks;
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].text, "Flight ");
  EXPECT_EQ(blocks[1].text, "LO 786");
  EXPECT_EQ(blocks[2].text, " boarding");
  EXPECT_EQ(blocks[0].font, regular_);
  EXPECT_EQ(blocks[1].font, bold_);
  EXPECT_EQ(blocks[2].font, regular_);
  EXPECT_EQ(blocks[0].x, 0);
  // Positions are compared with measured advances, not fixed pixels. The tolerance widens from 1.5
  // to 2.5 for the third block because differences from rounding add up along the line.
  EXPECT_NEAR(blocks[1].x, advance("Flight ", regular_), 1.5);
  EXPECT_NEAR(blocks[2].x, blocks[1].x + advance("LO 786", bold_), 2.5);
  for (const HtmlBlock& b : blocks) {
    EXPECT_EQ(b.y, l.lines[0].y);
    EXPECT_EQ(b.fontSize, 30);
  }
  EXPECT_EQ(l.fgColor, -1);
  EXPECT_EQ(l.width, 1000);
}

// A line's y is its baseline, so its top is y minus ascent, which is 0 for the first line.
TEST_F(HtmlLayoutTest, BreaksStackLinesByTheLineHeightTimesTheSpacing) {
  const HtmlLayout one = layout("Departures<br>Arrivals", 1000);
  ASSERT_EQ(one.lines.size(), 2u);
  EXPECT_EQ(lineText(one.lines[0]), "Departures");
  EXPECT_EQ(lineText(one.lines[1]), "Arrivals");
  const TextMetrics m = fonts_.measure("x", regular_, 30);
  EXPECT_EQ(one.lines[0].ascent, m.baseline);
  EXPECT_EQ(one.lines[0].y, m.baseline) << "the first line's top is the layout's top";
  EXPECT_EQ(one.lines[0].height, m.height);
  EXPECT_EQ(one.lines[1].y - one.lines[0].y, m.height);
  EXPECT_EQ(one.height, 2 * m.height);

  const HtmlLayout spaced = layout("Departures<br>Arrivals", 1000, 1.5);
  EXPECT_EQ(spaced.lines[1].y - spaced.lines[0].y, std::round(1.5 * m.height));
  // The total is rounded once, not summed from rounded steps. With a line height of 35, one step
  // at 1.5 is 52.5, rounded to 53, while two lines together are 105, not 106.
  EXPECT_EQ(spaced.height, std::round(3.0 * m.height));

  const HtmlLayout blank = layout("<br>a<br><br>b<br>", 1000);
  ASSERT_EQ(blank.lines.size(), 4u) << "a leading break makes an empty line, a trailing one does not";
  EXPECT_TRUE(blank.lines[0].blocks.empty());
  EXPECT_TRUE(blank.lines[2].blocks.empty());
  // The two paragraph tokens between "one" and "two" make one empty line, not two, and those at
  // the very start and end make none.
  const HtmlLayout paragraphs = layout("<p>one</p><p>two</p>", 1000);
  ASSERT_EQ(paragraphs.lines.size(), 3u);
  EXPECT_EQ(lineText(paragraphs.lines[0]), "one");
  EXPECT_TRUE(paragraphs.lines[1].blocks.empty());
  EXPECT_EQ(lineText(paragraphs.lines[2]), "two");
}

TEST_F(HtmlLayoutTest, WrapsGreedilyAtSpacesWithinTheWidth) {
  const std::string words = "Tallinn Lennart Meri airport welcomes all passengers to Estonia";
  for (double width : {200.0, 240.0, 333.0, 500.0}) {
    SCOPED_TRACE(width);
    const HtmlLayout l = layout(words, width);
    std::string joined;
    for (size_t i = 0; i < l.lines.size(); ++i) {
      const std::string text = lineText(l.lines[i]);
      // The text is measured whole here, so one pixel is allowed for rounding. The space at a
      // break belongs to neither line, which is why no line may begin or end with one.
      EXPECT_LE(advance(text, regular_), width + 1) << text;
      EXPECT_NE(text.front(), ' ');
      EXPECT_NE(text.back(), ' ');
      if (i + 1 < l.lines.size()) {
        // Greedy: the next line's first word would not have fitted.
        const std::string next = lineText(l.lines[i + 1]);
        const std::string firstWord = next.substr(0, next.find(' '));
        EXPECT_GT(advance(text + " " + firstWord, regular_), width - 1) << text << " | " << firstWord;
      }
      joined += (i ? " " : "") + text;
    }
    // The lines are rejoined with one space each, so a word split across two lines would show up
    // as an extra space, and a lost or repeated word as a difference.
    EXPECT_EQ(joined, words) << "every word once, in order";
  }
}

TEST_F(HtmlLayoutTest, AWordWiderThanTheLineIsBrokenBetweenCharacters) {
  const HtmlLayout l = layout("ok Kõrgepingeliinimehed end", 120);
  std::string joined;
  for (const HtmlLine& line : l.lines) {
    EXPECT_LE(advance(lineText(line), regular_), 121) << lineText(line);
    joined += lineText(line);
  }
  // No space survives in the joined text, so "ok" and "end" each stand on a line apart from the
  // pieces of the long word; sharing a line would have kept the space between them.
  EXPECT_EQ(joined, "okKõrgepingeliinimehedend");
  const HtmlLayout narrow = layout("äõ", 0.5);
  ASSERT_EQ(narrow.lines.size(), 2u) << "at least one character a line, never a broken UTF-8 sequence";
  EXPECT_EQ(lineText(narrow.lines[0]), "ä");
}

TEST_F(HtmlLayoutTest, HostileInputNeverBreaksTheLayout) {
  // A parser or layout that called itself once for each open tag would go 20,000 calls deep on
  // this input.
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "<b>";
  deep += "deep";
  std::string big;
  while (big.size() < 100 * 1024) big += "Lennujaam &amp; <b>sadam</b> ";
  // The NUL case passes its length, 3 + 1 + 6 = 10, because a string built from the bare literal
  // would end at the NUL and test only "nul".
  const std::string cases[] = {
      deep,
      big,
      std::string(100 * 1024, 'x'),       // one 100 KB word
      std::string(50 * 1024, '<') + "b",  // stray brackets
      [] {
        std::string s;
        while (s.size() < 100 * 1024) s += "<a";
        return s;
      }(),  // tags never closed
      std::string(100 * 1024, '&'),
      std::string("\xff\xfe\xc3 broken \xe2\x82 utf8 \xf0\x9f"),
      std::string("nul\0inside", 10),
      "&#99999999999999; &#x; &;",
      "<br><br><br><p><p></p></b></strong>",
  };
  for (const std::string& html : cases) {
    SCOPED_TRACE(html.substr(0, 40));
    const HtmlLayout l = layout(html, 300);
    // Starting at -1 lets the first baseline be 0 or more. Baselines must then rise strictly, and
    // the last must lie within the layout's height; input that yields no line passes as well.
    double lastY = -1;
    for (const HtmlLine& line : l.lines) {
      EXPECT_GT(line.y, lastY);
      lastY = line.y;
      for (const HtmlBlock& b : line.blocks) {
        EXPECT_GE(b.x, 0);
        EXPECT_FALSE(b.text.empty());
      }
    }
    EXPECT_LE(lastY, l.height);
  }
}

// A 1 MB word at width 0 was a million lines, each its own record and measurements, for a
// text no bitmap can hold. Lines stop where their height passes a bitmap's tallest side.
TEST_F(HtmlLayoutTest, LinesStopAtWhatABitmapCanHoldWithALogLine) {
  const int lineHeight = fonts_.measure("x", regular_, 30).height;
  ASSERT_GT(lineHeight, 0);
  std::string breaks;
  for (int i = 0; i < 100000; ++i) breaks += "a<br>";
  std::string words;
  while (words.size() < 1024 * 1024) words += "Lennujaam ";
  struct Case {
    std::string name, html;
    double width, spacing;
    // Whole-number division drops the line that would only partly fit. With a line height of 35
    // the cap is 468 lines, 16,380 px, and at double spacing 234. At a spacing of 1e300 the first
    // line must still be kept.
    size_t lines;  // the cap: as many lines as fit in 16384 px
  };
  const Case cases[] = {
      {"a 1 MB word at width 0", std::string(1024 * 1024, 'x'), 0, 1, static_cast<size_t>(16384 / lineHeight)},
      {"100,000 breaks", breaks, 300, 1, static_cast<size_t>(16384 / lineHeight)},
      {"1 MB of words at width 0", words, 0, 1, static_cast<size_t>(16384 / lineHeight)},
      {"double spacing", breaks, 300, 2, static_cast<size_t>(16384 / (2 * lineHeight))},
      {"a spacing of 1e300", "a<br>b<br>c", 300, 1e300, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the message of an earlier cut cannot satisfy the check for
    // this one.
    log_.clear();
    const HtmlLayout l = layout(c.html, c.width, c.spacing);
    EXPECT_EQ(l.lines.size(), c.lines);
    EXPECT_LE(l.height, 16384);
    double bottom = 0;
    // The bottom edge is worked out from each line's own box, baseline minus ascent plus height,
    // so the bound does not rest on the reported total height alone.
    for (const HtmlLine& line : l.lines) bottom = std::max(bottom, line.y - line.ascent + line.height);
    EXPECT_LE(bottom, 16384);
    EXPECT_TRUE(log_.contains("ERROR: HTML layout cut at " + std::to_string(c.lines) + " lines"))
        << (log_.lines().empty() ? "" : log_.lines().back());
  }
  log_.clear();
  EXPECT_EQ(layout("a<br>b", 300).lines.size(), 2u);
  EXPECT_TRUE(log_.lines().empty()) << "a layout that fits is not cut";
}

}  // namespace
}  // namespace zt::host

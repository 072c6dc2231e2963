// HTML text nodes: one picture up to the picture limit and timed strips above it, the strips
// joining on screen exactly as the one tall layout, and the two ways an empty text ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/core/globals.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "platform/platform.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

// Checks how laid-out text becomes scene nodes, either from a real HTML layout or from an empty
// picture of a chosen size. The nodes are then followed on the test clock, because strips are
// added by later frames, so a test has to run frames before it looks at a tall node's children.
// The fixture puts each node under one root over a black background. Failures are judged by the
// node's identifier, its lack of children and the log, and one test compares screen pixels with a
// directly rendered bitmap.
class HtmlText : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    root = object::create("root");
    // Black adds nothing to a blended pixel, so the strip test can compare a bitmap's colour bytes
    // directly with the screen's.
    root->add(rectangle::create(-1, -1, Colour{0, 0, 0}));
    openScene(root);
    // Emptied last, so that tests expecting no log lines at all don't see those of the setup.
    clearLog();
  }
  static host::FontRef regular() { return host::platform().fonts->loadFont("Roboto-Regular.ttf"); }
  // A picture with nothing to draw but an exact size, so a test can sit right on a limit without
  // depending on font metrics.
  static std::shared_ptr<picture2> blank(double width, double height) {
    return picture2::createPicture({}, width, height, -1, 0);
  }
  std::shared_ptr<object> root;
};

TEST_F(HtmlText, ALayoutUpTo2000RowsIsOnePictureAndTallerOnesArriveInStrips100MsApart) {
  auto one = textBlockOfPicture(blank(300, 2000), 0.5);
  EXPECT_EQ(one->identifier, "Text");
  EXPECT_EQ(one->stripCount, 0);
  ASSERT_EQ(one->children.size(), 1u) << "at once";
  EXPECT_EQ(one->children[0]->size.height, 2000);
  // The bitmap keeps its 2000 rows and only the child's scale halves it, which gives the node its
  // 150x1000.
  EXPECT_EQ(one->children[0]->scale.y, 0.5);
  EXPECT_EQ(one->size.width, 150);
  EXPECT_EQ(one->size.height, 1000);

  auto tall = root->add(textBlockOfPicture(blank(300, 2001), 0.5));
  const double made = now();
  EXPECT_EQ(tall->identifier, "Texts");
  EXPECT_EQ(tall->stripCount, 2);
  EXPECT_EQ(tall->stripHeight, 1000.5);
  EXPECT_EQ(tall->size.height, 1000.5);
  EXPECT_TRUE(tall->children.empty()) << "returned before any strip";
  std::vector<double> arrivals;
  // The 1000 ms bound ends the loop if strips stop coming. Two strips added in the same frame get
  // the same time, so the gap check below catches them.
  while (arrivals.size() < 2 && now() - made < 1000) {
    frame();
    while (arrivals.size() < tall->children.size()) arrivals.push_back(now());
  }
  ASSERT_EQ(arrivals.size(), 2u);
  const double frameMs = 16;
  EXPECT_GE(arrivals[0] - made, 100);
  EXPECT_LT(arrivals[0] - made, 100 + frameMs);
  // The wait counts from the previous arrival. With 16 ms frames the first strip lands at 112 ms;
  // one due at a fixed 200 ms would land at 208, a gap of only 96.
  EXPECT_GE(arrivals[1] - arrivals[0], 100);
  EXPECT_LT(arrivals[1] - arrivals[0], 100 + frameMs);
  // Whole rows: 1000 and 1001, standing one under the other, centred on the node.
  EXPECT_EQ(tall->children[0]->size.height + tall->children[1]->size.height, 2001);
  EXPECT_EQ(tall->children[0]->bottom(), tall->children[1]->top());
  EXPECT_EQ(tall->children[0]->top(), -tall->size.height / 2);
  EXPECT_EQ(tall->children[1]->bottom(), tall->size.height / 2);
  for (const auto& strip : tall->children) EXPECT_NEAR(std::abs(strip->y()), 1000.5 / 4, 0.25 + 1e-9);
}

TEST_F(HtmlText, RemovingATallTextStopsItsStrips) {
  auto tall = root->add(textBlockOfPicture(blank(100, 5000), 1));
  ASSERT_EQ(tall->stripCount, 5);
  // Time for one strip only: the first comes before 116 ms and the second no sooner than 200 ms.
  // The test's own pointer keeps the removed node readable, and the next 600 ms would be enough
  // for the other four.
  runMs(150);
  EXPECT_EQ(tall->children.size(), 1u);
  tall->removeSelf();
  runMs(600);
  EXPECT_EQ(tall->children.size(), 1u);
}

TEST_F(HtmlText, StripsJoinOnScreenExactlyAsTheOneTallLayoutWithoutSeamOrCutLine) {
  // A 300 wide node centred on the 480 wide screen starts at column 90. The radius compares the 40
  // rows above a join and the 40 from it on.
  constexpr int kRadius = 40, kLeft = 90, kWidth = 300;
  const textview_render2 renderer;
  // The joins of an n-strip layout, and the layout drawn whole around one of them.
  auto joins = [](const picture2& p) {
    // Must cut as the node does, or the test looks away from the real joins. Integer division
    // gives whole rows: 2500 rows make 3 strips, joined at rows 833 and 1666.
    const int h = static_cast<int>(std::ceil(p.getHeight())), n = static_cast<int>(std::ceil(h / 1024.0));
    std::vector<int> rows;
    for (int k = 1; k < n; ++k) rows.push_back(k * h / n);
    return rows;
  };
  auto around = [&](const picture2& p, int join) {
    host::Bitmap b{kWidth, 2 * kRadius, std::vector<uint8_t>(size_t{kWidth} * 2 * kRadius * 4)};
    // Shifts the layout up so that row `join` lands on bitmap row 40; row 39 is then the last of
    // the strip above.
    p.renderToBitmap(b, 0, -(join - kRadius));
    return b;
  };
  auto ink = [&](const host::Bitmap& b, int row) {
    // Sums alpha, so any visible glyph pixel counts whatever its colour.
    int sum = 0;
    for (int x = 0; x < kWidth; ++x) sum += b.rgba[(static_cast<size_t>(row) * kWidth + x) * 4 + 3];
    return sum;
  };
  // A text whose every join runs through a line (the rows either side have ink), so a cut
  // line or a seam would show.
  std::string html;
  std::shared_ptr<picture2> picture;
  for (int lines = 50; lines < 90 && !picture; ++lines) {
    std::string candidate;
    for (int i = 0; i < lines; ++i) candidate += "|Hlj| " + std::to_string(i) + " <b>|\u00d6g|</b><br>";
    // Width, colour and font size must equal those of the request below, since this picture is the
    // reference for what the node draws.
    auto p = renderer.renderHtml(candidate, 300, -1.0, 0, 40, regular());
    // Layouts of 1025 to 2000 rows have joins by the formula but are drawn as one picture, so they
    // can't serve here.
    bool crossing = p->getHeight() > 2000;
    for (int join : joins(*p)) {
      const host::Bitmap b = around(*p, join);
      crossing = crossing && ink(b, kRadius - 1) > 0 && ink(b, kRadius) > 0;
    }
    if (crossing) {
      html = candidate;
      picture = p;
    }
  }
  ASSERT_NE(picture, nullptr);
  html_text_request request{.width = 300, .color = -1.0, .fontsize = 40, .fonts = regular()};
  auto text = root->add(layoutHtmlText(html, request));
  ASSERT_EQ(text->identifier, "Texts");
  ASSERT_GE(text->stripCount, 2);
  EXPECT_EQ(text->string, html);
  // The extra 50 ms absorbs frame lateness: three strips less than 116 ms apart are all there
  // before 348 ms, within the 350 run.
  runMs(100.0 * text->stripCount + 50);
  ASSERT_EQ(static_cast<int>(text->children.size()), text->stripCount);

  const int heightPx = static_cast<int>(std::ceil(picture->getHeight()));
  // Without doubling, one layout row is one screen pixel, which the row by row comparison relies
  // on.
  ASSERT_EQ(heightPx, static_cast<int>(text->size.height));
  for (const int join : joins(*picture)) {
    const host::Bitmap whole = around(*picture, join);
    // Row `join` of the layout on screen row 427; every strip edge on a whole pixel.
    text->position = vec3{0, heightPx / 2.0 - join, 0};
    frame();
    const std::vector<uint8_t> screen = surfacePixels();
    int worst = 0;
    for (int row = 0; row < 2 * kRadius; ++row)
      for (int x = 0; x < kWidth; ++x)
        for (int c = 0; c < 3; ++c) {
          const int got = screen[((static_cast<size_t>(427 - kRadius + row) * 480) + kLeft + x) * 4 + c];
          const int want = whole.rgba[(static_cast<size_t>(row) * kWidth + x) * 4 + c];
          worst = std::max(worst, std::abs(got - want));
        }
    // One level of difference is left for rounding; a seam or a line shifted by a row would differ
    // far more.
    EXPECT_LE(worst, 1) << "join at row " << join;
  }
}

TEST_F(HtmlText, AnEmptyTextOrANarrowWidthGivesNoNodeOrAFailedTextThatDrawsNothing) {
  using empty = html_text_request::on_empty;
  const html_text_request field{.width = 200, .fontsize = 20, .fonts = regular(), .empty = empty::no_node};
  EXPECT_EQ(layoutHtmlText("", field), nullptr);
  html_text_request narrow = field;
  // Doubled, this would be 1.2, so a check made after doubling could let it through.
  narrow.width = 0.6;
  narrow.doubled = true;
  EXPECT_EQ(layoutHtmlText("abc", narrow), nullptr) << "the width asked for counts, not the doubled one";
  EXPECT_TRUE(logLines().empty()) << "a field not laid out yet is no fault: " << ::testing::PrintToString(logLines());

  const html_text_request shell{.width = 200, .fontsize = 20, .fonts = regular()};
  auto failed = layoutHtmlText("", shell);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->identifier, "Failed text");
  EXPECT_EQ(failed->size.width, screenWidth);
  EXPECT_EQ(failed->size.height, screenHeight);
  EXPECT_TRUE(failed->children.empty());

  html_text_request nan = shell;
  // Every ordered comparison with NaN is false, so a plain "too narrow" test would not stop it.
  // Unlike an empty text, it is also logged.
  nan.width = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(layoutHtmlText("abc", nan)->identifier, "Failed text");
  EXPECT_TRUE(logged("ERROR: text not laid out: width nan, size 20")) << ::testing::PrintToString(logLines());
}

TEST_F(HtmlText, BitmapsPastTheAreaLimitGiveFailedTextAndALogLineInsteadOfPixels) {
  struct Case {
    double width, height;
    const char* name;
  };
  // 32 MiB is 1024 x 8192 x 4 bytes; one row more, or a wide layout of fewer rows, passes it.
  for (const Case c : {Case{1024, 8192, "Texts"}, Case{1024, 8193, "Failed text"}, Case{4096, 2049, "Failed text"},
                       Case{2000, 2000, "Text"}, Case{1023.5, 8192, "Texts"}}) {
    clearLog();
    const double before = textBitmapBytesMade();
    auto node = root->add(textBlockOfPicture(blank(c.width, c.height), 0.5));
    // Long enough for the tallest accepted case: 8192 rows make 8 strips, all there before 8 x 116
    // = 928 ms.
    runMs(100.0 * 9 + 50);
    EXPECT_EQ(node->identifier, c.name) << c.width << "x" << c.height;
    if (std::string(c.name) == "Failed text") {
      EXPECT_TRUE(node->children.empty());
      EXPECT_EQ(textBitmapBytesMade(), before) << "no bitmap made";
      EXPECT_TRUE(logged("ERROR: text bitmaps over the size limit, not drawn: " +
                         std::to_string(int(std::ceil(c.width))) + "x" + std::to_string(int(c.height))))
          << ::testing::PrintToString(logLines());
    } else {
      // Bytes follow the unscaled layout with its width rounded up: 1023.5 counts as 1024 and so
      // meets the limit exactly, and the 0.5 scale saves nothing.
      EXPECT_EQ(textBitmapBytesMade() - before, std::ceil(c.width) * c.height * 4) << c.width << "x" << c.height;
      EXPECT_TRUE(logLines().empty()) << ::testing::PrintToString(logLines());
    }
    node->removeSelf();
  }

  // A real text thousands of letters long, laid out doubled across the screen.
  std::string letters;
  while (letters.size() < 60000) letters += "Lennujaam Tallinn ";
  // Doubling makes the bitmaps 960 wide, so the limit is passed from 8739 rows on. The row count
  // depends on the font, so the log check stops at "960x".
  const html_text_request request{.width = 480, .color = -1.0, .fontsize = 20, .fonts = regular(), .doubled = true};
  clearLog();
  auto failed = layoutHtmlText(letters, request);
  EXPECT_EQ(failed->identifier, "Failed text");
  EXPECT_EQ(failed->string, letters) << "the text it was made from, as for every text node";
  EXPECT_TRUE(failed->children.empty());
  EXPECT_TRUE(logged("ERROR: text bitmaps over the size limit, not drawn: 960x"))
      << ::testing::PrintToString(logLines());
}

}  // namespace
}  // namespace zt

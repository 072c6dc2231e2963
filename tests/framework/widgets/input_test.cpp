// The text field through the real director, keyboard bridge and HTML text renderer: taps
// start and end typing, key events from the host grow and shrink the value (whole UTF-8
// characters, within the byte limit), a second field takes the keyboard over, the idle
// field shortens its value with "..." to fit, the placeholder, the caret's 500 ms blink on
// the virtual clock, markup characters shown as typed, and the growth of the background.
#include "framework/widgets/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/scene.h"
#include "framework/device/keyboard.h"
#include "framework/draw/rectangle.h"
#include "platform/utf8.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

using Calls = std::vector<std::string>;

constexpr int kEnter = 66;
constexpr int kDelete = 67;
// The padding applies on both sides, so text has 300 - 20 = 280 px. Shortened values are fitted
// into 270, a further 10 px less.
constexpr double kWidth = 300, kHeight = 60, kPad = 10, kFontSize = 20;

class Input : public testkit::FrameworkTest {
 protected:
  // Key events reach the fields through the host's keyDown callback, so it must be installed
  // before a test sends any key.
  void SetUp() override {
    FrameworkTest::SetUp();
    root = object::create("root");
    group = root->add(object::create("group"));
    openScene(root);
    host().setCallbacks({.keyDown = &main::keyDown});
  }
  // The callbacks are removed before the base class tears the rest down, so the host no longer
  // points at main::keyDown by then.
  void TearDown() override {
    host().setCallbacks({});
    FrameworkTest::TearDown();
  }

  // The identifier goes in front of each recorded event, so with two fields the order in which one
  // ends and the other starts can be checked in a single list.
  std::shared_ptr<input> field(const std::string& ident, double y = 0,
                               std::optional<std::string> placeholder = "Name") {
    auto f = input::create(ident, rectangle::create(kWidth, kHeight, Colour{0.2, 0.2, 0.2}), fonts_arg{}, kFontSize,
                           -1.0, kPad, std::move(placeholder));
    f->position = vec3{0, y, 0};
    f->typingStarted = [this, ident] { events.push_back(ident + " started"); };
    f->typingEnded = [this, ident] { events.push_back(ident + " ended"); };
    group->add(f);
    return f;
  }
  void tap(const input& f) {
    // Absolute node positions count from the screen's centre, pointer positions from its corner,
    // hence the added half sizes. A frame after the press and another after the release let the
    // director handle them one at a time.
    const double x = screenWidth / 2 + f.absolutex(), y = screenHeight / 2 + f.absolutey();
    press(x, y);
    frame();
    release(x, y);
    frame();
  }
  void key(int code, const std::string& typedText = "") {
    host().key(KeyEvent{code, typedText});
    frame();
  }
  void typeText(const std::string& typedText) {
    // Steps by whole UTF-8 characters, so a letter of several bytes arrives in one key event, as
    // one keystroke. The code 0 marks a key that carries text and is neither enter nor delete.
    for (size_t i = 0; i < typedText.size();) {
      const size_t n = utf8::sequenceLength(typedText, i);
      key(0, typedText.substr(i, n));
      i += n;
    }
  }
  const Calls& keyboardCalls() { return host().keyboard().calls(); }
  // What the rendered markup shows: the text of its laid-out blocks, joined.
  static std::string shownText(const std::string& html) {
    host::Fonts& fonts = *host::platform().fonts;
    const host::FontRef face = fonts.defaultFont();
    std::string shown;
    for (const host::HtmlLine& line : fonts.layoutHtml(html, -1, 0, 1000, 20, 1, {face, face}).lines)
      for (const host::HtmlBlock& block : line.blocks) shown += block.text;
    return shown;
  }

  std::shared_ptr<object> root, group;
  Calls events;
};

TEST_F(Input, AFieldIsMadeAroundItsBackgroundAndNotWithoutOne) {
  auto f = field("name");
  EXPECT_EQ(f->identifier, "input(name)");
  EXPECT_TRUE(f->active);
  EXPECT_EQ(f->children.front(), f->bg) << "the background is the first child";
  EXPECT_EQ(f->textCont->identifier, "text container");
  EXPECT_EQ(f->textCont->y(), kFontSize / 2);
  EXPECT_EQ(f->width(), kWidth);
  EXPECT_EQ(f->height(), kHeight);
  // 280 / (20 / 2.2) = 30.8, rounded down to 30, less 2 gives 28.
  EXPECT_EQ(f->textWrap, std::floor((kWidth - 2 * kPad) / (kFontSize / 2.2)) - 2);
  ASSERT_TRUE(f->placeholder);
  EXPECT_EQ(f->placeholder->string, "Name");
  // This is the part of the height the text does not take up. The field adds it to the text's
  // height when a longer value makes the background grow.
  EXPECT_EQ(*f->textRatio, kHeight - f->placeholder->height()) << "taken from the placeholder";
  EXPECT_EQ(f->fullHeight, kHeight);

  clearLog();
  EXPECT_EQ(input::create("none", nullptr, fonts_arg{}, kFontSize, -1.0, kPad), nullptr);
  EXPECT_EQ(logLines(), Calls{"ERROR: input(none) not made: no background"});

  clearLog();
  // A width of twice the padding leaves 0 px for text. The field is still made and keeps its
  // value, but has neither a placeholder nor a text node, and logs no error.
  auto narrow = input::create("narrow", rectangle::create(2 * kPad, kHeight), fonts_arg{}, kFontSize, -1.0, kPad, "P");
  EXPECT_EQ(narrow->placeholder, nullptr) << "no room for text: no node";
  narrow->newText("abc");
  EXPECT_EQ(narrow->text, nullptr);
  EXPECT_EQ(narrow->string, "abc");
  EXPECT_TRUE(logLines().empty());
}

TEST_F(Input, TypingThroughKeyEventsFromTheHostUntilEnter) {
  auto f = field("name");
  std::vector<int> typedCodes;
  f->typed = [&typedCodes](const KeyEvent& k) { typedCodes.push_back(k.code); };
  int changes = 0;
  f->textChange = [&changes] { ++changes; };
  frame();
  key(0, "x");
  EXPECT_EQ(f->string, "") << "an idle field ignores keys";

  tap(*f);
  EXPECT_TRUE(f->isTyping);
  EXPECT_EQ(keyboardCalls(), (Calls{"create", "setType 1", "setAction OK", "show"}));
  EXPECT_EQ(f->placeholder->alpha, f->phActiveAlpha);
  typeText("h\xc3\xa9y");
  key(kDelete);
  typeText("!");
  EXPECT_EQ(f->string, "h\xc3\xa9!");
  // One code per key event: h, é and y carry text, the delete takes the y away again, and the
  // exclamation mark follows. The é gives a single 0 although it is two bytes long.
  EXPECT_EQ(typedCodes, (std::vector<int>{0, 0, 0, kDelete, 0}));
  EXPECT_GT(changes, 0) << "each changed value is rendered again";
  EXPECT_FALSE(f->placeholder->visible);

  key(kEnter);
  EXPECT_FALSE(f->isTyping);
  EXPECT_FALSE(host().keyboard().shown());
  EXPECT_EQ(keyboardCalls().back(), "hide");
  EXPECT_EQ(events, (Calls{"name started", "name ended"}));
  ASSERT_TRUE(f->text);
  EXPECT_EQ(f->text->string, "h\xc3\xa9!") << "a short value is shown whole, without the caret";
  EXPECT_FALSE(f->ticked);
}

TEST_F(Input, DeleteRemovesTheWholeLastCharacter) {
  struct Case {
    const char* value;
    const char* left;
  };
  const Case cases[] = {
      {"a\xc3\xa4", "a"},                         // ä: two bytes
      {"\xc3\xa4", ""},                           // a lone ä
      {"", ""},                                   // delete on empty stays empty
      {"ab\xe2\x82\xac", "ab"},                   // €: three bytes
      {"\xf0\x9f\x98\x80x", "\xf0\x9f\x98\x80"},  // an emoji stays whole when the x goes
      {"\xf0\x9f\x98\x80", ""},
  };
  auto f = field("name");
  frame();
  tap(*f);
  for (const Case& c : cases) {
    // Setting the value directly does not end typing, so the delete that follows still reaches the
    // field in each round.
    f->newText(c.value);
    key(kDelete);
    EXPECT_EQ(f->string, c.left) << "deleting from \"" << c.value << "\"";
    EXPECT_TRUE(f->isTyping);
  }
}

TEST_F(Input, TheLimitCountsBytesAndNeverSplitsACharacter) {
  auto f = field("code");
  // The limit is in bytes: three plain letters fill it, and so do one plain letter and an ä.
  f->textLimit = 3;
  frame();
  tap(*f);
  typeText("abc");
  key(0, "d");
  EXPECT_EQ(f->string, "abc") << "three bytes of three: a further key changes nothing";
  key(kEnter);
  EXPECT_FALSE(f->isTyping) << "enter still ends typing";
  EXPECT_EQ(events, (Calls{"code started", "code ended"}));

  struct Case {
    const char* before;
    const char* typed;
    const char* after;
  };
  const Case cases[] = {
      {"ab", "\xc3\xa4", "ab"},        // ä would make four bytes: not taken
      {"a", "\xc3\xa4", "a\xc3\xa4"},  // exactly three
      {"", "xyz!", "xyz"},             // a longer key text is cut
      {"", "x\xe2\x82\xac", "x"},      // ... never inside €
  };
  // Enter has ended typing and an idle field ignores keys, so the field must be tapped again
  // before the cases run.
  tap(*f);
  for (const Case& c : cases) {
    f->newText(c.before);
    key(0, c.typed);
    EXPECT_EQ(f->string, c.after) << "\"" << c.typed << "\" after \"" << c.before << "\"";
  }
  // The value is four bytes long, and cutting after the third would split the ä. The cut moves
  // back to two bytes.
  f->newText("ab\xc3\xa4");
  EXPECT_EQ(f->string, "ab") << "a new value is cut at the last whole character";
}

TEST_F(Input, ASecondFieldTakesTheKeyboardAndTheFirstShowsItsValueShortened) {
  auto first = field("first", -100);
  auto second = field("second", 100);
  frame();
  tap(*first);
  const std::string value = "Passengers travelling to Helsinki";
  typeText(value);
  ASSERT_EQ(first->string, value);

  tap(*second);
  EXPECT_TRUE(second->isTyping);
  EXPECT_FALSE(first->isTyping);
  EXPECT_TRUE(host().keyboard().shown()) << "the keyboard stays up";
  EXPECT_EQ(std::count(keyboardCalls().begin(), keyboardCalls().end(), "hide"), 0);
  // The first field ends before the second starts, and no hide is sent between them.
  EXPECT_EQ(events, (Calls{"first started", "first ended", "second started"}));

  ASSERT_TRUE(first->text);
  // Once a value has been shortened, textWrap holds the number of its bytes that are shown,
  // without the dots. The checks below measure that count and the next one up to show that it is
  // the longest that fits.
  const auto count = static_cast<size_t>(first->textWrap);
  ASSERT_LT(count, value.size());
  EXPECT_EQ(first->text->string, value.substr(0, count) + "...");
  // The head is the longest that fits with its "..." beside the margin.
  host::Fonts& fonts = *host::platform().fonts;
  const double limit = kWidth - 2 * kPad - 10;
  EXPECT_LE(fonts.measure(value.substr(0, count) + "...", nullptr, kFontSize).width, limit);
  EXPECT_GT(fonts.measure(value.substr(0, count + 1) + "...", nullptr, kFontSize).width, limit);

  tap(*second);
  EXPECT_FALSE(second->isTyping) << "a second tap on the typing field ends typing";
  EXPECT_FALSE(host().keyboard().shown());
  EXPECT_EQ(events.back(), "second ended");

  tap(*first);
  first->endTyping(false);
  EXPECT_FALSE(first->isTyping);
  EXPECT_TRUE(host().keyboard().shown()) << "endTyping(false) leaves the keyboard up";
}

TEST_F(Input, ShorteningNeverEndsInsideACharacter) {
  auto f = field("name");
  std::string value;
  // 20 pairs of three bytes make 60 bytes, and every third byte offset falls inside an ä, so a cut
  // by plain byte count could easily split one.
  for (int i = 0; i < 20; ++i) value += "a\xc3\xa4";  // letters of one and two bytes
  f->newText(value);
  ASSERT_TRUE(f->text);
  const auto count = static_cast<size_t>(f->textWrap);
  ASSERT_LT(count, value.size());
  const std::string head = value.substr(0, count);
  // A decoded length of 0 means an incomplete letter. The assertion leaves the test then;
  // otherwise i would stay where it is and the loop would not end.
  for (size_t i = 0; i < head.size(); i += utf8::decode(head, i).length)
    ASSERT_NE(utf8::decode(head, i).length, 0u) << "the head ends inside a letter at byte " << i;
  EXPECT_EQ(f->text->string, head + "...");
  host::Fonts& fonts = *host::platform().fonts;
  const double limit = kWidth - 2 * kPad - 10;
  // The next candidate is longer by a whole letter of one or two bytes, since a single added byte
  // might measure a broken character.
  const size_t longer = count + utf8::sequenceLength(value, count);
  EXPECT_LE(fonts.measure(head + "...", nullptr, kFontSize).width, limit);
  EXPECT_GT(fonts.measure(value.substr(0, longer) + "...", nullptr, kFontSize).width, limit)
      << "one more whole letter would not fit";
}

// From its first guess (half the font size a byte) the fitting grows while the next letter
// still fits, or shrinks until the text fits and then gives one more letter away.
TEST_F(Input, FittingGrowsFromItsGuessOrShrinksAndGivesOneLetterMore) {
  auto f = field("name");
  host::Fonts& fonts = *host::platform().fonts;
  const double limit = 150;
  const auto widthOf = [&](const std::string& value, size_t count) {
    return fonts.measure(value.substr(0, count) + "...", nullptr, kFontSize).width;
  };
  struct Case {
    const char* letter;
    bool shrinks;
  };
  // The wide letter makes the guess too long and the other two make it too short, so both branches
  // run. The two-byte letter also shows that the count moves in whole letters.
  for (const Case c : {Case{"W", true}, Case{"i", false}, Case{"\xc3\x96", false}}) {
    std::string value;
    while (fonts.measure(value, nullptr, kFontSize).width <= 2 * limit) value += c.letter;
    f->newText(value);
    // For a limit of 150 and a font size of 20 the guess is 150 / 10 - 1 = 14 bytes, rounded down
    // to whole letters. For the two-byte letter that is 14 / 2 * 2 = 14 again.
    const size_t guess =
        static_cast<size_t>(std::floor(limit / (kFontSize / 2)) - 1) / std::strlen(c.letter) * std::strlen(c.letter);
    ASSERT_EQ(widthOf(value, guess) > limit, c.shrinks) << c.letter << ": the case takes the other branch";
    // Finds the widest fitting head by adding one letter at a time, independent of the guess. The
    // shrinking branch must return one letter less than this, the growing branch exactly this.
    size_t widest = 0;
    while (widthOf(value, widest + std::strlen(c.letter)) <= limit) widest += std::strlen(c.letter);
    EXPECT_EQ(f->fitWithEllipsis(limit), c.shrinks ? widest - std::strlen(c.letter) : widest) << c.letter;
  }
}

TEST_F(Input, AnIdleEmptyOrLoneBarValueShowsThePlaceholder) {
  auto f = field("name");
  f->newText("abc");
  ASSERT_TRUE(f->text);
  EXPECT_FALSE(f->placeholder->visible);
  // A lone bar is treated like an empty value. Each must also undo what "abc" left behind: the
  // text node goes and the placeholder comes back at full alpha.
  for (const char* value : {"|", ""}) {
    f->newText(value);
    EXPECT_EQ(f->text, nullptr) << "value \"" << value << "\"";
    EXPECT_TRUE(f->placeholder->visible);
    EXPECT_EQ(f->placeholder->alpha, 1);
    EXPECT_FALSE(f->ticked);
    EXPECT_EQ(f->fullHeight, kHeight);
  }
}

TEST_F(Input, TheCaretBlinksEvery500MsOnlyWhileTyping) {
  auto f = field("name");
  f->newText("ab");
  frame();
  tap(*f);
  // The tap's frame already showed the caret: the click dates the last change 500 ms back.
  EXPECT_TRUE(f->ticked);
  ASSERT_TRUE(f->text);
  EXPECT_EQ(f->text->string, "ab|");
  // The text moves by 2.5 px while the bar is shown and returns to 0 without it.
  EXPECT_EQ(f->text->x(), 2.5);

  // Counting starts at the field's own time of the last change, not at the present time. Changes
  // then fall just after 500, 1000 and 1500 ms; even with a late frame each time the third comes
  // before 1600, and a fourth would need 2000.
  std::vector<double> changes{f->tickScroller};
  bool shown = f->ticked;
  while (now() < changes.front() + 1600) {
    frame();
    if (f->ticked == shown) continue;
    shown = f->ticked;
    changes.push_back(now());
    ASSERT_TRUE(f->text);
    EXPECT_EQ(f->text->string, shown ? "ab|" : "ab");
    EXPECT_EQ(f->text->x(), shown ? 2.5 : 0);
  }
  ASSERT_EQ(changes.size(), 4u) << "off, on, off in 1.6 s";
  for (size_t i = 1; i < changes.size(); ++i) {
    EXPECT_GE(changes[i] - changes[i - 1], 500);
    EXPECT_LT(changes[i] - changes[i - 1], 500 + 17) << "at the first frame past 500 ms";
  }

  key(kEnter);
  // After enter the time stamp must stand still, which shows that the blinking has stopped and not
  // merely that the bar is hidden at the moment of the check.
  const double ended = f->tickScroller;
  runMs(1200);
  EXPECT_EQ(f->tickScroller, ended) << "an idle field keeps no caret";
  EXPECT_FALSE(f->ticked);
  EXPECT_EQ(f->text->string, "ab");
}

TEST_F(Input, MarkupCharactersAppearAsTyped) {
  auto f = field("name");
  frame();
  tap(*f);
  typeText("<b>&amp; x");
  // The value keeps the raw characters and escaping happens on the way into the text node. The
  // typed "&amp;" therefore becomes "&amp;amp;" there and reads as typed again after layout.
  EXPECT_EQ(f->string, "<b>&amp; x");
  key(kEnter);
  ASSERT_TRUE(f->text);
  EXPECT_EQ(f->text->string, "&lt;b&gt;&amp;amp; x");
  EXPECT_EQ(shownText(f->text->string), "<b>&amp; x");
  frame();
  const std::vector<uint8_t> rgba = surfacePixels();
  int ink = 0;  // white text on the grey field
  // Scans the 280 x 60 px around the screen's centre, where the field lies. A pixel takes four
  // bytes in rows of 480, and the first byte, red, is about 51 on the 0.2 grey, well under the
  // mark of 200.
  for (int x = 240 - 140; x < 240 + 140; ++x)
    for (int y = 427 - 30; y < 427 + 30; ++y) ink += rgba[(static_cast<size_t>(y) * 480 + x) * 4] > 200 ? 1 : 0;
  EXPECT_GT(ink, 50) << "the value is drawn";
}

TEST_F(Input, AValueOfMoreLinesGrowsTheBackgroundAndItsMainPart) {
  // The frame is 60 high: two caps of 10 and a middle part of 40, stacked without gaps around the
  // centre.
  auto bg = object::create("frame", kWidth, kHeight);
  auto top = bg->add(rectangle::create(kWidth, 10));
  auto main = bg->add(rectangle::create(kWidth, kHeight - 20));
  // The identifier marks the part that stretches with the value; the caps keep their height and
  // are moved instead.
  main->identifier = "main";
  auto bottom = bg->add(rectangle::create(kWidth, 10));
  top->position = vec3{0, -25, 0};
  bottom->position = vec3{0, 25, 0};
  auto f = input::create("note", bg, fonts_arg{}, kFontSize, -1.0, kPad, "Note");
  group->add(f);
  std::vector<std::pair<double, double>> sizes;
  f->sizeChange = [&sizes](double before, double after) { sizes.emplace_back(before, after); };
  frame();
  tap(*f);
  typeText("one");
  const double oneLine = f->text->height();
  typeText(" two three four five six seven eight nine ten");
  ASSERT_TRUE(f->text);
  const double twoLines = f->text->height();
  ASSERT_GT(twoLines, oneLine) << "the value wraps while typing";
  const double ratio = *f->textRatio;
  ASSERT_FALSE(sizes.empty());
  // Each report pairs the height before with the height after, both being text height plus ratio.
  // The last one must be the step from one line to two, which also shows that ten words cause no
  // third line.
  EXPECT_EQ(sizes.back(), (std::pair{oneLine + ratio, twoLines + ratio}));
  EXPECT_EQ(bg->height(), twoLines + ratio);
  EXPECT_EQ(f->height(), twoLines + ratio);
  // Main reaches 5 px into each cap's share, so it is 10 less than the whole height, not 20 as at
  // the start. The caps are then placed by its edges.
  EXPECT_EQ(main->height(), twoLines + ratio - 10) << "half of each cap taken off";
  EXPECT_EQ(top->bottom(), main->top()) << "the upper cap meets main's top";
  EXPECT_EQ(bottom->top(), main->bottom()) << "the lower cap meets main's bottom";
}

}  // namespace
}  // namespace zt

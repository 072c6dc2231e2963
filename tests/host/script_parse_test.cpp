// The script parser: what each command line reads into, which lines are refused and
// that a refusal names the script and the line. No host or GL needed.
// Test thread only.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/headless/script.h"

namespace zt::host {
namespace {

using Kind = ScriptCommand::Kind;

// One script line and the command it must become. `numbers` holds the numeric arguments in written
// order, and `text` whatever the command keeps as words: a path, a payload, a sensor name or the
// text typed with a key.
struct GoodLine {
  std::string line;
  Kind kind;
  std::vector<double> numbers;
  std::string text;
};

TEST(ScriptParse, GoodLinesReadIntoTheirCommand) {
  // What '#' means depends on the command. After numeric arguments or a bare command it starts a
  // comment, while commands that take the rest of the line keep it as part of their text. Blanks
  // around that rest are trimmed but those inside stay, so "key 0   a b  " yields "a b". Tabs
  // separate words like spaces do, and a carriage return at the end is ignored.
  const GoodLine cases[] = {
      {"wait 500", Kind::kWait, {500}, ""},
      {"  wait 16.5   # a trailing comment", Kind::kWait, {16.5}, ""},
      {"wait 1e3\r", Kind::kWait, {1000}, ""},
      {"frames 0", Kind::kFrames, {0}, ""},
      {"tap 540 960", Kind::kTap, {540, 960}, ""},
      {"press -5 10.25", Kind::kPress, {-5, 10.25}, ""},
      {"move\t1\t2", Kind::kMove, {1, 2}, ""},
      {"release 3 4", Kind::kRelease, {3, 4}, ""},
      {"drag 0 0 100 200 160", Kind::kDrag, {0, 0, 100, 200, 160}, ""},
      {"pinch 1 2 3 4 5 6 7 8 90", Kind::kPinch, {1, 2, 3, 4, 5, 6, 7, 8, 90}, ""},
      {"back", Kind::kBack, {}, ""},
      {"pause", Kind::kPause, {}, ""},
      {"resume # still a comment", Kind::kResume, {}, ""},
      {"key 66", Kind::kKey, {66}, ""},
      {"key 0   a b  ", Kind::kKey, {0}, "a b"},
      {"text hello # world", Kind::kText, {}, "hello # world"},
      {"size 1080 1000", Kind::kSize, {1080, 1000}, ""},
      {"size 0 0", Kind::kSize, {0, 0}, ""},
      {"screenshot out/with space/a.PNG", Kind::kScreenshot, {}, "out/with space/a.PNG"},
      {"tree out/tree.txt", Kind::kTree, {}, "out/tree.txt"},
      {"log /tmp/all.log", Kind::kLog, {}, "/tmp/all.log"},
      {"expect-log scene:openScene(magazine  # part of the text",
       Kind::kExpectLog,
       {},
       "scene:openScene(magazine  # part of the text"},
      {"sensor accelerometer 0.5 -9.81 1e-2", Kind::kSensor, {0.5, -9.81, 0.01}, "accelerometer"},
      {"sensor\tgyroscope 1 2 3  # turning", Kind::kSensor, {1, 2, 3}, "gyroscope"},
      // A payload is handed over as written, '#' included, even when it is no JSON.
      {"push {\"alert\": \"Gate # 4\"}", Kind::kPush, {}, "{\"alert\": \"Gate # 4\"}"},
      {"push not json", Kind::kPush, {}, "not json"},
      {"push-open {\"alert\": 1}", Kind::kPushOpen, {}, "{\"alert\": 1}"},
      {"settle 5000 # downloads", Kind::kSettle, {5000}, ""},
      {"settle 0", Kind::kSettle, {0}, ""},
      {"expect-tree @!gate list", Kind::kExpectTree, {}, "@!gate list"},
      {"expect-no-log deviceID=", Kind::kExpectNoLog, {}, "deviceID="},
      {"webview-start https://x.example/close_plaxum?a=1#b",
       Kind::kWebViewStart,
       {},
       "https://x.example/close_plaxum?a=1#b"},
      {"webview-finished  # the page is in", Kind::kWebViewFinished, {}, ""},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.line);
    const Script s = parseScript(c.line);
    // These two checks must stop the case, not just record a failure, because the lines below
    // index commands[0]. The streamed errors.front() is evaluated only when the check fails, when
    // there is an error to show.
    ASSERT_TRUE(s.ok()) << s.errors.front();
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].kind, c.kind);
    // Exact comparison of doubles works because both sides come from the same decimal value:
    // "1e-2" must read to the double nearest 0.01, just as the literal does.
    EXPECT_EQ(s.commands[0].numbers, c.numbers);
    EXPECT_EQ(s.commands[0].text, c.text);
    EXPECT_EQ(s.commands[0].line, 1);
  }
}

// The name is turned into its number while parsing, so a command carries both: the name in `text`
// and the number in `sensorType`.
TEST(ScriptParse, SensorLinesNameTheHostsSensorType) {
  const Script s = parseScript("sensor accelerometer 1 2 3\nsensor gyroscope 4 5 6");
  ASSERT_TRUE(s.ok());
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].sensorType, 1);
  EXPECT_EQ(s.commands[1].sensorType, 4);
}

TEST(ScriptParse, TextSplitsIntoUtf8Characters) {
  const Script s = parseScript("text a\xc3\xb1\xe2\x82\xac\xf0\x9f\x98\x80 z");  // a ñ € 😀 space z
  ASSERT_TRUE(s.ok());
  const std::vector<std::string> expected = {"a", "\xc3\xb1", "\xe2\x82\xac", "\xf0\x9f\x98\x80", " ", "z"};
  // Twelve bytes become six entries, of 1, 2, 3, 4, 1 and 1 bytes. The blank between the emoji and
  // the z is a character to type, not a separator.
  EXPECT_EQ(s.commands[0].characters, expected);
}

struct BadLine {
  std::string line;
  std::string message;  // a part of the error
};

TEST(ScriptParse, BadLinesAreRefusedWithAReason) {
  // The order of the checks shows in the messages. A comment is cut off before arguments are
  // counted, so "tap 1 # 2" has one. The sensor name is judged before its numbers, so "sensor 1 2
  // 3" complains about "1". Outside an ad run "ad-end 1" is refused for the mode, not for its
  // argument. Command and sensor names are case-sensitive and must match whole: "push-opened" is
  // not "push-open" with something behind it. A number must use up its whole word, which rules out
  // "2px".
  const BadLine cases[] = {
      {"jump 1 2", "unknown command \"jump\""},
      {"Tap 1 2", "unknown command \"Tap\""},
      {"tap 1", "takes 2 numbers, got 1"},
      {"tap 1 2 3", "takes 2 numbers, got 3"},
      {"tap 1 # 2", "takes 2 numbers, got 1"},
      {"tap one 2", "\"one\" is not a number"},
      {"tap 1 2px", "\"2px\" is not a number"},
      {"back now", "takes 0 numbers, got 1"},
      {"wait", "takes 1 number, got 0"},
      {"wait -1", "must not be negative"},
      {"wait inf", "\"inf\" is not a number"},
      {"wait nan", "\"nan\" is not a number"},
      {"wait 1e999", "is not a number"},
      {"drag 0 0 1 1 -5", "must not be negative"},
      {"pinch 1 2 3 4 5 6 7 8", "takes 9 numbers, got 8"},
      {"frames 2.5", "whole number"},
      {"frames -1", "whole number"},
      {"size 100 -1", "W and H must be whole numbers"},
      {"size 20000 10", "W and H must be whole numbers"},
      {"size 10.5 10", "W and H must be whole numbers"},
      {"key", "takes 1 number, got 0"},
      {"key 6.5", "whole number"},
      {"key enter", "\"enter\" is not a number"},
      {"text", "needs an argument"},
      {"push", "needs an argument"},
      {"push-open   ", "needs an argument"},
      {"expect-tree", "needs an argument"},
      {"expect-no-log", "needs an argument"},
      {"settle", "takes 1 number, got 0"},
      {"settle -1", "must not be negative"},
      {"settle 1e9", "at most a day"},
      {"push-opened {}", "unknown command \"push-opened\""},
      {"text \xff", "not valid UTF-8"},
      {"text \xc0\xaf", "not valid UTF-8"},          // overlong '/'
      {"text \xed\xa0\x80", "not valid UTF-8"},      // a surrogate
      {"text \xe2\x82", "not valid UTF-8"},          // cut short
      {"text \xf4\x90\x80\x80", "not valid UTF-8"},  // past U+10FFFF
      {"screenshot", "needs an argument"},
      {"screenshot out/a.jpg", "must end in .png"},
      {"screenshot .png", "must end in .png"},
      {"tree", "needs an argument"},
      {"log", "needs an argument"},
      {"expect-log   ", "needs an argument"},
      {"sensor", "\"\" is not a sensor"},
      {"sensor light 1 2 3", "\"light\" is not a sensor"},
      {"sensor Accelerometer 1 2 3", "\"Accelerometer\" is not a sensor"},
      {"sensor 1 2 3", "\"1\" is not a sensor"},
      {"sensor accelerometer 1 2", "takes 3 numbers, got 2"},
      {"sensor gyroscope 1 2 3 4", "takes 3 numbers, got 4"},
      {"sensor gyroscope 1 x 3", "\"x\" is not a number"},
      {"sensor accelerometer 1 2 inf", "\"inf\" is not a number"},
      {"tap 1e300 0", "X and Y must be from -1000000 to 1000000 device pixels"},
      {"press 0 -1000001", "X and Y must be from"},
      {"move 1e7 1", "X and Y must be from"},
      {"release 0 1e300", "X and Y must be from"},
      {"drag 0 0 1e300 0 100", "X and Y must be from"},
      {"pinch 1 2 3 4 5 6 7 -1e300 90", "X and Y must be from"},
      {"webview-start", "needs an argument (usage: webview-start ADDRESS)"},
      {"webview-finished now", "takes 0 numbers, got 1"},
      {"ad-end", "ad-end runs only with --ad"},
      {"ad-end 1", "ad-end runs only with --ad"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.line);
    // The second argument is only the name that messages start with; the script itself is the
    // string passed first.
    const Script s = parseScript(c.line, "t.txt");
    EXPECT_TRUE(s.commands.empty());
    // A refused line gives exactly one error, however many things are wrong with it, and leaves no
    // command behind.
    ASSERT_EQ(s.errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests a prefix. The message text
    // is then looked for anywhere behind it.
    EXPECT_EQ(s.errors[0].rfind("t.txt:1: ", 0), 0u) << s.errors[0];
    EXPECT_NE(s.errors[0].find(c.message), std::string::npos) << s.errors[0];
  }
}

// Ending the ad is the host's end of a run of one ad template: an ordinary script that
// holds it is refused as a whole, a script for an ad run reads it like any other line.
TEST(ScriptParse, AdEndParsesOnlyInAdMode) {
  const std::string source = "wait 10\nad-end\nwebview-finished\n";
  const Script app = parseScript(source, "app.txt");
  EXPECT_EQ(app.errors, std::vector<std::string>{"app.txt:2: ad-end runs only with --ad"});

  // 16 is the frame step in ms. It has to be written out because the mode is the parameter after
  // it.
  const Script ad = parseScript(source, "ad.txt", 16, ScriptMode::ad);
  ASSERT_TRUE(ad.ok()) << ad.errors.front();
  ASSERT_EQ(ad.commands.size(), 3u);
  EXPECT_EQ(ad.commands[1].kind, Kind::kAdEnd);
  EXPECT_EQ(ad.commands[1].line, 2);
  EXPECT_EQ(ad.commands[2].kind, Kind::kWebViewFinished);

  // Once the mode allows the command, its argument count is checked like that of other commands.
  const Script withArgument = parseScript("ad-end now", "ad.txt", 16, ScriptMode::ad);
  ASSERT_EQ(withArgument.errors.size(), 1u);
  EXPECT_NE(withArgument.errors[0].find("ad.txt:1: \"ad-end\" takes 0 numbers, got 1"), std::string::npos)
      << withArgument.errors[0];
}

TEST(ScriptParse, EveryBadLineIsReportedWithItsLineNumber) {
  // The literals join into one script of seven lines. Blank and comment lines give no command but
  // still count, which puts the two bad lines at 3 and 6.
  const Script s = parseScript(
      "# a demo\n"
      "wait 10\n"
      "tap 1\n"
      "\n"
      "   # indented comment\n"
      "bogus\r\n"
      "tap 1 2\n",
      "demo.txt");
  // Parsing goes on after a bad line, so one run reports them all and the good lines still become
  // commands. A caller has to ask ok() before running them, as a filled command list does not mean
  // the script was accepted.
  ASSERT_EQ(s.errors.size(), 2u);
  EXPECT_EQ(s.errors[0].rfind("demo.txt:3: ", 0), 0u) << s.errors[0];
  EXPECT_EQ(s.errors[1].rfind("demo.txt:6: ", 0), 0u) << s.errors[1];
  // The good lines keep their own numbers.
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].line, 2);
  EXPECT_EQ(s.commands[1].line, 7);
}

// A wait of a year ran until the run was killed.
TEST(ScriptParse, NoCommandRunsLongerThanADayOfVirtualTime) {
  struct Case {
    std::string line;
    // Milliseconds of virtual time per frame; it turns a "frames" count into a duration.
    double frameMs;
    bool ok;
  };
  // A day is 86,400,000 ms, and the limit itself is allowed. 5,400,000 frames of 16 ms and 8,640
  // frames of 10,000 ms both come to exactly that, so one frame more is refused.
  const Case cases[] = {
      {"wait 86400000", 16, true},      {"wait 86400001", 16, false},
      {"wait 3.15e10", 16, false},      {"drag 0 0 1 1 86400000", 16, true},
      {"drag 0 0 1 1 1e12", 16, false}, {"pinch 1 2 3 4 5 6 7 8 90000000", 16, false},
      {"frames 5400000", 16, true},  // a day of 16 ms frames
      {"frames 5400001", 16, false},    {"frames 8640", 10000, true},
      {"frames 8641", 10000, false},    {"frames 2147483647", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " at " + std::to_string(c.frameMs) + " ms a frame");
    const Script s = parseScript("wait 1\n" + c.line, "t.txt", c.frameMs);
    EXPECT_EQ(s.ok(), c.ok);
    if (c.ok) continue;
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].rfind("t.txt:2: ", 0), 0u) << s.errors[0];
    EXPECT_NE(s.errors[0].find("at most a day"), std::string::npos) << s.errors[0];
  }
}

// A drag's frame count was cast to int unchecked: at a tiny frame step it was past the int
// range. Every command's frames must be countable, and a frame step that times nothing
// refuses the script.
TEST(ScriptParse, EveryCommandRunsACountableNumberOfFrames) {
  struct Case {
    std::string line;
    double frameMs;
    std::string message;  // a part of the error; empty: the line is good
  };
  // Two limits meet here, a day of time and 86,400,000 frames. "wait 43200000" at 0.5 ms is
  // exactly 86,400,000 frames and passes; one millisecond more makes 86,400,002. "frames
  // 2147483647" breaks the time limit at 16 ms, but at 1e-6 ms it lasts only about two seconds, so
  // the frame limit has to catch it.
  const Case cases[] = {
      {"tap 1000000 -1000000", 16, ""},
      {"drag 0 0 1 1 100", 1e-300, "more than 86400000 frames"},
      {"pinch 1 2 3 4 5 6 7 8 100", 1e-300, "more than 86400000 frames"},
      {"wait 100", 1e-300, "more than 86400000 frames"},
      {"wait 43200000", 0.5, ""},
      {"wait 43200001", 0.5, "more than 86400000 frames"},
      {"frames 2147483647", 16, "at most a day"},
      {"frames 2147483647", 1e-6, "N must be at most 86400000"},
      {"frames 86400000", 1e-6, ""},
      {"frames 86400001", 1e-6, "N must be at most 86400000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " at " + std::to_string(c.frameMs) + " ms a frame");
    // "back" takes no time, so it parses at any valid step. A "wait 1" in its place would itself
    // be refused at 1e-300 ms and add a second error.
    const Script s = parseScript("back\n" + c.line, "t.txt", c.frameMs);
    if (c.message.empty()) {
      EXPECT_TRUE(s.ok()) << s.errors.front();
      continue;
    }
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].rfind("t.txt:2: ", 0), 0u) << s.errors[0];
    EXPECT_NE(s.errors[0].find(c.message), std::string::npos) << s.errors[0];
  }
  // NaN fails every ordered comparison, so a plain "step <= 0" test would let it through, and
  // infinity is above 0; both need their own case.
  for (double frameMs : {0.0, -16.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(frameMs);
    const Script s = parseScript("tap 1 2\nwait 10", "t.txt", frameMs);
    // A bad step belongs to the run and not to a line: there is one error for two lines, it has no
    // line number, and even the tap, which names no duration, is dropped.
    ASSERT_EQ(s.errors.size(), 1u);
    // The check stops at "got " because the way NaN or infinity prints is not part of the rule.
    EXPECT_EQ(s.errors[0].rfind("t.txt: the frame step must be a number of ms above 0, got ", 0), 0u) << s.errors[0];
    EXPECT_TRUE(s.commands.empty());
  }
}

// Messages echoed a script's bytes raw: a bell rang, an escape sequence cleared the screen.
TEST(ScriptParse, MessagesShowControlAndStrayBytesEscaped) {
  struct Case {
    std::string name, line;
    std::string error;  // the whole message
  };
  // A double backslash in these literals is one in the message, so "\\x07" stands for four visible
  // characters. A typed backslash is doubled in the output, which keeps it apart from an escaped
  // byte. C2 9B is valid UTF-8 yet still escaped, as it encodes a control character. The script's
  // name gets the same treatment, so a newline in it cannot split a message in two.
  const Case cases[] = {
      {"t.txt", "fly\x07", "t.txt:1: unknown command \"fly\\x07\""},
      {"t.txt", "tap 1 \x1b[2J", "t.txt:1: \"\\x1b[2J\" is not a number (usage: tap X Y)"},
      {"t.txt", "wait 5\xff", "t.txt:1: \"5\\xff\" is not a number (usage: wait MS)"},
      {"t.txt", "go\xc2\x9b", "t.txt:1: unknown command \"go\\xc2\\x9b\""},  // a C1 control
      {"t.txt", "a\\b", "t.txt:1: unknown command \"a\\\\b\""},
      {"t.txt", "h\xc3\xa9llo", "t.txt:1: unknown command \"h\xc3\xa9llo\""},  // UTF-8 stays
      {"new\nline\t.txt", "fly", "new\\nline\\t.txt:1: unknown command \"fly\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const Script s = parseScript(c.line, c.name);
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0], c.error);
  }
}

TEST(ScriptParse, HugeValuesAreRefusedAndQuotedOnlyByTheirStart) {
  const std::string payload = "{\"a\": \"" + std::string(100'000, 'x') + "\"}";
  const std::string atLimit = "{\"a\": \"" + std::string(65536 - 9, 'y') + "\"}";
  // Guards the arithmetic above: 7 bytes come before the filler and 2 after it, 9 in all. The same
  // 9 make the other payload 100,009 bytes.
  ASSERT_EQ(atLimit.size(), 65536u);
  // Six lines: 1 and 4 are good, 2 and 3 carry too large a payload, 5 is one huge unknown word and
  // 6 a huge number spoiled by a "q".
  const Script s = parseScript("wait 1\npush " + payload + "\npush-open " + payload + "\npush " + atLimit + "\n" +
                                   std::string(1'000'000, 'z') + "\ntap 1 " + std::string(1'000'000, '7') + "q",
                               "t.txt");
  ASSERT_EQ(s.errors.size(), 4u);
  EXPECT_EQ(s.errors[0], "t.txt:2: \"push\" takes at most 65536 bytes of JSON, got 100009");
  EXPECT_EQ(s.errors[1], "t.txt:3: \"push-open\" takes at most 65536 bytes of JSON, got 100009");
  // A quote is cut after 200 bytes and followed by the full size, so a message stays short
  // whatever the script holds.
  EXPECT_EQ(s.errors[2], "t.txt:5: unknown command \"" + std::string(200, 'z') + "\"... (1000000 bytes)");
  EXPECT_EQ(s.errors[3],
            "t.txt:6: \"" + std::string(200, '7') + "\"... (1000001 bytes) is not a number (usage: tap X Y)");
  ASSERT_EQ(s.commands.size(), 2u) << "the spool's limit itself is taken";
  EXPECT_EQ(s.commands[1].text, atLimit);
  // A cut never splits a character.
  std::string accents = "a", shown = "a";
  // Each é is two bytes, so the word has 1 + 600 = 601. The leading "a" makes byte 200 the first
  // half of a character, and the quote must end at 1 + 99 * 2 = 199 bytes.
  for (int i = 0; i < 300; ++i) accents += "\xc3\xa9";
  for (int i = 0; i < 99; ++i) shown += "\xc3\xa9";
  const Script utf8 = parseScript(accents, "t.txt");
  ASSERT_EQ(utf8.errors.size(), 1u);
  EXPECT_EQ(utf8.errors[0], "t.txt:1: unknown command \"" + shown + "\"... (601 bytes)");
}

TEST(ScriptParse, EmptyAndCommentOnlyScriptsHaveNoCommands) {
  // A script with nothing to do is valid, not an error. The last source holds only blanks and a
  // line end, which must not be read as an empty command name.
  for (const char* source : {"", "\n\n", "# only\n  # comments\n", "   \t\r\n"}) {
    const Script s = parseScript(source);
    EXPECT_TRUE(s.ok());
    EXPECT_TRUE(s.commands.empty());
  }
}

}  // namespace
}  // namespace zt::host

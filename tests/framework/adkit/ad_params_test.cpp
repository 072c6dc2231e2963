// The ad parameter reader on packages built in the test and opened as the ad package: which
// file and member it reads, that a present file replaces every default, what each kind of
// value accepts, the log line for every value it does not take, and the grey placeholder
// of an unset picture drawn and read back.
#include "framework/adkit/ad_params.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/core/zipfile.h"
#include "platform/platform.h"
#include "platform/zip.h"
#include "tests/testkit/fixtures.h"

namespace zt {
namespace {

using adkit::ad_params;
using adkit::count_range;
using adkit::param_file;

// The name the reader puts into its log lines; the expected lines are built from this same
// constant.
constexpr const char* kTemplate = "ads/0123456789abcdef0123456789abcdef";
// The entry's bytes are no real picture. That is enough, since readFrom only needs the archive to
// open and never draws from it.
const std::vector<testkit::ZipEntry> kOnlyAPicture = {{"bg.jpg", "x"}};

class AdParams : public testkit::FilesTest {
 protected:
  // Opens a package of `entries` as the ad package and reads the parameters from it.
  ad_params readFrom(const std::vector<testkit::ZipEntry>& entries, param_file file,
                     const std::string& templateName = kTemplate) {
    // An archive needs an entry to be one: a package without parameter files holds a picture.
    auto package = host::platform().zip->open(testkit::makeZip(entries.empty() ? kOnlyAPicture : entries));
    // ASSERT macros work only in functions returning void, so the failure is recorded by hand. The
    // read that follows just supplies an object to return; with no package open it holds the
    // built-in values.
    if (package == nullptr) {
      ADD_FAILURE() << "the test package did not open";
      return ad_params::read(templateName, file);
    }
    // The package is open only while read runs. Callers use the returned object after this scope
    // has ended and the archive is gone, so its getters must work without the package.
    ZipfileScope open(*package);
    return ad_params::read(templateName, file);
  }
  // The reader's own lines (not jsonfile's).
  std::vector<std::string> readerLines() {
    std::vector<std::string> out;
    // The two prefixes select what the tables compare. A broken JSON document therefore expects no
    // line here, and the "ERROR: ad parameters read without an open package" line does not pass
    // either; its own test looks for it with logged().
    for (const std::string& l : logLines())
      if (l.starts_with("WARNING: ad parameter") || l.starts_with("NOTE: ad parameters")) out.push_back(l);
    return out;
  }
};

// %g keeps six significant digits and drops trailing zeros, so 700.0 becomes "700" and 86400000
// becomes "8.64e+07". The reader's log line writes that same number out in full, which is why one
// row holds both forms.
std::string shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
// The quotes keep an empty text, shown as two quote marks, apart from no text at all.
std::string shown(const std::optional<std::string>& v) { return v ? "\"" + *v + "\"" : "nothing"; }
std::string shown(bool v) { return v ? "on" : "off"; }

// Getters as the templates call them, each giving its result as text.
using Get = std::function<std::string(const ad_params&)>;
// Built-in 700, range 0 to 1e9. A missing or unreadable number gives the 700 again, so in a
// present file only the warning tells a fallback from a value read.
Get animTime = [](const ad_params& p) { return shown(p.number("animTime", 700, 0, 1e9)); };
// The built-in name counts only when there is no usable file. A present file without the key, or
// with a value that is no text, gives nothing, and the caller is expected to show the grey
// placeholder.
Get logo = [](const ad_params& p) { return shown(p.picture("logo", "logo.png")); };
// Like a picture, a text has no fallback once a file is present: leaving out the address gives
// nothing, not the built-in address.
Get weburl = [](const ad_params& p) { return shown(p.text("weburl", "https://shop.example/")); };
// The built-in value is on, so the rows can show that a present file without the key turns the
// flag off, and does so without a log line.
Get webavailable = [](const ad_params& p) { return shown(p.flag("webavailable", true)); };
// Asks whether the value is exactly the text "false". JSON false is not that text and gives off,
// with no warning, whereas flag() does warn about a JSON true.
Get bgrotate = [](const ad_params& p) { return shown(p.isText("bgrotate", "false")); };
// The built-in 0.25 differs from both ends of the range, so clamping can be told from falling
// back: the number 3 must give 1, the nearer end, and not 0.25.
Get offset = [](const ad_params& p) { return shown(p.number("offset", 0.25, -1, 1)); };
// The last argument ties the count to the picture keys card1, card2 and so on. With five of them
// named, 99 gives 5 although the range goes to 15; with one named, 8 gives 3, because the lower
// end wins over the number of pictures. The cast selects the double overload of shown, as an
// integer would fit double and bool equally well and not compile.
Get cards = [](const ad_params& p) { return shown(double(p.count("cards", 5, count_range{3, 15}, "card"))); };
// Without a key prefix only the range limits the count: 1e9 gives 15 and -4 gives 2. A number that
// is not whole is not rounded: 2.5 gives the built-in 5.
Get objects = [](const ad_params& p) { return shown(double(p.count("objects", 5, count_range{2, 15}))); };
// The caller passes no range. The rows below fix it at 0 to 86400000 ms, which is 24 x 60 x 60 x
// 1000, one day; values outside go to the nearer end and not to the built-in 4000.
Get changeTime = [](const ad_params& p) { return shown(p.durationMs("changeTime", 4000)); };

// Wraps the pairs in the "values" member, so {{"animTime", 300}} becomes
// {"values":{"animTime":300}}. Rows that need a top-level key or a malformed document write their
// JSON by hand.
std::string settings(const nlohmann::json& values) { return nlohmann::json{{"values", values}}.dump(); }

// Every row builds its own package, reads it as one kind of parameter file, calls one getter and
// compares three things: whether the file counted as present, the value, and the reader's log
// lines.
TEST_F(AdParams, ParameterFilesAsATable) {
  // The common start of the expected warnings; a row adds the quoted key and the reason.
  const std::string w = std::string("WARNING: ad parameter ") + kTemplate + " ";
  // The keys run from card1 to card5 without a gap, because the count stops at the first number
  // missing.
  const nlohmann::json fivePictures = {
      {"card1", "c1.png"}, {"card2", "c2.png"}, {"card3", "c3.png"}, {"card4", "c4.png"}, {"card5", "c5.png"}};
  struct Row {
    const char* what;
    // Selects the file name and the place of the keys together: settings.json under "values",
    // parameters.json under "values", or parameters.json at its top level. The reader does not
    // fall back from one to another: with only settings.json in the package, both kinds that read
    // parameters.json find nothing.
    param_file file;
    std::vector<testkit::ZipEntry> entries;
    Get get;
    // The getter's result as shown() writes it, so a text or picture name carries its quotes here.
    std::string want;
    std::string wantLine;  // the reader's one line, or empty: none
    // False also for a file that is in the package but cannot be used, such as one that is empty,
    // is invalid JSON or lacks the "values" object. The getters then give the built-in values
    // without a warning for each key.
    bool present;
  };
  // Takes the base by value, so fivePictures stays as it is for the other rows. A key in both
  // objects takes its value from the second.
  auto with = [](nlohmann::json base, const nlohmann::json& more) {
    base.update(more);
    return base;
  };
  // Value and log line belong together in these rows. The text "7e2" gives 700, the same as the
  // built-in value, and only the empty line shows that it was read; "70x" gives 700 too, but with
  // a warning. When adding a row, choose a value unlike the built-in one where possible, and keep
  // the log text exact, as it is compared in full.
  const std::vector<Row> rows = {
      // No file, or one that is not usable: the built-in values, every one of them.
      {"no file", param_file::settingsValues, {}, animTime, "700", "", false},
      {"no file: flag", param_file::settingsValues, {}, webavailable, "on", "", false},
      {"no file: picture", param_file::settingsValues, {}, logo, "\"logo.png\"", "", false},
      {"no file: text", param_file::settingsValues, {}, weburl, "\"https://shop.example/\"", "", false},
      {"no file: count", param_file::settingsValues, {}, cards, "5", "", false},
      {"empty file", param_file::settingsValues, {{"settings.json", ""}}, animTime, "700", "", false},
      {"no values",
       param_file::settingsValues,
       {{"settings.json", R"({"animTime": 5})"}},
       animTime,
       "700",
       "NOTE: ad parameters: " + std::string(kTemplate) +
           ": settings.json has no \"values\" object, using the built-in values",
       false},
      {"values not an object",
       param_file::settingsValues,
       {{"settings.json", R"({"values": [1]})"}},
       logo,
       "\"logo.png\"",
       "NOTE: ad parameters: " + std::string(kTemplate) +
           ": settings.json has no \"values\" object, using the built-in values",
       false},
      {"invalid JSON",
       param_file::settingsValues,
       {{"settings.json", R"({"values": {"animTime": 5)"}},
       animTime,
       "700",
       "",
       false},
      {"a number past the double range makes the document invalid",
       param_file::settingsValues,
       {{"settings.json", R"({"values": {"animTime": 1e400}})"}},
       animTime,
       "700",
       "",
       false},

      // A present file replaces every default: no merging.
      {"present file without the key: number",
       param_file::settingsValues,
       {{"settings.json", settings({{"bg", "b.jpg"}})}},
       animTime,
       "700",
       w + "\"animTime\" unset, using 700",
       true},
      {"present file without the key: picture",
       param_file::settingsValues,
       {{"settings.json", settings({{"bg", "b.jpg"}})}},
       logo,
       "nothing",
       w + "\"logo\" unset, grey placeholder",
       true},
      {"present file without the key: flag",
       param_file::settingsValues,
       {{"settings.json", settings({{"bg", "b.jpg"}})}},
       webavailable,
       "off",
       "",
       true},
      {"present file without the key: text",
       param_file::settingsValues,
       {{"settings.json", settings({{"bg", "b.jpg"}})}},
       weburl,
       "nothing",
       w + "\"weburl\" unset, nothing used",
       true},
      {"present file without the key: count",
       param_file::settingsValues,
       {{"settings.json", settings(fivePictures)}},
       cards,
       "5",
       w + "\"cards\" unset, using 5",
       true},
      {"present picture",
       param_file::settingsValues,
       {{"settings.json", settings({{"logo", "brand.png"}})}},
       logo,
       "\"brand.png\"",
       "",
       true},
      {"picture not a text",
       param_file::settingsValues,
       {{"settings.json", settings({{"logo", 3}})}},
       logo,
       "nothing",
       w + "\"logo\" is 3, not a picture name: grey placeholder",
       true},
      {"text not a text",
       param_file::settingsValues,
       {{"settings.json", settings({{"weburl", true}})}},
       weburl,
       "nothing",
       w + "\"weburl\" is true, not a text: nothing used",
       true},

      // Numbers: JSON numbers and texts that are wholly a decimal number, finite.
      {"numeric text",
       param_file::settingsValues,
       {{"settings.json", settings({{"animTime", "650"}})}},
       animTime,
       "650",
       "",
       true},
      {"numeric text with an exponent",
       param_file::settingsValues,
       {{"settings.json", settings({{"animTime", "7e2"}})}},
       animTime,
       "700",
       "",
       true},
      {"negative numeric text",
       param_file::settingsValues,
       {{"settings.json", settings({{"offset", "-0.5"}})}},
       offset,
       "-0.5",
       "",
       true},
      {"text with a trailing word",
       param_file::settingsValues,
       {{"settings.json", settings({{"animTime", "70x"}})}},
       animTime,
       "700",
       w + "\"animTime\" is \"70x\", not a number: using 700",
       true},
      {"text with a space",
       param_file::settingsValues,
       {{"settings.json", settings({{"animTime", " 650"}})}},
       animTime,
       "700",
       w + "\"animTime\" is \" 650\", not a number: using 700",
       true},
      {"empty text",
       param_file::settingsValues,
       {{"settings.json", settings({{"animTime", ""}})}},
       animTime,
       "700",
       w + "\"animTime\" is \"\", not a number: using 700",
       true},
      {"text infinity",
       param_file::settingsValues,
       {{"settings.json", settings({{"animTime", "inf"}})}},
       animTime,
       "700",
       w + "\"animTime\" is \"inf\", not a number: using 700",
       true},
      {"text not a number",
       param_file::settingsValues,
       {{"settings.json", settings({{"animTime", "nan"}})}},
       animTime,
       "700",
       w + "\"animTime\" is \"nan\", not a number: using 700",
       true},
      {"text past the double range",
       param_file::settingsValues,
       {{"settings.json", settings({{"animTime", "1e400"}})}},
       animTime,
       "700",
       w + "\"animTime\" is \"1e400\", not a number: using 700",
       true},
      {"hexadecimal text",
       param_file::settingsValues,
       {{"settings.json", settings({{"animTime", "0x20"}})}},
       animTime,
       "700",
       w + "\"animTime\" is \"0x20\", not a number: using 700",
       true},
      {"JSON true for a number",
       param_file::settingsValues,
       {{"settings.json", settings({{"animTime", true}})}},
       animTime,
       "700",
       w + "\"animTime\" is true, not a number: using 700",
       true},
      {"null for a number",
       param_file::settingsValues,
       {{"settings.json", settings({{"animTime", nullptr}})}},
       animTime,
       "700",
       w + "\"animTime\" is null, not a number: using 700",
       true},
      {"number above its range",
       param_file::settingsValues,
       {{"settings.json", settings({{"offset", 3}})}},
       offset,
       "1",
       w + "\"offset\" 3 out of range, using 1",
       true},

      // Flags: on only for the text "true".
      {"flag \"true\"",
       param_file::settingsValues,
       {{"settings.json", settings({{"webavailable", "true"}})}},
       webavailable,
       "on",
       "",
       true},
      {"flag JSON true",
       param_file::settingsValues,
       {{"settings.json", settings({{"webavailable", true}})}},
       webavailable,
       "off",
       w + "\"webavailable\" is true, not the text \"true\": not set",
       true},
      {"flag 1",
       param_file::settingsValues,
       {{"settings.json", settings({{"webavailable", 1}})}},
       webavailable,
       "off",
       w + "\"webavailable\" is 1, not the text \"true\": not set",
       true},
      {"flag \"True\"",
       param_file::settingsValues,
       {{"settings.json", settings({{"webavailable", "True"}})}},
       webavailable,
       "off",
       "",
       true},
      {"flag \"false\"",
       param_file::settingsValues,
       {{"settings.json", settings({{"webavailable", "false"}})}},
       webavailable,
       "off",
       "",
       true},
      {"\"false\" flag set",
       param_file::settingsValues,
       {{"settings.json", settings({{"bgrotate", "false"}})}},
       bgrotate,
       "on",
       "",
       true},
      {"\"false\" flag as JSON false",
       param_file::settingsValues,
       {{"settings.json", settings({{"bgrotate", false}})}},
       bgrotate,
       "off",
       "",
       true},

      // Counts: whole numbers, within their range and the pictures the file names.
      {"count above the pictures named",
       param_file::settingsValues,
       {{"settings.json", settings(with(fivePictures, {{"cards", 99}}))}},
       cards,
       "5",
       w + "\"cards\" 99 out of range, using 5",
       true},
      {"count within the pictures named",
       param_file::settingsValues,
       {{"settings.json", settings(with(fivePictures, {{"cards", "4"}}))}},
       cards,
       "4",
       "",
       true},
      {"count below its range",
       param_file::settingsValues,
       {{"settings.json", settings(with(fivePictures, {{"cards", 1}}))}},
       cards,
       "3",
       w + "\"cards\" 1 out of range, using 3",
       true},
      {"count never below its range for missing pictures",
       param_file::settingsValues,
       {{"settings.json", settings({{"cards", 8}, {"card1", "c1.png"}})}},
       cards,
       "3",
       w + "\"cards\" 8 out of range, using 3",
       true},
      {"count above its range",
       param_file::settingsValues,
       {{"settings.json", settings({{"objects", 1e9}})}},
       objects,
       "15",
       w + "\"objects\" 1000000000 out of range, using 15",
       true},
      {"count far past any integer",
       param_file::settingsValues,
       {{"settings.json", settings({{"objects", 1e300}})}},
       objects,
       "15",
       w + "\"objects\" 1e+300 out of range, using 15",
       true},
      {"count negative",
       param_file::settingsValues,
       {{"settings.json", settings({{"objects", -4}})}},
       objects,
       "2",
       w + "\"objects\" -4 out of range, using 2",
       true},
      {"count not whole",
       param_file::settingsValues,
       {{"settings.json", settings({{"objects", 2.5}})}},
       objects,
       "5",
       w + "\"objects\" is 2.5, not a whole number: using 5",
       true},

      // Durations: finite and at least 0.
      {"negative time",
       param_file::settingsValues,
       {{"settings.json", settings({{"changeTime", -5}})}},
       changeTime,
       "0",
       w + "\"changeTime\" -5 out of range, using 0",
       true},
      {"time past a day",
       param_file::settingsValues,
       {{"settings.json", settings({{"changeTime", 1e12}})}},
       changeTime,
       "8.64e+07",
       w + "\"changeTime\" 1e+12 out of range, using 86400000",
       true},
      {"time as text",
       param_file::settingsValues,
       {{"settings.json", settings({{"changeTime", "250"}})}},
       changeTime,
       "250",
       "",
       true},
      {"time zero",
       param_file::settingsValues,
       {{"settings.json", settings({{"changeTime", 0}})}},
       changeTime,
       "0",
       "",
       true},

      // Which file and member each kind reads.
      {"parameters.json with values",
       param_file::parametersValues,
       {{"parameters.json", settings({{"animTime", 300}})}, {"settings.json", settings({{"animTime", 900}})}},
       animTime,
       "300",
       "",
       true},
      {"parameters.json with values ignores settings.json",
       param_file::parametersValues,
       {{"settings.json", settings({{"animTime", 900}})}},
       animTime,
       "700",
       "",
       false},
      {"parameters.json top level",
       param_file::parametersTop,
       {{"parameters.json", R"({"animTime": 300})"}},
       animTime,
       "300",
       "",
       true},
      {"parameters.json top level takes no values member",
       param_file::parametersTop,
       {{"parameters.json", settings({{"animTime", 300}})}},
       animTime,
       "700",
       w + "\"animTime\" unset, using 700",
       true},
      {"parameters.json top level not an object",
       param_file::parametersTop,
       {{"parameters.json", "[1, 2]"}},
       animTime,
       "700",
       "NOTE: ad parameters: " + std::string(kTemplate) +
           ": parameters.json is not an object, using the built-in values",
       false},
      {"settings.json with values read for parameters.json top level",
       param_file::parametersTop,
       {{"settings.json", R"({"animTime": 300})"}},
       animTime,
       "700",
       "",
       false},
  };
  for (const Row& r : rows) {
    // Cleared before the read, so that notes from reading and warnings from the getter are both
    // collected for this row alone.
    clearLog();
    const ad_params p = readFrom(r.entries, r.file);
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it; the row's
    // name in the message tells them apart.
    EXPECT_EQ(p.present(), r.present) << r.what;
    // The getter has to run before the lines are collected, since the warnings about a value are
    // logged by the getter and not by the read.
    EXPECT_EQ(r.get(p), r.want) << r.what;
    const std::vector<std::string> lines = readerLines();
    if (r.wantLine.empty()) {
      EXPECT_TRUE(lines.empty()) << r.what << ": " << (lines.empty() ? "" : lines.front());
    } else {
      // The whole list is compared, so a warning logged twice fails as well.
      EXPECT_EQ(lines, std::vector<std::string>{r.wantLine}) << r.what;
    }
  }
}

// raw() gives a pointer to the JSON value of any type, here an object, or null for a key that is
// not there. pictureKeys counts the numbered keys that follow a prefix.
TEST_F(AdParams, TheRawValueAndThePictureKeysOfAPresentFile) {
  const ad_params p =
      readFrom({{"settings.json",
                 settings({{"obj_1", "a.png"}, {"obj_2", "b.png"}, {"obj_4", "d.png"}, {"direction", {{"x", 1}}}})}},
               param_file::settingsValues);
  ASSERT_TRUE(p.present());
  // An ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(p.raw("direction"), nullptr);
  EXPECT_EQ(*p.raw("direction"), (nlohmann::json{{"x", 1}}));
  EXPECT_EQ(p.raw("missing"), nullptr);
  EXPECT_EQ(p.pictureKeys("obj_", 15), 2) << "consecutive from 1: obj_4 after a gap does not count";
  // Both obj_1 and obj_2 are there, so the result 1 can only come from the limit.
  EXPECT_EQ(p.pictureKeys("obj_", 1), 1) << "never past the limit";
  EXPECT_EQ(p.pictureKeys("card", 15), 0);

  // The package opens but holds only a picture. Without a parameter file the raw value is null and
  // the key count 0, so callers need no check of present() first.
  const ad_params none = readFrom({}, param_file::settingsValues);
  EXPECT_EQ(none.raw("direction"), nullptr);
  EXPECT_EQ(none.pictureKeys("obj_", 15), 0);
}

TEST_F(AdParams, ReadingWithoutAnOpenPackageUsesTheBuiltInValues) {
  // The app's own files of those names must never become an ad's parameters.
  writeDocument("settings.json", settings({{"animTime", 5}}));
  // The three decoys hold 5, 6 and 7, all unlike the built-in 700, so a wrong result also tells
  // which file was read by mistake.
  writeResource("settings.json", settings({{"animTime", 6}}));
  writeDocument("parameters.json", R"({"animTime": 7})");
  // All three kinds are tried, as each looks for its keys in a different file or member.
  for (param_file file : {param_file::settingsValues, param_file::parametersValues, param_file::parametersTop}) {
    clearLog();
    // Calls read directly, because readFrom would open a package first.
    const ad_params p = ad_params::read(kTemplate, file);
    EXPECT_FALSE(p.present());
    EXPECT_EQ(p.number("animTime", 700, 0, 1e9), 700);
    EXPECT_TRUE(logged(std::string("ERROR: ad parameters read without an open package: ") + kTemplate));
  }
}

// A line end is placed in each part of the message that comes from outside: the template name, the
// value and the key.
TEST_F(AdParams, NamesInLogLinesArePrintable) {
  const ad_params p =
      readFrom({{"settings.json", settings({{"speed", "1\n2"}})}}, param_file::settingsValues, "ads/x\ny");
  // Clearing after the read leaves only what the two getter calls log.
  clearLog();
  EXPECT_EQ(p.number("speed", 3, 0, 10), 3);
  EXPECT_EQ(p.number("a\nb", 3, 0, 10), 3);
  // The doubled backslash stands for the two characters backslash and n, the escaped form the log
  // must show in place of a real line end.
  EXPECT_TRUE(logged("WARNING: ad parameter ads/x\\ny \"speed\" is \"1\\n2\", not a number: using 3"));
  EXPECT_TRUE(logged("WARNING: ad parameter ads/x\\ny \"a\\nb\" unset, using 3"));
  // Goes through the complete log and not just the two lines above, so an unescaped copy in some
  // other line would fail too.
  for (const std::string& l : logLines()) EXPECT_EQ(l.find('\n'), std::string::npos) << l;
}

TEST_F(AdParams, AnUnsetPictureIsTheGreyPlaceholderAndASetOneThePackagesPicture) {
  // Plain red, far from the grey of the placeholder, so a single pixel is enough to tell the two
  // apart.
  const std::string red = testkit::encodePng(testkit::Pixels::solid(100, 100, 255, 0, 0));
  auto package = host::platform().zip->open(testkit::makeZip({{"brand.png", red}}));
  ASSERT_NE(package, nullptr);
  // Declared outside the block because both pictures are drawn after the scope of the package has
  // ended.
  std::shared_ptr<quad> grey, brand;
  {
    ZipfileScope open(*package);
    // The empty optional is what picture() returns for an unset key, so this follows the path a
    // template takes.
    grey = adkit::parameterPicture(std::nullopt);
    brand = adkit::parameterPicture(std::string("brand.png"));
  }
  // The placeholder has no picture to take a size from and fills the screen; the set picture keeps
  // its own 100 x 100.
  EXPECT_EQ(grey->size.width, screenWidth);
  EXPECT_EQ(grey->size.height, screenHeight);
  EXPECT_EQ(brand->size.width, 100);
  auto root = object::create("root");
  root->add(grey);
  // Added after the grey one so that it is drawn over it; in the other order the full-screen
  // placeholder would cover the red square.
  root->add(brand);
  openScene(root);
  frame();
  // Near the corner, outside the red square, so only the placeholder shows. All three channels
  // must agree within 2 for it to be a neutral grey.
  const auto g = pixel(20, 20);
  EXPECT_NEAR(g[0], 77, 2);
  EXPECT_NEAR(g[1], 77, 2);
  EXPECT_NEAR(g[2], 77, 2);
  // A point inside the red square. The limits leave some room for rounding in drawing and reading
  // back, yet exclude the grey beneath.
  const auto r = pixel(240, 427);
  EXPECT_GT(r[0], 240);
  EXPECT_LT(r[1], 15);
}

}  // namespace
}  // namespace zt

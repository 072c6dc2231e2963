// Ad names from records: only 32 hexadecimal digits, lower-cased, name a package file or a
// template; anything else is refused with one log line, so a record can neither name a file
// outside its package nor a template by a case the registry does not hold.
#include <nlohmann/json.hpp>

#include "framework/adkit/ad_names.h"
#include "tests/testkit/fixtures.h"

namespace zt::adkit {
namespace {

// kLower and kUpper are the same 32 digits in two cases, so a result equal to kLower proves the
// lower-casing. kOther is a second valid name, which lets a row tell the template's digits from
// the package's.
constexpr const char* kLower = "d5e49f8a20db49883ede0bc1016cffdd";
constexpr const char* kUpper = "D5E49F8A20DB49883EDE0BC1016CFFDD";
constexpr const char* kOther = "0123456789abcdef0123456789abcdef";

class AdNamesFromRecords : public testkit::FrameworkTest {};

// Each row runs one record through adNamesOf and checks either all three names with an empty log,
// or a refusal with its exact line.
TEST_F(AdNamesFromRecords, OnlyThirtyTwoHexDigitsNameAPackageOrATemplate) {
  struct Case {
    const char* what;
    nlohmann::json record;
    // An empty optional means the record must be refused; only then is the line below compared.
    std::optional<AdNames> want;
    std::string line;  // the one line a refusal logs
  };
  const std::string lowerZip = std::string(kLower) + ".zip";
  const std::string lowerPath = std::string("ads/") + kLower;
  // Without a usable codebase entry the template path falls back to the record's own md5.
  const AdNames own{kLower, lowerZip, lowerPath};
  // A codebase md5 changes the template path alone: md5 and package file still come from the
  // record's own md5.
  const AdNames other{kLower, lowerZip, std::string("ads/") + kOther};
  const Case cases[] = {
      {"lower case", {{"md5", kLower}}, own, ""},
      {"upper case is lower-cased", {{"md5", kUpper}}, own, ""},
      {"a path",
       {{"md5", "../../settings"}},
       std::nullopt,
       R"(ERROR: ad record refused: md5 "../../settings" is not 32 hexadecimal digits)"},
      {"31 digits",
       {{"md5", std::string(kLower).substr(1)}},
       std::nullopt,
       "ERROR: ad record refused: md5 \"" + std::string(kLower).substr(1) + "\" is not 32 hexadecimal digits"},
      {"33 digits",
       {{"md5", std::string(kLower) + "0"}},
       std::nullopt,
       "ERROR: ad record refused: md5 \"" + std::string(kLower) + "0\" is not 32 hexadecimal digits"},
      {"not hex",
       {{"md5", std::string(32, 'g')}},
       std::nullopt,
       "ERROR: ad record refused: md5 \"" + std::string(32, 'g') + "\" is not 32 hexadecimal digits"},
      {"a number", {{"md5", 5}}, std::nullopt, R"(ERROR: ad record refused: md5 "5" is not 32 hexadecimal digits)"},
      {"missing", {{"name", "shop"}}, std::nullopt, R"(ERROR: ad record refused: md5 "" is not 32 hexadecimal digits)"},
      {"not an object", nlohmann::json::array({kLower}), std::nullopt,
       R"(ERROR: ad record refused: md5 "" is not 32 hexadecimal digits)"},
      {"a line end",
       {{"md5", "a\nERROR: forged"}},
       std::nullopt,
       R"(ERROR: ad record refused: md5 "a\nERROR: forged" is not 32 hexadecimal digits)"},
      {"codebase names the template", {{"md5", kLower}, {"codebase", {{{"md5", kOther}}}}}, other, ""},
      {"an upper-case codebase still finds its template",
       {{"md5", kLower}, {"codebase", {{{"md5", "0123456789ABCDEF0123456789ABCDEF"}}}}},
       other,
       ""},
      {"only the first codebase entry counts",
       {{"md5", kLower}, {"codebase", {{{"md5", kOther}}, {{"md5", kUpper}}}}},
       other,
       ""},
      {"empty codebase", {{"md5", kLower}, {"codebase", nlohmann::json::array()}}, own, ""},
      {"codebase entry without md5", {{"md5", kLower}, {"codebase", {nlohmann::json::object()}}}, own, ""},
      {"codebase md5 not a text", {{"md5", kLower}, {"codebase", {{{"md5", 7}}}}}, own, ""},
      {"codebase not an array", {{"md5", kLower}, {"codebase", "str"}}, own, ""},
      {"codebase md5 not 32 hex",
       {{"md5", kLower}, {"codebase", {{{"md5", "x"}}}}},
       std::nullopt,
       R"(ERROR: ad record refused: codebase md5 "x" is not 32 hexadecimal digits)"},
      {"codebase md5 a path",
       {{"md5", kLower}, {"codebase", {{{"md5", "../magazine/magazine"}}}}},
       std::nullopt,
       R"(ERROR: ad record refused: codebase md5 "../magazine/magazine" is not 32 hexadecimal digits)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is compared whole for each row, so lines of the row before must be gone.
    clearLog();
    std::optional<AdNames> got = adNamesOf(c.record);
    // This has to be an ASSERT: the branch below dereferences both optionals, which is valid only
    // when they agree.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(got->md5, c.want->md5);
      EXPECT_EQ(got->packageFile, c.want->packageFile);
      EXPECT_EQ(got->templatePath, c.want->templatePath);
      EXPECT_TRUE(logLines().empty());
    } else {
      // Comparing the whole list also catches a second line. For the md5 holding a line end, the
      // expected text has a backslash and an n, so the forged "ERROR:" cannot start a line of its
      // own.
      EXPECT_EQ(logLines(), std::vector<std::string>{c.line});
    }
  }
}

TEST(AdNames, TemplatePathsAreLowerCaseOnly) {
  EXPECT_TRUE(isAdTemplatePath(std::string("ads/") + kLower));
  // Each path breaks the form in one way: upper-case digits, 31 digits, an upper-case prefix, no
  // prefix, and a step up between prefix and digits.
  for (std::string path : {std::string("ads/") + kUpper, std::string("ads/") + std::string(kLower).substr(1),
                           std::string("ADS/") + kLower, std::string(kLower), std::string("ads/../") + kLower})
    EXPECT_FALSE(isAdTemplatePath(path)) << path;
  // Unlike isAdTemplatePath, adDigest accepts upper case and returns it lower-cased.
  EXPECT_EQ(adDigest(kUpper), kLower);
  // One trailing space makes 33 characters, and the text is refused rather than trimmed.
  EXPECT_FALSE(adDigest(std::string(kLower) + " "));
}

}  // namespace
}  // namespace zt::adkit

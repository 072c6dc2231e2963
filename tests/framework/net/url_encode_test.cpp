// The form encoding of request bodies and the picture cache name rule.
#include "framework/net/url_encode.h"

#include <gtest/gtest.h>

#include "framework/net/loader_support.h"

namespace zt {
namespace {

// Checks three text rules with tables of inputs and expected outputs: encoding one form value,
// joining a form into a request body, and reducing an address to a file name. A missing value
// encodes to nullopt, which differs from an empty text, and the joined body leaves out such an
// item together with its key and separator.
TEST(UrlEncode, EncodesTextsAndNumbersByTheFormRules) {
  struct Case {
    form_value value;
    std::optional<std::string> encoded;
  };
  // Escapes work on bytes, so ä gives two of them. The large double must come out as plain digits,
  // without exponent or fraction.
  const Case cases[] = {
      {"a b", "a+b"},
      {"\n", "%0D%0A"},
      {"\r\n", "%0D%0D%0A"},   // every line feed gains a carriage return, even one already there
      {"\xC3\xA4", "%C3%A4"},  // ä in UTF-8
      {"-_.~", "-_.~"},
      {"AZaz09", "AZaz09"},
      {"a+b&c=d/e?%", "a%2Bb%26c%3Dd%2Fe%3F%25"},
      {std::string("x\0y", 3), "x%00y"},
      {"", ""},
      {-1, "-1"},
      {0.5, "0.5"},
      {1458640000000.0, "1458640000000"},
      {std::nullopt, std::nullopt},
      {std::optional<std::string>{}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(url_encode(c.value), c.encoded) << c.encoded.value_or("(missing)");
  EXPECT_EQ(url_encode("a b"), "a+b");
  EXPECT_EQ(url_encode(3), "3");
}

TEST(UrlEncode, EncodeToHeaderJoinsItemsAndLeavesMissingValuesOut) {
  struct Case {
    const char* what;
    form_table body;
    std::string encoded;
  };
  // Every level of nesting adds its key in brackets: d inside c inside a becomes a[c][d].
  const Case cases[] = {
      {"empty", {}, ""},
      {"a text and a negative number", {{"refer", "x y"}, {"count", -1}}, "refer=x+y&count=-1"},
      {"missing value left out",
       {{"refer", "zantre_airport"}, {"deviceID", std::nullopt}, {"hash", "add"}},
       "refer=zantre_airport&hash=add"},
      {"only missing values", {{"deviceID", std::nullopt}}, ""},
      {"keys go unchanged", {{"a b", "c d"}}, "a b=c+d"},
      {"nested tables by key prefix",
       {{"a", form_table{{"b", 1}, {"c", form_table{{"d", "e f"}}}}}, {"g", "h"}},
       "a[b]=1&a[c][d]=e+f&g=h"},
  };
  for (const Case& c : cases) EXPECT_EQ(encodeToHeader(c.body), c.encoded) << c.what;
}

TEST(UrlEncode, PictureNamesDropEveryHttpSchemeAndSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://host:81/a/b.png", "host:81ab.png"},
      {"https://host/x.png", "https:hostx.png"},  // only "http://" is removed
      {"http://a/http://b/c.png", "abc.png"},
      {"hthttp://tp://x", "http:x"},  // one pass: the joined text is not searched again
      {"http://", ""},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(addressFileName(url), name) << url;
}

}  // namespace
}  // namespace zt

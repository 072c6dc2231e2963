// The feed store's pure rules as tables: the offline popup's age line, the timestamps it
// accepts, when an ad's publication has ended (in the device's local time) and which
// subscription answers count as accepted.
#include "magazine/shell/feed_rules.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/local_time.h"

namespace zt {
namespace {

const TextTable& englishAgeTexts() {
  static const TextTableRef table = makeTextTable("eng");
  return *table;
}

TEST(FeedRules, TheAgeLineCountsUpToTheNextWholeUnitInPluralWords) {
  const TextTable& texts = englishAgeTexts();
  constexpr double now = 1798535100000;
  struct Case {
    double ageMs;
    const char* line;
  };
  const Case cases[] = {
      {0, "1 seconds old!"},
      {999, "1 seconds old!"},
      {-5000, "1 seconds old!"},  // a clock behind the backend's
      {1000, "1 seconds old!"},
      {1001, "2 seconds old!"},
      {59001, "60 seconds old!"},
      {60000, "1 minutes old!"},
      {60001, "2 minutes old!"},
      {3599999, "60 minutes old!"},
      {3600000, "1 hours old!"},
      {3.5 * 3600000, "4 hours old!"},
      {86399999, "24 hours old!"},
      {86400000, "1 days old!"},
      {10.2 * 86400000, "11 days old!"},
  };
  for (const Case& c : cases) EXPECT_EQ(contentAgeLine(texts, now - c.ageMs, now), c.line) << c.ageMs;
  // The local words, plural also for one.
  const TextTableRef local = makeTextTable("ees");
  EXPECT_EQ(contentAgeLine(*local, now - 999, now), "1 sekundit vana!");
  EXPECT_EQ(contentAgeLine(*local, now - 3.5 * 3600000, now), "4 tundi vana!");
  EXPECT_EQ(contentAgeLine(*local, now - 86400000, now), "1 p\u00e4eva vana!");
}

TEST(FeedRules, OnlyANumberOrNumericTextGivesAnAgeLine) {
  const TextTable& texts = englishAgeTexts();
  constexpr double now = 1798535100000;
  struct Case {
    const char* feed;
    const char* line;  // nullptr: no age line
  };
  const Case cases[] = {
      {R"({"timestamp": 1798535040000})", "1 minutes old!"},
      {R"({"timestamp": "1798535040000"})", "1 minutes old!"},
      {R"({"timestamp": "1798535040000.0"})", "1 minutes old!"},
      {R"({"timestamp": 1.79853504e12})", "1 minutes old!"},
      {R"({})", nullptr},
      {R"({"timestamp": null})", nullptr},
      {R"({"timestamp": "nan"})", nullptr},
      {R"({"timestamp": "NaN"})", nullptr},
      {R"({"timestamp": "inf"})", nullptr},
      {R"({"timestamp": "-infinity"})", nullptr},
      {R"({"timestamp": "1e999"})", nullptr},
      {R"({"timestamp": ""})", nullptr},
      {R"({"timestamp": " 1798535040000"})", nullptr},
      {R"({"timestamp": "1798535040000ms"})", nullptr},
      {R"({"timestamp": "yesterday"})", nullptr},
      {R"({"timestamp": true})", nullptr},
      {R"({"timestamp": [1798535040000]})", nullptr},
      {R"({"timestamp": {"ms": 1}})", nullptr},
      {R"([1, 2])", nullptr},
      {R"(null)", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> line = departuresAgeLine(texts, nlohmann::json::parse(c.feed), now);
    if (c.line) {
      EXPECT_EQ(line.value_or("(none)"), c.line) << c.feed;
    } else {
      EXPECT_FALSE(line.has_value()) << c.feed << " gave " << line.value_or("");
    }
  }
}

// `epochMs` as "Y-M-D h:m:s" in the process's local time.
std::string localText(double epochMs) {
  const std::tm t = host::localTime(epochMs);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  return buf;
}

TEST(FeedRules, APublicationEndIsReadAsLocalTimeAndNeedsItsZoneLetters) {
  // A zone east of UTC, so UTC and local readings differ by hours.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "EET-2EEST,M3.5.0/3,M10.5.0/4", 1);
  tzset();
  const double now = 1798535100000;  // 2026-12-29 09:05:00 UTC, 11:05 in the zone
  struct Case {
    std::string publishedTo;
    bool expired;  // at `now`
  };
  const Case cases[] = {
      {localText(now - 1000) + " EET", true},
      {localText(now - 1000) + " UTC", true},  // the letters are not read
      {localText(now + 1000) + " EET", false},
      {localText(now) + " EET", false},  // ended only once passed
      {"2026-12-29 10:05:00 EET", true},
      {"2026-12-29 12:05:00 EET", false},
      {"2020-1-2 3:04:05 X", true},     // one digit is a number too
      {"2001-01-01 00:00:00", false},   // without zone letters: never
      {"2001-01-01 00:00:00 ", false},  // a blank is no zone
      {"2001-01-01 00:00:00 +02", false},
      {"2001-01-01T00:00:00 EET", false},
      {"2001/01/01 00:00:00 EET", false},
      {"2001-01-01 00:00 EET", false},
      {"2001-01-01 00:00:00 EET x", false},
      {"9999999999-01-01 00:00:00 EET", false},  // past the calendar's numbers
      {"", false},
  };
  for (const Case& c : cases) {
    const std::optional<double> end = publicationEndMs(c.publishedTo);
    EXPECT_EQ(end.has_value() && now > *end, c.expired) << '"' << c.publishedTo << '"';
  }
  EXPECT_EQ(publicationEndMs("2026-12-29 11:05:00 EET").value_or(0), now);
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(FeedRules, ASubscriptionAnswerCountsOnlyWith2xxAndNoError) {
  struct Case {
    long status;
    const char* answer;  // nullptr: nothing decoded
    bool accepted;
  };
  const Case cases[] = {
      {200, R"({"status":"ok"})", true},
      {201, "{}", true},
      {299, R"({"status":"ok"})", true},
      {200, R"({"status":"error","error":"no deviceID"})", false},  // the backend's refusal
      {200, R"({"error":null})", false},                            // an error member of any value
      {500, R"({"error":"internal server error"})", false},
      {500, R"({"status":"ok"})", false},
      {199, R"({"status":"ok"})", false},
      {300, R"({"status":"ok"})", false},
      {0, R"({"status":"ok"})", false},  // no status: the exchange never answered
      {204, nullptr, false},
      {200, "[]", false},
      {200, R"("ok")", false},
  };
  for (const Case& c : cases) {
    const nlohmann::json answer = c.answer ? nlohmann::json::parse(c.answer) : nlohmann::json();
    EXPECT_EQ(subscriptionAccepted(c.status, c.answer ? &answer : nullptr), c.accepted)
        << c.status << " " << (c.answer ? c.answer : "nothing");
  }
}

}  // namespace
}  // namespace zt

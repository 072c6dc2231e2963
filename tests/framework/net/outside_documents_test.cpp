// What the loaders take from outside, from a loopback server: every JSON loader refuses a
// document nested deeper than kMaxJsonDepth as it refuses one that does not decode (its own
// callbacks and log line, the stored feed left as it was) and takes one at the limit, which
// then copies, compares, dumps and prints; and every loader fails a body one byte past its
// own cap, through its usual failure path, while one at the cap comes through.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

#include "framework/core/json_util.h"
#include "framework/net/http_post.h"
#include "framework/net/http_post2.h"
#include "framework/net/loader_support.h"
#include "framework/net/url_image_2.h"
#include "framework/net/url_json_2.h"
#include "framework/net/url_json_2_backup.h"
#include "framework/net/url_zip_object_2.h"
#include "tests/framework/net/loader_fixture.h"
#include "tests/testkit/deep_json.h"
#include "tests/testkit/net/test_server.h"

namespace zt {
namespace {

using testkit::Reply;
using testkit::TestServer;

const std::string kStoredFeed = "{\"departures\": [1, 2, 3]}";
const char* const kFeedName = "feed.json";

// A JSON loader: starts it on `url`; `got` runs once with what it delivered (nullptr for
// nothing or an error callback).
struct JsonSource {
  const char* name;
  std::function<std::shared_ptr<object>(const std::string& url, std::function<void(std::shared_ptr<const json>)> got)>
      start;
  size_t capBytes;         // the longest body it takes
  bool storesFeed;         // writes the body to kFeedName
  const char* failedLine;  // its log line for a failure, if it has one
};

const std::vector<JsonSource>& jsonSources() {
  using got_func = std::function<void(std::shared_ptr<const json>)>;
  static const std::vector<JsonSource> sources = {
      {"url_json_2",
       [](const std::string& url, got_func got) { return url_json_2::create(url, kFeedName, std::move(got)); },
       kJsonBodyBytes, true, nullptr},
      {"url_json_2_backup",
       [](const std::string& url, got_func got) { return url_json_2_backup::create(url, kFeedName, std::move(got)); },
       kJsonBodyBytes, true, "ERROR: could not load url_json_2 for some reason"},
      {"http_post",
       [](const std::string& url, got_func got) {
         return http_post::create(url, {{"a", "b"}}, got, [got] { got(nullptr); });
       },
       kFormAnswerBodyBytes, false, nullptr},
      {"http_post2",
       [](const std::string& url, got_func got) {
         return http_post2::create(url, {{"a", "b"}}, got, [got] { got(nullptr); });
       },
       kFormAnswerBodyBytes, false, "ERROR: could not load http_post for some reason"},
  };
  return sources;
}

class OutsideDocuments : public testkit::LoaderTest {
 protected:
  // Runs `source` on `url` to its callback; the loader is gone afterwards.
  std::shared_ptr<const json> load(const JsonSource& source, const std::string& url) {
    std::shared_ptr<const json> delivered;
    bool called = false;
    root->add(source.start(url, [&](std::shared_ptr<const json> doc) {
      delivered = std::move(doc);
      called = true;
    }));
    EXPECT_TRUE(runUntil([&] { return called; })) << source.name << ": no callback";
    runFor(20);
    for (const auto& child : std::vector<std::shared_ptr<object>>(root->children)) child->removeSelf();
    frame();
    return delivered;
  }
};

TEST_F(OutsideDocuments, EveryJsonLoaderRefusesADocumentNestedPastTheLimitAsOneThatDoesNotDecode) {
  struct Depth {
    const char* what;
    std::string body;
    bool accepted;
  };
  const Depth depths[] = {
      {"100,000 nested arrays", testkit::nestedJson(100000, false), false},
      {"one level past the limit", testkit::nestedJson(jsonv::kMaxJsonDepth + 1, true), false},
      {"at the limit", testkit::nestedJson(jsonv::kMaxJsonDepth, true), true},
      {"one level under the limit", testkit::nestedJson(jsonv::kMaxJsonDepth - 1, true), true},
  };
  TestServer server;
  for (size_t i = 0; i < std::size(depths); ++i) server.reply("/d" + std::to_string(i), Reply{.body = depths[i].body});
  for (const JsonSource& source : jsonSources()) {
    for (size_t i = 0; i < std::size(depths); ++i) {
      const Depth& d = depths[i];
      SCOPED_TRACE(std::string(source.name) + ", " + d.what);
      storeDocument(kFeedName, kStoredFeed);
      clearLog();
      std::shared_ptr<const json> doc = load(source, server.url("/d" + std::to_string(i)));
      EXPECT_EQ(doc != nullptr, d.accepted);
      if (doc) testkit::useEveryWay(*doc);
      if (source.storesFeed) {
        EXPECT_EQ(document(kFeedName), d.accepted ? d.body : kStoredFeed);
      }
      if (source.failedLine) {
        EXPECT_EQ(logged(source.failedLine), !d.accepted);
      }
      EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
    }
  }
}

TEST_F(OutsideDocuments, EveryLoaderFailsABodyPastItsOwnCapAndTakesOneAtIt) {
  // No ceiling from the client: each loader's own cap is what holds.
  host().http().settings.maxBodyBytes = std::numeric_limits<size_t>::max();
  struct Loader {
    const char* name;
    size_t capBytes;
    bool json;  // the body must decode
    // Starts the loader on `url`; `ok` gets whether it delivered.
    std::function<std::shared_ptr<object>(const std::string& url, int n, std::function<void(bool)> ok)> start;
  };
  std::vector<Loader> loaders;
  for (const JsonSource& s : jsonSources()) {
    loaders.push_back({s.name, s.capBytes, true, [&s](const std::string& url, int, std::function<void(bool)> ok) {
                         return s.start(url, [ok](std::shared_ptr<const json> doc) { ok(doc != nullptr); });
                       }});
  }
  loaders.push_back({"url_image_2", kPictureBodyBytes, false, [](const std::string& url, int n, auto ok) {
                       return url_image_2::create(
                           url, [ok](bool, const std::optional<std::string>& name) { ok(name.has_value()); },
                           "pic" + std::to_string(n) + ".png");
                     }});
  loaders.push_back({"url_zip_object_2", kPackageBodyBytes, false, [](const std::string& url, int n, auto ok) {
                       auto failed = std::make_shared<bool>(false);
                       return url_zip_object_2::create(
                           url, [ok, failed] { ok(!*failed); }, {}, [failed] { *failed = true; },
                           "pkg" + std::to_string(n) + ".zip");
                     }});
  int n = 0;
  for (const Loader& loader : loaders) {
    for (const bool over : {false, true}) {
      SCOPED_TRACE(std::string(loader.name) + (over ? ": one byte over its cap" : ": at its cap"));
      const size_t size = loader.capBytes + (over ? 1 : 0);
      std::string body = loader.json ? "\"" + std::string(size - 2, 'a') + "\"" : std::string(size, 'p');
      TestServer server;
      server.reply("/b", Reply{.body = std::move(body)});
      std::optional<bool> delivered;
      clearLog();
      root->add(loader.start(server.url("/b"), n++, [&](bool ok) { delivered = ok; }));
      ASSERT_TRUE(runUntil([&] { return delivered.has_value(); })) << "no callback";
      runFor(20);
      for (const auto& child : std::vector<std::shared_ptr<object>>(root->children)) child->removeSelf();
      frame();
      EXPECT_EQ(*delivered, !over);
      clearDocuments();
    }
  }
}

}  // namespace
}  // namespace zt

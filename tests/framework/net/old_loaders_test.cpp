// The two older variants, available though nothing loads them: http_post2 (status 200,
// decoded in its worker, errorFunc() for every failure, removes itself) and
// url_json_2_backup (status 200, stored from its worker, errorFunc() then completeFunc()).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/net/http_post2.h"
#include "framework/net/url_json_2_backup.h"
#include "tests/framework/net/loader_fixture.h"
#include "tests/testkit/net/test_server.h"

namespace zt {
namespace {

using testkit::Reply;
using testkit::TestServer;
using json = nlohmann::json;

// Runs two loaders against a loopback server, through one good answer and three bad ones (status
// 500, an HTML body, a path given no reply), and compares the exact order of callbacks. Each round
// adds a loader to root, lets its callbacks append to a list and waits until that list is long
// enough. A little more running time then brings out a surplus callback before the list is
// compared. The first test expects the node to leave root by itself, the second expects it to stay
// and removes it by hand.
class OldLoaders : public testkit::LoaderTest {};

TEST_F(OldLoaders, HttpPost2DeliversOnlyAJsonAnswerAt200AndRemovesItself) {
  TestServer server;
  server.reply("/ok", Reply{.body = "{\"added\":true}"});
  server.reply("/500", Reply{.status = 500, .body = "{\"error\":1}"});
  server.reply("/html", Reply{.body = "<html></html>", .contentType = "text/html"});
  struct Case {
    const char* path;
    std::vector<std::string> seen;
    bool logs;
  };
  const Case cases[] = {{"/ok", {"complete(value)"}, false},
                        {"/500", {"error()"}, true},
                        {"/html", {"error()"}, true},
                        {"/missing", {"error()"}, true}};
  for (const Case& c : cases) {
    clearLog();
    std::vector<std::string> seen;
    std::shared_ptr<const json> answer;
    auto post = root->add(http_post2::create(
        server.url(c.path), {{"hash", "add"}, {"flight", form_table{{"id", 7}}}},
        [&](std::shared_ptr<const json> a) {
          answer = a;
          seen.push_back(a ? "complete(value)" : "complete(nothing)");
        },
        [&] { seen.push_back("error()"); }));
    // The nested table flattens into the key flight[id], and its brackets are sent unescaped.
    EXPECT_EQ(post->req, "hash=add&flight[id]=7");
    ASSERT_TRUE(runUntil([&] { return !seen.empty(); })) << c.path;
    // One more frame after the callback, so that a second callback or a removal done at the end of
    // a frame is in the counts below.
    frame();
    EXPECT_EQ(seen, c.seen) << c.path;
    EXPECT_EQ(logged("ERROR: could not load http_post for some reason"), c.logs) << c.path;
    EXPECT_TRUE(root->children.empty()) << c.path << ": removed itself";
    if (answer) {
      EXPECT_EQ(*answer, json({{"added", true}}));
    }
  }
}

TEST_F(OldLoaders, UrlJson2BackupStoresADecodingAnswerAt200AndReportsEveryFailureTwice) {
  TestServer server;
  server.reply("/ok", Reply{.body = "{ \"a\" : 1 }"});
  server.reply("/500", Reply{.status = 500, .body = "{\"error\":1}"});
  server.reply("/html", Reply{.body = "<html></html>", .contentType = "text/html"});
  struct Case {
    const char* path;
    std::vector<std::string> seen;
    std::string stored;
  };
  const std::string before = "{\"stored\":true}";
  // The spaces in the stored text matter: they show that the body is kept byte for byte, since
  // parsing and dumping it again would give {"a":1}.
  const Case cases[] = {{"/ok", {"complete(value)"}, "{ \"a\" : 1 }"},
                        {"/500", {"error()", "complete(nothing)"}, before},
                        {"/html", {"error()", "complete(nothing)"}, before},  // an error page never replaces a feed
                        {"/missing", {"error()", "complete(nothing)"}, before}};
  for (const Case& c : cases) {
    clearLog();
    // Put back in every round, because the /ok round replaces the document and the failures after
    // it must find the earlier text.
    storeDocument("old.json", before);
    std::vector<std::string> seen;
    auto loader = root->add(url_json_2_backup::create(
        server.url(c.path), "old.json",
        [&](std::shared_ptr<const json> d) { seen.push_back(d ? "complete(value)" : "complete(nothing)"); },
        [&] { seen.push_back("error()"); }));
    ASSERT_TRUE(runUntil([&] { return seen.size() >= c.seen.size(); })) << c.path;
    runFor(20);
    EXPECT_EQ(seen, c.seen) << c.path;
    EXPECT_EQ(document("old.json"), c.stored) << c.path;
    // Two expected callbacks mark a failure and one a success, so the list's length also says
    // whether the log line is due.
    EXPECT_EQ(logged("ERROR: could not load url_json_2 for some reason"), c.seen.size() == 2) << c.path;
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
    ASSERT_EQ(root->children.size(), 1u) << "it does not remove itself";
    // Taken out by hand so that the next round again finds exactly one child under root.
    loader->removeSelf();
    frame();
  }
}

}  // namespace
}  // namespace zt

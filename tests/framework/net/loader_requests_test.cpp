// What the loaders send, as the loopback servers record it: the feed GET's exact header
// lines, the application's headers overwriting the caller's, the form post's body and
// headers, and the plain downloads without the application's headers; and what the
// request-based loaders hand back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "framework/core/globals.h"
#include "framework/net/http_post.h"
#include "framework/net/http_post2.h"
#include "framework/net/https_request.h"
#include "framework/net/url_image_2.h"
#include "framework/net/url_json_2.h"
#include "framework/net/url_json_2_backup.h"
#include "framework/net/url_zip_object_2.h"
#include "tests/framework/net/loader_fixture.h"
#include "tests/testkit/net/raw_server.h"
#include "tests/testkit/net/test_server.h"

namespace zt {
namespace {

using testkit::RawServer;
using testkit::Reply;
using testkit::TestServer;
using json = nlohmann::json;

// Checks what the loaders put on the wire and what they hand back. Where exact header lines
// matter, a raw server plays a scripted answer and its recorded text is split by headLines;
// elsewhere the test server gives the method, body and headers already separated. Each test drives
// frames until the callbacks have been counted and only then reads the server's record, since the
// request is sent while those frames run.
class LoaderRequests : public testkit::LoaderTest {};

// Splits the head of a recorded request into its first line, written to requestLine, and a set of
// the header lines. The set makes the comparison independent of their order, but two identical
// lines count as one. The text must contain the empty line that ends the head.
std::set<std::string> headLines(const std::string& raw, std::string* requestLine) {
  std::set<std::string> lines;
  const size_t end = raw.find("\r\n\r\n");
  size_t start = 0;
  bool first = true;
  // The search stops at the last header's own line end. For "GET / HTTP/1.1", "A: b" and the empty
  // line, end is 20; start moves from 0 to 16 and then to 22, which ends the loop.
  while (start < end) {
    size_t eol = raw.find("\r\n", start);
    std::string line = raw.substr(start, eol - start);
    if (first)
      *requestLine = line;
    else
      lines.insert(line);
    first = false;
    start = eol + 2;
  }
  return lines;
}

TEST_F(LoaderRequests, AFeedDownloadSendsExactlyTheseHeaderLines) {
  // The body {"a": 1} is 8 bytes long, matching the announced length.
  RawServer server({RawServer::send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n{\"a\": 1}")});
  int calls = 0;
  root->add(url_json_2::create(server.url("/departures.json"), "departures.json",
                               [&](std::shared_ptr<const json>) { ++calls; }));
  ASSERT_TRUE(runUntil([&] { return calls == 1; }));
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  std::string requestLine;
  std::set<std::string> lines = headLines(requests[0], &requestLine);
  EXPECT_EQ(requestLine, "GET /departures.json HTTP/1.1");
  // Comparing whole sets also rules out additional lines, such as a User-Agent. This GET carries a
  // content type and a length of 0 although it has no body.
  EXPECT_EQ(lines, (std::set<std::string>{"Host: 127.0.0.1:" + std::to_string(server.port()), "Accept: */*",
                                          "Content-Type: application/json", "Content-Length: 0",
                                          "Zantre-Version: 20160322", "Zantre-Os: android"}));
}

TEST_F(LoaderRequests, TheApplicationsHeadersOverwriteTheCallersInAnyLetterCase) {
  // The raw server, because it reads the body of a GET too.
  RawServer server({RawServer::send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody")});
  // Each entry tests one rule: the empty method becomes GET, the first two headers differ from the
  // application's in case or value, the length 99 contradicts the three-byte body, and X-Mine must
  // survive.
  RequestRecord record{
      .method = "",
      .body = "abc",
      .headers = {{"zantre-os", "ios"}, {"Zantre-Version", "1"}, {"CONTENT-LENGTH", "99"}, {"X-Mine", "kept"}}};
  std::optional<std::string> body, error;
  std::optional<std::vector<std::string>> headers;
  int calls = 0;
  auto loader = root->add(https_request::create(
      server.url("/x"),
      [&](const std::optional<std::string>& b, const std::optional<std::vector<std::string>>& h,
          const std::optional<std::string>& e) {
        ++calls;
        body = b, headers = h, error = e;
      },
      record));
  EXPECT_EQ(loader->identifier, "https_request(" + server.url("/x") + ")");
  // The record is already complete at this point, before any frame has run.
  EXPECT_EQ(loader->params.url, server.url("/x")) << "the record is completed";
  EXPECT_EQ(loader->params.method, "GET");
  // A sorted copy, because the order of the lines is not part of the rule. Being a vector and not
  // a set, it would still show a header that had been added twice.
  std::vector<std::string> lines = loader->params.headerLines;
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"Content-Length: 3", "X-Mine: kept", "Zantre-Os: android",
                                             "Zantre-Version: 20160322"}));
  ASSERT_TRUE(runUntil([&] { return calls == 1; }));
  EXPECT_EQ(body, "body");
  ASSERT_TRUE(headers.has_value());
  // The status line is handed back as the first of the header lines.
  EXPECT_EQ(headers->front(), "HTTP/1.1 200 OK");
  EXPECT_EQ(error, std::nullopt);
  EXPECT_FALSE(loader->thread) << "the worker is forgotten once joined";
  auto recorded = server.requests();
  ASSERT_EQ(recorded.size(), 1u);
  std::string requestLine;
  std::set<std::string> sent = headLines(recorded[0], &requestLine);
  EXPECT_EQ(requestLine, "GET /x HTTP/1.1");
  EXPECT_EQ(sent, (std::set<std::string>{"Host: 127.0.0.1:" + std::to_string(server.port()), "Accept: */*",
                                         "Content-Length: 3", "X-Mine: kept", "Zantre-Os: android",
                                         "Zantre-Version: 20160322"}));
  // Seven characters are the four that end the head plus the three of the body.
  EXPECT_EQ(recorded[0].substr(recorded[0].size() - 7), "\r\n\r\nabc") << "a body goes with every method";
}

TEST_F(LoaderRequests, ARequestThatFailsGivesNothingNothingAndTheErrorText) {
  // The values start as "unset", so an empty result shows that the callback really passed nothing
  // and did not merely leave them alone.
  std::optional<std::string> body = "unset", error;
  std::optional<std::vector<std::string>> headers{{"unset"}};
  int calls = 0;
  // Nothing is expected to listen on this port, so the connection fails without any server of the
  // test.
  root->add(
      https_request::create("http://127.0.0.1:" + std::to_string(testkit::closedPort()) + "/",
                            [&](const std::optional<std::string>& b, const std::optional<std::vector<std::string>>& h,
                                const std::optional<std::string>& e) {
                              ++calls;
                              body = b, headers = h, error = e;
                            }));
  ASSERT_TRUE(runUntil([&] { return calls == 1; }));
  EXPECT_EQ(body, std::nullopt);
  EXPECT_EQ(headers, std::nullopt);
  ASSERT_TRUE(error.has_value());
  // Only the presence of a text is required; its wording is left open.
  EXPECT_FALSE(error->empty());
  EXPECT_TRUE(logLines().empty()) << "the request loader logs nothing of its own";
}

TEST_F(LoaderRequests, AFormPostSendsItsEncodedBodyWithTheApplicationsHeaders) {
  TestServer server;
  server.reply("/flightPost.php", Reply{.body = "{\"status\":\"ok\"}"});
  std::shared_ptr<const json> answer;
  int calls = 0, errors = 0;
  auto post = root->add(http_post::create(
      server.url("/flightPost.php"),
      {{"refer", "zantre_airport"}, {"lang", "ees"}, {"deviceID", std::nullopt}, {"note", "a b\nä"}, {"count", -1}},
      [&](std::shared_ptr<const json> a) {
        ++calls;
        answer = a;
      },
      [&] { ++errors; }));
  EXPECT_EQ(post->identifier, "http_post(" + server.url("/flightPost.php") + ")");
  // The field without a value is left out, a space becomes +, the line feed becomes %0D%0A, the
  // letter ä becomes its two UTF-8 bytes, and the number is written as text. The fields keep the
  // order in which they were given.
  const std::string body = "refer=zantre_airport&lang=ees&note=a+b%0D%0A%C3%A4&count=-1";
  EXPECT_EQ(post->req, body);
  // Counts the encoded text, here 59 bytes, and not the characters of the original values.
  EXPECT_EQ(post->headers.at("Content-Length"), std::to_string(body.size()));
  // Counting errors too ends the wait at once on a failure, and the next two lines then tell which
  // callback came.
  ASSERT_TRUE(runUntil([&] { return calls + errors > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(errors, 0);
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, json({{"status", "ok"}}));
  auto recorded = server.requests();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].method, "POST");
  EXPECT_EQ(recorded[0].body, body);
  EXPECT_EQ(recorded[0].header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(recorded[0].header("Content-Length"), std::to_string(body.size()));
  EXPECT_EQ(recorded[0].header("Zantre-Version"), "20160322");
  EXPECT_EQ(recorded[0].header("Zantre-Os"), "android");
  // An HTTP client may announce a post with Expect: 100-continue and hold the body back for an
  // interim answer; this post must not do so.
  EXPECT_EQ(recorded[0].headerCount("Expect"), 0u);
  runFor(50);
  EXPECT_EQ(root->children.size(), 1u) << "the post stays in the tree, inert";
  EXPECT_EQ(calls, 1);
}

TEST_F(LoaderRequests, AnEmptyPostBodyIsSentWithContentLengthZero) {
  TestServer server;
  server.reply("/p", Reply{.body = "[]"});
  int calls = 0;
  root->add(http_post::create(server.url("/p"), {}, [&](std::shared_ptr<const json>) { ++calls; }));
  ASSERT_TRUE(runUntil([&] { return calls == 1; }));
  auto recorded = server.requests();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].body, "");
  // The header must be present with the value 0, not left out because there is no body.
  EXPECT_EQ(recorded[0].header("Content-Length"), "0");
}

TEST_F(LoaderRequests, APostDeliversAnyJsonAnswerWithItsStatusAndNothingForTheRest) {
  TestServer server;
  server.reply("/500", Reply{.status = 500, .body = "{\"error\":\"x\"}"});
  server.reply("/201", Reply{.status = 201, .body = "{}"});
  server.reply("/html", Reply{.body = "<html></html>", .contentType = "text/html"});
  server.reply("/null", Reply{.body = "null"});
  struct Case {
    std::string url;
    const char* outcome;  // "value", "nothing" or "error"
    long status;          // what the post holds when it calls back
  };
  // The status does not decide the outcome: a 500 with JSON is a value like a 201. Text that does
  // not decode and a JSON null both arrive as nothing. Only the address without any answer takes
  // the error path, and its status is 0.
  const Case cases[] = {{server.url("/500"), "value", 500},
                        {server.url("/201"), "value", 201},
                        {server.url("/html"), "nothing", 200},
                        {server.url("/null"), "nothing", 200},
                        {"http://127.0.0.1:" + std::to_string(testkit::closedPort()) + "/", "error", 0}};
  std::vector<std::string> outcomes(std::size(cases));
  // No case expects -1, so a callback that never came cannot be mistaken for the failed request's
  // status 0.
  std::vector<long> statuses(std::size(cases), -1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Created without callbacks, because they need the post's own address; they are set before the
    // first frame can call them.
    auto post = root->add(http_post::create(cases[i].url, {{"a", "b"}}, {}, {}));
    // A plain pointer, since a shared one held in the post's own callbacks would keep the post
    // alive for ever. The tree owns the post while the callbacks can run.
    http_post* raw = post.get();
    post->completeFunc = [&outcomes, &statuses, raw, i](std::shared_ptr<const json> a) {
      // Appending makes a repeated callback visible: two deliveries would give "valuevalue", which
      // matches no expected outcome.
      outcomes[i] += a ? "value" : "nothing";
      statuses[i] = raw->status;
    };
    post->errorFunc = [&outcomes, &statuses, raw, i] {
      outcomes[i] += "error";
      statuses[i] = raw->status;
    };
  }
  ASSERT_TRUE(
      runUntil([&] { return std::none_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o.empty(); }); }));
  // Leaves 30 ms for a second callback on any of the posts.
  runFor(30);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(outcomes[i], cases[i].outcome) << cases[i].url;
    EXPECT_EQ(statuses[i], cases[i].status) << cases[i].url;
  }
}

TEST_F(LoaderRequests, ThePlainDownloadsSendNoneOfTheApplicationsHeaders) {
  TestServer server;
  server.reply("/p.png", Reply{.body = "png", .contentType = "image/png"});
  server.reply("/a.zip", Reply{.body = "zip", .contentType = "application/zip"});
  server.reply("/old.json", Reply{.body = "{}"});
  server.reply("/old.php", Reply{.body = "{}"});
  int calls = 0;
  // Without a file name the picture goes under its cache name. The counter does not look at the
  // result, so the four recorded requests below are what proves that each loader reached the
  // server.
  root->add(url_image_2::create(server.url("/p.png"), [&](bool, const std::optional<std::string>&) { ++calls; }));
  root->add(url_zip_object_2::create(
      server.url("/a.zip"), [&] { ++calls; }, {}, {}, "a.zip"));
  root->add(
      url_json_2_backup::create(server.url("/old.json"), "old.json", [&](std::shared_ptr<const json>) { ++calls; }));
  root->add(http_post2::create(server.url("/old.php"), {{"k", "v"}}, [&](std::shared_ptr<const json>) { ++calls; }));
  ASSERT_TRUE(runUntil([&] { return calls == 4; }));
  auto recorded = server.requests();
  ASSERT_EQ(recorded.size(), 4u);
  // The four requests may arrive in any order, so each is recognised by its path and not by its
  // position.
  for (const auto& r : recorded) {
    EXPECT_EQ(r.headerCount("Zantre-Version"), 0u) << r.path;
    EXPECT_EQ(r.headerCount("Zantre-Os"), 0u) << r.path;
    EXPECT_EQ(r.headerCount("Expect"), 0u) << r.path;
    if (r.path == "/old.php") {
      EXPECT_EQ(r.method, "POST");
      EXPECT_EQ(r.body, "k=v");
      EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
      EXPECT_EQ(r.header("Content-Length"), "3");
    } else {
      EXPECT_EQ(r.method, "GET") << r.path;
      // The older feed download thus differs from url_json_2, whose GET does send a content type
      // and a length of 0.
      EXPECT_EQ(r.headerCount("Content-Type"), 0u) << r.path;
      EXPECT_EQ(r.headerCount("Content-Length"), 0u) << r.path;
    }
  }
}

}  // namespace
}  // namespace zt

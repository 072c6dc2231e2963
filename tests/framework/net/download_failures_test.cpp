// One table of failure kinds, each run against the three download loaders at once (the
// JSON feed, the picture and the ad package download): the exact callbacks and log lines,
// a stored feed and package left byte-identical, no temporary file, and every callback
// within the client's time-out plus a margin while frames keep running. With the test CA
// trusted the same TLS servers succeed, so the TLS refusals come from verification.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

#include "framework/net/url_image_2.h"
#include "framework/net/url_json_2.h"
#include "framework/net/url_zip_object_2.h"
#include "tests/framework/net/loader_fixture.h"
#include "tests/testkit/net/raw_server.h"
#include "tests/testkit/net/test_certificates.h"
#include "tests/testkit/net/test_server.h"

namespace zt {
namespace {

using testkit::RawServer;
using testkit::Reply;
using testkit::TestServer;
using json = nlohmann::json;

// Differs from every body the servers send, so any overwrite shows in the comparison.
const std::string kStoredFeed = "{\"departures\": [1, 2, 3], \"timestamp\": 1458640000000}";
const std::string kStoredPackage = "PK\x03\x04 the package stored before";

// Owns whichever server a kind starts and must outlive the exchanges. Kinds that need no server,
// such as a refused connection, leave both pointers null.
struct Servers {
  std::unique_ptr<TestServer> http;
  std::unique_ptr<RawServer> raw;
};

// How the plain downloads see the answer.
enum class Answer { whole200, errorStatus, transport };

// One row of the table. `answer` describes only the picture and the package; the feed is expected
// to fail for every kind. A row that sets `tune` has to spell out the status and body before it.
struct FailureKind {
  const char* name;
  std::function<std::string(Servers&)> serve;  // starts what serves the kind; gives the address
  Answer answer;
  long status = 0;                                // for Answer::errorStatus
  std::string body;                               // for Answer::whole200: what the plain downloads store
  std::function<void(host::HttpSettings&)> tune;  // optional
};

// Replaces any server held before. The reply is registered before the address is handed out, so no
// request can arrive ahead of it.
std::string served(Servers& s, Reply reply, TestServer::Tls tls = TestServer::Tls::none) {
  s.http = std::make_unique<TestServer>(tls);
  s.http->reply("/x", std::move(reply));
  return s.http->url("/x");
}

std::string scripted(Servers& s, std::vector<RawServer::Step> script) {
  s.raw = std::make_unique<RawServer>(std::move(script));
  return s.raw->url("/x");
}

// Some rows fail only because of their settings. WrongHostName trusts the CA, which leaves the
// host name as the reason to refuse; BodyOverTheCap sends 5002 bytes against a limit of 1000.
// Being a local static, the table is built on first use, whenever gtest asks for the parameters.
const std::vector<FailureKind>& failureKinds() {
  static const std::vector<FailureKind> kinds = {
      {"JsonNull", [](Servers& s) { return served(s, Reply{.body = "null"}); }, Answer::whole200, 0, "null"},
      {"HtmlPageAt200",
       [](Servers& s) {
         // An intact 200 answer that is not JSON: the feed must reject it, while the plain
         // downloads store it whatever its content type says.
         return served(s, Reply{.body = "<html><body>Wi-Fi login</body></html>", .contentType = "text/html"});
       },
       Answer::whole200, 0, "<html><body>Wi-Fi login</body></html>"},
      {"NotFound", [](Servers& s) { return served(s, Reply{.status = 404, .body = "{\"error\":\"no such feed\"}"}); },
       Answer::errorStatus, 404},
      {"JsonBodyAt500", [](Servers& s) { return served(s, Reply{.status = 500, .body = "{\"error\":\"database\"}"}); },
       Answer::errorStatus, 500},
      {"BodyCutShort",
       [](Servers& s) {
         // Promises 100 bytes and sends 50, so the length alone reveals the cut.
         return scripted(s, {RawServer::send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(50, '{'))});
       },
       Answer::transport},
      {"ChunkedEncodingCut",
       [](Servers& s) {
         // Chunk sizes are hexadecimal, so 10 means 16 bytes. The first chunk is complete with
         // exactly 16 characters; the second promises 16 and brings 3, and the closing zero-length
         // chunk never comes.
         return scripted(s, {RawServer::send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                             "10\r\n{\"departures\":[1\r\n10\r\n,2,")});
       },
       Answer::transport},
      {"ConnectionRefused", [](Servers&) { return "http://127.0.0.1:" + std::to_string(testkit::closedPort()) + "/x"; },
       Answer::transport},
      {"UnresolvableHost", [](Servers&) { return std::string("http://nonexistent.invalid/x"); }, Answer::transport},
      {"AcceptsAndNeverAnswers", [](Servers& s) { return scripted(s, {RawServer::hold()}); }, Answer::transport},
      {"OneBytePerSecond",
       [](Servers& s) { return scripted(s, RawServer::trickle("Content-Length: 20\r\n", std::string(20, ' '), 1000)); },
       Answer::transport, 0, "",
       // The server stalls on purpose, so a short low-speed limit is what ends the exchange.
       [](host::HttpSettings& h) { h.lowSpeedSeconds = 1; }},
      {"SelfSignedCertificate", [](Servers& s) { return served(s, Reply{.body = "{}"}, TestServer::Tls::selfSigned); },
       Answer::transport},
      {"WrongHostName", [](Servers& s) { return served(s, Reply{.body = "{}"}, TestServer::Tls::wrongHost); },
       Answer::transport, 0, "",
       [](host::HttpSettings& h) { h.extraCaFile = testkit::TestCertificates::get().caCert; }},
      {"BodyOverTheCap", [](Servers& s) { return served(s, Reply{.body = "[" + std::string(5000, ' ') + "]"}); },
       Answer::transport, 0, "", [](host::HttpSettings& h) { h.maxBodyBytes = 1000; }},
  };
  return kinds;
}

// Error texts can carry timings that differ between two exchanges: "after 12 ms" and "after 7 ms"
// become equal once their digits are gone.
std::string withoutDigits(std::string text) {
  std::erase_if(text, [](char c) { return c >= '0' && c <= '9'; });
  return text;
}

// Test names and failure messages show the kind's name, not its bytes.
void PrintTo(const FailureKind& kind, std::ostream* os) { *os << kind.name; }

class DownloadFailures : public testkit::LoaderTest, public ::testing::WithParamInterface<FailureKind> {};

TEST_P(DownloadFailures, GiveTheExactCallbacksAndLogLinesAndLeaveStoredFilesAlone) {
  const FailureKind& kind = GetParam();
  // Settings are changed before any loader is created, so all three requests run under them.
  if (kind.tune) kind.tune(host().http().settings);
  storeDocument("feed.json", kStoredFeed);
  storeDocument("pkg.zip", kStoredPackage);
  Servers servers;
  const std::string url = kind.serve(servers);

  // Each callback appends a line, so the comparisons below check the number and order of calls as
  // well as their arguments.
  std::vector<std::string> jsonSeen, imageSeen, zipSeen;
  double jsonAt = 0, imageAt = 0, zipAt = 0;
  const double start = testkit::realNowMs();
  root->add(url_json_2::create(url, "feed.json", [&](std::shared_ptr<const json> doc) {
    jsonSeen.push_back(doc ? "complete(value)" : "complete(nothing)");
    jsonAt = testkit::realNowMs();
  }));
  root->add(url_image_2::create(
      url,
      [&](bool finished, const std::optional<std::string>& name) {
        // A missing name is written as "-", so a failed picture reads complete(true,-). The flag
        // is true on failure too; only the name tells the outcomes apart.
        imageSeen.push_back(std::string("complete(") + (finished ? "true" : "false") + "," + name.value_or("-") + ")");
        imageAt = testkit::realNowMs();
      },
      "pic.png"));
  root->add(url_zip_object_2::create(
      url,
      [&] {
        // This callback also follows error(), so the time is taken here for both outcomes.
        zipSeen.push_back("complete()");
        zipAt = testkit::realNowMs();
      },
      {}, [&] { zipSeen.push_back("error()"); }, "pkg.zip"));
  // Restarts the frame count, so the check at the end sees only frames run while the downloads
  // were under way.
  driver.resetStats();
  // The package counts as answered from its first callback, which may be error(); the short run
  // afterwards leaves room for the complete() that must follow and would expose repeated calls.
  ASSERT_TRUE(runUntil([&] { return !jsonSeen.empty() && !imageSeen.empty() && !zipSeen.empty(); }));
  runFor(30);  // nothing more may come

  // The feed: every kind is a failure, and the stored feed stays as it was.
  EXPECT_EQ(jsonSeen, std::vector<std::string>{"complete(nothing)"});
  EXPECT_EQ(document("feed.json"), kStoredFeed);

  // The plain downloads store a whole 200 answer of any content, and fail otherwise.
  const bool whole = kind.answer == Answer::whole200;
  EXPECT_EQ(imageSeen, std::vector<std::string>{whole ? "complete(true,pic.png)" : "complete(true,-)"});
  EXPECT_EQ(document("pic.png"), whole ? std::optional<std::string>(kind.body) : std::nullopt);
  const std::vector<std::string> zipExpected =
      whole ? std::vector<std::string>{"complete()"} : std::vector<std::string>{"error()", "complete()"};
  EXPECT_EQ(zipSeen, zipExpected);
  // A whole answer replaces the stored package even when it is no zip: for JsonNull the file ends
  // up holding the four characters null.
  EXPECT_EQ(document("pkg.zip"), whole ? kind.body : kStoredPackage);
  EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});

  // The log: the package download's line at creation, then per failing download its lines.
  std::vector<std::string> lines = logLines();
  ASSERT_FALSE(lines.empty());
  // The creation line is checked and removed first, so that what remains comes from the downloads
  // alone.
  EXPECT_EQ(lines.front(), "url_zip_object2:new(" + url + ")");
  lines.erase(lines.begin());
  if (kind.answer == Answer::transport) {
    // The feed names the client's reason once, by its file (the address may carry a key).
    const std::string feedPrefix = "ERROR: feed.json download failed: ";
    const auto feedLine =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(feedPrefix); });
    ASSERT_NE(feedLine, lines.end()) << ::testing::PrintToString(lines);
    // The text is copied out before the erase, which invalidates `feedLine`.
    const std::string feedError = feedLine->substr(feedPrefix.size());
    lines.erase(feedLine);
    // With one feed line taken out none may be left, which proves that the reason was logged
    // exactly once.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(feedPrefix); }), 0);
    const std::string zipPrefix = "ERROR: url_zip_object_2 got response: ";
    for (const std::string& line : lines)
      if (line.starts_with(zipPrefix)) {
        EXPECT_EQ(withoutDigits(feedError), withoutDigits(line.substr(zipPrefix.size())));
      }
  }
  if (whole) {
    // The feed rejects these bodies through its callback alone, so no line remains.
    EXPECT_EQ(lines, std::vector<std::string>{});
  } else {
    // The loaders may finish in any order, so sorting fixes the positions: the picture's "ERROR,"
    // comes before "ERROR:" because a comma sorts before a colon, then "could" comes before
    // "url_zip". Three lines are left in both failing cases, as a status error logs nothing for
    // the feed and its transport line was removed above.
    std::sort(lines.begin(), lines.end());
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    const std::string imagePrefix = "ERROR, could not load url:\t" + url + "\t";
    const std::string zipPrefix = "ERROR: url_zip_object_2 got response: ";
    EXPECT_EQ(lines[0].rfind(imagePrefix, 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "ERROR: could not load url_zip_object_2 for some reason");
    EXPECT_EQ(lines[2].rfind(zipPrefix, 0), 0u) << lines[2];
    if (kind.answer == Answer::errorStatus) {
      // For a 404 the picture's line continues with ok, a tab, 404 and another tab, while the
      // package's line ends in 404.
      EXPECT_EQ(lines[0].rfind(imagePrefix + "ok\t" + std::to_string(kind.status) + "\t", 0), 0u) << lines[0];
      EXPECT_EQ(lines[2], zipPrefix + std::to_string(kind.status));
    } else {
      // The client's error text in both lines (two exchanges: their timings may differ).
      const std::string error = lines[2].substr(zipPrefix.size());
      EXPECT_FALSE(error.empty());
      // Takes the field between the prefix and the next tab. The search starts after the prefix
      // because the prefix contains tabs itself.
      const std::string imageError =
          lines[0].substr(imagePrefix.size(), lines[0].find('\t', imagePrefix.size()) - imagePrefix.size());
      EXPECT_EQ(withoutDigits(imageError), withoutDigits(error)) << lines[0];
    }
  }

  // In time, with frames running meanwhile (how long each took is the benchmark's figure).
  const double limit = kTotalTimeoutMs + kMarginMs;
  EXPECT_LT(jsonAt - start, limit);
  EXPECT_LT(imageAt - start, limit);
  EXPECT_LT(zipAt - start, limit);
  // More than one frame during the downloads shows that the loaders did not block the frame loop.
  EXPECT_GT(driver.frames(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DownloadFailures, ::testing::ValuesIn(failureKinds()),
                         [](const ::testing::TestParamInfo<FailureKind>& kind) {
                           // These names become part of the test names, so gtest needs them unique
                           // and made of letters, digits or underscores.
                           return std::string(kind.param.name);
                         });

class TrustedTls : public testkit::LoaderTest {};

TEST_F(TrustedTls, ACertificateTheCaFileDoesNotSignIsLoggedOncePerFeedWithTheClientsReason) {
  // A CA file is configured, but it did not sign this server's certificate, so verification still
  // has to fail.
  host().http().settings.extraCaFile = testkit::TestCertificates::get().caCert;
  TestServer server(TestServer::Tls::selfSigned);
  server.reply("/x", Reply{.body = "{\"a\": 1}"});
  int done = 0;
  // Both feeds use one address and differ only in file name, so a log line kept once per address
  // instead of per feed would fail the count for one of them.
  for (const char* name : {"feed.json", "other.json"})
    root->add(url_json_2::create(server.url("/x"), name, [&](std::shared_ptr<const json> doc) {
      EXPECT_FALSE(doc);
      ++done;
    }));
  ASSERT_TRUE(runUntil([&] { return done == 2; }));
  runFor(30);
  for (const std::string name : {"feed.json", "other.json"}) {
    const std::vector<std::string> lines = logLines();
    const auto count = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.starts_with("ERROR: " + name + " download failed: SSL certificate problem: ");
    });
    EXPECT_EQ(count, 1) << name << ::testing::PrintToString(lines);
  }
}

TEST_F(TrustedTls, TheSameServersSucceedOnceTheirCertificateIsTrusted) {
  const auto& certs = testkit::TestCertificates::get();
  // Pairs each server with the certificate that makes it acceptable: the CA for the signed one,
  // and the self-signed certificate itself for the other.
  const std::pair<TestServer::Tls, std::string> cases[] = {{TestServer::Tls::caSigned, certs.caCert},
                                                           {TestServer::Tls::selfSigned, certs.selfSignedCert}};
  for (const auto& [tls, trusted] : cases) {
    // Files from the first pass would otherwise satisfy the document checks of the second.
    clearDocuments();
    host().http().settings.extraCaFile = trusted;
    TestServer server(tls);
    server.reply("/x", Reply{.body = "{\"a\": 1}"});
    std::vector<std::string> seen;
    root->add(url_json_2::create(server.url("/x"), "feed.json",
                                 [&](std::shared_ptr<const json> doc) { seen.push_back(doc ? "json" : "nothing"); }));
    root->add(url_image_2::create(
        server.url("/x"),
        [&](bool, const std::optional<std::string>& name) { seen.push_back(name ? "image" : "nothing"); }, "pic.png"));
    root->add(url_zip_object_2::create(
        server.url("/x"), [&] { seen.push_back("zip"); }, {}, [&] { seen.push_back("error"); }, "pkg.zip"));
    ASSERT_TRUE(runUntil([&] { return seen.size() == 3; }));
    // Completion order is not fixed, so the entries are sorted into image, json, zip before
    // comparing. A failed package would add "error" and break the match.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"image", "json", "zip"})) << static_cast<int>(tls);
    EXPECT_EQ(document("feed.json"), "{\"a\": 1}");
    EXPECT_EQ(document("pic.png"), "{\"a\": 1}");
    EXPECT_EQ(document("pkg.zip"), "{\"a\": 1}");
    // Gives late callbacks time to run while `server` and `seen`, which the callbacks refer to,
    // still exist; both go away at the end of the pass.
    runFor(20);
  }
}

}  // namespace
}  // namespace zt

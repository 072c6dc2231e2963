// The libcurl HTTP client against loopback servers: what goes out, what comes back, which
// addresses it refuses, TLS verification with and without the test CA, and the limits.
#include "host/common/curl_http.h"

#include "host/common/thread_workers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/testkit/net/frame_driver.h"
#include "tests/testkit/net/raw_server.h"
#include "tests/testkit/net/test_certificates.h"
#include "tests/testkit/net/test_server.h"

namespace zt::host {
namespace {

using testkit::RawServer;
using testkit::Reply;
using testkit::TestServer;

// Limits short enough for a stuck exchange to end within a test: 3 seconds in total, or sooner
// when the transfer stays under 100 bytes a second for 1 second. Tests that need another limit
// change a copy.
HttpSettings quick() {
  HttpSettings s;
  s.connectTimeoutMs = 2000;
  s.totalTimeoutMs = 3000;
  s.lowSpeedBytesPerSecond = 100;
  s.lowSpeedSeconds = 1;
  return s;
}

TEST(HttpClient, GetSendsTheHeaderLinesAndCookieAndReturnsStatusBodyAndHeaderLines) {
  TestServer server;
  // The reply is registered under the path alone, while the request adds "?x=1"; the server
  // records the query apart from the path. Status 203 is used because a client that merely assumed
  // 200 would fail.
  server.reply("/feed", Reply{.status = 203, .body = "{\"a\":1}", .headers = {{"X-Extra", "yes"}}});
  CurlHttp http;
  HttpResponse r = http.exchange(
      {.url = server.url("/feed?x=1"), .headerLines = {"Zantre-Os: android", "Accept-Language: et"}, .cookie = "k=v"},
      quick());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 203);
  EXPECT_EQ(r.body, "{\"a\":1}");
  ASSERT_FALSE(r.headerLines.empty());
  // rfind with position 0 can only match at the start, so this is a "begins with" test. The rest
  // of the status line is left open.
  EXPECT_EQ(r.headerLines.front().rfind("HTTP/1.1 203", 0), 0u) << "the status line comes first";
  EXPECT_NE(std::find(r.headerLines.begin(), r.headerLines.end(), "X-Extra: yes"), r.headerLines.end());
  // Header lines are handed over without their line ends, so callers can compare them whole, as
  // the check for "X-Extra: yes" does.
  for (const std::string& line : r.headerLines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].query, "x=1");
  EXPECT_EQ(requests[0].header("Zantre-Os"), "android");
  EXPECT_EQ(requests[0].header("Accept-Language"), "et");
  EXPECT_EQ(requests[0].header("Cookie"), "k=v");
}

TEST(HttpClient, PostSendsItsBodyAndOnlyTheCallersHeadersWithoutWaitingForContinue) {
  TestServer server;
  server.reply("/post", Reply{.body = "ok"});
  CurlHttp http;
  struct Case {
    size_t size;
    std::string contentType;  // "" sends none: libcurl must not add its form type
  };
  // The sizes cover an empty body, which must still go out as a POST, and one of 2 MB. For large
  // bodies libcurl by itself adds "Expect: 100-continue" and waits for the server's go-ahead; the
  // Expect count below must stay 0 there too.
  const Case cases[] = {
      {0, "application/octet-stream"}, {12, ""}, {12, "text/plain"}, {size_t{2} << 20, "application/octet-stream"}};
  for (const Case& c : cases) {
    const std::string body(c.size, 'b');
    std::vector<std::string> lines;
    if (!c.contentType.empty()) lines.push_back("Content-Type: " + c.contentType);
    HttpResponse r =
        http.exchange({.method = "POST", .url = server.url("/post"), .headerLines = lines, .body = body}, quick());
    ASSERT_TRUE(r.ok) << c.size << ": " << r.error;
    EXPECT_EQ(r.status, 200) << c.size;
    // One client and one server serve all the cases, so requests pile up. The exchange has
    // finished by now, which makes the last recorded request the one just sent, and a header left
    // over from the case before would show in it.
    auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().method, "POST");
    EXPECT_EQ(requests.back().body.size(), c.size);
    EXPECT_EQ(requests.back().headerCount("Expect"), 0u) << c.size;
    EXPECT_EQ(requests.back().header("Content-Type"), c.contentType) << c.size;
    EXPECT_EQ(requests.back().headerCount("Cookie"), 0u) << "no cookie unless given";
  }
}

// A line break in a value reached the wire: "X-Token: abc\r\nX-Injected: yes" arrived as
// two headers. Every part that goes out as protocol text is checked before connecting.
TEST(HttpClient, RefusesLineBreaksAndNulInWhatGoesOutAsProtocolTextBeforeConnecting) {
  TestServer server;
  server.reply("/x", Reply{.body = "ok"});
  // Built by count, because a NUL inside a literal would end the text when it is turned into a
  // string.
  const std::string nul(1, '\0');
  struct Case {
    const char* what;
    // Each case starts from a good request and changes one part of it, so the refusal can only
    // come from that part.
    std::function<void(HttpRequest&)> spoil;
    std::string error;  // "" when the request goes out
  };
  const std::string crlf = "header line refused: contains CR or LF";
  const Case cases[] = {
      {"CR in a header value", [](HttpRequest& r) { r.headerLines = {"X-Token: abc\rX-Injected: yes"}; }, crlf},
      {"LF in a header value", [](HttpRequest& r) { r.headerLines = {"X-Token: abc\nX-Injected: yes"}; }, crlf},
      {"CRLF in a header value", [](HttpRequest& r) { r.headerLines = {"X-Token: abc\r\nX-Injected: yes"}; }, crlf},
      {"CRLF in a later line",
       [](HttpRequest& r) {
         r.headerLines = {"Accept: */*", "X-Token: abc\r\nX-Injected: yes"};
       },
       crlf},
      {"NUL in a header value", [&](HttpRequest& r) { r.headerLines = {"X-Token: abc" + nul + "X-Injected: yes"}; },
       "header line refused: contains NUL"},
      {"CRLF in a header name", [](HttpRequest& r) { r.headerLines = {"X-Injected: yes\r\nX-Token: abc"}; }, crlf},
      {"LF in a header name", [](HttpRequest& r) { r.headerLines = {"X-To\nken: abc"}; }, crlf},
      {"NUL in a header name", [&](HttpRequest& r) { r.headerLines = {"X-To" + nul + "ken: abc"}; },
       "header line refused: contains NUL"},
      {"CRLF in the cookie", [](HttpRequest& r) { r.cookie = "k=abc\r\nX-Injected: yes"; },
       "cookie refused: contains CR or LF"},
      {"LF in the cookie", [](HttpRequest& r) { r.cookie = "k=abc\nX-Injected: yes"; },
       "cookie refused: contains CR or LF"},
      {"NUL in the cookie", [&](HttpRequest& r) { r.cookie = "k=abc" + nul + "x"; }, "cookie refused: contains NUL"},
      {"CRLF in the address", [&](HttpRequest& r) { r.url = server.url("/x\r\nX-Injected: yes"); },
       "address refused: contains CR or LF"},
      {"LF in the address", [&](HttpRequest& r) { r.url = server.url("/x\nX-Injected: yes"); },
       "address refused: contains CR or LF"},
      {"CR in the address", [&](HttpRequest& r) { r.url = server.url("/x\rabc"); },
       "address refused: contains CR or LF"},
      {"NUL in the address", [&](HttpRequest& r) { r.url = server.url("/x") + nul + "abc"; }, "malformed address"},
      {"CRLF in the method", [](HttpRequest& r) { r.method = "GET /x HTTP/1.1\r\nX-Injected: yes\r\n\r\nGET"; },
       "method refused: contains CR or LF"},
      {"NUL in the method", [&](HttpRequest& r) { r.method = "GET" + nul + "abc"; }, "method refused: contains NUL"},
      // What the checks must let through.
      {"tab, colon and UTF-8 in a value", [](HttpRequest& r) { r.headerLines = {"X-Token: a\tb: c h\xc3\xa9"}; }, ""},
      {"a cookie of several pairs", [](HttpRequest& r) { r.cookie = "a=1; b=2"; }, ""},
  };
  CurlHttp http;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The default token puts "abc" into the request, and the cases that replace the header lines
    // with refused ones keep it. The later check that the error does not contain "abc" therefore
    // means something in every refused case.
    HttpRequest request{.url = server.url("/x"), .headerLines = {"X-Token: abc"}};
    c.spoil(request);
    // The server is shared by all the cases, so counts are compared before and after. Connections
    // are counted as well as requests, since a refusal that came after connecting would leave the
    // request count unchanged.
    const size_t connectionsBefore = server.connections();
    const size_t requestsBefore = server.requests().size();
    const HttpResponse r = http.exchange(request, quick());
    if (c.error.empty()) {
      EXPECT_TRUE(r.ok) << r.error;
      ASSERT_EQ(server.requests().size(), requestsBefore + 1);
      const testkit::RecordedRequest sent = server.requests().back();
      if (!request.cookie.empty()) {
        EXPECT_EQ(sent.header("Cookie"), request.cookie);
      }
      // "X-Token: " is 9 characters long, so substr(9) is the bare value. For the case with tab,
      // colon and UTF-8 it must arrive byte for byte.
      EXPECT_EQ(sent.header("X-Token"), request.headerLines[0].substr(9));
      continue;
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.error.find("abc"), std::string::npos) << "the value may carry a token";
    EXPECT_EQ(server.connections(), connectionsBefore) << "nothing may reach the server";
    EXPECT_EQ(server.requests().size(), requestsBefore);
  }
  // Looks over everything the server received, so a header smuggled in by any of the cases is
  // caught here, even one whose own checks had passed.
  for (const testkit::RecordedRequest& sent : server.requests()) EXPECT_EQ(sent.headerCount("X-Injected"), 0u);
  // Ordinary requests still go out after refusals.
  EXPECT_TRUE(http.exchange({.url = server.url("/x"), .headerLines = {"X-Token: abc"}}, quick()).ok);
}

TEST(HttpClient, FetchesOnlyHttpAndHttpsAddresses) {
  TestServer server;
  server.reply("/x", Reply{.body = "ok"});
  const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
  struct Case {
    std::string url;
    bool fetched;
  };
  const Case cases[] = {
      {"ftp://" + hostPort + "/x", false},
      {"file:///etc/hostname", false},
      {"gopher://" + hostPort + "/x", false},
      {"//" + hostPort + "/x", false},
      {"", false},
      {hostPort + "/x", false},
      {"HTTP://" + hostPort + "/x", true},
      {"http://" + hostPort + "/x", true},
  };
  CurlHttp http;
  for (const Case& c : cases) {
    const size_t before = server.connections();
    HttpResponse r = http.exchange({.url = c.url}, quick());
    EXPECT_EQ(r.ok, c.fetched) << c.url << ": " << r.error;
    EXPECT_EQ(server.connections() - before, c.fetched ? 1u : 0u) << c.url;
    if (!c.fetched) {
      EXPECT_EQ(r.error, "unsupported address: only http and https are fetched") << c.url;
    }
  }
}

TEST(HttpClient, HttpsVerifiesTheCertificateAndTheHostNameAlways) {
  const auto& certs = testkit::TestCertificates::get();
  struct Case {
    const char* what;
    TestServer::Tls tls;
    std::string trusted;  // the extra CA file
    bool ok;
  };
  // Trust and name are tested apart: a trusted CA does not excuse a wrong host name, and trusting
  // one CA does not cover a certificate it did not sign.
  const Case cases[] = {
      {"self-signed, untrusted", TestServer::Tls::selfSigned, "", false},
      {"self-signed, itself trusted", TestServer::Tls::selfSigned, certs.selfSignedCert, true},
      {"CA-signed, CA untrusted", TestServer::Tls::caSigned, "", false},
      {"CA-signed, CA trusted", TestServer::Tls::caSigned, certs.caCert, true},
      {"wrong host name, CA trusted", TestServer::Tls::wrongHost, certs.caCert, false},
      {"self-signed, another CA trusted", TestServer::Tls::selfSigned, certs.caCert, false},
  };
  CurlHttp http;
  for (const Case& c : cases) {
    // The kind of certificate is set when the server is built, so each case has its own. The
    // client is shared, so trust given in one case must not carry over into the next.
    TestServer server(c.tls);
    server.reply("/x", Reply{.body = "secret"});
    HttpSettings s = quick();
    s.extraCaFile = c.trusted;
    HttpResponse r = http.exchange({.url = server.url("/x")}, s);
    EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.error;
    EXPECT_EQ(r.body, c.ok ? "secret" : "") << c.what;
    // A failed check ends the TLS handshake before any HTTP is sent, so the server must have
    // recorded no request, and therefore no header or cookie either.
    EXPECT_EQ(server.requests().size(), c.ok ? 1u : 0u) << c.what << ": nothing is sent to an unverified peer";
    if (!c.ok) {
      EXPECT_FALSE(r.error.empty()) << c.what;
    }
  }
  // By name as well as by address.
  TestServer server(TestServer::Tls::caSigned);
  server.reply("/x", Reply{.body = "secret"});
  HttpSettings s = quick();
  s.extraCaFile = certs.caCert;
  // The host name is checked against what the address says, so the certificate has to cover
  // "localhost" in addition to the numeric address.
  HttpResponse r = http.exchange({.url = "https://localhost:" + std::to_string(server.port()) + "/x"}, s);
  EXPECT_TRUE(r.ok) << r.error;
}

TEST(HttpClient, ASettingLibcurlRefusesFailsTheRequestBeforeAnythingIsSent) {
  TestServer server;
  server.reply("/x", Reply{.body = "ok"});
  // (This libcurl takes any time-out: a negative one is read as the longest it has.)
  struct Case {
    const char* option;
    std::function<void(HttpSettings&)> spoil;
  };
  // libcurl returns an error for these values when the option is set. Ignoring that would let the
  // request run without the limit or the CA file it was given. The CA path is 9 × 1,048,576 =
  // 9,437,184 characters long.
  const Case cases[] = {
      {"CURLOPT_LOW_SPEED_LIMIT", [](HttpSettings& s) { s.lowSpeedBytesPerSecond = -1; }},
      {"CURLOPT_LOW_SPEED_TIME", [](HttpSettings& s) { s.lowSpeedSeconds = -1; }},
      // Longer than libcurl takes for any text option.
      {"CURLOPT_CAINFO", [](HttpSettings& s) { s.extraCaFile = std::string(size_t{9} << 20, 'c'); }},
  };
  CurlHttp http;
  for (const Case& c : cases) {
    HttpSettings s = quick();
    c.spoil(s);
    HttpResponse r = http.exchange({.url = server.url("/x")}, s);
    EXPECT_FALSE(r.ok) << c.option;
    EXPECT_EQ(r.error, std::string("could not set ") + c.option + ": A libcurl function was given a bad argument")
        << c.option;
  }
  // One count after the loop covers all the cases, because they share the server and none may
  // connect.
  EXPECT_EQ(server.connections(), 0u) << "nothing went out without its limits";
  // The largest size_t does not fit libcurl's signed 64-bit size; converted directly, it would
  // turn negative and be refused like the values above. It has to mean "no cap" instead.
  HttpSettings uncapped = quick();
  uncapped.maxBodyBytes = std::numeric_limits<size_t>::max();  // past libcurl's range: no cap, no failure
  HttpResponse r = http.exchange({.url = server.url("/x")}, uncapped);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "ok");
}

TEST(HttpClient, LimitsEndStalledSlowAndEndlessAnswers) {
  TestServer big;
  big.reply("/declared", Reply{.body = std::string(5000, 'x')});
  // A chunked answer states no length in advance, so the cap of 1000 can only be applied by
  // counting bytes as they arrive. The declared body of 5000 can be refused from its
  // Content-Length.
  big.reply("/chunked", Reply{.body = std::string(50000, 'x'), .chunked = true});
  RawServer silent({RawServer::hold()});
  // 100 bytes at one every 1000 ms would take 100 seconds. At 1 byte a second it stays far below
  // the limit of 100, so the low-speed rule can end it before the total time-out.
  RawServer slow(RawServer::trickle("Content-Length: 100\r\n", std::string(100, 'x'), 1000));
  struct Case {
    const char* what;
    std::string url;
    std::string errorStart;
  };
  const Case cases[] = {
      {"accepts and never answers", silent.url("/"), ""},
      {"one byte a second", slow.url("/"), ""},
      {"declared body over the cap", big.url("/declared"), "response body over the limit of 1000 bytes"},
      {"chunked body over the cap", big.url("/chunked"), "response body over the limit of 1000 bytes"},
  };
  CurlHttp http;
  HttpSettings s = quick();
  s.maxBodyBytes = 1000;
  for (const Case& c : cases) {
    const double start = testkit::realNowMs();
    HttpResponse r = http.exchange({.url = c.url}, s);
    const double took = testkit::realNowMs() - start;
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
    // Whatever had arrived before the limit struck is dropped, so a caller never gets part of a
    // body.
    EXPECT_EQ(r.body, "") << c.what;
    if (!c.errorStart.empty()) {
      EXPECT_EQ(r.error, c.errorStart) << c.what;
    }
    // Twice the total time-out, 6000 ms, leaves room for a slow machine while still showing that a
    // limit ended the exchange.
    EXPECT_LT(took, 2 * s.totalTimeoutMs) << c.what << ": the time-out ends it at the latest";
  }
}

TEST(HttpClient, ReportsTransportFailuresAndLeavesRedirectsAndErrorStatusesToTheCaller) {
  CurlHttp http;
  HttpResponse refused =
      http.exchange({.url = "http://127.0.0.1:" + std::to_string(testkit::closedPort()) + "/"}, quick());
  EXPECT_FALSE(refused.ok);
  // Status 0 means that no HTTP answer came, which tells a transport failure from an error status.
  EXPECT_EQ(refused.status, 0);
  EXPECT_FALSE(refused.error.empty());

  // The top-level name "invalid" is reserved and never resolves, so this fails at the name lookup.
  HttpResponse unresolvable = http.exchange({.url = "http://nonexistent.invalid/"}, quick());
  EXPECT_FALSE(unresolvable.ok);
  EXPECT_FALSE(unresolvable.error.empty());

  TestServer server;
  server.reply("/moved", Reply{.status = 302, .body = "", .headers = {{"Location", "/there"}}});
  server.reply("/there", Reply{.body = "followed"});
  server.reply("/missing", Reply{.status = 404, .body = "{\"error\":1}"});
  HttpResponse moved = http.exchange({.url = server.url("/moved")}, quick());
  EXPECT_TRUE(moved.ok);
  EXPECT_EQ(moved.status, 302) << "an address is fetched as addressed";
  // A followed redirect would have added a second request, for /there.
  EXPECT_EQ(server.requests().size(), 1u);
  HttpResponse missing = http.exchange({.url = server.url("/missing")}, quick());
  // ok says only that an answer arrived in full. A 404 counts as ok and keeps its body, so callers
  // must look at the status themselves.
  EXPECT_TRUE(missing.ok);
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "{\"error\":1}");
}

TEST(HttpClient, AProcessEndCutsARunningExchangeShortInsteadOfWaitingItOut) {
  RawServer silent({RawServer::hold()});
  CurlHttp http;
  const HttpSettings defaults;  // a stalled answer would hold the worker for many seconds
  // Shared with the job, which captures its own copy of the pointer, so the place it writes to
  // exists for as long as either side needs it.
  auto result = std::make_shared<HttpResponse>();
  const double start = testkit::realNowMs();
  {
    ThreadWorkers workers;
    // The hook has to run before the join, or the join would wait for the stalled exchange. The
    // workers are declared after http and the server and in an inner scope, so they end while both
    // still exist.
    workers.beforeShutdown = [&http] { http.abortAll(); };
    std::string error;
    auto w = workers.start(
        [&http, &silent, defaults, result] { *result = http.exchange({.url = silent.url("/")}, defaults); }, &error);
    ASSERT_TRUE(w) << error;
    while (silent.connections() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }  // the service ends: it aborts the exchanges, then joins
  EXPECT_LT(testkit::realNowMs() - start, 3000);
  // The worker has been joined at this point, so its write to the result is complete before it is
  // read here.
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->error, "aborted: the process is ending");
  // Aborting is permanent for this client: an exchange begun afterwards fails with the same error
  // instead of connecting and stalling.
  EXPECT_EQ(http.exchange({.url = silent.url("/")}, defaults).error, "aborted: the process is ending");
}

}  // namespace
}  // namespace zt::host

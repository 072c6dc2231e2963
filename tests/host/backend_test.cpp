// The development backend over HTTPS with its own CA, on small fixture feeds in a temporary
// folder: every feed and post through the application's loaders (what they decode, what the
// backend recorded of them, the boards' times moved to its clock, subscriptions and likes),
// each scenario's answer through the HTTP client, and the airport-backend program's start
// lines, certificate folder and stop, and a folder of ads in place of the data's.
#include "host/devserver/backend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/net/http_post.h"
#include "framework/net/url_json_2.h"
#include "host/common/curl_http.h"
#include "host/devserver/certificates.h"
#include "tests/framework/net/loader_fixture.h"
#include "tests/testkit/run_program.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using devserver::Backend;
using devserver::BackendOptions;

// 2025-12-31 22:00:00 UTC: the fixture boards were made then.
constexpr int64_t kMadeMs = 1767218400000;
constexpr int64_t kMinuteMs = 60000;

// A missing file gives an empty string, not an error, so callers notice it when they compare or
// count the content.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes the parent folders first, so tests can name nested files freely. The stream is a temporary
// that closes at the end of the statement, so the bytes are written out before a backend reads
// them.
void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A data folder with tiny feeds, and one certificate folder, for the whole binary.
struct Fixture {
  // Tests put their records, certificates and ad folders beside this one, through parent_path(),
  // which keeps them out of the data being served.
  fs::path data;
  devserver::CertificateSet certs;

  static const Fixture& get() {
    // Made at the first call and then shared, so the certificates are generated once for the
    // process. It is const: a test that needs other data amends its own backend's documents or
    // points the options at another folder.
    static const Fixture fixture = make();
    return fixture;
  }

 private:
  static Fixture make() {
    Fixture f;
    const fs::path root = fs::temp_directory_path() / ("zt-backend-" + std::to_string(::getpid()));
    f.data = root / "data";
    // Flight 11 has a number as id and flight 12 a string, and look-ups must find both. The
    // timestamp is a string too, although the backend serves a number. It is the moment the boards
    // were made, from which their age is worked out.
    writeFile(f.data / "departures.json",
              json{{"timestamp", std::to_string(kMadeMs)},
                   {"active", 1},
                   {"departures",
                    {{{"id", 11},
                      {"direction", "D"},
                      {"dateorder", "20251231"},
                      {"scheduled_time", "23:50"},
                      {"timeorder", "23:55"},
                      {"flighttime", "01:10"}},
                     {{"id", "12"}, {"direction", "D"}, {"dateorder", "20251231"}, {"scheduled_time", "08:05"}}}}}
                  .dump());
    // This board has no timestamp, so its times can only be moved by the age of the departures.
    // The "unknown" checks that text which is no time passes through.
    writeFile(f.data / "arrivals.json", json{{"arrivals",
                                              {{{"id", 21},
                                                {"direction", "A"},
                                                {"dateorder", "20251231"},
                                                {"scheduled_time", "10:00"},
                                                {"timeorder", "unknown"}}}}}
                                            .dump());
    writeFile(f.data / "home.json", R"({"home": "welcome", "localtime": "23:45"})");
    writeFile(f.data / "parking.json", R"({"fees": [1, 2]})");
    // Likes are posted under the "img" value "cafe", not under the ID 5, and counting starts from
    // the 7 given here.
    writeFile(f.data / "articles.json", R"({"articles": [{"ID": 5, "img": "cafe", "name": "Kohvik", "likes": 7}]})");
    writeFile(f.data / "maps.json", R"({"G1": [10, 20]})");
    writeFile(f.data / "adfeed.json",
              R"([{"splash": "splash.png", "zip": "ad.zip"}, {"splash": "https://elsewhere.example/s.png"}])");
    // ad.zip is named in the feed but not written, so its address is served in the feed while
    // fetching it gives 404.
    writeFile(f.data / "ads" / "splash.png", "PNGBYTES");
    std::string error;
    // The ASSERT macros need a function returning void, so a failure is recorded here and the
    // fixture is returned all the same.
    if (!devserver::makeCertificates((root / "certs").string(), f.certs, error)) ADD_FAILURE() << error;
    return f;
  }
};

// Options for an HTTPS backend on the shared data and certificates. The clock, the record file and
// the ads folder keep their defaults, and a test sets those it needs before it constructs the
// backend.
BackendOptions httpsOptions(const std::string& scenario = "up") {
  const Fixture& f = Fixture::get();
  BackendOptions o;
  o.dataDir = f.data.string();
  o.scenario = scenario;
  o.certFile = f.certs.serverCert;
  o.keyFile = f.certs.serverKey;
  return o;
}

// Runs requests through the application's own loaders, so that the tests cover what the
// application would decode and send. The helpers start a loader under the root, drive the loop
// until a callback has fired, and return the decoded document.
class BackendThroughLoaders : public testkit::LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    // The backend's certificate is signed by the fixture's own CA, which the system does not know;
    // without this file verification would fail for the loaders' requests.
    host().http().settings.extraCaFile = Fixture::get().certs.caCert;
  }

  std::shared_ptr<const json> fetch(const std::string& url) {
    // The optional tells "no callback yet" from "called with a null document". Waiting on the
    // pointer alone would run to the time limit when a loader reports null.
    std::optional<std::shared_ptr<const json>> got;
    root->add(url_json_2::create(url, "fetched.json", [&](std::shared_ptr<const json> d) { got = std::move(d); }));
    EXPECT_TRUE(runUntil([&] { return got.has_value(); })) << url;
    // Null stands both for a loader's null and for no answer at all, so callers check the pointer
    // before they read through it where a failure is likely to need telling apart.
    return got.value_or(nullptr);
  }

  // Works like fetch, but has a second callback for failure. It ends the wait at once, so a
  // refused post is reported without running into the time limit.
  std::shared_ptr<const json> post(const std::string& url, const form_table& body) {
    std::optional<std::shared_ptr<const json>> got;
    bool failed = false;
    root->add(http_post::create(
        url, body, [&](std::shared_ptr<const json> a) { got = std::move(a); }, [&] { failed = true; }));
    EXPECT_TRUE(runUntil([&] { return got.has_value() || failed; })) << url;
    EXPECT_FALSE(failed) << url;
    return got.value_or(nullptr);
  }
};

TEST_F(BackendThroughLoaders, ServesEveryFeedWithTheBoardsMovedToItsClockAndRecordsTheRequests) {
  const fs::path record = Fixture::get().data.parent_path() / "record-feeds.jsonl";
  // Starts without a record, so the number of lines checked at the end belongs to this backend
  // alone.
  fs::remove(record);
  BackendOptions o = httpsOptions();
  o.epochMs = kMadeMs + 90 * kMinuteMs + 20000;  // 90 minutes 20 s later: the times move by 90 minutes
  o.recordFile = record.string();
  Backend backend(o);
  ASSERT_TRUE(backend.ok()) << backend.error();
  const std::string base = backend.baseUrl();
  ASSERT_EQ(base.rfind("https://127.0.0.1:", 0), 0u) << base;

  auto departures = fetch(base + "departures.json");
  ASSERT_TRUE(departures);
  // 23:50 plus 90 minutes is 25:20, that is 01:20 on the next day, so 20251231 becomes 20260101.
  // The order time 23:55 becomes 01:25 in the same way, and the odd 20 seconds are dropped.
  const json& first = (*departures)["departures"][0];
  EXPECT_EQ(first["scheduled_time"], "01:20");
  EXPECT_EQ(first["dateorder"], "20260101") << "the date follows the time over midnight and the year's end";
  EXPECT_EQ(first["timeorder"], "01:25");
  EXPECT_EQ(first["flighttime"], "01:10") << "a duration is no time of day";
  // 08:05 plus 90 minutes is 09:35 and does not pass midnight, so this flight keeps its date: the
  // date is worked out per flight and not for the whole board.
  EXPECT_EQ((*departures)["departures"][1]["scheduled_time"], "09:35");
  EXPECT_EQ((*departures)["departures"][1]["dateorder"], "20251231");
  EXPECT_EQ((*departures)["active"], 1);
  // The upper bound allows 30 seconds for the backend's clock to run on from the epoch it was
  // given.
  const int64_t stamp = (*departures)["timestamp"].get<int64_t>();
  EXPECT_GE(stamp, *o.epochMs);
  EXPECT_LT(stamp, *o.epochMs + 30000) << "the timestamp is the backend's clock, not the data's";

  auto arrivals = fetch(base + "arrivals.json");
  ASSERT_TRUE(arrivals);
  // 10:00 plus the same 90 minutes, although arrivals.json itself does not say when it was made.
  EXPECT_EQ((*arrivals)["arrivals"][0]["scheduled_time"], "11:30") << "by the departures' age";
  EXPECT_EQ((*arrivals)["arrivals"][0]["timeorder"], "unknown") << "what is no time stays";

  struct Same {
    const char* address;
    const char* file;
  };
  // The home feed's time of day moves with the boards; the rest of it stays.
  auto home = fetch(base + "home.json");
  ASSERT_TRUE(home);
  // 23:45 plus 90 minutes is 01:15. Comparing the whole document also shows that nothing was added
  // to it.
  EXPECT_EQ(*home, json::parse(R"({"home": "welcome", "localtime": "01:15"})"));
  // The public addresses differ from the file names for parking and articles, and the documents
  // must come through unchanged.
  for (const Same& s : {Same{"parking_new.json", "parking.json"}, Same{"articles_new2.json", "articles.json"},
                        Same{"maps.json", "maps.json"}}) {
    auto got = fetch(base + s.address);
    ASSERT_TRUE(got) << s.address;
    EXPECT_EQ(*got, json::parse(readFile(Fixture::get().data / s.file))) << s.address;
  }
  // The data has no English articles, so the backend makes them from the local ones, marking the
  // names and keeping other fields such as the likes.
  auto english = fetch(base + "articles_en_new2.json");
  ASSERT_TRUE(english);
  EXPECT_EQ((*english)["articles"][0]["name"], "[EN] Kohvik");
  EXPECT_EQ((*english)["articles"][0]["likes"], 7);

  auto ads = fetch(base + "apps/airport_ads.json");
  ASSERT_TRUE(ads);
  // A bare name in the feed becomes a full address under "apps/ads/" at this backend's own base,
  // port included, so the application can load it directly.
  EXPECT_EQ((*ads)[0]["splash"], base + "apps/ads/splash.png");
  EXPECT_EQ((*ads)[0]["zip"], base + "apps/ads/ad.zip");
  EXPECT_EQ((*ads)[1]["splash"], "https://elsewhere.example/s.png") << "a full address stays";

  // Subscribing, the flight's record with it, unsubscribing; another device is apart.
  const std::string flight = base + "getflight.php?flight_id=11&flight_direction=D&deviceID=dev1";
  auto before = fetch(flight);
  ASSERT_TRUE(before);
  EXPECT_EQ((*before)["notif_status"], 0);
  EXPECT_EQ((*before)["scheduled_time"], "01:20");
  EXPECT_GE((*before)["timestamp"].get<int64_t>(), *o.epochMs);
  // The flight number goes into the form as the double 11.0 and must still match the id 11 that
  // the look-up asks for in its query.
  auto added = post(base + "flightPost.php", {{"refer", "zantre_airport"},
                                              {"deviceID", "dev1"},
                                              {"lang", "eng"},
                                              {"flightID", 11.0},
                                              {"direction", "D"},
                                              {"deviceType", "android"},
                                              {"hash", "add"}});
  ASSERT_TRUE(added);
  EXPECT_EQ((*added)["status"], "ok");
  EXPECT_EQ((*fetch(flight))["notif_status"], 1);
  // A subscription belongs to a device: dev2 sees 0 while dev1 sees 1, and so does a look-up that
  // names no device.
  EXPECT_EQ((*fetch(base + "getflight.php?flight_id=11&flight_direction=D&deviceID=dev2"))["notif_status"], 0);
  EXPECT_EQ((*fetch(base + "getflight.php?flight_id=11&flight_direction=D"))["notif_status"], 0);
  // The removal names the device and no flight, and flight 11 then reads 0 again for it.
  ASSERT_TRUE(post(base + "flightPost.php", {{"refer", "zantre_airport"}, {"deviceID", "dev1"}, {"hash", "remove"}}));
  EXPECT_EQ((*fetch(flight))["notif_status"], 0);
  auto arrival = fetch(base + "getflight.php?flight_id=21&flight_direction=A");
  ASSERT_TRUE(arrival);
  EXPECT_EQ((*arrival)["direction"], "A");
  // A flight is found by id and direction together. The answer is still a document with an error
  // and a timestamp, not a failed request.
  auto unknown = fetch(base + "getflight.php?flight_id=11&flight_direction=A");
  ASSERT_TRUE(unknown);
  EXPECT_TRUE(unknown->contains("error")) << "flight 11 is no arrival";
  EXPECT_TRUE(unknown->contains("timestamp")) << "so the application ends tracking it";

  // Likes start from the article's count; an article unknown to the data from 0.
  EXPECT_EQ(
      (*post(base + "postLike.php", {{"refer", "zantre_airport"}, {"articleID", "cafe"}, {"count", 1.0}}))["likes"], 8);
  // The posted count is a step added to a running total: 7 + 1 gives 8 above, and 8 - 1 gives 7
  // here.
  EXPECT_EQ(
      (*post(base + "postLike.php", {{"refer", "zantre_airport"}, {"articleID", "cafe"}, {"count", -1.0}}))["likes"],
      7);
  EXPECT_EQ(
      (*post(base + "postLike.php", {{"refer", "zantre_airport"}, {"articleID", "new"}, {"count", 1.0}}))["likes"], 1);
  auto feedback = post(base + "postFeedback.php", {{"name", "Mari"},
                                                   {"email", "mari@example.com"},
                                                   {"text", "Hea & kiire"},
                                                   {"refer", "zantre_airport"},
                                                   {"osModel", "Unknown"}});
  ASSERT_TRUE(feedback);
  EXPECT_EQ((*feedback)["status"], "ok");

  // Stopped before the record is read, so no request can still be adding to it.
  backend.stop();
  std::vector<json> lines;
  std::istringstream in(readFile(record));
  // With exceptions turned off, a line that is not JSON becomes a discarded value, which the
  // is_object check below reports as an ordinary failure.
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line, nullptr, false));
  // 8 feeds, 7 flight look-ups and 6 posts make 21. A request added to or taken from this test
  // changes the number.
  ASSERT_EQ(lines.size(), 21u) << "one line a request";
  for (const json& line : lines) {
    ASSERT_TRUE(line.is_object());
    // Checked on all lines, so both the loader for GET and the one for POST are shown to send the
    // application's headers.
    EXPECT_EQ(line["headers"].value("Zantre-Version", ""), "20160322") << line.dump();
    EXPECT_EQ(line["headers"].value("Zantre-Os", ""), "android") << line.dump();
  }
  EXPECT_EQ(lines[0]["method"], "GET");
  EXPECT_EQ(lines[0]["path"], "/departures.json");
  EXPECT_EQ(lines[0]["query"], "");
  // Returns a copy of the first match, whose life the const references below extend. The path is
  // recorded without its query, so it can be compared whole.
  auto firstWith = [&](const char* path) {
    return *std::find_if(lines.begin(), lines.end(), [&](const json& l) { return l["path"] == path; });
  };
  const json& flightLine = firstWith("/getflight.php");
  EXPECT_EQ(flightLine["path"], "/getflight.php");
  EXPECT_EQ(flightLine["query"], "flight_id=11&flight_direction=D&deviceID=dev1");
  const json& addLine = firstWith("/flightPost.php");
  EXPECT_EQ(addLine["method"], "POST");
  EXPECT_EQ(addLine["path"], "/flightPost.php");
  EXPECT_NE(addLine["body"].get<std::string>().find("hash=add"), std::string::npos) << addLine.dump();
  // Feedback was the last request. A form body escapes the space and the ampersand of its text, so
  // the first word is what can be looked for as it stands.
  EXPECT_NE(lines.back()["body"].get<std::string>().find("Hea"), std::string::npos) << lines.back().dump();
}

// Goes straight to the HTTP client instead of a loader, which lets a test see the status, the
// headers and the raw body. The low-speed limit of 30 seconds is longer than the total limits used
// here, so a reply that hangs is ended by totalTimeoutMs.
host::HttpResponse get(const std::string& url, long totalTimeoutMs = 3000) {
  host::HttpSettings s;
  s.connectTimeoutMs = 2000;
  s.totalTimeoutMs = totalTimeoutMs;
  s.lowSpeedSeconds = 30;
  s.extraCaFile = Fixture::get().certs.caCert;
  return host::CurlHttp().exchange({.url = url}, s);
}

// Uses the steady clock, so a change of the system's time during a test cannot distort the
// measured delay.
double elapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The boards are one day around the run's clock: a look-up an hour on shows the same times,
// the remarks move on with the clock, and the board and the flight's look-up write its
// numbers alike.
TEST_F(BackendThroughLoaders, TheBoardsStayPutAsTheClockRunsAndTheirRemarksFollowIt) {
  // The board was made at 22:00 UTC, which is midnight local, and 90 minutes later gives 01:30.
  // The clock is atomic and shared because the backend may read it on another thread while the
  // test sets it; the lambda's copy keeps it alive as long as the backend has the function.
  auto clock = std::make_shared<std::atomic<int64_t>>(kMadeMs + 90 * kMinuteMs);  // 01:30 local
  BackendOptions o = httpsOptions();
  o.clock = [clock] { return clock->load(); };
  Backend backend(o);
  ASSERT_TRUE(backend.ok()) << backend.error();
  // Flight 13 is added after the start, and its 02:00 is served as 02:00: amendments are made in
  // the run's own time and are not moved by 90 minutes like the files' times. Its old remarks and
  // the spaces in its numbers are there to be replaced and removed.
  backend.amendData("departures.json", [](json& d) {
    d["departures"].push_back({{"id", 13},
                               {"direction", "D"},
                               {"dateorder", "20260101"},
                               {"scheduled_time", "02:00"},
                               {"timeorder", "02:00"},
                               {"airline_cust_code", "BQ"},
                               {"line", "1 23"},
                               {"shared", {{{"code", "NV"}, {"number", "70 23"}}}},
                               {"remark1", "Departed 11:21"},
                               {"remark2", "Väljunud 11:21"}});
  });
  const std::string base = backend.baseUrl();
  struct Step {
    int64_t minutesOn;
    const char* remark;  // flight 13's; null: none
  };
  // The clock reads 01:30, 01:31, 01:41, 02:01 and 01:30 a day later. For a departure at 02:00
  // that is no remark at 30 and 29 minutes before, boarding at 19, and departed 1 minute after.
  // The last step shows that the board does not roll over to a new day.
  for (const Step& step : {Step{0, nullptr}, Step{1, nullptr}, Step{11, "Boarding"}, Step{31, "Departed 02:00"},
                           Step{24 * 60, "Departed 02:00"}}) {
    SCOPED_TRACE(step.minutesOn);
    clock->store(kMadeMs + (90 + step.minutesOn) * kMinuteMs);
    auto board = fetch(base + "departures.json");
    ASSERT_TRUE(board);
    const json& first = (*board)["departures"][0];
    EXPECT_EQ(first["scheduled_time"], "01:20");
    EXPECT_EQ(first["timeorder"], "01:25");
    EXPECT_EQ(first["dateorder"], "20260101");
    // The remark takes the order time 01:25 and not the scheduled 01:20, and both lie before the
    // clock's first 01:30.
    EXPECT_EQ(first["remark1"], "Departed 01:25");
    EXPECT_EQ(first["remark2"], "Väljunud 01:25");
    // An exact match is possible because this clock stands still between steps, unlike the running
    // one in the feeds test.
    EXPECT_EQ((*board)["timestamp"], clock->load()) << "the board says when it was read";
    EXPECT_EQ((*board)["departures"][1]["scheduled_time"], "09:35");
    const json& added = (*board)["departures"][2];
    EXPECT_EQ(added["scheduled_time"], "02:00");
    // A missing remark reads as a null json here, so "no remark" in the steps is compared in the
    // same way as a text.
    EXPECT_EQ(added.value("remark1", json()), step.remark ? json(step.remark) : json());
    EXPECT_EQ(added["line"], "123");
    EXPECT_EQ(added["shared"][0]["number"], "7023");
    auto looked = fetch(base + "getflight.php?flight_id=13&flight_direction=D");
    ASSERT_TRUE(looked);
    // Reading both sides with a null default also catches a key that one reply has and the other
    // lacks.
    for (const char* key : {"scheduled_time", "timeorder", "dateorder", "line", "shared", "remark1", "remark2"})
      EXPECT_EQ(looked->value(key, json()), added.value(key, json())) << key << ": the look-up reads as the board";
  }
  auto arrivals = fetch(base + "arrivals.json");
  ASSERT_TRUE(arrivals);
  EXPECT_EQ((*arrivals)["arrivals"][0]["scheduled_time"], "11:30");
  // Arrival 21 has "unknown" as its order time, so the remark falls back to the scheduled time,
  // 10:00 moved to 11:30 on the day before.
  EXPECT_EQ((*arrivals)["arrivals"][0]["remark1"], "Landed 11:30") << "it landed before the run began";
}

// A test changes one flight while the backend runs: the next look-up and board carry it,
// and a document the data lacked can be added.
TEST_F(BackendThroughLoaders, AnAmendedDocumentIsServedFromTheNextRequest) {
  Backend backend(httpsOptions());
  ASSERT_TRUE(backend.ok()) << backend.error();
  const std::string base = backend.baseUrl();
  const std::string flight = base + "getflight.php?flight_id=12&flight_direction=D";
  auto before = fetch(flight);
  ASSERT_TRUE(before);
  EXPECT_FALSE(before->contains("gates"));
  // Index 1 is the flight with the string id "12". The flight look-up and the board are both
  // asked, since both must show the change.
  backend.amendData("departures.json", [](json& d) { d["departures"][1]["gates"] = "G7"; });
  EXPECT_EQ((*fetch(flight))["gates"], "G7");
  EXPECT_EQ((*fetch(base + "departures.json"))["departures"][1]["gates"], "G7");
  EXPECT_EQ((*fetch(base + "departures.json"))["departures"][0].value("gates", ""), "") << "only that flight";
  EXPECT_EQ((*fetch(base + "articles_en_new2.json"))["articles"][0]["name"], "[EN] Kohvik")
      << "made from the local ones";
  // The data has no document of this name, so the callback fills in a whole one. From then on it
  // is served instead of the English list made from the local articles, so the empty array comes
  // back.
  backend.amendData("articles_en.json", [](json& d) { d = {{"articles", json::array()}}; });
  EXPECT_EQ((*fetch(base + "articles_en_new2.json"))["articles"], json::array());
}

TEST(BackendScenarios, EachAnswersAsItSaysAndTheOtherAddressesStayUp) {
  struct Case {
    const char* scenario;
    const char* address;
    long status;       // 0: no answer within the client's time limit
    const char* body;  // what the body begins with
    // Zero also means that the reply is expected without delay, which brings in the upper bound
    // checked at the end of the loop.
    double atLeastMs = 0;
  };
  // The lower bounds sit a little under the real waits to allow for timer slack: 1400 for a client
  // that gives up at 1500 ms. Bodies are compared by their start, and "active" comes before
  // "departures" because the json library sorts an object's keys.
  const Case cases[] = {
      {"up", "home.json", 200, "{\"home\""},
      {"up", "nothing.json", 404, ""},
      {"up", "apps/ads/splash.png", 200, "PNGBYTES"},
      {"up", "apps/ads/ad.zip", 404, "", 0},
      {"up", "apps/ads/..%2Fhome.json", 404, ""},
      {"error500", "home.json", 500, "{\"error\""},
      {"error500", "getflight.php?flight_id=11", 500, "{\"error\""},
      {"html", "departures.json", 200, "<!DOCTYPE html>"},
      {"hang", "home.json", 0, "", 1400},
      {"empty-departures", "departures.json", 200, "{\"active\":1,\"departures\":[]"},
      {"empty-departures", "arrivals.json", 200, "{\"arrivals\":[{"},
      {"parking-fails", "parking_new.json", 500, "{\"error\""},
      {"parking-fails", "home.json", 200, "{\"home\""},
      {"slow-adfeed", "home.json", 200, "{\"home\""},
      {"slow-adfeed", "apps/airport_ads.json", 200, "[{", 7900},
  };
  for (const Case& c : cases) {
    Backend backend(httpsOptions(c.scenario));
    ASSERT_TRUE(backend.ok()) << backend.error();
    const auto start = std::chrono::steady_clock::now();
    // A hanging reply is given 1500 ms so that the test stays short, while the others get 12000
    // ms, which leaves room for the slow ad feed.
    host::HttpResponse r = get(backend.baseUrl() + c.address, c.status == 0 ? 1500 : 12000);
    const double tookMs = elapsedMs(start);
    const std::string what = std::string(c.scenario) + " " + c.address;
    if (c.status == 0) {
      EXPECT_FALSE(r.ok) << what;
    } else {
      // Here ok means that an answer arrived, whatever its status, so the rows for 404 and 500
      // expect it to be true as well.
      ASSERT_TRUE(r.ok) << what << ": " << r.error;
      EXPECT_EQ(r.status, c.status) << what;
      // Finding the text at position 0 is a test for a prefix; an empty expected body matches any
      // reply.
      EXPECT_EQ(r.body.rfind(c.body, 0), 0u) << what << ": " << r.body;
    }
    EXPECT_GE(tookMs, c.atLeastMs) << what;
    // An undelayed reply comes long before the slow ad feed's 7.9 s: the bound is that
    // delay, not the machine's pace.
    if (c.atLeastMs == 0) {
      EXPECT_LT(tookMs, 7900) << what << ": a scenario's delay reached a reply it should spare";
    }
  }
}

TEST(BackendScenarios, MissingDataIsNotFoundAndAnUnknownScenarioDoesNotStart) {
  BackendOptions o = httpsOptions();
  // A data folder that does not exist does not stop the backend from starting. The feeds answer
  // 404 one by one, while the flight look-up answers with an error document.
  o.dataDir = (Fixture::get().data / "absent").string();
  Backend empty(o);
  ASSERT_TRUE(empty.ok()) << empty.error();
  for (const char* address : {"departures.json", "articles_en_new2.json", "apps/airport_ads.json", "getflight.php"}) {
    host::HttpResponse r = get(empty.baseUrl() + address);
    ASSERT_TRUE(r.ok) << address;
    if (std::string(address) == "getflight.php")
      EXPECT_NE(r.body.find("\"error\""), std::string::npos) << "no flight to give";
    else
      EXPECT_EQ(r.status, 404) << address;
  }
  // The scenario's name is checked at the start, and the error repeats the unknown name so that a
  // typing mistake can be seen.
  Backend bad(httpsOptions("down"));
  EXPECT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find("down"), std::string::npos);
}

// The program: its two start lines, the CA it made verifying its HTTPS, the same CA kept
// for the next start, and an exit status 0 at SIGTERM.
TEST(BackendProgram, PrintsItsAddressAndCaAndKeepsTheCertificatesForTheNextStart) {
  const fs::path certs = Fixture::get().data.parent_path() / "program-certs";
  // Removed before the loop and not inside it: the first run has to make the certificates and the
  // second has to find them.
  fs::remove_all(certs);
  std::string firstCa;
  for (int run = 0; run < 2; ++run) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::execl(ZT_BACKEND_BINARY, ZT_BACKEND_BINARY, "--port", "0", "--certs", certs.c_str(), "--data",
              Fixture::get().data.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    // Reading a line doubles as the wait for the program to start. The parent has closed its copy
    // of the writing end, so a program that dies early gives end of file here instead of a read
    // that blocks for good.
    FILE* lines = ::fdopen(out[0], "r");
    char buf[4096];
    std::string base = std::fgets(buf, sizeof buf, lines) ? buf : "";
    std::string ca = std::fgets(buf, sizeof buf, lines) ? buf : "";
    // fgets keeps the line's newline, which would spoil both the address and the file path.
    if (!base.empty()) base.pop_back();
    if (!ca.empty()) ca.pop_back();
    EXPECT_EQ(base.rfind("https://127.0.0.1:", 0), 0u) << base;
    EXPECT_EQ(base.back(), '/');
    // The program was given the folder and prints the full path of the CA file in it, ready to be
    // handed to a client as below.
    EXPECT_EQ(fs::path(ca), fs::absolute(certs / "ca.pem"));
    host::HttpSettings s;
    s.extraCaFile = ca;
    s.totalTimeoutMs = 3000;
    host::HttpResponse r = host::CurlHttp().exchange({.url = base + "home.json"}, s);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    if (run == 0)
      firstCa = readFile(ca);
    else
      EXPECT_EQ(readFile(ca), firstCa) << "the second start kept the certificates";
    ::kill(pid, SIGTERM);
    int status = 0;
    // Waiting for the end before the next turn means that two programs do not use the certificate
    // folder at once, and the status shows a normal exit rather than a death by the signal.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Closed after the program has ended, so it cannot hit a broken pipe while it is still
    // running.
    std::fclose(lines);
  }
}

// An ads folder replaces the data's ad feed and ad files: the feed comes from the folder with
// its relative names served from the folder's "ads/", the data's own ad files are not
// reachable through it, and names leaving the folder are not found.
TEST(BackendAds, TheAdsFolderFeedAndFilesAreServed) {
  const fs::path ads = Fixture::get().data.parent_path() / "ads-folder";
  fs::remove_all(ads);
  writeFile(ads / "adfeed.json", R"([{"name": "a", "zip": "p.zip", "splash": "s.jpg"},
                                     {"name": "b", "zip": "https://elsewhere.example/q.zip"}])");
  writeFile(ads / "ads" / "p.zip", "ZIPBYTES");
  writeFile(ads / "ads" / "s.jpg", "JPEGBYTES");
  // Lies in the ads folder but outside its "ads/", so it is a real file that the addresses with
  // ".." would reach if they were followed.
  writeFile(ads / "outside.json", "{}");
  BackendOptions o = httpsOptions();
  o.adsDir = ads.string();
  Backend backend(o);
  ASSERT_TRUE(backend.ok()) << backend.error();
  const std::string base = backend.baseUrl();

  host::HttpResponse feed = get(base + "apps/airport_ads.json");
  ASSERT_TRUE(feed.ok) << feed.error;
  // Parsing without exceptions lets the next check print the body when it is not the expected
  // array.
  const json served = json::parse(feed.body, nullptr, false);
  ASSERT_TRUE(served.is_array() && served.size() == 2u) << feed.body;
  EXPECT_EQ(served[0]["name"], "a") << "the folder's feed, not the data's";
  EXPECT_EQ(served[0]["zip"], base + "apps/ads/p.zip");
  EXPECT_EQ(served[0]["splash"], base + "apps/ads/s.jpg");
  EXPECT_EQ(served[1]["zip"], "https://elsewhere.example/q.zip") << "an address stays as it is";

  struct Case {
    const char* address;
    long status;
    const char* body;
    const char* type;
  };
  // The rows cover the folder's own files with their types, a file that exists in the data alone,
  // two spellings of a step upwards, and a feed that still comes from the data folder.
  for (const Case& c : {Case{"apps/ads/p.zip", 200, "ZIPBYTES", "application/zip"},
                        Case{"apps/ads/s.jpg", 200, "JPEGBYTES", "image/jpeg"},
                        Case{"apps/ads/splash.png", 404, "", ""},  // the data's, not the folder's
                        Case{"apps/ads/..%2Foutside.json", 404, "", ""}, Case{"apps/ads/../outside.json", 404, "", ""},
                        Case{"home.json", 200, "{\"home\"", "application/json"}}) {
    host::HttpResponse r = get(base + c.address);
    ASSERT_TRUE(r.ok) << c.address << ": " << r.error;
    EXPECT_EQ(r.status, c.status) << c.address;
    if (c.status == 200) {
      EXPECT_EQ(r.body.rfind(c.body, 0), 0u) << c.address << ": " << r.body;
      // Looks for "ype: " and the type, so the header is found whether its name is written
      // "Content-Type" or "content-type".
      const bool typed = std::any_of(r.headerLines.begin(), r.headerLines.end(), [&](const std::string& line) {
        return line.find(std::string("ype: ") + c.type) != std::string::npos;
      });
      EXPECT_TRUE(typed) << c.address << " is served as " << c.type;
    }
  }
}

// Without the option the data folder's feed is served as before.
TEST(BackendAds, WithoutTheOptionTheDataFeedIsServed) {
  Backend backend(httpsOptions());
  ASSERT_TRUE(backend.ok()) << backend.error();
  host::HttpResponse r = get(backend.baseUrl() + "apps/airport_ads.json");
  ASSERT_TRUE(r.ok) << r.error;
  const json served = json::parse(r.body, nullptr, false);
  ASSERT_TRUE(served.is_array() && served.size() == 2u) << r.body;
  EXPECT_EQ(served[0]["zip"], backend.baseUrl() + "apps/ads/ad.zip");
  // The entries of the ads folder's feed have names and the data's have none, so this tells which
  // feed was served.
  EXPECT_FALSE(served[0].contains("name"));
}

// A folder whose feed is missing or not JSON refuses to start, in the class and the program
// (exit 2, the folder named), so a typing mistake never serves an empty feed unseen.
TEST(BackendAds, AFolderWithoutAFeedRefusesToStart) {
  const fs::path root = Fixture::get().data.parent_path() / "ads-refused";
  fs::remove_all(root);
  writeFile(root / "broken" / "adfeed.json", "[{\"md5\": ");
  fs::create_directories(root / "empty" / "ads");
  // Three ways to lack a feed: a folder without the file, a file whose JSON is cut off, and a
  // folder that does not exist. They share one message, which names the folder as it was given.
  for (const char* folder : {"empty", "broken", "absent"}) {
    const fs::path dir = root / folder;
    BackendOptions o = httpsOptions();
    o.adsDir = dir.string();
    Backend backend(o);
    EXPECT_FALSE(backend.ok()) << folder;
    EXPECT_NE(backend.error().find("no ad feed in " + dir.string()), std::string::npos) << backend.error();
    // `timeout` ends a program that started after all (status 124) instead of hanging here.
    const testkit::ProgramRun run =
        testkit::runProgram("/usr/bin/timeout", root, {"10", ZT_BACKEND_BINARY, "--port", "0", "--ads", dir.string()});
    // `timeout` hands on the status of the program it ran, so 2 is the backend's own refusal.
    EXPECT_EQ(run.status, 2) << folder << ": " << run.output;
    EXPECT_NE(run.output.find("airport-backend: no ad feed in " + dir.string()), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace zt

// The run's configuration: which value wins (option over file over default), the values
// and files refused at start, the headless wall clock and realtime pacing. The table cases
// go through the parse function; a few runs of the binary show the wiring.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "host/common/config.h"
#include "host/devserver/certificates.h"
#include "platform/local_time.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace zt::host {
namespace {

namespace fs = std::filesystem;

// Checks how the run's settings are chosen and refused, first by calling the parsing functions in
// process and then by running the airport binary. Each fixture instance builds its own temporary
// folder, holding two real certificate files, and the tests write their configuration and script
// files there before loading or running anything. The table tests share one pattern: a row gives
// the input and the expected values or part of the error text, and a loop runs it under a trace
// naming the row. The last tests leave configuration files aside and compare the host's wall clock
// with its virtual clock, then check local time conversion under a changed TZ.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart, and the test name keeps
    // tests within one process apart.
    dir_ = fs::temp_directory_path() / ("zt-config-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A failed test leaves its folder behind, and a later process can get the same id, so old
    // contents are cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // CA files are parsed at start, so these must hold real certificates.
    devserver::CertificateSet certs;
    std::string error;
    // A fatal failure here makes GoogleTest skip the test body, so tests can rely on both
    // certificate files being present.
    ASSERT_TRUE(devserver::makeCertificates((dir_ / "certs").string(), certs, error)) << error;
    // The same kind of certificate under two names lets a test tell by path alone which setting
    // won.
    fs::copy_file(certs.caCert, dir_ / "ca.pem");
    fs::copy_file(certs.selfSignedCert, dir_ / "other.pem");
  }
  void TearDown() override {
    // The folder of a failed test stays on disk so its input files can be inspected.
    if (!HasFailure()) fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // The temporary stream is destroyed at the end of its statement, so the file is flushed and
  // closed before the path is returned. Writing to an existing name replaces its contents, which
  // the refusal test relies on when it reuses c.json.
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return path(name);
  }

  // Runs build/airport in the test's folder; the status and stdout and stderr together.
  std::pair<int, std::string> airport(const std::vector<std::string>& args,
                                      const std::vector<std::pair<std::string, std::string>>& env = {}) {
    // Widens each value to the optional type that runProgram takes. Variables passed through this
    // helper therefore always carry a value.
    std::vector<std::pair<std::string, std::optional<std::string>>> changed(env.begin(), env.end());
    zt::testkit::ProgramRun run = zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_, args, changed);
    return {run.status, std::move(run.output)};
  }

  // Set in SetUp. It is also the folder given to runProgram, which is why the binary tests can
  // pass bare names such as s.txt.
  fs::path dir_;
};

TEST_F(ConfigTest, AnOptionBeatsTheFileAndTheFileBeatsTheDefault) {
  // The raw string is closed and reopened around path("ca.pem") because the certificate's absolute
  // path differs from run to run.
  const std::string full = write("full.json", R"({
    "baseUrl": "https://backend.test/api/", "adServer": "http://ads.test/", "caFile": ")" +
                                                  path("ca.pem") + R"(",
    "trackerId": "AB-12345678-9", "socialDomain": "m.social.test", "deviceToken": "tok3n",
    "connectTimeoutMs": 2500, "requestTimeoutMs": 9000.5, "pushSpool": "spool/in", "pictureCacheMB": 0.5})");
  // Leaves out baseUrl, which must then fall back to the default, and sets deviceToken to null,
  // which must read the same as no token.
  const std::string some = write("some.json", R"({"adServer": "https://ads.test/x/", "deviceToken": null})");
  struct Case {
    // An empty file name means no configuration file. The three strings after the overrides are
    // the expected results.
    std::string name, file;
    ConfigOverrides overrides;
    std::string baseUrl, adServer, caFile;
  };
  const Case cases[] = {
      {"defaults", "", {}, kDefaultBaseUrl, kDefaultAdServer, ""},
      {"empty object", write("empty.json", " {} \n"), {}, kDefaultBaseUrl, kDefaultAdServer, ""},
      {"file only", full, {}, "https://backend.test/api/", "http://ads.test/", path("ca.pem")},
      {"a file of some keys", some, {}, kDefaultBaseUrl, "https://ads.test/x/", ""},
      {"options over the file",
       full,
       {.baseUrl = "https://other.test/", .adServer = "https://ads2.test/", .caFile = path("other.pem")},
       "https://other.test/",
       "https://ads2.test/",
       path("other.pem")},
      {"one option over the file",
       full,
       {.adServer = "https://ads2.test/"},
       "https://backend.test/api/",
       "https://ads2.test/",
       path("ca.pem")},
      {"options without a file", "", {.baseUrl = "https://b.test:9/"}, "https://b.test:9/", kDefaultAdServer, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConfigResult r = loadConfig(c.file, c.overrides);
    // Fatal on purpose: the settings of a refused configuration are not worth comparing, so the
    // test ends at the first row that fails to load.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.settings.baseUrl, c.baseUrl);
    EXPECT_EQ(r.settings.adServer, c.adServer);
    EXPECT_EQ(r.settings.caFile, c.caFile);
  }

  // Loaded again without options to check the keys that the table does not cover.
  const AppSettings s = loadConfig(full).settings;
  EXPECT_EQ(s.trackerId, "AB-12345678-9");
  EXPECT_EQ(s.socialDomain, "m.social.test");
  EXPECT_EQ(s.deviceToken, "tok3n");
  EXPECT_EQ(s.pushSpool, "spool/in");
  EXPECT_EQ(s.pictureCacheMB, 0.5);
  EXPECT_EQ(AppSettings{}.pictureCacheMB, 256);
  EXPECT_EQ(s.connectTimeoutMs, 2500);
  EXPECT_EQ(s.requestTimeoutMs, 9000.5);
  // The settings keep fractional milliseconds, while the HTTP side gets whole ones rounded up:
  // 9000.5 becomes 9001.
  const HttpSettings http = httpSettingsFor(s);
  EXPECT_EQ(http.extraCaFile, path("ca.pem"));
  EXPECT_EQ(http.connectTimeoutMs, 2500);
  EXPECT_EQ(http.totalTimeoutMs, 9001);
  // Rounding 0.2 down or to the nearest whole number would give 0, so only rounding up keeps the
  // limit in force.
  EXPECT_EQ(httpSettingsFor(AppSettings{.connectTimeoutMs = 0.2}).connectTimeoutMs, 1) << "0 would mean no limit";

  const AppSettings d = loadConfig("").settings;
  EXPECT_FALSE(d.deviceToken.has_value()) << "no token by default";
  EXPECT_EQ(d.trackerId, kDefaultTrackerId);
  EXPECT_EQ(d.socialDomain, kDefaultSocialDomain);
  EXPECT_TRUE(d.pushSpool.empty());
  EXPECT_FALSE(loadConfig(some).settings.deviceToken.has_value()) << "null is no token";
}

// Each row must be refused with an error containing the given fragment. Messages start from the
// configuration file and key when the value came from the file, and from the option's name when it
// came from the command line.
TEST_F(ConfigTest, BadFilesAndValuesAreRefusedNamingTheFileAndTheKey) {
  ::chmod(write("locked.json", "{}").c_str(), 0);
  // Root can read a file whatever its mode, so the locked file proves nothing when the tests run
  // as root.
  const bool root = ::geteuid() == 0;
  fs::create_directories(dir_ / "folder.pem");
  // A CA file of 2 GB costs no disk: the file is sparse.
  const std::string huge = write("huge.pem", "");
  // 2 << 30 is 2147483648, one more than a 32-bit int can hold, hence the wide type. It is far
  // over the 16 MiB limit named in the expected error.
  fs::resize_file(huge, std::uintmax_t{2} << 30);
  struct Case {
    std::string text;  // written to c.json, the file read unless `file` names another
    ConfigOverrides overrides;
    std::string message;  // a part of the error; FILE stands for the path read
    // Last in the struct so that most rows can omit it and read c.json.
    std::string file;
  };
  // The files written inside rows are created while the table is built, before the loop starts.
  // One row pairs a bad baseUrl in the file with a bad --base-url and expects the option to be
  // named, since the option's value is the one in force.
  const std::vector<Case> cases = {
      {R"({"baseURL": "https://a/"})", {}, R"(configuration "FILE": unknown key "baseURL")"},
      {R"({"baseUrl": 5})", {}, R"("FILE": "baseUrl" must be a string)"},
      {R"({"connectTimeoutMs": "100"})", {}, R"("connectTimeoutMs" must be a number)"},
      {R"({"deviceToken": 1})", {}, R"("deviceToken" must be a string or null)"},
      {R"({"pushSpool": null})", {}, R"("pushSpool" must be a string)"},
      {R"({"baseUrl": "http://a.test/"})", {}, R"("FILE": "baseUrl" must be an https:// address ending in "/")"},
      {R"({"baseUrl": "https://a.test"})", {}, R"("baseUrl" must be an https:// address)"},
      {R"({"baseUrl": "https:///"})", {}, R"("baseUrl" must be an https:// address)"},
      {R"({"baseUrl": "https://a b/"})", {}, R"("baseUrl" must be an https:// address)"},
      {R"({"baseUrl": "https://a/?q=1/"})", {}, R"("baseUrl" must be an https:// address)"},
      {R"({"adServer": "ftp://a.test/"})", {}, R"("adServer" must be an http(s):// address)"},
      {R"({"baseUrl": "http://a.test/"})",
       {.baseUrl = "https://a.test/x"},
       R"(--base-url: must be an https:// address ending in "/")"},
      {"{}", {.adServer = ""}, "--ad-server: must be an http(s):// address"},
      {R"({"caFile": "missing.pem"})", {}, R"("FILE": "caFile" the file "missing.pem" does not exist)"},
      {"{}", {.caFile = "missing.pem"}, R"(--ca-file: the file "missing.pem" does not exist)"},
      {"{}", {.caFile = path("folder.pem")}, "is not a file"},
      {"{}", {.caFile = write("empty.pem", "")}, R"(--ca-file: the file ")" + path("empty.pem") + R"(" is empty)"},
      {"{}", {.caFile = write("text.pem", "not a certificate\n")}, "holds no PEM certificate"},
      {"{}", {.caFile = write("cut.pem", "-----BEGIN CERTIFICATE-----\nMIIB\n")}, "holds no PEM certificate"},
      {"{}", {.caFile = "/dev/zero"}, R"(--ca-file: "/dev/zero" is not a file)"},
      {"{}", {.caFile = huge}, "is larger than 16 MiB"},
      {R"({"caFile": "ca.pem\u0000x"})", {}, R"("FILE": "caFile" must be a path)"},
      {R"({"baseUrl": "https://a.test/", "trackerId": "AB-12345678-9", "baseUrl": "https://b.test/"})",
       {},
       R"(configuration "FILE": the key "baseUrl" is set twice)"},
      {R"({"connectTimeoutMs": -1})", {}, R"("connectTimeoutMs" must be milliseconds above 0)"},
      {R"({"requestTimeoutMs": 0})", {}, R"("requestTimeoutMs" must be milliseconds above 0)"},
      {R"({"requestTimeoutMs": 1e300})", {}, R"("requestTimeoutMs" must be milliseconds above 0 and at most a day)"},
      {R"({"pictureCacheMB": 0})", {}, R"("pictureCacheMB" must be megabytes above 0 and at most 1048576)"},
      {R"({"pictureCacheMB": 2e6})", {}, R"("pictureCacheMB" must be megabytes above 0 and at most 1048576)"},
      {R"({"pictureCacheMB": "256"})", {}, R"("pictureCacheMB" must be a number)"},
      {R"({"trackerId": "AB-1234567-89"})", {}, R"("trackerId" must be two letters)"},
      {R"({"socialDomain": "https://social.test/"})", {}, R"("socialDomain" must be a domain name)"},
      {R"({"socialDomain": ""})", {}, R"("socialDomain" must be a domain name)"},
      {R"({"deviceToken": "two words"})", {}, R"("deviceToken" must be printable ASCII without spaces)"},
      {R"({"cardStackWebUrl": "http://a.test/"})", {}, R"("cardStackWebUrl" must be an https:// address)"},
      {R"({"cardStackWebUrl": "javascript:x"})", {}, R"("cardStackWebUrl" must be an https:// address)"},
      {R"({"shelfWebUrl": "http://a.test/"})", {}, R"("shelfWebUrl" must be an https:// address)"},
      {R"({"scratchPanoramaWebUrl": "http://a.test/"})", {}, R"("scratchPanoramaWebUrl" must be an https:// address)"},
      {R"({"quizWebUrl": "http://a.test/"})", {}, R"("quizWebUrl" must be an https:// address)"},
      {R"({"baseUrl": "https://a/",})", {}, R"(configuration "FILE": is not valid JSON)"},
      {"", {}, "is not valid JSON"},
      {"\xff{}", {}, "is not valid JSON"},
      {"[]", {}, "must be one JSON object of settings"},
      {R"("https://a/")", {}, "must be one JSON object of settings"},
      {R"({"baseUrl": ["https://a/"]})", {}, "without nested values"},
      {std::string(100000, '[') + std::string(100000, ']'), {}, "without nested values"},
      {"{}", {}, R"(configuration "FILE": no such file)", path("nowhere.json")},
      {"{}", {}, R"(configuration "FILE": is not a file)", dir_.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Rewritten for each row, also for the rows that then read another path.
    const std::string written = write("c.json", c.text);
    const std::string file = c.file.empty() ? written : c.file;
    const ConfigResult r = loadConfig(file, c.overrides);
    EXPECT_FALSE(r.ok());
    std::string expected = c.message;
    // Replaces the first FILE, four characters long, with the path that was loaded. A row without
    // the word is searched for as written.
    if (const size_t at = expected.find("FILE"); at != std::string::npos) expected.replace(at, 4, file);
    EXPECT_NE(r.error.find(expected), std::string::npos) << r.error;
  }
  if (!root) {
    // The file's text is a valid empty object, so only its permissions can cause the refusal.
    const ConfigResult r = loadConfig(path("locked.json"));
    EXPECT_NE(r.error.find("locked.json\": cannot be read"), std::string::npos) << r.error;
  }
  // The token is a secret: a refused one is not repeated.
  const ConfigResult r = parseConfig(R"({"deviceToken": "secret value"})", "c.json");
  // The value contains a space, the same reason "two words" is refused in the table.
  EXPECT_EQ(r.error.find("secret"), std::string::npos) << r.error;
}

// Accepted text is plain decimal digits. 253402300799999 is the last millisecond of the year 9999
// in UTC and passes; one more starts the year 10000 and is refused. 1e12 is a whole number within
// range but is still refused for its notation.
TEST_F(ConfigTest, EpochMillisecondsAreWholeAndWithinTheFourDigitYears) {
  struct Case {
    std::string text;
    std::optional<double> ms;
  };
  const Case cases[] = {
      {"0", 0.0},
      {"1483228740000", 1483228740000.0},
      {"253402300799999", 253402300799999.0},
      {"253402300800000", std::nullopt},
      {"-1", std::nullopt},
      {"1.5", std::nullopt},
      {"1e12", std::nullopt},
      {"", std::nullopt},
      {"12x", std::nullopt},
      {" 12", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Compares optionals, so a refused text must give no value at all, which differs from a parsed
    // 0.
    EXPECT_EQ(parseEpochMs(c.text), c.ms);
  }
}

// The tests that start the airport binary: the scenario tier.
class ConfigCli : public ConfigTest {};

// Shows that the loader's errors reach the user: a refusal ends the process with status 2 and its
// message before any scene opens.
TEST_F(ConfigCli, TheBinaryRefusesABadConfigurationAtStartAndTakesAGoodOne) {
  std::ofstream(dir_ / "s.txt") << "wait 16\n";
  write("bad.json", R"({"trackerid": "AB-12345678-9"})");
  write("http.json", R"({"baseUrl": "http://a.test/"})");
  // This baseUrl is refused when used alone, as http.json shows. The run that also passes
  // --base-url must start, so the check applies to the value that wins and not to the overridden
  // one.
  write("good.json", R"({"baseUrl": "http://a.test/", "deviceToken": "do-not-print-me"})");
  const std::vector<std::string> headless{"--headless", "--script", "s.txt", "--documents", "d", "--device", "90x160"};
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // The text scene:openScene in the output serves as the sign that the application started. Rows
  // use both the separate and the = form of options.
  const Case cases[] = {
      {{"--config", "bad.json"}, 2, R"(configuration "bad.json": unknown key "trackerid")"},
      {{"--config", "none.json"}, 2, R"(configuration "none.json": no such file)"},
      {{"--config", "http.json"}, 2, R"("baseUrl" must be an https:// address)"},
      {{"--config", "good.json", "--base-url", "https://a.test/"}, 0, "scene:openScene"},
      {{"--base-url=https://a.test"}, 2, "--base-url: must be an https:// address"},
      {{"--ad-server", "x"}, 2, "--ad-server: must be"},
      {{"--ca-file", "none.pem"}, 2, R"(--ca-file: the file "none.pem" does not exist)"},
      {{"--config"}, 2, "--config needs a value"},
      {{"--config="}, 2, "--config needs a file"},
      {{"--epoch", "soon"}, 2, "--epoch takes whole milliseconds"},
      {{"--epoch", "-5"}, 2, "--epoch takes whole milliseconds"},
      {{"--realtime=1"}, 2, "--realtime takes no value"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = headless;
    // The row's arguments go last, so a lone --config really is the final argument and has no
    // value after it.
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.front());
    const auto [status, output] = airport(args);
    EXPECT_EQ(status, c.status) << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    // Only good.json holds this token, but checking each run costs nothing.
    EXPECT_EQ(output.find("do-not-print-me"), std::string::npos) << output;
    if (c.status != 0) {
      EXPECT_EQ(output.find("scene:openScene"), std::string::npos) << "the app must not start: " << output;
    }
  }
  // These runs leave out --headless, which is the reason both options must be refused.
  for (const std::string option : {"--epoch=0", "--realtime"}) {
    SCOPED_TRACE(option);
    const auto [status, output] = airport({"--exit-after-frames", "3", option});
    EXPECT_EQ(status, 2) << output;
    EXPECT_NE(output.find("is for --headless runs"), std::string::npos) << output;
  }
}

TEST_F(ConfigCli, TheEpochOptionSetsTheWallClockInTheLocalTimeOfTz) {
  std::ofstream(dir_ / "s.txt") << "wait 16\n";
  struct Case {
    std::string tz, shown;
  };
  // A minute before 2017 in UTC is already 2017 two hours east.
  const Case cases[] = {{"UTC", "2016-12-31 23:59:00"}, {"EET-2", "2017-01-01 01:59:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    const auto [status, output] = airport(
        {"--headless", "--script", "s.txt", "--documents", "d", "--device", "90x160", "--epoch", "1483228740000"},
        {{"TZ", c.tz}});
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("the wall clock starts at " + c.shown), std::string::npos) << output;
  }
}

// Only a lower bound: a loaded machine may take longer, never shorter.
TEST_F(ConfigCli, RealtimeMakesEachFrameLastItsVirtualStep) {
  // With --frame-ms 40 below, 25 frames cover 1000 ms of virtual time, which is the least the run
  // may take.
  std::ofstream(dir_ / "s.txt") << "frames 25\n";
  // A steady clock is used because adjustments to the system time would distort the measured span.
  // The span also includes starting and ending the process.
  const auto start = std::chrono::steady_clock::now();
  const auto [status, output] = airport(
      {"--headless", "--script", "s.txt", "--documents", "d", "--device", "90x160", "--frame-ms", "40", "--realtime"});
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(status, 0) << output;
  EXPECT_GE(wallMs, 25 * 40);
}

// Uses the host inside the test process, so both clocks can be read directly.
class WallClockTest : public testkit::FrameworkTest {};

TEST_F(WallClockTest, TheHeadlessWallClockStartsAtTheRealTimeAndAdvancesWithTheVirtualClock) {
  const double realNow =
      std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Both clocks advance together, so epoch time minus virtual time gives the wall time at virtual
  // zero, however far the host has already run.
  const double start = host().epochMs(), virtualStart = host().nowMs();
  // The host was made when this process started, on the real time then.
  EXPECT_LE(start - virtualStart, realNow);
  // Allows ten minutes between the making of the host and this test, since other tests may have
  // run in the same process.
  EXPECT_GT(start - virtualStart, realNow - 600000);
  host().runMs(5000);
  // The two differences must be equal, so no real time leaks into the headless wall clock.
  EXPECT_EQ(host().epochMs() - start, host().nowMs() - virtualStart);
  // A lower bound, which leaves room for the run to end past the 5000 ms asked for.
  EXPECT_GE(host().epochMs() - start, 5000);
  EXPECT_EQ(platform().clock->epochMs(), host().epochMs()) << "the application reads it through the platform";
}

TEST(LocalTime, FollowsTzAndTakesMillisecondsTowardThePast) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer that getenv returned. After this, old is only
  // tested for null.
  const std::string saved = old ? old : "";
  ::setenv("TZ", "EET-2", 1);
  ::tzset();
  // Two hours ahead of UTC this is 01:59:59.999 on 1 January 2017. Rounding up to the next second
  // would give hour 2 and second 0, so the checks below catch it.
  const std::tm t = localTime(1483228799999.0);  // 23:59:59.999 UTC
  EXPECT_EQ(t.tm_year + 1900, 2017);
  EXPECT_EQ(t.tm_hour, 1);
  EXPECT_EQ(t.tm_sec, 59);
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // -1 ms must become second -1, which is 23:59:59 on 31 December 1969. Truncating toward 0 would
  // give 1970.
  EXPECT_EQ(localTime(-1.0).tm_year + 1900, 1969) << "before 1970 rounds down, not toward 0";
  EXPECT_EQ(localTime(std::nan("")).tm_year, 0) << "no number gives the zeroed fields";
  // TZ belongs to the whole process, so it is put back for later tests. An unset TZ is removed
  // again and not set to an empty string, because the two can select different zones.
  if (old)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace zt::host

// The one-template harness end to end (`airport --headless --ad`): the test template built
// alone from a package made here, its screenshot at rest, the host's end of the ad, the
// order in which the template is chosen, the options refused, and broken packages that
// leave the run going with nothing written but the stored copy. Each run is a child
// process of the airport binary. Test thread only.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ads/test_ad.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/framework_test.h"
#include "tests/testkit/run_program.h"

namespace {

namespace fs = std::filesystem;
using zt::testkit::ZipEntry;

const std::string kEpoch = "1700000000000";
// The test template's picture: a flat colour at the centre of a 0.2 grey background.
constexpr std::array<int, 3> kPictureColour{0xD6, 0x28, 0x28};
constexpr std::array<int, 3> kBackground{51, 51, 51};

std::string testAdPackage() {
  return zt::testkit::makeZip({
      {"settings.json", R"({"background": 0.2, "picture": "ad.png"})"},
      {"ad.png", zt::testkit::encodePng(zt::testkit::Pixels::solid(160, 160, 0xD6, 0x28, 0x28))},
  });
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  std::array<int, 3> at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

Image loadPng(const fs::path& p) {
  Image img;
  int channels = 0;
  unsigned char* data = stbi_load(p.c_str(), &img.width, &img.height, &channels, 4);
  if (!data) return {};
  img.rgba.assign(data, data + static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
  stbi_image_free(data);
  return img;
}

bool near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance) {
  for (size_t k = 0; k < 3; ++k)
    if (std::abs(a[k] - b[k]) > tolerance) return false;
  return true;
}

std::string manifestEntry(const std::string& templateMd5, const std::string& package) {
  return R"({"record": 1, "template": ")" + templateMd5 + R"(", "package": ")" + package +
         R"(", "variant": "a", "params": {}})";
}

class AdHarnessCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zt-adcli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Writes `bytes` to the test folder's `name`, making its folders.
  void write(const std::string& name, const std::string& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  zt::testkit::ProgramRun airport(const std::vector<std::string>& args) {
    return zt::testkit::runProgram(ZT_AIRPORT_BINARY, dir_, args);
  }

  // Plays `script` against the package at `package` (relative to the test folder) on a
  // 480 x 854 device with a fixed wall clock; documents in "docs".
  zt::testkit::ProgramRun runAd(const std::string& package, const std::string& script,
                                const std::vector<std::string>& extra = {}) {
    write("script.txt", script);
    std::vector<std::string> args{"--headless", "--ad",        package, "--device", "480x854", "--script",
                                  "script.txt", "--documents", "docs",  "--epoch",  kEpoch};
    args.insert(args.end(), extra.begin(), extra.end());
    return airport(args);
  }

  fs::path dir_;
};

// The template builds from its package in a scene of its own (no shell opens), draws at
// one device pixel per logical unit, and the host's end of the ad runs its postDeactivate,
// then, once removed, its unload.
TEST_F(AdHarnessCli, TheTestTemplateRunsAloneAndEndsAsItsHostEndsIt) {
  const std::string package = testAdPackage();
  const std::string digest = zt::testkit::md5Of(package);
  write("ads/" + digest + ".zip", package);
  write("manifest.json", "[" + manifestEntry(zt::kTestAdMd5, digest + ".zip") + "]");
  const std::string shot = zt::testkit::adScreenshotPath(zt::kTestAdMd5);
  fs::remove(shot);

  const zt::testkit::ProgramRun run = runAd("ads/" + digest + ".zip",
                                            "settle 2000\n"
                                            "wait 100\n"
                                            "screenshot " +
                                                shot +
                                                "\n"
                                                "expect-log closing zip object\n"
                                                "expect-tree zip_object(" +
                                                digest + ".zip," + zt::kTestAdPath +
                                                ")\n"
                                                "expect-tree test ad\n"
                                                "expect-no-log scene:openScene(magazine\n"
                                                "expect-no-log ERROR\n"
                                                "expect-no-log test ad:\n"
                                                "ad-end\n"
                                                "expect-log test ad: postDeactivate\n"
                                                "expect-log test ad: unload\n"
                                                "ad-end\n");
  // The second end finds no ad: a failed check, after everything before it ran.
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("script.txt:13: ad-end: the ad has already ended"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("ad harness: random stream seeded from the wall clock: " + kEpoch), std::string::npos)
      << run.output;
  const size_t deactivated = run.output.find("test ad: postDeactivate");
  const size_t unloaded = run.output.find("test ad: unload");
  ASSERT_NE(unloaded, std::string::npos) << run.output;
  EXPECT_LT(deactivated, unloaded) << "removed before it was deactivated";
  EXPECT_TRUE(fs::is_regular_file(dir_ / "docs" / (digest + ".zip"))) << "the package was not stored by its digest";

  const Image img = loadPng(shot);
  ASSERT_EQ(img.width, 480) << shot;
  ASSERT_EQ(img.height, 854);
  EXPECT_TRUE(near(img.at(240, 427), kPictureColour, 3));
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{477, 851}}) EXPECT_TRUE(near(img.at(x, y), kBackground, 3));
  // The picture is 160 units wide: one device pixel each.
  EXPECT_TRUE(near(img.at(240 - 78, 427), kPictureColour, 3));
  EXPECT_TRUE(near(img.at(240 - 82, 427), kBackground, 3));
}

// The template comes from --ad-template, else from the manifest entry of the package's
// file name (beside the package first, then in its parent folder), else from the package's
// own digest.
TEST_F(AdHarnessCli, TheTemplateComesFromTheFlagThenTheManifestThenTheOwnDigest) {
  const std::string package = testAdPackage();
  const std::string digest = zt::testkit::md5Of(package);
  const std::string name = digest + ".zip";
  const std::string other = "0123456789abcdef0123456789abcdef";
  // Below the test folder: the parent folder of every package folder, whose manifest names the test ad.
  write("manifest.json", "[" + manifestEntry(zt::kTestAdMd5, name) + "]");
  write("flag/" + name, package);
  write("parent/ads/" + name, package);
  write("parent/manifest.json", "[" + manifestEntry(zt::kTestAdMd5, name) + "]");
  write("beside/" + name, package);
  write("beside/manifest.json", "[" + manifestEntry("FEDCBA9876543210FEDCBA9876543210", name) + "]");
  write("lone/ads/" + name, package);
  write("lone/manifest.json", "[" + manifestEntry(zt::kTestAdMd5, "another.zip") + "]");
  write("broken/ads/" + name, package);
  write("broken/manifest.json", "{not json");

  struct Case {
    std::string package;
    std::vector<std::string> extra;
    std::string templatePath;
    bool built;        // the test template, registered, was built
    std::string note;  // a line the harness logs about the choice
  };
  const Case cases[] = {
      {"flag/" + name,
       {"--ad-template", "ads/0123456789ABCDEF0123456789ABCDEF"},
       "ads/" + other,
       false,
       "(from --ad-template)"},
      {"parent/ads/" + name, {}, zt::kTestAdPath, true, "parent/manifest.json)"},
      {"beside/" + name, {}, "ads/fedcba9876543210fedcba9876543210", false, "beside/manifest.json)"},
      {"lone/ads/" + name, {}, "ads/" + digest, false, "(from the package's digest)"},
      {"broken/ads/" + name, {}, "ads/" + digest, false, "broken/manifest.json is not a JSON array; not used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    std::string script =
        "wait 32\nexpect-tree zip_object(" + name + "," + c.templatePath + ")\nexpect-log " + c.note + "\n";
    script += c.built ? "expect-tree test ad\nexpect-no-log ERROR\n"
                      : "expect-log ERROR: no built-in ad template: " + c.templatePath + "\n";
    const zt::testkit::ProgramRun run = runAd(c.package, script, c.extra);
    EXPECT_EQ(run.status, 0) << run.output;
  }
}

TEST_F(AdHarnessCli, BadAdOptionsAndScriptsExitTwoAndRunNothing) {
  const std::string package = testAdPackage();
  const std::string digest = zt::testkit::md5Of(package);
  write("p.zip", package);
  write("script.txt", "wait 16\n");
  write("end.txt", "wait 16\nad-end\n");
  write("bad.txt", "ad-end\ntap 1\n");
  const std::string ok = "ads/" + std::string(zt::kTestAdMd5);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--ad", "p.zip"}, "--ad is for --headless runs"},
      {{"--headless", "--ad-template", ok, "--script", "script.txt"}, "--ad-template needs --ad"},
      {{"--headless", "--ad", "p.zip", "--ad-template", "ads/XYZ", "--script", "script.txt"},
       "--ad-template takes ads/ and 32 hexadecimal digits"},
      {{"--headless", "--ad", "p.zip", "--ad-template", zt::kTestAdMd5, "--script", "script.txt"},
       "--ad-template takes ads/ and 32 hexadecimal digits"},
      {{"--headless", "--ad", "p.zip", "--ad-template", ok + "0", "--script", "script.txt"},
       "--ad-template takes ads/ and 32 hexadecimal digits"},
      {{"--headless", "--ad", "missing.zip", "--script", "script.txt"}, "--ad: cannot read \"missing.zip\""},
      {{"--headless", "--ad", ".", "--script", "script.txt"}, "--ad: cannot read \".\""},
      {{"--headless", "--ad", "p.zip"}, "--headless needs --script FILE"},
      {{"--headless", "--script", "end.txt"}, "end.txt:2: ad-end runs only with --ad"},
      {{"--headless", "--ad", "p.zip", "--script", "bad.txt"}, "bad.txt:2: \"tap\" takes 2 numbers, got 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--documents", "docs", "--device", "480x854"});
    const zt::testkit::ProgramRun run = airport(args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir_ / "docs" / (digest + ".zip"))) << "the package was stored";
    EXPECT_EQ(run.output.find("ad harness:"), std::string::npos) << "it ran: " << run.output;
  }
}

// Every file below `root`, relative, folders left out.
std::set<std::string> filesBelow(const fs::path& root) {
  std::set<std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
    if (!e.is_directory()) files.insert(fs::relative(e.path(), root).string());
  return files;
}

// A package that is no zip, or whose entries name files outside it, is the harness's
// failure to build, not the run's: the scene stays, touches still go through, and the
// only file written is the package's own stored copy.
TEST_F(AdHarnessCli, ABrokenPackageLeavesTheRunGoingAndWritesNothingButItsStoredCopy) {
  const std::string outside = (dir_ / "outside.png").string();
  const std::string hostile = zt::testkit::makeZip({
      {"settings.json", R"({"background": 0.2, "picture": "../escape.png"})"},
      {"../escape.png", zt::testkit::encodePng(zt::testkit::Pixels::solid(8, 8, 255, 0, 0))},
      {"a/../../up.json", "{}"},
      {outside, zt::testkit::encodePng(zt::testkit::Pixels::solid(8, 8, 0, 255, 0))},
      {"ad.png", zt::testkit::encodePng(zt::testkit::Pixels::solid(8, 8, 0, 0, 255))},
  });
  ASSERT_NE(hostile.find("../escape.png"), std::string::npos) << "libzip changed the entry name";
  ASSERT_NE(hostile.find(outside), std::string::npos) << "libzip changed the entry name";
  struct Case {
    std::string what;
    std::string bytes;
    std::string logged;
  };
  const Case cases[] = {
      {"not a zip", "PK\x03\x04 but nothing after it", "ERROR: could not open zip: "},
      {"empty", "", "ERROR: could not open zip: "},
      {"hostile entry names", hostile, "ERROR: image could not be loaded: ../escape.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string digest = zt::testkit::md5Of(c.bytes);
    write("in/" + digest + ".zip", c.bytes);
    const zt::testkit::ProgramRun run =
        runAd("in/" + digest + ".zip",
              "wait 32\nexpect-log " + c.logged +
                  "\ntap 240 427\ndrag 100 400 300 400 160\nwait 100\nexpect-tree ad harness\n",
              {"--ad-template", zt::kTestAdPath});
    EXPECT_EQ(run.status, 0) << run.output;
    // output.txt is the run's captured output.
    std::set<std::string> expected{"script.txt", "output.txt", "in/" + digest + ".zip", "docs/" + digest + ".zip"};
    // The application may keep files of its own in the documents folder; nothing of the package's.
    std::set<std::string> files = filesBelow(dir_);
    for (auto it = files.begin(); it != files.end();)
      it = it->starts_with("docs/") && !it->ends_with(".zip") && it->find("escape") == std::string::npos &&
                   it->find("up.json") == std::string::npos && it->find("outside") == std::string::npos
               ? files.erase(it)
               : std::next(it);
    EXPECT_EQ(files, expected);
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape.png"));
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "up.json"));
  }
}

}  // namespace

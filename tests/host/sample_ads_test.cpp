// The sample ad packages of the build (build/sample_ads/, written by tools/make_sample_ads):
// two runs of the generator give the same bytes as the built folder, every record names its
// own package digest and its template and is offered on a real directory entry, the negative
// set is what its manifest says, and the pictures are flat colours with a dark border and
// their label. Runs the generator and reads files only: no app, no GL.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "ads/components.h"
#include "ads/test_ad.h"
#include "framework/adkit/ad_templates.h"
#include "host/common/bitmap_decoder.h"
#include "host/common/zip_archives.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/run_program.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const fs::path kBuilt = ZT_SAMPLE_ADS_DIR;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

json readJson(const fs::path& p) { return json::parse(readFile(p), nullptr, false); }

// Every file under `root` by its relative name, with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = readFile(entry.path());
  return files;
}

std::optional<host::Bitmap> decode(const std::string& bytes) { return host::sharedBitmaps().decodeBytes(bytes); }

struct Pixel {
  int r, g, b;
};
Pixel at(const host::Bitmap& b, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)) * 4;
  return {b.rgba[i], b.rgba[i + 1], b.rgba[i + 2]};
}
::testing::AssertionResult near(Pixel p, int r, int g, int b, int tolerance) {
  if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << p.r << "," << p.g << "," << p.b << " is not " << r << "," << g
                                       << "," << b << " (+-" << tolerance << ")";
}
Pixel fromHex(const std::string& hex) {
  return {std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
          std::stoi(hex.substr(5, 2), nullptr, 16)};
}

const json* findVariant(const json& manifest, const std::string& variant) {
  for (const json& m : manifest)
    if (m.value("variant", "") == variant) return &m;
  return nullptr;
}

// The DOS time and date of every entry in the central directory of a zip archive.
std::vector<std::pair<int, int>> entryTimes(const std::string& zip) {
  std::vector<std::pair<int, int>> times;
  auto u16 = [&](size_t at) {
    return static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1]) << 8;
  };
  for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos && at + 16 <= zip.size();
       at = zip.find("PK\x01\x02", at + 4))
    times.emplace_back(u16(at + 12), u16(at + 14));
  return times;
}

// Two runs a moment apart and the build's own run give the same bytes; an earlier folder's
// files are gone; every entry is dated 1980-01-01 00:00, so the digests never follow the clock.
TEST(SampleAds, TwoGeneratorRunsGiveTheSameBytesAsTheBuiltFolder) {
  const fs::path work = fs::temp_directory_path() / ("zt-sample-ads-" + std::to_string(::getpid()));
  fs::remove_all(work);
  // A file of an earlier definition in the folder written over: it must not survive.
  const fs::path stale = work / "one" / "out" / "ads" / "00000000000000000000000000000000.zip";
  fs::create_directories(stale.parent_path());
  std::ofstream(stale) << "stale";
  fs::create_directories(work / "two");
  for (const char* run : {"one", "two"}) {
    const testkit::ProgramRun r = testkit::runProgram(ZT_SAMPLE_ADS_TOOL, work / run, {(work / run / "out").string()});
    ASSERT_EQ(r.status, 0) << r.output;
  }
  EXPECT_FALSE(fs::exists(stale)) << "the folder is replaced whole";
  for (const char* run : {"one", "two"})
    for (const auto& entry : fs::directory_iterator(work / run))
      EXPECT_EQ(entry.path().filename().string().find("out."), std::string::npos)
          << "no temporary left beside the folder: " << entry.path();

  const auto one = filesUnder(work / "one" / "out"), two = filesUnder(work / "two" / "out");
  const auto built = filesUnder(kBuilt);
  EXPECT_GT(one.size(), 10u);
  for (const auto& [name, bytes] : one) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".zip" || bytes.rfind("PK", 0) != 0) continue;
    const auto times = entryTimes(bytes);
    EXPECT_FALSE(times.empty()) << name;
    for (const auto& [time, date] : times) {
      EXPECT_EQ(time, 0) << name;
      EXPECT_EQ(date, 0x21) << name << ": 1980-01-01";
    }
  }
  for (const auto* other : {&two, &built}) {
    ASSERT_EQ(one.size(), other->size());
    for (const auto& [name, bytes] : one) {
      auto it = other->find(name);
      ASSERT_NE(it, other->end()) << name;
      EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
    }
  }
  fs::remove_all(work);
}

// The feed and the manifest agree record by record; each record offers its package under its
// own digest with relative names the backend rewrites, on an entry that exists in both
// languages' directories, until a date in the future; every served file belongs to a record.
TEST(SampleAds, RecordsNameTheirOwnDigestAndTemplateOnRealEntries) {
  registerTestAd();
  registerAdComponents();
  const json feed = readJson(kBuilt / "adfeed.json"), manifest = readJson(kBuilt / "manifest.json");
  ASSERT_TRUE(feed.is_array() && manifest.is_array());
  ASSERT_EQ(feed.size(), manifest.size());
  // The directory's sections by the suffix their ads name (directory::sectionOf).
  const std::map<std::string, std::string> sections = {{"food", "soogikohad"},     {"shops", "kauplused"},
                                                       {"services", "teenused"},   {"airlines", "lennufirmad"},
                                                       {"transport", "transport"}, {"passengerinfo", "reisijainfo"}};
  const fs::path resources = kBuilt.parent_path() / "resources";
  std::vector<json> directories;
  for (const char* file : {"articles.json", "articles_en.json"}) directories.push_back(readJson(resources / file));
  auto entryExists = [&](const json& articles, const std::string& url) {
    const size_t slash = url.find('/');
    auto section = sections.find(url.substr(0, slash));
    if (slash == std::string::npos || section == sections.end() || !articles.contains(section->second)) return false;
    for (const json& e : articles[section->second]) {
      const json id = e.value("ID", json());
      if ((id.is_string() ? id.get<std::string>() : id.dump()) == url.substr(slash + 1)) return true;
    }
    return false;
  };

  std::set<std::string> named;
  for (size_t i = 0; i < manifest.size(); ++i) {
    const json& m = manifest[i];
    const json& record = feed[i];
    for (const char* field : {"record", "template", "package", "md5", "variant", "params", "entries", "splash",
                              "splashColour", "url", "name", "expect", "expectLog", "negative"})
      ASSERT_TRUE(m.contains(field)) << field << " missing in " << m.dump();
    const std::string what = m["variant"].get<std::string>();
    EXPECT_EQ(m["record"], i + 1) << what;
    EXPECT_EQ(m["name"], record["name"]) << what;
    EXPECT_EQ(m["md5"], record.value("md5", json(nullptr))) << what;
    EXPECT_EQ(record.value("directory", ""), "samples/") << what;
    // A premium record is a record only: its `url` is the wrapper page's parameter.
    const bool premium = record.value("meta", json("")) == "premium" || record.value("url", json("")) == "premium";
    if (premium) {
      EXPECT_FALSE(record.contains("codebase") || record.contains("zip") || record.contains("md5")) << what;
      EXPECT_TRUE(m["package"].is_null()) << what;
    } else {
      EXPECT_TRUE(record.contains("codebase")) << what << ": every sample names its template through codebase";
      const std::string url = record.value("url", "");
      for (const json& articles : directories) EXPECT_TRUE(entryExists(articles, url)) << what << ": " << url;
    }
    const std::string until = record.value("published_to", "");
    EXPECT_EQ(until.substr(0, 4) >= "2090", m["expect"] != "expired") << what << ": " << until;

    const std::string expect = m["expect"];
    if (!m["package"].is_null()) {
      const std::string package = m["package"];
      named.insert(package);
      EXPECT_EQ(record["zip"], package) << what << ": relative, as the backend rewrites it";
      const std::string bytes = readFile(kBuilt / "ads" / package);
      ASSERT_FALSE(bytes.empty()) << what;
      EXPECT_EQ(testkit::md5Of(bytes) + ".zip", package) << what << ": the file is named by its own digest";
      if (expect != "mismatch" && expect != "refused") {
        EXPECT_EQ(record["md5"], testkit::md5Of(bytes)) << what;
      }
    }
    if (!m["negative"].get<bool>() && !premium) {
      EXPECT_TRUE(adkit::hasAdTemplate("ads/" + m["template"].get<std::string>())) << what << ": a built-in template";
      EXPECT_EQ(record["codebase"], json::array({{{"md5", m["template"]}}})) << what;
    }
    if (m["splash"].is_null()) {
      EXPECT_FALSE(record.contains("splash")) << what;
    } else {
      const std::string splash = m["splash"];
      named.insert(splash);
      EXPECT_EQ(record["splash"], splash) << what;
      EXPECT_EQ(splash.rfind("splash_", 0), 0u) << what;
      const std::optional<host::Bitmap> picture = decode(readFile(kBuilt / "ads" / splash));
      ASSERT_TRUE(picture) << what << ": " << splash;
      EXPECT_LE(std::max(picture->width, picture->height), 2000) << what << ": the picture limit";
    }
  }
  for (const auto& entry : fs::directory_iterator(kBuilt / "ads"))
    EXPECT_TRUE(named.count(entry.path().filename().string())) << "no record names " << entry.path();
}

// The negative set as the page and the harness expect it: the template each record names (null:
// the record is refused) and the start of the line a host logs.
TEST(SampleAds, TheNegativeSetIsWhatItsManifestSays) {
  const json feed = readJson(kBuilt / "adfeed.json"), manifest = readJson(kBuilt / "manifest.json");
  ASSERT_TRUE(feed.is_array() && manifest.is_array());
  struct Case {
    const char* variant;
    const char* expect;
    json templ;  // "own": the record's own md5
    const char* log;
  };
  const Case cases[] = {
      {"not-a-zip", "open-fails", kTestAdMd5, "ERROR: could not open zip: "},
      {"wrong-md5", "mismatch", kTestAdMd5, "NOTE: removed ad package that failed its check: "},
      {"no-template", "no-template", "0123456789abcdef0123456789abcdef", "ERROR: no built-in ad template: ads/0123"},
      {"upper-codebase", "template", kTestAdMd5, ""},
      {"codebase-empty", "no-template", "own", "ERROR: no built-in ad template: ads/"},
      {"codebase-no-md5", "no-template", "own", "ERROR: no built-in ad template: ads/"},
      {"md5-path", "refused", nullptr, "ERROR: ad record refused: md5"},
      {"md5-31", "refused", nullptr, "ERROR: ad record refused: md5"},
      {"hostile-entries", "grey-picture", kTestAdMd5, "ERROR: image could not be loaded: ../evil.png"},
      {"oversized", "grey-picture", kTestAdMd5, "ERROR: image could not be loaded: big.png"},
      {"no-splash", "no-splash", kTestAdMd5, ""},
      {"zip-404", "download-fails", kTestAdMd5, "ad error"},
      {"expired", "expired", kTestAdMd5, "Remove ad "},
  };
  for (const Case& c : cases) {
    const json* m = findVariant(manifest, c.variant);
    ASSERT_TRUE(m) << c.variant;
    EXPECT_TRUE((*m)["negative"].get<bool>()) << c.variant;
    EXPECT_EQ((*m)["expect"], c.expect) << c.variant;
    const json& record = feed[(*m)["record"].get<size_t>() - 1];
    EXPECT_EQ((*m)["template"], c.templ == "own" ? record["md5"] : c.templ) << c.variant;
    EXPECT_EQ((*m)["expectLog"].get<std::string>().rfind(c.log, 0), 0u) << c.variant << ": " << (*m)["expectLog"];
  }
  // The names that must never be used as written, and the cases a host must not fetch or show.
  const json& path = feed[(*findVariant(manifest, "md5-path"))["record"].get<size_t>() - 1];
  EXPECT_EQ(path["md5"], "../../settings");
  EXPECT_FALSE(path["zip"].get<std::string>().empty()) << "served, so only the refusal keeps it unwritten";
  const json& hostile = *findVariant(manifest, "hostile-entries");
  EXPECT_EQ(hostile["entries"], json::array({"settings.json", "../evil.png", "/abs.png", "a\\b.png"}));
  const json& oversized = *findVariant(manifest, "oversized");
  const std::string big = readFile(kBuilt / "ads" / oversized["package"].get<std::string>());
  std::unique_ptr<host::ZipArchive> archive = host::sharedZip().open(big);
  ASSERT_TRUE(archive);
  const std::optional<std::string> entry = archive->read("big.png");
  ASSERT_TRUE(entry) << "within the default entry limit";
  EXPECT_GT(entry->size(), size_t{1} << 20) << "above the 1 MiB limit the tests set";
  EXPECT_TRUE(decode(*entry)) << "a real picture: only the limit keeps it out";
  std::unique_ptr<host::ZipArchive> limited = host::sharedZip().open(big, size_t{1} << 20);
  ASSERT_TRUE(limited);
  EXPECT_FALSE(limited->read("big.png"));
}

// The premium records: the one with the awkward wrapper parameter, and the two odd ones.
TEST(SampleAds, PremiumRecordsCarryTheWrapperParameterAndNoPackage) {
  const json feed = readJson(kBuilt / "adfeed.json"), manifest = readJson(kBuilt / "manifest.json");
  ASSERT_TRUE(feed.is_array() && manifest.is_array());
  struct Case {
    const char* variant;
    json meta, url;
    const char* expect;
    bool negative;
  };
  const Case cases[] = {
      {"premium", "premium", "summer sale/a&b\nline2", "premium-page", false},
      {"premium-no-url", "premium", nullptr, "premium-splash", true},
      {"premium-url-mark", nullptr, "premium", "premium-page", true},
  };
  for (const Case& c : cases) {
    const json* m = findVariant(manifest, c.variant);
    ASSERT_TRUE(m) << c.variant;
    const json& record = feed[(*m)["record"].get<size_t>() - 1];
    EXPECT_EQ(record.value("meta", json(nullptr)), c.meta) << c.variant;
    EXPECT_EQ(record.value("url", json(nullptr)), c.url) << c.variant;
    EXPECT_EQ((*m)["expect"], c.expect) << c.variant;
    EXPECT_EQ((*m)["negative"], c.negative) << c.variant;
    EXPECT_FALSE(record.contains("zip")) << c.variant;
    EXPECT_TRUE((*m)["splash"].is_string()) << c.variant << ": a splash to show";
  }
}

// A package picture and a splash: the named colour inside, the dark border, the label in the
// ink of that colour (white on the dark red).
TEST(SampleAds, PicturesAreFlatColoursWithADarkBorderAndTheirLabel) {
  const json manifest = readJson(kBuilt / "manifest.json");
  const json* a = findVariant(manifest, "a");
  ASSERT_TRUE(a);
  std::unique_ptr<host::ZipArchive> archive =
      host::sharedZip().open(readFile(kBuilt / "ads" / (*a)["package"].get<std::string>()));
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->entries(), (*a)["entries"].get<std::vector<std::string>>()) << "in the definition's order";
  EXPECT_EQ(json::parse(archive->read("settings.json").value_or("null")), (*a)["params"]);
  const std::optional<host::Bitmap> picture = decode(archive->read("ad.png").value_or(""));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 240);
  EXPECT_EQ(picture->height, 240);
  EXPECT_TRUE(near(at(*picture, 1, 1), 0x1A, 0x1A, 0x1A, 0)) << "border";
  EXPECT_TRUE(near(at(*picture, 239, 120), 0x1A, 0x1A, 0x1A, 0)) << "border";
  EXPECT_TRUE(near(at(*picture, 8, 8), 0xD6, 0x28, 0x28, 0)) << "inside";
  int ink = 0;
  for (int y = 0; y < picture->height; ++y)
    for (int x = 0; x < picture->width; ++x) ink += near(at(*picture, x, y), 255, 255, 255, 0) ? 1 : 0;
  EXPECT_GT(ink, 200) << "the label \"ad.png\" in white";

  const std::optional<host::Bitmap> splash = decode(readFile(kBuilt / "ads" / (*a)["splash"].get<std::string>()));
  ASSERT_TRUE(splash);
  EXPECT_EQ(splash->width, 480);
  EXPECT_EQ(splash->height, 854);
  const Pixel colour = fromHex((*a)["splashColour"].get<std::string>());
  EXPECT_TRUE(near(at(*splash, 20, 20), colour.r, colour.g, colour.b, 6)) << "inside, through JPEG";
  EXPECT_TRUE(near(at(*splash, 1, 400), 0x1A, 0x1A, 0x1A, 12)) << "border, through JPEG";
}

}  // namespace
}  // namespace zt

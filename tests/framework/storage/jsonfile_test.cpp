// JSON documents on real temporary folders: the lookup order, what counts as nothing,
// saving atomically, and the refusals that keep ads and hostile names away from the
// application's own files.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "framework/core/zipfile.h"
#include "framework/storage/jsonfile.h"
#include "host/common/zip_archives.h"
#include "tests/testkit/deep_json.h"
#include "tests/testkit/fixtures.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

class Jsonfile : public testkit::FilesTest {
 protected:
  bool anyTemporaryLeft() {
    for (const auto& entry : fs::directory_iterator(documents()))
      if (entry.path().filename().string().find(".tmp.") != std::string::npos) return true;
    return false;
  }
};

TEST_F(Jsonfile, OpenReadsDocumentsFirstThenResourcesAndTreatsBadDataAsNothing) {
  struct Case {
    const char* what;
    const char* document;  // nullptr: none; "<dir>": a directory in the way
    const char* resource;
    nlohmann::json want;
  };
  const Case cases[] = {
      {"resource only", nullptr, R"({"v":1})", {{"v", 1}}},
      {"documents over resource", R"({"v":2})", R"({"v":1})", {{"v", 2}}},
      {"empty document", "", R"({"v":1})", nullptr},
      {"invalid document", "{not json", nullptr, nullptr},
      {"JSON null", "null", nullptr, nullptr},
      {"a directory in the way", "<dir>", R"({"v":1})", {{"v", 1}}},
      {"neither folder", nullptr, nullptr, nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "doc" + std::to_string(n++) + ".json";
    if (c.document && std::string(c.document) == "<dir>")
      fs::create_directories(documents() / name / "inside");
    else if (c.document)
      writeDocument(name, c.document);
    if (c.resource) writeResource(name, c.resource);
    clearLog();
    JsonDocument doc = jsonfile::open(name);
    EXPECT_EQ(doc.filename, name);
    EXPECT_EQ(doc.json, c.want);
    const std::string line =
        std::string(c.want.is_null() ? "WARNING: opening empty json" : "WARNING: opening content json") + "\t" + name;
    EXPECT_TRUE(logged(line)) << line;
  }
}

TEST_F(Jsonfile, SaveWritesTheDocumentsCopyWhichIsReadFromThenOn) {
  writeResource("settings.json", R"({"language":"ees"})");
  JsonDocument doc = jsonfile::open("settings.json");
  ASSERT_EQ(doc.json["language"], "ees");
  doc.json["language"] = "eng";
  doc.save();
  EXPECT_EQ(nlohmann::json::parse(testkit::readFile(documents() / "settings.json"))["language"], "eng");
  EXPECT_EQ(jsonfile::open("settings.json").json["language"], "eng");
  EXPECT_EQ(nlohmann::json::parse(testkit::readFile(resources() / "settings.json"))["language"], "ees")
      << "the resource is never written";
  EXPECT_FALSE(anyTemporaryLeft());
}

TEST_F(Jsonfile, SavingNothingRemovesTheDocumentAndOpenFallsBackToTheResource) {
  writeResource("likes.json", R"([1])");
  writeDocument("likes.json", R"([1,2])");
  JsonDocument doc = jsonfile::open("likes.json");
  doc.json = nullptr;
  clearLog();
  doc.save();
  EXPECT_TRUE(logged("REMOVED"));
  EXPECT_FALSE(fs::exists(documents() / "likes.json"));
  EXPECT_EQ(jsonfile::open("likes.json").json, nlohmann::json::parse("[1]"));
  doc.save();  // a missing file is no error
  EXPECT_EQ(logLines().back(), "REMOVED");
}

TEST_F(Jsonfile, AFailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
  // A directory where the file should be: the rename cannot replace it.
  fs::create_directories(documents() / "blocked.json" / "inside");
  JsonDocument blocked{.filename = "blocked.json", .json = {{"v", 1}}};
  blocked.save();
  EXPECT_TRUE(logged("jsonfile.save: could not open file: blocked.json: Is a directory"));
  EXPECT_TRUE(fs::is_directory(documents() / "blocked.json" / "inside"));
  EXPECT_FALSE(anyTemporaryLeft());

  // A file-size limit in a forked child makes the write itself fail half way.
  writeDocument("feed.json", R"({"old":true})");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    JsonDocument doc{.filename = "feed.json", .json = {{"new", std::string(4096, 'x')}}};
    doc.save();
    _exit(logged("jsonfile.save: could not open file: feed.json: File too large") ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child logs the write failure";
  EXPECT_EQ(testkit::readFile(documents() / "feed.json"), R"({"old":true})");
  EXPECT_FALSE(anyTemporaryLeft());
}

TEST_F(Jsonfile, NamesThatWouldLeaveTheFolderAreRefused) {
  writeResource("ok.json", "{}");
  const std::string names[] = {"../ok.json", "/etc/passwd", "", std::string("a\0b", 3), "sub/../../x.json"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    clearLog();
    JsonDocument doc = jsonfile::open(name);
    EXPECT_TRUE(doc.json.is_null());
    EXPECT_TRUE(logged("ERROR: jsonfile: refused file name: \"" + name + "\""));
    doc.json = {{"v", 1}};
    doc.save();
    EXPECT_EQ(std::count(logLines().begin(), logLines().end(), "ERROR: jsonfile: refused file name: \"" + name + "\""),
              2);
  }
  EXPECT_FALSE(fs::exists(documents().parent_path() / "ok.json"));
}

TEST_F(Jsonfile, ADocumentNestedPastTheLimitReadsAsNothingFromEveryFolderAndTheFileStays) {
  struct Depth {
    const char* what;
    std::string text;
    bool accepted;
  };
  const Depth depths[] = {
      {"100,000 nested arrays", testkit::nestedJson(100000, false), false},
      {"one level past the limit", testkit::nestedJson(jsonv::kMaxJsonDepth + 1, true), false},
      {"at the limit", testkit::nestedJson(jsonv::kMaxJsonDepth, true), true},
      {"one level under the limit", testkit::nestedJson(jsonv::kMaxJsonDepth - 1, true), true},
  };
  enum class From { documents, resources, package, backup };
  const std::pair<From, const char*> sources[] = {{From::documents, "documents"},
                                                  {From::resources, "resources"},
                                                  {From::package, "package"},
                                                  {From::backup, "backup"}};
  int n = 0;
  for (const auto& [from, where] : sources) {
    for (const Depth& d : depths) {
      SCOPED_TRACE(std::string(where) + ", " + d.what);
      const std::string name = "deep" + std::to_string(n++) + ".json";
      std::unique_ptr<host::ZipArchive> archive;
      if (from == From::resources)
        writeResource(name, d.text);
      else if (from == From::package)
        archive = host::sharedZip().open(testkit::makeZip({{name, d.text}}));
      else
        writeDocument(name, d.text);
      clearLog();
      JsonDocument doc;
      if (archive) {
        ZipfileScope open(*archive);
        doc = jsonfile::open(name);
      } else {
        doc = from == From::backup ? jsonfile_backup::open(name) : jsonfile::open(name);
      }
      EXPECT_EQ(doc.json.is_null(), !d.accepted);
      EXPECT_EQ(logged("WARNING: opening empty json\t" + name), !d.accepted);
      if (from == From::documents || from == From::backup) {
        EXPECT_EQ(testkit::readFile(documents() / name), d.text) << "reading never changes the file";
      }
      if (!d.accepted) continue;
      testkit::useEveryWay(doc.json);
      if (from == From::package) continue;  // never saves
      doc.save();
      EXPECT_EQ(jsonfile::open(name).json, doc.json) << "saved and read back whole";
    }
  }
}

// An archive with one "settings.json" entry, read through the real zip service.
class PackageDocuments : public Jsonfile {
 protected:
  void SetUp() override {
    Jsonfile::SetUp();
    archive_ = host::sharedZip().open(testkit::makeZip({{"settings.json", R"({"from":"package"})"}}));
    ASSERT_TRUE(archive_);
  }
  std::unique_ptr<host::ZipArchive> archive_;
};

TEST_F(PackageDocuments, WhileAPackageIsOpenOnlyItsEntriesAreReadAndTheyNeverSave) {
  writeDocument("settings.json", R"({"from":"documents"})");
  writeResource("other.json", R"({"from":"resources"})");
  {
    ZipfileScope open(*archive_);
    JsonDocument doc = jsonfile::open("settings.json");
    EXPECT_EQ(doc.json["from"], "package");
    EXPECT_TRUE(jsonfile::open("other.json").json.is_null()) << "the folders are not consulted";
    doc.json["from"] = "ad";
    clearLog();
    doc.save();
    EXPECT_TRUE(logged("jsonfile.save: refused: settings.json was read from an ad package"));
  }
  EXPECT_EQ(testkit::readFile(documents() / "settings.json"), R"({"from":"documents"})");
  EXPECT_EQ(jsonfile::open("settings.json").json["from"], "documents");
}

TEST_F(Jsonfile, TheBackupVariantReadsDocumentsOnlyAndSavingNothingKeepsTheFile) {
  writeResource("a.json", R"({"v":1})");
  clearLog();
  JsonDocument doc = jsonfile_backup::open("a.json");
  EXPECT_TRUE(doc.json.is_null());
  EXPECT_TRUE(logged("WARNING: opening empty json\ta.json"));
  writeDocument("a.json", R"({"v":2})");
  clearLog();
  doc = jsonfile_backup::open("a.json");
  EXPECT_EQ(doc.json["v"], 2);
  EXPECT_TRUE(logLines().empty()) << "no line for content";
  doc.json = nullptr;
  doc.save();
  EXPECT_TRUE(fs::exists(documents() / "a.json"));
  EXPECT_FALSE(logged("REMOVED"));
}

}  // namespace
}  // namespace zt

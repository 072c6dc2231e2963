// The zip service on archives built in the test: exact-name reads, refused names, the
// entry size cap, corrupt and encrypted entries, and the MD5 digest.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/common/capture_log.h"
#include "host/common/zip_archives.h"
#include "tests/testkit/fixtures.h"

namespace zt::host {
namespace {

TEST(ZipArchives, ReadsEntriesByExactNameAndListsOnlySafeOnes) {
  auto archive = sharedZip().open(testkit::makeZip({{"a.json", "A"},
                                                    {"pics/b.png", "B"},
                                                    {"pics/", ""},
                                                    {"../up.png", "X"},
                                                    {"c/../../up.png", "X"},
                                                    {"/abs.png", "X"},
                                                    {"..\\win.png", "X"}}));
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->entries(), (std::vector<std::string>{"a.json", "pics/b.png"}));
  EXPECT_EQ(archive->read("a.json"), "A");
  EXPECT_EQ(archive->read("pics/b.png"), "B");
  for (const char* name : {"A.json", "a.json ", "b.png", "../up.png", "/abs.png", "..\\win.png", ""})
    EXPECT_FALSE(archive->read(name)) << name;
}

// Names with control bytes were listed though read() never found them, and a refused
// name went to the log raw: "a\nERROR: forged" wrote a second, forged line.
TEST(ZipArchives, NamesWithControlCharactersAreRefusedAndLoggedEscaped) {
  struct Case {
    std::string name;
    std::string logged;  // the name as the refusal line shows it
  };
  const Case cases[] = {
      {"a\nERROR: forged", "a\\nERROR: forged"},
      {"b\r.png", "b\\r.png"},
      {"c\x01.png", "c\\x01.png"},
      {"d\x7f.png", "d\\x7f.png"},
      {"e\xc2\x85.png", "e\\xc2\\x85.png"},  // a C1 control (NEL) written as UTF-8
      {"f\t.png", "f\\t.png"},
      {"pics/g\x1b[2J.png", "pics/g\\x1b[2J.png"},
      {"../h\n.png", "../h\\n.png"},  // unsafe twice over: still escaped
  };
  std::vector<testkit::ZipEntry> entries = {{"a.json", "A"}, {"pics/h\xc3\xa9.png", "B"}};
  for (const Case& c : cases) entries.push_back({c.name, "X"});
  CaptureLog log;
  const Platform previous = install({.log = &log});
  auto archive = sharedZip().open(testkit::makeZip(entries));
  install(previous);
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->entries(), (std::vector<std::string>{"a.json", "pics/h\xc3\xa9.png"}))
      << "a character that is no control is kept";
  EXPECT_EQ(archive->read("pics/h\xc3\xa9.png"), "B");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    EXPECT_FALSE(archive->read(c.name));
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "ERROR: zip entry name refused: \"" + c.logged + "\""),
              1);
  }
  EXPECT_EQ(log.lines().size(), std::size(cases));
  for (const std::string& line : log.lines()) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_EQ(line.rfind("ERROR: zip entry name refused: \"", 0), 0u) << line;
  }
}

TEST(ZipArchives, OversizedCorruptAndEncryptedEntriesReadAsNothing) {
  const std::string zeros(100000, '\0');  // deflates to a few hundred bytes
  std::string bytes = testkit::makeZip({{"small.txt", "fine"},
                                        {"zeros.bin", zeros},
                                        {"stored.txt", std::string(64, 'q'), false, true},
                                        {"secret.txt", "hidden", true}});
  // Corrupt the stored entry's data in place: its CRC no longer matches.
  const size_t at = bytes.find(std::string(64, 'q'));
  ASSERT_NE(at, std::string::npos);
  bytes[at + 10] = 'Z';
  auto archive = sharedZip().open(bytes, 50000);
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->read("small.txt"), "fine");
  EXPECT_FALSE(archive->read("zeros.bin")) << "declared size above the cap";
  EXPECT_FALSE(archive->read("stored.txt")) << "CRC mismatch";
  EXPECT_FALSE(archive->read("secret.txt")) << "encrypted";
  EXPECT_EQ(sharedZip().open(bytes)->read("zeros.bin"), zeros) << "under the default cap it reads";
}

TEST(ZipArchives, RefusesWhatIsNotAnArchive) {
  EXPECT_FALSE(sharedZip().open(""));
  EXPECT_FALSE(sharedZip().open("PK\x03\x04 not really"));
  const std::string good = testkit::makeZip({{"a", "b"}});
  EXPECT_FALSE(sharedZip().open(good.substr(0, good.size() - 10)));
}

TEST(ZipArchives, Md5IsLowerCaseHex) {
  EXPECT_EQ(sharedZip().md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(sharedZip().md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

}  // namespace
}  // namespace zt::host

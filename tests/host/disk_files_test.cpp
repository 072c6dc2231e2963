// The files service on a real temporary documents folder: a stamp tells one stored version of
// a file from the next without reading it, a stamped read gives the stamp of the very file it
// read, and names that leave the folder, missing files and folders give none; a nested name
// makes its folders, never through a file or a symbolic link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/common/disk_files.h"

namespace zt::host {
namespace {
namespace fs = std::filesystem;

class DiskFileStamps : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zt-stamps-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "docs");
    files = std::make_unique<DiskFiles>((dir / "res").string(), (dir / "docs").string());
  }
  void TearDown() override {
    files.reset();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::unique_ptr<DiskFiles> files;
};

TEST_F(DiskFileStamps, ARewriteOfTheSameBytesIsANewVersion) {
  ASSERT_TRUE(files->writeDocument("a.zip", "package bytes"));
  std::optional<DocumentStamp> first = files->documentStamp("a.zip");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->sizeBytes, 13u);
  EXPECT_EQ(files->documentStamp("a.zip"), first) << "an unchanged file keeps its stamp";
  ASSERT_TRUE(files->writeDocument("a.zip", "package bytes"));
  std::optional<DocumentStamp> second = files->documentStamp("a.zip");
  ASSERT_TRUE(second);
  EXPECT_NE(second, first) << "the atomic rewrite is a new file";
  EXPECT_NE(second->fileId, first->fileId);
  EXPECT_EQ(second->sizeBytes, first->sizeBytes);
}

TEST_F(DiskFileStamps, AStampedReadCarriesTheStampOfTheFileItRead) {
  ASSERT_TRUE(files->writeDocument("a.zip", "version one"));
  std::optional<StampedDocument> read = files->readDocumentStamped("a.zip");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bytes, "version one");
  EXPECT_EQ(read->stamp, files->documentStamp("a.zip"));
  // Written in place (not through the service): size and time change with the bytes.
  {
    std::ofstream out(dir / "docs" / "a.zip", std::ios::binary | std::ios::app);
    out << " and more";
  }
  std::optional<StampedDocument> again = files->readDocumentStamped("a.zip");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->bytes, "version one and more");
  EXPECT_NE(again->stamp, read->stamp);
  EXPECT_EQ(again->stamp.fileId, read->stamp.fileId);
}

TEST_F(DiskFileStamps, MissingFilesFoldersAndRefusedNamesHaveNoStamp) {
  fs::create_directories(dir / "docs" / "folder");
  std::ofstream(dir / "outside.zip") << "outside";
  for (const char* name : {"missing.zip", "folder", "../outside.zip", "/etc/passwd", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(files->documentStamp(name));
    EXPECT_FALSE(files->readDocumentStamped(name));
  }
}

using DiskFileFolders = DiskFileStamps;

TEST_F(DiskFileFolders, ANestedDocumentNameMakesItsFolders) {
  ASSERT_TRUE(files->writeDocument("videos/a.mp4", "clip"));
  EXPECT_EQ(files->readDocument("videos/a.mp4"), "clip");
  StagedWrite staged = files->documentWriter()->stageDocument("videos/deeper/b.mp4", "clip b");
  ASSERT_TRUE(staged.staged()) << staged.reason();
  ASSERT_TRUE(staged.commit());
  EXPECT_EQ(files->readDocument("videos/deeper/b.mp4"), "clip b");
}

TEST_F(DiskFileFolders, AFileOrALinkInTheWayFailsTheWriteAndWritesNothingOutside) {
  ASSERT_TRUE(files->writeDocument("settings.json", "{}"));
  EXPECT_FALSE(files->writeDocument("settings.json/a.mp4", "clip"));
  EXPECT_EQ(files->readDocument("settings.json"), "{}");
  StagedWrite staged = files->documentWriter()->stageDocument("settings.json/a.mp4", "clip");
  EXPECT_FALSE(staged.staged());
  EXPECT_EQ(staged.reason(), (dir / "docs" / "settings.json").string() + ": Not a directory");

  fs::create_directories(dir / "outside");
  fs::create_directory_symlink(dir / "outside", dir / "docs" / "videos");
  EXPECT_FALSE(files->writeDocument("videos/a.mp4", "clip"));
  EXPECT_FALSE(files->documentWriter()->stageDocument("videos/a.mp4", "clip").staged());
  EXPECT_TRUE(fs::is_empty(dir / "outside")) << "a link never leads a write out of the documents";
}

}  // namespace
}  // namespace zt::host

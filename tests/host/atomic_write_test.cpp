// writeFileAtomically's failures: the old file stays whole, no temporary is left, and the
// reason names the path and the system's error; StagedFile's two steps leave nothing
// behind once dropped; and the files service's document writer does the same across
// threads, outliving the service, refusing names that leave the documents folder and
// saving any name the file system takes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/common/disk_files.h"
#include "host/common/staged_file.h"
#include "platform/defaults.h"

namespace zt::host {
namespace {
namespace fs = std::filesystem;

// The tests find leftover temporaries by counting what lies in one folder, so that folder must
// belong to this process and start empty. The process id keeps parallel runs apart, and clearing
// it first removes what a stopped run with the same id may have left.
class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zt-atomic-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Counts direct children, hidden files too, and a subfolder as one. A temporary made beside the
  // target therefore raises the count.
  size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }
  fs::path dir;
};

TEST_F(AtomicWrite, ADirectoryInTheWayFailsWithItsReasonAndLeavesNothingBehind) {
  const std::string path = (dir / "feed.json").string();
  // A file cannot be renamed over a folder, so the failure comes at the last step, when the new
  // bytes already have a temporary to clean up.
  fs::create_directory(path);
  std::string reason;
  EXPECT_FALSE(writeFileAtomically(path, "{}", &reason));
  EXPECT_EQ(reason, path + ": Is a directory");
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(entries(), 1u) << "no temporary file";
  // The parent folder is not made here, and the second reason replaces the first in the same
  // string rather than being added to it.
  EXPECT_FALSE(writeFileAtomically((dir / "missing" / "x").string(), "{}", &reason));
  EXPECT_EQ(reason, (dir / "missing" / "x").string() + ": No such file or directory");
}

TEST_F(AtomicWrite, AFullDiskLeavesTheOldFileWhole) {
  const std::string path = (dir / "picture.png").string();
  ASSERT_TRUE(writeFileAtomically(path, "old bytes"));
  // A file-size limit in a child stands in for a full disk (tests run as root).
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Test macros in the child would record failures in its own copy of the process, so the outcome
  // goes back as the exit status. Leaving by _exit also skips TearDown, which would delete the
  // folder the parent still has to look at.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // 100000 bytes cross the limit of 4096, and the write returns EFBIG because SIGXFSZ is ignored
    // by now; its default action would end the child first.
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string reason;
    const bool ok = writeFileAtomically(path, std::string(100000, 'n'), &reason);
    ::_exit(!ok && reason == path + ": File too large" ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write failed with EFBIG";
  std::ifstream in(path);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "old bytes");
  EXPECT_EQ(entries(), 1u) << "no temporary file";
}

// A file that cannot be opened reads as an empty string, so a comparison with expected text also
// fails when the file is gone.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The inner blocks matter: a StagedFile cleans up when it is destroyed, so the counts after each
// closing brace show what the destructor removed.
TEST_F(AtomicWrite, AStagedFileReplacesTheTargetOnlyAtCommitAndLeavesNothingOnceDropped) {
  const std::string path = (dir / "feed.json").string();
  ASSERT_TRUE(writeFileAtomically(path, "old"));
  {
    StagedFile file;
    ASSERT_TRUE(file.stage(path, "new"));
    EXPECT_EQ(readAll(path), "old") << "nothing changes before the commit";
    EXPECT_EQ(entries(), 3u) << "the target, the new bytes, the old file's second link";
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readAll(path), "new");
    // The commit turned the temporary into the target, which takes the count from 3 to 2; the
    // second link to the old bytes is what remains.
    EXPECT_EQ(entries(), 2u) << "the old file is still linked until the object is dropped";
  }
  EXPECT_EQ(entries(), 1u);
  {
    StagedFile never;
    ASSERT_TRUE(never.stage(path, "newer"));
  }
  EXPECT_EQ(readAll(path), "new") << "an uncommitted file changes nothing";
  EXPECT_EQ(entries(), 1u);
  // This object is still alive at the last count, so 2 means feed.json and first.json with no link
  // kept for an old file.
  StagedFile fresh;
  ASSERT_TRUE(fresh.stage((dir / "first.json").string(), "x"));
  ASSERT_TRUE(fresh.commit()) << "with no old file there is nothing to keep";
  EXPECT_EQ(entries(), 2u);
}

TEST_F(AtomicWrite, TheDocumentWriterStagesOnAWorkerAndCommitsOnTheCallersThreadAfterItsServiceIsGone) {
  const std::string path = (dir / "feed.json").string();
  ASSERT_TRUE(writeFileAtomically(path, "old"));
  std::shared_ptr<const DocumentWriter> writer;
  {
    DiskFiles files((dir / "res").string(), dir.string());
    writer = files.documentWriter();
    ASSERT_TRUE(writer);
  }
  // Takes the resources folder out of the way if there is one, as it would add one to the counts
  // below.
  fs::remove(dir / "res");
  StagedWrite staged;
  // The join comes before the handle is read, so the worker's assignment is complete and needs no
  // lock.
  std::thread([&] { staged = writer->stageDocument("feed.json", "new"); }).join();
  ASSERT_TRUE(staged.staged()) << staged.reason();
  EXPECT_EQ(readAll(path), "old") << "nothing changes before the commit";
  EXPECT_EQ(entries(), 3u) << "the target, the new bytes, the old file's second link";
  ASSERT_TRUE(staged.commit());
  EXPECT_FALSE(staged.staged());
  EXPECT_FALSE(staged.commit()) << "a handle commits once";
  EXPECT_EQ(readAll(path), "new");
  EXPECT_EQ(entries(), 2u) << "the old file stays linked until the handle goes";
  // The handle moves into the closure, which must be mutable for its captured copy to be changed
  // by abandon.
  std::thread([moved = std::move(staged)]() mutable { moved.abandon(); }).join();
  EXPECT_EQ(entries(), 1u) << "the old file's last link went on the worker";

  StagedWrite abandoned = writer->stageDocument("feed.json", "newer");
  ASSERT_TRUE(abandoned.staged());
  abandoned.abandon();
  EXPECT_FALSE(abandoned.commit());
  EXPECT_EQ(readAll(path), "new") << "an abandoned write changes nothing";
  EXPECT_EQ(entries(), 1u) << "and leaves no temporary";
}

TEST_F(AtomicWrite, TheDocumentWriterRefusesNamesOutsideItsFolderAndReportsFailedWrites) {
  DiskFiles files((dir / "res").string(), (dir / "docs").string());
  fs::create_directories(dir / "docs" / "taken");
  std::ofstream(dir / "docs" / "plain") << "a file";
  const std::string docs = (dir / "docs").string();
  struct Case {
    std::string name;
    bool stages;  // the temporary is written; the rename is what fails
    std::string reason;
  } cases[] = {
      {"../escape.json", false, "refused file name: \"../escape.json\""},
      {"/etc/escape.json", false, "refused file name: \"/etc/escape.json\""},
      {"", false, "refused file name: \"\""},
      // A missing folder is made; a file where a folder should be fails.
      {"plain/x.json", false, docs + "/plain: Not a directory"},
      {"taken", true, docs + "/taken: Is a directory"},
  };
  for (const Case& c : cases) {
    StagedWrite w = files.documentWriter()->stageDocument(c.name, "{}");
    EXPECT_EQ(w.staged(), c.stages) << c.name;
    // Both kinds of failure end alike: a commit with nothing staged and a commit whose rename
    // fails return false and leave the handle unstaged. The reason is read afterwards, so "taken"
    // shows the error of its rename and the others that of their staging.
    EXPECT_FALSE(w.commit()) << c.name;
    EXPECT_FALSE(w.staged()) << c.name;
    EXPECT_EQ(w.reason(), c.reason) << c.name;
    EXPECT_NE(w.errorNumber(), 0) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(dir / "docs" / "taken"));
  EXPECT_FALSE(fs::exists(dir / "escape.json"));
  size_t left = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) left += entry.is_regular_file();
  EXPECT_EQ(left, 1u) << "no temporary is left, only the file in the way";
}

TEST_F(AtomicWrite, ANameUpToTheFileSystemsLimitSavesAndCommitsWhicheverWay) {
  DiskFiles files((dir / "res").string(), dir.string());
  fs::create_directory(dir / "sub");
  // 255 bytes is the usual limit for one name on Linux file systems. A temporary named by adding a
  // suffix to the target would fit at length 1 and fail near the limit.
  for (const size_t length : {1u, 250u, 255u}) {
    for (const std::string& folder : {std::string(), std::string("sub/")}) {
      const std::string name = folder + std::string(length, 'n');
      SCOPED_TRACE(name.size());
      ASSERT_TRUE(files.writeDocument(name, "first")) << std::strerror(errno);
      EXPECT_EQ(readAll((dir / name).string()), "first");
      StagedWrite staged = files.documentWriter()->stageDocument(name, "second");
      ASSERT_TRUE(staged.staged()) << staged.reason();
      ASSERT_TRUE(staged.commit()) << staged.reason();
      // Abandoning after a commit does not undo it: the file still reads "second", while the link
      // to "first" is let go.
      staged.abandon();
      EXPECT_EQ(readAll((dir / name).string()), "second");
      ASSERT_TRUE(files.removeDocument(name));
    }
  }
  size_t left = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) left += entry.is_regular_file();
  EXPECT_EQ(left, 0u) << "no temporary is left";
}

TEST_F(AtomicWrite, TheMissingFilesServiceGivesAWriterThatStagesNothing) {
  MissingFiles missing;
  // The writer is an object and not null, so callers can stage without a check and learn of the
  // missing service from the handle's reason.
  StagedWrite w = missing.documentWriter()->stageDocument("feed.json", "{}");
  EXPECT_FALSE(w.staged());
  EXPECT_EQ(w.reason(), "host service missing: Files::documentWriter");
}

}  // namespace
}  // namespace zt::host

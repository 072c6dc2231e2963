// Saves killed midway: the document is always whole, and the next start of the files
// service removes what the killed writers left, and only that: a live writer's temporaries
// (this process's, a live child's) and every other name stay.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "host/common/capture_log.h"
#include "host/common/disk_files.h"
#include "host/common/staged_file.h"

namespace zt::host {
namespace {
namespace fs = std::filesystem;

class StaleTemporaries : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zt-stale-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(docs());
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path docs() const { return dir / "docs"; }
  std::string doc(const std::string& name) const { return (docs() / name).string(); }
  // Every entry under the documents folder, relative to it.
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(docs()))
      out.insert(fs::relative(entry.path(), docs()).string());
    return out;
  }
  std::set<std::string> newNames(const std::set<std::string>& before) const {
    std::set<std::string> out;
    for (const std::string& name : names())
      if (!before.count(name)) out.insert(name);
    return out;
  }
  // A fresh start of the files service on the documents folder; its log line, if any.
  std::vector<std::string> start() {
    CaptureLog log;
    DiskFiles files((dir / "res").string(), docs().string(), &log);
    return log.lines();
  }
  std::string removedLine(size_t count) const {
    return "removed " + std::to_string(count) + " temporary files of ended saves from " + docs().string();
  }
  fs::path dir;
};

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A child that stages a write of `path` and leaves it staged: it waits on `ready`'s reader
// (when given) until killed, or ends at once without removing anything.
pid_t childStaging(const std::string& path, int ready) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::alarm(20);  // never outlives a failed test
  StagedFile file;
  if (!file.stage(path, "child's bytes")) ::_exit(1);
  if (ready < 0) ::_exit(0);  // skips the destructor, as a kill does
  (void)!::write(ready, "x", 1);
  for (;;) ::pause();
}

// Replaces the hex field at `at` of a temporary's name (see staged_file.h for the layout).
std::string withField(std::string name, size_t at, size_t width, unsigned long long value) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%0*llx", static_cast<int>(width), value);
  return name.replace(at, width, hex);
}
constexpr size_t kBootAt = 11, kStartAt = 29, kCountAt = 46;

TEST_F(StaleTemporaries, AStartRemovesOnlyTheTemporariesOfEndedWritersAndSaysHowMany) {
  writeText(docs() / "feed.json", "stored feed");
  fs::create_directories(docs() / "sub");
  writeText(docs() / "sub" / "pic.png", "stored picture");

  // This process's own staged write, still running.
  std::set<std::string> before = names();
  StagedFile mine;
  ASSERT_TRUE(mine.stage(doc("feed.json"), "new feed"));
  const std::set<std::string> own = newNames(before);
  ASSERT_EQ(own.size(), 2u) << "the new bytes and the old file's second link";
  const std::string ownName = *own.begin();

  // A live child's, in a subfolder.
  before = names();
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t live = childStaging(doc("sub/pic.png"), pipeFds[1]);
  ASSERT_GT(live, 0);
  char ready = 0;
  ASSERT_EQ(::read(pipeFds[0], &ready, 1), 1);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  const std::set<std::string> liveChild = newNames(before);
  ASSERT_EQ(liveChild.size(), 2u);

  // A child that ended and was reaped, and one that ended but is not reaped yet.
  std::set<std::string> gone;
  before = names();
  pid_t ended = childStaging(doc("feed.json"), -1);
  int status = 0;
  ASSERT_EQ(::waitpid(ended, &status, 0), ended);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const pid_t zombie = childStaging(doc("sub/pic.png"), -1);
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(zombie), &info, WEXITED | WNOWAIT), 0);
  gone = newNames(before);
  ASSERT_EQ(gone.size(), 4u);

  // Our form with this process's pid but another start time (a pid reused since its writer
  // ended) or another boot's token.
  const std::string base = ownName.substr(0, ownName.size() - std::string(".tmp.new").size());
  const unsigned long long ownStart = std::stoull(ownName.substr(kStartAt, 16), nullptr, 16);
  const unsigned long long ownBoot = std::stoull(ownName.substr(kBootAt, 8), nullptr, 16);
  for (const std::string& forged :
       {withField(withField(base, kStartAt, 16, ownStart + 1), kCountAt, 8, 0xfffffff0) + ".tmp.new",
        withField(withField(base, kBootAt, 8, ownBoot ^ 1u), kCountAt, 8, 0xfffffff1) + ".tmp.old"}) {
    writeText(docs() / forged, "left behind");
    gone.insert(forged);
  }

  // Names like ours that are not ours, and ours on something that is not a file.
  const std::string stale = withField(withField(base, kStartAt, 16, ownStart + 1), kCountAt, 8, 0xfffffff2);
  const std::string upper = withField(stale, kCountAt, 8, 0xfffffff3).replace(kCountAt, 1, "F");
  for (const std::string& other :
       {stale + ".tmp.new.bak", stale + ".tmp", stale + ".new", "x" + stale + ".tmp.new", stale.substr(1) + ".tmp.new",
        upper + ".tmp.old", std::string("feed.json.tmp.999999.0"), std::string(".zt-staged-.tmp.new")}) {
    writeText(docs() / other, "someone else's");
  }
  fs::create_directory(docs() / (stale + ".tmp.old"));

  const std::set<std::string> all = names();
  std::set<std::string> stay;
  for (const std::string& name : all)
    if (!gone.count(name)) stay.insert(name);

  EXPECT_EQ(start(), std::vector<std::string>{removedLine(gone.size())});
  EXPECT_EQ(names(), stay) << "only the ended writers' temporaries went";
  EXPECT_EQ(readAll(docs() / "feed.json"), "stored feed");
  EXPECT_EQ(readAll(docs() / "sub" / "pic.png"), "stored picture");

  ::waitpid(zombie, &status, 0);
  ::kill(live, SIGKILL);
  ::waitpid(live, &status, 0);
  EXPECT_EQ(removeStaleTemporaries(docs().string()), 2u) << "the live child's went once it was gone";
  ASSERT_TRUE(mine.commit()) << "a start never takes a live writer's temporary";
  mine = {};
  EXPECT_EQ(readAll(docs() / "feed.json"), "new feed");
  EXPECT_EQ(start(), std::vector<std::string>{}) << "nothing removed, nothing logged";
  EXPECT_EQ(names().size(), stay.size() - own.size() - liveChild.size());
}

// The save of a 1 MB document killed at random moments, by writeDocument and by a staged
// write as the feed does it: every kill leaves the document whole, old or new.
TEST_F(StaleTemporaries, SavesKilledAtRandomMomentsLeaveAWholeDocumentAndTheNextStartNoTemporary) {
  constexpr size_t kSize = 1 << 20;
  constexpr int kKills = 40;
  const auto whole = [&](const std::string& bytes) {
    return bytes.size() == kSize && bytes.find_first_not_of(bytes.front()) == std::string::npos;
  };
  DiskFiles files((dir / "res").string(), docs().string());
  ASSERT_TRUE(files.writeDocument("flight.json", std::string(kSize, 'a')));
  std::mt19937 random(20261229);
  std::uniform_int_distribution<int> delayUs(200, 12000);
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(20);
      const auto writer = files.documentWriter();
      for (unsigned i = 0;; ++i) {
        const std::string bytes(kSize, static_cast<char>('a' + (i + static_cast<unsigned>(kill)) % 26));
        if (i % 2 == 0) {
          files.writeDocument("flight.json", bytes);
        } else {
          StagedWrite staged = writer->stageDocument("flight.json", bytes);
          staged.commit();
        }
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was saving when it was killed";
    ASSERT_TRUE(whole(readAll(docs() / "flight.json"))) << "after kill " << kill;
  }
  const size_t left = names().size() - 1;
  EXPECT_GT(left, 0u) << "some kills came in the middle of a save";
  EXPECT_EQ(start(), std::vector<std::string>{removedLine(left)});
  EXPECT_EQ(names(), std::set<std::string>{"flight.json"});
  EXPECT_TRUE(whole(readAll(docs() / "flight.json")));
}

}  // namespace
}  // namespace zt::host

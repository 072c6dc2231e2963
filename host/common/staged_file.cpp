#include "host/common/staged_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace zt::host {

namespace {

constexpr std::string_view kPrefix = ".zt-staged-";
constexpr std::string_view kNew = ".tmp.new";
constexpr std::string_view kOld = ".tmp.old";
// The hex fields after the prefix: boot, pid, start time, count; '-' between them.
constexpr size_t kFieldWidths[] = {8, 8, 16, 8};
constexpr size_t kNameSize = 62;  // prefix, fields, separators and a suffix
static_assert(kNameSize == kPrefix.size() + 8 + 8 + 16 + 8 + 3 + kNew.size());

// Reads a small file of /proc whole; nothing when it cannot be opened or read.
std::optional<std::string> readSmallFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// The boot's id hashed (FNV-1a), so a writer of an earlier boot never counts as live; 0
// when the system does not say.
uint32_t bootToken() {
  static const uint32_t token = [] {
    const std::optional<std::string> id = readSmallFile("/proc/sys/kernel/random/boot_id");
    if (!id) return 0u;
    uint32_t hash = 2166136261u;
    for (const char c : *id) {
      if (c == '\n') break;
      hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
  }();
  return token;
}

struct ProcessStat {
  char state = '?';
  unsigned long long startTicks = 0;
};

// /proc/PID/stat's state (field 3) and start time (field 22). The command name (field 2)
// may hold spaces and parentheses, so fields are counted from its last ')'.
std::optional<ProcessStat> readProcessStat(pid_t pid) {
  const std::optional<std::string> text = readSmallFile("/proc/" + std::to_string(pid) + "/stat");
  if (!text) return std::nullopt;
  const size_t close = text->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  ProcessStat stat;
  size_t at = close + 1;
  for (int field = 3; field <= 22; ++field) {
    while (at < text->size() && (*text)[at] == ' ') ++at;
    const size_t end = std::min(text->find(' ', at), text->size());
    if (at >= end) return std::nullopt;
    if (field == 3) stat.state = (*text)[at];
    if (field == 22) {
      const std::string digits = text->substr(at, end - at);
      char* last = nullptr;
      stat.startTicks = std::strtoull(digits.c_str(), &last, 10);
      if (last != digits.c_str() + digits.size()) return std::nullopt;
    }
    at = end;
  }
  return stat;
}

// This process's start time. Cached per thread with the pid it belongs to, so a forked
// child (a new pid) reads its own.
unsigned long long ownStartTicks() {
  thread_local pid_t cachedPid = 0;
  thread_local unsigned long long cachedTicks = 0;
  const pid_t pid = ::getpid();
  if (pid != cachedPid) {
    const std::optional<ProcessStat> stat = readProcessStat(pid);
    cachedTicks = stat ? stat->startTicks : 0;
    cachedPid = pid;
  }
  return cachedTicks;
}

// The folder part of `path` with its '/', or nothing for a bare name.
std::string folderPrefix(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Both temporaries of one write: the staged bytes and the old file's link.
std::pair<std::string, std::string> temporaryPaths(const std::string& path) {
  // Unique per process and call, so two writers of one file never share a temporary; the
  // last rename wins with a whole file.
  static std::atomic<uint32_t> counter{0};
  char name[kNameSize - kNew.size() + 1];
  std::snprintf(name, sizeof name, ".zt-staged-%08x-%08x-%016llx-%08x", bootToken(), static_cast<unsigned>(::getpid()),
                ownStartTicks(), counter++);
  const std::string base = folderPrefix(path) + name;
  return {base + std::string(kNew), base + std::string(kOld)};
}

void syncFolderOf(const std::string& path) {
  const std::string prefix = folderPrefix(path);
  const int fd = ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename is done and visible whatever this says
  ::close(fd);
}

struct TemporaryName {
  uint32_t boot = 0;
  pid_t pid = 0;
  unsigned long long startTicks = 0;
};

std::optional<unsigned long long> lowerHex(std::string_view digits) {
  unsigned long long value = 0;
  for (const char c : digits) {
    if (c >= '0' && c <= '9')
      value = value * 16 + static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      value = value * 16 + static_cast<unsigned>(c - 'a' + 10);
    else
      return std::nullopt;
  }
  return value;
}

// The writer a temporary's name gives, or nothing for any other name.
std::optional<TemporaryName> parseTemporaryName(std::string_view name) {
  if (name.size() != kNameSize || name.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const std::string_view suffix = name.substr(name.size() - kNew.size());
  if (suffix != kNew && suffix != kOld) return std::nullopt;
  unsigned long long fields[4] = {};
  size_t at = kPrefix.size();
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0 && name[at++] != '-') return std::nullopt;
    const std::optional<unsigned long long> value = lowerHex(name.substr(at, kFieldWidths[i]));
    if (!value) return std::nullopt;
    fields[i] = *value;
    at += kFieldWidths[i];
  }
  if (fields[1] == 0 || fields[1] > 0x7fffffffu) return std::nullopt;
  return TemporaryName{static_cast<uint32_t>(fields[0]), static_cast<pid_t>(fields[1]), fields[2]};
}

bool writerAlive(const TemporaryName& writer) {
  if (writer.boot != bootToken()) return false;
  const std::optional<ProcessStat> stat = readProcessStat(writer.pid);
  // Without /proc only the pid can be asked about; a pid that exists may be its writer.
  if (!stat) return !(::kill(writer.pid, 0) != 0 && errno == ESRCH);
  if (stat->state == 'Z' || stat->state == 'X') return false;  // ended, not yet reaped
  return stat->startTicks == writer.startTicks;                // otherwise a later process has the pid
}

}  // namespace

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)),
      tmp_(std::exchange(other.tmp_, {})),
      old_(std::exchange(other.old_, {})),
      committed_(std::exchange(other.committed_, false)),
      reason_(std::move(other.reason_)),
      error_(other.error_) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    discard();
    path_ = std::move(other.path_);
    tmp_ = std::exchange(other.tmp_, {});
    old_ = std::exchange(other.old_, {});
    committed_ = std::exchange(other.committed_, false);
    reason_ = std::move(other.reason_);
    error_ = other.error_;
  }
  return *this;
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() {
  // The sync waits for the disk, so it runs here, where a committed feed is dropped on a
  // worker, not in `commit` on the application thread.
  if (committed_) syncFolderOf(path_);
  if (!tmp_.empty()) ::unlink(tmp_.c_str());
  if (!old_.empty()) ::unlink(old_.c_str());
  tmp_.clear();
  old_.clear();
  committed_ = false;
}

bool StagedFile::fail(int error) {
  discard();
  error_ = error;
  reason_ = path_ + ": " + std::generic_category().message(error);  // thread-safe, unlike strerror
  return false;
}

bool StagedFile::stage(const std::string& path, std::string_view bytes) {
  discard();
  path_ = path;
  reason_.clear();
  error_ = 0;
  auto [tmp, old] = temporaryPaths(path);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno);
  tmp_ = std::move(tmp);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return fail(error);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return fail(error);
  }
  if (::close(fd) != 0) return fail(errno);
  // No old file (or no hard links here) just means the rename frees whatever it replaces.
  if (::link(path.c_str(), old.c_str()) == 0) old_ = std::move(old);
  return true;
}

bool StagedFile::commit() {
  if (tmp_.empty()) return false;
  if (std::rename(tmp_.c_str(), path_.c_str()) != 0) return fail(errno);
  tmp_.clear();
  committed_ = true;
  return true;
}

size_t removeStaleTemporaries(const std::string& folder) {
  namespace fs = std::filesystem;
  size_t removed = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::optional<TemporaryName> writer = parseTemporaryName(it->path().filename().native());
    std::error_code entryEc;
    if (!writer || !it->is_regular_file(entryEc) || it->is_symlink(entryEc) || writerAlive(*writer)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace zt::host

#include "host/common/staged_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace zt::host {

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)),
      tmp_(std::exchange(other.tmp_, {})),
      old_(std::exchange(other.old_, {})),
      reason_(std::move(other.reason_)),
      error_(other.error_) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    discard();
    path_ = std::move(other.path_);
    tmp_ = std::exchange(other.tmp_, {});
    old_ = std::exchange(other.old_, {});
    reason_ = std::move(other.reason_);
    error_ = other.error_;
  }
  return *this;
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() {
  if (!tmp_.empty()) ::unlink(tmp_.c_str());
  if (!old_.empty()) ::unlink(old_.c_str());
  tmp_.clear();
  old_.clear();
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
  // Unique per process and call, so two writers of one file never share a temporary; the
  // last rename wins with a whole file.
  static std::atomic<unsigned> counter{0};
  const std::string unique = std::to_string(::getpid()) + "." + std::to_string(counter++);
  std::string tmp = path + ".tmp." + unique;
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
  std::string old = path + ".old.tmp." + unique;
  if (::link(path.c_str(), old.c_str()) == 0) old_ = std::move(old);
  return true;
}

bool StagedFile::commit() {
  if (tmp_.empty()) return false;
  if (std::rename(tmp_.c_str(), path_.c_str()) != 0) return fail(errno);
  tmp_.clear();
  return true;
}

}  // namespace zt::host

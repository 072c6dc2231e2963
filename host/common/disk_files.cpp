/*
 * Maps relative names to paths under a resources root or a documents root and reads, writes,
 * removes and stamps the files there. Each name passes isSafeRelativeName before it is joined to a
 * root, in the service and in the worker-side writer alike. Both ways of writing first make the
 * name's folders and then use a StagedFile: writeDocument stages and commits in one call,
 * stageDocument leaves the commit to whoever holds its result. The two free functions take full
 * paths and check no names.
 */
#include "host/common/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/common/staged_file.h"

namespace zt::host {
namespace fs = std::filesystem;

namespace {

void logRefused(std::string_view what, std::string_view name) {
  platform().log->write("ERROR: refused file name for " + std::string(what) + ": \"" + std::string(name) + "\"");
}

// Makes the missing folders of a nested document name ("videos/a.mp4") inside `root`. A part
// that exists and is not a folder fails, a symbolic link too: it could lead the write out of
// the documents folder. `reason` is "PATH: " + the system's error text.
bool makeFoldersOf(const std::string& root, std::string_view name, std::string& reason, int& error) {
  // The caller has checked the name. Every slash ends one folder prefix: for "a/b/c.mp4" the loop
  // handles root/a, then root/a/b, and leaves c.mp4 alone. A name without a slash needs no folder
  // and succeeds at once.
  size_t slash = name.find('/');
  while (slash != std::string_view::npos) {
    const std::string folder = root + "/" + std::string(name.substr(0, slash));
    std::error_code ec;
    // symlink_status reports on the link itself; status would follow a link to a folder and let it
    // pass the is_directory test below.
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (!fs::exists(status)) {
      // create_directory returns false without an error when the folder is there already, as when
      // another thread made it since the check, so false alone is no failure.
      if (!fs::create_directory(folder, ec) && ec) {
        error = ec.value();
        reason = folder + ": " + ec.message();
        return false;
      }
    } else if (!fs::is_directory(status)) {
      error = ENOTDIR;
      reason = folder + ": " + std::generic_category().message(ENOTDIR);
      return false;
    }
    slash = name.find('/', slash + 1);
  }
  return true;
}

// The disk's half of a staged write.
class StagedDiskFile final : public StagedWrite::Stage {
 public:
  explicit StagedDiskFile(StagedFile file) : file_(std::move(file)) {}
  bool commit(std::string& reason, int& errorNumber) override {
    if (file_.commit()) return true;
    reason = file_.reason();
    errorNumber = file_.errorNumber();
    return false;
  }

 private:
  StagedFile file_;  // its destructor removes the temporary and the old file's second link
};

// Holds its own copy of the folder, so a worker may keep it past the service.
class DiskDocumentWriter final : public DocumentWriter {
 public:
  explicit DiskDocumentWriter(std::string documentsRoot) : documents_(std::move(documentsRoot)) {}
  StagedWrite stageDocument(std::string_view name, std::string_view bytes) const override {
    if (!isSafeRelativeName(name))
      return StagedWrite::failed("refused file name: \"" + std::string(name) + "\"", EINVAL);
    std::string reason;
    int error = 0;
    if (!makeFoldersOf(documents_, name, reason, error)) return StagedWrite::failed(reason, error);
    StagedFile file;
    if (!file.stage(documents_ + "/" + std::string(name), bytes))
      return StagedWrite::failed(file.reason(), file.errorNumber());
    // Moving the StagedFile to the heap keeps the temporary alive until the StagedWrite is
    // committed or dropped.
    return StagedWrite(std::make_unique<StagedDiskFile>(std::move(file)));
  }

 private:
  const std::string documents_;
};

// The time is in nanoseconds: 5 s and 20 ns give 5'000'000'020. The inode helps to tell a file
// renamed into place from the old one at equal size and time.
DocumentStamp stampOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
          static_cast<std::uint64_t>(st.st_ino)};
}

// An open regular file, closed at the end of its scope.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // fstat asks about the open file, so a rename onto the path in the meantime changes nothing
  // here. A folder can be opened read-only too; S_ISREG turns it away.
  std::optional<DocumentStamp> stamp() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return stampOf(st);
  }
  // The hint only reserves memory; reading goes on to the end of the file. It starts at the
  // descriptor's current offset, so one object gives the content once.
  std::optional<std::string> readAll(std::uint64_t sizeHint) const {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(sizeHint));
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n == 0) return bytes;
      if (n < 0) {
        if (errno == EINTR) continue;
        return std::nullopt;
      }
      bytes.append(buffer, static_cast<size_t>(n));
    }
  }

 private:
  int fd_;
};

}  // namespace

// writer_ copies documents_, not the parameter, which has been moved from by then; this relies on
// documents_ being declared before writer_.
DiskFiles::DiskFiles(std::string resourcesRoot, std::string documentsRoot, Log* log)
    : resources_(std::move(resourcesRoot)),
      documents_(std::move(documentsRoot)),
      writer_(std::make_shared<DiskDocumentWriter>(documents_)) {
  std::error_code ec;
  fs::create_directories(documents_, ec);
  // Nothing else removes what a killed save left; each one can be a whole document's size.
  const size_t removed = removeStaleTemporaries(documents_);
  if (removed > 0)
    (log ? *log : *platform().log)
        .write("removed " + std::to_string(removed) + " temporary files of ended saves from " + documents_);
}

bool DiskFiles::resourceExists(std::string_view name) const {
  std::error_code ec;
  return isSafeRelativeName(name) && fs::is_regular_file(resources_ + "/" + std::string(name), ec);
}

bool DiskFiles::documentExists(std::string_view name) const {
  std::error_code ec;
  return isSafeRelativeName(name) && fs::is_regular_file(documents_ + "/" + std::string(name), ec);
}

std::optional<std::string> DiskFiles::readResource(std::string_view name) const {
  if (!isSafeRelativeName(name)) {
    logRefused("reading a resource", name);
    return std::nullopt;
  }
  return readWholeFile(resources_ + "/" + std::string(name));
}

std::optional<std::string> DiskFiles::readDocument(std::string_view name) const {
  if (!isSafeRelativeName(name)) {
    logRefused("reading a document", name);
    return std::nullopt;
  }
  return readWholeFile(documents_ + "/" + std::string(name));
}

bool DiskFiles::writeDocument(std::string_view name, std::string_view bytes) {
  if (!isSafeRelativeName(name)) {
    logRefused("writing a document", name);
    return false;
  }
  std::string reason;
  int error = 0;
  if (!makeFoldersOf(documents_, name, reason, error)) {
    // Puts the folder error where writeFileAtomically leaves its own, so the caller can read errno
    // in both cases.
    errno = error;
    return false;
  }
  return writeFileAtomically(documents_ + "/" + std::string(name), bytes);
}

bool DiskFiles::removeDocument(std::string_view name) {
  if (!isSafeRelativeName(name)) {
    logRefused("removing a document", name);
    return false;
  }
  std::error_code ec;
  // False also when there was no such file.
  return fs::remove(documents_ + "/" + std::string(name), ec);
}

std::optional<DocumentStamp> DiskFiles::documentStamp(std::string_view name) const {
  if (!isSafeRelativeName(name)) {
    logRefused("stamping a document", name);
    return std::nullopt;
  }
  return OpenFile(documents_ + "/" + std::string(name)).stamp();
}

std::optional<StampedDocument> DiskFiles::readDocumentStamped(std::string_view name) const {
  if (!isSafeRelativeName(name)) {
    logRefused("reading a document", name);
    return std::nullopt;
  }
  // Both stamps and the content come from one descriptor, so a save that renames a new file into
  // place meanwhile cannot mix two versions. The length test below covers a read that came out
  // short under an unchanged stamp: 900 bytes against a stamp of 1000 give nothing.
  OpenFile file(documents_ + "/" + std::string(name));
  std::optional<DocumentStamp> before = file.stamp();
  if (!before) return std::nullopt;
  std::optional<std::string> bytes = file.readAll(before->sizeBytes);
  // A file written in place while it was read is not the version its stamp names.
  std::optional<DocumentStamp> after = file.stamp();
  if (!bytes || !after || !(*after == *before) || bytes->size() != before->sizeBytes) return std::nullopt;
  return StampedDocument{std::move(*bytes), *before};
}

std::optional<std::string> readWholeFile(const std::string& path) {
  std::error_code ec;
  // On Linux an ifstream may open a folder without complaint, hence this test first. An empty file
  // gives an empty string, not nullopt: inserting no characters sets failbit on `out`, while the
  // test below looks at `in`.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* reason) {
  StagedFile file;
  if (file.stage(path, bytes) && file.commit()) return true;
  if (reason) *reason = file.reason();
  errno = file.errorNumber();  // the caller's log names the write's failure, not the clean-up's
  return false;
}

}  // namespace zt::host

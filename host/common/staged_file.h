// A file written in two steps, so the slow parts run off the frame loop: `stage` writes and
// syncs the bytes to a temporary beside the target and links the old file under a second
// temporary name; `commit` renames the new file over the target (atomic, and it frees no
// disk blocks: on a file system that discards freed blocks that took up to 37 ms). The
// destructor drops the old link and an uncommitted temporary, on whichever thread drops the
// object. Any thread; one thread at a time per object. The disk's half of the platform's
// host::StagedWrite (DiskFiles' document writer); host code uses it directly.
#pragma once

#include <string>
#include <string_view>

namespace zt::host {

class StagedFile {
 public:
  StagedFile() = default;
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  // False when the bytes could not be written whole; nothing is left behind then.
  bool stage(const std::string& path, std::string_view bytes);
  // False when the rename failed; the target is as it was and the temporary is gone.
  bool commit();

  bool staged() const { return !tmp_.empty(); }
  // After a failure: "PATH: " + the system's error text, and its errno value.
  const std::string& reason() const { return reason_; }
  int errorNumber() const { return error_; }

 private:
  bool fail(int error);
  void discard();

  std::string path_;
  std::string tmp_;
  std::string old_;  // the old file's second link, while there is one
  std::string reason_;
  int error_ = 0;
};

}  // namespace zt::host

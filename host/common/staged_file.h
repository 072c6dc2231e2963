// A file written in two steps, so the slow parts run off the frame loop: `stage` writes and
// syncs the bytes to a temporary beside the target and links the old file under a second
// temporary name; `commit` renames the new file over the target (atomic, and it frees no
// disk blocks: on a file system that discards freed blocks that took up to 37 ms). The
// destructor syncs the folder after a commit (so the rename survives a power cut) and drops
// the old link and an uncommitted temporary, on whichever thread drops the object. Any
// thread; one thread at a time per object. The disk's half of the platform's
// host::StagedWrite (DiskFiles' document writer); host code uses it directly.
//
// Temporary names have a fixed length, whatever the target's name, so any name the file
// system takes can be saved, and they name their writer, so a later start can remove what
// a killed writer left (removeStaleTemporaries):
//   .zt-staged-BBBBBBBB-PPPPPPPP-SSSSSSSSSSSSSSSS-NNNNNNNN.tmp.new  (the staged bytes)
//   .zt-staged-BBBBBBBB-PPPPPPPP-SSSSSSSSSSSSSSSS-NNNNNNNN.tmp.old  (the old file's second link)
// in lower-case hex: B a hash of the boot's id, P the writer's pid, S its start time in
// clock ticks since boot (a reused pid has another), N a count within the process. Files
// of earlier starts are recognised by this form, so it stays as it is.
#pragma once

#include <cstddef>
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
  std::string old_;         // the old file's second link, while there is one
  bool committed_ = false;  // the folder still owes a sync for the rename
  std::string reason_;
  int error_ = 0;
};

// Removes from `folder` and its subfolders the temporaries of the form above whose writer
// has ended without removing them (a process killed during a save): one of an earlier
// boot, a pid that is gone or a zombie, or a pid now held by a later process. A live
// writer's temporaries and every other name stay. Gives how many files it removed. Any
// thread; never logs.
size_t removeStaleTemporaries(const std::string& folder);

}  // namespace zt::host

// Files on disk: a read-only resources root and a writable documents root.
// Writes are atomic and durable (temporary file beside the target, fsync, rename, then the
// folder's fsync; staged writes through the document writer, host/common/staged_file.h).
// A nested document name ("videos/a.mp4") makes its missing folders inside the documents
// folder; a part of it that is a file or a symbolic link fails the write.
// The service is called on the application thread; its document writer on any thread.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace zt::host {

class DiskFiles final : public Files {
 public:
  // Creates the documents folder when it is missing and removes the temporaries that saves
  // killed in an earlier run left there (removeStaleTemporaries), with one line to `log`
  // (the installed log when null) naming how many, when there were any.
  DiskFiles(std::string resourcesRoot, std::string documentsRoot, Log* log = nullptr);

  std::string resourcesRoot() const override { return resources_; }
  std::string documentsRoot() const override { return documents_; }
  bool resourceExists(std::string_view name) const override;
  bool documentExists(std::string_view name) const override;
  std::optional<std::string> readResource(std::string_view name) const override;
  std::optional<std::string> readDocument(std::string_view name) const override;
  bool writeDocument(std::string_view name, std::string_view bytes) override;
  bool removeDocument(std::string_view name) override;
  std::shared_ptr<const DocumentWriter> documentWriter() const override { return writer_; }
  // Size, modification time and inode, from fstat of one open file.
  std::optional<DocumentStamp> documentStamp(std::string_view name) const override;
  std::optional<StampedDocument> readDocumentStamped(std::string_view name) const override;

 private:
  std::string resources_;
  std::string documents_;
  std::shared_ptr<const DocumentWriter> writer_;  // shared with the workers that keep it
};

// Reads a whole file, or nothing when it cannot be opened.
std::optional<std::string> readWholeFile(const std::string& path);

// Writes `bytes` to `path` through a temporary file in the same folder and a rename, and
// syncs the folder before it returns.
// On failure the old file is as it was, no temporary is left, errno says why and `*reason`
// (when given) is "PATH: " + the system's error text.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* reason = nullptr);

}  // namespace zt::host

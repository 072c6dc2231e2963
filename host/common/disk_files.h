// Files on disk: a read-only resources root and a writable documents root.
// Writes are atomic (temporary file beside the target, then rename). Application thread,
// or a worker that owns the name it writes.
#pragma once

#include <string>

#include "platform/platform.h"

namespace zt::host {

// True for a relative name that stays inside its root: not empty, no NUL, not absolute,
// no "." or ".." component, no empty component. Subfolders ("a/b.png") are allowed.
bool isSafeRelativeName(std::string_view name);

class DiskFiles final : public Files {
 public:
  // Creates the documents folder when it is missing.
  DiskFiles(std::string resourcesRoot, std::string documentsRoot);

  std::string resourcesRoot() const override { return resources_; }
  std::string documentsRoot() const override { return documents_; }
  bool resourceExists(std::string_view name) const override;
  bool documentExists(std::string_view name) const override;
  std::optional<std::string> readResource(std::string_view name) const override;
  std::optional<std::string> readDocument(std::string_view name) const override;
  bool writeDocument(std::string_view name, std::string_view bytes) override;
  bool removeDocument(std::string_view name) override;

 private:
  std::string resources_;
  std::string documents_;
};

// Reads a whole file, or nothing when it cannot be opened.
std::optional<std::string> readWholeFile(const std::string& path);

// Writes `bytes` to `path` through a temporary file in the same folder and a rename.
// On failure the old file is as it was, no temporary is left, errno says why and `*reason`
// (when given) is "PATH: " + the system's error text.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* reason = nullptr);

}  // namespace zt::host

// JSON documents, the application's persistence: `jsonfile::open` reads a document by
// name (from the open ad package while `zipfile` is set, else the documents folder, else
// the resources) and `save` writes it back to the documents folder atomically, or removes
// it when there is nothing to save. `jsonfile_backup` is the older variant that reads the
// documents folder only. A document holds no open file. Application thread only.
#pragma once

#include <string>
#include <string_view>

#include "framework/core/json_util.h"

namespace zt {

// JsonDocument: the value `open` gives; owned by the caller.
// The implicit move is noexcept; nlohmann's move runs an invariant check that tidy
// counts as a possible throw.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct JsonDocument {
  std::string filename;
  // The decoded value; null when the file is absent, empty, not JSON or nested deeper than
  // kMaxJsonDepth (and a JSON null reads as absent too). The caller may replace it at will.
  nlohmann::json json;

  // Writes `json` to the documents file `filename`, replacing it; with `json` null the
  // file is removed and "REMOVED" logged (`jsonfile_backup`: nothing happens). A failed
  // write logs a line and leaves the old file as it was. A document read from an ad
  // package refuses to save: an ad must never overwrite the application's own files.
  void save() const;

  enum class Origin { documents, package, backup };
  Origin origin = Origin::documents;
};

class jsonfile {
 public:
  // Never fails: every problem gives `json` null and a log line.
  static JsonDocument open(std::string_view filename);
};

class jsonfile_backup {
 public:
  static JsonDocument open(std::string_view filename);
};

}  // namespace zt

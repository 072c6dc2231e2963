#include "framework/storage/jsonfile.h"

#include <cerrno>
#include <cstring>

#include "framework/core/log.h"
#include "framework/core/zipfile.h"
#include "platform/platform.h"

namespace zt {
namespace {

// A name that would leave its folder is refused here, before any folder is consulted.
bool nameAllowed(std::string_view filename) {
  if (host::isSafeRelativeName(filename)) return true;
  log("ERROR: jsonfile: refused file name: \"", filename, "\"");
  return false;
}

// A document nested too deep reads as one that is not JSON.
nlohmann::json decode(const std::optional<std::string>& data) {
  if (!data || data->empty()) return nullptr;
  std::optional<nlohmann::json> value = jsonv::parseJson(*data);
  return value ? std::move(*value) : nullptr;
}

std::string reason(std::string_view filename, int error) {
  return std::string(filename) + ": " + (error ? std::strerror(error) : "unknown error");
}

// The documents file, or nothing; logs when the file is there but cannot be read.
std::optional<std::string> readDocument(std::string_view filename) {
  errno = 0;
  auto data = host::platform().files->readDocument(filename);
  if (!data) log("readJson:Could not open file: ", reason(filename, errno));
  return data;
}

}  // namespace

JsonDocument jsonfile::open(std::string_view filename) {
  JsonDocument doc{.filename = std::string(filename), .json = nullptr};
  if (nameAllowed(filename)) {
    std::optional<std::string> data;
    if (zipfile) {
      doc.origin = JsonDocument::Origin::package;
      data = zipfile->read(filename);
    } else {
      const host::Files& files = *host::platform().files;
      if (files.documentExists(filename)) {
        data = readDocument(filename);
      } else if (files.resourceExists(filename)) {
        errno = 0;
        data = files.readResource(filename);
        if (!data) log("readJson:Could not open file: ", reason(filename, errno));
      }
    }
    doc.json = decode(data);
  }
  log(doc.json.is_null() ? "WARNING: opening empty json" : "WARNING: opening content json", "\t", filename);
  return doc;
}

JsonDocument jsonfile_backup::open(std::string_view filename) {
  JsonDocument doc{.filename = std::string(filename), .json = nullptr, .origin = JsonDocument::Origin::backup};
  if (nameAllowed(filename) && host::platform().files->documentExists(filename))
    doc.json = decode(readDocument(filename));
  if (doc.json.is_null()) log("WARNING: opening empty json", "\t", filename);
  return doc;
}

void JsonDocument::save() const {
  if (origin == Origin::package) {
    log("jsonfile.save: refused: ", filename, " was read from an ad package");
    return;
  }
  if (!nameAllowed(filename)) return;
  host::Files& files = *host::platform().files;
  if (json.is_null()) {
    if (origin == Origin::backup) return;
    files.removeDocument(filename);  // a missing file is no error
    log("REMOVED");
    return;
  }
  // Text that is not valid UTF-8 is written with replacement characters, never thrown.
  const std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  errno = 0;
  if (!files.writeDocument(filename, text)) log("jsonfile.save: could not open file: ", reason(filename, errno));
}

}  // namespace zt

#include "host/common/disk_files.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/common/staged_file.h"

namespace zt::host {
namespace fs = std::filesystem;

bool isSafeRelativeName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos || name.front() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

namespace {

void logRefused(std::string_view what, std::string_view name) {
  platform().log->write("ERROR: refused file name for " + std::string(what) + ": \"" + std::string(name) + "\"");
}

}  // namespace

DiskFiles::DiskFiles(std::string resourcesRoot, std::string documentsRoot)
    : resources_(std::move(resourcesRoot)), documents_(std::move(documentsRoot)) {
  std::error_code ec;
  fs::create_directories(documents_, ec);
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
  return writeFileAtomically(documents_ + "/" + std::string(name), bytes);
}

bool DiskFiles::removeDocument(std::string_view name) {
  if (!isSafeRelativeName(name)) {
    logRefused("removing a document", name);
    return false;
  }
  std::error_code ec;
  return fs::remove(documents_ + "/" + std::string(name), ec);
}

std::optional<std::string> readWholeFile(const std::string& path) {
  std::error_code ec;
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

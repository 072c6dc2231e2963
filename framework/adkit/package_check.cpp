// The per-run digest cache of stored ad packages (package_check.h). Application thread only.
#include "framework/adkit/package_check.h"

#include "framework/core/log.h"
#include "platform/printable.h"
#include "platform/zip.h"

namespace zt::adkit {
namespace {

std::string keyOf(std::string_view fileName) {
  std::string key = host::platform().files->documentsRoot();
  key.push_back('\0');
  key.append(fileName);
  return key;
}

// The file's bytes and, when the host keeps them, the stamp of the very file they came from.
struct read_result {
  std::optional<std::string> bytes;
  std::optional<host::DocumentStamp> stamp;
};

read_result readStamped(std::string_view fileName) {
  host::Files& files = *host::platform().files;
  if (std::optional<host::StampedDocument> stamped = files.readDocumentStamped(fileName))
    return {std::move(stamped->bytes), stamped->stamp};
  return {files.readDocument(fileName), std::nullopt};
}

}  // namespace

package_check& package_check::shared() {
  static package_check check;
  return check;
}

const std::string* package_check::remembered(const std::string& key, const host::DocumentStamp& stamp) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || !(it->second.stamp == stamp)) return nullptr;
  return &it->second.md5;
}

std::string package_check::digestOf(const std::string& key, std::string_view bytes,
                                    const std::optional<host::DocumentStamp>& stamp) {
  std::string md5 = host::platform().zip->md5Hex(bytes);
  ++digests_;
  if (stamp)
    entries_[key] = Entry{*stamp, md5};
  else
    entries_.erase(key);  // a host without stamps: nothing to tell the next version by
  return md5;
}

package_check::verdict package_check::check(std::string_view fileName, std::string_view md5) {
  host::Files& files = *host::platform().files;
  const std::string key = keyOf(fileName);
  if (std::optional<host::DocumentStamp> stamp = files.documentStamp(fileName)) {
    if (const std::string* known = remembered(key, *stamp)) return *known == md5 ? verdict::matches : verdict::differs;
  } else if (!files.documentExists(fileName)) {
    entries_.erase(key);
    return verdict::missing;
  }
  read_result read = readStamped(fileName);
  if (!read.bytes) {
    log("ERROR: ad package could not be read: ", host::printableName(fileName));
    return verdict::unreadable;
  }
  return digestOf(key, *read.bytes, read.stamp) == md5 ? verdict::matches : verdict::differs;
}

std::optional<std::string> package_check::readVerified(std::string_view fileName, std::string_view md5) {
  const std::string key = keyOf(fileName);
  read_result read = readStamped(fileName);
  if (!read.bytes) return std::nullopt;
  // A remembered verdict counts only for the stamp of the file these very bytes came from.
  const std::string* known = read.stamp ? remembered(key, *read.stamp) : nullptr;
  const std::string digest = known != nullptr ? *known : digestOf(key, *read.bytes, read.stamp);
  if (digest != md5) return std::nullopt;
  return std::move(read.bytes);
}

void package_check::discard(std::string_view fileName) {
  entries_.erase(keyOf(fileName));
  if (host::platform().files->removeDocument(fileName))
    log("NOTE: removed ad package that failed its check: ", host::printableName(fileName));
}

}  // namespace zt::adkit

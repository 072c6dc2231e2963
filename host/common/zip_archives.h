// The zip archive service on libzip, reading from memory only, and the MD5 digest on
// OpenSSL's EVP interface. Entries are found by exact name; a name that would leave a
// folder or holds a control character is logged once at opening, escaped, and never read; sizes are capped both as
// declared and as actually inflated, so a hostile archive cannot exhaust memory. Application thread.
#pragma once

#include "platform/zip.h"

namespace zt::host {

class ZipArchives final : public Zip {
 public:
  std::unique_ptr<ZipArchive> open(std::string bytes, size_t maxEntryBytes = kDefaultMaxEntryBytes) override;
  std::string md5Hex(std::string_view bytes) override;
};

// True for an entry name that may be read: a safe relative name without backslashes or
// control characters (C0, DEL, C1).
bool isSafeEntryName(std::string_view name);

// The process's one instance, for the hosts' services().
ZipArchives& sharedZip();

}  // namespace zt::host

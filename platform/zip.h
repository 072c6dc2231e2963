// The zip archive service: opens an ad package from bytes already in memory (so the
// archive read is the very one whose digest was checked), lists its entry names and reads
// whole entries by exact name into memory. Nothing is ever extracted to disk. Also the
// MD5 digest that decides whether a package may be opened. Application thread.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zt::host {

// An open archive. Entry names that would leave a folder (absolute, "..", empty, NUL,
// backslashes) or hold a control character are left out of the listing and never read.
class ZipArchive {
 public:
  virtual ~ZipArchive() = default;
  virtual const std::vector<std::string>& entries() const = 0;
  // The whole entry, or nothing when there is no such entry, its name is refused, its
  // declared or actual size passes the limit, or it is corrupt or encrypted.
  virtual std::optional<std::string> read(std::string_view name) const = 0;
};

class Zip {
 public:
  virtual ~Zip() = default;
  // Largest entry that `read` hands out, declared or actual.
  static constexpr size_t kDefaultMaxEntryBytes = size_t{64} << 20;

  // Takes the bytes; nothing when they are not a zip archive that can be listed.
  virtual std::unique_ptr<ZipArchive> open(std::string bytes, size_t maxEntryBytes = kDefaultMaxEntryBytes) = 0;
  // 32 lower-case hexadecimal digits.
  virtual std::string md5Hex(std::string_view bytes) = 0;
};

}  // namespace zt::host

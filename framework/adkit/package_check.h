// The digests of stored ad packages, taken once per stored version of a file in a run: keyed
// by the documents root and the file name, valid while the file's stamp (size, modification
// time, file number) is unchanged. Shared by the ad page, which checks a package before
// building, and the runner, which reads the same file to open it, so a package is digested
// once however often it is built. Owns the cache. Application thread only.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zt::adkit {

class package_check {
 public:
  enum class verdict { matches, differs, missing, unreadable };
  static package_check& shared();

  // Whether the stored `fileName` has the digest `md5` (32 lower-case hex). Digests only when
  // the file's stamp is new to the cache (or the host keeps no stamps).
  verdict check(std::string_view fileName, std::string_view md5);
  // The runner's read: the file's bytes when they have the digest `md5`, read and stamped from
  // one open file; digests only when that stamp is new. Nothing otherwise.
  std::optional<std::string> readVerified(std::string_view fileName, std::string_view md5);
  // Removes the stored file and its cache entry (a package that failed its check), with the
  // line "NOTE: removed ad package that failed its check: NAME".
  void discard(std::string_view fileName);

  // Test seam: the digests taken since the last reset, and a reset.
  struct for_tests {
    static std::size_t digestsTaken(const package_check& c) { return c.digests_; }
    static void reset(package_check& c) {
      c.entries_.clear();
      c.digests_ = 0;
    }
  };

 private:
  struct Entry {
    host::DocumentStamp stamp;
    std::string md5;
  };
  // The digest of `bytes`, remembered for `stamp` when there is one.
  std::string digestOf(const std::string& key, std::string_view bytes, const std::optional<host::DocumentStamp>& stamp);
  // The remembered digest of the version `stamp` of `key`, if any.
  const std::string* remembered(const std::string& key, const host::DocumentStamp& stamp) const;

  std::map<std::string, Entry, std::less<>> entries_;  // key: documentsRoot + '\0' + name
  std::size_t digests_ = 0;
};

}  // namespace zt::adkit

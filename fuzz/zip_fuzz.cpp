// Ad packages: libzip through the zip service, opened from memory, listed, and every
// listed entry read whole (with the entry size limit a package loader uses), plus the
// digest that decides whether a package may be opened.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/common/zip_archives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (zt::fuzz::installQuiet(), true);
  (void)installed;
  zt::host::ZipArchives& zip = zt::host::sharedZip();
  const std::string bytes(zt::fuzz::asText(data, size));
  if (zip.md5Hex(bytes).size() != 32) __builtin_trap();
  auto archive = zip.open(bytes);
  if (!archive) return 0;
  size_t total = 0;
  for (const std::string& name : archive->entries()) {
    if (!zt::host::isSafeEntryName(name)) __builtin_trap();  // the listing promises this
    if (auto entry = archive->read(name)) total += entry->size();
  }
  // Names the listing leaves out are refused on read too.
  for (const char* name : {"../x", "/x", "", "a\\b"})
    if (archive->read(name)) __builtin_trap();
  return total == static_cast<size_t>(-1) ? 1 : 0;
}

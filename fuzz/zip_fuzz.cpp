// Ad packages: libzip through the zip service, opened from memory, listed, and every
// listed entry read whole, plus the digest that decides whether a package may be opened.
// libzip itself is not instrumented and checks that both copies of each name agree, so a
// byte flip rarely makes a new archive; an input whose first byte is 'Z' is therefore read
// as a list of entries (name and contents) that libzip's writer packs into a valid archive,
// and any other input is the archive's bytes as they are.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/common/zip_archives.h"

namespace {

std::string packEntries(zt::fuzz::ByteReader& in) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (!buffer) return {};
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
  std::vector<std::string> contents;  // zip_source_buffer reads them at zip_close
  contents.reserve(8);
  if (archive) {
    const unsigned count = in.range(1, 8);
    for (unsigned i = 0; i < count && !in.empty(); ++i) {
      const std::string name(in.take(in.range(0, 31)));
      const bool deflate = in.byte() & 1;
      contents.emplace_back(in.take(in.range(0, 255)));
      zip_source_t* data = zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0);
      if (!data) continue;
      const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
      if (index < 0) {
        zip_source_free(data);
        continue;
      }
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) zip_discard(archive);
  }
  std::string bytes;
  if (zip_source_open(buffer) == 0) {
    char chunk[4096];
    zip_int64_t n = 0;
    while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (zt::fuzz::installQuiet(), true);
  (void)installed;
  zt::host::ZipArchives& zip = zt::host::sharedZip();
  std::string bytes;
  if (size > 0 && data[0] == 'Z') {
    zt::fuzz::ByteReader in(data + 1, size - 1);
    bytes = packEntries(in);
  } else {
    bytes.assign(zt::fuzz::asText(data, size));
  }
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

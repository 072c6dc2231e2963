/*
 * Reads zip archives held in memory and computes MD5 digests. Opening moves the bytes into an
 * archive object, lets libzip read them in place and lists the entries whose names pass the name
 * check. Reading repeats that check, finds the entry by name and returns its whole content, or
 * nothing on any failure.
 */
#include "host/common/zip_archives.h"

#include <openssl/evp.h>
#include <zip.h>

#include "host/common/disk_files.h"
#include "platform/platform.h"
#include "platform/printable.h"

namespace zt::host {

bool isSafeEntryName(std::string_view name) {
  return name.find('\\') == std::string_view::npos && !hasControlCharacter(name) && isSafeRelativeName(name);
}

namespace {

class LibzipArchive final : public ZipArchive {
 public:
  LibzipArchive(std::string bytes, size_t maxEntryBytes) : bytes_(std::move(bytes)), max_(maxEntryBytes) {}
  ~LibzipArchive() override {
    if (zip_) zip_discard(zip_);  // before bytes_, which the source reads from
  }
  LibzipArchive(const LibzipArchive&) = delete;
  LibzipArchive& operator=(const LibzipArchive&) = delete;

  bool open() {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with this object: libzip neither copies nor frees it, so `bytes_`
    // must stay unchanged and in place while `zip_` is open.
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
    if (!source) {
      zip_error_fini(&error);
      return false;
    }
    zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!zip_) {
      // A failed open leaves the source with the caller. After a successful one it belongs to
      // `zip_`, and zip_discard releases it.
      zip_source_free(source);
      return false;
    }
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    if (count < 0) return false;
    for (zip_int64_t i = 0; i < count; ++i) {
      // Raw names are the archive's own bytes, unconverted. read() looks names up with the same
      // flag, so a listed name matches its entry.
      const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
      if (!name) return false;
      std::string_view n(name);
      if (!n.empty() && n.back() == '/') continue;  // a folder entry holds no data
      if (!isSafeEntryName(n)) {
        // Escaped: the name is the archive's, and a line break in it would forge a log line.
        platform().log->write("ERROR: zip entry name refused: \"" + printableName(n) + "\"");
        continue;
      }
      names_.emplace_back(n);
    }
    return true;
  }

  const std::vector<std::string>& entries() const override { return names_; }

  std::optional<std::string> read(std::string_view name) const override {
    if (!isSafeEntryName(name)) return std::nullopt;
    // libzip needs a terminated string, which a string_view does not promise.
    const std::string key(name);
    const zip_int64_t index = zip_name_locate(zip_, key.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0) return std::nullopt;
    // The declared size must be known and at most `max_` before it decides how much memory is
    // allocated.
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > max_) return std::nullopt;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return std::nullopt;
    zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (!file) return std::nullopt;
    // One byte of room past the declared size shows an entry that inflates to more.
    std::string out(static_cast<size_t>(st.size) + 1, '\0');
    size_t total = 0;
    bool ok = true;
    // For a declared size of 10 the buffer holds 11 bytes. A matching entry gives 10, then 0 at
    // the end of the data. One that inflates further fills the 11th byte and is refused. An empty
    // entry gives 0 at once and returns an empty string, which differs from nullopt.
    while (true) {
      const zip_int64_t n = zip_fread(file, out.data() + total, out.size() - total);
      if (n < 0) {
        ok = false;  // a corrupt stream or a CRC mismatch at its end
        break;
      }
      if (n == 0) break;
      total += static_cast<size_t>(n);
      if (total > st.size) {
        ok = false;
        break;
      }
    }
    if (zip_fclose(file) != 0) ok = false;
    // An entry that ends short of its declared size is refused as well.
    if (!ok || total != st.size) return std::nullopt;
    out.resize(total);
    return out;
  }

 private:
  std::string bytes_;
  size_t max_;
  zip_t* zip_ = nullptr;
  std::vector<std::string> names_;
};

}  // namespace

std::unique_ptr<ZipArchive> ZipArchives::open(std::string bytes, size_t maxEntryBytes) {
  if (bytes.empty()) return nullptr;
  auto archive = std::make_unique<LibzipArchive>(std::move(bytes), maxEntryBytes);
  // On failure the archive's destructor discards whatever was already opened.
  if (!archive->open()) return nullptr;
  return archive;
}

std::string ZipArchives::md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // The first failing step skips the rest, and the result is then an empty string. Freeing a null
  // context is allowed.
  const bool ok = context && EVP_DigestInit_ex(context, EVP_md5(), nullptr) == 1 &&
                  EVP_DigestUpdate(context, bytes.data(), bytes.size()) == 1 &&
                  EVP_DigestFinal_ex(context, digest, &length) == 1;
  EVP_MD_CTX_free(context);
  if (!ok) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size_t{length} * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x3f becomes "3f", so the 16 digest bytes give 32 characters.
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

ZipArchives& sharedZip() {
  static ZipArchives instance;
  return instance;
}

}  // namespace zt::host

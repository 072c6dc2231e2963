// The sample ad writer: archives built in memory with libzip (stored entries, fixed times and
// attributes, in definition order), their MD5 digests, the records of the feed and the manifest,
// and the folder written beside its final place and swapped in. Every libzip object is freed on
// every path (the tool runs in the sanitizer build too). Single-threaded build tool.
#include "tools/sample_ads/sample_writer.h"

#include <openssl/evp.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace zt::samples {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kDirectory = "samples/";
constexpr const char* kPublishedTo = "2099-12-31 23:59:59 EET";
// The id of the first record; later ones count up in definition order, so inserting a package
// shifts the ids after it.
constexpr int kFirstId = 9001;
constexpr int kSplashWidth = 480, kSplashHeight = 854;

// 1980-01-01 00:00:00, the first moment a zip entry can hold (DOS date: day 1, month 1).
constexpr zip_uint16_t kDosTime = 0x0000, kDosDate = 0x0021;
// A regular file (0100000) with permissions 0644. Zip keeps the Unix mode in the upper 16 bits of
// the external attributes, hence the shift by 16 where it is used.
constexpr zip_uint32_t kUnixFileMode = 0100644u;

// Drops an archive that was not closed, without writing it; this covers the early returns of
// zipBytes.
struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

bool writeFile(const fs::path& path, const std::string& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream, so the check below also sees a failure of the last buffered write.
  // A failed open ends there too.
  out.close();
  if (!out) error = "cannot write " + path.string();
  return static_cast<bool>(out);
}

// The template a host builds for `record`: the first codebase entry's md5, else the record's,
// lower-cased; null when the names are refused (not 32 hex digits).
json templateOf(const json& record) {
  auto digest = [](const json* value) -> std::optional<std::string> {
    if (!value || !value->is_string()) return std::nullopt;
    std::string text = value->get<std::string>();
    if (text.size() != 32) return std::nullopt;
    for (char& c : text) {
      if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    }
    return text;
  };
  auto member = [](const json& object, const char* key) -> const json* {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  };
  // The record's own md5 must be valid even when the codebase names another; a record that lacks
  // it has no template.
  const std::optional<std::string> md5 = digest(member(record, "md5"));
  if (!md5) return nullptr;
  const json* codebase = member(record, "codebase");
  if (codebase && codebase->is_array() && !codebase->empty() && (*codebase)[0].is_object()) {
    const json* first = member((*codebase)[0], "md5");
    // A codebase entry without an md5 falls back to the record's, but one with a malformed md5
    // gives null.
    if (first) {
      const std::optional<std::string> named = digest(first);
      return named ? json(*named) : json(nullptr);
    }
  }
  return *md5;
}

std::string replaced(std::string text, const std::string& key, const std::string& value) {
  // The search goes on behind the inserted value, so a value that contains the key is not replaced
  // again. The key must not be empty.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

// The expected log line with the record's own names put in.
std::string expectedLog(const std::string& pattern, const std::string& packageFile, const json& record) {
  // Read from the patched record, where an override may have removed the md5 or made it something
  // other than a string; a removed one becomes empty text.
  const json md5 = record.value("md5", json(""));
  std::string text = replaced(pattern, "{package}", packageFile);
  text = replaced(text, "{md5}", md5.is_string() ? md5.get<std::string>() : md5.dump());
  return replaced(text, "{id}", record.value("id", json(0)).dump());
}

}  // namespace

std::string md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  // Two hex digits and the terminating zero that snprintf writes.
  char two[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

// Builds the archive in a growing memory source, closes it to commit the bytes, then reads them
// back from that same source. Entry data is borrowed, not copied, so `entries` must stay unchanged
// until zip_close has run.
std::string zipBytes(const std::vector<SampleEntry>& entries, std::string& error) {
  zip_error_t zipError;
  zip_error_init(&zipError);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &zipError));
  if (!buffer) {
    error = std::string("zip buffer: ") + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return {};
  }
  std::unique_ptr<zip_t, ZipDiscard> archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &zipError));
  if (!archive) {
    error = std::string("zip open: ") + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return {};
  }
  zip_error_fini(&zipError);
  zip_source_keep(buffer.get());  // the archive's reference; ours stays for reading back
  for (const SampleEntry& entry : entries) {
    zip_source_t* data = zip_source_buffer(archive.get(), entry.bytes.data(), entry.bytes.size(), 0);
    if (!data) {
      error = "zip entry " + entry.name + ": " + zip_strerror(archive.get());
      return {};
    }
    // On success the archive owns `data`. An entry whose name is already there replaces the
    // earlier one instead of failing.
    const zip_int64_t index = zip_file_add(archive.get(), entry.name.c_str(), data, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(data);  // not taken by the archive
      error = "zip entry " + entry.name + ": " + zip_strerror(archive.get());
      return {};
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // Storing keeps the bytes independent of the compressor, and the fixed time and mode keep the
    // clock and the machine out of them; the digest, and so the file names, depend on this.
    if (zip_set_file_compression(archive.get(), i, ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_dostime(archive.get(), i, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(archive.get(), i, 0, ZIP_OPSYS_UNIX, kUnixFileMode << 16) != 0) {
      error = "zip entry " + entry.name + ": " + zip_strerror(archive.get());
      return {};
    }
  }
  // The entry data is read and written here. When closing fails, the archive still exists and its
  // deleter discards it.
  if (zip_close(archive.get()) != 0) {
    error = std::string("zip close: ") + zip_strerror(archive.get());
    return {};
  }
  archive.release();  // closed and freed
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_open(buffer.get()) != 0) {
    error = "zip read back: cannot open";
    return {};
  }
  std::string bytes;
  if (zip_source_stat(buffer.get(), &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
    bytes.resize(stat.size);
    // A short read clears the buffer, so that it ends in the same error as a failed stat.
    if (zip_source_read(buffer.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) bytes.clear();
  }
  zip_source_close(buffer.get());
  if (bytes.empty()) error = "zip read back: no bytes";
  return bytes;
}

bool writeSampleFolder(const SampleSet& set, const std::string& outDir, std::string& error) {
  fs::path out = fs::absolute(outDir).lexically_normal();
  // "/tmp/x/" has an empty last component; its parent path is "/tmp/x".
  if (out.filename().empty()) out = out.parent_path();  // "DIR/": the temporary goes beside DIR, not in it
  // A sibling lies in the same parent folder, so the final step can be a plain rename; the process
  // id keeps parallel runs apart.
  const fs::path work = out.parent_path() / (out.filename().string() + ".tmp-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(work / "ads", ec);
  if (ec) {
    error = "cannot make " + work.string() + ": " + ec.message();
    return false;
  }
  // Removes the temporary folder with an error code of its own, so a failed cleanup does not hide
  // the reason reported.
  auto fail = [&](const std::string& why) {
    error = why;
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return false;
  };

  json feed = json::array(), manifest = json::array();
  std::set<std::string> written, variants;
  int index = 0;
  for (const SamplePackage& p : set.packages()) {
    // Counts from 1: the first package gets id 9001 and "record" 1 in the manifest.
    ++index;
    if (!variants.insert(p.templateMd5 + "/" + p.variant).second)
      return fail("variant " + p.variant + " of " + p.templateMd5 + " is defined twice");
    std::string bytes;
    if (p.rawBytes) {
      if (p.entries.size() != 1) return fail(p.variant + ": raw bytes need exactly one entry");
      bytes = p.entries.front().bytes;
    } else if (!p.noPackage) {
      bytes = zipBytes(p.entries, error);
      if (bytes.empty()) return fail(p.variant + ": " + error);
    }
    // The package is named by the digest of its bytes, so the name changes whenever its content
    // does.
    const std::string digest = p.noPackage ? std::string() : md5Hex(bytes);
    const std::string packageFile = p.noPackage ? std::string() : digest + ".zip";
    char indexHex[9];
    std::snprintf(indexHex, sizeof indexHex, "%08x", static_cast<unsigned>(index));
    // Without a package there is no digest to name the splash by, so the position serves: the
    // third record gives splash_00000003.jpg.
    const std::string splashFile = "splash_" + (p.noPackage ? std::string(indexHex) : digest.substr(0, 8)) + ".jpg";
    const std::string name = p.name.empty() ? "Sample " + p.variant : p.name;

    json record = {{"id", kFirstId + index - 1},
                   {"name", name},
                   {"md5", digest},
                   {"codebase", json::array({{{"md5", p.templateMd5}}})},
                   {"zip", packageFile},
                   {"directory", kDirectory},
                   {"splash", splashFile},
                   {"url", p.url},
                   {"published_to", kPublishedTo}};
    // A null member removes a field, and an array replaces the old one whole. `digest` and
    // `packageFile` keep their values, so an overridden md5 changes the record but not the name of
    // the file written.
    record.merge_patch(p.recordOverride);
    feed.push_back(record);

    if (!packageFile.empty()) {
      // Equal bytes give equal digests and thus one file name, so two identical packages cannot
      // both be offered.
      if (!written.insert(packageFile).second) return fail(p.variant + ": its package is the same as another's");
      if (!writeFile(work / "ads" / packageFile, bytes, error)) return fail(error);
    }
    // An override may have removed or renamed the splash; then no picture is written and the
    // manifest holds null for it.
    const bool hasSplash = record.contains("splash") && record["splash"] == splashFile;
    if (hasSplash) {
      // Only eight digits of the digest go into the name, so different packages could still
      // collide here.
      if (!written.insert(splashFile).second) return fail(p.variant + ": splash name " + splashFile + " taken");
      const std::string jpg = jpgBytes({kSplashWidth, kSplashHeight, p.splashColour, name});
      if (!writeFile(work / "ads" / splashFile, jpg, error)) return fail(error);
    }
    json entries = json::array();
    // Raw bytes are not an archive, so the manifest lists no entries for them.
    if (!p.rawBytes)
      for (const SampleEntry& e : p.entries) entries.push_back(e.name);
    // Template, md5 and url come from the patched record, so the manifest describes what the feed
    // really offers; the package name is that of the file on disk.
    manifest.push_back({{"record", index},
                        {"template", templateOf(record)},
                        {"package", packageFile.empty() ? json(nullptr) : json(packageFile)},
                        {"md5", record.value("md5", json(nullptr))},
                        {"variant", p.variant},
                        {"params", p.params},
                        {"entries", entries},
                        {"splash", hasSplash ? json(splashFile) : json(nullptr)},
                        {"splashColour", hasSplash ? json(hexColour(p.splashColour)) : json(nullptr)},
                        {"url", record.value("url", json(nullptr))},
                        {"name", name},
                        {"expect", p.expect},
                        {"expectLog", expectedLog(p.expectLog, packageFile, record)},
                        {"negative", p.negative}});
  }
  if (!writeFile(work / "adfeed.json", feed.dump(2) + "\n", error)) return fail(error);
  // Last: the build takes the manifest as the sign of a whole folder.
  if (!writeFile(work / "manifest.json", manifest.dump(2) + "\n", error)) return fail(error);

  // A rename cannot replace a folder that has content, so the old one goes first. A folder that
  // does not exist yet is no error here.
  fs::remove_all(out, ec);
  if (ec) return fail("cannot remove " + out.string() + ": " + ec.message());
  fs::rename(work, out, ec);
  if (ec) return fail("cannot rename " + work.string() + " to " + out.string() + ": " + ec.message());
  return true;
}

}  // namespace zt::samples

/*
 * Shared helpers for the network loaders: a client with its own copy of the limits, file name
 * checks, document storing, cache names derived from addresses, and JSON decoding. Picture names
 * are built and checked against the same folder prefix, so a name made here passes the check that
 * guards noting its use.
 */
#include "framework/net/loader_support.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "platform/platform.h"

namespace zt {

http_client_copy http_client_copy::current(size_t maxBodyBytes) {
  const host::Http* http = host::platform().http;
  http_client_copy copy{http, http->settings};
  // The caller can lower the configured cap but never raise it.
  copy.limits.maxBodyBytes = std::min(copy.limits.maxBodyBytes, maxBodyBytes);
  return copy;
}

host::HttpResponse http_client_copy::get(const std::string& url) const {
  host::HttpRequest request;
  request.url = url;
  return exchange(request);
}

bool isCacheFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

void logRefusedFileName(std::string_view loader, std::string_view name) {
  // A NUL would cut the line short in most logs; show it instead.
  std::string shown;
  for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  log("ERROR: refused file name for ", loader, ": \"", shown, "\"");
}

std::string documentsPath(std::string_view name) {
  return host::platform().files->documentsRoot() + "/" + std::string(name);
}

bool storeDocument(const host::DocumentWriter& writer, std::string_view name, std::string_view bytes,
                   std::string& reason) {
  // Staging and committing are separate steps; `reason` is written only when the commit fails.
  host::StagedWrite file = writer.stageDocument(name, bytes);
  if (file.commit()) return true;
  reason = file.reason();
  return false;
}

std::string addressFileName(std::string_view url) {
  // One pass, as a text substitution does: the text a removal joins is not searched again.
  std::string out;
  out.reserve(url.size());
  constexpr std::string_view kScheme = "http://";
  for (size_t i = 0; i < url.size();) {
    if (url.substr(i, kScheme.size()) == kScheme) {
      i += kScheme.size();
      continue;
    }
    if (url[i] != '/') out += url[i];
    ++i;
  }
  return out;
}

namespace {

// FNV-1a with 128 bits, in two 64-bit halves: the prime is 2^88 + 0x13B.
std::string digest128Hex(std::string_view text) {
  std::uint64_t hi = 0x6c62272e07bb0142ULL, lo = 0x62b821756295c58dULL;
  for (unsigned char c : text) {
    lo ^= c;
    // The low half is multiplied in 32-bit pieces so that the bits above 64 can be recovered as
    // the carry.
    const std::uint64_t lowPart = (lo & 0xffffffffULL) * 0x13B, highPart = (lo >> 32) * 0x13B;
    const std::uint64_t newLo = lowPart + (highPart << 32);
    const std::uint64_t carry = (highPart >> 32) + (newLo < lowPart ? 1 : 0);
    // The 2^88 part of the prime moves the old `lo` up 24 bits within the high half, so this must
    // run before `lo` is replaced.
    hi = hi * 0x13B + carry + (lo << 24);
    lo = newLo;
  }
  char out[33];
  std::snprintf(out, sizeof out, "%016llx%016llx", static_cast<unsigned long long>(hi),
                static_cast<unsigned long long>(lo));
  return out;
}

bool isReadableByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

}  // namespace

std::string pictureCacheName(std::string_view url) {
  constexpr size_t kReadableBytes = 60;
  std::string readable;
  const size_t scheme = url.find("://");
  for (char c : url.substr(scheme == std::string_view::npos ? 0 : scheme + 3))
    if (isReadableByte(c)) readable += c;
  // The tail is kept: of 75 readable bytes the first 15 go. Addresses that then look alike still
  // differ by the digest, which covers the whole address.
  if (readable.size() > kReadableBytes) readable.erase(0, readable.size() - kReadableBytes);
  return std::string(kPictureFolder) + "/" + digest128Hex(url) + "_" + readable;
}

bool isPictureCacheName(std::string_view name) {
  const std::string prefix = std::string(kPictureFolder) + "/";
  // The rest must be a single path component, so a name cannot climb out of the folder.
  return name.starts_with(prefix) && isCacheFileName(name.substr(prefix.size()));
}

void notePictureUse(std::string_view name) {
  if (!isPictureCacheName(name)) return;
  std::error_code ec;  // a picture removed meanwhile has no use to note
  std::filesystem::last_write_time(documentsPath(name), std::filesystem::file_time_type::clock::now(), ec);
}

std::shared_ptr<const json> decodeJsonBody(std::string_view body) {
  std::optional<json> value = jsonv::parseJson(body);
  // A body that is the JSON literal null counts as undecodable, so callers have a single empty
  // case to test.
  if (!value || value->is_null()) return nullptr;
  try {
    return std::make_shared<const json>(std::move(*value));
  } catch (const std::exception&) {  // allocation failure
    return nullptr;
  }
}

}  // namespace zt

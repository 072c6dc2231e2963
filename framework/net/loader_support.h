// What the background loaders share: the HTTP client as a worker uses it (a copy of the
// installed client's pointer and settings, taken on the application thread), the rules
// for documents-folder file names, the picture file name derived from an address, and the
// JSON decode of a body. Functions marked "any thread" touch nothing but their arguments.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/http.h"
#include "platform/platform.h"

namespace zt {

// The largest body each loader takes; a longer one fails as the exchange's transport error,
// through the loader's own failure path. The client's `maxBodyBytes` stays the ceiling of
// all of them (tests lower it).
// JSON feeds: the departures feed is about 1 MB, and a decoded document takes up to about
// 32 times its text in memory (a body of `[{},{},...]`: 8 MiB decode to 256 MB).
inline constexpr size_t kJsonBodyBytes = size_t{8} << 20;
// Form answers: a few hundred bytes of acknowledgement; http_post decodes on the
// application thread, where 1 MiB of the worst kind takes about 0.1 s.
inline constexpr size_t kFormAnswerBodyBytes = size_t{1} << 20;
// Pictures: the decoder refuses more than 32 Mpx or 16384 px a side; a photo that large
// compresses to 10-20 MB as JPEG, and a screen-sized PNG (2 Mpx, 8 MB raw) fits many times.
inline constexpr size_t kPictureBodyBytes = size_t{32} << 20;
// Ad packages: read and opened whole in memory, so their size is their memory; an ad's few
// pictures and its parameter file fit many times, two pictures at the picture cap too, and
// no entry unpacks to more than `zipEntryLimitBytes` (64 MB) anyway.
inline constexpr size_t kPackageBodyBytes = size_t{64} << 20;

// The installed HTTP client and its settings of this moment, for one worker to keep.
struct http_client_copy {
  const host::Http* http = nullptr;
  host::HttpSettings limits;

  // Application thread. The settings, with a body longer than `maxBodyBytes` (or than the
  // client's own cap, whichever is smaller) ending the exchange.
  static http_client_copy current(size_t maxBodyBytes);
  // Any thread: one exchange.
  host::HttpResponse exchange(const host::HttpRequest& request) const { return http->exchange(request, limits); }
  // Any thread: the plain client of the downloads, a GET without the application's headers.
  host::HttpResponse get(const std::string& url) const;
};

// A documents-folder file name the loaders write: one path component (no "/", not "."
// or "..", not empty, no NUL). Any thread.
bool isCacheFileName(std::string_view name);

// Logs "ERROR: refused file name for LOADER: \"NAME\"". Application thread.
void logRefusedFileName(std::string_view loader, std::string_view name);

// The documents-folder path of `name`. Application thread (workers get a copy).
std::string documentsPath(std::string_view name);

// Any thread: writes the documents file `name` whole through `writer` (staged and put in
// place at once; the old file's blocks are freed here too). False and `reason` ("PATH: " +
// the system's error text) when it failed; the old file is as it was then.
bool storeDocument(const host::DocumentWriter& writer, std::string_view name, std::string_view bytes,
                   std::string& reason);

// The package file rule: every "http://" removed, then every "/" removed. Any thread.
std::string addressFileName(std::string_view url);

// The picture cache's folder under the documents folder: the app's own documents never
// share a name with a cached picture.
inline constexpr std::string_view kPictureFolder = "pictures";
// The cached picture of an address: "pictures/" + a 128-bit digest of the whole address +
// "_" + the address's last letters (after its scheme), digits, ".", "-" and "_" (at most 60 of them, so the
// extension stays readable). Two addresses never share a name by their text alone. Any
// thread.
std::string pictureCacheName(std::string_view url);
// Whether `name` is "pictures/" + one cache file name. Any thread.
bool isPictureCacheName(std::string_view name);
// Marks the cached picture `name` used now, for a caller that shows a stored picture
// without its loader, so the cache's trim takes older pictures first. Other names are left
// alone. Application thread.
void notePictureUse(std::string_view name);

// The decoded body, or nullptr when it does not decode (a document nested deeper than
// kMaxJsonDepth included) or is JSON null. Any thread.
std::shared_ptr<const nlohmann::json> decodeJsonBody(std::string_view body);

// True for a 2xx status.
inline bool isSuccessStatus(long status) { return status >= 200 && status < 300; }

}  // namespace zt

// What the background loaders share: the HTTP client as a worker uses it (a copy of the
// installed client's pointer and settings, taken on the application thread), the rules
// for documents-folder file names, the picture file name derived from an address, and the
// JSON decode of a body. Functions marked "any thread" touch nothing but their arguments.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "platform/http.h"
#include "platform/platform.h"

namespace zt {

// The installed HTTP client and its settings of this moment, for one worker to keep.
struct http_client_copy {
  const host::Http* http = nullptr;
  host::HttpSettings limits;

  // Application thread.
  static http_client_copy current();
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

// The picture cache rule: every "http://" removed, then every "/" removed. Any thread.
std::string addressFileName(std::string_view url);

// The decoded body, or nullptr when it does not decode or is JSON null. Any thread.
std::shared_ptr<const nlohmann::json> decodeJsonBody(std::string_view body);

// True for a 2xx status.
inline bool isSuccessStatus(long status) { return status >= 200 && status < 300; }

}  // namespace zt

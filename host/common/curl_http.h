// The HTTP client on libcurl. Every exchange uses an easy handle of its own (no shared
// connections, so exchanges on different threads share nothing), certificate and host name
// verification always on, no redirects followed, no line break or NUL in what goes out as
// protocol text (see HttpRequest), and the limits of HttpSettings. Built on
// the application thread (it sets libcurl up once); `exchange` runs on any thread and reads
// no member but the abort switch.
#pragma once

#include <atomic>

#include "platform/http.h"

namespace zt::host {

class CurlHttp final : public Http {
 public:
  CurlHttp();
  HttpResponse exchange(const HttpRequest& request, const HttpSettings& limits) const override;

  // Ends every running exchange within about a second, and every later one at once, with
  // an error (the process is ending and its workers are being joined). Any thread.
  void abortAll() { aborting_ = true; }

 private:
  std::atomic<bool> aborting_{false};
};

// The process's one client, for the hosts' services(). Never destroyed: workers still
// running while the process ends may use it.
CurlHttp& sharedHttp();

// True for an address this client fetches: "http://" or "https://" (any letter case).
bool isHttpAddress(std::string_view url);

}  // namespace zt::host

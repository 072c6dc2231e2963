// The HTTP client service: one blocking exchange (method, address, header lines, body,
// cookie) that gives back the status, the body and the response header lines, or an error
// text. Only "http:" and "https:" addresses are fetched; HTTPS always verifies the
// certificate and the host name. `exchange` may be called on any thread and touches no
// member; `settings` are read and written on the application thread only, and a caller
// hands a copy to each exchange. Running an exchange off the frame loop is the caller's job.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zt::host {

// A CR, LF or NUL in the method, the address, a header line or the cookie fails the
// exchange before anything is sent ("header line refused: contains CR or LF"): it would
// let a value add header lines of its own. The error names the part, never its value.
struct HttpRequest {
  std::string method = "GET";
  std::string url;                       // full address, scheme included
  std::vector<std::string> headerLines;  // "Name: value", sent as given
  std::string body;                      // sent for every method when not empty
  std::string cookie;                    // empty: no Cookie header
};

struct HttpResponse {
  bool ok = false;   // an answer came whole (any status); false: `error` says why
  long status = 0;   // the final status, 0 when no answer came
  std::string body;  // all received bytes joined
  // Every header line as it came, without its line end: status lines included, the empty
  // line that ends each header block left out.
  std::vector<std::string> headerLines;
  std::string error;
};

// Limits of one exchange. The defaults keep a stalled backend from holding a worker for
// long and an endless body from filling memory.
struct HttpSettings {
  long connectTimeoutMs = 15000;      // name lookup and connect
  long totalTimeoutMs = 120000;       // the whole exchange
  long lowSpeedBytesPerSecond = 100;  // slower than this for `lowSpeedSeconds` ends it
  long lowSpeedSeconds = 20;
  size_t maxBodyBytes = size_t{64} << 20;  // a longer body ends the exchange as a failure
  // A PEM file of certificates trusted in addition to the system's (tests use a test CA).
  std::string extraCaFile;
};

class Http {
 public:
  virtual ~Http() = default;

  // Application thread only; copied into each exchange when it starts.
  HttpSettings settings;

  // One exchange, blocking until it ends. Any thread; reads nothing but its arguments.
  virtual HttpResponse exchange(const HttpRequest& request, const HttpSettings& limits) const = 0;
};

}  // namespace zt::host

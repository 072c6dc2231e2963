// The development backend: the application's backend and ad server on loopback, serving the
// feeds, the flight look-up and the posts from a folder of fallback data read at start, with
// the boards' times moved to its own clock so they look live. A scenario makes it fail in
// one of the ways a real backend does. Construct, read and stop from one thread; requests
// are answered on the server's threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/devserver/http_server.h"

namespace zt::devserver {

struct BackendOptions {
  std::string dataDir;             // the fallback feeds: departures.json, arrivals.json, ...
  std::string scenario = "up";     // one of Backend::scenarios()
  std::optional<int64_t> epochMs;  // the backend's clock at start; none: the system clock
  std::string recordFile;          // every request appended as one JSON line; "" records none
  int port = 0;                    // 0 picks a free one
  std::string certFile, keyFile;   // both empty: plain HTTP
};

class Backend {
 public:
  explicit Backend(BackendOptions options);
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // The scenario names, "up" first, separated by blanks.
  static std::string_view scenarios();
  static bool knownScenario(std::string_view name);

  // False when the server could not start or the record file could not be opened.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // "https://127.0.0.1:PORT/" (or "http://..."): every feed and script lies under it.
  std::string baseUrl() const;
  // The backend's clock, ms since the epoch.
  int64_t nowMs() const;
  void stop();

 private:
  Reply answer(const RecordedRequest& request);
  Reply feed(const std::string& name) const;
  Reply board(const char* file, const char* key, bool empty) const;
  Reply flight(const RecordedRequest& request);
  Reply flightPost(const RecordedRequest& request);
  Reply like(const RecordedRequest& request);
  Reply adFeed() const;
  Reply adFile(const std::string& name) const;
  void record(const RecordedRequest& request);

  struct Subscription {
    std::string flightId, direction;
  };

  BackendOptions options_;
  std::string error_;
  // The decoded fallback files by file name; a file missing or undecodable is absent.
  std::map<std::string, nlohmann::json> data_;
  int64_t startMs_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::mutex mutex_;                                   // guards what follows
  std::map<std::string, Subscription> subscriptions_;  // by deviceID
  std::map<std::string, int64_t> likes_;               // by articleID
  std::ofstream recordStream_;
  std::unique_ptr<HttpServer> server_;  // last: it stops first
};

}  // namespace zt::devserver

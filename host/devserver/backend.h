// The development backend: the application's backend and ad server on loopback, serving the
// feeds, the flight look-up and the posts from a folder of fallback data read at start. The
// boards are a fixed day around the run's clock: their times are moved once, at start, and
// their remarks follow that clock (host/devserver/schedule.h). A scenario makes it fail in
// one of the ways a real backend does. Construct, read and stop from one thread; requests
// are answered on the server's threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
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
  // A folder of ads: its "adfeed.json" is served as the ad feed in place of the data
  // folder's, and its "ads/" files in place of the data folder's. Empty: the data folder's.
  std::string adsDir;
  // Replaces the clock (ms since the epoch) for tests that move time without waiting; it is
  // called on the server's threads too. Empty: `epochMs` (or the system clock) plus real time.
  std::function<int64_t()> clock;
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
  // The ad feed of an ads folder (its "adfeed.json"), or nothing with the reason in `error`
  // when the file is missing, unreadable or not JSON.
  static std::optional<nlohmann::json> adFeedIn(const std::string& adsDir, std::string& error);

  // False when the server could not start, the record file could not be opened or the ads
  // folder has no ad feed.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // "https://127.0.0.1:PORT/" (or "http://..."): every feed and script lies under it.
  std::string baseUrl() const;
  // The backend's clock, ms since the epoch.
  int64_t nowMs() const;
  void stop();

  // Changes a served document (a data file name, e.g. "departures.json") while the backend
  // runs: `change` gets the document as it is served from now on (null when the data folder
  // had none) and every later request sees what it leaves (null: 404). The times in it are
  // already on the run's clock; remarks and numbers are derived when it is served. Any
  // thread; `change` runs under the data's lock, so it must not call the backend.
  void amendData(const std::string& file, const std::function<void(nlohmann::json&)>& change);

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
  // Moves the boards' times so that the data's moment is the run's start.
  void placeBoardsOnTheClock();
  // The home feed's zone, seconds east of UTC.
  int64_t timezoneOffsetS() const;
  // A copy of a served document, or none; taken under `dataMutex_`.
  std::optional<nlohmann::json> document(const std::string& file) const;

  struct Subscription {
    std::string flightId, direction;
  };

  BackendOptions options_;
  std::string error_;
  mutable std::mutex dataMutex_;  // guards data_; never held while taking mutex_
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

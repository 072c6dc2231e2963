// https_request: the HTTP request loader. A node that runs one exchange with the
// application's headers ("Content-Length", "Zantre-Version", "Zantre-Os") in a worker,
// polls it from its per-frame step (requesting a repaint at every poll), and calls
// `completeFunc` on the application thread once. It never removes itself; a loader removed
// before its worker ends never calls back (the worker runs out, its results are dropped).
// The base of http_post and url_json_2. Application thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/object.h"
#include "framework/net/loader_support.h"
#include "framework/net/worker.h"
#include "platform/http.h"
#include "platform/platform.h"

namespace zt {

// The `params` of a request; completed by the loader (defaults, the application's headers).
struct RequestRecord {
  std::string url;                             // full address; the loader's address when empty
  std::string method = "GET";                  // "GET" when empty
  std::string body;                            // sent for every method
  std::string cookie;                          // empty: none
  std::map<std::string, std::string> headers;  // name -> value as the caller gives them
  std::vector<std::string> headerLines;        // filled on creation: "Name: value" each
  size_t maxBodyBytes = kJsonBodyBytes;        // a longer answer fails (the client's cap also holds)
};

class https_request : public object {
 public:
  // On success (body, response header lines, nothing); on failure (nothing, nothing, error).
  // Called on the application thread from the loader's step, once.
  using complete_func = std::function<void(const std::optional<std::string>& body,
                                           const std::optional<std::vector<std::string>>& headerLines,
                                           const std::optional<std::string>& error)>;

  struct exchange_result {
    host::HttpResponse response;
    std::shared_ptr<const nlohmann::json> decoded;  // filled by a worker stage, if any
    host::StagedWrite staged;                       // filled by a worker stage, if any
  };
  // Work on the answer that runs in the worker right after the exchange (for url_json_2:
  // decoding and staging the feed file, both too slow for a frame). Any thread; it sees
  // only the result and what it captured by copy.
  using worker_stage = std::function<void(exchange_result& result)>;

  static std::shared_ptr<https_request> create(std::string url, complete_func completeFunc, RequestRecord params = {},
                                               worker_stage stage = {}) {
    return make<https_request>(std::move(url), std::move(completeFunc), std::move(params), std::move(stage));
  }
  https_request(std::string url, complete_func completeFunc, RequestRecord params, worker_stage stage);

  RequestRecord params;
  worker<exchange_result> thread;  // while the worker runs; empty once joined
  complete_func completeFunc;

  // Set just before `completeFunc` runs with a body: the answer's HTTP status (the live
  // loaders never examine it; url_json_2 does) and, only while the callback runs, what a
  // worker stage left.
  long status = 0;
  std::shared_ptr<const nlohmann::json> decoded;
  host::StagedWrite staged;

  // Fills the defaults of `record` and its header lines as every request sends them.
  static void completeRecord(RequestRecord& record, const std::string& url);

 private:
  void deliver(load_result<exchange_result> end);
};

}  // namespace zt

// url_json_2_backup: the older JSON feed download, kept as an available operation (nothing
// in the app loads it). Unlike url_json_2 it runs its own worker with the plain client
// (no application headers), requires status 200, and stores from the worker; any failure
// logs a line and calls `errorFunc()` and then `completeFunc` with nothing. Its worker
// writes the raw body only when it decodes, so an error page never replaces a stored feed.
// It does not remove itself. Application thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>

#include "framework/core/object.h"
#include "framework/net/worker.h"

namespace zt {

class url_json_2_backup : public object {
 public:
  // The decoded document, or nullptr after errorFunc on failure. Application thread, once.
  using complete_func = std::function<void(std::shared_ptr<const nlohmann::json> document)>;
  using error_func = std::function<void()>;

  static std::shared_ptr<url_json_2_backup> create(std::string url, std::string filename, complete_func completeFunc,
                                                   error_func errorFunc = {}) {
    return make<url_json_2_backup>(std::move(url), std::move(filename), std::move(completeFunc), std::move(errorFunc));
  }
  url_json_2_backup(std::string url, std::string filename, complete_func completeFunc, error_func errorFunc);

  struct download_result {
    std::shared_ptr<const nlohmann::json> document;  // nullptr: failed, nothing stored
    std::vector<std::string> logLines;               // logged on the application thread at the join
  };

  std::string params;    // the address
  std::string filename;  // the documents file
  worker<download_result> thread;
  complete_func completeFunc;
  error_func errorFunc;

 private:
  void deliver(load_result<download_result> end);
};

}  // namespace zt

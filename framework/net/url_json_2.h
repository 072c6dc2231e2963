// url_json_2: the JSON feed download of the feed store, on an https_request child (GET,
// "Content-Type: application/json"). Only a 2xx answer that decodes to something other than
// JSON null is stored (raw, atomically, as the documents file `filename`) and delivered; any
// failure delivers nothing and leaves the stored file alone. Decoding and writing run in the
// worker, the rename into place in the callback (see docs/architecture.md, Threads). It does
// not remove itself (the feed store does). Application thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>

#include "framework/core/object.h"
#include "framework/net/worker.h"
#include "platform/platform.h"

namespace zt {

class url_json_2 : public object {
 public:
  // The decoded document, or nullptr on any failure. Application thread, once.
  using complete_func = std::function<void(std::shared_ptr<const nlohmann::json> document)>;
  using error_func = std::function<void()>;  // accepted, never called

  static std::shared_ptr<url_json_2> create(std::string url, std::string filename, complete_func completeFunc,
                                            error_func errorFunc = {}) {
    return make<url_json_2>(std::move(url), std::move(filename), std::move(completeFunc), std::move(errorFunc));
  }
  url_json_2(std::string url, std::string filename, complete_func completeFunc, error_func errorFunc);

  std::string params;    // the address
  std::string filename;  // the documents file the raw body goes to
  complete_func completeFunc;
  error_func errorFunc;
  // Optional: whether a decoded answer may replace the stored file, asked on the
  // application thread before it does; a refused answer is a failed download.
  std::function<bool(const nlohmann::json& document)> accept;

 private:
  void deliver(std::shared_ptr<const nlohmann::json> document);
  static void releaseOffFrame(host::StagedWrite committed);
  // Never started: carries a file name outside the documents folder to the first step.
  worker<bool> refusal_;
};

}  // namespace zt

// url_zip_object_2: an ad package download into the documents folder. Its worker GETs the
// address with the plain client, requires status 200 and writes the body atomically under
// the given name (the ad host passes the record's MD5 + ".zip"), replacing a stored file.
// Whether to download at all, and opening or checking the stored package, are the ad
// host's and the package runner's business (`packageStored` is the hook for that step).
// It does not remove itself. Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/object.h"
#include "framework/net/worker.h"

namespace zt {

class url_zip_object_2 : public object {
 public:
  using complete_func = std::function<void()>;  // after success, and after errorFunc on failure
  using data_func = std::function<void()>;      // kept, never called
  using error_func = std::function<void()>;

  static std::shared_ptr<url_zip_object_2> create(std::string url, complete_func completeFunc, data_func dataFunc = {},
                                                  error_func errorFunc = {},
                                                  std::optional<std::string> customfilename = std::nullopt) {
    return make<url_zip_object_2>(std::move(url), std::move(completeFunc), std::move(dataFunc), std::move(errorFunc),
                                  std::move(customfilename));
  }
  url_zip_object_2(std::string url, complete_func completeFunc, data_func dataFunc, error_func errorFunc,
                   std::optional<std::string> customfilename);

  struct download_result {
    std::optional<std::string> filename;  // present once the package is stored
    std::vector<std::string> logLines;    // logged on the application thread at the join
  };

  std::string params;  // the address
  worker<download_result> thread;
  complete_func completeFunc;
  data_func dataFunc;
  error_func errorFunc;

  // Optional, application thread: called with the stored file's name right before
  // `completeFunc` on success. The point where the ad package runner's own handling of a
  // fresh package (for instance its digest check) hooks in; this loader only stores it.
  std::function<void(const std::string& filename)> packageStored;

 private:
  void deliver(load_result<download_result> end);
  void fail();
};

}  // namespace zt

// url_image_2: a picture download into the documents folder, once per picture. Its worker
// returns at once when the file is already stored; otherwise it GETs the address with the
// plain client (no application headers), requires status 200 and writes the body
// atomically, so two downloads of one name at once both end with a whole file. Pictures
// named by the cache ("pictures/...") are kept only when they decode, and the cache folder
// is trimmed to its bound, least recently used first. Then the node calls back on the
// application thread and removes itself. Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/object.h"
#include "framework/net/worker.h"

namespace zt {

class url_image_2 : public object {
 public:
  // (true, file name) when the file is stored; (true, nothing) when the download failed;
  // (false, error text) when the worker itself failed or could not start. Once, then the
  // node removes itself.
  using complete_func = std::function<void(bool finished, const std::optional<std::string>& filename)>;

  // `customfilename` missing: the picture cache's name of the address (pictureCacheName).
  static std::shared_ptr<url_image_2> create(std::string url, complete_func completeFunc,
                                             std::optional<std::string> customfilename = std::nullopt) {
    return make<url_image_2>(std::move(url), std::move(completeFunc), std::move(customfilename));
  }
  url_image_2(std::string url, complete_func completeFunc, std::optional<std::string> customfilename);

  struct download_result {
    std::optional<std::string> filename;  // present once the file is stored
    std::vector<std::string> logLines;    // logged on the application thread at the join
  };

  std::string params;    // the address
  std::string filename;  // the documents file
  worker<download_result> thread;
  complete_func completeFunc;

 private:
  void deliver(load_result<download_result> end);
  void finish(bool finished, const std::optional<std::string>& name);
};

}  // namespace zt

// http_post: a form post to the backend with a JSON answer (flight subscriptions, likes,
// feedback). It form-encodes its body, adds an https_request child (method "POST", the
// application's headers) and decodes the answer on the application thread, whatever its
// status; the status is kept for callers that judge the answer. It stays in its parent's tree, inert, after calling
// back. Application thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/core/object.h"
#include "framework/net/url_encode.h"

namespace zt {

class http_post : public object {
 public:
  // The decoded answer, or nullptr when it does not decode. Application thread, once.
  using complete_func = std::function<void(std::shared_ptr<const nlohmann::json> answer)>;
  // The exchange failed (nothing was decoded). Application thread, once.
  using error_func = std::function<void()>;

  static std::shared_ptr<http_post> create(std::string url, const form_table& body, complete_func completeFunc,
                                           error_func errorFunc = {}) {
    return make<http_post>(std::move(url), body, std::move(completeFunc), std::move(errorFunc));
  }
  http_post(std::string url, const form_table& body, complete_func completeFunc, error_func errorFunc);

  std::string params;                          // the address
  std::string req;                             // the encoded body
  std::map<std::string, std::string> headers;  // "Content-Length", "Content-Type"
  complete_func completeFunc;
  error_func errorFunc;
  // The answer's HTTP status, set just before `completeFunc` runs; 0 until then and after
  // a failed exchange.
  long status = 0;
};

}  // namespace zt

// http_post2: the older form post, kept as an available operation (nothing in the app
// loads it). Unlike http_post it runs its own worker with the plain client and only the
// "Content-Length" and "Content-Type" headers, requires status 200, decodes the answer in
// the worker, reports any failure (an answer that does not decode included) through
// `errorFunc()` and removes itself after calling back. Application thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>

#include "framework/core/object.h"
#include "framework/net/url_encode.h"
#include "framework/net/worker.h"

namespace zt {

class http_post2 : public object {
 public:
  using complete_func = std::function<void(std::shared_ptr<const nlohmann::json> answer)>;  // never nullptr
  using error_func = std::function<void()>;

  static std::shared_ptr<http_post2> create(std::string url, const form_table& body, complete_func completeFunc,
                                            error_func errorFunc = {}) {
    return make<http_post2>(std::move(url), body, std::move(completeFunc), std::move(errorFunc));
  }
  http_post2(std::string url, const form_table& body, complete_func completeFunc, error_func errorFunc);

  std::string params;  // the address
  std::string req;     // the encoded body
  worker<std::shared_ptr<const nlohmann::json>> thread;
  complete_func completeFunc;
  error_func errorFunc;

 private:
  void deliver(load_result<std::shared_ptr<const nlohmann::json>> end);
};

}  // namespace zt

#include "framework/net/http_post.h"

#include "framework/core/log.h"
#include "framework/net/https_request.h"
#include "framework/net/loader_support.h"

namespace zt {

http_post::http_post(std::string url, const form_table& body, complete_func complete, error_func error)
    : object("http_post(" + url + ")"),
      params(std::move(url)),
      req(encodeToHeader(body)),
      completeFunc(std::move(complete)),
      errorFunc(std::move(error)) {
  headers["Content-Length"] = numberText(static_cast<double>(req.size()));
  headers["Content-Type"] = "application/x-www-form-urlencoded";
  add(https_request::create(
      params,
      [this](const std::optional<std::string>& answer, const std::optional<std::vector<std::string>>&,
             const std::optional<std::string>& failure) {
        if (failure || !answer) {
          if (error_func callback = errorFunc) callback();
          return;
        }
        if (complete_func callback = completeFunc) callback(decodeJsonBody(*answer));
      },
      RequestRecord{.method = "POST", .body = req, .headers = headers, .maxBodyBytes = kFormAnswerBodyBytes}));
}

}  // namespace zt

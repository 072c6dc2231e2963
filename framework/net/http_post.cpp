/*
 * Sends a form through a child https_request and turns its outcome into one of two callbacks. The
 * constructor does all the setup; the lambda later receives the child's result and either reports
 * the failure or decodes the body.
 */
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
  auto request = https_request::create(
      params, {},
      RequestRecord{.method = "POST", .body = req, .headers = headers, .maxBodyBytes = kFormAnswerBodyBytes});
  // The child runs this from its own delivery, so the pointer is live whenever it runs.
  https_request* child = request.get();
  request->completeFunc = [this, child](const std::optional<std::string>& answer,
                                        const std::optional<std::vector<std::string>>&,
                                        const std::optional<std::string>& failure) {
    if (failure || !answer) {
      // A copy runs, so the callback may replace the field meanwhile.
      if (error_func callback = errorFunc) callback();
      return;
    }
    status = child->status;
    // An undecodable body still arrives here, as nullptr; errorFunc is for failed exchanges only.
    if (complete_func callback = completeFunc) callback(decodeJsonBody(*answer));
  };
  add(request);
}

}  // namespace zt

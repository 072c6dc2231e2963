/*
 * Posts a form from its own worker and reports back on the application thread. The constructor
 * builds the request and starts the worker, which exchanges and decodes; deliver then picks the
 * callback and removes the node.
 */
#include "framework/net/http_post2.h"

#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/net/loader_support.h"

namespace zt {

http_post2::http_post2(std::string url, const form_table& body, complete_func complete, error_func error)
    : object("http_post2(" + url + ")"),
      params(std::move(url)),
      req(encodeToHeader(body)),
      completeFunc(std::move(complete)),
      errorFunc(std::move(error)) {
  host::HttpRequest request{.method = "POST",
                            .url = params,
                            .headerLines = {"Content-Length: " + numberText(static_cast<double>(req.size())),
                                            "Content-Type: application/x-www-form-urlencoded"},
                            .body = req};
  // The client and request are captured by value, so the worker touches no member of this node.
  thread.start([client = http_client_copy::current(kFormAnswerBodyBytes),
                request = std::move(request)]() -> std::shared_ptr<const nlohmann::json> {
    host::HttpResponse response = client.exchange(request);
    if (!response.ok || response.status != 200) return nullptr;
    return decodeJsonBody(response.body);
  });
  requestRepaint();
  thread.drive(*this, &http_post2::deliver);
}

void http_post2::deliver(load_result<std::shared_ptr<const nlohmann::json>> end) {
  // A worker that ended without a value and one that returned nullptr both take the error path.
  std::shared_ptr<const nlohmann::json> answer = end.value ? std::move(*end.value) : nullptr;
  if (answer) {
    if (complete_func callback = completeFunc) callback(std::move(answer));
  } else {
    log("ERROR: could not load http_post for some reason");
    if (error_func callback = errorFunc) callback();
  }
  // Comes last, after the callback has run.
  removeSelf();
}

}  // namespace zt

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
  step = [this](double) { poll(); };
  unload = [this] {
    thread.reset();  // abandoned: never calls back
    refused_ = false;
  };
  host::HttpRequest request{.method = "POST",
                            .url = params,
                            .headerLines = {"Content-Length: " + numberText(static_cast<double>(req.size())),
                                            "Content-Type: application/x-www-form-urlencoded"},
                            .body = req};
  std::string startError;
  refused_ = !thread.start(
      [client = http_client_copy::current(), request = std::move(request)]() -> std::shared_ptr<const nlohmann::json> {
        host::HttpResponse response = client.exchange(request);
        if (!response.ok || response.status != 200) return nullptr;
        return decodeJsonBody(response.body);
      },
      startError);
  requestRepaint();
}

void http_post2::poll() {
  if (removalQueued()) return;
  std::shared_ptr<const nlohmann::json> answer;
  if (refused_) {
    refused_ = false;
  } else {
    if (!thread) return;
    requestRepaint();
    if (!thread.finished()) return;
    worker<std::shared_ptr<const nlohmann::json>>::outcome end = thread.join();
    if (end.ranToEnd && end.results) answer = std::move(*end.results);
  }
  if (answer) {
    if (complete_func callback = completeFunc) callback(std::move(answer));
  } else {
    log("ERROR: could not load http_post for some reason");
    if (error_func callback = errorFunc) callback();
  }
  removeSelf();
}

}  // namespace zt

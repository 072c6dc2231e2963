#include "framework/net/url_json_2.h"

#include "framework/core/log.h"
#include "framework/net/https_request.h"
#include "framework/net/loader_support.h"
#include "platform/platform.h"
#include "platform/workers.h"

namespace zt {

url_json_2::url_json_2(std::string url, std::string file, complete_func complete, error_func error)
    : object("url_json_2(" + url + ", " + file + ")"),
      params(std::move(url)),
      filename(std::move(file)),
      completeFunc(std::move(complete)),
      errorFunc(std::move(error)) {
  if (!isCacheFileName(filename)) {
    logRefusedFileName("url_json_2", filename);
    refusal_.refuse({load_failure::kind::refused_name, {}});
    refusal_.drive(*this, [this](load_result<bool>) { deliver(nullptr); });
    return;
  }
  // In the worker: decode, and when that gives a document, write the raw body beside the
  // documents file. Putting it in place is a rename in the callback, on the application
  // thread, so a loader removed before then never changes the stored feed.
  auto stage = [writer = host::platform().files->documentWriter(), name = filename](https_request::exchange_result& r) {
    if (!r.response.ok || !isSuccessStatus(r.response.status)) return;
    r.decoded = decodeJsonBody(r.response.body);
    if (r.decoded) r.staged = writer->stageDocument(name, r.response.body);
  };
  auto* request = add(https_request::create(
                          params, nullptr,
                          RequestRecord{.method = "GET", .body = "", .headers = {{"Content-Type", "application/json"}}},
                          std::move(stage)))
                      .get();
  request->completeFunc = [this, request](const std::optional<std::string>& body,
                                          const std::optional<std::vector<std::string>>&,
                                          const std::optional<std::string>& failure) {
    host::StagedWrite staging = std::move(request->staged);  // removed at the end unless committed
    // A non-2xx answer (an error page, even one in JSON) would replace a good stored feed.
    if (failure || !body || !isSuccessStatus(request->status) || !request->decoded) {
      // The client's own reason, once for this download; the file, never the address (it
      // may carry a key).
      if (failure) log("ERROR: ", filename, " download failed: ", *failure);
      deliver(nullptr);
      return;
    }
    if (accept && !accept(*request->decoded)) {
      deliver(nullptr);
      return;
    }
    if (!staging.staged() || !staging.commit()) {
      log("Could not open file: ", staging.reason());
      deliver(nullptr);
      return;
    }
    releaseOffFrame(std::move(staging));
    deliver(request->decoded);
  };
}

void url_json_2::releaseOffFrame(host::StagedWrite committed) {
  // Dropping the old feed's last link frees its blocks, which can take a frame's time; a
  // worker of its own does it. When none starts, it happens here.
  auto file = std::make_shared<host::StagedWrite>(std::move(committed));
  std::string error;
  // The handle is dropped at once: the job is abandoned, nobody waits for it.
  host::platform().workers->start([file = std::move(file)]() mutable { file.reset(); }, &error);
}

void url_json_2::deliver(std::shared_ptr<const nlohmann::json> document) {
  if (complete_func callback = completeFunc) callback(std::move(document));
}

}  // namespace zt

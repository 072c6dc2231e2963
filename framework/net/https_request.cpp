#include "framework/net/https_request.h"

#include <algorithm>
#include <cctype>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/net/loader_support.h"
#include "platform/ascii.h"

namespace zt {
namespace {

// Sets `name` to `value`, replacing the caller's entry of that name in any letter case
// (header names are case-insensitive, so a second line would otherwise go out).
void overwrite(std::map<std::string, std::string>& headers, const std::string& name, std::string value) {
  std::erase_if(headers, [&](const auto& entry) { return ascii::equalsIgnoringCase(entry.first, name); });
  headers[name] = std::move(value);
}

}  // namespace

void https_request::completeRecord(RequestRecord& record, const std::string& url) {
  if (record.url.empty()) record.url = url;
  if (record.method.empty()) record.method = "GET";
  overwrite(record.headers, "Content-Length", numberText(static_cast<double>(record.body.size())));
  overwrite(record.headers, "Zantre-Version", appVersion);
  overwrite(record.headers, "Zantre-Os", appOs);
  record.headerLines.clear();
  for (const auto& [name, value] : record.headers) record.headerLines.emplace_back(name + ": ").append(value);
}

https_request::https_request(std::string url, complete_func complete, RequestRecord record, worker_stage stage)
    : object("https_request(" + url + ")"), params(std::move(record)), completeFunc(std::move(complete)) {
  completeRecord(params, url);
  host::HttpRequest request{.method = params.method,
                            .url = params.url,
                            .headerLines = params.headerLines,
                            .body = params.body,
                            .cookie = params.cookie};
  thread.start([client = http_client_copy::current(params.maxBodyBytes), request = std::move(request),
                stage = std::move(stage)] {
    exchange_result result{client.exchange(request), nullptr, {}};
    if (stage) stage(result);
    return result;
  });
  requestRepaint();
  thread.drive(*this, &https_request::deliver);
}

void https_request::deliver(load_result<exchange_result> end) {
  if (end.value && end.value->response.ok) {
    host::HttpResponse& response = end.value->response;
    status = response.status;
    decoded = std::move(end.value->decoded);
    staged = std::move(end.value->staged);
    // A copy runs, so the callback may replace the field while it runs.
    if (complete_func callback = completeFunc)
      callback(std::move(response.body), std::move(response.headerLines), std::nullopt);
    decoded.reset();  // the caller keeps the document as long as it wants, the loader not
    staged = {};
    return;
  }
  std::string error = end.value ? std::move(end.value->response.error) : std::move(end.failure.error);
  if (complete_func callback = completeFunc) callback(std::nullopt, std::nullopt, std::move(error));
}

}  // namespace zt

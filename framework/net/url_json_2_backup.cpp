/*
 * Fetches a JSON document on a worker, stores its raw body and hands the decoded form to the
 * owner. The constructor ties the thread to deliver, then either refuses the file name or starts
 * download, and the outcome comes back through deliver. The worker holds its own copies of the
 * address and the file name, so it never reads the node's fields.
 */
#include "framework/net/url_json_2_backup.h"

#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/net/loader_support.h"

namespace zt {
namespace {

// The worker: no node, no service but the copied client and document writer.
url_json_2_backup::download_result download(const http_client_copy& client, const host::DocumentWriter& writer,
                                            const std::string& url, const std::string& name) {
  host::HttpResponse response = client.get(url);
  if (!response.ok || response.status != 200) return {};
  std::shared_ptr<const nlohmann::json> document = decodeJsonBody(response.body);
  if (!document) return {};
  std::string reason;
  // A document that decoded but could not be stored is dropped, so one is delivered only after its
  // body was written.
  if (!storeDocument(writer, name, response.body, reason)) return {nullptr, {"Could not open file: " + reason}};
  return {std::move(document), {}};
}

}  // namespace

url_json_2_backup::url_json_2_backup(std::string url, std::string file, complete_func complete, error_func error)
    : object("url_json_2_backup(" + url + ", " + file + ")"),
      params(std::move(url)),
      filename(std::move(file)),
      completeFunc(std::move(complete)),
      errorFunc(std::move(error)) {
  thread.drive(*this, &url_json_2_backup::deliver);
  if (!isCacheFileName(filename)) {
    logRefusedFileName("url_json_2_backup", filename);
    thread.refuse({load_failure::kind::refused_name, {}});
    return;
  }
  thread.start([client = http_client_copy::current(kJsonBodyBytes), writer = host::platform().files->documentWriter(),
                url = params, name = filename] { return download(client, *writer, url, name); });
  requestRepaint();
}

void url_json_2_backup::deliver(load_result<download_result> end) {
  std::shared_ptr<const nlohmann::json> document;
  // Without a value, document stays null and takes the same failure path as an empty result.
  if (end.value) {
    for (const std::string& line : end.value->logLines) logLine(line);
    document = std::move(end.value->document);
  }
  if (document) {
    if (complete_func callback = completeFunc) callback(std::move(document));
    return;
  }
  log("ERROR: could not load url_json_2 for some reason");
  if (error_func callback = errorFunc) callback();
  // Read after errorFunc has returned, so a completeFunc replaced there is the one called.
  if (complete_func callback = completeFunc) callback(nullptr);
}

}  // namespace zt

#include "framework/net/url_image_2.h"

#include <filesystem>

#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/net/loader_support.h"

namespace zt {
namespace {

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : ", ") + line;
  return out;
}

// The worker: no node, no service but the copied client and document writer.
url_image_2::download_result download(const http_client_copy& client, const host::DocumentWriter& writer,
                                      const std::string& url, const std::string& name, const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return {name, {}};  // stored: never fetched again
  host::HttpResponse response = client.get(url);
  if (!response.ok || response.status != 200) {
    return {std::nullopt,
            {concat("ERROR, could not load url:\t", url, "\t", response.ok ? std::string("ok") : response.error, "\t",
                    response.status, "\t", joinLines(response.headerLines))}};
  }
  std::string reason;
  if (!storeDocument(writer, name, response.body, reason)) return {std::nullopt, {"Could not open file: " + reason}};
  return {name, {}};
}

}  // namespace

url_image_2::url_image_2(std::string url, complete_func complete, std::optional<std::string> customfilename)
    : object("url_image_2(" + url + ")"),
      params(std::move(url)),
      filename(customfilename ? std::move(*customfilename) : addressFileName(params)),
      completeFunc(std::move(complete)) {
  thread.drive(*this, &url_image_2::deliver);
  if (!isCacheFileName(filename)) {
    logRefusedFileName("url_image_2", filename);
    thread.refuse({load_failure::kind::refused_name, {}});
    return;
  }
  thread.start([client = http_client_copy::current(kPictureBodyBytes),
                writer = host::platform().files->documentWriter(), url = params, name = filename,
                path = documentsPath(filename)] { return download(client, *writer, url, name, path); });
  requestRepaint();
}

void url_image_2::deliver(load_result<download_result> end) {
  if (!end.value) {
    // A refused name is a failed download; a refused start is a failed worker.
    if (end.failure.why == load_failure::kind::refused_name)
      finish(true, std::nullopt);
    else
      finish(false, end.failure.error);
    return;
  }
  for (const std::string& line : end.value->logLines) logLine(line);
  finish(true, end.value->filename);
}

void url_image_2::finish(bool finished, const std::optional<std::string>& name) {
  if (complete_func callback = completeFunc) callback(finished, name);
  removeSelf();
}

}  // namespace zt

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
  step = [this](double) { poll(); };
  unload = [this] {
    thread.reset();  // abandoned: never calls back
    refused_.reset();
  };
  if (!isCacheFileName(filename)) {
    logRefusedFileName("url_image_2", filename);
    refused_ = "";
    return;
  }
  std::string error;
  if (!thread.start(
          [client = http_client_copy::current(), writer = host::platform().files->documentWriter(), url = params,
           name = filename, path = documentsPath(filename)] { return download(client, *writer, url, name, path); },
          error))
    refused_ = std::move(error);
  requestRepaint();
}

void url_image_2::poll() {
  if (removalQueued()) return;
  if (refused_) {
    std::string error = std::move(*refused_);
    refused_.reset();
    // A refused name is a failed download; a refused start is a failed worker.
    if (error.empty())
      finish(true, std::nullopt);
    else
      finish(false, error);
    return;
  }
  if (!thread) return;
  requestRepaint();
  if (!thread.finished()) return;
  worker<download_result>::outcome end = thread.join();
  if (!end.ranToEnd || !end.results) {
    finish(false, end.error);
    return;
  }
  for (const std::string& line : end.results->logLines) logLine(line);
  finish(true, end.results->filename);
}

void url_image_2::finish(bool finished, const std::optional<std::string>& name) {
  if (complete_func callback = completeFunc) callback(finished, name);
  removeSelf();
}

}  // namespace zt

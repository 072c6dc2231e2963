/*
 * Downloads a package on a worker and stores the body as received, without unpacking it. The
 * constructor settles the file name, then refuses it or starts download; deliver later announces
 * the stored file or passes to fail. The file name travels through the worker and back in its
 * result, where its presence marks success.
 */
#include "framework/net/url_zip_object_2.h"

#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/net/loader_support.h"

namespace zt {
namespace {

// The worker: no node, no service but the copied client and document writer.
url_zip_object_2::download_result download(const http_client_copy& client, const host::DocumentWriter& writer,
                                           const std::string& url, const std::string& name) {
  host::HttpResponse response = client.get(url);
  if (!response.ok || response.status != 200) {
    // An answer with another status logs that number, such as 404; an exchange that got none logs
    // the client's error text.
    return {std::nullopt,
            {response.ok ? concat("ERROR: url_zip_object_2 got response: ", response.status)
                         : "ERROR: url_zip_object_2 got response: " + response.error}};
  }
  std::string reason;
  if (!storeDocument(writer, name, response.body, reason)) return {std::nullopt, {"Could not open file: " + reason}};
  return {name, {}};
}

}  // namespace

url_zip_object_2::url_zip_object_2(std::string url, complete_func complete, data_func data, error_func error,
                                   std::optional<std::string> customfilename)
    : object("url_zip_object2(" + url + ")"),
      params(std::move(url)),
      completeFunc(std::move(complete)),
      dataFunc(std::move(data)),
      errorFunc(std::move(error)) {
  log("url_zip_object2:new(", params, ")");
  thread.drive(*this, &url_zip_object_2::deliver);
  // Uses params because url has been moved from by now. A derived name has lost its slashes
  // ("a/b.zip" becomes "ab.zip"), while a custom one is taken unchanged and is refused below if it
  // holds any.
  const std::string name = customfilename ? std::move(*customfilename) : addressFileName(params);
  if (!isCacheFileName(name)) {
    logRefusedFileName("url_zip_object_2", name);
    thread.refuse({load_failure::kind::refused_name, {}});
    return;
  }
  if (!thread.start([client = http_client_copy::current(kPackageBodyBytes),
                     writer = host::platform().files->documentWriter(), url = params,
                     name] { return download(client, *writer, url, name); }))
    log("ERROR: url_zip_object_2 could not start: ", thread.refusal()->error);
  requestRepaint();
}

void url_zip_object_2::deliver(load_result<download_result> end) {
  if (end.value) {
    for (const std::string& line : end.value->logLines) logLine(line);
    if (end.value->filename) {
      // The hook runs before completeFunc and is the one given the file name.
      if (auto hook = packageStored) hook(*end.value->filename);
      if (complete_func callback = completeFunc) callback();
      return;
    }
  } else if (end.failure.why == load_failure::kind::worker_failed) {
    // A failed download brought its own log lines and a refused name was logged by the
    // constructor, so neither is explained again here.
    log("ERROR: url_zip_object_2 worker failed: ", end.failure.error);
  }
  fail();
}

void url_zip_object_2::fail() {
  log("ERROR: could not load url_zip_object_2 for some reason");
  if (error_func callback = errorFunc) callback();
  // Also called after a success, with no argument either time, so errorFunc is what tells a caller
  // about the failure.
  if (complete_func callback = completeFunc) callback();
}

}  // namespace zt

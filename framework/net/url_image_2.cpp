#include "framework/net/url_image_2.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/net/loader_support.h"
#include "platform/bitmaps.h"
#include "platform/settings.h"

namespace zt {
namespace {

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : ", ") + line;
  return out;
}

namespace fs = std::filesystem;

// What the worker needs to keep the picture cache: set only for a name in its folder.
struct cache_keeping {
  host::Bitmaps* bitmaps = nullptr;  // decoding is reentrant
  std::uintmax_t boundBytes = 0;
  std::string folder;
};

// Removes the least recently used pictures of the folder until the rest fit the bound; a
// picture's time is its last use (a stored picture found again is touched). `keep` stays
// even when it alone is past the bound. Files another download removes meanwhile are passed.
void trimPictureCache(const cache_keeping& cache, const std::string& keep, std::vector<std::string>& logLines) {
  struct entry {
    fs::file_time_type used;
    std::uintmax_t bytes;
    fs::path path;
  };
  std::vector<entry> entries;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(cache.folder, ec)) {
    std::error_code fileEc;
    if (!e.is_regular_file(fileEc)) continue;
    const std::uintmax_t bytes = e.file_size(fileEc);
    const fs::file_time_type used = e.last_write_time(fileEc);
    if (fileEc) continue;
    entries.push_back({used, bytes, e.path()});
    total += bytes;
  }
  if (total <= cache.boundBytes) return;
  std::sort(entries.begin(), entries.end(), [](const entry& a, const entry& b) { return a.used < b.used; });
  for (const entry& e : entries) {
    if (total <= cache.boundBytes) break;
    if (e.path == fs::path(keep)) continue;
    std::error_code removeEc;
    if (fs::remove(e.path, removeEc)) logLines.push_back("picture cache: removed " + e.path.filename().string());
    total -= e.bytes;
  }
}

// The worker: no node, no service but the copied client, document writer and decoder.
url_image_2::download_result download(const http_client_copy& client, const host::DocumentWriter& writer,
                                      const std::optional<cache_keeping>& cache, const std::string& url,
                                      const std::string& name, const std::string& path) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {                                           // stored: never fetched again
    if (cache) fs::last_write_time(path, fs::file_time_type::clock::now(), ec);  // its last use
    return {name, {}};
  }
  host::HttpResponse response = client.get(url);
  if (!response.ok || response.status != 200) {
    return {std::nullopt,
            {concat("ERROR, could not load url:\t", url, "\t", response.ok ? std::string("ok") : response.error, "\t",
                    response.status, "\t", joinLines(response.headerLines))}};
  }
  // A body that is no picture is not kept: the next showing fetches the address again.
  if (cache && !(cache->bitmaps && cache->bitmaps->decodeBytes(response.body)))
    return {std::nullopt, {concat("ERROR, not a picture:\t", url, "\t", response.body.size(), " bytes")}};
  std::string reason;
  if (!storeDocument(writer, name, response.body, reason)) return {std::nullopt, {"Could not open file: " + reason}};
  url_image_2::download_result stored{name, {}};
  if (cache) trimPictureCache(*cache, path, stored.logLines);
  return stored;
}

std::optional<cache_keeping> cacheKeepingFor(const std::string& name) {
  if (!isPictureCacheName(name)) return std::nullopt;
  const host::AppSettings* settings = host::platform().settings;
  const double megabytes = settings ? settings->pictureCacheMB : host::AppSettings{}.pictureCacheMB;
  return cache_keeping{host::platform().bitmaps, static_cast<std::uintmax_t>(megabytes * 1024 * 1024),
                       documentsPath(kPictureFolder)};
}

}  // namespace

url_image_2::url_image_2(std::string url, complete_func complete, std::optional<std::string> customfilename)
    : object("url_image_2(" + url + ")"),
      params(std::move(url)),
      filename(customfilename ? std::move(*customfilename) : pictureCacheName(params)),
      completeFunc(std::move(complete)) {
  thread.drive(*this, &url_image_2::deliver);
  if (!isCacheFileName(filename) && !isPictureCacheName(filename)) {
    logRefusedFileName("url_image_2", filename);
    thread.refuse({load_failure::kind::refused_name, {}});
    return;
  }
  thread.start([client = http_client_copy::current(kPictureBodyBytes),
                writer = host::platform().files->documentWriter(), cache = cacheKeepingFor(filename), url = params,
                name = filename,
                path = documentsPath(filename)] { return download(client, *writer, cache, url, name, path); });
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

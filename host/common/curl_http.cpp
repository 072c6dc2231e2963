#include "host/common/curl_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ascii.h"

namespace zt::host {
namespace {

struct Transfer {
  HttpResponse* response;
  size_t maxBodyBytes;
  const std::atomic<bool>* aborting;
  bool overCap = false;
};

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->aborting->load() ? 1 : 0;  // non-zero ends the transfer
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->response->body.size() + n > t->maxBodyBytes) {
    t->overCap = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  t->response->body.append(data, n);
  return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (!line.empty()) t->response->headerLines.push_back(std::move(line));
  return n;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// True when header line `line` is named `name`, in any letter case.
bool hasName(std::string_view line, std::string_view name) {
  return line.size() > name.size() && line[name.size()] == ':' && ascii::startsWithIgnoringCase(line, name);
}

std::string overCapText(size_t cap) { return "response body over the limit of " + std::to_string(cap) + " bytes"; }

}  // namespace

bool isHttpAddress(std::string_view url) {
  return ascii::startsWithIgnoringCase(url, "http://") || ascii::startsWithIgnoringCase(url, "https://");
}

CurlHttp::CurlHttp() {
  // Once per process, before any worker runs an exchange.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse CurlHttp::exchange(const HttpRequest& request, const HttpSettings& limits) const {
  HttpResponse response;
  if (!isHttpAddress(request.url)) {
    response.error = "unsupported address: only http and https are fetched";
    return response;
  }
  if (request.url.find('\0') != std::string::npos) {
    response.error = "malformed address";
    return response;
  }
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) {
    response.error = "could not create an HTTP transfer";
    return response;
  }
  CURL* c = easy.get();
  char errorText[CURL_ERROR_SIZE] = {};
  if (aborting_) {
    response.error = "aborted: the process is ending";
    return response;
  }
  Transfer transfer{&response, limits.maxBodyBytes, &aborting_};

  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM on worker threads
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // The system's certificate folder stays trusted; the extra file adds to it.
  if (!limits.extraCaFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, limits.extraCaFile.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &onHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  if (!request.cookie.empty()) curl_easy_setopt(c, CURLOPT_COOKIE, request.cookie.c_str());

  if (request.method == "GET" && request.body.empty()) {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    if (request.method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  curl_slist* raw = nullptr;
  for (const std::string& line : request.headerLines) {
    curl_slist* next = curl_slist_append(raw, line.c_str());
    if (!next) break;
    raw = next;
  }
  // libcurl would otherwise wait for "100 Continue" before sending a large body, and give
  // every body a form Content-Type of its own: only the caller's lines go out.
  if (curl_slist* next = curl_slist_append(raw, "Expect:")) raw = next;
  const bool typed = std::any_of(request.headerLines.begin(), request.headerLines.end(),
                                 [](const std::string& line) { return hasName(line, "content-type"); });
  if (!typed && !request.body.empty())
    if (curl_slist* next = curl_slist_append(raw, "Content-Type:")) raw = next;
  std::unique_ptr<curl_slist, ListDeleter> headers(raw);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  const CURLcode code = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  response.status = status;
  if (code == CURLE_OK) {
    response.ok = true;
    return response;
  }
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED)
    response.error = overCapText(limits.maxBodyBytes);
  else if (code == CURLE_ABORTED_BY_CALLBACK)
    response.error = "aborted: the process is ending";
  else
    response.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
  response.body.clear();
  return response;
}

CurlHttp& sharedHttp() {
  static CurlHttp* instance = new CurlHttp();
  return *instance;
}

}  // namespace zt::host

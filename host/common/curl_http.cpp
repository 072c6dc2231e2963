#include "host/common/curl_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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

// Sets options and keeps the first that libcurl refuses, by name and reason.
class CurlOptions {
 public:
  explicit CurlOptions(CURL* c) : c_(c) {}
  template <typename T>
  void operator()(CURLoption option, T value, const char* name) {
    if (!failure_.empty()) return;
    const CURLcode code = curl_easy_setopt(c_, option, value);
    if (code != CURLE_OK) failure_ = std::string("could not set ") + name + ": " + curl_easy_strerror(code);
  }
  const std::string& failure() const { return failure_; }

 private:
  CURL* c_;
  std::string failure_;
};

std::string overCapText(size_t cap) { return "response body over the limit of " + std::to_string(cap) + " bytes"; }

// Why `text` may not go into a request, or "" when it may: CR or LF would end its line
// and start lines of the sender's choosing (a header of their own, a second request),
// and NUL would cut it short where libcurl reads it as a C string. Names what is refused,
// never its value, which may carry a token.
std::string lineBreakRefusal(std::string_view what, std::string_view text) {
  if (text.find_first_of("\r\n") != std::string_view::npos) return std::string(what) + " refused: contains CR or LF";
  if (text.find('\0') != std::string_view::npos) return std::string(what) + " refused: contains NUL";
  return {};
}

// The first refusal among the parts of `request` that go out as protocol text.
std::string requestRefusal(const HttpRequest& request) {
  if (std::string why = lineBreakRefusal("address", request.url); !why.empty()) return why;
  if (std::string why = lineBreakRefusal("method", request.method); !why.empty()) return why;
  if (std::string why = lineBreakRefusal("cookie", request.cookie); !why.empty()) return why;
  for (const std::string& line : request.headerLines)
    if (std::string why = lineBreakRefusal("header line", line); !why.empty()) return why;
  return {};
}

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
  if (std::string why = requestRefusal(request); !why.empty()) {
    response.error = std::move(why);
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

  // Every option is one the exchange counts on (verification, protocols, limits, where the
  // answer goes): one that libcurl refuses fails the request rather than sending it without.
  CurlOptions set(c);
  set(CURLOPT_ERRORBUFFER, errorText, "CURLOPT_ERRORBUFFER");
  set(CURLOPT_NOSIGNAL, 1L, "CURLOPT_NOSIGNAL");  // no SIGALRM on worker threads
  set(CURLOPT_URL, request.url.c_str(), "CURLOPT_URL");
  set(CURLOPT_PROTOCOLS_STR, "http,https", "CURLOPT_PROTOCOLS_STR");
  set(CURLOPT_FOLLOWLOCATION, 0L, "CURLOPT_FOLLOWLOCATION");
  set(CURLOPT_SSL_VERIFYPEER, 1L, "CURLOPT_SSL_VERIFYPEER");
  set(CURLOPT_SSL_VERIFYHOST, 2L, "CURLOPT_SSL_VERIFYHOST");
  // The system's certificate folder stays trusted; the extra file adds to it.
  if (!limits.extraCaFile.empty()) set(CURLOPT_CAINFO, limits.extraCaFile.c_str(), "CURLOPT_CAINFO");
  set(CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs, "CURLOPT_CONNECTTIMEOUT_MS");
  set(CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs, "CURLOPT_TIMEOUT_MS");
  set(CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond, "CURLOPT_LOW_SPEED_LIMIT");
  set(CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds, "CURLOPT_LOW_SPEED_TIME");
  // A cap past curl's range is no cap (the body callback holds the same one).
  const curl_off_t maxFileSize = static_cast<curl_off_t>(
      std::min<size_t>(limits.maxBodyBytes, static_cast<size_t>(std::numeric_limits<curl_off_t>::max())));
  set(CURLOPT_MAXFILESIZE_LARGE, maxFileSize, "CURLOPT_MAXFILESIZE_LARGE");
  set(CURLOPT_WRITEFUNCTION, &onBody, "CURLOPT_WRITEFUNCTION");
  set(CURLOPT_WRITEDATA, &transfer, "CURLOPT_WRITEDATA");
  set(CURLOPT_HEADERFUNCTION, &onHeader, "CURLOPT_HEADERFUNCTION");
  set(CURLOPT_HEADERDATA, &transfer, "CURLOPT_HEADERDATA");
  set(CURLOPT_NOPROGRESS, 0L, "CURLOPT_NOPROGRESS");
  set(CURLOPT_XFERINFOFUNCTION, &onProgress, "CURLOPT_XFERINFOFUNCTION");
  set(CURLOPT_XFERINFODATA, &transfer, "CURLOPT_XFERINFODATA");
  if (!request.cookie.empty()) set(CURLOPT_COOKIE, request.cookie.c_str(), "CURLOPT_COOKIE");

  if (request.method == "GET" && request.body.empty()) {
    set(CURLOPT_HTTPGET, 1L, "CURLOPT_HTTPGET");
  } else {
    set(CURLOPT_POSTFIELDS, request.body.data(), "CURLOPT_POSTFIELDS");
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()), "CURLOPT_POSTFIELDSIZE_LARGE");
    if (request.method != "POST") set(CURLOPT_CUSTOMREQUEST, request.method.c_str(), "CURLOPT_CUSTOMREQUEST");
  }

  // libcurl would otherwise wait for "100 Continue" before sending a large body, and give
  // every body a form Content-Type of its own: only the caller's lines go out.
  std::vector<const char*> lines;
  lines.reserve(request.headerLines.size() + 2);
  for (const std::string& line : request.headerLines) lines.push_back(line.c_str());
  lines.push_back("Expect:");
  const bool typed = std::any_of(request.headerLines.begin(), request.headerLines.end(),
                                 [](const std::string& line) { return hasName(line, "content-type"); });
  if (!typed && !request.body.empty()) lines.push_back("Content-Type:");
  curl_slist* raw = nullptr;
  bool built = true;
  for (const char* line : lines) {
    curl_slist* next = curl_slist_append(raw, line);
    if (!next) {  // out of memory: the request would go out without the caller's headers
      built = false;
      break;
    }
    raw = next;
  }
  std::unique_ptr<curl_slist, ListDeleter> headers(raw);
  if (!built) {
    response.error = "the request's header lines could not be built";
    return response;
  }
  set(CURLOPT_HTTPHEADER, headers.get(), "CURLOPT_HTTPHEADER");
  if (!set.failure().empty()) {
    response.error = set.failure();
    return response;
  }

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

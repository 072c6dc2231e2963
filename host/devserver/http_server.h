// A loopback HTTP or HTTPS server for the tests and the development backend (cpp-httplib),
// on 127.0.0.1 and a given or free port, serving from its own threads. Replies are scripted
// per path; other paths go to the fallback handler, or get 404 without one. Every request
// is recorded and every accepted connection counted, also one that never sent a request (a
// refused TLS handshake). Set up and read from the owner's thread; the fallback handler runs
// on the server's threads. cpp-httplib answers 413 to a form-encoded body over 8192 bytes:
// larger test bodies go with another content type.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace zt::devserver {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string query;                     // without "?"; empty when none
  std::vector<std::string> headerLines;  // "Name: value", as the server parsed them
  std::string body;

  // The value of header `name` (any letter case), or "" when absent.
  std::string header(std::string_view name) const;
  // How many lines carry header `name` (any letter case).
  size_t headerCount(std::string_view name) const;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  int delayMs = 0;       // before answering; cut short when the server stops (so is a hang)
  bool chunked = false;  // chunked encoding instead of a Content-Length
};

class HttpServer {
 public:
  struct Options {
    // Both set: HTTPS with this PEM certificate and key; both empty: plain HTTP.
    std::string certFile, keyFile;
    int port = 0;              // 0 picks a free one
    bool keepRequests = true;  // false: requests() stays empty (a long-running server)
  };

  explicit HttpServer(const Options& options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // False when the certificate did not load or the port could not be bound; `error` says
  // which. Such a server serves nothing.
  bool ok() const { return port_ > 0; }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT" or "https://..." followed by `path`.
  std::string url(std::string_view path) const;

  // The same reply to every GET or POST of `path` (no query).
  void reply(const std::string& path, Reply reply);
  // A reply made per request; `index` counts that path's requests from 0.
  void reply(const std::string& path, std::function<Reply(size_t index)> make);

  // The reply to every GET, POST, PUT or DELETE of a path without its own reply; called on
  // the server's threads, once per request, maybe several at once.
  void fallback(std::function<Reply(const RecordedRequest&)> handler);

  std::vector<RecordedRequest> requests() const;
  size_t connections() const { return connections_.load(); }
  void stop();

 private:
  void serve(const void* request, void* response);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  bool tls_ = false;
  bool keepRequests_ = true;
  std::string error_;
  std::atomic<size_t> connections_{0};
  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::map<std::string, std::function<Reply(size_t)>> routes_;
  std::map<std::string, size_t> counts_;
  std::function<Reply(const RecordedRequest&)> fallback_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace zt::devserver

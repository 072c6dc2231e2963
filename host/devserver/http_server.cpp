/*
 * Runs a cpp-httplib server on a thread of its own and answers from a table of scripted replies.
 * The constructor binds, listens and starts that thread, and returns once the accept loop runs;
 * when a step fails it returns early with port_ still 0, which ok() reads as failure. Pool threads
 * then enter serve(), which records the request and picks its reply under mutex_, but makes the
 * reply outside the lock. stop() sets stopped_ under the same mutex to wake delayed replies, then
 * joins the thread.
 */
#include "host/devserver/http_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

#include "platform/ascii.h"

namespace zt::devserver {
namespace {

// The server's own pseudo headers, not sent by the client.
bool isPseudoHeader(std::string_view name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// Counts each accepted connection before a pool thread serves it.
class CountingQueue final : public httplib::TaskQueue {
 public:
  explicit CountingQueue(std::atomic<size_t>& count) : count_(count) {}
  void enqueue(std::function<void()> fn) override {
    // Counted before the hand-over, so the number already includes a connection whose request is
    // being answered. The counter is the HttpServer's own and is atomic, since the owner reads it
    // while connections arrive.
    ++count_;
    pool_.enqueue(std::move(fn));
  }
  void shutdown() override { pool_.shutdown(); }

 private:
  std::atomic<size_t>& count_;
  httplib::ThreadPool pool_{48};  // enough for every download a test runs at once
};

}  // namespace

std::string RecordedRequest::header(std::string_view name) const {
  for (const std::string& line : headerLines) {
    const size_t colon = line.find(':');
    // The first matching line wins. The value starts two past the colon: in "Host: a" the colon is
    // at 4 and the value at 6. The clamp keeps substr from throwing on a line that ends at its
    // colon.
    if (colon != std::string::npos && ascii::equalsIgnoringCase(std::string_view(line).substr(0, colon), name))
      return line.substr(std::min(line.size(), colon + 2));
  }
  return {};
}

// Tells an absent header (0) from one with an empty value, which header() cannot, and shows
// repeats.
size_t RecordedRequest::headerCount(std::string_view name) const {
  return static_cast<size_t>(std::count_if(headerLines.begin(), headerLines.end(), [name](const std::string& line) {
    const size_t colon = line.find(':');
    return colon != std::string::npos && ascii::equalsIgnoringCase(std::string_view(line).substr(0, colon), name);
  }));
}

HttpServer::HttpServer(const Options& options) : tls_(!options.certFile.empty()), keepRequests_(options.keepRequests) {
  if (tls_)
    server_ = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
  else
    server_ = std::make_unique<httplib::Server>();
  if (!server_->is_valid()) {
    error_ = "could not load the certificate " + options.certFile + " and key " + options.keyFile;
    return;
  }
  // The library calls this when listening starts and owns the queue it gets.
  server_->new_task_queue = [this] { return new CountingQueue(connections_); };
  server_->set_keep_alive_timeout(1);  // a stop waits for idle connections at most this long
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { serve(&req, &res); };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Put(".*", handler);
  server_->Delete(".*", handler);
  // cpp-httplib listens with a backlog of 5: a sixth simultaneous connect would wait a
  // second for its SYN to be retried. A second listen() on Linux raises the backlog.
  int listenFd = -1;
  // Setting this callback replaces the library's default options, so they are applied here by
  // hand. It runs during the bind below, which is how listenFd gets its value.
  server_->set_socket_options([&listenFd](socket_t sock) {
    httplib::default_socket_options(sock);
    listenFd = sock;
  });
  // bind_to_port only says yes or no while bind_to_any_port returns the port or -1; both are
  // brought to one form, a port or -1.
  const int port = options.port > 0 ? (server_->bind_to_port("127.0.0.1", options.port) ? options.port : -1)
                                    : server_->bind_to_any_port("127.0.0.1");
  if (port <= 0 || listenFd < 0 || ::listen(listenFd, 256) != 0) {
    error_ = "could not listen on 127.0.0.1:" + std::to_string(options.port);
    return;
  }
  port_ = port;
  // listen_after_bind blocks until the server is stopped, hence the thread. The wait that follows
  // means a caller can connect, or stop, as soon as the constructor returns.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpServer::~HttpServer() { stop(); }

void HttpServer::stop() {
  {
    // Set under the mutex so that a delayed reply cannot check the flag, miss the notification and
    // then sleep its full delay.
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  // Makes a second call harmless, such as the destructor's after an explicit stop, and skips a
  // server that never started.
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

std::string HttpServer::url(std::string_view path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void HttpServer::reply(const std::string& path, Reply fixed) {
  reply(path, [fixed](size_t) { return fixed; });
}

void HttpServer::reply(const std::string& path, std::function<Reply(size_t)> make) {
  std::lock_guard lock(mutex_);
  // Replaces an earlier reply for the path but leaves its count: after three scripted requests, a
  // new maker is first called with index 3.
  routes_[path] = std::move(make);
}

void HttpServer::fallback(std::function<Reply(const RecordedRequest&)> handler) {
  std::lock_guard lock(mutex_);
  fallback_ = std::move(handler);
}

std::vector<RecordedRequest> HttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void HttpServer::serve(const void* request, void* response) {
  const auto& req = *static_cast<const httplib::Request*>(request);
  auto& res = *static_cast<httplib::Response*>(response);
  RecordedRequest recorded{req.method, req.path, {}, {}, req.body};
  // The query comes from the raw target, so it keeps its percent-encoding, unlike the decoded
  // path.
  const size_t q = req.target.find('?');
  if (q != std::string::npos) recorded.query = req.target.substr(q + 1);
  for (const auto& [name, value] : req.headers) {
    if (isPseudoHeader(name)) continue;
    std::string line = name;
    line.append(": ").append(value);
    recorded.headerLines.push_back(std::move(line));
  }

  // Copies taken under the lock and called after it, so a slow handler does not hold up other
  // requests and may itself call reply() or requests() without deadlock.
  std::function<Reply(size_t)> make;
  std::function<Reply(const RecordedRequest&)> fallback;
  size_t index = 0;
  {
    std::lock_guard lock(mutex_);
    if (keepRequests_) requests_.push_back(recorded);
    auto it = routes_.find(req.path);
    if (it != routes_.end()) {
      make = it->second;
      // Read and raised under the lock, so simultaneous requests for one path get different
      // indexes.
      index = counts_[req.path]++;
    } else {
      fallback = fallback_;
    }
  }
  Reply r = make       ? make(index)
            : fallback ? fallback(recorded)
                       : Reply{.status = 404, .body = "not found", .contentType = "text/plain"};
  if (r.delayMs > 0) {
    // The wait releases the mutex, so other requests go on meanwhile. A stop ends the delay early,
    // but the reply is still filled in.
    std::unique_lock lock(mutex_);
    stopping_.wait_for(lock, std::chrono::milliseconds(r.delayMs), [this] { return stopped_; });
  }
  res.status = r.status;
  for (const auto& [name, value] : r.headers) res.set_header(name.c_str(), value);
  if (!r.chunked) {
    res.set_content(r.body, r.contentType.c_str());
    return;
  }
  // The provider runs after serve() has returned, so it shares ownership of the body instead of
  // pointing into the local reply.
  auto body = std::make_shared<std::string>(std::move(r.body));
  res.set_chunked_content_provider(r.contentType.c_str(), [body](size_t offset, httplib::DataSink& sink) {
    // Chunks of 16 KB, then the end.
    if (offset >= body->size()) {
      sink.done();
      return true;
    }
    // A body of 40000 bytes goes out as 16384, 16384 and 7232, and the next call, at offset 40000,
    // ends it. An empty body ends on the first call.
    const size_t n = std::min<size_t>(16384, body->size() - offset);
    return sink.write(body->data() + offset, n);
  });
}

}  // namespace zt::devserver

// A loopback server that answers every connection with scripted bytes, for the answers a
// real server would not give: a body cut short, broken chunked encoding, a trickle of one
// byte a second, or no answer at all. It reads each request (head and Content-Length body),
// records it as received, then plays the script and closes. Bound to 127.0.0.1 on a free
// port; one thread per connection, all stopped and joined by the destructor. Setup and
// reading the records from the test's thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zt::testkit {

class RawServer {
 public:
  struct Step {
    enum class Kind { send, pause, hold } kind;
    std::string bytes;  // send
    int ms = 0;         // pause
  };
  static Step send(std::string bytes) { return {Step::Kind::send, std::move(bytes), 0}; }
  static Step pause(int ms) { return {Step::Kind::pause, {}, ms}; }
  // Keeps the connection open, silent, until the server stops.
  static Step hold() { return {Step::Kind::hold, {}, 0}; }

  // A head of status 200 with the given extra header lines, then `body` one byte per
  // `msPerByte`.
  static std::vector<Step> trickle(const std::string& headLines, const std::string& body, int msPerByte);

  explicit RawServer(std::vector<Step> script);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  int port() const { return port_; }
  std::string url(std::string_view path) const;

  // Every request as received: head lines and body, bytes unchanged.
  std::vector<std::string> requests() const;
  size_t connections() const { return connections_.load(); }

 private:
  void acceptLoop();
  void serve(int fd);
  bool wait(int ms);  // false once stopping

  std::vector<Step> script_;
  int listenFd_ = -1;
  int port_ = 0;
  std::thread acceptThread_;
  std::atomic<size_t> connections_{0};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::thread> connectionThreads_;
  std::vector<int> openFds_;
  std::vector<std::string> requests_;
};

// A loopback port with nothing listening (connecting to it is refused).
int closedPort();

}  // namespace zt::testkit

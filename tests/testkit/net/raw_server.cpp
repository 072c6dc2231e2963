/*
 * Plays one fixed script to each connection. The accept thread takes connections and gives each
 * its own thread, which reads a request, records it, runs the steps and closes the socket. The
 * mutex guards the socket list, the thread list and the records; the atomic stop flag ends the
 * loops, and the condition variable cuts pauses short.
 */
#include "tests/testkit/net/raw_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/ascii.h"

namespace zt::testkit {
namespace {

int bindLoopback(int* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname then tells which one it was.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

// The length named by a Content-Length line of `head`, or 0.
size_t contentLength(const std::string& head) {
  const std::string lower = ascii::lower(head);
  const size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  // 17 is the length of the searched text, line break included, so parsing starts right after the
  // colon; strtoul skips the blanks.
  return static_cast<size_t>(std::strtoul(lower.c_str() + at + 17, nullptr, 10));
}

}  // namespace

int closedPort() {
  int port = 0;
  // Binds without listening and closes at once, which leaves a port number that was free a moment
  // ago.
  int fd = bindLoopback(&port);
  if (fd >= 0) ::close(fd);
  return port;
}

std::vector<RawServer::Step> RawServer::trickle(const std::string& headLines, const std::string& body, int msPerByte) {
  // Each line in headLines must bring its own line break, since only the blank line ending the
  // head is added here.
  std::vector<Step> steps{send("HTTP/1.1 200 OK\r\n" + headLines + "\r\n")};
  for (char c : body) {
    steps.push_back(pause(msPerByte));
    steps.push_back(send(std::string(1, c)));
  }
  return steps;
}

RawServer::RawServer(std::vector<Step> script) : script_(std::move(script)) {
  listenFd_ = bindLoopback(&port_);
  if (listenFd_ < 0 || ::listen(listenFd_, 64) != 0) {
    std::fprintf(stderr, "raw server: could not listen on 127.0.0.1\n");
    std::abort();
  }
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

RawServer::~RawServer() {
  stopping_ = true;
  wake_.notify_all();
  // The accept thread goes first, so no connection can be added after the lists are handled below.
  acceptThread_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);  // unblocks reads and writes
    // The threads are moved out and joined without the lock, because serve() needs it to record
    // its request and to finish.
    threads.swap(connectionThreads_);
  }
  for (auto& t : threads) t.join();
  ::close(listenFd_);
}

std::string RawServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<std::string> RawServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void RawServer::acceptLoop() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    // Waits at most 20 ms at a time, so the loop soon sees the stop flag even when nobody
    // connects.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    std::lock_guard lock(mutex_);
    openFds_.push_back(fd);
    connectionThreads_.emplace_back([this, fd] { serve(fd); });
  }
}

bool RawServer::wait(int ms) {
  std::unique_lock lock(mutex_);
  return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

void RawServer::serve(int fd) {
  // Read the head, then as many body bytes as it announces.
  std::string received;
  char buf[4096];
  size_t headEnd = std::string::npos;
  while (!stopping_) {
    // With the blank line found at 60 and a Content-Length of 5, reading ends at 60 + 4 + 5 = 69
    // bytes.
    if (headEnd != std::string::npos && received.size() >= headEnd + 4 + contentLength(received.substr(0, headEnd)))
      break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    received.append(buf, static_cast<size_t>(n));
    if (headEnd == std::string::npos) headEnd = received.find("\r\n\r\n");
  }
  {
    // Recorded before the first step, so a client that has its answer finds the request in
    // requests(). A request cut short is recorded as far as it came.
    std::lock_guard lock(mutex_);
    requests_.push_back(received);
  }
  for (const Step& step : script_) {
    if (stopping_) break;
    if (step.kind == Step::Kind::send) {
      size_t sent = 0;
      // send may take only part of the bytes, so the rest is offered again until all are gone or
      // the connection fails.
      while (sent < step.bytes.size()) {
        const ssize_t n = ::send(fd, step.bytes.data() + sent, step.bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      if (sent < step.bytes.size()) break;
    } else if (step.kind == Step::Kind::pause) {
      if (!wait(step.ms)) break;
    } else {
      while (wait(1000)) {
      }
    }
  }
  std::lock_guard lock(mutex_);
  // Taken off the list and closed under one lock, so the destructor never shuts down a descriptor
  // number that has been closed and reused.
  std::erase(openFds_, fd);
  ::close(fd);
}

}  // namespace zt::testkit

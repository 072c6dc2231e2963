// The worker-thread service on std::thread: one thread per job. It owns every thread it
// started until the thread has been joined, also the abandoned ones, which it joins once
// they have ended (at the next start, at `reap`, and at its destruction, which first runs
// `beforeShutdown` to cut the running jobs short and then waits for every thread).
// Application thread only; the threads run only their jobs.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/workers.h"

namespace zt::host {

class ThreadWorkers final : public Workers {
 public:
  ThreadWorkers() = default;
  ~ThreadWorkers() override;
  ThreadWorkers(const ThreadWorkers&) = delete;
  ThreadWorkers& operator=(const ThreadWorkers&) = delete;

  // A start while this many threads are unjoined (abandoned ones included) is refused.
  size_t maxThreads = 64;
  // Run by the destructor before it joins (the shared instance aborts the HTTP client's
  // exchanges, so a process end never waits out a stalled download).
  std::function<void()> beforeShutdown;

  std::unique_ptr<Worker> start(std::function<void()> job, std::string* error) override;

  // Joins the abandoned threads that have ended.
  void reap();
  // Threads whose job has not ended yet (abandoned ones included).
  size_t running() const;

  // One thread and how its job ended; shared by the service and the worker handle.
  struct Slot {
    std::thread thread;
    std::atomic<bool> done{false};
    // Written by the thread before `done`, read after it.
    bool ranToEnd = false;
    std::string error;
    // Application thread only.
    bool joined = false;
    bool abandoned = false;
  };

 private:
  std::vector<std::shared_ptr<Slot>> slots_;
};

// The process's one instance, for the hosts' services(); destroyed at the process end,
// after cutting the HTTP exchanges short.
ThreadWorkers& sharedWorkers();

}  // namespace zt::host

/*
 * Runs each job on its own thread and reports its end through a slot shared by the service and the
 * caller's handle. The thread writes its result into the slot and sets done last; the handle polls
 * done or joins. A handle dropped unjoined leaves its thread to the service, which joins it in a
 * later start or at destruction.
 */
#include "host/common/thread_workers.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "host/common/curl_http.h"

namespace zt::host {
namespace {

class ThreadWorker final : public Worker {
 public:
  explicit ThreadWorker(std::shared_ptr<ThreadWorkers::Slot> slot) : slot_(std::move(slot)) {}
  ~ThreadWorker() override {
    // Dropping the handle never waits for the job; reap joins the thread once done is set.
    if (!slot_->joined) slot_->abandoned = true;
  }
  bool finished() const override { return slot_->done.load(std::memory_order_acquire); }
  WorkerEnd join() override {
    if (!slot_->joined) {
      if (slot_->thread.joinable()) slot_->thread.join();
      slot_->joined = true;
    }
    return {slot_->ranToEnd, slot_->error};
  }

 private:
  std::shared_ptr<ThreadWorkers::Slot> slot_;
};

}  // namespace

ThreadWorkers::~ThreadWorkers() {
  // The hook runs before the joins so that it can end work they would otherwise wait for.
  if (beforeShutdown) beforeShutdown();
  for (auto& slot : slots_)
    if (slot->thread.joinable()) slot->thread.join();
}

std::unique_ptr<Worker> ThreadWorkers::start(std::function<void()> job, std::string* error) {
  reap();
  // A finished job still holds its place while its handle lives unjoined.
  if (slots_.size() >= maxThreads) {
    if (error) *error = "could not start a worker thread: " + std::to_string(slots_.size()) + " are running";
    return nullptr;
  }
  auto slot = std::make_shared<Slot>();
  // The thread sees only its own slot, which the service keeps until the thread is joined.
  Slot* own = slot.get();
  try {
    slot->thread = std::thread([own, work = std::move(job)]() mutable {
      // An exception leaving a thread function would end the process, so it becomes the slot's
      // error text.
      try {
        work();
        own->ranToEnd = true;
      } catch (const std::exception& e) {
        own->error = e.what();
      } catch (...) {
        own->error = "unknown exception in a worker";
      }
      work = nullptr;  // the job's copies go before the end is reported
      // Release pairs with the acquire loads, so whoever sees done also sees the result.
      own->done.store(true, std::memory_order_release);
    });
  } catch (const std::system_error& e) {
    if (error) *error = std::string("could not start a worker thread: ") + e.what();
    return nullptr;
  }
  slots_.push_back(slot);
  return std::make_unique<ThreadWorker>(std::move(slot));
}

void ThreadWorkers::reap() {
  std::erase_if(slots_, [](const std::shared_ptr<Slot>& slot) {
    if (slot->joined) return true;
    if (!slot->abandoned || !slot->done.load(std::memory_order_acquire)) return false;
    slot->thread.join();
    slot->joined = true;
    return true;
  });
}

size_t ThreadWorkers::running() const {
  return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(), [](const std::shared_ptr<Slot>& slot) {
    return !slot->done.load(std::memory_order_acquire);
  }));
}

ThreadWorkers& sharedWorkers() {
  static ThreadWorkers instance;
  static const bool wired = [] {
    instance.beforeShutdown = [] { sharedHttp().abortAll(); };
    return true;
  }();
  (void)wired;
  return instance;
}

}  // namespace zt::host

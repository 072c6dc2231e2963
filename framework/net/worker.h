// worker<R>: one job on a host worker thread that returns a value of type R, as the
// background loaders hold it in their `thread` field. The job gets only what it captured
// (copies); its value travels back through a slot that only the job writes and only the
// application thread reads, after the join. Dropping an unjoined worker abandons the job:
// it runs to its end and its value is dropped. Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/workers.h"

namespace zt {

template <typename R>
class worker {
 public:
  struct outcome {
    bool ranToEnd = false;     // false: the job threw, or never started
    std::optional<R> results;  // the job's value when it ran to its end
    std::string error;         // why not
  };

  // Starts `job` on the installed host's workers. False when refused; `error` says why.
  bool start(std::function<R()> job, std::string& error) {
    auto slot = std::make_shared<std::optional<R>>();
    std::function<void()> run = [slot, work = std::move(job)] { *slot = work(); };
    worker_ = host::platform().workers->start(std::move(run), &error);
    if (!worker_) return false;
    slot_ = std::move(slot);
    return true;
  }

  explicit operator bool() const { return worker_ != nullptr; }
  bool finished() const { return worker_ && worker_->finished(); }

  // Only once finished(): never blocks then. The worker is empty afterwards.
  outcome join() {
    outcome o;
    if (!worker_) return o;
    host::WorkerEnd end = worker_->join();
    o.ranToEnd = end.ranToEnd;
    o.error = std::move(end.error);
    if (end.ranToEnd && slot_) o.results = std::move(*slot_);
    reset();
    return o;
  }

  // Abandons a running job; its value is dropped.
  void reset() {
    worker_.reset();
    slot_.reset();
  }

 private:
  std::unique_ptr<host::Worker> worker_;
  std::shared_ptr<std::optional<R>> slot_;
};

}  // namespace zt

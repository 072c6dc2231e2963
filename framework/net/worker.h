// worker<R>: one job on a host worker thread that returns a value of type R, as the
// background loaders hold it in their `thread` field, and the poll step every loader runs
// from its per-frame step (`drive`). The job gets only what it captured (copies); its value
// travels back through a slot that only the job writes and only the application thread
// reads, after the join. Dropping an unjoined worker abandons the job: it runs to its end
// and its value is dropped. Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "framework/core/main.h"
#include "framework/core/object.h"
#include "platform/platform.h"
#include "platform/workers.h"

namespace zt {

// Why a loader gives its failure callback without a value from its worker.
struct load_failure {
  enum class kind {
    refused_name,   // a file name outside the documents folder: no request was made
    refused_start,  // the host's workers refused the start
    worker_failed,  // the job threw or did not run to its end
  };
  kind why = kind::worker_failed;
  std::string error;  // the start's or the job's error text; empty for a refused name
};

// What a loader's poll delivers, once: the job's value, or why there is none.
template <typename R>
struct load_result {
  std::optional<R> value;
  load_failure failure;  // meaningful only without a value
};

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
  // The same, keeping a refused start for the first poll to report.
  bool start(std::function<R()> job) {
    std::string error;
    if (start(std::move(job), error)) return true;
    refuse({load_failure::kind::refused_start, std::move(error)});
    return false;
  }
  // Keeps a failure that no job will give (a refused name) for the first poll to report.
  void refuse(load_failure failure) { refused_ = std::move(failure); }
  const std::optional<load_failure>& refusal() const { return refused_; }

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
    worker_.reset();
    slot_.reset();
    return o;
  }

  // Abandons a running job (its value is dropped) and forgets a refusal not yet reported.
  void reset() {
    worker_.reset();
    slot_.reset();
    refused_.reset();
  }

  // One poll of the loader `node` that holds this worker: nothing once `node` is on its way
  // out (queued for removal this frame: it never calls back); a kept refusal is delivered;
  // otherwise, while a job exists, a repaint is requested, and once the job has ended it is
  // joined and its value or failure delivered. Each start or refusal is delivered once.
  // `deliver(load_result<R>)` runs on the application thread and may remove the node.
  template <typename Deliver>
  void poll(const object& node, Deliver& deliver) {
    if (node.removalQueued()) return;
    if (refused_) {
      load_result<R> result{std::nullopt, std::move(*refused_)};
      refused_.reset();
      deliver(std::move(result));
      return;
    }
    if (!worker_) return;
    requestRepaint();
    if (!worker_->finished()) return;
    outcome end = join();
    if (end.ranToEnd && end.results)
      deliver(load_result<R>{std::move(end.results), {}});
    else
      deliver(load_result<R>{std::nullopt, {load_failure::kind::worker_failed, std::move(end.error)}});
  }

  // Makes `node`'s step run `poll` with `deliver` and its unload abandon the job: a removed
  // loader never calls back. `node` holds this worker, so both live and go together.
  template <typename Deliver>
  void drive(object& node, Deliver deliver) {
    node.step = [this, &node, deliver = std::move(deliver)](double) mutable { poll(node, deliver); };
    node.unload = [this] { reset(); };
  }
  // The same with a member of the loader: `thread.drive(*this, &url_image_2::deliver)`.
  template <typename Node>
  void drive(Node& node, void (Node::*deliver)(load_result<R>)) {
    drive(node, [&node, deliver](load_result<R> end) { (node.*deliver)(std::move(end)); });
  }

 private:
  std::unique_ptr<host::Worker> worker_;
  std::shared_ptr<std::optional<R>> slot_;
  std::optional<load_failure> refused_;  // reported at the first poll
};

}  // namespace zt

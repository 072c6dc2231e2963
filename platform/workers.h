// The worker-thread service: runs one job on a thread of its own, says whether it has
// ended, and is joined for how it ended. A job owns copies of everything it uses and
// touches no node, no GL and no service but those handed to it; results go back through
// storage the job's starter owns (see framework/worker.h). Application thread only: the
// threads themselves run only the jobs.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zt::host {

struct WorkerEnd {
  bool ranToEnd = false;  // false: the job threw; `error` says what
  std::string error;
};

class Worker {
 public:
  // Dropping a worker that has not been joined abandons it: the job runs to its end on
  // its own and nobody waits for it.
  virtual ~Worker() = default;
  virtual bool finished() const = 0;
  // Call only once `finished()` is true: then it never blocks. Joins once.
  virtual WorkerEnd join() = 0;
};

class Workers {
 public:
  virtual ~Workers() = default;
  // Starts `job`; nullptr when the start is refused, with the reason in `*error`.
  virtual std::unique_ptr<Worker> start(std::function<void()> job, std::string* error) = 0;
};

}  // namespace zt::host

// Pictures decoded ahead of their first use: a host that knows which resource pictures its
// first frame draws (the splash) starts a few worker threads on them before it makes its GL
// context, and the bitmap service hands each result out once, to the first decodeResource
// of that name, so the first frame only uploads. A picture that failed early is not kept:
// its decodeResource runs as if nothing had been decoded, with the same logs and fallback.
// `start`, `take` and `drop` from any thread (a mutex guards the shelf); the workers only
// read files and decode, and touch no GL and no platform service.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/bitmaps.h"

namespace zt::host {

class EarlyPictures {
 public:
  EarlyPictures() = default;
  ~EarlyPictures();  // drop()
  EarlyPictures(const EarlyPictures&) = delete;
  EarlyPictures& operator=(const EarlyPictures&) = delete;

  // Threads a start runs by default: the frame-sequence splash has 67 pictures, about 6 ms
  // each, more than a context takes to make.
  static constexpr size_t kDefaultThreads = 3;

  // Starts decoding `names` (resource names, one path below `resourcesRoot`), taken up in
  // this order, on up to `threads` threads of its own (one decodes them strictly in order).
  // Pictures of an earlier start still held are dropped first.
  void start(std::string resourcesRoot, std::vector<std::string> names, size_t threads = kDefaultThreads);

  // The early result for `name` under `resourcesRoot`, once: waits while the worker has not
  // reached it yet, then forgets it. Nothing when it was not asked for early, was taken
  // already, failed to decode, or was asked for under another root.
  std::optional<Bitmap> take(std::string_view resourcesRoot, std::string_view name);

  // Frees what was never taken; the worker stops after its current picture and is joined.
  void drop();

  // Names started and not yet taken or dropped.
  size_t held() const;

 private:
  struct Entry {
    std::string name;
    bool decoded = false;  // the worker is done with it (`bitmap` may still be empty)
    std::optional<Bitmap> bitmap;
  };
  void run(const std::string& root);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string root_;
  std::vector<Entry> shelf_;
  std::vector<std::string> order_;  // the names started, in order
  size_t next_ = 0;                 // the next of `order_` a worker takes up
  bool stopping_ = false;
  std::vector<std::thread> workers_;  // joined by drop(), outside the lock
};

// The instance the shared bitmap service (sharedBitmaps()) takes from.
EarlyPictures& sharedEarlyPictures();

}  // namespace zt::host

// Preloaded into the real airport binary by process_bench: on the first glFinish (the headless
// host ends each frame with one, and nothing else calls it) it writes CLOCK_MONOTONIC in
// nanoseconds, 8 bytes, to the descriptor named by ZT_FIRST_FRAME_FD, then passes the call
// on. Changes nothing else. Any thread (the app calls it from its application thread).
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

extern "C" void glFinish() {
  using Finish = void (*)();
  static const auto real = reinterpret_cast<Finish>(dlsym(RTLD_NEXT, "glFinish"));
  static std::atomic<bool> reported{false};
  if (real) real();
  if (reported.exchange(true)) return;
  const char* fd = std::getenv("ZT_FIRST_FRAME_FD");
  if (!fd) return;
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  const int64_t ns = static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  [[maybe_unused]] const ssize_t n = write(std::atoi(fd), &ns, sizeof ns);
}

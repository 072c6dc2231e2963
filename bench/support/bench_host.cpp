/*
 * Gives drawing benchmarks one shared headless host, turns failed work into a benchmark error and
 * takes a binary's own flags out of the command line. The two work checks report through the
 * benchmark state and return the verdict, so callers can chain them, while benchHost has no state
 * to report to and aborts the process.
 */
#include "bench/support/bench_host.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zt::bench {

// Only the first call's options build the host; a later call has its size compared and its other
// options ignored.
host::HeadlessHost& benchHost(const host::HeadlessOptions& options) {
  static host::HeadlessHost* made = nullptr;
  if (!made) {
    made = new host::HeadlessHost(options);
    if (!made->ok()) {
      std::fprintf(stderr, "headless host: %s\n", made->error().c_str());
      std::abort();
    }
  } else if (made->options().widthPx != options.widthPx || made->options().heightPx != options.heightPx) {
    std::fprintf(stderr, "benchHost: every benchmark of a binary must use the same surface size\n");
    std::abort();
  }
  return *made;
}

bool glWorkSucceeded(benchmark::State& state) {
  const GLenum first = glGetError();
  if (first == GL_NO_ERROR) return true;
  // GL can hold several error flags and glGetError clears one per call; one left behind would be
  // blamed on the next benchmark.
  while (glGetError() != GL_NO_ERROR) {
  }
  char text[96];
  std::snprintf(text, sizeof text, "GL error 0x%x during the work: its time measures failed calls", first);
  state.SkipWithError(text);
  return false;
}

bool workSucceeded(benchmark::State& state, bool ok, const char* what) {
  if (!ok) state.SkipWithError((std::string(what) + " failed").c_str());
  return ok;
}

// A refused argument may still have changed the outputs: "--device=480" sets widthPx to 480 before
// the missing height is noticed.
flag deviceFlag(const char* arg, int& widthPx, int& heightPx) {
  if (std::strncmp(arg, "--device=", 9) != 0) return flag::not_ours;
  if (std::sscanf(arg + 9, "%dx%d", &widthPx, &heightPx) != 2 || widthPx <= 0 || heightPx <= 0) {
    std::fprintf(stderr, "--device=WxH: bad size \"%s\"\n", arg + 9);
    return flag::refused;
  }
  return flag::taken;
}

int runBenchmarks(int argc, char** argv, const std::function<flag(const char*)>& ownFlag) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    // The program's name is never a flag; Google Benchmark wants it first.
    const flag seen = i == 0 ? flag::not_ours : ownFlag(argv[i]);
    // Refusal comes before Initialize, so no benchmark has run when 2 is returned.
    if (seen == flag::refused) return 2;
    if (seen == flag::not_ours) rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace zt::bench

#include "bench/support/bench_host.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zt::bench {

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

}  // namespace zt::bench

#include "host/common/llvmpipe_env.h"

#include <cstdlib>
#include <string>

namespace zt::host {

void applyLlvmpipeDefaults() {
  // setenv with overwrite 0 keeps what the user set, an empty value included.
  setenv("LP_PERF", kLlvmpipePerf, 0);
  setenv("LP_NUM_THREADS", std::to_string(kLlvmpipeThreads).c_str(), 0);
}

}  // namespace zt::host

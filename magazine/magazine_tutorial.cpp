// The hints tutorial.
#include "framework/core/log.h"
#include "magazine/magazine.h"

namespace zt {

void magazine::createInstructions(std::function<void()> done) {
  log("magazine: createInstructions is not built yet");
  if (done) done();
}

}  // namespace zt

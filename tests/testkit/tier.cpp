// The tier check of the test kit (tier.h): reads the tier ctest gave the running test.
#include "tests/testkit/tier.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zt::testkit {

void expectTier(std::string_view tier, std::string_view doing, std::string_view naming) {
  const char* given = std::getenv("ZT_TEST_TIER");
  if (!given || tier == given) return;
  ADD_FAILURE() << "a test " << doing << " belongs to the " << tier << " tier, but ctest runs this one as " << given
                << ": " << naming << " (tests/CMakeLists.txt)";
}

}  // namespace zt::testkit

// The test tiers of tests/CMakeLists.txt as a running test sees them: ctest hands each test
// its tier in ZT_TEST_TIER, and the kit's screenshot and program helpers check it, so a
// test whose name puts it in the wrong tier fails at once instead of slipping past
// `ctest -L`. Test thread only.
#pragma once

#include <string_view>

namespace zt::testkit {

// Fails the running test when ctest gave it a tier other than `tier` ("screenshot",
// "scenario"); `doing` says what needs that tier and `naming` how the test's name gets it.
// Nothing when the binary runs outside ctest.
void expectTier(std::string_view tier, std::string_view doing, std::string_view naming);

}  // namespace zt::testkit

// What the particle splash and falling sprites harness tests share: one run of the airport
// binary on a template's sample package with a screenshot at rest (where every template's
// goes) and a later one beside it. The run is a child process. Test thread only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/ads/ad_cli_kit.h"

namespace zt::adtest {

class EffectAdCli : public AdCliTest {
 protected:
  // The later screenshot's path beside the one at rest: "<md5>_<what>.png".
  static std::string besideRest(const std::string& md5, const std::string& what) {
    const std::string rest = testkit::adScreenshotPath(md5);
    return rest.substr(0, rest.size() - 4) + "_" + what + ".png";
  }
  // Runs the sample `variant` of `md5` with shots at `firstMs` and `laterMs`, expecting the
  // log line `expectLog` and no "ERROR"; returns the number of pixels (every second one
  // both ways) that differ by more than 60 between the two shots.
  int shotsDiffer(const std::string& md5, const std::string& variant, int firstMs, int laterMs,
                  const std::string& later, const char* expectLog) {
    const std::string package = samplePackage(md5, variant);
    EXPECT_FALSE(package.empty()) << "not in the generated samples";
    if (package.empty()) return 0;
    const std::string rest = testkit::adScreenshotPath(md5);
    const std::string next = besideRest(md5, later);
    fs::remove(rest);
    fs::remove(next);
    runHarness(md5, package,
               "wait " + std::to_string(firstMs) + "\nscreenshot " + rest + "\nexpect-log " + expectLog +
                   "\nexpect-no-log ERROR\nwait " + std::to_string(laterMs - firstMs) + "\nscreenshot " + next +
                   "\nad-end\n");
    const Shot a(rest), b(next);
    EXPECT_EQ(a.width(), 480);
    EXPECT_EQ(b.width(), 480);
    int changed = 0;
    for (int y = 0; y < 854; y += 2)
      for (int x = 0; x < 480; x += 2) {
        const Rgb p = a.at(x, y), q = b.at(x, y);
        changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ? 1 : 0;
      }
    return changed;
  }
};

}  // namespace zt::adtest

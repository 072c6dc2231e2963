// The screenshot fixture: any page fixture `Base` on a 1080 x 1920 phone surface, back to
// the kit's 480 x 854 after the test, with the colour at a point of the logical screen.
// Screenshots go to testOutputPath() through FrameworkTest::saveScreenshot. A test using
// it has "Screenshot" in its suite name, which puts it in the screenshot tier. Test thread.
#pragma once

#include <array>
#include <string>

#include "framework/core/globals.h"
#include "tests/testkit/framework_test.h"

namespace zt::testkit {

template <class Base>
class PhoneScreenshot : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    this->useDevice(1080, 1920);
  }
  void TearDown() override {
    this->host().sizeChanged(480, 854);
    Base::TearDown();
  }
  // RGB of the surface at the logical point (x, y), through the letterbox fit.
  std::array<int, 3> rgbAt(double x, double y) {
    const auto p = this->pixel(static_cast<int>(x / layoutScale.x + layoutOffset.x),
                               static_cast<int>(y / layoutScale.y + layoutOffset.y));
    return {p[0], p[1], p[2]};
  }
  void save(const std::string& name) { this->saveScreenshot(name); }
};

}  // namespace zt::testkit

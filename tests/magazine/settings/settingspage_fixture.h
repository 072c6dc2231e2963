// Helpers of the settings page tests: the built settings screen of a shell, screen points
// of nodes, vibrations, the stored settings, and a body for section 2 that counts the
// header redraws a language change asks for. Test thread only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/core/globals.h"
#include "framework/pages/lazyrequire2.h"
#include "magazine/section/articlepage_body.h"
#include "magazine/settings/settingspage.h"
#include "magazine/shell/magazine.h"
#include "tests/testkit/framework_test.h"

namespace zt::testkit {

// The built settings screen, or nullptr while the stack has not built it.
inline settingspage* settingsScreen(const magazine& shell) {
  return shell.settingspage ? dynamic_cast<settingspage*>(shell.settingspage->content.get()) : nullptr;
}

// The logical screen point of a node's centre.
inline std::pair<double, double> screenPoint(const object& node) {
  return {screenWidth / 2 + node.absolutex(), screenHeight / 2 + node.absolutey()};
}

// The whole file in the documents folder, or "" when there is none.
inline std::string documentText(const std::string& name) {
  return host::platform().files->readDocument(name).value_or("");
}

inline int vibrations(host::HeadlessHost& h) {
  const auto& c = h.vibration().calls();
  return static_cast<int>(std::count(c.begin(), c.end(), std::string("vibrate: 25")));
}

// A body that counts `drawHeader(true)`, the redraw `updatecontent` asks for.
class HeaderCountingBody : public articlepage_body {
 public:
  explicit HeaderCountingBody(const args& a) : articlepage_body(a) { size = size2{screenWidth, screenHeight}; }
  void drawHeader(bool allowChange) override {
    if (allowChange) ++redraws;
  }
  int redraws = 0;
};

}  // namespace zt::testkit

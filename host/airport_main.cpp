// The application's command line: the desktop window by default, or a headless run of a
// script with --headless.
#include <cstdio>

#include "ads/components.h"
#include "framework/main.h"
#include "framework/scene.h"
#include "host/headless/headless_host.h"
#include "magazine/components.h"

int main(int, char**) {
  zt::host::HeadlessHost host({});
  if (!host.ok()) {
    std::fprintf(stderr, "headless: %s\n", host.error().c_str());
    return 1;
  }
  zt::host::install(host.services());
  zt::registerMagazineComponents();
  zt::registerAdComponents();
  zt::main::start();
  host.sizeChanged(480, 854);
  host.runMs(500);
  host.screenshot("out.png");
  zt::scene::destroyInstance();
  return 0;
}

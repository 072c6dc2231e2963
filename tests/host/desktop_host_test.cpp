// The desktop host on SDL's offscreen driver: SDL events pushed into its queue go through
// its event loop and the director to the placeholder scene's button. Each run is a child
// process of its own, since the host makes a GL context of its own (a test binary keeps
// one context per process). Test thread only.
#include "host/desktop/desktop_host.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/scene.h"
#include "framework/widgets/focusable.h"
#include "host/app_session.h"
#include "magazine/magazine.h"
#include "tests/testkit/framework_test.h"

namespace zt::host {
namespace {

constexpr int kNoWindow = 3;

void push(const SDL_Event& e) {
  SDL_Event copy = e;
  SDL_PushEvent(&copy);
}

SDL_Event mouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event windowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

// Holding the button while the window lost focus or was minimised delivered a release at
// the last point, and the held button was clicked.
int pressCutShortRun() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const auto documents =
      std::filesystem::temp_directory_path() / ("zt-desktop-" + std::to_string(::getpid()) + "-documents");
  DesktopHost host({.deviceWidthPx = 270,
                    .deviceHeightPx = 480,
                    .resourcesRoot = testkit::binaryDir() + "/resources",
                    .documentsRoot = documents.string(),
                    .exitAfterFrames = 3});
  if (!host.ok()) {
    std::fprintf(stderr, "no window: %s\n", host.error().c_str());
    return kNoWindow;
  }
  int failures = 0;
  {
    const AppSession session(host.services());
    host.deliverSize();
    host.run();
    auto* shell = dynamic_cast<magazine*>(scene::instance().currentScene());
    if (!shell) {
      std::fprintf(stderr, "the placeholder scene did not open\n");
      return 1;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
    struct Case {
      const char* name;
      std::vector<SDL_Event> events;
      bool clicked;
    };
    const Case cases[] = {
        {"focus lost",
         {mouseButton(SDL_MOUSEBUTTONDOWN, w / 2, h / 2), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
         false},
        {"minimised",
         {mouseButton(SDL_MOUSEBUTTONDOWN, w / 2, h / 2), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          mouseButton(SDL_MOUSEBUTTONUP, w / 2, h / 2), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         false},
        {"a click, to show the path delivers at all",
         {mouseButton(SDL_MOUSEBUTTONDOWN, w / 2, h / 2), mouseButton(SDL_MOUSEBUTTONUP, w / 2, h / 2)},
         true},
    };
    for (const Case& c : cases) {
      shell->red = false;
      for (const SDL_Event& e : c.events) push(e);
      host.run();
      if (shell->red != c.clicked || shell->centreButton->focused) {
        std::fprintf(stderr, "%s: clicked %d (want %d), still held %d\n", c.name, shell->red, c.clicked,
                     shell->centreButton->focused);
        ++failures;
      }
    }
  }
  checkLeaksWhileDriverLoaded();
  std::error_code ec;
  std::filesystem::remove_all(documents, ec);
  return failures == 0 ? 0 : 1;
}

TEST(DesktopHost, APressCutShortByTheWindowClicksNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // No window on this machine (exit 3) says nothing about the host; everything else must pass.
  EXPECT_EXIT(
      std::exit(pressCutShortRun()),
      [](int status) { return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3); }, "");
}

}  // namespace
}  // namespace zt::host

// The desktop host on SDL's offscreen driver: SDL events pushed into its queue go through
// its event loop and the director to a button in the middle of a small scene registered
// in the shell's place, or stop at a web view shown over it. Each run is a child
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
#include <functional>
#include <string>
#include <vector>

#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/widgets/focusable.h"
#include "host/app_session.h"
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

// The scene the host opens in this test: one 100 x 50 button at the centre that counts
// its clicks. The test is about the host's event path, not about any page of the shell.
struct CentreButton {
  focusable* button = nullptr;
  int clicks = 0;
};
CentreButton gCentre;

std::shared_ptr<object> centreButtonScene() {
  auto root = object::create("centre button scene");
  auto button = root->add(focusable::create("centre button"));
  button->size = size2{100, 50};
  button->click = [](double, double) { ++gCentre.clicks; };
  gCentre.button = button.get();
  return root;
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
    registerComponent("magazine/magazine", [](const component_args&) { return centreButtonScene(); });
    host.deliverSize();
    host.run();
    const object* opened = scene::instance().currentScene();
    if (!gCentre.button || !opened || opened->identifier != "centre button scene") {
      std::fprintf(stderr, "the centre button scene did not open\n");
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
      gCentre.clicks = 0;
      for (const SDL_Event& e : c.events) push(e);
      host.run();
      const bool clicked = gCentre.clicks == 1;
      if (clicked != c.clicked || gCentre.button->focused) {
        std::fprintf(stderr, "%s: clicks %d (want %d), still held %d\n", c.name, gCentre.clicks, c.clicked ? 1 : 0,
                     gCentre.button->focused);
        ++failures;
      }
    }
  }
  checkLeaksWhileDriverLoaded();
  std::error_code ec;
  std::filesystem::remove_all(documents, ec);
  return failures == 0 ? 0 : 1;
}

// A click over a shown web view went on to the button drawn under it: on a phone the
// native view takes it, and a call button under an open page would dial.
int webViewOverTheButtonRun() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const auto documents =
      std::filesystem::temp_directory_path() / ("zt-desktop-web-" + std::to_string(::getpid()) + "-documents");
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
    registerComponent("magazine/magazine", [](const component_args&) { return centreButtonScene(); });
    host.deliverSize();
    host.run();
    if (!gCentre.button) {
      std::fprintf(stderr, "the centre button scene did not open\n");
      return 1;
    }
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // Below a band of a quarter of the surface, so the button at the centre lies under it.
    auto page = platform().webView->createWebView();
    page->setBounds(0, dh / 4.0, dw, dh - dh / 4.0);
    page->show();
    struct Case {
      const char* name;
      std::function<void()> before;
      bool clicked;
      bool taken;
    };
    const Case cases[] = {
        {"the page shown over the button", [] {}, false, true},
        {"the page hidden", [&] { page->hide(); }, true, false},
        {"the page shown again", [&] { page->show(); }, false, true},
    };
    for (const Case& c : cases) {
      c.before();
      gCentre.clicks = 0;
      host.capturedLog().clear();
      push(mouseButton(SDL_MOUSEBUTTONDOWN, w / 2, h / 2));
      push(mouseButton(SDL_MOUSEBUTTONUP, w / 2, h / 2));
      host.run();
      const bool clicked = gCentre.clicks == 1;
      const bool taken = host.capturedLog().contains("taken by webview");
      if (clicked != c.clicked || taken != c.taken || gCentre.button->focused) {
        std::fprintf(stderr, "%s: clicks %d (want %d), taken %d (want %d), still held %d\n", c.name, gCentre.clicks,
                     c.clicked ? 1 : 0, taken, c.taken, gCentre.button->focused);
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

TEST(DesktopHost, AClickOverAShownWebViewClicksNothingUnderIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      std::exit(webViewOverTheButtonRun()),
      [](int status) { return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3); }, "");
}

}  // namespace
}  // namespace zt::host

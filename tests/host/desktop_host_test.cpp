// The desktop host on SDL's offscreen driver: SDL events pushed into its queue go through
// its event loop and the director to a button in the middle of a small scene registered
// in the shell's place, or stop at a web view shown over it; the wheel over a list and a
// button, and Tab over a column of text fields. Each run is a child
// process of its own, since the host makes a GL context of its own (a test binary keeps
// one context per process). Test thread only.
#include "host/desktop/desktop_host.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/widgets/focusable.h"
#include "framework/widgets/scrollable.h"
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

// Opens `factory`'s scene in a desktop host on the offscreen driver, runs `body` and
// exits with 0 when it found no fault, 1 when it did (kNoWindow when no window opens here).
int withDesktopScene(const char* name, std::function<std::shared_ptr<object>()> factory,
                     const std::function<int(DesktopHost&, int w, int h)>& body) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const auto documents =
      std::filesystem::temp_directory_path() / ("zt-desktop-" + std::string(name) + "-" + std::to_string(::getpid()));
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
    registerComponent("magazine/magazine", [factory](const component_args&) { return factory(); });
    host.deliverSize();
    host.run();
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
    failures = body(host, w, h) == 0 ? 0 : 1;
  }
  checkLeaksWhileDriverLoaded();
  std::error_code ec;
  std::filesystem::remove_all(documents, ec);
  return failures;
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
  return withDesktopScene("press", centreButtonScene, [](DesktopHost& host, int w, int h) {
    const object* opened = scene::instance().currentScene();
    if (!gCentre.button || !opened || opened->identifier != "centre button scene") {
      std::fprintf(stderr, "the centre button scene did not open\n");
      return 1;
    }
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
    int failures = 0;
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
    return failures;
  });
}

// A click over a shown web view went on to the button drawn under it: on a phone the
// native view takes it, and a call button under an open page would dial.
int webViewOverTheButtonRun() {
  return withDesktopScene("web", centreButtonScene, [](DesktopHost& host, int w, int h) {
    if (!gCentre.button) {
      std::fprintf(stderr, "the centre button scene did not open\n");
      return 1;
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &dw, &dh);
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
    int failures = 0;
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
    return failures;
  });
}

SDL_Event wheelAt(int x, int y, int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.preciseY = static_cast<float>(notches);
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  return e;
}

SDL_Event tabKey(bool shift) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_TAB;
  e.key.keysym.scancode = SDL_SCANCODE_TAB;
  e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
  return e;
}

// A list in the upper half of the screen (content four screens tall) and a wide button
// filling the lower half, both counting what reached them.
struct ListAndButton {
  scrollable* list = nullptr;
  focusable* button = nullptr;
  int clicks = 0;
};
ListAndButton gList;

std::shared_ptr<object> listAndButtonScene() {
  auto root = object::create("list and button scene");
  auto list = root->add(scrollable::create("list", screenWidth, screenHeight / 2));
  list->position = vec3{0, -screenHeight / 4, 0};
  list->contentsize = size2{screenWidth, screenHeight * 4};
  auto button = root->add(focusable::create("wide button"));
  button->size = size2{screenWidth, screenHeight / 2};
  button->position = vec3{0, screenHeight / 4, 0};
  button->click = [](double, double) { ++gList.clicks; };
  gList = {list.get(), button.get(), 0};
  return root;
}

// Three shown text fields down the screen, one hidden between the second and the third;
// each counts its taps.
struct Fields {
  std::vector<focusable*> fields;
  std::vector<int> taps;
};
Fields gFields;

std::shared_ptr<object> fieldsScene() {
  auto root = object::create("fields scene");
  gFields = {};
  const double ys[] = {-screenHeight / 3, -screenHeight / 8, screenHeight / 12, screenHeight / 3};
  for (size_t i = 0; i < 4; ++i) {
    auto field = root->add(focusable::create("Field"));
    field->size = size2{screenWidth * 0.8, 40};
    field->position = vec3{0, ys[i], 0};
    field->click = [i](double, double) { ++gFields.taps[i]; };
    gFields.fields.push_back(field.get());
    gFields.taps.push_back(0);
  }
  gFields.fields[2]->visible = false;
  return root;
}

// The wheel did nothing in the window: a list could only be dragged.
int wheelRun() {
  return withDesktopScene("wheel", listAndButtonScene, [](DesktopHost& host, int w, int h) {
    struct Case {
      const char* name;
      int x, y, notches;
      int moves;  // the sign the list's content must move by: -1 up, +1 down, 0 not at all
    };
    const Case cases[] = {
        {"toward the passenger over the list", w / 2, h / 4, -3, -1},
        {"away again over the list", w / 2, h / 4, 2, +1},
        {"over the button", w / 2, 3 * h / 4, -3, 0},
    };
    int failures = 0;
    for (const Case& c : cases) {
      gList.clicks = 0;
      const double before = gList.list->instance->position.y;
      push(wheelAt(c.x, c.y, c.notches));
      // Frames until the wheel's finger lifts, then some for the content to come to rest.
      for (int i = 0; i < 200 && (i == 0 || host.wheelHeld()); ++i) host.run();
      for (int i = 0; i < 20; ++i) host.run();
      const double moved = gList.list->instance->position.y - before;
      const int sign = moved < -1 ? -1 : moved > 1 ? 1 : 0;
      const bool held = host.wheelHeld() || scene::instance().getpointerStealer() != nullptr || gList.button->focused;
      if (sign != c.moves || gList.clicks != 0 || held) {
        std::fprintf(stderr, "%s: moved %.1f (want sign %d), clicks %d, still held %d\n", c.name, moved, c.moves,
                     gList.clicks, held);
        ++failures;
      }
    }
    return failures;
  });
}

// Tab did nothing: a passenger at a form had to reach for the mouse for every field.
int tabRun() {
  return withDesktopScene("tab", fieldsScene, [](DesktopHost& host, int w, int h) {
    const auto windowY = [&](size_t field) {
      return static_cast<int>((gFields.fields[field]->absolutey() / screenHeight + 0.5) * h);
    };
    struct Case {
      const char* name;
      std::vector<SDL_Event> events;
      size_t tapped;
    };
    const Case cases[] = {
        {"a tap on the first field",
         {mouseButton(SDL_MOUSEBUTTONDOWN, w / 2, windowY(0)), mouseButton(SDL_MOUSEBUTTONUP, w / 2, windowY(0))},
         0},
        {"Tab", {tabKey(false)}, 1},
        {"Tab past the hidden field", {tabKey(false)}, 3},
        {"Tab round to the first", {tabKey(false)}, 0},
        {"Shift+Tab back round to the last", {tabKey(true)}, 3},
        {"Shift+Tab", {tabKey(true)}, 1},
    };
    int failures = 0;
    for (const Case& c : cases) {
      std::fill(gFields.taps.begin(), gFields.taps.end(), 0);
      for (const SDL_Event& e : c.events) push(e);
      host.run();
      std::vector<int> want(gFields.taps.size(), 0);
      want[c.tapped] = 1;
      if (gFields.taps != want || scene::instance().getpointerStealer() != nullptr) {
        std::fprintf(stderr, "%s: taps %d %d %d %d (want field %zu)\n", c.name, gFields.taps[0], gFields.taps[1],
                     gFields.taps[2], gFields.taps[3], c.tapped);
        ++failures;
      }
    }
    return failures;
  });
}

// Each run is a child process with a window of its own. No window on this machine (exit 3)
// says nothing about the host; everything else must pass.
void expectRunPasses(int (*run)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      std::exit(run()),
      [](int status) { return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3); }, "");
}

TEST(DesktopHost, APressCutShortByTheWindowClicksNothing) { expectRunPasses(pressCutShortRun); }

TEST(DesktopHost, AClickOverAShownWebViewClicksNothingUnderIt) { expectRunPasses(webViewOverTheButtonRun); }

TEST(DesktopHost, TheWheelScrollsWhatIsUnderThePointerAndClicksNothing) { expectRunPasses(wheelRun); }

TEST(DesktopHost, TabMovesToTheNextShownTextFieldAndShiftTabBack) { expectRunPasses(tabRun); }

}  // namespace
}  // namespace zt::host

// The desktop host: the SDL window and GL ES context it owns, the mapping of mouse, keys
// and window events to the application's callbacks, the paced event loop and the
// desktop start-up. Application thread only.
#include "host/desktop/desktop_host.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "framework/core/draw_path.h"
#include "framework/core/gl_state.h"
#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "host/app_session.h"
#include "host/common/common_services.h"
#include "host/common/config.h"
#include "host/common/curl_http.h"
#include "host/common/llvmpipe_env.h"
#include "host/desktop/sdl_library.h"
#include "host/desktop/text_fields.h"
#include "platform/utf8.h"
#include "platform/video.h"

namespace zt::host {
namespace {

// Room the window manager takes for the title bar and borders around the window.
constexpr int kFrameAllowanceW = 16;
constexpr int kFrameAllowanceH = 64;
// One notch of the wheel drags the finger this share of the surface's height: past a
// scroller's drag threshold at every phone size, and a few notches cross a board's rows.
constexpr double kWheelNotchShare = 1.0 / 12;
// The window's title names the app as its splash does.
constexpr const char* kWindowTitle = "Rirared Airport";

// SDL delivers text as UTF-8, possibly several characters at once; the application
// takes one character per key event, as the headless `text` command sends them.
void forEachCharacter(const char* text, const std::function<void(const std::string&)>& f) {
  for (const char* p = text; *p;) {
    const size_t n = utf8::leadLength(static_cast<unsigned char>(*p));
    size_t got = 1;
    while (got < n && p[got] != '\0') ++got;
    f(std::string(p, got));
    p += got;
  }
}

// True when `driver` is an entry of the comma-separated list the user asked SDL for.
bool asked(const char* requested, std::string_view driver) {
  for (std::string_view rest = requested ? requested : ""; !rest.empty();) {
    const size_t comma = rest.find(',');
    if (rest.substr(0, comma) == driver) return true;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return false;
}

}  // namespace

DesktopHost::DesktopHost(DesktopOptions options)
    : options_(std::move(options)), log_(true), files_(options_.resourcesRoot, options_.documentsRoot, &log_) {
  sharedHttp().settings = httpSettingsFor(options_.settings, sharedHttp().settings);
  applyLlvmpipeDefaults();  // read when SDL makes the GL display
  if (!loadSdl(error_)) return;
  if (sdl().Init(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("SDL_Init: ") + sdl().GetError();
    return;
  }
  sdlStarted_ = true;
  // With no display that answers (none set, or a stale DISPLAY), SDL falls back to its
  // offscreen driver by itself: a window nobody sees, run for ever. Only a run that asked
  // for it (tests, SDL_VIDEODRIVER=offscreen) gets one.
  if (const char* driver = sdl().GetCurrentVideoDriver();
      driver && std::string_view(driver) == "offscreen" && !asked(sdl().GetHint(SDL_HINT_VIDEODRIVER), driver)) {
    error_ =
        "no display answers (DISPLAY and WAYLAND_DISPLAY name none); SDL_VIDEODRIVER=offscreen opens an invisible "
        "window, --headless runs without one";
    return;
  }
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  // 2D drawing tests no depth (meshes bring their own), and a depth buffer stops llvmpipe
  // from dropping what an opaque draw covers.
  sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  // The phone's pixels scaled down (never up) to fit the desktop, aspect ratio kept.
  SDL_Rect usable{0, 0, 1280, 720};
  if (sdl().GetDisplayUsableBounds(0, &usable) != 0) sdl().GetDisplayBounds(0, &usable);
  const double devW = std::max(options_.deviceWidthPx, 1), devH = std::max(options_.deviceHeightPx, 1);
  const double scale = std::min(
      {1.0, std::max(usable.w - kFrameAllowanceW, 64) / devW, std::max(usable.h - kFrameAllowanceH, 64) / devH});
  const int w = std::max(1, static_cast<int>(std::lround(devW * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(devH * scale)));

  window_ = sdl().CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error_ = std::string("SDL_CreateWindow: ") + sdl().GetError();
    return;
  }
  SDL_GLContext context = sdl().GL_CreateContext(window_);
  if (!context) {
    error_ = std::string("SDL_GL_CreateContext (GL ES 2.0): ") + sdl().GetError();
    return;
  }
  if (sdl().GL_MakeCurrent(window_, context) != 0) {
    error_ = std::string("SDL_GL_MakeCurrent: ") + sdl().GetError();
    sdl().GL_DeleteContext(context);
    return;
  }
  context_ = context;
  gl_state::contextMadeCurrent();  // the programs of an earlier window are not this context's
  sdl().GL_SetSwapInterval(1);
  SDL_DisplayMode mode;
  if (sdl().GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
    framePeriodMs_ = 1000.0 / mode.refresh_rate;
  keyboard_ = std::make_unique<DesktopKeyboard>();
}

DesktopHost::~DesktopHost() {
  keyboard_.reset();
  if (context_) sdl().GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) sdl().DestroyWindow(window_);
  if (sdlStarted_) sdl().Quit();
}

Platform DesktopHost::services() {
  Platform p = hostServices(*this, *this, log_, files_);
  if (keyboard_) p.keyboard = keyboard_.get();
  p.sensors = &sensors_;
  p.settings = &options_.settings;
  p.analytics = &analytics_;
  p.vibration = &vibration_;
  p.dialer = &dialer_;
  p.browser = &browser_;
  p.webView = &webView_;
  p.push = &push_;
  return p;
}

std::string DesktopHost::osVersion() const {
  utsname u{};
  return uname(&u) == 0 ? std::string(u.release) : std::string();
}

double DesktopHost::nowMs() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin_).count();
}

void DesktopHost::deliverSize() {
  int w = 0, h = 0;
  sdl().GL_GetDrawableSize(window_, &w, &h);
  // A resize drag reports the same size many times; the application lays out once each.
  if (w == lastWidth_ && h == lastHeight_) return;
  lastWidth_ = w;
  lastHeight_ = h;
  redraw_ = true;
  if (!quit_ && callbacks_.sizeChanged) callbacks_.sizeChanged(w, h);
}

TouchPoint DesktopHost::toSurface(int windowX, int windowY) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  sdl().GetWindowSize(window_, &ww, &wh);
  sdl().GL_GetDrawableSize(window_, &dw, &dh);
  const double sx = ww > 0 ? static_cast<double>(dw) / ww : 1, sy = wh > 0 ? static_cast<double>(dh) / wh : 1;
  return {windowX * sx, windowY * sy};
}

// Every pointer event of the mouse passes here, so a gesture that begins over a shown web
// view never presses what lies under it: its page opens in the system browser, but its
// rectangle is the view's as on a phone.
void DesktopHost::touch(const std::vector<TouchPoint>& points, TouchType type) {
  if (quit_ || !webViewPointers_.deliver(points, type)) return;
  if (type == kTouchPress && points.size() == 1)
    lastPress_ = {(points[0].x - layoutOffset.x) * layoutScale.x, (points[0].y - layoutOffset.y) * layoutScale.y};
  if (callbacks_.touch) callbacks_.touch(points, type);
}

void DesktopHost::key(int code, const std::string& text) {
  if (!quit_ && callbacks_.keyDown) callbacks_.keyDown({code, text}, 0, text);
}

namespace {

// Arrow keys held tilt the phone for the sensors (see KeySensors).
std::optional<KeySensors::Arrow> arrowOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LEFT: return KeySensors::Arrow::kLeft;
    case SDLK_RIGHT: return KeySensors::Arrow::kRight;
    case SDLK_UP: return KeySensors::Arrow::kUp;
    case SDLK_DOWN: return KeySensors::Arrow::kDown;
    default: return std::nullopt;
  }
}

}  // namespace

void DesktopHost::keyDown(const SDL_Event& e) {
  const SDL_Keycode sym = e.key.keysym.sym;
  if (auto arrow = arrowOf(sym)) {
    sensors_.setHeld(*arrow, true);
    return;
  }
  switch (sym) {
    case SDLK_BACKSPACE:
      // Typing into the application's keyboard, Backspace deletes (and repeats, as a
      // held delete key does); otherwise it is the back key.
      if (keyboard_ && keyboard_->shown()) {
        key(kKeyDelete, {});
        return;
      }
      [[fallthrough]];
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      // A held key repeats; one back per press is what a phone's back button gives.
      if (!e.key.repeat && !quit_ && callbacks_.back) callbacks_.back();
      return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key(kKeyEnter, {}); return;
    case SDLK_TAB: tab((e.key.keysym.mod & KMOD_SHIFT) != 0); return;
    case SDLK_DELETE: key(kKeyDelete, {}); return;
    default: return;
  }
}

void DesktopHost::keyUp(const SDL_Event& e) {
  if (auto arrow = arrowOf(e.key.keysym.sym)) sensors_.setHeld(*arrow, false);
}

bool DesktopHost::pointersTaken() { return scene::instance().getpointerStealer() != nullptr; }

void DesktopHost::wheel(const SDL_Event& e) {
  // A held button already drags; the wheel waits for it.
  if (fingers_.pressed() || quit_) return;
  int dw = 0, dh = 0;
  sdl().GL_GetDrawableSize(window_, &dw, &dh);
  const double notch = std::max(1.0, dh * kWheelNotchShare);
  const double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
  // Turning the wheel away brings earlier content into view, as a finger dragging down
  // does; turning it right shows what lies to the right, as a finger dragging left does.
  const double dx = -e.wheel.x * flip * notch, dy = e.wheel.y * flip * notch;
  if (dx == 0 && dy == 0) return;
  wheel_.turn(toSurface(e.wheel.mouseX, e.wheel.mouseY), dx, dy, nowMs());
}

void DesktopHost::tab(bool backwards) {
  const object* shown = scene::instance().currentScene();
  if (!shown || quit_ || layoutScale.x <= 0 || layoutScale.y <= 0) return;
  const std::vector<const object*> fields = shownTextFields(*shown);
  std::optional<screen_point> at;
  if (lastPress_) at = screen_point{lastPress_->first, lastPress_->second};
  const std::optional<size_t> next = nextTextField(fields, at, backwards);
  if (!next) return;
  // A tap at the field's centre, as the passenger's finger would give: the page's own
  // tap handler moves the typing there.
  const screen_point c = centreOf(*fields[*next]);
  const TouchPoint p{c.x / layoutScale.x + layoutOffset.x, c.y / layoutScale.y + layoutOffset.y};
  wheel_.lift();
  touch({p}, kTouchPress);
  touch({p}, kTouchRelease);
}

void DesktopHost::mouse(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      wheel_.lift();
      if (e.button.button == SDL_BUTTON_LEFT)
        fingers_.press(toSurface(e.button.x, e.button.y), (sdl().GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0);
      return;
    case SDL_MOUSEMOTION: fingers_.move(toSurface(e.motion.x, e.motion.y)); return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) fingers_.release(toSurface(e.button.x, e.button.y));
      return;
    default: return;
  }
}

void DesktopHost::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit_ = true; return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: mouse(e); return;
    case SDL_MOUSEWHEEL: wheel(e); return;
    case SDL_KEYDOWN: keyDown(e); return;
    case SDL_KEYUP: keyUp(e); return;
    case SDL_TEXTINPUT: forEachCharacter(e.text.text, [this](const std::string& ch) { key(0, ch); }); return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: deliverSize(); return;
        case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; return;
        case SDL_WINDOWEVENT_MINIMIZED:
          // The finger never lifted over the app: the press ends without a click.
          fingers_.cancel();
          wheel_.cancel();
          if (paused_) return;
          paused_ = true;
          push_.setPaused(true);
          if (!quit_ && callbacks_.pause) callbacks_.pause();
          return;
        case SDL_WINDOWEVENT_RESTORED:
          // Also sent when a maximised window is restored; only a minimised one resumes.
          if (!paused_) return;
          paused_ = false;
          redraw_ = true;
          push_.setPaused(false);  // first: the resume's intake takes what arrived while paused
          if (!quit_ && callbacks_.resume) callbacks_.resume();
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Key-ups and the button-up may go to another window: level the phone and end
          // the press (a cancel, so the held button is not clicked) so nothing sticks.
          sensors_.releaseAll();
          fingers_.cancel();
          wheel_.cancel();
          return;
        default: return;
      }
    default: return;
  }
}

void DesktopHost::drawFrame() {
  const double start = nowMs();
  if (redraw_) draw_path::redrawScreen();  // exposed or restored: the window may have lost its picture
  redraw_ = false;
  platform().video->deliverEvents();
  bool held = false;
  if (callbacks_.repaint) {
    callbacks_.repaint();
    held = draw_path::screenHeld();
  }
  // A frame at rest drew nothing into the back buffer: the window keeps showing the last one.
  if (!held) sdl().GL_SwapWindow(window_);
  // Swaps do not always wait for the display (no vsync under Xvfb, offscreen); without
  // this the loop would spin a core drawing frames nobody sees.
  const double left = framePeriodMs_ * 0.9 - (nowMs() - start);
  if (left > 1) sdl().Delay(static_cast<Uint32>(left));
}

void DesktopHost::deliverServices() {
  webView_.deliverPageLoads();
  push_.poll(nowMs());
  wheel_.rest(nowMs());
}

void DesktopHost::run() {
  if (!ok()) return;
  int frames = 0;
  while (!quit_) {
    deliverServices();
    if (quit_) return;
    SDL_Event e;
    const bool drawing = (continuous_ && !paused_) || redraw_;
    if (drawing) {
      while (sdl().PollEvent(&e)) handle(e);
    } else {
      // Idle: sleep in the event queue. With a frame budget, a spool to read or a page
      // load to report, wake up now and then so they happen even when nothing else does.
      const bool wake = options_.exitAfterFrames > 0 || !options_.settings.pushSpool.empty() ||
                        webView_.pageLoadsWaiting() || wheel_.held();
      const int wakeMs = wheel_.held()                  ? static_cast<int>(WheelFinger::kRestMs / 3)
                         : options_.exitAfterFrames > 0 ? 50
                                                        : static_cast<int>(HostPush::kPollMs);
      const bool got = wake ? sdl().WaitEventTimeout(&e, wakeMs) != 0 : sdl().WaitEvent(&e) != 0;
      if (got) {
        handle(e);
        while (sdl().PollEvent(&e)) handle(e);
      } else if (!wake) {
        log_.write(std::string("ERROR: SDL_WaitEvent: ") + sdl().GetError());
        return;
      }
    }
    if (quit_) return;
    if ((continuous_ && !paused_) || redraw_)
      drawFrame();
    else if (options_.exitAfterFrames == 0)
      continue;
    if (options_.exitAfterFrames > 0 && ++frames >= options_.exitAfterFrames) return;
  }
}

bool runDesktop(const DesktopOptions& options) {
  decodeSplashEarly(options.resourcesRoot);  // while SDL opens the window
  DesktopHost host(options);
  if (!host.ok()) {
    std::fprintf(stderr, "airport: no window can be opened: %s\n", host.error().c_str());
    return false;
  }
  {
    const AppSession session(host.services());
    host.deliverSize();
    dropEarlySplash();  // the shell has built its splash
    host.run();
  }
  checkLeaksWhileDriverLoaded();
  return true;
}

}  // namespace zt::host

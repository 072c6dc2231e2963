// The desktop host: an SDL2 window with a GL ES 2.0 context showing the phone's screen
// scaled to fit the desktop, a steady millisecond clock, and the event loop that turns
// mouse, keyboard and window events into the application's touch, key, back, pause,
// resume and size callbacks. Owns the window, the context and the host's log and files.
// One instance at a time; the thread that created it (the application thread) only.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/common/capture_log.h"
#include "host/common/disk_files.h"
#include "host/desktop/desktop_devices.h"
#include "platform/platform.h"
#include "platform/settings.h"

struct SDL_Window;
union SDL_Event;

namespace zt::host {

struct DesktopOptions {
  int deviceWidthPx = 1080;  // the phone's screen; the window shows it scaled to fit
  int deviceHeightPx = 1920;
  std::string resourcesRoot = "resources";
  std::string documentsRoot = "documents";
  // For tests: leave the loop after this many frames (idle waits count, so a window that
  // never draws still ends). 0 runs until the window closes or the application quits.
  int exitAfterFrames = 0;
  AppSettings settings;  // platform().settings; its CA file and time-outs go to the HTTP client
};

class DesktopHost final : public App, public Clock {
 public:
  explicit DesktopHost(DesktopOptions options);
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // False when no window or GL ES 2 context could be made, or when no display answers and
  // SDL's offscreen driver was not asked for; `error()` says why.
  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }

  Platform services();
  CaptureLog& capturedLog() { return log_; }
  HostPush& push() { return push_; }
  // The wheel's finger is still down (the wheel turned less than its rest ago).
  bool wheelHeld() const { return wheel_.held(); }

  // ---- App and Clock ----
  Size screenSize() const override { return {options_.deviceWidthPx, options_.deviceHeightPx}; }
  std::string deviceName() const override { return "desktop"; }
  std::string osName() const override { return "linux"; }
  std::string osVersion() const override;
  // A phone's full screen hides its status bar; a desktop window has none, so only the
  // request is kept.
  void setFullscreen(bool on) override { fullscreen_ = on; }
  void setContinuousRendering(bool on) override { continuous_ = on; }
  void setCallbacks(AppCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
  void quit() override { quit_ = true; }
  double nowMs() const override;

  // Reports the window's drawable size (the surface) as a size change.
  void deliverSize();
  // The event loop; returns when the window closes, the application quits, or the
  // test frame budget is spent.
  void run();

 private:
  void handle(const SDL_Event& e);
  void mouse(const SDL_Event& e);
  TouchPoint toSurface(int windowX, int windowY) const;
  void touch(const std::vector<TouchPoint>& points, TouchType type);
  void key(int code, const std::string& text);
  void keyDown(const SDL_Event& e);
  void keyUp(const SDL_Event& e);
  void wheel(const SDL_Event& e);
  // Tab and Shift+Tab: a tap on the next or the previous shown text field.
  void tab(bool backwards);
  void drawFrame();
  // The web views' page loads and the spool's payloads, once per loop turn.
  void deliverServices();

  DesktopOptions options_;
  CaptureLog log_;
  DiskFiles files_;
  AppCallbacks callbacks_;
  // Made after SDL starts (the keyboard stops SDL's text input) and gone before it quits.
  std::unique_ptr<DesktopKeyboard> keyboard_;
  KeySensors sensors_;
  // The phone's services log their calls; the browser and the web view open http and
  // https addresses in the system browser.
  LoggedAnalytics analytics_{log_};
  LoggedVibration vibration_{log_};
  LoggedDialer dialer_{log_};
  LoggedBrowser browser_{log_, systemBrowserOpener()};
  LoggedWebView webView_{log_, systemBrowserOpener()};
  // The pointers a shown web view takes: a phone's native view lies over the drawing.
  WebViewPointers webViewPointers_{log_, webView_};
  HostPush push_{log_, options_.settings.deviceToken.value_or(""), options_.settings.pushSpool};
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool sdlStarted_ = false;
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
  double framePeriodMs_ = 1000.0 / 60;
  std::string error_;

  bool continuous_ = false;
  bool fullscreen_ = true;
  bool quit_ = false;
  bool paused_ = false;
  bool redraw_ = true;  // the window needs one frame even without continuous rendering
  int lastWidth_ = -1, lastHeight_ = -1;

  MouseFingers fingers_{[this](const std::vector<TouchPoint>& points, TouchType type) { touch(points, type); }};
  WheelFinger wheel_{[this](const std::vector<TouchPoint>& points, TouchType type) { touch(points, type); },
                     [] { return pointersTaken(); }};
  // The logical point of the last one-finger press, which tells Tab the field it is in.
  std::optional<std::pair<double, double>> lastPress_;
  static bool pointersTaken();
};

// The desktop start-up: window, platform, components, application, first size change,
// event loop, and the scene torn down while the context lives. False (with a message on
// stderr) when no window could be opened.
bool runDesktop(const DesktopOptions& options);

}  // namespace zt::host

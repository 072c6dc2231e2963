// The headless host: an EGL context on Mesa with no display (the surfaceless platform)
// drawing into a pbuffer of the device size, a virtual millisecond clock that advances a
// fixed step per frame, and calls that inject the host's events. Scripts, tests and
// `make run` without a display all drive the application through it, so runs are
// deterministic (unless realtime pacing is asked for). One instance at a time; application thread only.
#pragma once

#include <EGL/egl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/common/capture_log.h"
#include "host/common/curl_http.h"
#include "host/common/disk_files.h"
#include "host/common/phone_standins.h"
#include "host/common/thread_workers.h"
#include "host/headless/headless_devices.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt::host {

struct HeadlessOptions {
  int widthPx = 480;  // the device's screen and the first surface
  int heightPx = 854;
  double frameMs = 16;  // virtual time per frame
  std::string resourcesRoot = "resources";
  std::string documentsRoot = "documents";
  bool echoLog = false;  // also write log lines to standard error
  AppSettings settings;  // platform().settings; its CA file and time-outs go to the HTTP client
  // The wall clock at the start, epoch milliseconds; it advances with the virtual clock.
  // Nothing: the real time when the host is made.
  std::optional<double> epochMs;
  // Each frame lasts at least its virtual step in wall time, so a server's pace and the
  // script's waits relate as on a phone.
  bool realtime = false;
  // A 16-bit depth buffer on the surface, as the app once drew with: only for tests that
  // compare today's pictures with that surface's.
  bool surfaceDepth = false;
};

class HeadlessHost final : public App, public Clock {
 public:
  explicit HeadlessHost(HeadlessOptions options);
  ~HeadlessHost() override;
  // The EGL config the host draws with (GL ES 2 pbuffers, RGBA8, no depth unless `depth`),
  // ending in EGL_NONE; a second context made beside the host's asks for the same.
  static const EGLint* eglConfigAttributes(bool depth = false);
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // False when no GL context could be made; `error()` says why.
  bool ok() const { return context_ != EGL_NO_CONTEXT; }
  const std::string& error() const { return error_; }

  // The services this host offers; install it before starting the application.
  Platform services();
  CaptureLog& capturedLog() { return log_; }
  DiskFiles& files() { return files_; }
  RecordingKeyboard& keyboard() { return keyboard_; }
  ScriptedSensors& sensors() { return sensors_; }
  // The phone's services: each logs its calls (see phone_standins.h). The browser and
  // the web view open nothing; a web view's page counts as loaded at the next frame.
  LoggedAnalytics& analytics() { return analytics_; }
  LoggedVibration& vibration() { return vibration_; }
  LoggedDialer& dialer() { return dialer_; }
  LoggedBrowser& browser() { return browser_; }
  LoggedWebView& webView() { return webView_; }
  HostPush& push() { return push_; }
  // The process's shared HTTP client and workers, as services() hands them out.
  CurlHttp& http() { return sharedHttp(); }
  ThreadWorkers& workers() { return sharedWorkers(); }

  // ---- App and Clock ----
  Size screenSize() const override { return {options_.widthPx, options_.heightPx}; }
  std::string deviceName() const override { return "headless"; }
  std::string osName() const override { return "linux"; }
  std::string osVersion() const override;
  void setFullscreen(bool on) override { fullscreen_ = on; }
  void setContinuousRendering(bool on) override { continuous_ = on; }
  void setCallbacks(AppCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
  void quit() override { quit_ = true; }
  double nowMs() const override { return nowMs_; }
  double epochMs() const override { return epochStartMs_ + nowMs_; }

  // ---- Driving ----
  // Resizes the surface and calls the size-change callback.
  void sizeChanged(int widthPx, int heightPx);
  // A gesture that begins inside a shown web view is the view's and never reaches the
  // application (`pointer at X,Y taken by webview N`, see WebViewPointers).
  void touch(const std::vector<TouchPoint>& points, TouchType type);
  void back();
  void key(const KeyEvent& event);
  // The application is paused and resumed as by the phone; payloads arriving in between
  // wait for the resume (HostPush::setPaused).
  void pause();
  void resume();
  // Advances the clock by one frame step, delivers the web views' page loads and the
  // spool's push payloads, and, while continuous rendering is on, draws.
  void frame();
  // Runs frames until at least `ms` of virtual time have passed.
  void runMs(double ms);

  bool quitRequested() const { return quit_; }
  // Calls back again after a quit: the test kit reuses one host for every test, and a
  // test that closed its last scene must not silence the tests after it.
  void clearQuit() { quit_ = false; }
  bool fullscreen() const { return fullscreen_; }
  bool continuousRendering() const { return continuous_; }
  int surfaceWidth() const { return surfaceW_; }
  int surfaceHeight() const { return surfaceH_; }
  const HeadlessOptions& options() const { return options_; }

  // The surface's pixels, RGBA8, top row first.
  std::vector<uint8_t> readPixels() const;
  // Writes the surface to a PNG file, opaque as the screen is (every alpha 255).
  bool screenshot(const std::string& path) const;

 private:
  bool makeSurface(int widthPx, int heightPx);

  HeadlessOptions options_;
  CaptureLog log_;
  DiskFiles files_;
  RecordingKeyboard keyboard_;
  ScriptedSensors sensors_;
  LoggedAnalytics analytics_{log_};
  LoggedVibration vibration_{log_};
  LoggedDialer dialer_{log_};
  LoggedBrowser browser_;
  LoggedWebView webView_;
  WebViewPointers webViewPointers_{log_, webView_};  // after the web views it asks
  HostPush push_;
  AppCallbacks callbacks_;
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLConfig config_ = nullptr;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  int surfaceW_ = 0;
  int surfaceH_ = 0;
  double nowMs_ = 0;
  double epochStartMs_ = 0;
  bool continuous_ = false;
  bool fullscreen_ = true;
  bool quit_ = false;
  std::string error_;
};

}  // namespace zt::host

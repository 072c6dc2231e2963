/*
 * Gives the application an off-screen GL ES 2 surface, a clock that moves only when driven, and
 * injected input. The constructor builds display, config, context and surface in that order and
 * stops at the first failure, leaving context_ empty and the reason in error_; later GL work
 * checks ok(). The caller installs services() before driving frames, and events then reach the
 * application through callbacks_ until quit_ is set. Drawing lands in the current pbuffer, which
 * readPixels() and screenshot() read back.
 */
#include "host/headless/headless_host.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <sys/utsname.h>
#include <array>

#include <chrono>
#include <ctime>
#include <thread>

#include "framework/core/draw_path.h"
#include "framework/core/gl_state.h"
#include "host/common/common_services.h"
#include "host/common/config.h"
#include "host/common/llvmpipe_env.h"
#include "host/common/png.h"
#include "platform/local_time.h"
#include "platform/video.h"

namespace zt::host {
namespace {

// Nothing is shown headless; the log line is the whole effect.
bool openNothing(const std::string&, std::string&) { return true; }

}  // namespace

const EGLint* HeadlessHost::eglConfigAttributes(bool depth) {
  // Without EGL_SURFACE_TYPE no config matches on Mesa; an unchecked config count gave
  // flaky shader compiles. 2D drawing tests no depth, and a depth buffer stops llvmpipe
  // from dropping what an opaque draw covers; meshes bring depth of their own.
  static constexpr auto attributes = [](EGLint depthBits) {
    // Seven name and value pairs plus the closing EGL_NONE make 15; another pair needs the size
    // raised to 17.
    return std::array<EGLint, 15>{EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES2_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_ALPHA_SIZE,
                                  8,
                                  EGL_DEPTH_SIZE,
                                  depthBits,
                                  EGL_NONE};
  };
  // Static, because the caller gets a bare pointer into the array and may keep it.
  static constexpr auto without = attributes(0);
  static constexpr auto with = attributes(16);
  return depth ? with.data() : without.data();
}

// Members are initialised in declaration order, so options_ comes first and the rest read it
// rather than the moved-from parameter. The qualified Clock::epochMs() matters too: this class's
// override adds epochStartMs_, which has no value yet.
HeadlessHost::HeadlessHost(HeadlessOptions options)
    : options_(std::move(options)),
      log_(options_.echoLog),
      files_(options_.resourcesRoot, options_.documentsRoot, &log_),
      browser_(log_, openNothing),
      webView_(log_, openNothing),
      push_(log_, options_.settings.deviceToken.value_or(""), options_.settings.pushSpool),
      epochStartMs_(options_.epochMs ? *options_.epochMs : Clock::epochMs()) {
  // The HTTP client belongs to the process, so these settings stay in force after this host is
  // destroyed.
  sharedHttp().settings = httpSettingsFor(options_.settings, sharedHttp().settings);
  applyLlvmpipeDefaults();  // read when the display is made
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error_ = "eglGetPlatformDisplayEXT is missing";
    return;
  }
  display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
    error_ = "no surfaceless EGL display";
    // Cleared so that the destructor returns early instead of terminating a display that never
    // initialised.
    display_ = EGL_NO_DISPLAY;
    return;
  }
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
  if (!eglChooseConfig(display_, eglConfigAttributes(options_.surfaceDepth), &config_, 1, &count) || count < 1) {
    error_ = "no EGL config for GL ES 2 pbuffers";
    return;
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttribs);
  if (context_ == EGL_NO_CONTEXT) {
    error_ = "eglCreateContext failed";
    return;
  }
  if (!makeSurface(options_.widthPx, options_.heightPx)) {
    // ok() looks only at the context, so one without a surface is dropped to make the failure
    // visible; error_ keeps the reason makeSurface() gave.
    eglDestroyContext(display_, context_);
    context_ = EGL_NO_CONTEXT;
  }
  if (ok()) gl_state::contextMadeCurrent();  // the programs of an earlier host are not this context's
  if (options_.epochMs) {
    // A run that sets the calendar says which day it plays, as local time sees it.
    const std::tm t = localTime(epochStartMs_);
    char when[64];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S %Z", &t);
    log_.write(std::string("headless: the wall clock starts at ") + when + " (epoch " +
               std::to_string(static_cast<long long>(epochStartMs_)) + " ms)");
  }
}

HeadlessHost::~HeadlessHost() {
  if (display_ == EGL_NO_DISPLAY) return;
  // EGL puts off destroying a surface or context while it is current, so both are released first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

// Needs display_, config_ and context_. The new surface is made current before the old one is
// destroyed, so on failure surface_ and the recorded size stay as they were; the script's size
// command detects a failed resize by that size.
bool HeadlessHost::makeSurface(int widthPx, int heightPx) {
  // A 0 x 0 surface cannot be made current; keep one pixel so GL calls stay valid.
  const EGLint attribs[] = {EGL_WIDTH, std::max(widthPx, 1), EGL_HEIGHT, std::max(heightPx, 1), EGL_NONE};
  EGLSurface next = eglCreatePbufferSurface(display_, config_, attribs);
  if (next == EGL_NO_SURFACE) {
    error_ = "eglCreatePbufferSurface failed";
    return false;
  }
  if (!eglMakeCurrent(display_, next, next, context_)) {
    eglDestroySurface(display_, next);
    error_ = "eglMakeCurrent failed";
    return false;
  }
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  surface_ = next;
  // The size asked for, not the clamped one: 0 x 600 gets a 1 x 600 pbuffer but records width 0,
  // so readPixels() returns no bytes.
  surfaceW_ = widthPx;
  surfaceH_ = heightPx;
  return true;
}

// The result points at members of this host, so the host must outlive every use of it.
Platform HeadlessHost::services() {
  Platform p = hostServices(*this, *this, log_, files_);
  p.keyboard = &keyboard_;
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

std::string HeadlessHost::osVersion() const {
  utsname u{};
  return uname(&u) == 0 ? std::string(u.release) : std::string();
}

// The surface is replaced before the callback runs, so whatever the application draws in response
// lands on the new one.
void HeadlessHost::sizeChanged(int widthPx, int heightPx) {
  if (quit_) return;
  if (ok()) makeSurface(widthPx, heightPx);
  draw_path::redrawScreen();  // the new surface holds none of the picture
  if (callbacks_.sizeChanged) callbacks_.sizeChanged(widthPx, heightPx);
}

void HeadlessHost::touch(const std::vector<TouchPoint>& points, TouchType type) {
  // quit_ is tested first, so after a quit the web view tracking sees no touches either.
  if (quit_ || !webViewPointers_.deliver(points, type)) return;
  if (callbacks_.touch) callbacks_.touch(points, type);
}

void HeadlessHost::back() {
  if (!quit_ && callbacks_.back) callbacks_.back();
}

void HeadlessHost::key(const KeyEvent& event) {
  if (!quit_ && callbacks_.keyDown) callbacks_.keyDown(event, 0, event.text);
}

void HeadlessHost::pause() {
  // Set even after a quit, so the push service's paused state follows the calls while the
  // application hears nothing.
  push_.setPaused(true);
  if (!quit_ && callbacks_.pause) callbacks_.pause();
}

void HeadlessHost::resume() {
  push_.setPaused(false);  // first: the resume's intake takes what arrived while paused
  if (!quit_ && callbacks_.resume) callbacks_.resume();
}

void HeadlessHost::frame() {
  const auto start = std::chrono::steady_clock::now();
  // The clock moves before anything is delivered or drawn, so with 16 ms steps the first frame
  // already runs at 16.
  nowMs_ += options_.frameMs;
  // Uses the installed platform, so services() must be installed before the first frame. Video
  // events are delivered even after a quit.
  platform().video->deliverEvents();
  if (!quit_) {
    webView_.deliverPageLoads();
    push_.poll(nowMs_);
  }
  // quit_ is read again, so a quit during the deliveries above stops this frame's repaint.
  if (!quit_ && continuous_ && callbacks_.repaint) callbacks_.repaint();
  // Waits for the drawing to complete, so in realtime mode its cost is part of the step measured
  // from start.
  if (ok()) glFinish();
  if (options_.realtime)
    std::this_thread::sleep_until(start + std::chrono::duration<double, std::milli>(options_.frameMs));
}

// Runs whole frames, so the clock may pass the target: 40 ms at 16 ms a frame takes three frames
// and ends 48 ms on. Zero or less runs none.
void HeadlessHost::runMs(double ms) {
  const double end = nowMs_ + ms;
  while (nowMs_ < end && !quit_) frame();
  // Reached with time left only after a quit; the clock then jumps over the rest, as if the wait
  // had been played out.
  if (nowMs_ < end) nowMs_ = end;
}

std::vector<uint8_t> HeadlessHost::readPixels() const {
  const int w = surfaceW_, h = surfaceH_;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (!ok() || pixels.empty()) return pixels;
  // Framebuffer 0 is the pbuffer, so the surface is read even if the application left another
  // target bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> bottomUp(pixels.size());
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = static_cast<size_t>(w) * 4;
  // GL returns the bottom row first, so rows are copied in reverse: with h = 3, output row 0 comes
  // from row 2.
  for (int y = 0; y < h; ++y)
    std::copy_n(bottomUp.data() + static_cast<size_t>(h - 1 - y) * row, row,
                pixels.data() + static_cast<size_t>(y) * row);
  return pixels;
}

bool HeadlessHost::screenshot(const std::string& path) const {
  // The screen shows no alpha: a translucent node drawn without blending leaves it in the
  // framebuffer, and a viewer would show it over its own backdrop.
  std::vector<uint8_t> pixels = readPixels();
  // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return writePng(path, surfaceW_, surfaceH_, pixels);
}

}  // namespace zt::host

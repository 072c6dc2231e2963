/*
 * Starts the app and passes the host's callbacks to the scene director. start() fixes the logical
 * height and registers the callbacks; each usable size change then refits that screen to the
 * surface and publishes the result in the layout globals. Touch and back also ask for continuous
 * rendering, and repaint draws only while allowedRepaint is set.
 */
#include "framework/core/main.h"

#include <algorithm>
#include <cmath>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"

namespace zt {

double logicalScreenHeight(double deviceWidth, double deviceHeight) {
  if (deviceWidth <= 0 || deviceHeight <= 0) return 854;
  // A 1080 x 1920 device gives 1920 * 480 / 1080 = 853.33; 1080 x 2400 would give 1066.67 and is
  // capped at 854.
  return std::min(deviceHeight * 480 / deviceWidth, 854.0);
}

LetterboxFit letterboxFit(double lw, double lh, double w, double h) {
  LetterboxFit fit;
  const double logicalRatio = lw / lh;
  fit.fullscreenOff = w / h < logicalRatio;
  fit.width = w;
  fit.height = h;
  fit.scaleX = lw / w;
  fit.scaleY = lh / h;
  // Ratios that differ only by rounding (720 x 1280: 0.666... against 0.666...) are equal;
  // an exact comparison would letterbox them by one pixel and leave a black row.
  const double tolerance = 1e-9 * std::max(fit.scaleX, fit.scaleY);
  if (std::fabs(fit.scaleX - fit.scaleY) > tolerance) {
    // The larger scale fits both axes: 480 x 800 into 480 x 400 gives scales 1 and 2, so 2 is
    // used, the area is 240 x 400 and offsetX is 120.
    const double s = std::max(fit.scaleX, fit.scaleY);
    fit.scaleX = fit.scaleY = s;
    fit.width = std::floor(lw * (1 / s));
    fit.height = std::floor(lh * (1 / s));
    fit.offsetX = (w - fit.width) / 2;
    fit.offsetY = (h - fit.height) / 2;
  }
  return fit;
}

void requestRepaint() {
  // The flag mirrors the host setting, so repeated input makes no further host calls.
  if (continuousRender) return;
  host::platform().app->setContinuousRendering(true);
  continuousRender = true;
}

void main::start() {
  const host::Platform& p = host::platform();
  if (std::string device = p.app->deviceName(); !device.empty()) log(device);
  // Cleared together with the host setting; left true, it would make requestRepaint return without
  // turning rendering on.
  continuousRender = false;
  p.app->setContinuousRendering(false);
  const host::App::Size screen = p.app->screenSize();
  screenWidth = kStartScreenWidth;
  screenHeight = logicalScreenHeight(screen.width, screen.height);
  layoutScale = {};
  layoutOffset = {};
  layoutWidth = layoutHeight = 0;
  allowedRepaint = true;
  appVersion = kAppVersion;
  appOs = kAppOs;
  // Comes after the screen globals, because a node made without a size takes its size from them.
  scene::instance();
  p.app->setCallbacks({.sizeChanged = &main::sizeChanged,
                       .touch = &main::touch,
                       .back = &main::back,
                       .keyDown = &main::keyDown,
                       .pause = &main::pause,
                       .resume = &main::resume,
                       .repaint = &main::repaint});
}

void main::sizeChanged(int widthPx, int heightPx) {
  if (widthPx <= 0 || heightPx <= 0) {
    // An empty surface has no fit; keep the previous one until a real size arrives.
    log("size change ignored: ", widthPx, "x", heightPx);
    return;
  }
  const LetterboxFit fit = letterboxFit(screenWidth, screenHeight, widthPx, heightPx);
  if (fit.fullscreenOff) host::platform().app->setFullscreen(false);
  layoutWidth = fit.width;
  layoutHeight = fit.height;
  layoutScale = {fit.scaleX, fit.scaleY};
  layoutOffset = {fit.offsetX, fit.offsetY};
  scene& director = scene::instance();
  // Later size changes keep the open scene; a null shell leaves the stack empty, so the next one
  // tries again.
  if (director.scenestack.empty()) {
    if (auto shell = createComponent("magazine/magazine")) director.openScene(shell);
  }
  director.screenSizeChanged(widthPx, heightPx);
}

void main::touch(const std::vector<host::TouchPoint>& points, host::TouchType type) {
  scene::instance().touch(points, type);
  requestRepaint();
}

void main::back() {
  scene::instance().back();
  requestRepaint();
}

void main::keyDown(const host::KeyEvent& event, int, const std::string&) { scene::instance().keydown(event); }

void main::pause() { scene::instance().pause(); }

void main::resume() { scene::instance().resume(); }

void main::repaint() {
  if (!allowedRepaint) return;
  scene::instance().draw();
}

}  // namespace zt

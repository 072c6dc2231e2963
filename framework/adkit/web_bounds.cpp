// The web view bounds rule (framework/adkit/web_bounds.h). Application thread for the calls
// that read the screen globals.
#include "framework/adkit/web_bounds.h"

#include <cmath>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "platform/web_view.h"

namespace zt::adkit {

namespace {
bool usableScale(double s) { return std::isfinite(s) && s > 0; }
}  // namespace

std::optional<web_bounds> webViewBounds(const web_fit& fit, double band) {
  if (!usableScale(fit.scaleX) || !usableScale(fit.scaleY)) return std::nullopt;
  // The band moves the top edge down and shortens the height by the same amount, so the bottom
  // edge stays put. With offset y 10, both scales 2, a 640 x 960 screen and a band of 100: y = 60,
  // width = 320, height = 430, and the bottom lies at 490 with or without the band.
  return web_bounds{fit.offsetX, fit.offsetY + band / fit.scaleY, fit.screenWidth / fit.scaleX,
                    (fit.screenHeight - band) / fit.scaleY};
}

std::optional<web_bounds> webViewBounds(double band) {
  return webViewBounds(web_fit{layoutOffset.x, layoutOffset.y, layoutScale.x, layoutScale.y, screenWidth, screenHeight},
                       band);
}

void placeWebView(host::WebViewObject& view, double band) {
  const std::optional<web_bounds> b = webViewBounds(band);
  if (!b) {
    log("WARNING: web view not placed: the screen has no layout scale yet");
    return;
  }
  view.setBounds(b->x, b->y, b->width, b->height);
}

}  // namespace zt::adkit

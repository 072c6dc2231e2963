// The web view bounds rule: where the native web view goes, in device pixels, so that it
// covers the logical screen below a top band of B logical units (100 in the ads, 60 on the
// premium ad page and the shell's web overlay). Pure rule plus one call that places a view
// from the screen globals. Application thread for placeWebView (it reads the globals).
#pragma once

#include <optional>

namespace zt::host {
class WebViewObject;
}

namespace zt::adkit {

inline constexpr double kAdWebBand = 100;      // the in-ad web page's top band
inline constexpr double kPremiumWebBand = 60;  // the premium page's and the shell overlay's header

struct web_bounds {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct web_fit {
  double offsetX, offsetY;  // layoutOffset, device pixels
  double scaleX, scaleY;    // layoutScale, logical units per device pixel
  double screenWidth, screenHeight;
};

// x = offset x; y = offset y + B / scale y; width = screenWidth / scale x;
// height = (screenHeight - B) / scale y. Nothing when a scale is not a positive finite
// number (before the first size change there is no fit to place a view by).
std::optional<web_bounds> webViewBounds(const web_fit& fit, double band);
// The rule on the present screen globals.
std::optional<web_bounds> webViewBounds(double band);
// Sets `view`'s bounds by the rule on the present globals; without a fit it logs one line and
// leaves the view where it was.
void placeWebView(host::WebViewObject& view, double band);

}  // namespace zt::adkit

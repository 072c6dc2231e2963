// The app's globals: the logical screen, its letterbox fit in the device surface, the
// repaint switches and the build's identity. One instance each, application thread only.
// `main` sets them at start-up and on size changes; a render-to-texture refresh changes
// `screenWidth` and `screenHeight` for its duration through ScreenSizeOverride.
#pragma once

#include <string>

namespace zt {

struct LayoutScale {
  double x = 0;  // logical pixels per device pixel; 0 until the first size change
  double y = 0;
};
struct LayoutOffset {
  double x = 0;  // device-pixel position of the drawn area's top-left corner
  double y = 0;
};

inline constexpr double kStartScreenWidth = 480;
inline constexpr double kStartScreenHeight = 854;
// The logical screen height the page layouts were drawn for; taller screens shift by half
// the difference, and sizes scale by screenHeight / kDesignHeight.
inline constexpr double kDesignHeight = 854;
inline constexpr const char* kAppVersion = "20160322";
inline constexpr const char* kAppOs = "android";

inline double screenWidth = kStartScreenWidth;
inline double screenHeight = kStartScreenHeight;
inline LayoutScale layoutScale;
inline LayoutOffset layoutOffset;
inline double layoutWidth = 0;  // the drawn area in device pixels
inline double layoutHeight = 0;
inline bool allowedRepaint = true;
inline bool continuousRender = false;
inline std::string appVersion = kAppVersion;
inline std::string appOs = kAppOs;

// Puts every global above back to its value at process start (each test starts there).
inline void resetGlobals() {
  screenWidth = kStartScreenWidth;
  screenHeight = kStartScreenHeight;
  layoutScale = {};
  layoutOffset = {};
  layoutWidth = 0;
  layoutHeight = 0;
  allowedRepaint = true;
  continuousRender = false;
  appVersion = kAppVersion;
  appOs = kAppOs;
}

// Sets the logical screen size for a scope and restores it on exit.
class ScreenSizeOverride {
 public:
  ScreenSizeOverride(double width, double height) : width_(screenWidth), height_(screenHeight) {
    screenWidth = width;
    screenHeight = height;
  }
  ~ScreenSizeOverride() {
    screenWidth = width_;
    screenHeight = height_;
  }
  ScreenSizeOverride(const ScreenSizeOverride&) = delete;
  ScreenSizeOverride& operator=(const ScreenSizeOverride&) = delete;

 private:
  double width_;
  double height_;
};

}  // namespace zt

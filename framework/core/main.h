// The entry component: the first thing the host runs. It fixes the logical screen from
// the device's screen, sets the screen and build globals, installs the repaint policy,
// creates the scene director and registers the host callbacks, each handed on to the
// director. The first size change opens the shell (the component "magazine/magazine",
// looked up in the registry) as the only scene. The class is named after the app's entry
// component; it has nothing to do with the C++ program's ::main.
// Application thread only.
#pragma once

#include "platform/platform.h"

namespace zt {

// The letterbox fit of the logical screen into a surface of w x h device pixels.
struct LetterboxFit {
  double scaleX = 0, scaleY = 0;  // logical pixels per device pixel
  double width = 0, height = 0;   // the drawn area, device pixels
  double offsetX = 0, offsetY = 0;
  bool fullscreenOff = false;  // the surface is taller than the logical screen
};
LetterboxFit letterboxFit(double logicalWidth, double logicalHeight, double surfaceWidth, double surfaceHeight);

// The logical screen's height for a device screen: height x 480 / width, at most 854.
double logicalScreenHeight(double deviceWidth, double deviceHeight);

// The repaint request: turns the host's continuous rendering on the first time.
void requestRepaint();

class main {
 public:
  // The start-up sequence; the host's callbacks are registered when it returns.
  static void start();

  // The callbacks, in the order they are registered.
  static void sizeChanged(int widthPx, int heightPx);
  static void touch(const std::vector<host::TouchPoint>& points, host::TouchType type);
  static void back();
  static void keyDown(const host::KeyEvent& event, int metaState, const std::string& text);
  static void pause();
  static void resume();
  static void repaint();
};

}  // namespace zt

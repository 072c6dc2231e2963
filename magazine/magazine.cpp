#include "magazine/magazine.h"

#include "framework/core/globals.h"
#include "framework/device/fps2.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/focusable.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt {

std::shared_ptr<magazine> magazine::create() { return make<magazine>(); }

// The order of construction is the order in which the root's children are drawn and the
// order in which the later members may rely on the earlier ones.
magazine::magazine() : object("magazine") {
  domainAddr = host::platform().settings->baseUrl;
  fps = &fps2::instance();

  // Holds only the tracked flight's timer.
  loading = add(object::create());
  startPushIntake();
  add(rectangle::create(screenWidth, screenHeight, Colour{0, 0, 0}));
  content = add(object::create("content container"));
  buildSplash();
  buildFeedRecords();
  loadFaces();
  buildTextTables();
  startAnalytics();
  startSplash();
  alerts = add(object::create("Alerts!"));
  addProbeButton();
}

// Temporary: the 100 x 50 centre button the host tests and scripts tap until the splash
// stands in the tree; it turns red on a click and white on the next, growing to 1.1 over
// 300 ms while pressed.
void magazine::addProbeButton() {
  static constexpr Colour kWhite{1, 1, 1};
  static constexpr Colour kRed{1, 0, 0};
  background = add(rectangle::create(screenWidth, screenHeight, Colour{0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0}));
  centreButton = add(focusable::create("centre button"));
  centreButton->size = size2{100, 50};
  centreFace = centreButton->add(rectangle::create(100, 50, kWhite));
  focusable* button = centreButton.get();
  auto grow = [button](double to) {
    button->anim.animate(*button, {.to = {{button->scale.x, to}, {button->scale.y, to}}, .time = 300});
  };
  centreButton->focus = [grow](double, double) { grow(1.1); };
  centreButton->defocus = [grow](double, double) { grow(1); };
  centreButton->click = [this](double, double) {
    red = !red;
    centreFace->color = red ? kRed : kWhite;
  };
}

magazine::~magazine() = default;

}  // namespace zt

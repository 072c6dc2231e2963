#include "magazine/magazine.h"

#include "framework/core/globals.h"

namespace zt {

namespace {
constexpr Colour kBackground{0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0};
constexpr Colour kWhite{1, 1, 1};
constexpr Colour kRed{1, 0, 0};
constexpr double kPressScale = 1.1;
constexpr double kPressMs = 300;
}  // namespace

magazine::magazine() : object("magazine") {
  background = add(rectangle::create(screenWidth, screenHeight, kBackground));
  centreButton = add(focusable::create("centre button"));
  centreButton->size = size2{100, 50};
  centreFace = centreButton->add(rectangle::create(100, 50, kWhite));

  focusable* button = centreButton.get();
  auto grow = [button](double to) {
    button->anim.animate(*button, {.to = {{button->scale.x, to}, {button->scale.y, to}}, .time = kPressMs});
  };
  centreButton->focus = [grow](double, double) { grow(kPressScale); };
  centreButton->defocus = [grow](double, double) { grow(1); };
  centreButton->click = [this](double, double) {
    red = !red;
    centreFace->color = red ? kRed : kWhite;
  };
}

}  // namespace zt

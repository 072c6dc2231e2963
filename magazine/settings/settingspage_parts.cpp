/*
 * Helpers that place a node in the screen's top left corner, give tap feedback, fade nodes and
 * unpack a popup page's arguments.
 */
#include "magazine/settings/settingspage_parts.h"
#include "magazine/shell/page_kit.h"

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/draw/text.h"
#include "magazine/settings/settingspage.h"
#include "platform/fonts.h"
#include "platform/platform.h"

namespace zt::settings_parts {

std::shared_ptr<text> pageTitle(const std::string& content, const host::FontRef& face, double size) {
  auto t = text::create(content, size, face, kWhite);
  placeTopLeft(*t);
  return t;
}

void placeTopLeft(object& node, double margin) {
  // The origin is the screen's centre and a position names the node's centre: on a screen 640
  // wide, a node 200 wide with margin 25 gets x = -320 + 25 + 100 = -195.
  node.position = vec3{-screenWidth / 2 + margin + node.width() / 2, -screenHeight / 2 + margin + node.height() / 2, 0};
}

void vibrate() {
  if (host::platform().vibration) host::platform().vibration->vibrate(page_kit::vibralength);
}

void fade(object& node, double to, double ms, std::function<void()> done) {
  node.anim.animate(node,
                    {.to = {{node.alpha, to}}, .time = ms, .ease = ease::inOutQuad, .onComplete = std::move(done)});
}

PopupArgs popupArgs(const component_args& args, const char* path) {
  // A second argument of another type casts to null. The struct is returned even when incomplete,
  // so the caller has to test it.
  PopupArgs a{shellParts(arg<std::shared_ptr<object>>(args, 0)),
              dynamic_cast<settingspage*>(arg<std::shared_ptr<object>>(args, 1).get())};
  if (!a) log(path, ": needs the shell root and the settings screen");
  return a;
}

}  // namespace zt::settings_parts

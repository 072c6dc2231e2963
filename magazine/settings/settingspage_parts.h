// What the settings screen and its popup pages share: the white page title at the top
// left, the tap vibration, an 800 ms cross-fade step on a node's own animator,
// and the popup page factory that reads the two constructor arguments (shell root,
// settings screen). Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/core/registry.h"
#include "framework/draw/rectangle.h"
#include "magazine/shell/shell_parts.h"
#include "platform/fonts.h"

namespace zt {

class text;
class settingspage;

namespace settings_parts {

inline constexpr double kMarginPx = 25;
inline constexpr double kFadeMs = 800;
inline const Colour kWhite{1, 1, 1};
inline const Colour kOrange{1, 126.0 / 255, 0};

// A one-line text in `face` at `size`, white, its top left corner `margin` from the
// screen's; `place` puts an existing one there again after a new render.
std::shared_ptr<text> pageTitle(const std::string& content, const host::FontRef& face, double size);
void placeTopLeft(object& node, double margin = kMarginPx);

// Vibrates for the shell's tap length where the device can.
void vibrate();

// `node.alpha` to `to` over `ms` along inOutQuad on the node's own animator.
void fade(object& node, double to, double ms, std::function<void()> done = {});

// The two arguments of a popup page's constructor; both null when either is missing.
struct PopupArgs {
  std::optional<shell_parts> shell;
  settingspage* screen = nullptr;
  explicit operator bool() const { return shell.has_value() && screen != nullptr; }
};
PopupArgs popupArgs(const component_args& args, const char* path);

// Registers `path` as a popup page of type T, built as T(shell, screen), or T(shell) for a
// page that does not need the screen, when both arguments are there.
template <typename T>
void registerPopup(const char* path) {
  registerComponent(path, [path](const component_args& args) -> std::shared_ptr<object> {
    const PopupArgs a = popupArgs(args, path);
    if (!a) return nullptr;
    if constexpr (std::is_constructible_v<T, const shell_parts&, settingspage&>) {
      return make<T>(*a.shell, *a.screen);
    } else {
      return make<T>(*a.shell);
    }
  });
}

}  // namespace settings_parts
}  // namespace zt

// The shell's overlays any page opens through a button: the terminal map "Terminal plan"
// (magazine/shell/terminal_map.h) and the web overlay "webside" over the host's web view,
// one of each at a time, above the content. The overlays alone open and close them; pages
// and the back ladder ask through the calls below. Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/web_view.h"

namespace zt {

class object;
class terminal_map;

// What the overlay openers read of a map or web button: the map key ("parking", "bus", a
// map key as text or number, or null), the address, and for the share flow the button's
// identifier and the hook called when the flow leaves the social network.
// The implicit move is noexcept; nlohmann's move runs an invariant check that tidy
// counts as a possible throw.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct OverlayLink {
  nlohmann::json mapIndex;
  std::optional<std::string> urlLink;
  std::string identifier;
  std::function<void()> actionCompleted;
};

// Derived beside a node class by buttons that open an overlay through `showMap(node, x, y)`.
// Its implicit constructors hold the link's JSON: tidy counts nlohmann's invariant check as a throw.
// NOLINTNEXTLINE(bugprone-exception-escape)
class overlay_link_holder {
 public:
  virtual ~overlay_link_holder() = default;
  OverlayLink link;
};

// What the overlays call outside themselves; the root fills them in at construction.
struct overlays_hooks {
  // The terminal map on `mapIndex`, built on the root (it reads the feeds and the kit).
  std::function<std::shared_ptr<terminal_map>(const nlohmann::json& mapIndex)> makeMap;
};

class overlays {
 public:
  // `node` is the shell root: the overlays hang on it.
  overlays(object& node, overlays_hooks hooks);
  ~overlays();
  overlays(const overlays&) = delete;
  overlays& operator=(const overlays&) = delete;

  // Click hooks of the map and web buttons: they read the `link` of a clicked node that
  // is an `overlay_link_holder` (any other node carries no map key and no address).
  void showMap(object& node, double x, double y);
  void showUrl(object& node, double x, double y);
  // The same with the link record itself, for buttons that keep it beside them.
  void showMap(const OverlayLink& link);
  void showUrl(const OverlayLink& link);
  // The back ladder's overlay rungs: fades out the map overlay (400 ms), else the web
  // overlay (600 ms), and removes it. False when neither is shown.
  bool closeOverlays();
  // The terminal map clears it when it has gone; tests stand a node of their own in.
  std::shared_ptr<object> gate;                  // "Terminal plan" while shown
  std::shared_ptr<object> webside;               // "webside" while shown
  std::unique_ptr<host::WebViewObject> webview;  // the web overlay's web view while shown
  // `gate` as the map overlay, or nullptr.
  terminal_map* terminalMap() const;

 private:
  // Fades the web overlay out over `fadeMs`, then hides the web view and removes both.
  void closeWeb(double fadeMs, bool keyboardAtEnd);

  object& node_;
  overlays_hooks hooks_;
};

}  // namespace zt

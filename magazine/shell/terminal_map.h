// terminal_map: the overlay "Terminal plan" that the shell's `showMap` opens over
// everything. It shows the terminal, car-park or bus plan in a pannable, pinch-zoomable
// window clipped by a render-to-texture mask; with a known map key it centres a pin on
// that place, otherwise every place of the maps feed is a tap target that shows its name
// in a bubble and, tapped again, jumps to the place's directory section. It owns its
// nodes; the shell holds it in `gate` while it is shown. Application thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/widgets/focusable.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class fbo_object;
class scrollable;

class terminal_map : public focusable {
 public:
  // `mapIndex`: "parking", "bus", a map key (text or number) or null.
  terminal_map(const shell_parts& shell, const nlohmann::json& mapIndex);
  static std::shared_ptr<terminal_map> create(const shell_parts& shell, const nlohmann::json& mapIndex) {
    return make<terminal_map>(shell, mapIndex);
  }

  // One tap target of places mode, in the maps feed's key order.
  struct place {
    std::string key;
    std::shared_ptr<object> node;    // "tooltip " + key, in the inner area
    std::shared_ptr<object> bubble;  // the name bubble while shown
    bool grown = false;              // the tap area reaches over the bubble
  };

  // ---- Nodes ----
  std::shared_ptr<fbo_object> mask;    // "Kaardi mask"
  std::shared_ptr<scrollable> scroll;  // "Kaardi scroll"
  std::shared_ptr<focusable> inner;    // "inner container", scaled by `zoom`
  std::shared_ptr<quad> plan;          // the plan picture
  std::shared_ptr<quad> pin;           // pin mode only
  std::shared_ptr<focusable> closeButton;
  std::shared_ptr<quad> hint;  // the zoom hint until it has faded
  std::vector<place> places;   // places mode only

  // ---- State ----
  double zoom = 0.7;
  bool placesMode = false;
  bool pinching = false;
  double startWidth = 0, startHeight = 0;  // the content size zooming starts from
  int activePlace = -1;                    // the place whose bubble was shown last

  // ---- Operations ----
  // The pinch of the scroll container; `distance` in device pixels.
  void pinchStart(double distance);
  void pinchMove(double distance);
  void pinchEnd();
  // A tap on the inner area at (x, y) from its centre, unscaled.
  void tap(double x, double y);
  // Fades the overlay out over `fadeMs` and removes it; the shell forgets it.
  void close(double fadeMs);

  static constexpr double kFadeMs = 400;

  // What a tap shows and where a second tap leads: a section 4 to 6, or 0 for none.
  struct name_and_section {
    std::optional<std::string> name;
    int section = 0;
  };

 private:
  void buildPlaces();
  name_and_section placeInfo(const std::string& key);
  void showBubble(place& p);
  void hideBubble(place& p);
  void jump(place& p, int section);
  void stopScrolling();
  bool offline() const;

  shell_parts shell_;  // the shell root, an ancestor
  double pinchBase_ = 0;
  bool closing_ = false;
};

}  // namespace zt

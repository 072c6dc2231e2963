// gallerypage: the photo gallery of one article ("magazine/gallerypage"), pushed on the
// settings stack by the shell's `openGallery`: the article's photos full screen, one photo
// page per slot of a coverflow carousel, built while within 1.5 slots of the selected one.
// A touch dims the screen and shows a scrollbar of where the carousel stands (both fade
// out once the finger is up and the carousel rests), and puts zoomed photos of the other
// pages back to their whole view. It holds the shell by a raw pointer (an ancestor).
// Application thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>

#include "framework/core/object.h"
#include "framework/core/registry.h"
#include "framework/draw/rectangle.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class carousel;
class focusable;
class rectangle;
class quad;
class gallerypage_photo;

class gallerypage : public object {
 public:
  gallerypage(const shell_parts& shell, const std::shared_ptr<const nlohmann::json>& article);
  // The component "magazine/gallerypage": (shell root, article).
  static std::shared_ptr<object> create(const component_args& args);

  // ---- Nodes, back to front ----
  std::shared_ptr<rectangle> background;
  std::shared_ptr<carousel> photos;      // "gallery carousel": a lazy placeholder per photo
  std::shared_ptr<focusable> touchbox;   // full screen; a press shows the overlay
  std::shared_ptr<rectangle> overlay;    // the dimming overlay, black, alpha 0 at first
  std::shared_ptr<rectangle> scrollbar;  // on the overlay: a white line near the bottom
  std::shared_ptr<quad> slider;          // on the line, where the carousel stands
  bool overlayShown = false;

  // The built photo page of photo `number` (from 1), or nullptr.
  gallerypage_photo* photo(int number) const;

  static constexpr double kUnloadDistance = 1.5;
  static constexpr double kOverlayAlpha = 0.5;
  static constexpr double kFadeMs = 500;
  static constexpr double kResetDelayMs = 100;
  static constexpr double kScrollbarGapPx = 10;  // between the line's bottom and the screen's

 private:
  void touched();
  void overlayStep();
  void scrollbarStep();

  shell_parts shell_;
};

}  // namespace zt

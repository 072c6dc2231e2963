// gallerypage_photo: one zoomable photo page of the gallery ("magazine/gallerypage_photo"):
// a grey square stands in until the photo arrives, then cross-fades to it. The picture
// eases every frame toward its target place and scale; one finger pans it only while it is
// zoomed in (else the finger belongs to the gallery's carousel), two fingers zoom it about
// the point under them, a flick during a gesture throws it, and the end of a gesture pulls
// its edges back onto the screen, or centres it on an axis where it is smaller than the
// screen. `resetphoto` eases it back to its whole view. Scales stay between the fit scale
// and ten times the cover scale. It holds the shell by a raw pointer (an ancestor).
// Application thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/registry.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class rectangle;
class photo_container;
class cropped_image;
struct BoxSize;

class gallerypage_photo : public focusable {
 public:
  gallerypage_photo(const shell_parts& shell, std::shared_ptr<const nlohmann::json> article, int photonumber);
  // The component "magazine/gallerypage_photo": (shell root, article, photo number from 1).
  static std::shared_ptr<object> create(const component_args& args);

  struct point {
    double x = 0;
    double y = 0;
  };
  // Set while a zoom gesture runs: the spread that adds the starting scale once, and the
  // scale the spread is added to.
  struct zoom_offsets {
    double distmod = 0;
    double scale = 0;
  };

  // ---- Nodes ----
  std::shared_ptr<rectangle> placeholder;      // until the photo has faded in
  std::shared_ptr<photo_container> container;  // what the photo maker returned
  std::shared_ptr<cropped_image> picture;      // once the photo has arrived

  // ---- Gesture state of the picture (meaningful once it has arrived) ----
  point targetposition;       // where the picture's centre is heading
  point targetscale;          // the scale it is heading for (both the same)
  double distance = 0;        // the finger spread, eased
  double targetdistance = 0;  // the spread as last reported
  point rdrag;                // the finger point divided by the scale
  double rx = 0, ry = 0;      // the picture point, unscaled from its centre, kept under the fingers
  std::optional<zoom_offsets> offsets;
  double zoomOutScale = 1;  // the fit scale
  double zoomInScale = 1;   // ten times the cover scale: the largest scale

  // Eases the picture back to the centre at the fit scale; empty until the photo arrives.
  std::function<void()> resetphoto;

  bool zoomedIn() const { return targetscale.x * 0.95 > zoomOutScale; }

  // The address of photo `number` (from 1) of the article's `media` `photos`: the first of
  // the sizes "236", "646" and "1600" wider than `widthPx`, else the widest the entry has;
  // nothing when the entry has none.
  static std::optional<std::string> photoAddress(const nlohmann::json& article, int number, double widthPx);

  static constexpr double kFadeMs = 500;
  static constexpr double kSpreadPerScale = 240;  // spreading this far adds the starting scale once
  static constexpr double kMaxZoomOfCover = 10;
  static constexpr double kInertia = 7;
  static constexpr double kMaxStepPerFrame = 400;

 private:
  void arrived(std::shared_ptr<quad> shown);
  void follow(double ms);
  void gestureStart(double x, double y, double spread);
  void gestureMove(double x, double y, double spread);
  void gestureEnd();
  bool fling(double dx, double dy);

  shell_parts shell_;
};

// The photo maker of the gallery: a container of `containersize` holding photo `number` of
// the article as a picture that covers `imagesize`, from the documents folder or
// downloaded into it; `loaded` gets the picture (a `cropped_image`) once it stands there,
// and is never called when no picture can be had.
std::shared_ptr<photo_container> createGalleryPhoto(const shell_parts& shell, const nlohmann::json& article,
                                                    BoxSize containersize, BoxSize imagesize, int number);

}  // namespace zt

// The card stack with photo strips: six property cards on a white page, each with a ring of
// seven photos seen through a shaped window, a map that cross-fades over them, and call and
// location buttons; a downward swipe throws the front card with the card stack deck's
// mechanics. One template, registered under the MD5 of its ad. Application thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace zt {
class object;
class fbo_object;
class quad;
}  // namespace zt

namespace zt::photostrip {

inline constexpr const char* kPhotoStripMd5 = "955cf0d654a3a53e3beec0be2b7d1668";
inline constexpr int kCards = 6;
inline constexpr int kPhotos = 7;
inline constexpr double kSlideMs = 800;
inline constexpr double kSlideThreshold = 0.1;

// One card's moving parts; the tree owns them.
struct card_parts {
  std::weak_ptr<object> card;
  std::weak_ptr<fbo_object> header;
  std::array<std::weak_ptr<quad>, kPhotos> photos;  // photo 1 first
  std::weak_ptr<quad> map;
  std::weak_ptr<object> text;
  bool moving = false;  // a photo slide or a map fade runs: the header is rendered each frame
};

// The photo ring of one card: a swipe to the next (`direction` > 0) or the previous photo.
// Acts only while a photo rests exactly at x = 0 and the map is not fully shown; false when
// it does nothing.
bool slidePhotos(const std::shared_ptr<card_parts>& parts, int direction, double speed);
// The photo that rests at x = 0 (1..7), searched from photo 1 up (or 7 down); 0 during a slide.
int restingPhoto(const card_parts& parts, bool fromFirst = true);

// Registers the template (ads/components.cpp calls it).
void registerPhotoStripAds();

}  // namespace zt::photostrip

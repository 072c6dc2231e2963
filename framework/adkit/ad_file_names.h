// The package entry names the templates read where the ads' descriptions leave the name
// open: one table that the templates and the sample package generator (tools/sample_ads/)
// both read, so the two cannot drift apart. Names the descriptions give stay in the
// templates' own files. Constants only; any thread.
#pragma once

#include <string_view>

namespace zt::adkit::names {

// Tilt parallax, the drifting product (756127ef).
inline constexpr std::string_view kTiltDriftProduct = "product.png";

// Tilt parallax with tappable shelf, the second member (abe5a951).
inline constexpr std::string_view kShelfBackdrop = "bg.jpg";
inline constexpr std::string_view kShelfBackLayer = "shelf_back.png";
inline constexpr std::string_view kShelfFrontLayer = "shelf_front.png";
inline constexpr std::string_view kShelfThirdCover = "cover_3.png";
inline constexpr std::string_view kShelfLogo = "logo.png";

// Turntable: frame k is kTurntableFramePrefix + five digits + ".jpg" (1f285028).
inline constexpr std::string_view kTurntableFramePrefix = "frame_";

// Panorama video, the front overlay (62cc082c).
inline constexpr std::string_view kPanoramaOverlay = "overlay.png";

// Magnifier, the logo strip (f564088e, a930492d).
inline constexpr std::string_view kMagnifierLogoStrip = "logo_strip.png";

// Scratch card with two layers, the razor pictures (a4ab66ff).
inline constexpr std::string_view kRazor = "razor.png";
inline constexpr std::string_view kRazorActive = "razor_active.png";

// Clock: default names of its parameter file's pictures, and its dial (e2cacf4f).
inline constexpr std::string_view kClockBackground = "background.jpg";
inline constexpr std::string_view kClockHourHand = "hourhand.png";
inline constexpr std::string_view kClockMinuteHand = "minutehand.png";

// Cap flick, the cap model (6102cf57).
inline constexpr std::string_view kCapModel = "cap.obj";

// Mesh showrooms: the model (2b32cdbe, e0a134ff) and the model's video (e0a134ff).
inline constexpr std::string_view kShowroomModel = "model.obj";
inline constexpr std::string_view kShowroomVideo = "model_video.mp4";

}  // namespace zt::adkit::names

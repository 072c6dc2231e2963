// The tilt parallax ads: six templates whose picture layers follow the phone's tilt. Four read
// the accelerometer they hold themselves and ease its x into a backdrop shift and turns in
// depth; two follow the shared gyroscope (a drifting product; a video with wiggling pictures
// at several depths). Each is registered under the MD5 of its ad. Application thread only.
#pragma once

namespace zt::tilt {

inline constexpr const char* kReferenceMd5 = "6af27721beb9fe98fc3dc00a1e956e9e";
inline constexpr const char* kDirectionMd5 = "d382d48beecff76a1d4147132e125a7a";
inline constexpr const char* kSlidingTitleMd5 = "14333ab5c3aa547ad11b34caa4abb895";
inline constexpr const char* kTapRevealMd5 = "ac7305dadf9d2937d7462da345cf1036";
inline constexpr const char* kDriftMd5 = "756127ef6c4df7f8d35eba13fdee0e22";
inline constexpr const char* kVideoDepthMd5 = "2e71d248b616e2977dd5f9d7f72e1133";

// The band the drifting product stays in: its damping factor 0.8 - |x| / 240 (|y| / 140)
// reaches 0 at these distances from the centre.
inline constexpr double kDriftBandX = 192;
inline constexpr double kDriftBandY = 112;

// One axis of the drifting product for one frame: `position` += gain x `input` x
// (0.8 - |position| / `reach`), kept strictly inside |position| < `band` (a step that would
// reach the edge or pass it covers half the way to the edge instead, so the product can
// always come back), and, while it is still outside the band, allowed only to come nearer.
double driftStep(double position, double input, double gain, double reach, double band);

// Registers the six templates (ads/components.cpp calls it).
void registerTiltParallaxAds();
// The two gyroscope members (ads/tilt_parallax_gyro.cpp); registerTiltParallaxAds calls it.
void registerTiltGyroAds();

}  // namespace zt::tilt

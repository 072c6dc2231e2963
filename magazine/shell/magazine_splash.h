// The start-up splash of the shell root: the tree under the node "splash container", its
// two designs (birds, or a sequence of 63 full-screen frames, chosen by the wall clock at
// construction), the pan of its three background layers and the frame pacing of the
// sequence. The shell builds it and runs its animation (magazine_startup.cpp); the magazine
// view fades it out and removes it, which frees every splash texture. Application thread.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/object.h"
#include "framework/core/quad.h"

namespace zt {

// The last wall-clock instant (epoch ms) that still builds the frame sequence:
// 2017-01-01 00:00:00 UTC. Any later start builds the birds.
inline constexpr double kBirdSplashAfterEpochMs = 1483228800000;

enum class splash_design { birds, frame_sequence };
splash_design splashDesignAt(double epochMs);
// The resource pictures the splash of `design` loads as it is built, in that order (a host
// may start decoding them before the shell exists).
std::vector<std::string> splashPictures(splash_design design);

// The node "sequence": its frames in order, one visible at a time.
class splash_sequence : public object {
 public:
  static constexpr int kFrames = 63;
  // A frame change needs more than this much host-clock time since the last one.
  static constexpr double kFrameMs = 1000.0 / 30.0;

  splash_sequence();
  static std::shared_ptr<splash_sequence> create() { return make<splash_sequence>(); }

  std::vector<std::shared_ptr<quad>> frames;  // frame n (1 to 63) at [n - 1]
  int curImg = 1;                             // the visible frame; 64 once the run has ended
  bool started = false;
  double lastChange = 0;  // host clock of the last change, ms
};

class splash_container : public object {
 public:
  explicit splash_container(splash_design design);
  static std::shared_ptr<splash_container> create(splash_design design) { return make<splash_container>(design); }

  const splash_design design;
  std::shared_ptr<object> backSide;          // "splash back container": the layers
  std::shared_ptr<object> frontSide;         // "splash front container": dimmer, then birds and titles or the sequence
  std::array<std::shared_ptr<quad>, 3> bgs;  // layer n (1 to 3) at [n - 1]
  std::vector<std::shared_ptr<quad>> birds;  // bird n at [n - 1]; empty in the frame-sequence design
  std::shared_ptr<quad> dimmer;
  std::shared_ptr<quad> text_1, text_2;       // bird design only
  std::shared_ptr<splash_sequence> sequence;  // frame-sequence design only

  // Pans the layers toward the screen edge they are away from, and aims again 9000 ms
  // later on the splash's own timer.
  void makeMovement();
  // The fade-in, the dimmer, then the birds or the frame sequence; `done` runs once when
  // the animation has ended (the last title has grown, or the last frame has shown).
  void start(std::function<void()> done);

  static constexpr double kFadeInMs = 300;
  static constexpr double kDimmerDelayMs = 200;
  static constexpr double kDimmerFadeMs = 450;
  static constexpr double kDimmedAlpha = 0.8;
  static constexpr double kPanReaimMs = 9000;
  static constexpr double kPanMs = 15000;  // times (4 - layer) to the far edge, half that back

 private:
  void afterDimmer();
  void stepSequence();
  std::function<void()> done_;
};

}  // namespace zt

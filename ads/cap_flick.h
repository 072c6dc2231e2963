// The cap flick game ad: an intro slides up to a play field where every upward flick or tap
// launches a tumbling 3D bottle cap and scores a point; a stopwatch dial runs 8000 ms from
// the first flick, then one of three result pages shows the score and a play-again button
// brings the field back. ads/cap_flick.cpp builds the tree and runs the game;
// ads/cap_flick_parts.cpp holds the caps and the score rows. Application thread only.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/object.h"
#include "framework/core/quad.h"

namespace zt::capflick {

inline constexpr const char* kCapFlickMd5 = "6102cf57e7addc3444207a27c8e6ba4d";

inline constexpr double kIntroDelayMs = 1000;
inline constexpr double kSlideMs = 500;
inline constexpr double kGameMs = 8000;
inline constexpr double kLaunchY = -140;

enum class phase { loading = 0, waitingtostart = 1, playing = 2, over = 3 };

// The game container: every move of a whole screen shifts it; it carries the game's state.
class game_container : public object {
 public:
  static std::shared_ptr<game_container> create() { return make<game_container>(); }
  game_container() : object("game") {}

  phase state = phase::loading;
  int score = 0;  // caps launched in the current game
};

// Speeds of one flying cap: x and y in units per 16 ms, z the growth, rx, ry, rz turn rates
// in radians per 16 ms.
struct cap_speed {
  double x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
};

// A flying cap: a plain node that draws nothing itself; the holder's model draws it.
class flying_cap : public object {
 public:
  static std::shared_ptr<flying_cap> create() { return make<flying_cap>(); }
  flying_cap() : object("cap") {}
  cap_speed speed;
};

// The cap holder: its children are the flying caps, which its step moves and its pre-draw
// draws with the one model node (parented to the holder, not one of its children).
// `ready` allows at most one launch per frame. The holder alone keeps the model, whose
// `parent` points back at it.
class cap_holder : public object {
 public:
  static std::shared_ptr<cap_holder> create(std::shared_ptr<object> model) { return make<cap_holder>(model); }
  explicit cap_holder(std::shared_ptr<object> model);

  bool ready = true;

 private:
  std::shared_ptr<object> model_;
};

// Launches one cap when the holder is ready (adds a point to `score`); false otherwise.
bool addCap(cap_holder& holder, int& score);

// Where a score row stands and how it spaces its digits (see scoreRow).
struct row_layout {
  double t0, f, k, x, y, turn, scale;
};
inline constexpr row_layout kPlayRow{0, 0.5, 1.5, 0, 0, 0, 1};
inline constexpr row_layout kResultRows[3] = {
    {55, 1, 0.5, 80, 318, -0.1, 0.45}, {-34, 0.5, 1.7, 68, -65, -0.35, 0.5}, {50, 0.5, 1.6, 110, 218, 0, 0.9}};

// A row of digit copies for `score`: each digit from the left at x = f * T, T starting at
// t0 and growing by k times the digit's width; the row placed at (x - T/4, y), turned and
// scaled. A digit whose picture could not be loaded is left out.
std::shared_ptr<object> scoreRow(const std::vector<std::shared_ptr<quad>>& digits, int score, const row_layout& at);
// Makes `slot` show the row of the current score, rebuilt in its step when the score changed.
void keepScoreRow(object& slot, std::shared_ptr<const std::vector<std::shared_ptr<quad>>> digits,
                  std::weak_ptr<game_container> game, const row_layout& at);

// The result page for a score: 0 ("bg3.jpg") up to 20, 1 ("bg4.jpg") up to 35, else 2 ("bg5.jpg").
int resultPageFor(int score);

// Registers the template (ads/components.cpp calls it).
void registerCapFlickAd();

}  // namespace zt::capflick

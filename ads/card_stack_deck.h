// The card stack deck that the six card stack templates share: a backdrop, a fan of picture
// cards (the front one at full size, each behind it 30 units higher and 0.05 smaller), a
// downward swipe that throws the front card off the screen and recycles it to the back while
// the others step forward in a staggered wave, and the gesture hint. A member describes its
// pictures and extras in a deck_layout, read from its package during its `new`; buildDeck
// makes the tree. Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {
class object;
}

namespace zt::cards {

inline constexpr double kStepY = 30;          // each place further back stands this much higher
inline constexpr double kStepScale = 0.05;    // and is drawn this much smaller
inline constexpr double kThrowMs = 750;       // the thrown card's fall
inline constexpr double kWaveMs = 300;        // one card's step forward
inline constexpr double kWaveStaggerMs = 75;  // between the steps of neighbouring places
inline constexpr double kThrowThreshold = 0.1;
inline constexpr int kMostShown = 5;

// What a button on every card does. Only the front card's button acts.
enum class card_button { none, web, call };

struct card_face {
  std::optional<std::string> picture;  // nothing: the grey placeholder
  int back = -1;                       // index into deck_layout::backs; -1: no back
};

// The pictures and extras of one member, every name already read from its parameters.
struct deck_layout {
  std::vector<std::optional<std::string>> backdrops;  // the first shown, the others at alpha 0
  std::vector<std::optional<std::string>> backs;      // loaded once each, shared by the cards
  std::optional<std::string> sideLogo;                // in the card side, after the backdrops
  double sideLogoY = 0;
  double stackY = 25;
  double pictureY = -15;         // the card picture's centre from the card's
  std::vector<card_face> cards;  // card 1 (the front card at the start) first
  int shown = 4;                 // cards shown at rest; at most cards - 1
  card_button button = card_button::none;
  std::string buttonPicture;           // "www.png", "callto.png"
  std::optional<std::string> overlay;  // over the card side, under the hint ("mask_logo.png")
  bool cornerLogo = false;             // "logo.png" at the root's top left, sliding with the web page
  std::string webAddress;              // what the web button opens
};

// A deck's size rule: cards - 1, within 2..most, so one card always waits at the back.
int shownCards(int cards, int most = kMostShown);

// Builds the root "catalogue" from `layout` while the package is open. Never fails: a picture
// that cannot be read draws the grey placeholder.
std::shared_ptr<object> buildDeck(const deck_layout& layout);

// The throw for a template that builds its own cards into `stack` (the photo strip stack):
// the same fall, recycle and wave, with the template's resting scales and its own work on
// the thrown card and on the card that comes to the front.
struct deck_throw {
  int shown = 3;                                  // cards shown at rest
  double frontScale = 1;                          // the front card's resting scale; each place behind 0.05 less
  std::function<void(object& front)> onThrow;     // the card that starts its fall
  std::function<void(object& next)> onNextFront;  // the card that steps to the front
};
// Throws the stack's last child unless it is still falling (false then, nothing moved).
bool throwFrontCard(const std::shared_ptr<object>& stack, const deck_throw& how);

}  // namespace zt::cards

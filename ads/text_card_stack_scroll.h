// The text scroll of a scrolling text card: the finger sets a target offset for the text
// picture, the text eases towards it, and a target past either end of the text is pulled
// back, so the text can be pulled at most a quarter screen beyond its ends and springs back.
// Plain state and arithmetic, no nodes; the card's scroller node drives it. Any thread.
#pragma once

namespace zt::textcards {

inline constexpr double kTextMargin = 540;  // the scroll extent is the text's height plus this

struct text_scroll {
  double textHeight = 0;      // h, the text picture's height
  double screenHeight = 854;  // the logical screen the text field fills
  double content = 0;         // the text picture's y within the scroller
  double target = 0;          // where the content eases to
  double pressOffset = 0;     // content minus the finger's y at the press

  // The lowest offset: the text's lower end at the field's window. Never above 0: a text
  // shorter than its field would otherwise be pulled towards 0 and towards this end at once
  // and never come to rest.
  double lowest() const;
  // The target of a new card: the text's top at the field's window.
  static double startTarget(double textHeight) { return textHeight / 2 - 360; }

  void press(double fingerY) { pressOffset = content - fingerY; }
  void drag(double fingerY) { target = pressOffset + fingerY; }
  // One render of the text field, `dtMs` since the previous one (at most 60). True when the
  // content has reached its target.
  bool step(double dtMs);
};

}  // namespace zt::textcards

// The text scroll's law (ads/text_card_stack_scroll.h). Pure; any thread.
#include "ads/text_card_stack_scroll.h"

#include <algorithm>

#include "framework/adkit/approach.h"

namespace zt::textcards {

double text_scroll::lowest() const { return std::min(-(textHeight + kTextMargin - screenHeight), 0.0); }

bool text_scroll::step(double dtMs) {
  const double low = lowest();
  const double quarter = screenHeight / 4;
  target = std::clamp(target, low - quarter, quarter);
  // The pull back works while the finger is down too: that is what stops an overscroll.
  if (target > 0) target = adkit::approach::quick.step(target, 0, dtMs / 2);
  if (target < low) target = adkit::approach::quick.step(target, low, dtMs / 2);
  // A text exactly as long as the scroll window has nowhere to go.
  if (textHeight + kTextMargin != screenHeight)
    content = adkit::approach::quick.step(content, target, std::min(dtMs, 66.0) / 2);
  return content == target;
}

}  // namespace zt::textcards

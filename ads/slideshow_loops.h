// The endless motions of the drifting slideshow ads: the backdrop group's drift, the two forms
// of the backdrops' cross-fade, the crossing elements and the sliding texts. Each is a chain of
// tweens on the moved nodes' own animators (timers on the ad root's `timervalue`), every leg's
// completion starting the next; the chains hold their nodes weakly and end with the ad's
// removal. Application thread only.
#pragma once

#include <memory>

namespace zt {
class object;
}

namespace zt::slides {

enum class drift_axis { x, y };

// Leg after leg of `legMs` (inOutQuad): to -extent when the node's coordinate is above 0, else
// to +extent; the first leg thus goes from 0 to +extent.
void startDrift(const std::shared_ptr<object>& node, drift_axis axis, double extent, double legMs);

// The cycle of many backdrops: after `standMs` on `root`'s timer, the first child of `group`
// whose alpha is exactly 1 fades to 0 (outQuad) and the next one (the first after the last) to
// 1 (inQuad), each in 1000 ms; the fade-in's completion starts the timer again. With no child
// at alpha exactly 1 the cycle ends.
void startCrossFade(const std::shared_ptr<object>& root, const std::shared_ptr<object>& group, double standMs);

// The cycle of two backdrops: after `standMs` on `root`'s timer, when the first's alpha is
// exactly 0 it fades in and the second out, otherwise the second fades in and the first out;
// the arriving one eases outQuad, the leaving one inQuad, each in 1000 ms; the fade-out's
// completion starts the timer again.
void startPairFade(const std::shared_ptr<object>& root, const std::shared_ptr<object>& first,
                   const std::shared_ptr<object>& second, double standMs);

// Two elements that cross each other leg after leg of `legMs` (inOutQuad): when the first's x
// is above 0 it goes to -screenWidth/2 and the second to +screenWidth/2, else the reverse.
void startCrossing(const std::shared_ptr<object>& first, const std::shared_ptr<object>& second, double legMs);

// Two texts taking turns: the one shown stands 3000 ms, then leaves to x -screenWidth while
// the other comes in from the right to 0 (1000 ms, inOutQuad); the one that left then waits at
// x screenWidth. Text 1 is the one shown when its x is not above 0.
void startTextSlide(const std::shared_ptr<object>& text1, const std::shared_ptr<object>& text2);

}  // namespace zt::slides

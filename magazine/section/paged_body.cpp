// The paged body's shared parts (see paged_body.h): the page container and the body node,
// the list's rebuild, the timer and the leave fade. Application thread only.
#include "magazine/section/paged_body.h"

#include <algorithm>

#include "framework/core/animator.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage.h"

namespace zt {

// Builds the nodes a paged list lives under and ties the list's life to theirs. buildPage comes
// first, as it makes the container that makeBodyNode adds to and sets the step that drives the
// list; that step idles until `active` is set. After a leave fade dropBody forgets the node, and
// resetList makes and attaches a new one before the next build.
paged_body::paged_body(const args& a, paged_rows_config config)
    : articlepage_body(a), list(std::move(config), paged_rows_hooks{}) {
  active = false;
}

void paged_body::buildPage(const char* timerName) {
  pageContainer = add(object::create("page container"));
  pageContainer->position.y = 48;
  makeBodyNode();
  if (timerName) timerNode = add(object::create(timerName, 0, 0));
  step = [this](double) {
    if (!active) return;
    list.step();
    stepped();
  };
}

void paged_body::makeBodyNode() {
  bodyNode = pageContainer->add(object::create("body"));
  bodyNode->position.y = bodyTop();
  list.clear();
  if (container.scroller) list.attach(*bodyNode, *container.scroller);
}

void paged_body::resetList() {
  if (!bodyNode) makeBodyNode();
  // Built again over a list that still stands: the old pages go first.
  for (const std::shared_ptr<object>& pg : bodyNode->children) pg->removeSelf();
  // Cuts the timers and clicks of the old rows, which would otherwise still call into the list.
  list.clear();
  if (container.scroller) list.attach(*bodyNode, *container.scroller);
}

bool paged_body::anyRowStands() const {
  return std::any_of(list.rows.begin(), list.rows.end(), [](const auto& r) { return r != nullptr; });
}

void paged_body::showBody() {
  if (!bodyNode) return;
  bodyNode->anim.stop();
  bodyNode->alpha = 1;
}

void paged_body::fadeBodyOut(std::function<void(object& body)> ended, object* driver) {
  if (!bodyNode) return;
  object* b = bodyNode.get();
  // Whichever driver runs the fade, an earlier tween of the body must not go on writing its alpha.
  b->anim.stop();
  if (!driver) driver = b;
  if (!ended) ended = [this](object& body) { dropBody(body); };
  // 500 ms of delay and 800 ms of fade put `ended` 1300 ms after the call.
  driver->anim.animate(*b, {.to = {{b->alpha, 0}},
                            .time = kLeaveFadeMs,
                            .start = kLeaveDelayMs,
                            .onComplete = [b, ended = std::move(ended)] { ended(*b); }});
}

void paged_body::dropBody(object& body) {
  body.removeSelf();
  // Another body node may stand by now, and that one must not be forgotten.
  if (bodyNode.get() == &body) bodyNode.reset();
  list.clear();
}

void paged_body::runTimer(double ms, std::function<void()> done) {
  object* t = timerNode.get();
  assert(t && "runTimer needs the timer node: name it in buildPage");
  t->anim.stop();
  animator::timer(*t, ms, std::move(done));
}

void paged_body::stopTimer() {
  if (timerNode) timerNode->anim.stop();
}

}  // namespace zt

// The section body contract's shared parts (see articlepage_body.h): unpacking the
// arguments the body placeholder passes, the body's height, and the helpers every body
// draws with (shared pictures, vibration, the loading wheel). Application thread only.
#include "magazine/section/articlepage_body.h"

#include <numbers>

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/shell_parts.h"
#include "platform/platform.h"

namespace zt {

// The defaults decide what may be left out: a missing index becomes -1, outside 1 to 10, and fails
// the check below, while a missing y offset is simply 0.
std::optional<articlepage_body::args> articlepage_body::unpack(const std::string& path, const component_args& a) {
  auto shell = shellParts(arg<std::shared_ptr<object>>(a, 0));
  auto* container = dynamic_cast<articlepage*>(arg<std::shared_ptr<object>>(a, 1).get());
  const double article = arg<double>(a, 2, -1);
  // Written so that NaN fails too.
  if (!shell || !container || !sections::fromArgument(article)) {
    log(path, ": needs the shell root, its section page and a section index");
    return std::nullopt;
  }
  // The cast to int comes after the check because converting NaN or an out-of-range double is
  // undefined.
  return args{shell, container, static_cast<int>(article), arg<double>(a, 3, 0)};
}

// Dereferences the shell and the container unchecked, so it needs arguments that unpack returned;
// a default-made args has neither. The page is kept by reference and must outlive the body.
articlepage_body::articlepage_body(const args& a, std::string ident)
    : object(std::move(ident)), shell(*a.shell), container(*a.container), article(a.article), yoffset(a.yoffset) {}

double articlepage_body::bodyHeight() const {
  const double h = height();
  return h > 0 ? h : screenHeight;
}

std::shared_ptr<image_ref> articlepage_body::sharedPicture(const std::shared_ptr<quad>& member,
                                                           const std::string& file) {
  const quad* source = member.get();
  if (!source) {
    // The lookup makes an empty entry on first use, and the reference fills it in place, so a
    // second request for the same file finds the picture already loaded.
    std::shared_ptr<quad>& own = ownPictures_[file];
    if (!own) own = image::create(file);
    source = own.get();
  }
  return image_ref::create(*source);
}

void articlepage_body::attachHeader(std::shared_ptr<quad>& header, const std::string& picture) {
  scrollable* scroller = container.scroller.get();
  if (!scroller) return;
  // The old picture is removed first because header is the only handle to it here; once
  // overwritten, it could not be found on the scroller.
  scroller->removeAttached(header);
  header = scroller->addAttached(picture, 0.5, 0, screenHeight / 2 + 24);
}

void articlepage_body::visitStarted(const std::string& label) {
  visitStart_ = host::nowMs();
  if (auto* a = host::platform().analytics) {
    a->screenView(label);
    a->event("Views", "Open", label, 0);
  }
}

void articlepage_body::visitEnded(const std::string& label) {
  // A start at 12000 and an end at 15500 give 3500. The start is then cleared, so a second end
  // without a new start reports 5000 instead of counting from the old visit.
  const double visit = visitStart_ ? host::nowMs() - *visitStart_ : 5000;
  visitStart_.reset();
  if (auto* a = host::platform().analytics) {
    a->event("Views", "Close", label, 0);
    a->timing("Views", visit, "Visit Time", label);
  }
}

void articlepage_body::vibrate() {
  if (host::platform().vibration) host::platform().vibration->vibrate(page_kit::vibralength);
}

void articlepage_body::showLoadingWheel(double turnMs, bool repeat) {
  if (loading) return;
  loading = add(sharedPicture(shell.kit.loadwheel, "loadwheel.png"));
  turnLoadingWheel(turnMs, repeat);
}

void articlepage_body::turnLoadingWheel(double turnMs, bool repeat) {
  object* wheel = loading.get();
  if (!wheel) return;
  // A full turn ends at 2 pi, which looks the same as 0. Without this rewind the next turn would
  // run from 2 pi to 2 pi and the wheel would stand still.
  wheel->rotate.z = 0;
  std::function<void()> again;
  if (repeat)
    again = [this, wheel, turnMs] {
      // The captured pointer is only compared, so a turn that ends after the wheel was dropped or
      // replaced starts no other.
      if (loading.get() == wheel) turnLoadingWheel(turnMs, true);
    };
  wheel->anim.animate(*wheel, {.to = {{wheel->rotate.z, 2 * std::numbers::pi}},
                               .time = turnMs,
                               .ease = ease::inOutQuad,
                               .onComplete = std::move(again)});
}

void articlepage_body::hideLoadingWheel() {
  object* wheel = loading.get();
  if (!wheel) return;
  // Ends the turn first, so that a repeating wheel does not begin another one during the fade.
  wheel->anim.stop();
  wheel->anim.animate(*wheel,
                      {.to = {{wheel->alpha, 0}}, .time = 200, .ease = ease::inOutQuad, .onComplete = [this, wheel] {
                         wheel->removeSelf();
                         // Compared last, so that a newer wheel is left in place; until then
                         // loading keeps the node alive while it is taken out of the tree.
                         if (loading.get() == wheel) loading.reset();
                       }});
}

}  // namespace zt

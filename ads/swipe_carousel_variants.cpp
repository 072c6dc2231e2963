// The swipe carousel members without buttons (ads/swipe_carousel_variants.h): the item and
// title carousel (intro, spinning backdrop, item and title sliding together) and the gallery
// (current item with both neighbours shown, the far ones faded out). Application thread only.
#include "ads/swipe_carousel_variants.h"

#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ads/swipe_carousel.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/adkit/slide_wrap.h"
#include "framework/core/globals.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/widgets/button.h"

namespace zt::carousel {
namespace {

constexpr double kHintScale = 0.5;
// Bounds for the positions a parameter file may give, in either direction from the centre;
// kMostScale caps the scale in the same way.
constexpr double kMostOffset = 2000;
constexpr double kMostScale = 20;

// The pause comes before every turn, the first included, so one round takes 1000 + 100000 ms, or
// 101 seconds.
constexpr double kSpinPauseMs = 1000;
constexpr double kSpinMs = 100000;

constexpr double kGalleryThreshold = 0.3;
constexpr double kGalleryMs = 500;
constexpr double kGalleryY = -10;

std::string templateName(const char* md5) { return std::string("ads/") + md5; }

// A picture that fades; a placeholder (no texture) is blended, so it fades like a picture
// instead of darkening to black while its alpha is below 1.
std::shared_ptr<quad> picture(const std::optional<std::string>& name) {
  std::shared_ptr<quad> node = adkit::parameterPicture(name);
  if (node->texture_id == 0) node->blend = true;
  return node;
}

void tween(object& node, TweenParams params) { node.anim.animate(node, std::move(params)); }

// One backdrop turn after a pause, then the next, for as long as the backdrop lives.
void spin(const std::weak_ptr<object>& weak) {
  // The chain of turns holds the backdrop only weakly. Once the node is gone the lock fails and no
  // further turn is started, so nothing has to stop the spin.
  auto bg = weak.lock();
  if (!bg) return;
  tween(*bg, {.to = {{bg->rotate.z, 2 * std::numbers::pi}},
              .time = kSpinMs,
              .start = kSpinPauseMs,
              .ease = ease::linear,
              .onComplete = [weak] {
                // A full turn looks the same as angle 0, so the reset can't be seen. Without it
                // the next tween would run from 2 pi to 2 pi and the backdrop would stand still.
                if (auto node = weak.lock()) node->rotate.z = 0;
                spin(weak);
              }});
}

// What both swipe hooks share. The two vectors run in parallel: item i and title i have the same
// index, and slideTitles relies on that to move a title with its item.
struct titles_state {
  // Empty until the builder knows the item count. It must be filled before a swipe hook runs,
  // because the slide functions dereference it unchecked.
  std::optional<adkit::slide_with_wrap> slide;
  std::vector<std::shared_ptr<object>> items;   // item i at i - 1
  std::vector<std::shared_ptr<object>> titles;  // title i at i - 1
  // One duration for items and titles, so that both finish a slide together.
  double animMs = 1000;
  double itemY = 170.67;
};

// `direction` > 0: the next item and its title come in from the right (`swipeRight`).
void slideTitles(titles_state& s, int direction, double speed) {
  const int n = s.slide->count();
  // Both numbers are taken before the move, while the index still names the item that is about to
  // leave. They count from 1, hence the - 1 at the vectors.
  const int leaving = s.slide->index();
  const int entering =
      direction > 0 ? adkit::slide_with_wrap::nextOf(leaving, n) : adkit::slide_with_wrap::previousOf(leaving, n);
  const adkit::slide_motion motion{.leaveTo = {.x = -screenWidth},
                                   .arriveFrom = {.x = screenWidth},
                                   .restX = 0,
                                   .restY = s.itemY,
                                   .timeMs = s.animMs};
  // A refused swipe ends here with the titles untouched, so a title can't slide without its item.
  if (!s.slide->move(direction, speed, s.items, motion)) return;
  const double d = direction;
  object& out = *s.titles[static_cast<size_t>(leaving - 1)];
  object& in = *s.titles[static_cast<size_t>(entering - 1)];
  tween(out, {.to = {{out.position.x, -d * screenWidth}}, .time = s.animMs, .ease = ease::inOutQuad});
  // The entering title may be parked on the wrong side from an earlier slide, so it is placed
  // first. With two titles, title 1 leaves to -screenWidth on a forward swipe; on the next forward
  // swipe it has to come in from +screenWidth.
  in.position.x = d * screenWidth;
  tween(in, {.to = {{in.position.x, 0}}, .time = s.animMs, .ease = ease::inOutQuad});
}

struct gallery_state {
  std::optional<adkit::slide_with_wrap> slide;
  std::vector<std::shared_ptr<object>> items;
};

// `direction` > 0 (`swipeRight`, finger left): the next item comes to the centre, the
// previous one fades out and the one after the next appears on the right.
void slideGallery(gallery_state& s, int direction, double speed) {
  const int n = s.slide->count();
  // Read before the move, because the fades below are worked out from the item that was in the
  // centre.
  const int c = s.slide->index();
  // `step` goes the way of the swipe and `back` against it, both wrapping. With five items, item 1
  // in the centre and direction 1, step(1) is 2, step(step(1)) is 3 and back(1) is 5; with
  // direction -1 they are 5, 4 and 2.
  auto step = [n, direction](int k) {
    return direction > 0 ? adkit::slide_with_wrap::nextOf(k, n) : adkit::slide_with_wrap::previousOf(k, n);
  };
  auto back = [n, direction](int k) {
    return direction > 0 ? adkit::slide_with_wrap::previousOf(k, n) : adkit::slide_with_wrap::nextOf(k, n);
  };
  const adkit::slide_motion motion{.leaveTo = {.x = -screenWidth},
                                   .arriveFrom = {.x = screenWidth},
                                   .timeMs = kGalleryMs,
                                   .leaveEase = ease::outQuad,
                                   .arriveEase = ease::inQuad};
  if (!s.slide->move(direction, speed, s.items, motion)) return;
  // The neighbour on the side the centre item moves to. It keeps its place and only fades, leaving
  // that side to the old centre item.
  object& gone = *s.items[static_cast<size_t>(back(c) - 1)];
  object& far = *s.items[static_cast<size_t>(step(step(c)) - 1)];
  // With three items these are one node: it jumps to the far side and its fade in, the
  // later tween on alpha, prevails.
  tween(gone, {.to = {{gone.alpha, 0}}, .time = kGalleryMs, .ease = ease::outQuad});
  // With four or more items this one is transparent at rest, so its jump to the incoming side
  // isn't seen.
  far.position.x = direction * screenWidth;
  tween(far, {.to = {{far.alpha, 1}}, .time = kGalleryMs, .ease = ease::inQuad});
}

}  // namespace

// Builds the tree in drawing order, starts the intro tweens, then hooks up the swipes. The hooks
// on the root own the state; the state holds the items and titles but not the root.
std::shared_ptr<object> buildTitles() {
  const adkit::ad_params p = adkit::ad_params::read(templateName(kTitlesMd5), adkit::param_file::settingsValues);
  auto state = std::make_shared<titles_state>();
  titles_state& s = *state;
  // Two is the least that works: with a single item the entering title would be the leaving one.
  const int n = p.count("objects", 3, {2, 10}, "obj");
  s.animMs = p.durationMs("animTime", 1000);
  s.itemY = p.number("itemY", 170.67, -kMostOffset, kMostOffset);
  const double titleY = p.number("titleY", -121.905, -kMostOffset, kMostOffset);
  const double scale = p.number("scale", 1.0, 0, kMostScale);

  auto root = object::create("swipe carousel", screenWidth, screenHeight);
  std::shared_ptr<quad> bg = root->add(picture(p.picture("bg", "bg.jpg")));
  bg->identifier = "bg";
  bg->position.y = p.number("bgPositionY", 189.63, -kMostOffset, kMostOffset);
  std::shared_ptr<quad> header = root->add(picture(std::string("header.png")));
  header->identifier = "header";
  // Starts wholly above the screen; the intro brings it down.
  header->position.y = -screenHeight;
  std::shared_ptr<quad> footer = root->add(picture(p.picture("footer", "footer.png")));
  // Positions are centres measured from the middle of the screen, so this puts the footer's lower
  // edge on the screen's. At a screen height of 1000 and a footer height of 200, y is 400 and the
  // edge lies at 500.
  footer->position.y = screenHeight / 2 - footer->height() / 2;
  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    std::shared_ptr<focusable> item = root->add(button::create(p.picture("obj" + k, "obj_" + k + ".png").value_or("")));
    item->identifier = "item " + k;
    item->scale.x = item->scale.y = scale;
    // Every item waits off to the right, item 1 too, which the intro slides in.
    item->position = vec3{screenWidth, s.itemY, 0};
    s.items.push_back(item);
    std::shared_ptr<quad> title = root->add(picture(p.picture("title" + k, "title_" + k + ".png")));
    title->identifier = "title " + k;
    title->scale.x = title->scale.y = scale;
    // Title 1 differs from its item: it is already in place but transparent, and the intro fades
    // it in. The others wait to the right, opaque.
    title->position = vec3{i == 1 ? 0 : screenWidth, titleY, 0};
    if (i == 1) title->alpha = 0;
    s.titles.push_back(title);
  }
  std::shared_ptr<quad> hint = root->add(picture(p.picture("gesture", "gesture.png")));
  hint->identifier = "gesture";
  hint->scale.x = hint->scale.y = kHintScale;
  // Added last so that it covers everything else until it moves away.
  std::shared_ptr<quad> splash = root->add(picture(std::string("splash.jpg")));
  splash->identifier = "splash";

  // The intro.
  tween(
      *header,
      {.to = {{header->position.y, -screenHeight / 2 + header->height() / 2}}, .time = 2000, .ease = ease::inOutQuad});
  object& first = *s.items[0];
  // Runs from 300 to 1300 ms, so the item sets off while the splash is still in place.
  tween(first, {.to = {{first.position.x, 0}}, .time = 1000, .start = 300, .ease = ease::inOutQuad});
  object& firstTitle = *s.titles[0];
  tween(firstTitle, {.to = {{firstTitle.alpha, 1}}, .time = 500, .start = 600, .ease = ease::inOutQuad});
  // Leaves upwards between 400 and 1400 ms, going 50 further than the screen height.
  tween(*splash,
        {.to = {{splash->position.y, -screenHeight - 50}}, .time = 1000, .start = 400, .ease = ease::inOutQuad});
  // The delay outlasts the intro, whose longest tween, the header's, ends at 2000 ms.
  adkit::gesture_hint(hint, {.delayMs = 3000, .fadeMs = 2000}).start();
  if (p.flag("bgrotate", true)) spin(bg);

  s.slide.emplace(n, 0.1);
  root->swipeRight = [state](double speed) {
    slideTitles(*state, 1, speed);
    return false;
  };
  root->swipeLeft = [state](double speed) {
    slideTitles(*state, -1, speed);
    return false;
  };
  return root;
}

// Lays the items out around item 1 and hooks the swipes to the container, not the root. There is
// no intro, so the first view must already be what slideGallery expects: centre and both
// neighbours opaque, the rest transparent.
std::shared_ptr<object> buildGallery() {
  const adkit::ad_params p = adkit::ad_params::read(templateName(kGalleryMd5), adkit::param_file::settingsValues);
  auto state = std::make_shared<gallery_state>();
  // At least three, since slideGallery looks two steps ahead: with two items that would lead back
  // to the centre item, which would be moved while it is leaving.
  const int n = p.count("objs", 5, {3, 15}, "obj");

  auto root = object::create("gallery");
  std::shared_ptr<quad> bg = root->add(picture(p.picture("bg", "bg.jpg")));
  bg->position.y = -screenHeight / 2 + bg->height() / 2;
  auto container = root->add(object::create("itemcontainer"));
  container->position.y = kGalleryY;
  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    std::shared_ptr<quad> item = container->add(picture(p.picture("obj" + k, "obj_" + k + ".jpg")));
    item->identifier = "item " + k;
    // The last item is the left neighbour of item 1 because the gallery wraps. With five items, 5
    // stands on the left, 1 in the centre and 2 on the right, while 3 and 4 wait transparent at
    // the same place as 2.
    if (i == n) {
      item->position.x = -screenWidth;
    } else if (i > 1) {
      item->position.x = screenWidth;
      item->alpha = i == 2 ? 1 : 0;
    }
    state->items.push_back(item);
  }
  std::shared_ptr<quad> hint = root->add(picture(p.picture("gesture", "gesture.png")));
  hint->identifier = "gesture";
  hint->scale.x = hint->scale.y = kHintScale;
  adkit::gesture_hint(hint, {.delayMs = 2000, .fadeMs = 2000}).start();

  state->slide.emplace(n, kGalleryThreshold);
  container->swipeRight = [state](double speed) {
    slideGallery(*state, 1, speed);
    return false;
  };
  container->swipeLeft = [state](double speed) {
    slideGallery(*state, -1, speed);
    return false;
  };
  return root;
}

}  // namespace zt::carousel

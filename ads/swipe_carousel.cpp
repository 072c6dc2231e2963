// The swipe carousel with call and web buttons (ads/swipe_carousel.h): the main member, read
// from "settings.json", and its twin that slides straight and always carries its buttons with
// the items; the registration of all four members. Application thread only.
#include "ads/swipe_carousel.h"

#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ads/swipe_carousel_variants.h"
#include "framework/adkit/ad_params.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/gesture_hint.h"
#include "framework/adkit/slide_wrap.h"
#include "framework/adkit/web_page.h"
#include "framework/core/dialling.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/widgets/button.h"

namespace zt::carousel {
namespace {

constexpr double kThreshold = 0.1;
constexpr double kHintScale = 0.5;
constexpr double kMostOffset = 2000;
constexpr double kMostScale = 20;
constexpr int kMostItems = 15;
constexpr double kQuarterTurn = std::numbers::pi / 2;

enum class axis { upDown, rightLeft, none };

// What the hooks of one build share; held by the root's hooks, so it lives as long as the
// tree. The items and buttons do not hold the root, so nothing here keeps the tree alive.
struct carousel_state {
  std::optional<adkit::slide_with_wrap> slide;
  std::vector<std::shared_ptr<object>> items;  // item i at i - 1
  std::vector<std::shared_ptr<object>> calls;  // by item; null where none was made
  std::vector<std::shared_ptr<object>> webs;
  axis direction = axis::upDown;
  bool straight = false;     // the twin: horizontal slides without the turn
  bool buttonsMove = false;  // travelling buttons that slide with their items
  double animMs = 700;
  double itemY = 0;
  double buttonY = 284.45;
  double webX = -160;
  double callX = 0;
  std::optional<adkit::web_page> page;
  std::string webAddress;
  std::optional<std::string> phone;
  std::optional<adkit::gesture_hint> hint;
};

std::string templateName(const char* md5) { return std::string("ads/") + md5; }

// A picture stretched over the whole screen (the placeholder already is).
std::shared_ptr<quad> fullScreen(const std::optional<std::string>& name) {
  std::shared_ptr<quad> node = adkit::parameterPicture(name);
  if (node->width() > 0 && node->height() > 0) {
    node->scale.x = screenWidth / node->width();
    node->scale.y = screenHeight / node->height();
  }
  return node;
}

// A button of a parameter picture; an unset name fails to load and gives the button's grey,
// pressless placeholder.
std::shared_ptr<focusable> pictureButton(const std::optional<std::string>& name) {
  return button::create(name.value_or(std::string()));
}

// Where the leaving item goes and the entering one comes from. `direction` > 0 is the next
// item (`swipeUp`, `swipeLeft`); the block mirrors x and the turn for the previous one, and
// y is given per direction so a resting y other than 0 keeps the absolute targets.
adkit::slide_motion motionFor(const carousel_state& s, int direction) {
  adkit::slide_motion m{.restX = 0, .restY = s.itemY, .timeMs = s.animMs, .mirrorY = false};
  if (s.direction == axis::upDown) {
    m.leaveTo.y = direction * screenHeight - s.itemY;
    m.arriveFrom.y = -direction * screenHeight - s.itemY;
  } else if (s.straight) {
    m.leaveTo.x = screenWidth;
    m.arriveFrom.x = -screenWidth;
  } else {
    m.leaveTo = {1.5 * screenWidth, screenHeight / 2 - s.itemY, -kQuarterTurn};
    m.arriveFrom = {-1.5 * screenWidth, screenHeight / 2 - s.itemY, kQuarterTurn};
  }
  return m;
}

void tweenTo(object& b, double x, double y, double ms) {
  b.anim.animate(b, {.to = {{b.position.x, x}, {b.position.y, y}}, .time = ms, .ease = ease::inOutQuad});
}

// The leaving item's buttons go out with it and the entering item's come in with it.
void moveButtons(const carousel_state& s, int leaving, int entering, int direction) {
  const double d = direction;
  for (const auto& [list, x] : {std::pair{&s.calls, s.callX}, std::pair{&s.webs, s.webX}}) {
    object* out = (*list)[static_cast<size_t>(leaving - 1)].get();
    object* in = (*list)[static_cast<size_t>(entering - 1)].get();
    if (s.direction == axis::upDown) {
      if (out) tweenTo(*out, x, d * screenHeight + s.buttonY, s.animMs);
      if (in) {
        in->position = vec3{x, -d * screenHeight + s.buttonY, in->position.z};
        tweenTo(*in, x, s.buttonY, s.animMs);
      }
    } else {
      if (out) tweenTo(*out, d * screenWidth + x, s.buttonY, s.animMs);
      if (in) {
        in->position = vec3{-d * screenWidth + x, s.buttonY, in->position.z};
        tweenTo(*in, x, s.buttonY, s.animMs);
      }
    }
  }
}

// One swipe hook's work: only on the configured axis; the block drops slow swipes and swipes
// during a slide.
void slide(carousel_state& s, axis hookAxis, int direction, double speed) {
  if (s.direction != hookAxis || !s.slide) return;
  const int n = s.slide->count();
  const int leaving = s.slide->index();
  const int entering =
      direction > 0 ? adkit::slide_with_wrap::nextOf(leaving, n) : adkit::slide_with_wrap::previousOf(leaving, n);
  if (!s.slide->move(direction, speed, s.items, motionFor(s, direction))) return;
  if (s.buttonsMove) moveButtons(s, leaving, entering, direction);
}

// A button behind the open web page is covered by it: its taps belong to the page.
bool covered(const carousel_state& s) { return s.page && s.page->isOpen(); }

void openWeb(carousel_state& s) {
  if (covered(s)) return;
  if (s.page) s.page->open(s.webAddress);
}

void dial(const carousel_state& s) {
  if (covered(s)) return;
  if (!s.phone) {
    log("WARNING: swipe carousel: no phone number, nothing dialled");
    return;
  }
  dialling::dial(*s.phone);
}

struct member {
  const char* md5;
  bool straight;  // the twin: no `logoavailable` nor `webcallmove`
};

std::shared_ptr<object> buildMember(const member& m) {
  const adkit::ad_params p = adkit::ad_params::read(templateName(m.md5), adkit::param_file::settingsValues);
  auto state = std::make_shared<carousel_state>();
  carousel_state& s = *state;
  s.straight = m.straight;
  s.animMs = p.durationMs("animTime", 700);
  const int n = p.count("objects", 14, {2, kMostItems}, "obj");
  const std::optional<std::string> direction = p.text("direction", "upDown");
  s.direction = direction == "upDown" ? axis::upDown : direction == "rightLeft" ? axis::rightLeft : axis::none;
  if (s.direction == axis::none)
    log("WARNING: swipe carousel: direction is neither \"upDown\" nor \"rightLeft\": no slides");
  s.itemY = p.number("objectPosY", 0, -kMostOffset, kMostOffset);
  const double itemScale = p.number("objectScale", 1.0, 0, kMostScale);
  s.buttonY = p.number("webCallPosY", 284.45, -kMostOffset, kMostOffset);
  s.webX = p.number("webPosX", -160, -kMostOffset, kMostOffset);
  s.callX = p.number("callPosX", 0, -kMostOffset, kMostOffset);
  const bool calls = p.flag("callavailable", true);
  const bool webs = p.flag("webavailable", true);
  // "true" travels and slides, "false" stays fixed, anything else travels but never slides.
  const bool fixedButtons = !m.straight && p.isText("webcallmove", "false");
  s.buttonsMove = m.straight || p.flag("webcallmove", true);
  s.phone = p.text("phonenr", kDefaultPhone);
  s.webAddress = p.text("weburl", kDefaultWebUrl).value_or(std::string());

  auto root = object::create("swipe carousel", screenWidth, screenHeight);
  auto view = root->add(object::create("view", screenWidth, screenHeight));
  view->add(fullScreen(p.picture("bg", "bg.jpg")))->identifier = "bg";

  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    std::shared_ptr<focusable> item = view->add(pictureButton(p.picture("obj" + k, "obj_" + k + ".png")));
    item->identifier = "item " + k;
    item->scale.x = item->scale.y = itemScale;
    if (i == 1) {
      item->position = vec3{0, s.itemY, 0};
    } else if (s.direction == axis::upDown) {
      item->position.y = -screenHeight;
    } else if (s.direction == axis::rightLeft && m.straight) {
      item->position = vec3{screenWidth, s.itemY, 0};
    } else if (s.direction == axis::rightLeft) {
      item->position = vec3{screenWidth, screenHeight, 0};
      item->rotate.z = kQuarterTurn;
    }
    s.items.push_back(item);
  }

  const std::optional<std::string> callPicture = p.picture("call", "call.png");
  const std::optional<std::string> webPicture = p.picture("web", "web.png");
  s.calls.assign(static_cast<size_t>(n), nullptr);
  s.webs.assign(static_cast<size_t>(n), nullptr);
  std::weak_ptr<carousel_state> weak = state;
  auto makeCall = [&](const std::string& id) {
    std::shared_ptr<focusable> b = view->add(pictureButton(callPicture));
    b->identifier = id;
    b->click = [weak](double, double) {
      if (auto st = weak.lock()) dial(*st);
    };
    return b;
  };
  auto makeWeb = [&](const std::string& id) {
    std::shared_ptr<focusable> b = view->add(pictureButton(webPicture));
    b->identifier = id;
    b->click = [weak](double, double) {
      if (auto st = weak.lock()) openWeb(*st);
    };
    return b;
  };
  if (fixedButtons) {
    // One of each, fixed near the bottom; the lists stay empty, so no slide moves them.
    if (calls) {
      std::shared_ptr<focusable> b = makeCall("call");
      b->position = vec3{s.callX, screenHeight / 2 - b->height() / 1.8, 0};
    }
    if (webs) {
      std::shared_ptr<focusable> b = makeWeb("web");
      b->position = vec3{s.webX, screenHeight / 2 - b->height() / 1.8, 0};
    }
    s.buttonsMove = false;
  } else {
    for (int i = 1; i <= n; ++i) {
      const size_t at = static_cast<size_t>(i - 1);
      const bool waitsAside = i > 1 && s.direction == axis::rightLeft;
      const double waitY = i > 1 && !waitsAside ? -screenHeight : s.buttonY;
      if (calls) {
        // The call button waits a screen further out than the web button, as the ad has it.
        s.calls[at] = makeCall("call " + std::to_string(i));
        s.calls[at]->position = vec3{waitsAside ? 2 * screenWidth + s.webX : s.callX, waitY, 0};
      }
      if (webs) {
        s.webs[at] = makeWeb("web " + std::to_string(i));
        s.webs[at]->position = vec3{waitsAside ? screenWidth + s.webX : s.webX, waitY, 0};
      }
    }
  }

  if (p.flag("bg2available", true)) view->add(fullScreen(p.picture("bg2", "bg2.png")))->identifier = "bg2";
  if (m.straight || p.flag("logoavailable", true)) {
    std::shared_ptr<quad> logo = view->add(adkit::parameterPicture(p.picture("logo", "logo.png")));
    logo->identifier = "logo";
    logo->position.y = -screenHeight / 2 + logo->height();
  }

  // One native web view for each template component, kept for the run.
  static const auto mainWeb = std::make_shared<adkit::web_view_holder>();
  static const auto straightWeb = std::make_shared<adkit::web_view_holder>();
  s.page.emplace(*root, m.straight ? straightWeb : mainWeb, adkit::web_page_params{.fadeInMs = 600});

  std::shared_ptr<quad> hint = root->add(adkit::parameterPicture(p.picture("gesture", "gesture.png")));
  hint->identifier = "gesture";
  hint->scale.x = hint->scale.y = kHintScale;
  s.hint.emplace(hint, adkit::gesture_hint_params{.delayMs = 2000, .fadeMs = 2000});
  s.hint->start();

  s.slide.emplace(n, kThreshold);
  root->swipeUp = [state](double speed) {
    slide(*state, axis::upDown, 1, speed);
    return false;
  };
  root->swipeDown = [state](double speed) {
    slide(*state, axis::upDown, -1, speed);
    return false;
  };
  root->swipeLeft = [state](double speed) {
    slide(*state, axis::rightLeft, 1, speed);
    return false;
  };
  root->swipeRight = [state](double speed) {
    slide(*state, axis::rightLeft, -1, speed);
    return false;
  };
  auto end = [weak] {
    log("----------- DEACTIVATE");
    if (auto st = weak.lock(); st && st->page) st->page->close();
  };
  root->postDeactivate = end;
  root->unload = end;
  return root;
}

}  // namespace

void registerSwipeCarouselAds() {
  adkit::registerAdTemplate(kMainMd5, [] { return buildMember({kMainMd5, false}); });
  adkit::registerAdTemplate(kStraightMd5, [] { return buildMember({kStraightMd5, true}); });
  adkit::registerAdTemplate(kTitlesMd5, buildTitles);
  adkit::registerAdTemplate(kGalleryMd5, buildGallery);
}

}  // namespace zt::carousel

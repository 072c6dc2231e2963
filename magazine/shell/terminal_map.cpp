// The terminal map overlay: its tree, the pin and places modes, pinch zoom, taps with name
// bubbles and the jump to a place's directory section.
#include "magazine/shell/terminal_map.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/button.h"
#include "framework/widgets/scrollable.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/flight_tracking.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/fonts.h"
#include "platform/platform.h"

namespace zt {

namespace {

// Larger than the plan needs at the start, in unscaled px. A pinch keeps this width but recomputes
// the height.
constexpr double kInnerSide = 5000;
constexpr double kPlaceSide = 90;
constexpr double kBubbleReach = 60;  // what a shown bubble adds to its place's tap height
constexpr double kBubbleAbove = 55;
// The two starting zooms lie between kMinZoom and kMaxZoom, so the first pinch begins inside the
// range and the clamp causes no jump.
constexpr double kPinZoom = 1;
constexpr double kPlacesZoom = 0.7;
constexpr double kMinZoom = 0.4;
constexpr double kMaxZoom = 2;
constexpr double kMoveThreshold = 40;
constexpr double kPinchThreshold = 1500;  // one finger pans no more while two pinch
constexpr double kViewDistance = kDesignHeight * 100;
constexpr double kSwipeSpeed = kDesignHeight;
constexpr double kHintShownMs = 2500;
constexpr double kHintFadeMs = 500;
constexpr double kHintPinchDelayMs = 200;
constexpr double kThresholdBackMs = 100;
const std::string kMapsFile = "maps.json";
// Names are laid out at this size and shown at half scale, so they appear 24 px high.
constexpr double kBubbleTextPx = 48;

// The characters of an HTML text without its tags, as the name's line shows them.
std::string withoutTags(const std::string& html) {
  std::string out;
  bool inTag = false;
  for (const char c : html) {
    // The order of the three tests drops both brackets: '<' sets the flag before the copy and '>'
    // clears it after. "<b>Cafe</b>" gives "Cafe". A '<' that is not closed swallows the rest, and
    // entities stay as written.
    if (c == '<') inTag = true;
    if (!inTag) out.push_back(c);
    if (c == '>') inTag = false;
  }
  return out;
}

// The top-level keys of a JSON object in the order the text gives them. nlohmann's json
// keeps its keys sorted, so the order in which places take taps is read from the raw
// document. The SAX walk builds no tree and nests no calls, so a deep document costs
// nothing but the scan.
class key_order_sax {
 public:
  // May hold a key twice if the text repeats it; placeOrder drops the repeats.
  std::vector<std::string> keys;
  // Returning true tells the parser to go on; the values themselves are of no interest here.
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(nlohmann::json::number_integer_t) { return true; }
  bool number_unsigned(nlohmann::json::number_unsigned_t) { return true; }
  bool number_float(nlohmann::json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(nlohmann::json::binary_t&) { return true; }
  bool start_object(std::size_t) {
    ++depth_;
    return true;
  }
  bool key(std::string& k) {
    // Depth 1 is the outermost object. {"a":{"b":1},"c":[{"d":2}]} yields "a" and "c", since "b"
    // is met at depth 2 and "d" at depth 3.
    if (depth_ == 1) keys.push_back(k);
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    // Arrays count as a level as well. Otherwise the keys of an object inside a top-level array
    // would be met at depth 1 and pass for top-level keys.
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    return true;
  }
  // Returning false ends the walk without an exception. The keys met before the broken spot remain
  // and still set the order.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  int depth_ = 0;
};

// The keys of `content` in the order of the stored document `filename` (documents folder,
// then resources); keys the document does not list follow in their sorted order.
std::vector<std::string> placeOrder(const nlohmann::json& content, const std::string& filename) {
  std::vector<std::string> order;
  // Content that is no object has no places, so the file is not read at all.
  if (!content.is_object()) return order;
  const host::Files& files = *host::platform().files;
  std::optional<std::string> raw = files.readDocument(filename);
  if (!raw) raw = files.readResource(filename);
  if (raw) {
    key_order_sax sax;
    try {
      nlohmann::json::sax_parse(*raw, &sax);
    } catch (const std::exception&) {
      // After an exception the partial list is dropped and the sorted order below serves alone.
      sax.keys.clear();
    }
    // The text may differ from the content in memory, so keys the content lacks are skipped, as
    // are repeats.
    for (std::string& k : sax.keys)
      if (content.contains(k) && std::find(order.begin(), order.end(), k) == order.end()) order.push_back(std::move(k));
  }
  // Adds what the text did not list, so each key of the content comes out exactly once. With "c",
  // "a" in the text and a, b, c in the content the result is c, a, b. If no text could be read,
  // this loop gives the whole order.
  for (const auto& item : content.items())
    if (std::find(order.begin(), order.end(), item.key()) == order.end()) order.push_back(item.key());
  return order;
}

// A JSON text or number as the text a key compares with; nothing for other types.
std::optional<std::string> asKeyText(const nlohmann::json* value) {
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  if (value->is_number_integer()) return std::to_string(value->get<long long>());
  if (value->is_number_unsigned()) return std::to_string(value->get<unsigned long long>());
  if (value->is_number_float()) {
    const double d = value->get<double>();
    // Whole floats lose their fraction so that 12.0 compares equal to the key "12"; 12.5 keeps its
    // JSON form. The bound keeps the cast within the range of long long.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return value->dump();
  }
  return std::nullopt;
}

// A shared picture of the view, or the file itself before the view has loaded it.
std::shared_ptr<quad> sharedPicture(const std::shared_ptr<quad>& shared, const char* file) {
  // While the shared picture exists it is shown through a reference node and no second image is
  // created from the file.
  if (shared) return image_ref::create(*shared);
  return image::create(std::string(file));
}

using name_and_section = terminal_map::name_and_section;

name_and_section lookUp(const shell_parts& shell, const std::string& key) {
  // Falls back to a table made on the spot while the kit has no translations.
  const TextTableRef texts = shell.kit.translations ? shell.kit.translations : makeTextTable("ees");
  // Gates and belts are settled by the first letter before any article is searched: "G12" becomes
  // the gate word plus "12". Section 0 means there is no directory to jump to. A lone "G" or "B"
  // goes on to the search.
  if (key.size() > 1 && key[0] == 'G') return {texts->flight.gate + " " + key.substr(1), 0};
  if (key.size() > 1 && key[0] == 'B') return {texts->flight.belt + " " + key.substr(1), 0};
  static constexpr std::pair<const char*, int> kSections[] = {
      {"soogikohad", sections::kFood}, {"kauplused", sections::kShops}, {"teenused", sections::kServices}};
  // The lists are searched in this order and the first match wins. A list that is missing or no
  // array is passed over.
  for (const auto& [member_name, section] : kSections) {
    const nlohmann::json* entries = jsonv::member(shell.feeds.articles.json, member_name);
    if (!entries || !entries->is_array()) continue;
    for (const nlohmann::json& entry : *entries) {
      // A place may be keyed by an entry's picture name: that key names the entry in
      // either language.
      if (asKeyText(jsonv::member(entry, "img")) != key && asKeyText(jsonv::member(entry, "ID")) != key) continue;
      // An entry without a name still gives its section, so its bubble has no label but the jump
      // works.
      return {jsonv::text(entry, "name"), section};
    }
  }
  return {};
}

}  // namespace

// `mapIndex` selects both plan and mode. "parking" and "bus" have plans of their own and the rest
// share one. A text or number that is a key of the maps feed sets a pin there; without a pin, the
// shared plan shows the places to tap.
terminal_map::terminal_map(const shell_parts& shell, const nlohmann::json& mapIndex)
    : focusable("Terminal plan"), shell_(shell) {
  focus = [this](double, double) {
    // While the error page is up the map does not take the pointers.
    if (!offline()) scene::instance().stealPointers(*this);
  };

  auto shade = add(rectangle::create(screenWidth, screenHeight, Colour{0, 0, 0}));
  shade->alpha = 0.5;
  shade->blend = true;

  mask = add(fbo_object::create("Kaardi mask", 450, screenHeight - 30));
  mask->add(rectangle::create(480, screenHeight, Colour{1, 1, 1}));
  scroll = mask->add(scrollable::create("Kaardi scroll", 480, screenHeight));
  scroll->noSteal = true;
  inner = scroll->add(focusable::create("inner container"));
  inner->size = size2{kInnerSide, kInnerSide};

  // Stays empty for a number, which is still a valid key: asKeyText turns 12 into "12".
  const std::string index = mapIndex.is_string() ? mapIndex.get<std::string>() : "";
  const std::optional<std::string> key = asKeyText(&mapIndex);
  if (index == "parking")
    plan = inner->add(image::create(std::string("parking_map.jpg")));
  else if (index == "bus")
    plan = inner->add(image::create(std::string("bus_map.jpg")));
  else
    plan = inner->add(std::static_pointer_cast<quad>(button::create(std::string("map.png"))));

  const nlohmann::json& feed = shell.feeds.maps.json;
  const nlohmann::json* pinned = key && feed.is_object() ? jsonv::member(feed, *key) : nullptr;
  double pinX = 0, pinY = 0, pinW = 0, pinH = 0;
  // An entry that is no object counts as no pin, so the shared plan falls back to places mode.
  if (pinned && pinned->is_object()) {
    pin = inner->add(sharedPicture(shell.kit.map_icon, "content/map_icon.png"));
    pin->scale = vec3{0.75, 0.75, 1};
    pinW = pin->width();
    pinH = pin->height();
    pinX = jsonv::number(*pinned, "posX", 0);
    pinY = jsonv::number(*pinned, "posY", 0);
    pin->position = vec3{pinX + pinW - 240, pinY + 2 * pinH - 427, 0};
  } else if (index != "parking" && index != "bus") {
    // tap() does nothing unless this is set, so a plan with a pin, and the parking and bus plans,
    // can be moved and zoomed but not tapped.
    placesMode = true;
    buildPlaces();
  }

  zoom = pin ? kPinZoom : kPlacesZoom;
  const double W = plan->width(), H = plan->height();
  plan->position = vec3{W / 2.5, H / 4, 0};
  inner->scale = vec3{zoom, zoom, 1};
  scroll->movespeed = zoom;
  scroll->contentsize = size2{(W + 250) * zoom, (H + 350) * zoom};
  // This and the height below already include the starting zoom. pinchMove multiplies them by the
  // current zoom plus 0.2 and does not recompute them from the plan.
  startWidth = (W + 550) * zoom;
  startHeight = (H + 550) * zoom;
  scroll->movethreshold = kMoveThreshold;
  if (pin) {
    // The negative of the pin's position times the zoom, which brings the pin to the middle. With
    // posX 1000 and a pin 40 wide, the pin lies at x 800 and the scroller goes to -800 at zoom 1.
    // The offsets here must match those in the pin's position above.
    scroll->movetox((240 - pinX - pinW) * zoom, true);
    scroll->movetoy((427 - pinY - 2 * pinH) * zoom, true);
  } else {
    scroll->movetox(-W / 3 * zoom, true);
    scroll->movetoy(-H / 3 * zoom, true);
  }
  scroll->loaddistance = kViewDistance;
  scroll->visibledistance = kViewDistance;
  scroll->swipespeed = kSwipeSpeed;

  scroll->pinchrelativePress = [this](double, double, double distance, double) { pinchStart(distance); };
  scroll->pinchrelativeDrag = [this](double, double, double distance, double) { pinchMove(distance); };
  scroll->pinchrelativeRelease = [this](double, double, double, double) { pinchEnd(); };
  inner->click = [this](double x, double y) { tap(x, y); };

  // Added to the mask and not to the scroller, so it stays in place while the plan pans and zooms.
  closeButton = mask->add(button::create(std::string("close.png")));
  closeButton->position = vec3{190, -screenHeight / 2 + 50, 0};
  closeButton->click = [this](double, double) {
    if (offline()) return;
    scene::instance().stealPointers(*this);
    close(kFadeMs);
  };

  hint = add(image::create(std::string("content/gesture_zoom.png")));
  hint->scale = vec3{0.4, 0.4, 1};
  hint->position = vec3{0, 100, 0};
  // The animation belongs to the hint, so a strong pointer in its callback would make the hint
  // keep itself alive.
  std::weak_ptr<quad> weakHint = hint;
  // The hint stands for 2.5 s and fades for 0.5 s. Clearing `hint` at the end tells pinchStart
  // that nothing is left to fade.
  hint->anim.animate(*hint, {.to = {{hint->alpha, 0}},
                             .time = kHintFadeMs,
                             .start = kHintShownMs,
                             .ease = ease::inOutQuad,
                             .onComplete = [this, weakHint] {
                               if (auto h = weakHint.lock()) h->removeSelf();
                               hint.reset();
                             }});
}

void terminal_map::buildPlaces() {
  const nlohmann::json& feed = shell_.feeds.maps.json;
  // The record names its file once the feed store has made it.
  const std::string& filename = shell_.feeds.maps.filename.empty() ? kMapsFile : shell_.feeds.maps.filename;
  // The order matters: tap() stops at the first place it hits, so where places overlap the earlier
  // one takes the tap.
  for (std::string& key : placeOrder(feed, filename)) {
    const nlohmann::json* where = jsonv::member(feed, key);
    // Entries that are no objects get no node and cannot be tapped.
    if (!where || !where->is_object()) continue;
    auto node = inner->add(object::create("tooltip " + key, kPlaceSide, kPlaceSide));
    // A posX of 300 gives x 114 and a posY of 500 gives y 244. A missing coordinate counts as 0.
    node->position = vec3{jsonv::number(*where, "posX", 0) - 240 + 54, jsonv::number(*where, "posY", 0) + 171 - 427, 0};
    // The key is moved away here, so the node's name above has to be built first.
    places.push_back({std::move(key), std::move(node), nullptr, false});
  }
}

// The name and section of a place: looked up once and kept in the place's feed record
// until the feed store replaces the content (a place the content no longer holds is
// looked up each time).
name_and_section terminal_map::placeInfo(const std::string& key) {
  nlohmann::json& feed = shell_.feeds.maps.json;
  const auto found = feed.is_object() ? feed.find(key) : feed.end();
  if (found == feed.end() || !found->is_object()) return lookUp(shell_, key);
  nlohmann::json& record = *found;
  // Tests for the member, not its value: a null name left by a lookup that found nothing also
  // counts as done and saves searching the articles again.
  if (record.contains("name")) {
    const double section = jsonv::number(record, "location", 0);
    // Accepts just the range lookUp can produce, 4 to 6; any other number becomes 0, a place
    // without a directory.
    return {jsonv::text(record, "name"),
            section >= sections::kFood && section <= sections::kServices ? static_cast<int>(section) : 0};
  }
  name_and_section info = lookUp(shell_, key);
  // Null is stored for an unknown name, so the record still has the member that the test above
  // looks for.
  record["name"] = info.name ? nlohmann::json(*info.name) : nlohmann::json();
  record["location"] = info.section ? nlohmann::json(info.section) : nlohmann::json();
  // Until the next reread, which then takes the names of the language of its time.
  shell_.feeds.amended(shell_.feeds.maps);
  return info;
}

// The presence of the error page is the sign of being offline. Focus, the close button and the
// jump ask this; panning, pinching and showing bubbles do not.
bool terminal_map::offline() const { return shell_.feeds.errorpage() != nullptr; }

void terminal_map::stopScrolling() {
  // With the target set to the current position there is no distance left to glide.
  scroll->instance->targetposition = vec3{scroll->instance->position.x, scroll->instance->position.y, 0};
  scroll->instance->moving = false;
}

// ---- Zoom ---------------------------------------------------------------------------------

void terminal_map::pinchStart(double distance) {
  scroll->movethreshold = kPinchThreshold;
  pinching = true;
  // Chosen so that the distance at the start gives back the present zoom. At zoom 0.7 and distance
  // 200 the base is 0.5, and spreading the fingers to 500 gives 1.0.
  pinchBase_ = zoom - distance / 1000;
  // Alpha is 1 as long as the fade has not begun. In that case the long wait is replaced by a
  // short one; a hint already fading is left to finish.
  if (hint && hint->alpha == 1) {
    hint->anim.stop();
    std::weak_ptr<quad> weakHint = hint;
    hint->anim.animate(*hint, {.to = {{hint->alpha, 0}},
                               .time = kHintFadeMs,
                               .start = kHintPinchDelayMs,
                               .ease = ease::inOutQuad,
                               .onComplete = [this, weakHint] {
                                 if (auto h = weakHint.lock()) h->removeSelf();
                                 hint.reset();
                               }});
  }
}

void terminal_map::pinchMove(double distance) {
  // Ignores moves that arrive before a pinch has started or after it has ended.
  if (!pinching) return;
  const double before = zoom;
  // The base is not adjusted at the limits. With base 0.5 a distance of 1800 is held at 2, and the
  // zoom changes again once the distance falls below 1500.
  const double s = std::clamp(pinchBase_ + distance / 1000, kMinZoom, kMaxZoom);
  zoom = s;
  log("PINCH ", double{plan->position.x}, " ", double{plan->position.y}, " ", s);
  inner->scale = vec3{s, s, 1};
  scroll->movespeed = s;
  scroll->swipespeed = kSwipeSpeed * s;
  // The shift is zero at zoom 1 and reaches 150 and 200 px at zoom 2.
  inner->position = vec3{150 * (s - 1), 200 * (s - 1), 0};
  // Follows the zoom but does not shrink below the screen. A startWidth of 1000 gives 600 at zoom
  // 0.4, which the screen width replaces if it is larger.
  scroll->contentsize =
      size2{std::max(screenWidth, startWidth * (s + 0.2)), std::max(screenHeight, startHeight * (s + 0.2))};
  inner->size = size2{kInnerSide, std::max(screenHeight, 4 * startHeight * (s + 0.2))};
  const double atX = scroll->instance->position.x, atY = scroll->instance->position.y;
  // Moves the scroller along with the zoom: going from 1.0 to 1.1 shifts x by -600 and y by -150,
  // and zooming out shifts the other way. At a limit the zoom stays the same, so nothing moves.
  scroll->movetox(atX + 6000 * (before - s));
  scroll->movetoy(atY + 1500 * (before - s));
}

void terminal_map::pinchEnd() {
  pinching = false;
  // The high threshold outlasts the pinch by 100 ms, so a finger lifted slightly later than the
  // other does not pan the plan.
  animator::timer(*this, kThresholdBackMs, [this] { scroll->movethreshold = kMoveThreshold; });
}

// ---- Taps ---------------------------------------------------------------------------------

void terminal_map::tap(double x, double y) {
  // A tap counts only when the plan is at rest: not while it closes, glides or is being pinched.
  if (!placesMode || closing_ || scroll->instance->moving || pinching) return;
  // The tap comes in scaled px while the places lie in the unscaled plan: x 140 at zoom 0.7 means
  // 200 there.
  const double px = x / zoom, py = y / zoom;
  for (size_t i = 0; i < places.size(); ++i) {
    place& p = places[i];
    if (!p.node->hit(px - p.node->x(), py - p.node->y())) continue;
    // The first tap on a place opens its bubble and closes the one open elsewhere; a second tap
    // acts on the place. activePlace is -1 when no bubble is open.
    if (!p.bubble) {
      showBubble(p);
      if (activePlace >= 0 && static_cast<size_t>(activePlace) != i)
        hideBubble(places[static_cast<size_t>(activePlace)]);
      activePlace = static_cast<int>(i);
      return;
    }
    const int section = placeInfo(p.key).section;
    // isSection comes first so that section 0 does not reach `categories`. The section also needs
    // a slot above 0 and a carousel to jump in.
    const bool hasSlot = sections::isSection(section) && shell_.nav.categories[static_cast<size_t>(section)] > 0 &&
                         shell_.nav.carousel != nullptr;
    if (!hasSlot) {
      // Without a directory to go to, as for gates and belts, the second tap just closes the
      // bubble.
      hideBubble(p);
      if (activePlace == static_cast<int>(i)) activePlace = -1;
      return;
    }
    // Offline the bubble stays open and nothing else happens.
    if (offline()) return;
    jump(p, section);
    return;
  }
}

void terminal_map::showBubble(place& p) {
  const name_and_section info = placeInfo(p.key);
  auto bubble = p.node->add(object::create("bubble", 0, 0));
  bubble->position = vec3{0, -kBubbleAbove, 0};
  bubble->alpha = 0;
  auto background = bubble->add(sharedPicture(shell_.kit.map_tooltip, "content/map_tooltip.png"));
  bubble->size = size2{background->width(), background->height()};
  auto pointer = bubble->add(sharedPicture(shell_.kit.map_tooltip_pointer, "content/map_tooltip_pointer.png"));
  // Hangs the pointer under the background with 1.5 px of overlap, so no gap shows. A background
  // 60 high and a pointer 20 high give 30 + 10 - 1.5 = 38.5.
  pointer->position = vec3{0, background->height() / 2 + pointer->height() / 2 - 1.5, 0};
  if (info.name) {
    // Laid out just as wide as the name's one line, so the background fits the name.
    const host::FontRef& face = shell_.kit.font.roboto_light.title.face;
    // Tags are removed for measuring, as they take no room on the line; the label itself gets the
    // text with its tags.
    const double widthPx = host::platform().fonts->measure(withoutTags(*info.name), face, kBubbleTextPx).width;
    auto label = shell_.kit.createText(*info.name, widthPx + 4, -1.0, kBubbleTextPx, face);
    if (label) {
      bubble->add(label);
      label->scale = vec3{0.5, 0.5, 1};
      // Stretches the background sideways alone: a label width of 160 over a picture 100 wide
      // gives (160 + 40) / 100 = 2. The test avoids dividing by the width of an empty picture.
      if (background->size.width > 0) background->scale.x = (label->width() + 40) / background->size.width;
    }
  }
  bubble->anim.animate(*bubble, {.to = {{bubble->alpha, 1}}, .time = kFadeMs, .ease = ease::inOutQuad});
  // The tap height grows once, from 90 to 150, and hideBubble does not take it back. Without the
  // flag each showing would add another 60.
  if (!p.grown) {
    p.node->size.height = p.node->size.height + kBubbleReach;
    p.grown = true;
  }
  p.bubble = bubble;
}

void terminal_map::hideBubble(place& p) {
  if (!p.bubble) return;
  // The bubble owns the animation and with it this callback, so a strong pointer would keep the
  // bubble alive.
  std::weak_ptr<object> gone = p.bubble;
  p.bubble->anim.animate(*p.bubble,
                         {.to = {{p.bubble->alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [gone] {
                            if (auto b = gone.lock()) b->removeSelf();
                          }});
  // Cleared at once, while the node tree still holds the bubble for its fade. A tap during the
  // fade thus finds the place closed and opens a new bubble.
  p.bubble.reset();
}

void terminal_map::jump(place& p, int section) {
  const shell_parts& shell = shell_;
  const std::string key = p.key;
  activePlace = -1;
  // Sets closing_, so further taps are ignored while the map fades out over the section.
  close(kFadeMs);
  // The slot lies one further when a flight is set: a stored 5 becomes 6.
  shell.nav.slotJump(shell.nav.categories[static_cast<size_t>(section)] + (shell.tracking.flight.is_null() ? 0 : 1));
  shell.nav.openArticle = key;
}

// ---- Closing ------------------------------------------------------------------------------

void terminal_map::close(double fadeMs) {
  // A second call changes nothing; the fade of the first goes on with its own length.
  if (closing_) return;
  closing_ = true;
  stopScrolling();
  anim.animate(*this, {.to = {{alpha, 0}}, .time = fadeMs, .ease = ease::inOutQuad, .onComplete = [this] {
                         removeSelf();
                         // The gate is cleared only if it still holds this map, so an overlay put
                         // there during the fade stays. This comes last because it may drop the
                         // last reference to the map.
                         if (shell_.overlay.gate.get() == static_cast<object*>(this)) shell_.overlay.gate.reset();
                       }});
}

}  // namespace zt

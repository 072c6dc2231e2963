// The my flight page (see myflight.h): its copy of the tracked record, the poll and what a
// reload compares, the codeshare rotation and the clock, and the share, transport and
// remove controls. The build is in myflight_blocks.cpp, the notifications toggle and its
// hint box in myflight_notifications.cpp, the pure rules in myflight_rules.cpp.
// Application thread only.
#include "magazine/flights/myflight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/net/http_post.h"
#include "framework/net/url_encode.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/button.h"
#include "framework/widgets/focusable.h"
#include "framework/widgets/scrollable.h"
#include "magazine/flights/flight_record.h"
#include "magazine/flights/flight_times.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/flight_tracking.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/scaleable.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/fonts.h"
#include "platform/local_time.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt {

namespace {
using namespace myflight_rules;
// Keeps a private copy of the shell's tracked flight on screen and in step with it. `takeCopy`
// fills `copy_`, `build` draws from it, and `checkforupdates` compares it with the shell's record
// on a timer that rearms itself. `bypassStarted` makes the page active and ensures a build;
// `bypassEnded` drops the copy and fades the blocks out. `copy_`, `active_` and `mainBlock` are
// the shared state: they tell the poll, the reload and the number rotation whether there is still
// something to work on.
constexpr double kSeparatorGap = 30;
constexpr const char* kVisitLabel = "My flight";

// The backend stamps every look-up reply with the time of the reply: a later stamp alone
// is no change of the flight, and taking it for one would rebuild the page and vibrate at
// every download.
bool sameFlight(const nlohmann::json& a, const nlohmann::json& b) {
  // Without a stamp on either side the records are compared in place, which saves two copies.
  if (!a.is_object() || !b.is_object() || (!a.contains("timestamp") && !b.contains("timestamp")))
    return jsonv::recursive_compare(&a, &b);
  nlohmann::json x = a;
  nlohmann::json y = b;
  // Erased from the local copies only, and only at the top level: a stamp nested deeper still
  // counts as a change.
  x.erase("timestamp");
  y.erase("timestamp");
  return jsonv::recursive_compare(&x, &y);
}
}  // namespace

int myflight::utcMinute() {
  const double ms = host::platform().clock->epochMs();
  const double minutes = std::floor(ms / 60000.0);
  // The second `fmod` keeps the result in 0 to 1439 before the epoch too: minute -1 becomes 1439,
  // while 1500 becomes 60.
  return numbers::clampedInt<int>(std::fmod(std::fmod(minutes, 1440) + 1440, 1440));
}

myflight::myflight(const args& a) : articlepage_body(a, "myflight") {
  size = size2{screenWidth, kBlocksHeight + 100};
  pageContainer_ = add(object::create("page container"));
  auto backdrop = rectangle::create(screenWidth, kBlocksHeight + 400, Colour{0, 0, 0});
  // Blended: the section's picture shows through, darkened.
  backdrop->alpha = 0.6;
  backdrop->blend = true;
  pageContainer_->add(backdrop);
  // Added after the backdrop and apart from it, so that `bypassEnded` can fade and remove the
  // blocks while the backdrop stays.
  body = pageContainer_->add(object::create("body"));
  drawHeader(false);
  if (jsonv::member(shell.feeds.departures.json, "active") && !shell.tracking.flight.is_null()) takeCopy();
}

void myflight::drawHeader(bool allowChange) {
  // Without `allowChange` an existing header is kept; a caller passes true to have it drawn again,
  // for instance in another language.
  if (header_ && !allowChange) return;
  const bool english = isEnglish(shell.kit.translations);
  attachHeader(header_, std::string("headers/header_myflight") + (english ? "_en" : "") + ".png");
}

// A record that is not an object leaves `copy_` null, which the other methods read as having no
// flight.
void myflight::takeCopy() { copy_ = shell.tracking.flight.is_object() ? shell.tracking.flight : nlohmann::json(); }

void myflight::vibrate() const {
  const host::Platform& p = host::platform();
  if (!p.vibration || !p.app) return;
  const std::string os = p.app->osName();
  if (os == "linux" || os == "Linux") p.vibration->vibrate(page_kit::vibralength);
}

std::shared_ptr<text_block> myflight::addText(object& block, const std::string& markup, double fontsize, double y,
                                              const std::string& colour, int face, double x) {
  const host::FontRef& f = face == 0   ? shell.kit.roboto_thin
                           : face == 1 ? shell.kit.roboto_light
                                       : shell.kit.roboto_regular;
  const packed_colour_arg c = colour.empty() ? packed_colour_arg(-1.0) : packed_colour_arg(colour);
  // Texts of the two columns take half the width each.
  const double width = x == 0 ? screenWidth - 60 : screenWidth / 2 - 40;
  std::shared_ptr<text_block> t = shell.kit.createText(markup, width, c, fontsize, f);
  if (!t) return nullptr;
  // `y` is the top edge the caller wants; half the text's height is added to reach its position.
  t->position = vec3{x, y + t->height() / 2, 0};
  block.add(t);
  return t;
}

double myflight::separator(object& block, double y) {
  // Returns where the next block starts: from 100, a picture 4 high sits at 130 and the result is
  // 164; without a picture it is 160.
  y += kSeparatorGap;
  if (shell.kit.list_seperator) {
    auto sep = image_ref::create(*shell.kit.list_seperator);
    sep->position = vec3{0, y, 0};
    block.add(sep);
    y += sep->height();
  }
  return y + kSeparatorGap;
}

std::shared_ptr<focusable> myflight::control(object& block, const char* name, const std::shared_ptr<quad>& icon,
                                             const std::string& label, double x, double y) {
  // The control keeps its fixed name in every language: the label is only what it shows.
  auto area = focusable::create(name);
  area->size = size2{screenWidth / 2 - 20, 90};
  area->position = vec3{x, y, 0};
  if (icon) {
    auto pic = image_ref::create(*icon);
    pic->scale = vec3{0.5, 0.5, 1};
    pic->position = vec3{-area->width() / 2 + 40, 0, 0};
    area->add(pic);
  }
  // The label is plain text but `createText` takes markup, hence the escaping; `shownTexts` gets
  // the plain form. The width less 80, shifted by 40, leaves the left 80 for the icon.
  std::shared_ptr<text_block> t =
      shell.kit.createText(string::markupEscaped(label), area->width() - 80, -1.0, 20, shell.kit.roboto_regular);
  if (t) {
    t->position = vec3{40, 0, 0};
    area->add(t);
  }
  shownTexts.push_back(label);
  block.add(area);
  return area;
}

void myflight::loadcontent() {
  if (copy_.is_null()) return;
  // The shell reloads after downloads of the flight that often bring nothing new; a build
  // then would only redo what is on screen.
  if (mainBlock && viewInputs() == builtInputs_) return;
  build();
}

nlohmann::json myflight::viewInputs() const {
  // Whatever a build comes to read must be entered here as well, or a reload will take a changed
  // page for an unchanged one and skip it.
  nlohmann::json flight = copy_;
  if (flight.is_object()) flight.erase("timestamp");
  const TextTableRef texts = shell.kit.translations ? shell.kit.translations : shell.kit.languageTable("ees");
  const bool departure = flight_record::directionOf(copy_) == flight_record::direction::departure;
  const nlohmann::json& home = shell.feeds.home.json;
  const std::tm now = flight_times::localNow();
  // The hour enters only as night or not, so its passing alone calls for a build at 22:00 and at
  // 06:00, not every hour.
  const int hour = now.tm_hour;
  nlohmann::json inputs = {
      {"flight", std::move(flight)},
      {"language", texts->id},
      {"night", hour > 21 || hour < 6},
      {"zone", jsonv::member(home, "timezoneOffset") ? home["timezoneOffset"] : nullptr},
      {"gateOnMap", jsonv::member(shell.feeds.maps.json, jsonv::text(copy_, "gates", "")) != nullptr}};
  if (std::optional<std::string> belt = flight_record::myflightBelt(copy_))
    inputs["beltOnMap"] = jsonv::member(shell.feeds.maps.json, flight_record::kBeltLetter + *belt) != nullptr;
  if (departure) {
    // Entered as the outcome, not the time, so only a change of the answer forces a build.
    inputs["security"] = securityHigh(home, hm(now.tm_hour * 60L + now.tm_min));
  } else {
    // Counted in minutes, so within the last hour each new minute makes the inputs differ; null
    // stands for no countdown.
    const std::optional<int> baggage = baggageMinutes(copy_, now);
    inputs["baggage"] = baggage ? nlohmann::json(*baggage) : nlohmann::json();
    // `home` is const, and `[]` on a const record needs the key to exist, so `member` is asked
    // first.
    inputs["weather"] = jsonv::member(home, "weather") ? home["weather"] : nullptr;
  }
  return inputs;
}

// What the five block builders share: the record, its language and the running y.
void myflight::rotateNumbers(object* block) {
  // `block` identifies the build this timer chain was started for: after a rebuild or an exit
  // `mainBlock` is another or null, and the old chain ends here.
  if (mainBlock.get() != block || numbers.size() < 2) return;
  // Armed before the visibility test, so a hidden page skips turns but takes up the rotation again
  // once it shows.
  animator::timer(*block, kRotationMs, [this, block] { rotateNumbers(block); });
  if (!visible) return;
  const size_t from = shownNumber_;
  // Wraps round: with three numbers, index 2 is followed by 0.
  const size_t to = (from + 1) % numbers.size();
  shownNumber_ = to;
  text_block* old = numbers[from].get();
  text_block* next = numbers[to].get();
  old->anim.animate(
      *old, {.to = {{old->alpha, 0}}, .time = 400, .ease = ease::inOutQuad, .onComplete = [this, old, from, to] {
               old->visible = false;
               // The pictures of both dots are flipped, not set, so this relies on the dots
               // matching `shownNumber_` beforehand. The size test covers a build with fewer dots
               // than numbers.
               if (from < dots_.size() && to < dots_.size()) {
                 for (size_t i : {from, to}) {
                   for (const auto& pic : dots_[i]->children) pic->visible = !pic->visible;
                 }
               }
             }});
  next->visible = true;
  next->anim.animate(*next,
                     {.to = {{next->alpha, 1}}, .time = 400, .ease = ease::inOutQuad, .onComplete = [this, next] {
                        // Hides any other number still visible with no animation running, so that
                        // one remains; a number still fading is left to its own `onComplete`.
                        for (const auto& n : numbers) {
                          if (n.get() == next || !n->visible || n->anim.animations() > 0) continue;
                          n->visible = false;
                          n->alpha = 0;
                        }
                      }});
}

void myflight::stepClock() {
  const int minute = utcMinute();
  // `lastMinute_` starts at -1, which `utcMinute` never returns, so the first call goes through.
  // It is updated only after this test, so a missing clock does not use up the minute.
  if (minute == lastMinute_ || !clock || !weatherBlock) return;
  lastMinute_ = minute;
  // Read before the old text goes, since the new one takes its place.
  const vec3 at = clock->position.value();
  clock->removeSelf();
  clock = shell.kit.createText(clockText(minute, clockOffset_), screenWidth - 60, -1.0, 36, shell.kit.roboto_regular);
  if (!clock) return;
  clock->position = at;
  weatherBlock->add(clock);
}

void myflight::rearm() {
  // Keeps a single timer running even when `checkforupdates` is called directly, as
  // `bypassStarted` does.
  if (pollPending_) return;
  pollPending_ = true;
  animator::timer(*this, kPollMs, [this] {
    // Must be cleared before the check: the check ends in `rearm`, which would otherwise return at
    // once and stop the poll.
    pollPending_ = false;
    checkforupdates();
  });
}

bool myflight::checkforupdates() {
  // Every path through this method rearms, so the timer outlives a visit; while inactive it does
  // nothing else.
  if (!active_) {
    rearm();
    return false;
  }
  // The first copy of a visit is built without vibrating, since nothing has changed for the
  // reader.
  if (copy_.is_null() && !shell.tracking.flight.is_null()) {
    takeCopy();
    build();
    rearm();
    return true;
  }
  bool built = false;
  if (!copy_.is_null() && shell.tracking.flight.is_object() && !sameFlight(copy_, shell.tracking.flight)) {
    // The copy is renewed before the build, which reads it; left old, it would differ again at the
    // next poll and vibrate each time.
    takeCopy();
    build();
    vibrate();
    built = true;
  }
  rearm();
  return built;
}

void myflight::bypassStarted() {
  // Set before the check below, which returns false at once on an inactive page.
  active_ = true;
  visitStarted(kVisitLabel);
  const bool built = checkforupdates();
  if (body) {
    // A quick return can find the body partly faded by `bypassEnded`, so the fade is stopped and
    // full opacity restored.
    body->anim.stop();
    body->alpha = 1;
  }
  // Reached when the copy taken in the constructor still equals the shell's record: the check had
  // no reason to build, but the visit needs one.
  if (!built && shell.tracking.flight.is_object()) {
    takeCopy();
    build();
  }
}

void myflight::bypassEnded() {
  active_ = false;
  // Dropped at once, so the next visit starts from the shell's record of that moment.
  copy_ = nlohmann::json();
  visitEnded(kVisitLabel);
  if (hintBox) closeHint();
  if (!body) return;
  body->anim.animate(*body, {.to = {{body->alpha, 0}}, .time = 800, .start = 500, .onComplete = [this] {
                               // The blocks are what is fading, so they are let go only at the
                               // end. With `mainBlock` and `clock` null, `rotateNumbers` and
                               // `stepClock` return early.
                               if (body) body->removeSelf();
                               body.reset();
                               mainBlock.reset();
                               remarkBlock.reset();
                               secondaryBlock.reset();
                               weatherBlock.reset();
                               iconsBlock.reset();
                               clock.reset();
                             }});
}

void myflight::share() {
  vibrate();
  const host::Platform& p = host::platform();
  if (p.analytics) p.analytics->event("Clicks", "My flight", "Share flight", 0);
  const bool english = isEnglish(shell.kit.translations);
  // Falls back to the shell's record when the page holds no copy, as after `bypassEnded`.
  const std::string city = cityAndAirport(copy_.is_null() ? shell.tracking.flight : copy_, english).first;
  const std::optional<std::string> address = p.settings ? shareAddress(*p.settings, english, city) : std::nullopt;
  if (!address) {
    log("my flight: the share dialog host is not a plain host name; nothing opened");
    return;
  }
  if (p.browser) p.browser->openUrl(*address);
}

void myflight::transportJump() {
  const int slot = shell.nav.categories[sections::kTransport];
  // A slot of 0 or less counts as not placed, and the section's own constant is used instead.
  const double s = (slot > 0 ? slot : sections::kTransport) + 0.5;
  if (shell.nav.carousel) {
    // Each further slot moves the target left by a screen width plus the pad: with width 1000, pad
    // 20, `zeroposition` 0 and slot 3 it is 3.5 * -1020 + 1700 = -1870.
    const double target =
        s * -(screenWidth + navigation::itempad) + shell.nav.carousel->zeroposition + 1.7 * screenWidth;
    shell.nav.carousel->prepare();
    shell.nav.carousel->movetox(target);
  }
  if (shell.nav.scaleable) shell.nav.scaleable->open(0);
  vibrate();
}

void myflight::remove() {
  vibrate();
  // The page clears nothing itself here, and `checkforupdates` keeps the present copy as long as
  // the shell's record is no object.
  shell.tracking.removeMyFlight();
}

}  // namespace zt

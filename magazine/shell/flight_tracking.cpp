// Flight tracking (magazine/shell/flight_tracking.h): subscribing and unsubscribing at the
// backend, the tracked record and its file "myflight.json", its refresh and the my flight
// page's slot in the page carousel; the push intake and the banner are in
// flight_alerts.cpp. Application thread only; the downloads and posts run in their
// loaders' workers and call back between frames.
#include <string>

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/net/http_post.h"
#include "framework/net/url_json_2.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/feed_rules.h"
#include "magazine/shell/flight_tracking.h"
#include "magazine/shell/page_hooks.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/scaleable.h"
#include "magazine/shell/sections.h"
#include "platform/platform.h"
#include "platform/printable.h"
#include "platform/settings.h"

namespace zt {

namespace {

using nlohmann::json;

constexpr const char* kMyFlightFile = "myflight.json";
constexpr double kMyFlightTimerMs = 10000;
constexpr double kFlightLifetimeMs = 3600000;
constexpr double kSlideMs = 400;
constexpr double kRetryMs = 500;
constexpr double kResumeMs = 100;

bool has(const json& j, const char* key) {
  const json* m = jsonv::member(j, key);
  return m && !m->is_null();
}

// The flight's identity as the backend takes it: a number or a text; anything else none.
form_value idValue(const json& f) {
  const json* id = jsonv::member(f, "id");
  if (id && id->is_string()) return id->get<std::string>();
  if (id && id->is_number()) return id->get<double>();
  return {};
}

bool hasIdAndDirection(const json& f) {
  return !std::holds_alternative<std::monostate>(idValue(f).value) && jsonv::text(f, "direction").has_value();
}

// Whether two records name the same flight at the backend.
bool sameFlight(const json& a, const json& b) {
  if (!a.is_object() || !b.is_object() || !hasIdAndDirection(a) || !hasIdAndDirection(b)) return false;
  return *jsonv::member(a, "id") == *jsonv::member(b, "id") &&
         jsonv::text(a, "direction") == jsonv::text(b, "direction");
}

// What may replace "myflight.json": the flight itself, or the backend's word that it
// cannot give it any more. Anything else (an empty object, a bare error) is no answer.
bool isFlightReply(const json& reply) {
  return reply.is_object() && (hasIdAndDirection(reply) || (has(reply, "error") && has(reply, "timestamp")));
}

// The push service's device token, as the run's settings give it: the one value the feed
// store keeps out of its log lines and node names. None when it is empty.
std::optional<std::string> deviceToken() {
  const std::optional<std::string>& token = host::platform().settings->deviceToken;
  if (!token || token->empty()) return std::nullopt;
  return token;
}

// The section pages and premium pages in their slots, the removals of a new layout left out.
std::vector<object*> pages(scrollable& carousel) {
  std::vector<object*> found;
  for (const auto& child : carousel.instance->children)
    if (!child->removalQueued()) found.push_back(child.get());
  return found;
}

object* myFlightPage(scrollable& carousel) {
  auto all = pages(carousel);
  return all.empty() ? nullptr : all.front();
}

void setShown(object& page, bool shown) {
  page.visible = shown;
  if (LazyChild* lazy = LazyChild::of(page)) {
    if (shown)
      lazy->setVisibility.reset();  // the carousel shows and hides it by distance again
    else
      lazy->setVisibility = false;
  }
}

void logAnswer(const char* what, const std::shared_ptr<const json>& answer) {
  log(what, " ", host::printableName(answer ? answer->dump() : std::string("null")));
}

}  // namespace

flight_tracking::flight_tracking(object& node, flight_tracking_hooks hooks) : node_(node), hooks_(std::move(hooks)) {}

flight_tracking::~flight_tracking() = default;

void flight_tracking::attachTimerNode() { loading_ = node_.add(object::create()); }

void flight_tracking::attachBannerLayer() { alerts_ = node_.add(object::create("Alerts!")); }

// ======== The tracked flight ========

void flight_tracking::buildMyFlightFeed() {
  if (myflightFeed_ && myflightFeed_->feedloader) {
    log("cleanup previous loader");
    myflightFeed_->feedloader->removeSelf();
    myflightFeed_->feedloader.reset();
  }
  if (!flight.is_object() || !hasIdAndDirection(flight)) {
    // A reply that says the flight is gone carries no identity: the address stays.
    if (!flight.is_object()) myflightFeed_.reset();
    return;
  }
  // Every value encoded: the device token and the flight's values come from outside.
  std::string url = hooks_.backend() + "getflight.php?flight_id=" + url_encode(idValue(flight)).value_or("") +
                    "&flight_direction=" + url_encode(jsonv::text(flight, "direction", ""));
  if (const std::optional<std::string> token = deviceToken()) url += "&deviceID=" + url_encode(*token);
  myflightFeed_ = FeedRecord{.url = std::move(url), .filename = kMyFlightFile};
}

void flight_tracking::prepareMyFlight() {
  if (flight.is_null()) {
    myflightFeed_.reset();
    return;
  }
  if (!flight.is_object() || !hasIdAndDirection(flight)) {
    dropMyFlight(false);
    return;
  }
  buildMyFlightFeed();
}

void flight_tracking::fetchMyFlight(std::function<void()> complete, std::function<void()> failed, bool reloadOpenPage) {
  buildMyFlightFeed();
  if (flight.is_null() || !myflightFeed_) {
    if (failed) failed();
    return;
  }
  hooks_.download(
      *myflightFeed_,
      [this, complete = std::move(complete), reloadOpenPage] {
        applyMyFlightReply();
        if (reloadOpenPage) reloadOpenMyFlightPage();
        if (complete) complete();
      },
      std::move(failed));
  if (myflightFeed_ && myflightFeed_->feedloader) myflightFeed_->feedloader->accept = isFlightReply;
}

void flight_tracking::applyMyFlightReply() {
  const json previous = flight;
  JsonDocument stored = jsonfile::open(kMyFlightFile);
  flight = stored.json;
  // The user's choice of notifications outlives a reply that does not say it.
  const json* status = jsonv::member(previous, "notif_status");
  if (flight.is_object() && !flight.contains("notif_status") && status) {
    flight["notif_status"] = *status;
    stored.json = flight;
    stored.save();
  }
  if (lead_page_hooks* lead = hooks_.leadPage()) lead->showFlight();
}

void flight_tracking::rereadStoredFlight() {
  flight = jsonfile::open(kMyFlightFile).json;
  if (const json* stamp = jsonv::member(flight, "timestamp")) {
    const std::optional<double> t = timestampMs(stamp);
    if ((t && host::platform().clock->epochMs() - *t > kFlightLifetimeMs) || jsonv::member(flight, "error")) {
      log("REMOVE MY FLIGHT");
      removeMyFlight();
    } else if (lead_page_hooks* lead = hooks_.leadPage()) {
      lead->showFlight();
    }
  }
  armMyFlightTimer();
}

void flight_tracking::armMyFlightTimer() {
  // One timer at a time: `loading` carries nothing else.
  object* node = loading_.get();
  if (!node) return;
  node->anim.stop();
  animator::timer(*node, kMyFlightTimerMs, [this] { updateMyFlight(); });
}

void flight_tracking::updateMyFlight() {
  if (!myflightFeed_) return;
  fetchMyFlight([this] { armMyFlightTimer(); });
}

void flight_tracking::addMyFlight(const nlohmann::json& record) {
  scrollable* carousel = hooks_.carousel();
  if (!carousel) {
    log("magazine: addMyFlight before the magazine view exists");
    return;
  }
  if (!record.is_object() || !hasIdAndDirection(record)) {
    log("magazine: addMyFlight without a flight's id and direction");
    return;
  }
  const std::string direction = jsonv::text(record, "direction", "");
  const std::optional<std::string> token = deviceToken();
  const TextTableRef& translations = hooks_.kit().translations;
  auto post = node_.add(http_post::create(hooks_.backend() + "flightPost.php",
                                          {{"refer", "zantre_airport"},
                                           {"deviceID", token},
                                           {"lang", translations ? translations->id : std::string()},
                                           {"flightID", idValue(record)},
                                           {"direction", direction},
                                           {"deviceType",
                                            [] {
                                              const std::string os = host::platform().app->osName();
                                              return os == "linux" || os == "Linux" ? "android" : "ios";
                                            }()},
                                           {"hash", "add"}},
                                          {}, [] { log("KATKI"); }));
  // The post calls this from its own child, so it is live then; the root owns the post.
  http_post* sent = post.get();
  post->completeFunc = [this, sent, record](std::shared_ptr<const json> answer) {
    logAnswer("ADDED", answer);
    if (!subscriptionAccepted(sent->status, answer.get())) return;
    // Only the flight that was posted: another one added since has a post of its own.
    if (!sameFlight(flight, record)) return;
    flight["notif_status"] = 1;
    JsonDocument{.filename = kMyFlightFile, .json = flight}.save();
  };

  std::string city;
  if (const json* stopovers = jsonv::member(record, "stopovers");
      stopovers && stopovers->is_array() && !stopovers->empty())
    city = jsonv::text((*stopovers)[0], "name_en", "");
  city = city.substr(0, city.find('-'));
  host::platform().analytics->event("Flights", direction == "A" ? "Arrivals" : "Departures", city, 0);

  ++hideStep_;  // a hide still pending from a removal must not hide the page again
  if (object* page = myFlightPage(*carousel)) setShown(*page, true);
  if (flight.is_null()) {
    const double pitch = screenWidth + carousel->itempad;
    slidePages(pitch);
    carousel->contentsize.width += pitch;
  }

  // Notifications are on only once the backend accepts the post; until then the flight
  // keeps what it had, and a flight new to tracking has them off.
  const json* earlier = sameFlight(flight, record) ? jsonv::member(flight, "notif_status") : nullptr;
  json tracked = record;
  tracked["notif_status"] = earlier && earlier->is_number() ? *earlier : json(0);
  flight = std::move(tracked);
  buildMyFlightFeed();
  JsonDocument{.filename = kMyFlightFile, .json = flight}.save();

  scrollToMyFlight(direction == "A" ? 1.5 : 0.5);
  if (lead_page_hooks* lead = hooks_.leadPage()) lead->showFlight();
}

void flight_tracking::removeMyFlight() { dropMyFlight(true); }

// Stops tracking. Only the user's removal tells the backend; a record that cannot be
// tracked is dropped here alone.
void flight_tracking::dropMyFlight(bool unsubscribe) {
  scrollable* carousel = hooks_.carousel();
  object* page = carousel ? myFlightPage(*carousel) : nullptr;
  if (page && page->visible) {
    const double pitch = screenWidth + carousel->itempad;
    slidePages(-pitch);
    // On the page, not the root: a refresh or resume right after must not leave it showing.
    const unsigned hide = ++hideStep_;
    animator::timer(*page, kSlideMs, [this, page, hide] {
      if (hide == hideStep_) setShown(*page, false);
    });
    carousel->contentsize.width -= pitch;
    if (zt::scaleable* overview = hooks_.overview()) overview->reset();
  }
  if (unsubscribe) {
    node_.add(http_post::create(
        hooks_.backend() + "flightPost.php",
        {{"refer", "zantre_airport"}, {"deviceID", deviceToken()}, {"hash", "remove"}},
        [](std::shared_ptr<const json>) { log("REMOVED"); }, [] { log("KATKI"); }));
  }
  if (myflightFeed_ && myflightFeed_->feedloader) myflightFeed_->feedloader->removeSelf();
  flight = nullptr;
  myflightFeed_.reset();
  JsonDocument{.filename = kMyFlightFile}.save();
  if (lead_page_hooks* lead = hooks_.leadPage()) lead->removeFlight();
}

// Every page one slot along over 400 ms; a page still sliding goes on from where it was
// going, so a removal and an addition close together leave the slots as they were.
void flight_tracking::slidePages(double dx) {
  const double now = host::nowMs();
  std::vector<std::pair<std::weak_ptr<object>, double>> targets;
  for (const auto& child : hooks_.carousel()->instance->children) {
    if (child->removalQueued()) continue;
    double from = child->position.x;
    if (now < slideEndsMs_)
      for (const auto& [node, target] : slideTargets_)
        if (node.lock() == child) from = target;
    const double to = from + dx;
    child->anim.animate(*child, {.to = {{child->position.x, to}}, .time = kSlideMs, .ease = ease::inOutQuad});
    targets.emplace_back(child, to);
  }
  slideTargets_ = std::move(targets);
  slideEndsMs_ = now + kSlideMs;
}

// The carousel at once at the my flight page (slot 0.5; an arrival's 1.5 lands on it
// as well after the overview's centring), and the overview open on it.
void flight_tracking::scrollToMyFlight(double slot) {
  scrollable* carousel = hooks_.carousel();
  const double pitch = screenWidth + carousel->itempad;
  carousel->movetox(slot * -pitch + carousel->zeroposition + 1.7 * screenWidth, true);
  carousel->prepare();
  if (zt::scaleable* overview = hooks_.overview()) overview->open(-screenWidth / 2);
}

// The my flight page, when it is the overview's open page and its body is built, rebuilds
// from the new record.
void flight_tracking::reloadOpenMyFlightPage() {
  const zt::scaleable* overview = hooks_.overview();
  if (!overview || !overview->openitem) return;
  const auto* holder = dynamic_cast<const lazyrequire2*>(overview->openitem.get());
  const auto* page = holder ? dynamic_cast<const articlepage*>(holder->content.get()) : nullptr;
  if (page && page->article == sections::kMyFlight && page->loadcontent) page->loadcontent();
}

void flight_tracking::openMyflight(bool useropen) {
  if (hooks_.carousel()) {
    if (!flight.is_null() && myflightFeed_) fetchMyFlight({}, {}, true);
    scrollToMyFlight(0.5);
    return;
  }
  if (!useropen) return;
  // Once, before the view exists: the retry carries no `useropen`.
  animator::timer(node_, kRetryMs, [this] { openMyflight(false); });
}

void flight_tracking::postPause() { paused_ = true; }

void flight_tracking::postResume() {
  paused_ = false;
  node_.anim.stop();  // the root's timers; the two start-up waits run elsewhere
  takePushData(false);
  animator::timer(node_, kResumeMs, [this] { hooks_.fullCycle(); });
}

}  // namespace zt

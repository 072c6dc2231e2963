// The tracked flight and push alerts: subscribing and unsubscribing at the backend, the
// tracked record and its file "myflight.json", its refresh, the my flight page's slot in
// the page carousel, the push intake and the alert banner. Application thread only; the
// downloads and posts run in their loaders' workers and call back between frames.
#include <cmath>
#include <string>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/net/http_post.h"
#include "framework/net/url_json_2.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"
#include "magazine/shell/sections.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "platform/printable.h"
#include "platform/push.h"
#include "platform/settings.h"

namespace zt {

namespace {

using nlohmann::json;

constexpr const char* kMyFlightFile = "myflight.json";
constexpr double kSlideMs = 400;
constexpr double kRetryMs = 500;
constexpr double kResumeMs = 100;
constexpr double kBannerSlideMs = 500;
constexpr double kBannerStayMs = 5000;
constexpr double kBannerHeight = 100;
constexpr double kBannerOffset = 52;  // half the banner and a little: just off the screen

bool has(const json& j, const char* key) {
  const json* m = member(j, key);
  return m && !m->is_null();
}

// The flight's identity as the backend takes it: a number or a text; anything else none.
form_value idValue(const json& f) {
  const json* id = member(f, "id");
  if (id && id->is_string()) return id->get<std::string>();
  if (id && id->is_number()) return id->get<double>();
  return {};
}

bool hasIdAndDirection(const json& f) {
  return !std::holds_alternative<std::monostate>(idValue(f).value) && text(f, "direction").has_value();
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

object* myFlightPage(const std::shared_ptr<scrollable>& carousel) {
  if (!carousel) return nullptr;
  auto all = pages(*carousel);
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

// ======== Push intake ========

void magazine::startPushIntake() {
  host::Push* push = host::platform().push;
  push->setArrivalCallback([this](bool openedByUser) { takePushData(openedByUser); });
  // The host's callback points at this root: it goes with it.
  pushArrival_ = std::shared_ptr<void>(nullptr, [push](void*) { push->setArrivalCallback({}); });
  // The director hands the host's pause and resume to the root's hooks.
  object_base::postPause = [this] {
    postPause();
    return false;
  };
  object_base::postResume = [this] {
    postResume();
    return false;
  };
}

void magazine::takePushData(bool useropen) {
  const std::vector<std::string> payloads = host::platform().push->takePending();
  log("Data size: ", static_cast<double>(payloads.size()));
  for (const std::string& payload : payloads) log(host::printableName(payload));
  for (const std::string& payload : payloads) {
    std::optional<json> alert = parseJson(payload);
    if (!alert || !alert->is_object() || !has(*alert, "alert")) continue;
    (*alert)["openedByUser"] = useropen;
    if (useropen) openMyflight(true);
    alertsQueue.push_front(std::move(*alert));
  }
  initAlertQueue();
}

// ======== The banner ========

double magazine::fittedTextSize(double measuredWidth, double size, double maxWidth, double fitWidth) {
  const double w = 4 + measuredWidth;
  return w > maxWidth ? std::floor(fitWidth / w * size) : size;
}

void magazine::initAlertQueue() {
  if (!alerts || alertsQueue.empty() || notification) return;
  json alert = std::move(alertsQueue.front());
  alertsQueue.pop_front();
  showAlert(alert);
}

namespace {

double measured(const std::string& plain, double size, const FontTable& font) {
  return host::platform().fonts->measure(plain, font.roboto_light.title.face, size).width;
}

}  // namespace

void magazine::showAlert(const json& alert) {
  const json* details = member(alert, "details");
  const std::optional<std::string> flightText = details ? text(*details, "flightText") : std::nullopt;
  if (!flightText) return;  // no flight line: dropped, the next alert waits for the next intake
  const std::string remarkText = details ? text(*details, "remarkText", "") : "";

  auto banner = alerts->add(object::create("Notification: " + *flightText, screenWidth, kBannerHeight));
  auto header = banner->add(image::create("content/alert_header.png"));
  const double top = -header->size.height / 2;
  const double bottom = header->size.height / 2;
  // White lines in the light title face (bold runs in the regular one); outside texts
  // go in as plain text.
  auto line = [this](const std::string& plain, double width, double sizePx) -> std::shared_ptr<object> {
    auto node = createText(string::markupEscaped(plain), width, -1.0, sizePx,
                           host::FontPair{font.roboto_light.title.face, font.roboto_regular.title.face});
    if (node && node->identifier == "Failed text") return nullptr;
    return node;
  };
  auto place = [&](const std::string& plain, double sizePx, double maxWidth, double fitWidth) {
    const double w = 4 + measured(plain, sizePx, font);
    const double fitted = fittedTextSize(w - 4, sizePx, maxWidth, fitWidth);
    return line(plain, fitted == sizePx ? w : fitWidth, fitted);
  };
  if (!remarkText.empty()) {
    if (auto flightLine = place(*flightText, 24, 300, 300)) {
      flightLine->position.y = top + 20 + flightLine->size.height / 2;
      banner->add(flightLine);
    }
    if (auto remarkLine = place(remarkText, 32, 340, 340)) {
      remarkLine->position.y = bottom - 20 - remarkLine->size.height / 2;
      banner->add(remarkLine);
    }
  } else if (auto flightLine = place(*flightText, 34, 340, 360)) {
    banner->add(flightLine);
  }
  if (const std::optional<std::string> time = text(alert, "time")) {
    if (auto timeLine = line(*time, 4 + measured(*time, 16, font), 16)) {
      timeLine->position =
          vec3{screenWidth / 2 - 10 - timeLine->size.width / 2, top + 10 + timeLine->size.height / 2, 0};
      banner->add(timeLine);
    }
  }

  object* b = banner.get();
  b->position.y = -screenHeight / 2 - kBannerOffset;
  b->anim.animate(
      *b,
      {.to = {{b->position.y, -screenHeight / 2 + kBannerOffset}}, .time = kBannerSlideMs, .ease = ease::inOutQuad});
  // Every press anywhere reaches it (presses are offered to every node); one while it
  // moves or waits to go is ignored.
  b->absolutePress = [this, b](double, double) {
    if (b->anim.animations() > 0) return;
    b->anim.animate(*b, {.to = {{b->timervalue, b->timervalue}}, .time = kBannerStayMs, .onComplete = [this, b] {
                           b->anim.animate(*b, {.to = {{b->position.y, -screenHeight / 2 - kBannerOffset}},
                                                .time = kBannerSlideMs,
                                                .ease = ease::inOutQuad,
                                                .onComplete = [this, b] {
                                                  b->removeSelf();
                                                  if (notification.get() == b) notification.reset();
                                                  initAlertQueue();
                                                }});
                         }});
  };
  notification = banner;
}

// ======== The tracked flight ========

void magazine::buildMyFlightFeed() {
  if (myflightFeed && myflightFeed->feedloader) {
    log("cleanup previous loader");
    myflightFeed->feedloader->removeSelf();
    myflightFeed->feedloader.reset();
  }
  if (!flight.is_object() || !hasIdAndDirection(flight)) {
    // A reply that says the flight is gone carries no identity: the address stays.
    if (!flight.is_object()) myflightFeed.reset();
    return;
  }
  // Every value encoded: the device token and the flight's values come from outside.
  std::string url = domainAddr + "getflight.php?flight_id=" + url_encode(idValue(flight)).value_or("") +
                    "&flight_direction=" + url_encode(text(flight, "direction", ""));
  if (const std::optional<std::string> token = deviceToken()) url += "&deviceID=" + url_encode(*token);
  myflightFeed = FeedRecord{.url = std::move(url), .filename = kMyFlightFile};
}

void magazine::prepareMyFlight() {
  if (flight.is_null()) {
    myflightFeed.reset();
    return;
  }
  if (!flight.is_object() || !hasIdAndDirection(flight)) {
    dropMyFlight(false);
    return;
  }
  buildMyFlightFeed();
}

void magazine::fetchMyFlight(std::function<void()> complete, std::function<void()> failed) {
  buildMyFlightFeed();
  if (flight.is_null() || !myflightFeed) {
    if (failed) failed();
    return;
  }
  updatefeed(
      *myflightFeed,
      [this, complete = std::move(complete)] {
        applyMyFlightReply();
        if (complete) complete();
      },
      std::move(failed));
  if (myflightFeed && myflightFeed->feedloader) myflightFeed->feedloader->accept = isFlightReply;
}

void magazine::applyMyFlightReply() {
  const json previous = flight;
  JsonDocument stored = jsonfile::open(kMyFlightFile);
  flight = stored.json;
  // The user's choice of notifications outlives a reply that does not say it.
  const json* status = member(previous, "notif_status");
  if (flight.is_object() && !flight.contains("notif_status") && status) {
    flight["notif_status"] = *status;
    stored.json = flight;
    stored.save();
  }
  if (lead_page_hooks* lead = builtLeadPage()) lead->showFlight();
  reloadOpenMyFlightPage();
}

void magazine::updateMyFlight() {
  if (!myflightFeed) return;
  fetchMyFlight([this] { armMyFlightTimer(); });
}

void magazine::addMyFlight(const nlohmann::json& record) {
  if (!carousel) {
    log("magazine: addMyFlight before the magazine view exists");
    return;
  }
  if (!record.is_object() || !hasIdAndDirection(record)) {
    log("magazine: addMyFlight without a flight's id and direction");
    return;
  }
  const std::string direction = text(record, "direction", "");
  const std::optional<std::string> token = deviceToken();
  add(http_post::create(
      domainAddr + "flightPost.php",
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
      [](std::shared_ptr<const json> answer) { logAnswer("ADDED", answer); }, [] { log("KATKI"); }));

  std::string city;
  if (const json* stopovers = member(record, "stopovers"); stopovers && stopovers->is_array() && !stopovers->empty())
    city = text((*stopovers)[0], "name_en", "");
  city = city.substr(0, city.find('-'));
  host::platform().analytics->event("Flights", direction == "A" ? "Arrivals" : "Departures", city, 0);

  ++hideStep_;  // a hide still pending from a removal must not hide the page again
  if (object* page = myFlightPage(carousel)) setShown(*page, true);
  if (flight.is_null()) {
    const double pitch = screenWidth + carousel->itempad;
    slidePages(pitch);
    carousel->contentsize.width += pitch;
  }

  json tracked = record;
  tracked["notif_status"] = 1;
  flight = std::move(tracked);
  buildMyFlightFeed();
  JsonDocument{.filename = kMyFlightFile, .json = flight}.save();

  scrollToMyFlight(direction == "A" ? 1.5 : 0.5);
  if (lead_page_hooks* lead = builtLeadPage()) lead->showFlight();
}

void magazine::removeMyFlight() { dropMyFlight(true); }

// Stops tracking. Only the user's removal tells the backend; a record that cannot be
// tracked is dropped here alone.
void magazine::dropMyFlight(bool unsubscribe) {
  object* page = myFlightPage(carousel);
  if (page && page->visible) {
    const double pitch = screenWidth + carousel->itempad;
    slidePages(-pitch);
    // On the page, not the root: a refresh or resume right after must not leave it showing.
    const unsigned hide = ++hideStep_;
    page->anim.animate(
        *page, {.to = {{page->timervalue, page->timervalue}}, .time = kSlideMs, .onComplete = [this, page, hide] {
                  if (hide == hideStep_) setShown(*page, false);
                }});
    carousel->contentsize.width -= pitch;
    if (scaleable) scaleable->reset();
  }
  if (unsubscribe) {
    add(http_post::create(
        domainAddr + "flightPost.php", {{"refer", "zantre_airport"}, {"deviceID", deviceToken()}, {"hash", "remove"}},
        [](std::shared_ptr<const json>) { log("REMOVED"); }, [] { log("KATKI"); }));
  }
  if (myflightFeed && myflightFeed->feedloader) myflightFeed->feedloader->removeSelf();
  flight = nullptr;
  myflightFeed.reset();
  JsonDocument{.filename = kMyFlightFile}.save();
  if (lead_page_hooks* lead = builtLeadPage()) lead->removeFlight();
}

// Every page one slot along over 400 ms; a page still sliding goes on from where it was
// going, so a removal and an addition close together leave the slots as they were.
void magazine::slidePages(double dx) {
  const double now = host::nowMs();
  std::vector<std::pair<std::weak_ptr<object>, double>> targets;
  for (const auto& child : carousel->instance->children) {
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
void magazine::scrollToMyFlight(double slot) {
  const double pitch = screenWidth + carousel->itempad;
  carousel->movetox(slot * -pitch + carousel->zeroposition + 1.7 * screenWidth, true);
  carousel->prepare();
  if (scaleable) scaleable->open(-screenWidth / 2);
}

// The my flight page, when it is the overview's open page and its body is built, rebuilds
// from the new record.
void magazine::reloadOpenMyFlightPage() {
  if (!scaleable || !scaleable->openitem) return;
  const auto* holder = dynamic_cast<const lazyrequire2*>(scaleable->openitem.get());
  const auto* page = holder ? dynamic_cast<const articlepage*>(holder->content.get()) : nullptr;
  if (page && page->article == sections::kMyFlight && page->loadcontent) page->loadcontent();
}

void magazine::openMyflight(bool useropen) {
  if (carousel) {
    if (!flight.is_null() && myflightFeed) fetchMyFlight();
    scrollToMyFlight(0.5);
    return;
  }
  if (!useropen) return;
  // Once, before the view exists: the retry carries no `useropen`.
  anim.animate(*this,
               {.to = {{timervalue, timervalue}}, .time = kRetryMs, .onComplete = [this] { openMyflight(false); }});
}

void magazine::postPause() {}

void magazine::postResume() {
  anim.stop();  // the root's timers; the two start-up waits run elsewhere
  takePushData(false);
  anim.animate(
      *this, {.to = {{timervalue, timervalue}}, .time = kResumeMs, .onComplete = [this] { updateFeeds(cycle::full); }});
}

}  // namespace zt

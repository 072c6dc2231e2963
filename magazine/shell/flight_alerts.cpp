// Flight tracking's push intake and alert banner (magazine/shell/flight_tracking.h): the
// host's pending payloads become queued alerts, shown one at a time in a banner that slides
// in at the top and goes on a tap. Application thread only; the host's arrival callback
// runs between frames.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "magazine/shell/flight_tracking.h"
#include "magazine/shell/page_kit.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "platform/printable.h"
#include "platform/push.h"

namespace zt {

namespace {

using nlohmann::json;

constexpr double kBannerSlideMs = 500;
constexpr double kBannerStayMs = 5000;
constexpr double kBannerHeight = 100;
constexpr double kBannerOffset = 52;  // half the banner and a little: just off the screen

bool has(const json& j, const char* key) {
  const json* m = jsonv::member(j, key);
  return m && !m->is_null();
}

}  // namespace

// ======== Push intake ========

void flight_tracking::startPushIntake() {
  host::Push* push = host::platform().push;
  push->setArrivalCallback([this](bool openedByUser) {
    // A phone delivers nothing to a paused app: what arrives now waits for the resume's
    // intake, which takes it in one list with the others.
    if (!paused_) takePushData(openedByUser);
  });
  // The host's callback points at this root: it goes with it.
  pushArrival_ = std::shared_ptr<void>(nullptr, [push](void*) { push->setArrivalCallback({}); });
  // The director hands the host's pause and resume to the root's hooks.
  node_.object_base::postPause = [this] {
    postPause();
    return false;
  };
  node_.object_base::postResume = [this] {
    postResume();
    return false;
  };
}

void flight_tracking::takePushData(bool useropen) {
  const std::vector<std::string> payloads = host::platform().push->takePending();
  log("Data size: ", static_cast<double>(payloads.size()));
  for (const std::string& payload : payloads) log(host::printableName(payload));
  for (const std::string& payload : payloads) {
    std::optional<json> alert = jsonv::parseJson(payload);
    if (!alert || !alert->is_object() || !has(*alert, "alert")) continue;
    (*alert)["openedByUser"] = useropen;
    if (useropen) openMyflight(true);
    alertsQueue_.push_front(std::move(*alert));
  }
  initAlertQueue();
}

// ======== The banner ========

double flight_tracking::fittedTextSize(double measuredWidth, double size, double maxWidth, double fitWidth) {
  const double w = 4 + measuredWidth;
  return w > maxWidth ? std::min(size, std::floor(fitWidth / w * size)) : size;
}

void flight_tracking::initAlertQueue() {
  if (!alerts_ || alertsQueue_.empty() || notification_) return;
  json alert = std::move(alertsQueue_.front());
  alertsQueue_.pop_front();
  showAlert(alert);
}

namespace {

double measured(const std::string& plain, double size, const FontTable& font) {
  return host::platform().fonts->measure(plain, font.roboto_light.title.face, size).width;
}

// The text a markup line shows: its tags dropped and the usual entities read, for
// measuring. An entity it does not know stays as written.
std::string plainOfMarkup(std::string_view markup) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {{"&lt;", '<'},   {"&gt;", '>'},   {"&amp;", '&'},
                                                                    {"&quot;", '"'}, {"&#39;", '\''}, {"&apos;", '\''}};
  std::string plain;
  for (size_t i = 0; i < markup.size();) {
    if (markup[i] == '<') {
      const size_t end = markup.find('>', i);
      if (end == std::string_view::npos) break;  // an unclosed tag shows nothing
      i = end + 1;
      continue;
    }
    if (markup[i] == '&') {
      const auto* entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                        [&](const auto& e) { return markup.substr(i).starts_with(e.first); });
      if (entity != std::end(kEntities)) {
        plain += entity->second;
        i += entity->first.size();
        continue;
      }
    }
    plain += markup[i++];
  }
  return plain;
}

}  // namespace

void flight_tracking::showAlert(const json& alert) {
  const json* details = jsonv::member(alert, "details");
  const std::optional<std::string> flightText = details ? jsonv::text(*details, "flightText") : std::nullopt;
  if (!flightText) return;  // no flight line: dropped, the next alert waits for the next intake
  const std::string remarkText = details ? jsonv::text(*details, "remarkText", "") : "";

  auto banner = alerts_->add(object::create("Notification: " + *flightText, screenWidth, kBannerHeight));
  auto header = banner->add(image::create("content/alert_header.png"));
  const double top = -header->size.height / 2;
  const double bottom = header->size.height / 2;
  // White lines in the light title face (bold runs in the regular one). The flight line is
  // markup (the backend bolds the flight number); the other texts go in as plain text.
  page_kit& kit = hooks_.kit();
  const FontTable& font = kit.font;
  auto line = [&kit, &font](const std::string& markup, double width, double sizePx) -> std::shared_ptr<object> {
    auto node = kit.createText(markup, width, -1.0, sizePx,
                               host::FontPair{font.roboto_light.title.face, font.roboto_regular.title.face});
    if (node && node->identifier == "Failed text") return nullptr;
    return node;
  };
  auto place = [&](const std::string& markup, double sizePx, double maxWidth, double fitWidth) {
    const double w = 4 + measured(plainOfMarkup(markup), sizePx, font);
    const double fitted = fittedTextSize(w - 4, sizePx, maxWidth, fitWidth);
    return line(markup, fitted == sizePx ? w : fitWidth, fitted);
  };
  if (!remarkText.empty()) {
    if (auto flightLine = place(*flightText, 24, 300, 300)) {
      flightLine->position.y = top + 20 + flightLine->size.height / 2;
      banner->add(flightLine);
    }
    if (auto remarkLine = place(string::markupEscaped(remarkText), 32, 340, 340)) {
      remarkLine->position.y = bottom - 20 - remarkLine->size.height / 2;
      banner->add(remarkLine);
    }
  } else if (auto flightLine = place(*flightText, 34, 340, 360)) {
    banner->add(flightLine);
  }
  if (const std::optional<std::string> time = jsonv::text(alert, "time")) {
    if (auto timeLine = line(string::markupEscaped(*time), 4 + measured(*time, 16, font), 16)) {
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
    animator::timer(*b, kBannerStayMs, [this, b] {
      b->anim.animate(*b, {.to = {{b->position.y, -screenHeight / 2 - kBannerOffset}},
                           .time = kBannerSlideMs,
                           .ease = ease::inOutQuad,
                           .onComplete = [this, b] {
                             b->removeSelf();
                             if (notification_.get() == b) notification_.reset();
                             initAlertQueue();
                           }});
    });
  };
  notification_ = banner;
}

}  // namespace zt

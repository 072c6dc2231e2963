// The my flight page's notifications (see myflight.h): the toggle, the subscription post
// whose answer decides the bell and the stored `notif_status`, and the hint box that tells
// the state. Taps wait while a post is out; the answer finds the page as it is then (left,
// rebuilt, or tracking another flight). Application thread only.
#include "magazine/flights/myflight.h"

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/net/http_post.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/focusable.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/feed_rules.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/flight_tracking.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt {

using myflight_rules::numeric;

void myflight::toggleNotifications() {
  // The flight went while the page was still on screen: there is nothing to subscribe to.
  if (shell.tracking.flight.is_null() || copy_.is_null() || !notifControl) return;
  if (notifIcon_ && notifIcon_->anim.animations() > 0) return;
  // One post at a time: its answer decides what the next tap means.
  if (pendingPost_) return;
  const nlohmann::json* ns = jsonv::member(copy_, "notif_status");
  const bool wasOn = ns && numeric(ns).value_or(1) != 0;
  postSubscription(!wasOn);
  vibrate();
}

void myflight::postSubscription(bool on) {
  const host::Platform& p = host::platform();
  const std::optional<std::string> token = p.settings ? p.settings->deviceToken : std::nullopt;
  form_table form{{"refer", "zantre_airport"}, {"deviceID", token}};
  if (on) {
    const std::string os = p.app ? p.app->osName() : "";
    form.push_back({"lang", shell.kit.translations ? shell.kit.translations->id : std::string("ees")});
    const nlohmann::json* flightId = jsonv::member(shell.tracking.flight, "id");
    form.push_back({"flightID", flightId && flightId->is_number()
                                    ? form_value(flightId->dump())
                                    : form_value(jsonv::text(shell.tracking.flight, "id"))});
    form.push_back({"direction", jsonv::text(shell.tracking.flight, "direction")});
    form.push_back({"deviceType", (os == "linux" || os == "Linux") ? "android" : "ios"});
  }
  form.push_back({"hash", on ? "add" : "remove"});
  auto post = http_post::create(shell.feeds.domainAddr + "flightPost.php", form, {});
  // The post is a child of the page and its hooks are its own: the raw pointers outlive them.
  http_post* sent = post.get();
  post->completeFunc = [this, sent, on](const std::shared_ptr<const nlohmann::json>& answer) {
    const bool accepted = subscriptionAccepted(sent->status, answer.get());
    log("my flight: ", on ? "subscribe" : "unsubscribe", accepted ? " accepted" : " refused");
    subscriptionAnswered(sent, on, accepted);
  };
  post->errorFunc = [this, sent, on] {
    log("my flight: ", on ? "subscribe" : "unsubscribe", " failed");
    subscriptionAnswered(sent, on, false);
  };
  pendingPost_ = sent;
  const nlohmann::json* id = jsonv::member(shell.tracking.flight, "id");
  pendingFlight_ = {{"id", id ? *id : nlohmann::json()},
                    {"direction", jsonv::text(shell.tracking.flight, "direction", "")}};
  add(post);
}

void myflight::subscriptionAnswered(const http_post* post, bool on, bool accepted) {
  if (post != pendingPost_) return;
  pendingPost_ = nullptr;
  auto sameFlightAs = [this](const nlohmann::json& record) {
    const nlohmann::json* id = jsonv::member(record, "id");
    return record.is_object() && jsonv::text(record, "direction", "") == pendingFlight_["direction"] &&
           (id ? *id : nlohmann::json()) == pendingFlight_["id"];
  };
  const bool mine = sameFlightAs(copy_);
  const bool hadStatus = mine && jsonv::member(copy_, "notif_status") != nullptr;
  if (accepted) {
    if (sameFlightAs(shell.tracking.flight)) {
      shell.tracking.flight["notif_status"] = on ? 1 : 0;
      // The shell rereads its tracked record from this file after every refresh and at start.
      JsonDocument{.filename = "myflight.json", .json = shell.tracking.flight}.save();
    }
    if (!mine) return;
    applyNotif(on);
    if (hadStatus && active_) showHint(on ? 1 : 2);
    return;
  }
  // Refused or unanswered: the state stays, and the hint tells what holds now (a refused
  // switch-on enables nothing).
  if (mine && active_) showHint(on ? 2 : 1);
}

void myflight::applyNotif(bool on) {
  copy_["notif_status"] = on ? 1 : 0;
  // What is shown follows at once: a reload need not build for it.
  if (builtInputs_.is_object() && builtInputs_["flight"].is_object())
    builtInputs_["flight"]["notif_status"] = on ? 1 : 0;
  if (!notifControl) return;
  const std::shared_ptr<quad>& next = on ? shell.kit.icons.notif_on : shell.kit.icons.notif_off;
  if (!next) return;
  auto icon = image_ref::create(*next);
  icon->scale = vec3{0.5, 0.5, 1};
  icon->position = notifIcon_ ? notifIcon_->position.value() : vec3{-notifControl->width() / 2 + 40, 0, 0};
  icon->alpha = 0;
  notifControl->add(icon);
  icon->anim.animate(*icon, {.to = {{icon->alpha, 1}}, .time = 300, .ease = ease::inOutQuad});
  if (notifIcon_) {
    object* old = notifIcon_.get();
    old->anim.animate(*old, {.to = {{old->alpha, 0}}, .time = 300, .ease = ease::inOutQuad, .onComplete = [old] {
                               old->removeSelf();
                             }});
  }
  notifIcon_ = icon;
}

void myflight::showHint(int entry) {
  const TextTableRef texts = shell.kit.translations ? shell.kit.translations : shell.kit.languageTable("ees");
  const TextTable::HintBox& h = texts->hintBox[static_cast<size_t>(entry)];
  if (!body || !iconsBlock) return;
  const bool replacing = hintBox != nullptr;
  if (hintBox) {
    hintBox->anim.stop();
    hintBox->removeSelf();
  }
  iconsBlock->anim.stop();
  hintBox = focusable::create("hintBox");
  hintBox->size = size2{screenWidth, 150};
  hintBox->position = vec3{0, iconsStart_ + 100, 0};
  auto back = rectangle::create(screenWidth - 60, 150, Colour{0, 0, 0});
  back->alpha = 0.5;
  back->blend = true;
  hintBox->add(back);
  // The header above its two rows, the pair centred in the box.
  std::shared_ptr<text_block> header =
      shell.kit.createText(string::markupEscaped(h.header), screenWidth - 80, -1.0, 33, shell.kit.roboto_regular);
  std::shared_ptr<text_block> rows =
      shell.kit.createText(string::markupEscaped(h.firstRow) + "<br>" + string::markupEscaped(h.secondRow),
                           screenWidth - 80, -1.0, 24, shell.kit.roboto_light);
  const double headerHeight = header ? header->height() : 0;
  const double top = -(headerHeight + (rows ? rows->height() : 0)) / 2;
  if (header) {
    header->position = vec3{0, top + headerHeight / 2, 0};
    hintBox->add(header);
  }
  if (rows) {
    rows->position = vec3{0, top + headerHeight + rows->height() / 2, 0};
    hintBox->add(rows);
  }
  hintEntry_ = entry;
  hintLanguage_ = texts->id;
  shownTexts.push_back(h.header);
  body->add(hintBox);
  std::static_pointer_cast<focusable>(hintBox)->click = [this](double, double) { closeHint(); };
  iconsBlock->anim.animate(*iconsBlock, {.to = {{iconsBlock->position.y, iconsStart_ + kHintGrowth}},
                                         .time = replacing ? 0.0 : 500.0,
                                         .ease = ease::inOutQuad});
  if (!hintGrown_) {
    hintGrown_ = true;
    container.scroller->contentsize.height = container.scroller->contentsize.height + kHintGrowth;
  }
  if (!replacing) {
    hintBox->alpha = 0;
    hintBox->anim.animate(*hintBox, {.to = {{hintBox->alpha, 1}}, .time = 500, .ease = ease::inOutQuad});
  }
  object* box = hintBox.get();
  animator::timer(*box, kHintMs, [this, box] {
    if (hintBox.get() == box) closeHint();
  });
}

void myflight::closeHint() {
  if (hintBox) {
    object* box = hintBox.get();
    box->anim.stop();
    box->anim.animate(*box, {.to = {{box->alpha, 0}}, .time = 500, .ease = ease::inOutQuad, .onComplete = [box] {
                               box->removeSelf();
                             }});
    hintBox.reset();
    hintEntry_ = 0;
  }
  if (iconsBlock) {
    iconsBlock->anim.stop();
    iconsBlock->anim.animate(*iconsBlock,
                             {.to = {{iconsBlock->position.y, iconsStart_}}, .time = 500, .ease = ease::inOutQuad});
  }
  if (hintGrown_) {
    hintGrown_ = false;
    container.scroller->contentsize.height = container.scroller->contentsize.height - kHintGrowth;
  }
}

}  // namespace zt

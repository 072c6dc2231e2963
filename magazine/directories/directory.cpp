/*
 * Turns entries of the articles feed into what a directory page shows: a header picture, a list,
 * and the ads whose address names the entry. The feed readers answer a wrong type with an empty
 * value, zero or nullptr instead of throwing. matchAds builds its search texts from entryIdText
 * and entryText and yields ad positions, which the offers button keeps and ad_overlay::open hands
 * to the ad page. The overlay registers in the shell's single openAd slot and compares close
 * buttons to learn whether the slot is still its own. Its phase keeps an interrupted fade-in from
 * hiding the body after a close has begun.
 */
#include "magazine/directories/directory.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "framework/widgets/button.h"
#include "magazine/section/list_ad_page.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/platform.h"

namespace zt::directory {

// The default row keeps the index it was given, so the caller still sees its own number beside the
// borrowed header and key.
section sectionOf(int index) {
  switch (index) {
    case sections::kFood: return {index, "food", "soogikohad"};
    case sections::kShops: return {index, "shops", "kauplused"};
    case sections::kServices: return {index, "services", "teenused"};
    case sections::kAirlines: return {index, "airlines", "lennufirmad"};
    case sections::kTransport: return {index, "transport", "transport"};
    case sections::kPassengerInfo: return {index, "passengerinfo", "reisijainfo"};
    case sections::kMaps: return {index, "maps", ""};
    default: return {index, "services", "reisijainfo"};
  }
}

std::string headerPicture(const shell_parts& shell, int index) {
  const bool english = isEnglish(shell.kit.translations);
  return "headers/header_" + std::string(sectionOf(index).headerSuffix) + (english ? "_en" : "") + ".png";
}

const nlohmann::json* sectionList(const shell_parts& shell, int index) {
  const section s = sectionOf(index);
  const nlohmann::json& feed = shell.feeds.articles.json;
  if (s.feedKey.empty() || !feed.is_object()) return nullptr;
  auto it = feed.find(std::string(s.feedKey));
  if (it == feed.end() || !it->is_array()) return nullptr;
  // The pointer leads into the feed itself and is good only until that JSON is replaced or
  // changed.
  return &*it;
}

std::optional<long long> entryId(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  auto it = entry.find("ID");
  if (it == entry.end()) return std::nullopt;
  // True for signed and unsigned integers alike, so 12 is taken here while 12.0 falls to the next
  // branch.
  if (it->is_number_integer()) return it->get<long long>();
  if (it->is_number_float()) {
    const double v = it->get<double>();
    // Doubles hold each whole number exactly up to 2^53, about 9.007e15, so the bound keeps the
    // cast exact. 12.0 gives 12; 12.5 gives nothing.
    if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 9e15) return std::nullopt;
    return static_cast<long long>(v);
  }
  if (it->is_string()) {
    const std::string& t = it->get_ref<const std::string&>();
    // With at most 18 characters the value stays below 10^18, so the sum in the loop cannot
    // overflow a long long.
    if (t.empty() || t.size() > 18) return std::nullopt;
    long long v = 0;
    size_t i = t[0] == '-' ? 1 : 0;
    // A lone minus sign has no digits to read.
    if (i == t.size()) return std::nullopt;
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
      // For "-12" v goes 1, 12 and the sign is put on at the return. Leading zeros vanish: "007"
      // reads as 7.
      v = v * 10 + (t[i] - '0');
    }
    return t[0] == '-' ? -v : v;
  }
  return std::nullopt;
}

// Going through the number gives 12, 12.0 and "012" the same text, so matchAds looks for the same
// address whichever way the feed writes the ID.
std::string entryIdText(const nlohmann::json& entry) {
  std::optional<long long> id = entryId(entry);
  return id ? std::to_string(*id) : std::string();
}

long long entryLikes(const nlohmann::json& entry) {
  if (!entry.is_object()) return 0;
  auto it = entry.find("likes");
  if (it == entry.end()) return 0;
  double v = 0;
  if (it->is_number()) {
    v = it->get<double>();
  } else if (it->is_string()) {
    const std::string& t = it->get_ref<const std::string&>();
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    // The whole text must be a number: "12" passes, while "12 likes" leaves characters over and
    // counts as 0.
    if (end == t.c_str() || *end != '\0') return 0;
  } else {
    return 0;
  }
  // strtod also reads "inf" and "nan", and casting those to an integer is undefined, so they are
  // dropped first. The cast then cuts toward zero: 3.7 becomes 3.
  if (!std::isfinite(v) || std::fabs(v) > 9e15) return 0;
  return static_cast<long long>(v);
}

std::string entryText(const nlohmann::json& entry, const char* key) {
  if (!entry.is_object()) return {};
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool safeName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  // The two dots are refused anywhere in the name, so "a..b.png" fails as well; single dots pass.
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

// For "(12) 34-56" from 0 the brackets and the space are passed over and the hyphen ends the run,
// which gives "1234". A start past the end of the text gives nothing.
std::optional<std::string> phoneNumberAt(std::string_view text, std::size_t from) {
  std::string number;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= '0' && c <= '9') || c == '+') {
      number += c;
    } else if (c != '(' && c != ')' && c != ' ') {
      break;
    }
  }
  if (number.empty()) return std::nullopt;
  return number;
}

// ---- List ads ---------------------------------------------------------------------------

namespace {

// A byte that continues a word: an ASCII letter or digit, or part of a non-ASCII character.
bool wordByte(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would fail the last comparison
  // without this cast.
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}

// Whether `needle` stands in `address` with no word byte right before or right after it.
bool namesAlone(std::string_view address, std::string_view needle) {
  // The search goes on one byte after a failed hit, so a longer ID does not hide a later match. In
  // "shops/120,shops/12" the first "shops/12" is followed by 0 and fails; the second ends the
  // address and passes.
  for (size_t at = address.find(needle); at != std::string_view::npos; at = address.find(needle, at + 1)) {
    const size_t end = at + needle.size();
    const bool startOk = at == 0 || !wordByte(address[at - 1]);
    const bool endOk = end == address.size() || !wordByte(address[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

void vibrate() {
  if (host::Vibration* v = host::platform().vibration) v->vibrate(page_kit::vibralength);
}

}  // namespace

std::vector<int> matchAds(const shell_parts& shell, const nlohmann::json& entry, std::string_view suffix) {
  std::vector<int> found;
  const nlohmann::json& feed = shell.feeds.adfeed.json;
  if (!feed.is_array()) return found;
  const std::string id = entryIdText(entry);
  const std::string img = entryText(entry, "img");
  // Stays empty without a usable ID. The bare suffix and slash must not be searched for, as they
  // would name no particular entry.
  const std::string byId = id.empty() ? std::string() : std::string(suffix) + "/" + id;
  const std::string byImg = img.empty() ? std::string() : std::string(suffix) + "/" + img;
  int index = 0;
  for (const nlohmann::json& ad : feed) {
    // Counted before the tests, so a skipped ad still uses up its number: with the first of three
    // ads unavailable and the others matching, the result is 2, 3.
    ++index;
    const std::optional<std::string> url = jsonv::text(ad, "url");
    if (!url || !ad.is_object() || !shell.kit.adExists(ad)) continue;
    // One test covers both names, so an ad that carries the ID and the picture name is still
    // listed once.
    if ((!byId.empty() && namesAlone(*url, byId)) || (!byImg.empty() && namesAlone(*url, byImg)))
      found.push_back(index);
  }
  return found;
}

// Runs the full match over the ad feed on each call, so keep the result when sorting many entries.
bool hasAds(const shell_parts& shell, const nlohmann::json& entry, std::string_view suffix) {
  return !matchAds(shell, entry, suffix).empty();
}

std::string offersText(const shell_parts& shell, std::size_t count) {
  // Built once, on the first call, and used while the shell has no translations.
  static const TextTableRef fallback = makeTextTable("ees");
  const TextTable& t = shell.kit.translations ? *shell.kit.translations : *fallback;
  return std::to_string(count) + " " + (count == 1 ? t.list.offer : t.list.offers);
}

// ---- Offers button ------------------------------------------------------------------------

offers_button::offers_button() : focusable("Ad area") { size = {kWidth, kHeight}; }

std::shared_ptr<offers_button> offers_button::create(const shell_parts& shell, std::vector<int> ads,
                                                     std::function<void(offers_button&)> tapped) {
  auto b = make<offers_button>();
  b->ads = std::move(ads);
  // The shared picture once the view has loaded it; a button made before that has its own.
  if (shell.kit.ad_offer)
    b->picture = b->add(image_ref::create(*shell.kit.ad_offer));
  else
    b->picture = b->add(image::create(std::string("content/offer_bg.png")));
  b->picture->size = size2{kWidth, kHeight};
  // The picture draws 142.5 wide (150 * 0.95), while the button's own size stays 150.
  b->picture->scale.x = kPictureScaleX;
  // Counts b->ads, because the parameter was moved from above and no longer holds the list.
  b->label = b->add(text::create(offersText(shell, b->ads.size()), kTextSize, shell.kit.font.roboto_light.title.face,
                                 Colour{1, 1, 1}));
  // The button stores this handler itself, so it captures a raw pointer; a shared one would form a
  // cycle and keep the button alive.
  b->click = [raw = b.get(), tapped = std::move(tapped)](double, double) {
    scene::instance().stealPointers(*raw);
    vibrate();
    if (tapped) tapped(*raw);
  };
  return b;
}

// ---- Overlay ------------------------------------------------------------------------------

ad_overlay::ad_overlay(const shell_parts& shell) : shell_(shell), shellAlive_(shell.root.weak_from_this()) {}

ad_overlay::~ad_overlay() {
  // While the shell itself goes, its tree and `openAd` go with it.
  if (!container_ || shellAlive_.expired()) return;
  // The completion handlers of the fades capture this, so the animation must be stopped before the
  // overlay is gone.
  container_->anim.stop();
  // showMaster and openPage read body_, closeBtn_ and the openAd slot, all of which finish clears,
  // so finish comes last.
  showMaster();
  if (list_ad_page* page = openPage()) page->bypassEnded();
  finish();
}

list_ad_page* ad_overlay::openPage() const {
  // The close button's identity tells whose ad is in the slot. If another one has taken it,
  // callers get nullptr and leave that page alone.
  if (!shell_.nav.openAd || !closeBtn_ || shell_.nav.openAd.close_btn != closeBtn_) return nullptr;
  return list_ad_page::of(shell_.nav.openAd.page.get());
}

std::shared_ptr<object> ad_overlay::master() const {
  // The page's own masterParent goes before body_, so a page given another master while open has
  // that one hidden and shown.
  if (list_ad_page* page = openPage()) {
    if (std::shared_ptr<object> m = page->masterParent.lock()) return m;
  }
  return body_.lock();
}

void ad_overlay::showMaster() const {
  if (std::shared_ptr<object> m = master()) {
    m->visible = true;
    m->active = true;
  }
}

void ad_overlay::open(object& body, const std::vector<int>& ads) {
  if (container_ || ads.empty()) return;
  // Held weakly, since the body owns this overlay and a strong pointer back would keep both alive.
  body_ = std::static_pointer_cast<object>(body.weak_from_this().lock());

  container_ = shell_.root.add(focusable::create("adContainer"));
  container_->focus = [raw = container_.get()](double, double) { scene::instance().stealPointers(*raw); };
  auto dim = container_->add(rectangle::create(screenWidth, screenHeight, Colour{0, 0, 0}));
  dim->blend = true;

  auto holder = container_->add(object::create("ads"));
  std::shared_ptr<object> page = createComponent(list_ad_page::kPath, list_ad_page::makeArgs(shell_, ads.front(), ads));
  if (page) holder->add(page);

  closeBtn_ = container_->add(button::create(std::string("close.png")));
  // Positions are measured from the middle of the screen to the middle of the button: on a screen
  // 320 wide a button 40 wide stands at x 140, flush with the right edge.
  closeBtn_->position = vec3{screenWidth / 2 - closeBtn_->width() / 2, -screenHeight / 2 + closeBtn_->height() / 2, 0};
  closeBtn_->click = [this](double, double) { close(); };

  if (list_ad_page* hooks = list_ad_page::of(page.get())) {
    hooks->masterParent = body_;
    hooks->close_btn = closeBtn_;
  }
  // Without an ad page the "ads" node stands in, so that the back key still closes.
  shell_.nav.openAd = OpenOverlay{page ? page : holder, closeBtn_};

  phase_ = phase::opening;
  container_->alpha = 0;
  container_->anim.animate(
      *container_, {.to = {{container_->alpha, 1}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [this] {
                      // A close begun during the fade-in has already shown the body again; going
                      // on here would hide it.
                      if (phase_ != phase::opening) return;
                      phase_ = phase::shown;
                      if (list_ad_page* p = openPage()) p->bypassStarted();
                      if (std::shared_ptr<object> m = master()) {
                        m->visible = false;
                        m->active = false;
                      }
                    }});
}

void ad_overlay::close() {
  // A second tap during the fade-out ends here, so it neither vibrates nor ends the ad again.
  if (!shell_.nav.openAd || !container_ || phase_ == phase::closing) return;
  phase_ = phase::closing;
  scene::instance().stealPointers(*closeBtn_);
  vibrate();
  // The body comes back before the fade-out starts, so it is there beneath the overlay as that
  // turns transparent.
  showMaster();
  if (list_ad_page* page = openPage()) page->bypassEnded();
  // A fade-in may still be running, and both would drive the same alpha.
  container_->anim.stop();
  container_->anim.animate(
      *container_,
      {.to = {{container_->alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [this] { finish(); }});
}

void ad_overlay::closeOnLeaving() {
  if (!container_ || phase_ == phase::closing) return;
  phase_ = phase::closing;
  showMaster();
  container_->anim.stop();
  container_->anim.animate(
      *container_, {.to = {{container_->alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [this] {
                      // Must come before finish, which empties the slot that openPage looks
                      // through.
                      if (list_ad_page* page = openPage()) page->bypassEnded();
                      finish();
                    }});
}

void ad_overlay::finish() {
  // An ad that others have put in the slot meanwhile is left in place.
  if (closeBtn_ && shell_.nav.openAd.close_btn == closeBtn_) shell_.nav.openAd = OpenOverlay{};
  if (container_) container_->removeSelf();
  // From here isOpen is false and open works again.
  container_.reset();
  closeBtn_.reset();
  body_.reset();
  phase_ = phase::none;
}

}  // namespace zt::directory

// The picture-tile directory (see custom_lists.h).
#include "magazine/directories/custom_lists.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include <nlohmann/json.hpp>

#include "framework/core/animator.h"
#include "framework/core/documents_path.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/net/http_post.h"
#include "framework/net/loader_support.h"
#include "framework/net/url_image_2.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/button.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/ui_texts.h"
#include "platform/ascii.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "platform/printable.h"
#include "platform/web_view.h"

namespace zt {

namespace {

constexpr double kHeaderShownHeight = 100;
constexpr double kMaskHeight = 80;
constexpr double kPanelLeft = 40;  // from the screen's left edge
constexpr double kPictureFadeMs = 300;
constexpr double kToggleFadeMs = 500;
const Colour kEmptyArea{0.09, 0.16, 0.26};

void placeLeft(object& node, double left, double top) {
  node.position.x = left + node.width() / 2;
  node.position.y = top + node.height() / 2;
}

std::shared_ptr<quad> separator(double y) {
  auto line = rectangle::create(400, 2, Colour{1, 1, 1});
  line->position = vec3{-screenWidth / 2 + kPanelLeft + 200, y, 0};
  return line;
}

// The picture name of an entry: `img` when it has one, else its ID as text.
std::string pictureName(const nlohmann::json& record) {
  std::string img = directory::entryText(record, "img");
  if (!img.empty()) return img;
  std::string id = directory::entryIdText(record);
  return id.empty() ? directory::entryText(record, "ID") : id;
}

// The deep-link and like key: `img` as text when present, else the ID's decimal text.
std::string idText(const nlohmann::json& record) {
  std::string id = directory::entryIdText(record);
  return id.empty() ? directory::entryText(record, "ID") : id;
}

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t h = 1469598103934665603ULL;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

bool isHttpAddress(std::string_view address) {
  const std::string lower = ascii::lower(address.substr(0, 8));
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace

tile_map_button::tile_map_button() : focusable("mapArea") {}
tile_contact_button::tile_contact_button(std::string ident) : focusable(std::move(ident)) {}
like_toggle::like_toggle() : focusable("initSuggest") {}

paged_rows_config custom_lists::listConfig() {
  paged_rows_config c;
  c.rowHeight = kRowHeight;
  c.centredAnchors = true;
  c.loadFactor = 2;
  c.windowShift = 0.5;
  c.keepOpenPage = true;
  c.flipMs = 3500;
  c.flipFromStagger = false;
  c.hideAtStagger = false;
  c.cullHideMargin = 48;
  c.vibrateBeforeBusy = false;
  c.distanceFactor = 100;
  c.bgFades = false;
  c.scrollLength = paged_rows_config::length::accumulate;
  c.push = [](double h) { return h; };
  c.panelY = [](double h) { return h / 2 + kRowHeight / 2 - 7; };
  return c;
}

custom_lists::custom_lists(const args& a)
    : paged_body_of(a, listConfig()),
      section(directory::sectionOf(a.article)),
      label("List: " + std::string(section.headerSuffix)) {
  paged_rows_hooks& h = list.hooks;
  h.rowBackground = [] { return rectangle::create(screenWidth, kRowHeight, kEmptyArea); };
  h.panelBackground = [] {
    auto bg = rectangle::create(screenWidth, 600, Colour{0, 0, 0});
    bg->alpha = 0.5;
    bg->blend = true;
    return bg;
  };

  if (const nlohmann::json* src = directory::sectionList(shell, article)) feed = *src;
  drawHeader(false);
  buildPage("retry timer");
  deepLinkTimer = add(object::create("deep link timer", 0, 0));
}

custom_lists::~custom_lists() {
  if (leaveTimer_) {
    leaveTimer_->anim.stop();
    leaveTimer_->removeSelf();
  }
}

bool custom_lists::english() const { return isEnglish(shell.kit.translations); }

double custom_lists::bodyTop() const {
  // The first tile's top edge stands just under the header at the top of the list.
  return kHeaderShownHeight / 2 - kDesignHeight + 1.5 * 128 + 150 + (kDesignHeight - screenHeight) / 2 - 37;
}

void custom_lists::drawHeader(bool allowChange) {
  langSuffix = english() ? "_en" : "";
  if (header && !allowChange) return;
  attachHeader(header, directory::headerPicture(shell, article));
}

// ---- Activation ----

void custom_lists::bypassStarted() {
  active = true;
  if (leaveTimer_) leaveTimer_->anim.stop();
  showBody();
  showLoadingWheel(kSpinMs, true);
  if (shell.feeds.articles.json.is_null()) shell.feeds.articles.json = jsonfile::open("articles.json").json;
  if (!shell.feeds.articles.json.is_null()) {
    const nlohmann::json* src = directory::sectionList(shell, article);
    if (!src) {
      runTimer(kRetryMs, [this] {
        if (active) bypassStarted();
      });
      return;
    }
    feed = *src;
    if (article != sections::kServices) order();
    // Kept rows read the copy by position: it holds only the entries that have tiles.
    if (anyRowStands()) prune();
    if (feed.empty()) shell.feeds.showFeeds();
  }
  if (!anyRowStands()) loadcontent();
  visitStarted(label);
  hideLoadingWheel();
}

void custom_lists::order() {
  std::vector<nlohmann::json> entries(feed.begin(), feed.end());
  std::stable_sort(entries.begin(), entries.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    return directory::entryLikes(a) > directory::entryLikes(b);
  });
  std::stable_partition(entries.begin(), entries.end(),
                        [this](const nlohmann::json& e) { return directory::hasAds(shell, e, section.headerSuffix); });
  feed = nlohmann::json(std::move(entries));
}

void custom_lists::bypassEnded() {
  active = false;
  stopTimer();
  deepLinkTimer->anim.stop();
  shell.nav.openArticle.reset();
  visitEnded(label);
  if (!bodyNode) return;
  fadeBodyOut([this](object&) { discardBody(); });
  if (adOverlay.isOpen()) {
    // The body is hidden under its ads, so its own fade stands still: a timer on the page
    // runs the same end.
    if (!leaveTimer_) leaveTimer_ = container.add(object::create("tiles leave timer", 0, 0));
    object* t = leaveTimer_.get();
    t->anim.stop();
    animator::timer(*t, kLeaveDelayMs + kLeaveFadeMs, [this] {
      if (!active) discardBody();
    });
  }
}

void custom_lists::discardBody() {
  if (leaveTimer_) leaveTimer_->anim.stop();
  if (adOverlay.isOpen()) adOverlay.closeOnLeaving();
  if (!bodyNode) return;
  bodyNode->anim.stop();
  dropBody(*bodyNode);
}

// ---- Rows ----

void custom_lists::loadcontent() {
  if (!feed.is_array() || feed.empty()) return;
  resetList();
  prune();
  const double n = static_cast<double>(feed.size());
  list.build(static_cast<int>(feed.size()), std::max(screenHeight, 48 + kRowHeight * n));
  deepLink();
}

void custom_lists::prune() {
  const std::string suffix(section.headerSuffix);
  nlohmann::json kept = nlohmann::json::array();
  for (const nlohmann::json& e : feed) {
    const std::string name = pictureName(e);
    std::string file = suffix;
    file += "/";
    file += name;
    file += ".jpg";
    const bool resource = directory::safeName(name) && shell.kit.exists(file);
    if (resource || !directory::entryText(e, "url_img").empty()) kept.push_back(e);
  }
  feed = std::move(kept);
}

void custom_lists::deepLink() {
  if (!shell.nav.openArticle) return;
  const std::string& target = *shell.nav.openArticle;
  for (size_t k = 0; k < feed.size(); ++k) {
    const nlohmann::json& e = feed[k];
    if (idText(e) != target && directory::entryText(e, "img") != target) continue;
    const int i = static_cast<int>(k) + 1;
    if (container.scroller) container.scroller->movetoy(-(kRowHeight * i) + kRowHeight - screenHeight);
    shell.nav.openArticle.reset();
    object* t = deepLinkTimer.get();
    t->anim.stop();
    animator::timer(*t, kDeepLinkMs, [this, i] {
      if (tile_row* r = row(i)) openActive(*r, true);
    });
    return;
  }
}

void custom_lists::openActive(tile_row& row, bool deepLinkOpen) {
  if (deepLinkOpen && row.activestate && !row.activestate->visible) {
    // A fade-out still running would refuse the open; it is finished at once instead.
    row.activestate->anim.stop();
    row.activestate->alpha = 0;
  }
  list.openActive(row);
}

void custom_lists::buildRow(tile_row& r) {
  if (r.index < 1 || static_cast<size_t>(r.index) > feed.size()) return;
  const size_t pos = static_cast<size_t>(r.index) - 1;
  // IDs given as text are numbers from here on.
  if (std::optional<long long> id = directory::entryId(feed[pos]);
      id && feed[pos].contains("ID") && feed[pos]["ID"].is_string())
    writeRecord(pos, "ID", *id);
  const nlohmann::json& rec = feed[pos];
  showPicture(r, rec);

  r.mask = r.add(sharedPicture(shell.kit.custom_mask, "content/custom_mask.png"));
  r.mask->size = size2{screenWidth, kMaskHeight};
  r.mask->position.y = kRowHeight / 2 - kMaskHeight / 2;
  r.mask->alpha = 0.9;
  if (auto* ref = dynamic_cast<image_ref*>(r.mask.get())) ref->blackness = 0.12;
  r.shadow = r.add(sharedPicture(shell.kit.list_shadow, "content/list_shadow.png"));
  r.shadow->size = size2{screenWidth, 20};
  r.shadow->position.y = kRowHeight / 2 + 10;

  std::vector<int> ads = directory::matchAds(shell, rec, section.headerSuffix);
  if (!ads.empty()) {
    tile_row* row = &r;
    r.adArea = r.add(directory::offers_button::create(shell, ads, [this, row](directory::offers_button& b) {
      // The tap reaches the tile first: it opens or closes as any tap on it does.
      list.openActive(*row);
      if (bodyNode) adOverlay.open(*this, b.ads);
    }));
    r.adArea->position = vec3{screenWidth / 2 - directory::offers_button::kWidth / 2 - 8,
                              kRowHeight / 2 - directory::offers_button::kHeight / 2 - 7, 0};
  }
  const host::FontPair faces{shell.kit.font.roboto_regular.title.face, shell.kit.font.roboto_regular.title.face};
  r.city = r.add(shell.kit.createText(directory::entryText(rec, "name"), r.adArea ? 270 : 400, -1.0, 26, faces));
  placeLeft(*r.city, -screenWidth / 2 + 20, kRowHeight / 2 - kMaskHeight / 2 - r.city->height() / 2);
}

std::string custom_lists::cacheNameOf(std::string_view address) {
  std::string name = addressFileName(address);
  if (directory::safeName(name)) return name;
  char digest[40];
  std::snprintf(digest, sizeof digest, "tile_%016llx", static_cast<unsigned long long>(fnv1a(address)));
  return digest;
}

void custom_lists::showPicture(tile_row& r, const nlohmann::json& rec) {
  if (!r.bg) return;
  const std::string name = pictureName(rec);
  const std::string resource = std::string(section.headerSuffix) + "/" + name + ".jpg";
  if (directory::safeName(name) && shell.kit.exists(resource)) {
    auto pic = r.bg->add(image::create(resource));
    pic->size = size2{screenWidth, kRowHeight};
    r.picture = pic;
    return;
  }
  const std::string address = directory::entryText(rec, "url_img");
  if (address.empty()) return;
  if (!isHttpAddress(address)) {
    log("ERROR: tile picture refused: not an http or https address: \"", host::printableName(address), "\"");
    return;
  }
  r.cacheName = cacheNameOf(address);
  const documents_path path{r.cacheName};
  auto put = [](tile_row& row, const documents_path& file, bool fade) {
    auto pic = row.bg->add(image::create(file));
    pic->size = size2{screenWidth, kRowHeight};
    row.picture = pic;
    if (!fade) return;
    pic->alpha = 0;
    pic->anim.animate(*pic, {.to = {{pic->alpha, 1}}, .time = kPictureFadeMs, .ease = ease::inOutQuad});
  };
  if (shell.kit.exists(path)) {
    put(r, path, false);
    return;
  }
  tile_row* row = &r;
  // The loader is the area's child: a row removed before the answer never hears it.
  r.bg->add(url_image_2::create(
      address,
      [this, row, path, put](bool, const std::optional<std::string>& file) {
        if (!file || !shell.kit.exists(path)) return;
        put(*row, path, true);
      },
      r.cacheName));
}

// ---- Panel ----

std::optional<std::string> custom_lists::lookForData(std::string_view text, bool findphone, bool findweb, bool eng) {
  if (findphone) {
    const std::string lower = ascii::lower(text);
    const std::string_view word = eng ? "phone" : "telefon";
    const size_t at = lower.find(word);
    if (at == std::string::npos) return std::nullopt;
    return directory::phoneNumberAt(text, at + word.size() + 1);
  }
  if (findweb) {
    size_t start = std::string_view::npos;
    for (size_t at = text.find("www"); at != std::string_view::npos; at = text.find("www", at + 1)) {
      if (at + 3 < text.size()) {
        start = at;
        break;
      }
    }
    if (start == std::string_view::npos) {
      start = text.find("http:");
    } else {
      // A scheme written in front of the "www" stays, so https remains https.
      for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
        if (start >= scheme.size() && text.substr(start - scheme.size(), scheme.size()) == scheme) {
          start -= scheme.size();
          break;
        }
      }
    }
    if (start == std::string_view::npos) return std::nullopt;
    const size_t end = text.find_first_of("< ", start);
    std::string address(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (address.find("www") == std::string::npos) return std::nullopt;
    if (address.find("http") == std::string::npos) address = "http://" + address;
    return address;
  }
  return std::nullopt;
}

std::shared_ptr<object> custom_lists::makeCustomContent(const nlohmann::json& record) {
  auto block = object::create("custom content", 380, 0);
  const host::FontPair faces{shell.kit.font.roboto_light.title.face, shell.kit.font.roboto_medium.title.face};
  const std::optional<long long> id = directory::entryId(record);
  const bool labelled = id && (*id == 107 || *id == 109 || *id == 110 || *id == 112);
  std::vector<std::shared_ptr<text_block>> parts;
  std::vector<double> gaps;
  const std::string content = directory::entryText(record, "content");
  if (!content.empty()) {
    parts.push_back(shell.kit.createText(content, 380, -1.0, 18, faces));
    gaps.push_back(20);
  }
  if (record.is_object() && record.contains("subcontent") && record["subcontent"].is_array()) {
    const nlohmann::json& items = record["subcontent"];
    for (size_t k = 0; k < items.size(); ++k) {
      if (!items[k].is_string()) continue;
      std::string item = items[k].get<std::string>();
      const bool isLabel = labelled && k % 2 == 0;
      if (isLabel) {
        item = string::uppercase(item);
        if (item.find(':') == std::string::npos) item += ":";
        item.insert(0, "<b>");
        item += "</b>";
      }
      parts.push_back(shell.kit.createText(item, 380, -1.0, 18, faces));
      gaps.push_back(labelled ? (isLabel ? -20 : 0) : 20);
    }
  }
  if (!gaps.empty()) gaps.back() = 20;
  double y = 0;
  for (size_t k = 0; k < parts.size(); ++k) {
    parts[k]->position = vec3{-190 + parts[k]->width() / 2, y + parts[k]->height() / 2, 0};
    block->add(parts[k]);
    y += parts[k]->height() + (k + 1 < parts.size() ? gaps[k] : 0);
  }
  block->size.height = std::max(0.0, y);
  // The parts were placed from the block's top; the block's own centre is its middle.
  for (const std::shared_ptr<object>& c : block->children) c->position.y -= y / 2;
  return block;
}

bool custom_lists::fillPanel(tile_row& r) {
  if (r.index < 1 || static_cast<size_t>(r.index) > feed.size()) return false;
  const nlohmann::json& rec = feed[static_cast<size_t>(r.index) - 1];
  object& panel = *r.activestate;
  const double left = -screenWidth / 2 + kPanelLeft;
  const bool likes = article == sections::kFood || article == sections::kShops;

  // Laid out from the panel's top at 0 and moved up by half the height at the end.
  std::vector<std::shared_ptr<object>> parts;
  double y = 24;
  double openingHeight = 0;
  const std::string opening = directory::entryText(rec, "opening");
  r.opening.reset();
  r.mapArea.reset();
  if (!opening.empty()) {
    const host::FontPair faces{shell.kit.font.roboto_light.title.face, shell.kit.font.roboto_regular.title.face};
    r.opening = shell.kit.createText(opening, 250, -1.0, 20, faces);
    placeLeft(*r.opening, left, y);
    parts.push_back(r.opening);
    openingHeight = r.opening->height();
    r.mapArea = make<tile_map_button>();
    auto icon = r.mapArea->add(image::create("content/map_icon_white" + langSuffix + ".png"));
    r.mapArea->size = size2{icon->size.width, icon->size.height};
    r.mapArea->scale = vec3{0.5, 0.5, 1};
    const std::string img = directory::entryText(rec, "img");
    if (!img.empty()) {
      r.mapArea->link.mapIndex = img;
    } else if (std::optional<long long> id = directory::entryId(rec)) {
      r.mapArea->link.mapIndex = *id;
    }
    r.mapArea->position = vec3{screenWidth / 2 - kPanelLeft - r.mapArea->width() / 2, r.opening->position.y, 0};
    tile_map_button* map = r.mapArea.get();
    r.mapArea->click = [this, map](double x, double yy) { shell.overlay.showMap(*map, x, yy); };
    parts.push_back(r.mapArea);
    parts.push_back(separator(y + openingHeight + 10));
    y += 1.5 * openingHeight - 20 + 30;
  }

  std::shared_ptr<object> textBlock;
  if (article == sections::kServices && rec.contains("subcontent") && rec["subcontent"].is_array() &&
      !rec["subcontent"].empty()) {
    textBlock = makeCustomContent(rec);
    r.text.reset();
  } else {
    const host::FontPair faces{shell.kit.font.roboto_light.title.face, shell.kit.font.roboto_medium.title.face};
    r.text = shell.kit.createText(directory::entryText(rec, "content"), 380, -1.0, 18, faces);
    textBlock = r.text;
  }
  // The empty text's placeholder is screen sized and draws nothing: it takes no room.
  const double textHeight = textBlock->size.height >= screenHeight ? 0 : textBlock->height();
  textBlock->position = vec3{left + textBlock->width() / 2, y + textHeight / 2, 0};
  if (textHeight == 0) textBlock->position = vec3{left + textBlock->width() / 2, y, 0};
  parts.push_back(textBlock);
  y += textHeight + 20;

  const std::string content = directory::entryText(rec, "content");
  const std::optional<std::string> phone = lookForData(content, true, false, english());
  const std::optional<std::string> web = lookForData(content, false, true, english());
  r.extraInfo.reset();
  r.www.reset();
  r.call.reset();
  bool contact = false;
  if (phone || web) {
    contact = true;
    r.extraInfo = object::create("extraInfo", screenWidth, 150);
    r.extraInfo->position.y = y + 75;
    r.extraInfo->add(separator(-75))->position.y = -75;
    r.extraInfo->add(separator(75))->position.y = 75;
    if (web) {
      r.www = make<tile_contact_button>("www");
      auto icon = r.www->add(image::create("icons/www.png"));
      r.www->size = size2{icon->size.width, icon->size.height};
      r.www->scale = vec3{0.5, 0.5, 1};
      r.www->link.urlLink = *web;
      tile_contact_button* b = r.www.get();
      r.www->click = [this, b](double, double) {
        vibrate();
        if (!b->link.urlLink || !host::isWebAddress(*b->link.urlLink)) {
          log("ERROR: web button refused: not an http or https address");
          return;
        }
        shell.overlay.showUrl(*b, 0, 0);
      };
      r.extraInfo->add(r.www);
    }
    if (phone) {
      r.call = make<tile_contact_button>("call");
      auto icon = r.call->add(image::create("icons/call.png"));
      r.call->size = size2{icon->size.width, icon->size.height};
      r.call->scale = vec3{0.5, 0.5, 1};
      r.call->phoneNr = *phone;
      tile_contact_button* b = r.call.get();
      r.call->click = [this, b](double, double) {
        vibrate();
        directory::dial(b->phoneNr);
      };
      r.extraInfo->add(r.call);
    }
    if (r.www && r.call) {
      r.www->position.x = -screenWidth / 6;
      r.call->position.x = screenWidth / 6;
    }
    parts.push_back(r.extraInfo);
    y += 150;
  }

  r.suggest.reset();
  r.people.reset();
  r.peopleAll.reset();
  r.initSuggest.reset();
  if (likes) buildLikes(r, rec, y);
  if (r.suggest) parts.push_back(r.suggest);

  double h = textHeight + (likes ? 200 : 100);
  if (!opening.empty()) h += 1.5 * openingHeight - 20;
  if (contact) h += 150;
  r.panelShadow = sharedPicture(shell.kit.list_shadow, "content/list_shadow.png");
  r.panelShadow->size = size2{screenWidth, 20};
  r.panelShadow->position.y = h + 10;
  parts.push_back(r.panelShadow);

  for (const std::shared_ptr<object>& p : parts) {
    p->position.y -= h / 2;
    panel.add(p);
  }
  if (r.active_bg) {
    r.active_bg->size = size2{screenWidth, h};
    r.active_bg->position.y = 0;
  }
  panel.position.y = h / 2 + kRowHeight / 2 - 7;
  return true;
}

// ---- Likes ----

void custom_lists::buildLikes(tile_row& r, const nlohmann::json& rec, double top) {
  const size_t pos = static_cast<size_t>(r.index) - 1;
  if (!rec.contains("likes")) writeRecord(pos, "likes", 0);
  const nlohmann::json& likesMap = shell.articleLikes.json;
  const std::string id = idText(rec);
  const std::string img = directory::entryText(rec, "img");
  auto holds = [&likesMap](const std::string& key) {
    return !key.empty() && likesMap.is_object() && likesMap.contains(key);
  };
  r.suggest = object::create("suggest", screenWidth, 100);
  r.suggest->position.y = top + 50;
  r.initSuggest = make<like_toggle>();
  like_toggle& t = *r.initSuggest;
  t.liked = holds(id) || holds(img);
  t.articleID = img.empty() ? id : img;
  t.button =
      t.add(image::create(std::string("content/suggest_") + (t.liked ? "active" : "inactive") + langSuffix + ".png"));
  t.size = size2{t.button->size.width, t.button->size.height};
  t.scale = vec3{0.5, 0.5, 1};
  t.position.x = screenWidth / 2 - kPanelLeft - t.width() / 2;
  tile_row* row = &r;
  t.click = [this, row](double, double) { toggleLike(*row); };
  r.suggest->add(r.initSuggest);
  setLikesText(r, directory::entryLikes(rec));
}

void custom_lists::setLikesText(tile_row& r, long long count) {
  if (!r.suggest) return;
  if (r.people) r.people->removeSelf();
  if (r.peopleAll) r.peopleAll->removeSelf();
  const double left = -screenWidth / 2 + kPanelLeft;
  const host::FontRef light = shell.kit.font.roboto_light.title.face;
  r.people = r.suggest->add(shell.kit.createText(std::to_string(count), 120, -1.0, 30, light));
  r.people->position.y = 0;
  double numberWidth = r.people->width();
  if (auto* fonts = host::platform().fonts) numberWidth = fonts->measure(std::to_string(count), light, 30).width;
  r.people->position.x = left + r.people->width() / 2;
  const std::string labelText = shell.kit.translations ? shell.kit.translations->list.people_recommend : std::string();
  double width = 200;
  if (auto* fonts = host::platform().fonts) width = fonts->measure(labelText, light, 20).width + 8;
  if (!labelText.empty()) {
    r.peopleAll = r.suggest->add(shell.kit.createText(string::markupEscaped(labelText), width, -1.0, 20, light));
    r.peopleAll->position = vec3{left + numberWidth + 12 + r.peopleAll->width() / 2, 2, 0};
  }
}

void custom_lists::toggleLike(tile_row& r) {
  if (!r.initSuggest || r.index < 1 || static_cast<size_t>(r.index) > feed.size()) return;
  vibrate();
  const size_t pos = static_cast<size_t>(r.index) - 1;
  like_toggle& t = *r.initSuggest;
  const nlohmann::json rec = feed[pos];
  const long long count = directory::entryLikes(rec);

  if (std::shared_ptr<quad> old = t.button) {
    quad* o = old.get();
    o->anim.animate(*o, {.to = {{o->alpha, 0}}, .time = kToggleFadeMs, .ease = ease::inOutQuad, .onComplete = [o] {
                           o->removeSelf();
                         }});
  }
  t.liked = !t.liked;
  t.button =
      t.add(image::create(std::string("content/suggest_") + (t.liked ? "active" : "inactive") + langSuffix + ".png"));
  t.button->alpha = 0;
  t.button->anim.animate(*t.button, {.to = {{t.button->alpha, 1}}, .time = kToggleFadeMs, .ease = ease::inOutQuad});

  nlohmann::json& likesMap = shell.articleLikes.json;
  if (!likesMap.is_object()) likesMap = nlohmann::json::object();
  if (shell.articleLikes.filename.empty()) shell.articleLikes.filename = "articleLikes.json";
  long long shown = 0;
  if (t.liked) {
    shown = count + 1;
    likesMap[idText(rec)] = true;
  } else {
    // A count never goes below nothing on this device, whatever the post says.
    shown = std::max(0LL, count - 1);
    likesMap.erase(idText(rec));
    const std::string img = directory::entryText(rec, "img");
    if (!img.empty()) likesMap.erase(img);
  }
  writeRecord(pos, "likes", shown);
  setLikesText(r, shown);
  shell.articleLikes.save();

  const std::string id = directory::entryText(rec, "img").empty() ? idText(rec) : directory::entryText(rec, "img");
  const form_table body{{"refer", "zantre_airport"}, {"articleID", id}, {"count", t.liked ? 1 : -1}};
  like_toggle* toggle = r.initSuggest.get();
  toggle->add(http_post::create(shell.feeds.domainAddr + "postLike.php", body,
                                [this, pos, id, toggle](const std::shared_ptr<const nlohmann::json>& answer) {
                                  if (!answer || !answer->is_object() || !answer->contains("likes")) return;
                                  const nlohmann::json& v = (*answer)["likes"];
                                  if (!v.is_number()) return;
                                  const double d = v.get<double>();
                                  if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15) return;
                                  // The toggle's entry may have moved in a reordered copy since: find it by key.
                                  if (pos < feed.size() &&
                                      (idText(feed[pos]) == id || directory::entryText(feed[pos], "img") == id))
                                    writeRecord(pos, "likes", static_cast<long long>(d));
                                  (void)toggle;
                                }));
}

void custom_lists::writeRecord(size_t pos, const char* key, const nlohmann::json& value) {
  if (pos >= feed.size() || !feed[pos].is_object()) return;
  const std::string id = idText(feed[pos]);
  feed[pos][key] = value;
  if (!shell.feeds.articles.json.is_object()) return;
  auto it = shell.feeds.articles.json.find(std::string(section.feedKey));
  if (it == shell.feeds.articles.json.end() || !it->is_array()) return;
  for (nlohmann::json& e : *it) {
    if (e.is_object() && idText(e) == id) {
      e[key] = value;
      return;
    }
  }
}

void registerCustomLists() { articlepage_body::registerBody<custom_lists>("magazine/custom_lists"); }

}  // namespace zt

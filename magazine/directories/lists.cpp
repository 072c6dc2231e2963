// The text-row directory (see lists.h). Sections:
//   [rules]     word wrap, phone and web look-ups, the dialling rule, section 10's records
//   [page]      construction, header, reading the section, entry and leave
//   [rows]      the row and its buttons, the panel, the expanded area, the contact lines,
//               the open operation
//   [overlay]   the parking calculator over everything
//   [frame]     the pinned header
#include "magazine/directories/lists.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "framework/widgets/button.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/page_hooks.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt {

// ======== [rules] ========

namespace lists {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string wordWrap(std::string_view text, std::size_t limit) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t lineStart = 0;
  std::size_t copied = 0;       // text[0, copied) is in `out`
  std::size_t lastWordEnd = 0;  // end of the previous word on this line
  bool wordOnLine = false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (isSpace(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && !isSpace(text[i])) ++i;
    if (wordOnLine && i - lineStart > limit) {
      // The whitespace between the previous word and this one becomes the break.
      out.append(text.substr(copied, lastWordEnd - copied));
      out += "<br />";
      copied = start;
      lineStart = start;
    }
    wordOnLine = true;
    lastWordEnd = i;
  }
  out.append(text.substr(copied));
  return out;
}

std::string rewrapFirstLine(std::string_view content, std::size_t limit) {
  const std::size_t br = content.find("<br");
  if (br == std::string_view::npos) return wordWrap(content, limit);
  return wordWrap(content.substr(0, br), limit) + "<br /><br />" + std::string(content.substr(br));
}

std::optional<std::string> phoneNumberIn(std::string_view item, bool english, keyword_rule rule) {
  const std::string_view keyword =
      rule == keyword_rule::with_space ? (english ? "Phone " : "Telefon ") : (english ? "Phone" : "Telefon");
  const std::size_t at = item.find(keyword);
  if (at == std::string_view::npos) return std::nullopt;
  return directory::phoneNumberAt(item, at + keyword.size() + (rule == keyword_rule::skip_one ? 1 : 0));
}

std::optional<std::string> webAddressIn(std::string_view item) {
  const std::size_t gt = item.rfind('>');
  if (gt == std::string_view::npos) return std::nullopt;
  std::string_view rest = item.substr(gt + 1);
  rest = rest.substr(0, rest.find('<'));
  std::string address;
  for (char c : rest) {
    if (c != ' ') address += c;
  }
  if (address.find("www") == std::string::npos) return std::nullopt;
  if (address.find("http") == std::string::npos) address.insert(0, "http://");
  return address;
}

nlohmann::json builtInMapRecords(const nlohmann::json* transport, bool english) {
  // Entry k (from 1) of `transport`; none when the list has fewer than three, so that the
  // two lent records never read past its end.
  const auto lent = [transport](std::size_t k) -> std::string {
    if (!transport || !transport->is_array() || transport->size() < 3) return {};
    return directory::entryText((*transport)[k - 1], "content");
  };
  const auto record = [](long long id, const char* name, std::string content) {
    return nlohmann::json{{"ID", id}, {"name", name}, {"content", std::move(content)}};
  };
  nlohmann::json r = nlohmann::json::array();
  if (english) {
    r.push_back(
        record(kFirstMapRecordId, "Terminal map", wordWrap("Here you can look at Rirared Airport terminal map", 35)));
    r.push_back(record(kFirstMapRecordId + 1, "Parking map", rewrapFirstLine(lent(3), 35)));
    r.push_back(record(kFirstMapRecordId + 2, "Bus terminal card", rewrapFirstLine(lent(1), 35)));
    r.push_back(record(kFirstMapRecordId + 3, "Rirared city map", wordWrap("Here you can see Rirared city map", 35)));
  } else {
    r.push_back(record(kFirstMapRecordId, "Terminali kaart",
                       wordWrap("Siit saab vaadata Razizera Lennujaama terminali kaarti", 35)));
    r.push_back(record(kFirstMapRecordId + 1, "Parkla kaart", rewrapFirstLine(lent(1), 35)));
    r.push_back(record(kFirstMapRecordId + 2, "Bussiterminali kaart", rewrapFirstLine(lent(2), 40)));
    r.push_back(
        record(kFirstMapRecordId + 3, "Razizera kaart", wordWrap("Siit saab vaadata Razizera linna kaarti", 35)));
  }
  return r;
}

}  // namespace lists

// ======== [page] ========

namespace {

constexpr double kRowShade = 0.16;  // the row picture is light; the titles are white
constexpr double kHeaderShownHeight = 100;
constexpr double kTitleLeft = 30;  // from the screen's left edge
constexpr double kContentLeft = 30;

std::string esc(std::string_view s) { return string::markupEscaped(s); }

std::optional<long long> idOf(const nlohmann::json& entry) { return directory::entryId(entry); }

// Whether this copy's content has been re-wrapped already.
bool wrappedMark(const nlohmann::json& entry) {
  const nlohmann::json* m = entry.is_object() ? jsonv::member(entry, "wrapped") : nullptr;
  return m && m->is_boolean() && m->get<bool>();
}

bool idIn(const nlohmann::json& entry, std::initializer_list<long long> ids) {
  const std::optional<long long> id = idOf(entry);
  return id && std::find(ids.begin(), ids.end(), *id) != ids.end();
}

void placeLeft(object& node, double left, double y) {
  node.position.x = left + node.width() / 2;
  node.position.y = y;
}

void placeRight(object& node, double right, double y) {
  node.position.x = right - node.width() / 2;
  node.position.y = y;
}

// The items of an entry that are texts.
std::vector<std::string> itemsOf(const nlohmann::json& entry) {
  std::vector<std::string> items;
  if (!entry.is_object()) return items;
  auto it = entry.find("subcontent");
  if (it == entry.end() || !it->is_array()) return items;
  for (const nlohmann::json& s : *it) items.push_back(s.is_string() ? s.get<std::string>() : std::string());
  return items;
}

// The texts of a triple list; a tail short of a whole triple is dropped.
std::vector<std::string> triplesOf(const nlohmann::json& entry, const char* key) {
  std::vector<std::string> texts;
  if (!entry.is_object()) return texts;
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_array()) return texts;
  for (const nlohmann::json& s : *it) texts.push_back(s.is_string() ? s.get<std::string>() : std::string());
  texts.resize(texts.size() / 3 * 3);
  return texts;
}

}  // namespace

std::shared_ptr<list_link_button> list_link_button::create(const std::string& picture, std::string name) {
  auto b = make<list_link_button>(std::move(name));
  auto icon = b->add(image::create(picture));
  b->size = size2{icon->size.width, icon->size.height};
  b->scale = vec3{0.5, 0.5, 1};
  return b;
}

paged_rows_config lists_page::listConfig() {
  paged_rows_config c;
  c.rowHeight = kRowHeight;
  c.loadFactor = 1.5;
  c.keepOpenPage = true;
  c.flipFromStagger = false;
  c.hideAtStagger = false;
  c.distanceFactor = 100;
  c.jumpOnClose = true;
  c.bgFades = false;
  c.scrollLength = paged_rows_config::length::accumulate;
  c.push = [](double h) { return h + 2; };
  c.panelY = [](double h) { return h / 2 + kRowHeight / 2 - 7; };
  return c;
}

lists_page::lists_page(const args& a)
    : paged_body_of(a, listConfig()), suffix(directory::sectionOf(a.article).headerSuffix) {
  // The Header's tap vibrates before the list's own tests; the list gives none itself.
  list.hooks.vibrate = nullptr;

  readSection();
  drawHeader(false);
  buildPage("retry timer");
}

lists_page::~lists_page() = default;

bool lists_page::english() const { return isEnglish(shell.kit.translations); }

bool lists_page::overlayOpen() const { return adOverlay.isOpen() || calculatorOverlay != nullptr; }

bool lists_page::readSection() {
  if (!shell.feeds.articles.json.is_object()) return false;
  if (article == sections::kMaps) {
    const nlohmann::json* transport =
        shell.feeds.articles.json.contains("transport") ? &shell.feeds.articles.json["transport"] : nullptr;
    feed = lists::builtInMapRecords(transport, english());
    return true;
  }
  const nlohmann::json* section = directory::sectionList(shell, article);
  if (section) {
    feed = *section;  // a deep copy: the marks stay on it
  } else {
    feed = nullptr;
  }
  return true;
}

double lists_page::pageheight() const {
  const double n = feed.is_array() ? static_cast<double>(feed.size()) : 0;
  return std::max(screenHeight, 48 + kRowHeight * n + 160);
}

double lists_page::bodyTop() const {
  const double shown = header ? header->height() : kHeaderShownHeight;
  return shown / 2 - kDesignHeight + 342 + (kDesignHeight - screenHeight) / 2;
}

void lists_page::drawHeader(bool allowChange) {
  if (header && !allowChange) return;
  attachHeader(header, directory::headerPicture(shell, article));
}

void lists_page::bypassStarted() {
  activate();
  showBody();
  // One turn every 800 ms, again and again, until the entry ends.
  showLoadingWheel(800, true);
  readSection();
  if (article == sections::kMaps) shell.feeds.showFeeds();
  if (!feed.is_array()) {
    shell.feeds.showFeeds();
    runTimer(kRetryMs, [this] {
      if (active) bypassStarted();
    });
    return;
  }
  if (feed.empty()) shell.feeds.showFeeds();
  if (list.rowCount() == 0) loadcontent();
  visitStarted(label());
  hideLoadingWheel();
}

void lists_page::bypassEnded() {
  active = false;
  stopTimer();
  visitEnded(label());
  fadeBodyOut([this](object& b) {
    dropBody(b);
    pinned_.reset();
  });
}

void lists_page::loadcontent() {
  if (!shell.feeds.articles.json.is_object()) return;
  readSection();
  if (!feed.is_array()) return;
  resetList();
  pinned_.reset();
  list.build(static_cast<int>(feed.size()), pageheight());
}

// ======== [rows] ========

void lists_page::buildRow(text_row& r) {
  // The row node takes no taps of its own; its Header does.
  r.click = [](double, double) {};
  if (r.activestate) r.activestate->identifier = "outgoing Open";
  if (r.index < 1 || static_cast<std::size_t>(r.index) > feed.size()) return;
  nlohmann::json& entry = feed[static_cast<std::size_t>(r.index) - 1];
  if (std::optional<long long> id = idOf(entry)) entry["ID"] = *id;

  r.header = r.add(focusable::create("Header"));
  r.header->size = size2{screenWidth, kRowHeight};
  std::shared_ptr<image_ref> bg = sharedPicture(shell.kit.flight_list_inactive, "content/flight_list_bg.png");
  bg->blackness = kRowShade;
  bg->size = size2{screenWidth, kRowHeight};
  r.bg = r.header->add(bg);
  text_row* row = &r;
  r.header->click = [this, row](double, double) {
    vibrate();
    openActive(*row);
  };

  const std::vector<int> matched = directory::matchAds(shell, entry, suffix);
  const double right = screenWidth / 2 - 10;
  if (!matched.empty()) {
    auto offers = directory::offers_button::create(
        shell, matched, [this](directory::offers_button& b) { adOverlay.open(*this, b.ads); });
    r.adArea = r.add(offers);
    placeRight(*r.adArea, right, 0);
  } else if (idIn(entry, {25, 185})) {
    const host::FontRef light = shell.kit.font.roboto_light.title.face;
    const std::string caption = shell.kit.translations ? shell.kit.translations->park_calcu : std::string();
    double textWidth = 150;
    if (auto* fonts = host::platform().fonts) textWidth = fonts->measure(caption, light, 18).width;
    auto b = r.add(focusable::create("Ad area"));
    const double width = textWidth + 40;
    b->size = size2{width, directory::offers_button::kHeight};
    std::shared_ptr<image_ref> pic = sharedPicture(shell.kit.ad_offer, "content/offer_bg.png");
    pic->size = size2{width / 0.95, directory::offers_button::kHeight};
    pic->scale = vec3{0.95, 1, 1};
    b->add(pic);
    b->add(make<text>(caption, 18, light, Colour{1, 1, 1}));
    focusable* raw = b.get();
    b->click = [this, raw](double, double) { openCalculator(*raw); };
    r.adArea = b;
    r.calculatorButton = true;
    placeRight(*r.adArea, right, 0);
  }

  const double titleWidth = r.adArea ? 300 : 380;
  const host::FontPair faces{shell.kit.font.roboto_regular.title.face, shell.kit.font.roboto_regular.title.face};
  r.title = r.header->add(shell.kit.createText(directory::entryText(entry, "name"), titleWidth, -1.0, 26, faces));
  placeLeft(*r.title, -screenWidth / 2 + kTitleLeft, 0);
}

std::shared_ptr<object> lists_page::contentText(const std::string& html) const {
  const host::FontPair faces{shell.kit.font.roboto_light.title.face, shell.kit.font.roboto_medium.title.face};
  return shell.kit.createText(html, 380, -1.0, 18, faces, 1.0);
}

std::shared_ptr<list_link_button> lists_page::mapButton(const nlohmann::json& mapIndex,
                                                        const std::optional<std::string>& url) {
  auto b = list_link_button::create(english() ? "content/map_icon_white_en.png" : "content/map_icon_white.png",
                                    "map button");
  b->link.mapIndex = mapIndex;
  list_link_button* raw = b.get();
  if (url) {
    b->link.urlLink = *url;
    b->click = [this, raw](double x, double y) { shell.overlay.showUrl(*raw, x, y); };
  } else {
    b->click = [this, raw](double x, double y) { shell.overlay.showMap(*raw, x, y); };
  }
  return b;
}

std::shared_ptr<list_link_button> lists_page::callButton(const std::string& number) {
  auto b = list_link_button::create("icons/call.png", "call button");
  b->number = number;
  list_link_button* raw = b.get();
  b->click = [this, raw](double, double) {
    vibrate();
    directory::dial(raw->number);
  };
  return b;
}

std::shared_ptr<list_link_button> lists_page::webButton(const std::string& address) {
  auto b = list_link_button::create("icons/www.png", "web button");
  b->link.urlLink = address;
  list_link_button* raw = b.get();
  b->click = [this, raw](double x, double y) {
    vibrate();
    shell.overlay.showUrl(*raw, x, y);
  };
  return b;
}

bool lists_page::fillPanel(text_row& r) {
  if (!feed.is_array() || r.index < 1 || static_cast<std::size_t>(r.index) > feed.size()) return false;
  nlohmann::json& entry = feed[static_cast<std::size_t>(r.index) - 1];

  // A new panel at each opening, under the Header in drawing order.
  if (r.activestate) r.activestate->removeSelf();
  r.calls.clear();
  r.webs.clear();
  r.map.reset();
  r.extraInfo.reset();
  auto panel = object::create("activestate", screenWidth, kRowHeight);
  auto bg = rectangle::create(screenWidth, 1, Colour{0, 0, 0});
  bg->alpha = 0.5;
  bg->blend = true;
  panel->add(bg);
  r.add(panel, 1);
  r.activestate = panel;
  r.active_bg = bg;
  panel->alpha = 0;
  panel->visible = false;

  const bool eng = english();
  const std::string content = directory::entryText(entry, "content");
  const bool wrapped = wrappedMark(entry);
  std::optional<nlohmann::json> mapIndex;
  std::optional<std::string> mapUrl;
  double extra = 50;  // the panel's height beyond its content
  if (article == sections::kMaps) {
    const long long id = idOf(entry).value_or(0);
    r.content = panel->add(contentText(content));
    mapIndex = nlohmann::json(id);
    if (id == lists::kFirstMapRecordId + 1) mapIndex = "parking";
    if (id == lists::kFirstMapRecordId + 2) mapIndex = "bus";
    if (id == lists::kFirstMapRecordId + 3) {
      mapIndex = nlohmann::json();
      mapUrl = host::platform().settings->webMapAddress;
    }
  } else {
    if (idIn(entry, {25, 185, 26, 113})) {
      if (!wrapped) {
        entry["content"] = lists::rewrapFirstLine(content, 35);
        entry["wrapped"] = true;
      }
      mapIndex = idIn(entry, {25, 185}) ? "parking" : "bus";
    }
    if (!itemsOf(entry).empty()) {
      r.content = panel->add(makeCustomContent(entry, r));
      extra = 100;
    } else {
      r.content = panel->add(contentText(directory::entryText(entry, "content")));
    }
  }
  const double ch = r.content->height();
  double h = ch + extra;
  double contentTop = (extra) / 2;  // from the panel's top

  const std::vector<std::string> phones = triplesOf(entry, "mainPhone");
  const std::vector<std::string> webs = triplesOf(entry, "mainWeb");
  const std::size_t n = (phones.size() + webs.size()) / 3;
  double blockCentre = 0;
  if (n > 0) {
    const double dn = static_cast<double>(n);
    const double block = 75 * dn + 50;
    // The block stands centred 30 n above where the content stood; the panel grows by the
    // block and the content moves down under it.
    const double grownTop = contentTop + block / 2;
    blockCentre = grownTop - 30 * dn;
    h += block;
    contentTop = grownTop + 15 * dn + 50;
  }
  r.panelHeight = h;
  const double top = -h / 2;
  placeLeft(*r.content, -screenWidth / 2 + kContentLeft, top + contentTop + ch / 2);
  if (n > 0) {
    auto info = panel->add(object::create("extraInfo", screenWidth, 75 * static_cast<double>(n) + 50));
    info->position.y = top + blockCentre;
    r.extraInfo = info;
    const host::FontPair faces{shell.kit.font.roboto_light.title.face, shell.kit.font.roboto_medium.title.face};
    std::size_t j = 0;
    const auto line = [&](const std::vector<std::string>& texts, std::size_t k, bool web) {
      const double y = 75 * static_cast<double>(j);
      const std::string& caption = texts[k + (eng ? 1 : 0)];
      auto t = info->add(shell.kit.createText(esc(caption), 300, -1.0, 20, faces));
      placeLeft(*t, -screenWidth / 2 + 50, y - 10);
      std::shared_ptr<list_link_button> b = info->add(web ? webButton(texts[k + 2]) : callButton(texts[k + 2]));
      placeRight(*b, screenWidth / 2 - 50, y);
      (web ? r.webs : r.calls).push_back(b);
      ++j;
    };
    for (std::size_t k = 0; k < phones.size(); k += 3) line(phones, k, false);
    for (std::size_t k = 0; k < webs.size(); k += 3) line(webs, k, true);
    auto rule = rectangle::create(400, 2, Colour{1, 1, 1});
    rule->blend = true;
    rule->position.y = 75 * static_cast<double>(n) - 15;
    info->add(rule);
  }
  if (mapIndex || mapUrl) {
    r.map = panel->add(mapButton(mapIndex.value_or(nlohmann::json()), mapUrl));
    placeRight(*r.map, screenWidth / 2 - 40, top + contentTop + 30);
  }
  bg->size = size2{screenWidth, h};
  auto shadow = panel->add(sharedPicture(shell.kit.list_shadow, "content/list_shadow.png"));
  shadow->position.y = h / 2 + shadow->height() / 2;
  panel->size = size2{screenWidth, h};
  panel->position.y = h / 2 + kRowHeight / 2 - 7;
  return true;
}

std::shared_ptr<object> lists_page::makeCustomContent(nlohmann::json& entry, text_row& r) {
  const bool eng = english();
  auto area = object::create("Custom content", 380, 0);
  // Laid out from the area's top; a button names its right edge on the screen.
  struct placed {
    std::shared_ptr<object> node;
    double top;
    std::optional<double> right;
  };
  std::vector<placed> laid;
  double y = 0;
  const auto put = [&](const std::shared_ptr<object>& node, double top, std::optional<double> right = {}) {
    area->add(node);
    laid.push_back({node, top, right});
  };

  const bool taxis = idIn(entry, {166, 186});
  const bool rentals = idIn(entry, {141, 147});
  std::string content = directory::entryText(entry, "content");
  if (!content.empty()) {
    if (taxis && !wrappedMark(entry)) {
      content = lists::rewrapFirstLine(content, 40);
      entry["content"] = content;
      entry["wrapped"] = true;
    }
    auto t = contentText(content);
    put(t, y);
    if (taxis) {
      r.map = mapButton(nlohmann::json(), host::platform().settings->webMapAddress);
      put(r.map, y + 50 - r.map->height() / 2, screenWidth / 2 - 40);
    }
    y += t->height() + 20;
  }
  const std::vector<std::string> items = itemsOf(entry);
  const auto separator = [&]() {
    auto s = sharedPicture(shell.kit.list_seperator, "content/seperator.png");
    s->size = size2{380, s->size.height};
    put(s, y);
    y += s->height();
  };
  const double buttonRight = screenWidth / 2 - 50;
  if (taxis) {
    for (const std::string& item : items) {
      separator();
      auto t = contentText(item);
      put(t, y);
      if (std::optional<std::string> number = lists::phoneNumberIn(item, eng, lists::keyword_rule::with_space)) {
        auto b = callButton(*number);
        put(b, y + t->height() / 2 + 9 - b->height() / 2, buttonRight);
        r.calls.push_back(b);
      }
      y += t->height() + 20;
    }
  } else if (rentals) {
    for (std::size_t k = 4; k <= items.size(); ++k) {
      const std::string& item = items[k - 1];
      const bool even = k % 2 == 0;
      if (even && k != 4) separator();
      if (!even || k == 4) y -= 25;
      auto t = contentText(item);
      put(t, y);
      if (even) {
        const double cy = y + t->height() / 2;
        std::shared_ptr<list_link_button> call;
        if (std::optional<std::string> number = lists::phoneNumberIn(item, eng, lists::keyword_rule::skip_one)) {
          call = callButton(*number);
          put(call, cy - call->height() / 2, buttonRight);
          r.calls.push_back(call);
        }
        if (std::optional<std::string> address = lists::webAddressIn(item)) {
          auto web = webButton(*address);
          put(web, cy - web->height() / 2, buttonRight - (call ? call->width() + 10 : 0));
          r.webs.push_back(web);
        }
      }
      y += t->height() + 20;
    }
  }
  y = std::max(y, 0.0);
  area->size = size2{380, y};
  // The area's centre stands 190 right of the content's left edge.
  const double areaCentreX = -screenWidth / 2 + kContentLeft + 190;
  for (const placed& p : laid) {
    const double cy = -y / 2 + p.top + p.node->height() / 2;
    if (p.right) {
      placeRight(*p.node, *p.right - areaCentreX, cy);
    } else {
      placeLeft(*p.node, -190, cy);
    }
  }
  return area;
}

void lists_page::openActive(text_row& r, bool instant) {
  paged_row* before = list.activeElement;
  list.openActive(r, instant);
  // The row that was open and is no longer: its pinned header goes home.
  if (before && before != list.activeElement) {
    text_row& old = rowAs(*before);
    headerHome(old, &old == &r ? 0 : paged_rows::kFadeMs);
  }
  pinned_.reset();
  if (list.activeElement && list.row(list.activeElement->index) == list.activeElement) {
    pinned_ = list.rows[static_cast<std::size_t>(list.activeElement->index)];
  }
}

void lists_page::headerHome(text_row& r, double ms) {
  if (!r.header) return;
  object* h = r.header.get();
  h->anim.stop();
  if (ms <= 0) {
    h->position.y = 0;
    return;
  }
  h->anim.animate(*h, {.to = {{h->position.y, 0}}, .time = ms, .ease = ease::inOutQuad});
}

// ======== [overlay] ========

void lists_page::openCalculator(focusable& button) {
  scene::instance().stealPointers(button);
  vibrate();
  if (overlayOpen()) return;
  std::shared_ptr<object> made =
      createComponent("magazine/parking_calculator", {std::static_pointer_cast<object>(shell.root.shared_from_this())});
  auto* calc = dynamic_cast<focusable*>(made.get());
  auto* hooks = dynamic_cast<parking_calculator_hooks*>(made.get());
  std::shared_ptr<focusable> close = hooks ? hooks->closeButton() : nullptr;
  if (!calc || !close) {
    log("ERROR: the parking calculator could not be opened");
    return;
  }
  auto overlay = focusable::create("adContainer");
  shell.root.add(overlay);
  calculatorOverlay = overlay;
  focusable* o = overlay.get();
  overlay->focus = [o](double, double) {
    if (o->alpha >= 0.9) scene::instance().stealPointers(*o);
  };
  auto holder = overlay->add(object::create("ads"));
  holder->add(made);
  calc->focus = [](double, double) {};
  // The close holds nothing of the page strongly: the overlay outlives a page unloaded
  // beneath it, and its close (or the back key) must still work then.
  close->click = [&shell = shell, o = std::weak_ptr<focusable>(overlay), c = std::weak_ptr<object>(made),
                  me = weak_from_this()](double, double) { closeCalculator(shell, o, c, me); };
  shell.nav.openAd = OpenOverlay{made, close};
  calculator_ = made;
  overlay->alpha = 0;
  overlay->anim.animate(*overlay, {.to = {{overlay->alpha, 1}}, .time = kOverlayFadeMs, .ease = ease::inOutQuad});
}

void lists_page::closeCalculator(const shell_parts& shell, const std::weak_ptr<focusable>& overlay,
                                 const std::weak_ptr<object>& calculator, const std::weak_ptr<object_base>& page) {
  std::shared_ptr<focusable> o = overlay.lock();
  if (!o || o->alpha != 1) return;
  focusable* raw = o.get();
  raw->anim.animate(*raw, {.to = {{raw->alpha, 0}},
                           .time = kCalculatorCloseMs,
                           .ease = ease::inOutQuad,
                           .onComplete = [&shell, raw, calculator, page] {
                             raw->removeSelf();
                             std::shared_ptr<object> calc = calculator.lock();
                             if (calc && shell.nav.openAd.page == calc) shell.nav.openAd = OpenOverlay{};
                             // The page may have been unloaded while the calculator showed.
                             std::shared_ptr<object_base> alive = page.lock();
                             auto* self = dynamic_cast<lists_page*>(alive.get());
                             if (self && self->calculatorOverlay.get() == raw) {
                               self->calculatorOverlay.reset();
                               self->calculator_.reset();
                             }
                           }});
}

// ======== [frame] ========

void lists_page::pinHeader() {
  std::shared_ptr<paged_row> held = pinned_.lock();
  if (!held) return;
  text_row& r = rowAs(*held);
  if (list.activeElement != held.get()) {
    // Closed by the list itself (off the screen, or its page unloaded).
    headerHome(r, 0);
    pinned_.reset();
    return;
  }
  if (!r.header || !container.scroller) return;
  const double p = std::abs(container.scroller->instance->position.y) - screenHeight + kRowHeight;
  const double d = p - r.startpos;
  if (d > 0 && d < r.panelHeight) {
    r.header->position.y = d;
  } else if (d <= 0 && r.header->position.y != 0) {
    r.header->position.y = 0;
  }
}

void registerLists() { articlepage_body::registerBody<lists_page>("magazine/lists"); }

}  // namespace zt

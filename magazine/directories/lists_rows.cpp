// The text-row directory's rows (see lists.h): the row and its buttons, the panel, the
// expanded area with the contact lines, and the open operation. Application thread only.
#include "magazine/directories/lists.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "framework/core/dialling.h"
#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/ui_texts.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt {

namespace {

constexpr double kRowShade = 0.16;  // the row picture is light; the titles are white
constexpr double kTitleLeft = 30;   // from the screen's left edge
constexpr double kContentLeft = 30;

std::string esc(std::string_view s) { return string::markupEscaped(s); }

std::optional<long long> idOf(const nlohmann::json& entry) { return directory::entryId(entry); }

// Whether this copy's content has been re-wrapped already.
bool wrappedMark(const nlohmann::json& entry) {
  // The mark is stored in the entry beside the re-wrapped text, so the two disappear together when
  // a read replaces the working copy.
  const nlohmann::json* m = entry.is_object() ? jsonv::member(entry, "wrapped") : nullptr;
  return m && m->is_boolean() && m->get<bool>();
}

// An entry without a readable ID matches no list, so it takes the plain branch wherever entries
// are told apart by ID.
bool idIn(const nlohmann::json& entry, std::initializer_list<long long> ids) {
  const std::optional<long long> id = idOf(entry);
  return id && std::find(ids.begin(), ids.end(), *id) != ids.end();
}

// Nodes are positioned by their centre, so the node needs its final width first: one 100 wide
// placed at left 30 gets x = 80.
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
  // An item that is no string is kept as an empty text, because makeCustomContent tells the rental
  // items apart by their position in the list.
  for (const nlohmann::json& s : *it) items.push_back(s.is_string() ? s.get<std::string>() : std::string());
  return items;
}

// The texts of a triple list; a tail short of a whole triple is dropped.
std::vector<std::string> triplesOf(const nlohmann::json& entry, const char* key) {
  std::vector<std::string> texts;
  if (!entry.is_object()) return texts;
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_array()) return texts;
  // A value that is no string becomes an empty text here too; dropping it would shift the later
  // texts into the wrong place of their triple.
  for (const nlohmann::json& s : *it) texts.push_back(s.is_string() ? s.get<std::string>() : std::string());
  // Seven texts become six. fillPanel reads texts[k + 2] without a bounds check and relies on this
  // cut.
  texts.resize(texts.size() / 3 * 3);
  return texts;
}

}  // namespace

std::shared_ptr<list_link_button> list_link_button::create(const std::string& picture, std::string name) {
  auto b = make<list_link_button>(std::move(name));
  auto icon = b->add(image::create(picture));
  // The button takes the icon's full size and is then scaled to half, icon included.
  b->size = size2{icon->size.width, icon->size.height};
  b->scale = vec3{0.5, 0.5, 1};
  return b;
}

// ======== [rows] ========

void lists_page::buildRow(text_row& r) {
  // The row node takes no taps of its own; its Header does.
  r.click = [](double, double) {};
  if (r.activestate) r.activestate->identifier = "outgoing Open";
  // Row indices start at 1 and feed entries at 0. A row without an entry stays without a Header,
  // which headerHome allows for.
  if (r.index < 1 || static_cast<std::size_t>(r.index) > feed.size()) return;
  nlohmann::json& entry = feed[static_cast<std::size_t>(r.index) - 1];
  // Writes the ID back as a number, whatever form entryId read it from.
  if (std::optional<long long> id = idOf(entry)) entry["ID"] = *id;

  r.header = r.add(focusable::create("Header"));
  r.header->size = size2{screenWidth, kRowHeight};
  std::shared_ptr<image_ref> bg = sharedPicture(shell.kit.flight_list_inactive, "content/flight_list_bg.png");
  bg->blackness = kRowShade;
  bg->size = size2{screenWidth, kRowHeight};
  r.bg = r.header->add(bg);
  // A plain pointer is enough, as the row owns the Header that holds this handler; a shared one
  // would make the two keep each other alive.
  text_row* row = &r;
  r.header->click = [this, row](double, double) {
    vibrate();
    openActive(*row);
  };

  // Matching ads come first: a parking entry that has some gets the offers button and no
  // calculator button.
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
    // Stands in for the caption's width when there is no font service; the button is then 150 + 40
    // = 190 wide.
    double textWidth = 150;
    if (auto* fonts = host::platform().fonts) textWidth = fonts->measure(caption, light, 18).width;
    auto b = r.add(focusable::create("Ad area"));
    const double width = textWidth + 40;
    b->size = size2{width, directory::offers_button::kHeight};
    std::shared_ptr<image_ref> pic = sharedPicture(shell.kit.ad_offer, "content/offer_bg.png");
    // The width is divided by the scale set on the next line, so the picture is drawn exactly as
    // wide as the button: 190 / 0.95 = 200, and 200 * 0.95 = 190.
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

  // The title is narrower when a button shares the row, so it has to be made after the choice of
  // button above.
  const double titleWidth = r.adArea ? 300 : 380;
  const host::FontPair faces{shell.kit.font.roboto_regular.title.face, shell.kit.font.roboto_regular.title.face};
  r.title = r.header->add(shell.kit.createText(directory::entryText(entry, "name"), titleWidth, -1.0, 26, faces));
  placeLeft(*r.title, -screenWidth / 2 + kTitleLeft, 0);
}

std::shared_ptr<object> lists_page::contentText(const std::string& html) const {
  const host::FontPair faces{shell.kit.font.roboto_light.title.face, shell.kit.font.roboto_medium.title.face};
  return shell.kit.createText(html, 380, -1.0, 18, faces, 1.0);
}

// Whether `url` is present decides what a tap does: with one the button opens that address,
// without one it opens the map named by `mapIndex`.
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
    dialling::dial(raw->number);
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

// Builds the row's panel from its entry, hidden, and returns false when the row has no entry.
// Heights are added up first, measured from the panel's top; positions follow once the total is
// known, because children are placed from the panel's centre.
bool lists_page::fillPanel(text_row& r) {
  if (!feed.is_array() || r.index < 1 || static_cast<std::size_t>(r.index) > feed.size()) return false;
  nlohmann::json& entry = feed[static_cast<std::size_t>(r.index) - 1];

  // A new panel at each opening, under the Header in drawing order.
  if (r.activestate) r.activestate->removeSelf();
  // The button lists are appended to below and in makeCustomContent, so buttons of the previous
  // panel must go first.
  r.calls.clear();
  r.webs.clear();
  r.map.reset();
  r.extraInfo.reset();
  auto panel = object::create("activestate", screenWidth, kRowHeight);
  // The height of 1 is provisional; the background gets its real size at the end, when the panel's
  // height is known.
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
    // The built-in records differ by their distance from the first ID: 56239 keeps its number as
    // map index, 56240 becomes "parking", 56241 "bus", and 56242 has a null index and opens a web
    // address instead.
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
      // Re-wrapping must happen once per copy. A second pass at the next opening would find the
      // breaks the first one put in and add another blank line after the first of them.
      if (!wrapped) {
        entry["content"] = lists::rewrapFirstLine(content, 35);
        entry["wrapped"] = true;
      }
      mapIndex = idIn(entry, {25, 185}) ? "parking" : "bus";
    }
    if (!itemsOf(entry).empty()) {
      r.content = panel->add(makeCustomContent(entry, r));
      // Half of this goes above the content and half below: 50 each with items, 25 each without.
      extra = 100;
    } else {
      // Read from the entry again, since `content` above still holds the text from before the
      // re-wrap.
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
    // For content 200 high and one contact line: the block is 125, the panel grows from 250 to
    // 375, grownTop is 25 + 62.5 = 87.5, the block's centre 57.5, and the content starts at 87.5 +
    // 15 + 50 = 152.5.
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
    // A triple holds the local caption, the English caption, then the number or address. `j` runs
    // on across both lists, so the web lines continue below the phone lines, 75 apart, the first
    // at the block's centre.
    const auto line = [&](const std::vector<std::string>& texts, std::size_t k, bool web) {
      const double y = 75 * static_cast<double>(j);
      const std::string& caption = texts[k + (eng ? 1 : 0)];
      // createText reads markup, so the caption is escaped to show its characters as they are.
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
  // A record that opens a web address passes a null index along with it. Taxi entries set neither
  // value here, so `r.map` keeps the button that makeCustomContent made for them.
  if (mapIndex || mapUrl) {
    r.map = panel->add(mapButton(mapIndex.value_or(nlohmann::json()), mapUrl));
    placeRight(*r.map, screenWidth / 2 - 40, top + contentTop + 30);
  }
  bg->size = size2{screenWidth, h};
  auto shadow = panel->add(sharedPicture(shell.kit.list_shadow, "content/list_shadow.png"));
  shadow->position.y = h / 2 + shadow->height() / 2;
  panel->size = size2{screenWidth, h};
  // The panel's top edge lies 7 above the Header's bottom edge: 64 - 7 = 57 below the row's
  // centre. The overlap is covered, as the Header is drawn later.
  panel->position.y = h / 2 + kRowHeight / 2 - 7;
  return true;
}

// Works in two passes: nodes are collected with their distance from the area's top, then placed
// from its centre once the total height is known. Also fills the row's `calls`, `webs` and, for
// taxi entries, `map`.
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
    // The same once-only rule as in fillPanel, with a limit of 40. The local text is replaced too,
    // because it is what gets drawn below.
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
  // Item texts are laid out for the taxi and rental IDs; another entry with items shows its
  // content alone.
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
    // Items count from 1 here and the first three are not shown. They go in pairs: an even item
    // carries the call and web buttons, and the odd one after it is plain text.
    for (std::size_t k = 4; k <= items.size(); ++k) {
      const std::string& item = items[k - 1];
      const bool even = k % 2 == 0;
      if (even && k != 4) separator();
      // Takes back the gap of 20 left by the text before and 5 more, so an odd item sits tight
      // under its even one, and item 4 under the content. Later even items get a separator
      // instead.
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
          // The web button stands 10 to the left of the call button, or takes the right edge
          // itself when the item has no number.
          put(web, cy - web->height() / 2, buttonRight - (call ? call->width() + 10 : 0));
          r.webs.push_back(web);
        }
      }
      y += t->height() + 20;
    }
  }
  // Without content, item 4 starts at -25, so a very low text could leave the sum below zero; a
  // size must not be negative.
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

// Lets the row list do the opening, then compares the active row before and after to see which
// pinned header has to return.
void lists_page::openActive(text_row& r, bool instant) {
  paged_row* before = list.activeElement;
  list.openActive(r, instant);
  // The row that was open and is no longer: its pinned header goes home.
  if (before && before != list.activeElement) {
    text_row& old = rowAs(*before);
    // When the tapped row itself has closed, its header jumps back at once; when another row took
    // over, the old header glides back during the fade.
    headerHome(old, &old == &r ? 0 : paged_rows::kFadeMs);
  }
  pinned_.reset();
  // The row is pinned only if the list still holds this very row under its index; otherwise
  // nothing is pinned.
  if (list.activeElement && list.row(list.activeElement->index) == list.activeElement) {
    pinned_ = list.rows[static_cast<std::size_t>(list.activeElement->index)];
  }
}

void lists_page::headerHome(text_row& r, double ms) {
  if (!r.header) return;
  object* h = r.header.get();
  // A running animation would go on moving the header after the position is set below, so it is
  // stopped first.
  h->anim.stop();
  if (ms <= 0) {
    h->position.y = 0;
    return;
  }
  h->anim.animate(*h, {.to = {{h->position.y, 0}}, .time = ms, .ease = ease::inOutQuad});
}
}  // namespace zt

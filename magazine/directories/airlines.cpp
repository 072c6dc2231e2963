// The airlines body (see airlines.h). Its timers (the retry, the deep-link open) and the
// fade of a left list are tweens of the body object itself, so `bypassEnded` drops the
// timers and a start drops the fade with one stop each.
#include "magazine/directories/airlines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "framework/core/documents_path.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/net/loader_support.h"
#include "framework/net/url_image_2.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/page_kit.h"
#include "platform/platform.h"
#include "platform/printable.h"
#include "platform/web_view.h"

namespace zt {

namespace {

constexpr double kHalfRow = airlines::kRowHeight / 2;
constexpr double kClosedPanelHeight = 600;
constexpr double kMargin = 20;
constexpr double kMaskHeight = 110;
constexpr double kMaskShade = 0.1;
constexpr double kButtonScale = 0.7;
constexpr double kMapScale = 0.5;
constexpr double kPictureFadeMs = 300;
constexpr double kWheelTurnMs = 800;

// A byte of a word: an ASCII letter or digit, or a byte of a non-ASCII character (so that
// "AB" does not name "ABÄ" either).
bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         static_cast<unsigned char>(c) >= 0x80;
}

void placeLeft(object& node, double left, double top) {
  node.position.x = left + node.width() / 2;
  node.position.y = top + node.height() / 2;
}

void placeRight(object& node, double right, double top) {
  node.position.x = right - node.width() / 2;
  node.position.y = top + node.height() / 2;
}

}  // namespace

airline_button::airline_button(const std::string& picture) : focusable("airline button") {
  std::shared_ptr<quad> icon = add(image::create(picture));
  size = size2{icon->size.width, icon->size.height};
}

// ======== Rules on one record ========

std::string airlines::pictureKey(const nlohmann::json& record) {
  const std::string id = directory::entryIdText(record);
  if (id.empty()) return {};
  std::string name = directory::entryText(record, "name");
  const size_t cut = name.find(" (");
  if (cut != std::string::npos) name.resize(cut);
  std::string key = string::uppercase(name);
  std::erase(key, ' ');
  return key + id;
}

std::optional<std::string> airlines::resourcePicture(const nlohmann::json& record) {
  const std::string key = pictureKey(record);
  if (!directory::safeName(key)) return std::nullopt;
  return "airlines/" + key + ".jpg";
}

bool airlines::namesCode(std::string_view name, std::string_view code) {
  if (code.empty()) return false;
  for (size_t at = name.find(' '); at != std::string_view::npos; at = name.find(' ', at + 1)) {
    if (name.compare(at + 1, code.size(), code) != 0) continue;
    const size_t after = at + 1 + code.size();
    if (after == name.size() || !isWordByte(name[after])) return true;
  }
  return false;
}

std::optional<std::string> airlines::webAddress(const nlohmann::json& record, const char* key) {
  std::string address = directory::entryText(record, key);
  if (!host::isWebAddress(address)) return std::nullopt;
  return address;
}

std::string airlines::cacheName(std::string_view address) {
  return address.empty() ? std::string() : pictureCacheName(address);
}

double airlines::panelHeight(double c, double o, bool hasCheckin) {
  const double t = o > 0 ? o / 2 - 20 : 0;
  return std::max(c + 100 + t, hasCheckin ? 240.0 : 0.0) + o;
}

// ======== Construction and header ========

paged_rows_config airlines::listConfig() {
  paged_rows_config c;
  c.rowHeight = kRowHeight;
  c.centredAnchors = true;
  c.loadFactor = 2;
  c.keepOpenPage = true;
  c.flipMs = 3500;
  c.flipFromStagger = false;
  c.hideAtStagger = false;
  c.vibrateBeforeBusy = false;
  c.distanceFactor = 100;
  c.bgFades = false;
  c.scrollLength = paged_rows_config::length::accumulate;
  c.push = [](double h) { return h; };
  return c;
}

airlines::airlines(const args& a) : paged_body_of(a, listConfig()) {
  list.hooks.panelBackground = [] {
    auto bg = rectangle::create(screenWidth, kClosedPanelHeight, Colour{0, 0, 0});
    bg->blend = true;
    bg->alpha = 0.5;
    return bg;
  };

  if (!shell.feeds.articles.json.is_null()) takeFeed();
  drawHeader(false);
  buildPage();
}

airlines::~airlines() = default;

void airlines::takeFeed() {
  const nlohmann::json* source = directory::sectionList(shell, article);
  if (!source) return;
  // A copy: pruning and the marks of the rows never reach the shell's stored list.
  feed = *source;
  int place = 1;
  for (nlohmann::json& record : feed) {
    if (record.is_object()) record["index"] = place;
    ++place;
  }
}

double airlines::bodyTop() const { return -screenHeight / 2 - kRowHeight / 2; }

void airlines::drawHeader(bool allowChange) {
  if (header && !allowChange) return;
  attachHeader(header, directory::headerPicture(shell, article));
}

void airlines::timer(double ms, std::function<void()> done) { animator::timer(*this, ms, std::move(done)); }

// ======== A visit ========

void airlines::bypassStarted() {
  activate();
  anim.stop();  // the fade-out of a recent end, and a retry that brought us here
  showBody();
  showLoadingWheel(kWheelTurnMs, true);
  if (!shell.feeds.articles.json.is_null()) {
    if (!directory::sectionList(shell, article)) {
      timer(kRetryMs, [this] { bypassStarted(); });
      return;
    }
    // Rows still standing show the copy they were built from.
    if (!holdsRows()) takeFeed();
  }
  if (!feed.is_array() || feed.empty()) shell.feeds.showFeeds();
  if (!holdsRows()) loadcontent();
  visitStarted(kLabel);
  serveDeepLink();
  hideLoadingWheel();
}

void airlines::bypassEnded() {
  active = false;
  anim.stop();
  visitEnded(kLabel);
  // On the page's own animator: while a list ad covers the page the page is hidden, and a
  // hidden node's children are not animated, so a fade of "body" itself would never end.
  fadeBodyOut(
      [this](object& b) {
        if (adOverlay.isOpen()) {
          adOverlay.closeOnLeaving();
          active = false;  // the close shows the body again, but the page is left
        }
        dropBody(b);
      },
      this);
}

void airlines::loadcontent() {
  if (!feed.is_array() || feed.empty()) return;
  resetList();
  // From the last to the first, so that a run of unlisted records goes as a whole.
  for (size_t k = feed.size(); k-- > 0;) {
    const nlohmann::json& record = feed[k];
    const std::optional<std::string> picture = resourcePicture(record);
    const bool onDisk = picture && shell.kit.exists(*picture);
    if (!onDisk && !webAddress(record, "url_img")) feed.erase(feed.begin() + static_cast<std::ptrdiff_t>(k));
  }
  const double n = static_cast<double>(feed.size());
  list.build(static_cast<int>(feed.size()), std::max(screenHeight, 48 + kRowHeight * n + 160));
}

// ======== Deep link ========

void airlines::serveDeepLink() {
  if (!shell.nav.openArticle) return;
  const std::string code = *shell.nav.openArticle;
  shell.nav.openArticle.reset();
  int target = 0;
  for (size_t k = 0; k < feed.size() && target == 0; ++k) {
    if (namesCode(directory::entryText(feed[k], "name"), code)) target = static_cast<int>(k) + 1;
  }
  if (target == 0 || target > list.rowCount()) {
    log("airlines: no airline carries the code \"", host::printableName(code), "\"");
    return;
  }
  if (container.scroller) container.scroller->movetoy(-kRowHeight * target + kRowHeight - screenHeight);
  // A row past the first page: its page is built now rather than when the scroll reaches it.
  list.loadPage(list.pageOf(target));
  timer(kDeepLinkMs, [this, target] { openLinked(target); });
}

void airlines::openLinked(int target) {
  airline_row* r = row(target);
  if (!r) return;  // its page went meanwhile
  if (!r->built) {
    timer(paged_rows::kStaggerMs, [this, target] { openLinked(target); });
    return;
  }
  if (list.activeElement == r && r->activestate->visible) return;  // already open: it stays
  list.openActive(*r, false);
}

// ======== Tiles ========

void airlines::buildRow(airline_row& r) {
  if (r.index < 1 || static_cast<size_t>(r.index) > feed.size()) return;
  nlohmann::json& record = feed[static_cast<size_t>(r.index) - 1];
  if (std::optional<long long> id = directory::entryId(record)) record["ID"] = *id;

  const std::optional<std::string> picture = resourcePicture(record);
  if (picture && shell.kit.exists(*picture)) {
    r.pictureArea = r.add(image::create(*picture));
    r.pictureArea->blend = false;
  } else {
    r.pictureArea = r.add(quad::create("picture area", screenWidth, kRowHeight));
    if (std::optional<std::string> address = webAddress(record, "url_img")) fetchPicture(r, *address);
  }
  r.bg = r.pictureArea;

  std::shared_ptr<quad> mask = sharedPicture(shell.kit.custom_mask, "content/custom_mask.png");
  // The shared mask picture is white; under the white title it is drawn dark.
  if (auto* ref = dynamic_cast<image_ref*>(mask.get())) ref->blackness = kMaskShade;
  r.mask = r.add(mask);
  r.mask->size = size2{screenWidth, kMaskHeight};
  r.mask->alpha = 0.9;
  r.mask->position.y = kHalfRow - kMaskHeight / 2;
  r.shadow = r.add(sharedPicture(shell.kit.list_shadow, "content/list_shadow.png"));
  r.shadow->size.width = screenWidth;
  r.shadow->position.y = kHalfRow + r.shadow->size.height / 2;

  std::vector<int> ads = directory::matchAds(shell, record, directory::sectionOf(article).headerSuffix);
  if (!ads.empty()) {
    r.adArea = r.add(directory::offers_button::create(
        shell, std::move(ads), [this](directory::offers_button& b) { adOverlay.open(*this, b.ads); }));
    r.adArea->position.x = screenWidth / 2 - kMargin - directory::offers_button::kWidth / 2;
    r.adArea->position.y = kHalfRow - 40;
  }

  const double width = r.adArea ? 270 : 400;
  r.title = r.add(shell.kit.createText(directory::entryText(record, "name"), width, -1.0, 26,
                                       shell.kit.font.roboto_regular.title.face));
  r.title->position.x = -screenWidth / 2 + kMargin + r.title->width() / 2;
  r.title->position.y = kHalfRow - kMaskHeight / 2;
}

void airlines::fetchPicture(airline_row& r, const std::string& address) {
  const std::string name = cacheName(address);
  if (name.empty()) {
    log("ERROR: no cache file name for picture address: \"", host::printableName(address), "\"");
    return;
  }
  quad* area = r.pictureArea.get();
  airline_row* row = &r;
  // The loader is the area's child, so the area and the row outlive its callback.
  area->add(url_image_2::create(
      address,
      [this, area, row, name](bool, const std::optional<std::string>& stored) {
        const documents_path path{name};
        if (!stored || !shell.kit.exists(path)) return;  // no picture this time; the next build asks again
        std::shared_ptr<quad> pic = area->add(image::create(path));
        pic->alpha = 0;
        pic->anim.animate(*pic, {.to = {{pic->alpha, 1}}, .time = kPictureFadeMs, .ease = ease::inOutQuad});
        row->bg = pic;
      },
      name));
}

// ======== Panel ========

void airlines::addLinkButton(airline_row& r, std::shared_ptr<airline_button>& slot, const char* picture,
                             const std::string& address, double top) {
  slot = r.activestate->add(airline_button::create(picture));
  slot->scale = vec3{kButtonScale, kButtonScale, 1};
  slot->link.urlLink = address;
  placeRight(*slot, screenWidth / 2 - kMargin, top);
  airline_button* button = slot.get();
  object* panel = r.activestate.get();
  slot->click = [this, button, panel](double x, double y) {
    if (panel->alpha != 1) return;  // only on a panel fully shown
    vibrate();
    shell.overlay.showUrl(*button, x, y);
  };
}

bool airlines::fillPanel(airline_row& r) {
  if (r.index < 1 || static_cast<size_t>(r.index) > feed.size()) return false;
  const nlohmann::json& record = feed[static_cast<size_t>(r.index) - 1];
  object& panel = *r.activestate;
  // The parts of an earlier opening were removed with the panel's content.
  r.opening.reset();
  r.line.reset();
  r.web.reset();
  r.checkin.reset();
  r.map.reset();
  const double left = -screenWidth / 2 + kMargin;
  const double right = screenWidth / 2 - kMargin;

  const std::string opening = directory::entryText(record, "opening");
  double o = 0;
  if (!opening.empty()) {
    r.opening = panel.add(shell.kit.createText(
        opening, 250, -1.0, 22,
        host::FontPair{shell.kit.font.roboto_light.title.face, shell.kit.font.roboto_regular.title.face}, 1.0));
    o = r.opening->height();
    auto line = rectangle::create(400, 2, Colour{1, 1, 1});
    line->blend = false;
    r.line = panel.add(line);
  }
  r.description = panel.add(shell.kit.createText(
      directory::entryText(record, "content"), 300, -1.0, 18,
      host::FontPair{shell.kit.font.roboto_light.title.face, shell.kit.font.roboto_medium.title.face}));
  const double c = r.description->height();
  const std::optional<std::string> web = webAddress(record, "url");
  const std::optional<std::string> checkin = webAddress(record, "checkin");
  const double h = panelHeight(c, o, checkin.has_value());

  r.active_bg->size = size2{screenWidth, h};
  r.active_bg->position.y = 0;
  panel.position.y = h / 2 + kHalfRow - 7;
  const double top = -h / 2;

  // The buttons stand from the description's top down, within the 240 px the check-in
  // button guarantees beyond the opening hours.
  double textTop = top + 40;
  if (r.opening) {
    placeLeft(*r.opening, left, top + 16);
    r.line->position.x = left + 200;
    r.line->position.y = top + 16 + o + 8;
    textTop = top + o + 36;
    r.map = panel.add(airline_button::create("content/map_icon_white.png"));
    r.map->scale = vec3{kMapScale, kMapScale, 1};
    r.map->link.mapIndex = record.contains("ID") ? record["ID"] : nlohmann::json();
    placeRight(*r.map, right, top + 16 + o / 2 - r.map->height() / 2);
    airline_button* map = r.map.get();
    r.map->click = [this, map](double x, double y) { shell.overlay.showMap(*map, x, y); };
  }
  placeLeft(*r.description, left, textTop);
  if (web) addLinkButton(r, r.web, "icons/www.png", *web, textTop);
  if (checkin) addLinkButton(r, r.checkin, "icons/checkin.png", *checkin, r.web ? r.web->bottom() + 6 : textTop);

  r.panelShadow = panel.add(sharedPicture(shell.kit.list_shadow, "content/list_shadow.png"));
  r.panelShadow->size.width = screenWidth;
  r.panelShadow->position.y = h / 2 + r.panelShadow->size.height / 2;
  return true;
}

void registerAirlines() { articlepage_body::registerBody<airlines>("magazine/airlines"); }

}  // namespace zt

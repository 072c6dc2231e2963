// The picture-tile directory (see custom_lists.h): construction, entry and leave, the
// order of the tiles, the deep link, the rows and their pictures. The open panel and the
// likes are in custom_lists_panel.cpp. Application thread only.
#include "magazine/directories/custom_lists.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/net/loader_support.h"
#include "framework/net/url_image_2.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/scrollable.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/ui_texts.h"
#include "platform/ascii.h"
#include "platform/fonts.h"
#include "platform/printable.h"

namespace zt {

namespace {

// Turns one section of the articles feed into a scrolling list of picture tiles and takes it down
// again when the page is left. Entering the page copies the section from the shell's feed into
// `feed`, sorts it, drops the entries that can have no tile, and lets the row list build rows that
// buildRow fills. Row `i` reads `feed[i - 1]`, so the copy has to be sorted and pruned before rows
// are built from it. `active` tells a timer that fires late whether the page is still entered.
constexpr double kHeaderShownHeight = 100;
constexpr double kMaskHeight = 80;
constexpr double kPictureFadeMs = 300;
const Colour kEmptyArea{0.09, 0.16, 0.26};

// Positions are centres, so the node needs its final size before it is placed by its left and top
// edges.
void placeLeft(object& node, double left, double top) {
  node.position.x = left + node.width() / 2;
  node.position.y = top + node.height() / 2;
}

// The picture name of an entry: `img` when it has one, else its ID as text.
std::string pictureName(const nlohmann::json& record) {
  std::string img = directory::entryText(record, "img");
  if (!img.empty()) return img;
  // When entryIdText yields nothing, the ID is read as plain text, the same fallback as in idText.
  std::string id = directory::entryIdText(record);
  return id.empty() ? directory::entryText(record, "ID") : id;
}

bool isHttpAddress(std::string_view address) {
  const std::string lower = ascii::lower(address.substr(0, 8));
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace

// Reads the ID alone; `img` plays no part, so a caller that accepts either key compares `img`
// itself, as deepLink does.
std::string custom_lists::idText(const nlohmann::json& record) {
  std::string id = directory::entryIdText(record);
  return id.empty() ? directory::entryText(record, "ID") : id;
}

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
  // Centre of a panel of height h, measured from the tile's centre: for h = 150 it is 75 + 128 - 7
  // = 196, which puts the panel's top edge at 121, 7 inside the tile's lower edge at 128.
  // fillPanel uses the same formula, and the two have to agree.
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

  // Without a loaded feed the copy stays an empty array, and bypassStarted fills it later.
  if (const nlohmann::json* src = directory::sectionList(shell, article)) feed = *src;
  drawHeader(false);
  buildPage("retry timer");
  deepLinkTimer = add(object::create("deep link timer", 0, 0));
}

custom_lists::~custom_lists() {
  // The timer hangs on the container and its callback holds `this`, so it must not outlive the
  // body.
  if (leaveTimer_) {
    leaveTimer_->anim.stop();
    leaveTimer_->removeSelf();
  }
}

bool custom_lists::english() const { return isEnglish(shell.kit.translations); }

// The fixed terms add up to 355 (50 + 192 + 150 - 37), so the result is 355 less half the design
// height and half the screen height.
double custom_lists::bodyTop() const {
  // The first tile's top edge stands just under the header at the top of the list.
  return kHeaderShownHeight / 2 - kDesignHeight + 1.5 * 128 + 150 + (kDesignHeight - screenHeight) / 2 - 37;
}

void custom_lists::drawHeader(bool allowChange) {
  // Refreshed even when the standing header is kept, because panels built later choose their
  // pictures by it.
  langSuffix = english() ? "_en" : "";
  if (header && !allowChange) return;
  attachHeader(header, directory::headerPicture(shell, article));
}

// ---- Activation ----

void custom_lists::bypassStarted() {
  active = true;
  // A return during the leave delay must not have its body thrown away by the earlier leave.
  if (leaveTimer_) leaveTimer_->anim.stop();
  showBody();
  showLoadingWheel(kSpinMs, true);
  if (shell.feeds.articles.json.is_null()) shell.feeds.articles.json = jsonfile::open("articles.json").json;
  if (!shell.feeds.articles.json.is_null()) {
    const nlohmann::json* src = directory::sectionList(shell, article);
    if (!src) {
      // The feed is there but lacks this section: the whole start is run again after 500 ms. The
      // early return leaves the loading wheel turning and the visit uncounted until a run gets
      // through.
      runTimer(kRetryMs, [this] {
        if (active) bypassStarted();
      });
      return;
    }
    feed = *src;
    // Services keep the order of the feed.
    if (article != sections::kServices) order();
    // Kept rows read the copy by position: it holds only the entries that have tiles.
    if (anyRowStands()) prune();
    if (feed.empty()) shell.feeds.showFeeds();
  }
  // Rows still standing from an interrupted leave are kept instead of being built again.
  if (!anyRowStands()) loadcontent();
  visitStarted(label);
  hideLoadingWheel();
}

void custom_lists::order() {
  std::vector<nlohmann::json> entries(feed.begin(), feed.end());
  std::stable_sort(entries.begin(), entries.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    return directory::entryLikes(a) > directory::entryLikes(b);
  });
  // Runs after the sort and is stable, so likes still order both groups. Entries A 5, B 9, C 7 and
  // D 9, with ads for C and D, sort to B, D, C, A and end as D, C, B, A.
  std::stable_partition(entries.begin(), entries.end(),
                        [this](const nlohmann::json& e) { return directory::hasAds(shell, e, section.headerSuffix); });
  feed = nlohmann::json(std::move(entries));
}

void custom_lists::bypassEnded() {
  active = false;
  stopTimer();
  // A jump still waiting would otherwise open a tile on a page already left.
  deepLinkTimer->anim.stop();
  // A target that matched no entry is dropped here, so it cannot act on a later visit.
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
    // Lasts as long as the delay and fade together. The body is discarded by whichever end comes
    // first, since discardBody stops this timer.
    animator::timer(*t, kLeaveDelayMs + kLeaveFadeMs, [this] {
      if (!active) discardBody();
    });
  }
}

void custom_lists::discardBody() {
  if (leaveTimer_) leaveTimer_->anim.stop();
  if (adOverlay.isOpen()) adOverlay.closeOnLeaving();
  // The ads are closed before this test, so they go even when the body is already gone.
  if (!bodyNode) return;
  bodyNode->anim.stop();
  dropBody(*bodyNode);
}

// ---- Rows ----

void custom_lists::loadcontent() {
  if (!feed.is_array() || feed.empty()) return;
  resetList();
  // Has to precede the build: the row count and the scroll length are both taken from the pruned
  // copy.
  prune();
  const double n = static_cast<double>(feed.size());
  // Three tiles need 48 + 3 * 256 = 816; a shorter list still fills the screen.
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
    // The name comes from the feed, so it is tested before it is used as part of a path.
    const bool resource = directory::safeName(name) && shell.kit.exists(file);
    // Only the presence of `url_img` counts here. An address that showPicture refuses still leaves
    // a tile, with the plain background and the name.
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
    // Tile 1 gives -screenHeight, and each further tile moves the target up by 256: tile 3 gives
    // -512 - screenHeight.
    if (container.scroller) container.scroller->movetoy(-(kRowHeight * i) + kRowHeight - screenHeight);
    // `target` refers into this optional, so it must not be read after the reset.
    shell.nav.openArticle.reset();
    object* t = deepLinkTimer.get();
    t->anim.stop();
    // The row is looked up by number when the timer fires, not held by pointer, because it may
    // have been replaced or be absent by then.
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
    // Stopping the animation leaves the alpha wherever it was; 0 is the value the fade was heading
    // for.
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
  // The band's centre lies at 128 - 40 = 88, so it covers the lowest 80 of the tile.
  r.mask->position.y = kRowHeight / 2 - kMaskHeight / 2;
  r.mask->alpha = 0.9;
  // The darkening exists only on image_ref, and sharedPicture may hand back another kind of quad.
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
  // The offers button takes room on the right, so the name's width depends on `adArea` being made
  // first.
  r.city = r.add(shell.kit.createText(directory::entryText(rec, "name"), r.adArea ? 270 : 400, -1.0, 26, faces));
  // Works out to a centre of 88, that of the mask band, whatever the height of the text.
  placeLeft(*r.city, -screenWidth / 2 + 20, kRowHeight / 2 - kMaskHeight / 2 - r.city->height() / 2);
}

std::string custom_lists::cacheNameOf(std::string_view address) { return pictureCacheName(address); }

// Tries a bundled picture, then a file already downloaded, then the network. The first that
// applies wins, and when none does the tile keeps its plain background.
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
    // Only a picture that arrives while the tile may be on screen fades in; one found on disk is
    // shown at once.
    pic->alpha = 0;
    pic->anim.animate(*pic, {.to = {{pic->alpha, 1}}, .time = kPictureFadeMs, .ease = ease::inOutQuad});
  };
  if (shell.kit.exists(path)) {
    notePictureUse(path.filename);
    put(r, path, false);
    return;
  }
  tile_row* row = &r;
  // The loader is the area's child: a row removed before the answer never hears it.
  r.bg->add(url_image_2::create(
      address,
      [this, row, path, put](bool, const std::optional<std::string>& file) {
        // Needs both an answer and the file on disk; otherwise the tile stays as it is.
        if (!file || !shell.kit.exists(path)) return;
        put(*row, path, true);
      },
      r.cacheName));
}

// ---- Panel ----

}  // namespace zt

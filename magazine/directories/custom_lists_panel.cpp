// The picture-tile directory's open panel (see custom_lists.h): the contact look-ups,
// the custom content, the panel's lines and buttons, and the likes with their stored
// "articleLikes.json". Application thread only.
#include "magazine/directories/custom_lists.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include <nlohmann/json.hpp>

#include "framework/core/dialling.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/net/http_post.h"
#include "framework/storage/jsonfile.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/ui_texts.h"
#include "platform/ascii.h"
#include "platform/fonts.h"
#include "platform/platform.h"

namespace zt {

namespace {

// Fills the panel that opens under a tile and keeps the recommendation count in step across the
// screen, the device and the server. fillPanel stacks the parts from the top down, takes phone and
// web buttons from what lookForData finds in the description, then shifts everything so that the
// panel's centre is its origin. A tap on the like toggle changes the working copy, the shell's
// feed and the stored likes before the post is sent, so the screen never waits for the network.
// The server's answer later corrects the count in the feed.
constexpr double kPanelLeft = 40;  // from the screen's left edge
constexpr double kToggleFadeMs = 500;

void placeLeft(object& node, double left, double top) {
  node.position.x = left + node.width() / 2;
  node.position.y = top + node.height() / 2;
}

std::shared_ptr<quad> separator(double y) {
  auto line = rectangle::create(400, 2, Colour{1, 1, 1});
  // The line is 400 wide, so adding 200 puts its left edge on the panel's margin.
  line->position = vec3{-screenWidth / 2 + kPanelLeft + 200, y, 0};
  return line;
}

}  // namespace

// Does one search per call: with both flags set, the phone search decides alone and the web search
// is not reached.
std::optional<std::string> custom_lists::lookForData(std::string_view text, bool findphone, bool findweb, bool eng) {
  if (findphone) {
    // Lowering ASCII letters keeps the length, so an offset found in the copy is valid in the
    // original text.
    const std::string lower = ascii::lower(text);
    const std::string_view word = eng ? "phone" : "telefon";
    const size_t at = lower.find(word);
    if (at == std::string::npos) return std::nullopt;
    // The extra 1 skips the character after the word, usually a colon: in "Telefon: 0123" the word
    // ends at 7 and the number is looked for from 8. Only the first occurrence of the word is
    // tried.
    return directory::phoneNumberAt(text, at + word.size() + 1);
  }
  if (findweb) {
    size_t start = std::string_view::npos;
    for (size_t at = text.find("www"); at != std::string_view::npos; at = text.find("www", at + 1)) {
      // A "www" that ends the text has no host after it and does not count.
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
    // A blank or the start of a tag ends the address; without either it runs to the end of the
    // text.
    const size_t end = text.find_first_of("< ", start);
    std::string address(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    // Applies to the "http:" fallback as well, so an address without "www" gives nothing.
    if (address.find("www") == std::string::npos) return std::nullopt;
    // A bare "www" address gets a scheme, which the web button's test at the tap asks for.
    if (address.find("http") == std::string::npos) address = "http://" + address;
    return address;
  }
  return std::nullopt;
}

std::shared_ptr<object> custom_lists::makeCustomContent(const nlohmann::json& record) {
  auto block = object::create("custom content", 380, 0);
  const host::FontPair faces{shell.kit.font.roboto_light.title.face, shell.kit.font.roboto_medium.title.face};
  const std::optional<long long> id = directory::entryId(record);
  // For these entries the items alternate between a label and its value; for others each item is a
  // paragraph of its own.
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
      // `k` counts places in the array, including items skipped for not being strings, so a
      // skipped item does not turn values into labels.
      const bool isLabel = labelled && k % 2 == 0;
      if (isLabel) {
        // Done before the tags are put around the item, so the tags themselves stay in lower case.
        item = string::uppercase(item);
        if (item.find(':') == std::string::npos) item += ":";
        item.insert(0, "<b>");
        item += "</b>";
      }
      parts.push_back(shell.kit.createText(item, 380, -1.0, 18, faces));
      // The gap follows the part: -20 after a label draws its value up towards it, and 0 separates
      // a value from the next label.
      gaps.push_back(labelled ? (isLabel ? -20 : 0) : 20);
    }
  }
  if (!gaps.empty()) gaps.back() = 20;
  double y = 0;
  for (size_t k = 0; k < parts.size(); ++k) {
    parts[k]->position = vec3{-190 + parts[k]->width() / 2, y + parts[k]->height() / 2, 0};
    block->add(parts[k]);
    // The last part adds no gap. A label and a value, each 30 high, end at 30 - 20 + 30 = 40;
    // their centres, 15 and 25, become -5 and 5 once the block is centred.
    y += parts[k]->height() + (k + 1 < parts.size() ? gaps[k] : 0);
  }
  block->size.height = std::max(0.0, y);
  // The parts were placed from the block's top; the block's own centre is its middle.
  for (const std::shared_ptr<object>& c : block->children) c->position.y -= y / 2;
  return block;
}

bool custom_lists::fillPanel(tile_row& r) {
  // False tells the caller that the row has no entry, and nothing has been added to the panel by
  // then.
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
  // The row outlives its panel, so parts of an earlier opening are dropped before the new ones are
  // decided on.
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
    // The click holds a plain pointer because the button owns the click; a shared pointer in there
    // would keep the button alive for good.
    tile_map_button* map = r.mapArea.get();
    r.mapArea->click = [this, map](double x, double yy) { shell.overlay.showMap(*map, x, yy); };
    parts.push_back(r.mapArea);
    // An opening text 60 high starts at 24, its line stands at 94, and the next part starts at 24
    // + 90 + 10 = 124.
    parts.push_back(separator(y + openingHeight + 10));
    y += 1.5 * openingHeight - 20 + 30;
  }

  std::shared_ptr<object> textBlock;
  // An empty or missing item list falls back to the plain description, also in section 6.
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

  // The contact search reads `content` even when the panel shows the items of `subcontent`.
  const std::string content = directory::entryText(rec, "content");
  const std::optional<std::string> phone = lookForData(content, true, false, english());
  const std::optional<std::string> web = lookForData(content, false, true, english());
  r.extraInfo.reset();
  r.www.reset();
  r.call.reset();
  bool contact = false;
  if (phone || web) {
    contact = true;
    // The strip is 150 high and centred 75 below `y`, so its two lines lie on its upper and lower
    // edges.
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
        // The address comes from feed text, so it is tested at the tap, before the overlay gets
        // it.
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
        dialling::dial(b->phoneNr);
      };
      r.extraInfo->add(r.call);
    }
    // A single button keeps x = 0, the middle of the strip; two are set a third of the screen
    // apart.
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
  // Stays empty-handed in section 6, where `suggest` remains null and the panel is 100 shorter.
  if (likes) buildLikes(r, rec, y);
  if (r.suggest) parts.push_back(r.suggest);

  // Has to follow the steps of `y` above. With an opening text 60 high, a text 120 high, a contact
  // strip and likes, h is 120 + 200 + 70 + 150 = 540, while `y` runs 24, 124, 264, 414 and the
  // likes end at 514, leaving 26 below them. A new part needs its height added in both places.
  double h = textHeight + (likes ? 200 : 100);
  if (!opening.empty()) h += 1.5 * openingHeight - 20;
  if (contact) h += 150;
  r.panelShadow = sharedPicture(shell.kit.list_shadow, "content/list_shadow.png");
  r.panelShadow->size = size2{screenWidth, 20};
  // The shadow is 20 high, so its upper edge meets the panel's lower edge.
  r.panelShadow->position.y = h + 10;
  parts.push_back(r.panelShadow);

  for (const std::shared_ptr<object>& p : parts) {
    // Turns a distance from the panel's top into one from its centre: at h = 540, a part at 24
    // moves to -246.
    p->position.y -= h / 2;
    panel.add(p);
  }
  if (r.active_bg) {
    // The background is made before the height is known and gets its real size here.
    r.active_bg->size = size2{screenWidth, h};
    r.active_bg->position.y = 0;
  }
  // The same value as `panelY` in listConfig; a change to one needs the other.
  panel.position.y = h / 2 + kRowHeight / 2 - 7;
  return true;
}

// ---- Likes ----

void custom_lists::buildLikes(tile_row& r, const nlohmann::json& rec, double top) {
  const size_t pos = static_cast<size_t>(r.index) - 1;
  // `rec` is the entry being written, so the count read at the end of this method already sees the
  // 0.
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
  // Either key marks the entry as liked. Taps store the ID, but a stored `img` is honoured too.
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
  // Comes last because setLikesText adds its texts to `suggest` and does nothing without it.
  setLikesText(r, directory::entryLikes(rec));
}

void custom_lists::setLikesText(tile_row& r, long long count) {
  if (!r.suggest) return;
  // Runs again after each tap, so the texts of the previous count are taken out first.
  if (r.people) r.people->removeSelf();
  if (r.peopleAll) r.peopleAll->removeSelf();
  const double left = -screenWidth / 2 + kPanelLeft;
  const host::FontRef light = shell.kit.font.roboto_light.title.face;
  r.people = r.suggest->add(shell.kit.createText(std::to_string(count), 120, -1.0, 30, light));
  r.people->position.y = 0;
  double numberWidth = r.people->width();
  // The text block may be wider than its digits; measuring them lets the label follow 12 after the
  // number itself. Without a font service the block's own width serves.
  if (auto* fonts = host::platform().fonts) numberWidth = fonts->measure(std::to_string(count), light, 30).width;
  r.people->position.x = left + r.people->width() / 2;
  const std::string labelText = shell.kit.translations ? shell.kit.translations->list.people_recommend : std::string();
  double width = 200;
  if (auto* fonts = host::platform().fonts) width = fonts->measure(labelText, light, 20).width + 8;
  if (!labelText.empty()) {
    // createText reads markup, so the label is escaped for it, while the width above is measured
    // on the plain text that is drawn.
    r.peopleAll = r.suggest->add(shell.kit.createText(string::markupEscaped(labelText), width, -1.0, 20, light));
    r.peopleAll->position = vec3{left + numberWidth + 12 + r.peopleAll->width() / 2, 2, 0};
  }
}

void custom_lists::toggleLike(tile_row& r) {
  if (!r.initSuggest || r.index < 1 || static_cast<size_t>(r.index) > feed.size()) return;
  vibrate();
  const size_t pos = static_cast<size_t>(r.index) - 1;
  like_toggle& t = *r.initSuggest;
  // A copy, not a reference: writeRecord changes the entry further down, and the keys and the old
  // count are still wanted from before.
  const nlohmann::json rec = feed[pos];
  const long long count = directory::entryLikes(rec);

  if (std::shared_ptr<quad> old = t.button) {
    // The old picture fades out under the new one and removes itself at the end, so for half a
    // second the toggle holds both.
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
  // On a first like there may be no stored file yet; the map and its file name are then made here
  // so that the save has both.
  if (!likesMap.is_object()) likesMap = nlohmann::json::object();
  if (shell.articleLikes.filename.empty()) shell.articleLikes.filename = "articleLikes.json";
  long long shown = 0;
  if (t.liked) {
    shown = count + 1;
    // Stored under the ID only, while the post below prefers `img`.
    likesMap[idText(rec)] = true;
  } else {
    // A count never goes below nothing on this device, whatever the post says.
    shown = std::max(0LL, count - 1);
    likesMap.erase(idText(rec));
    const std::string img = directory::entryText(rec, "img");
    // buildLikes accepts either key, so both have to go; one left behind would show the like again
    // at the next opening.
    if (!img.empty()) likesMap.erase(img);
  }
  // Goes into the feed before anything is sent, so closing and reopening the tile shows the new
  // count even when offline.
  writeRecord(pos, "likes", shown);
  setLikesText(r, shown);
  shell.articleLikes.save();

  const std::string id = directory::entryText(rec, "img").empty() ? idText(rec) : directory::entryText(rec, "img");
  // `count` is a step of 1 or -1, not the total; the total comes back in the answer.
  const form_table body{{"refer", "zantre_airport"}, {"articleID", id}, {"count", t.liked ? 1 : -1}};
  like_toggle* toggle = r.initSuggest.get();
  toggle->add(http_post::create(shell.feeds.domainAddr + "postLike.php", body,
                                [this, pos, id, toggle](const std::shared_ptr<const nlohmann::json>& answer) {
                                  if (!answer || !answer->is_object() || !answer->contains("likes")) return;
                                  const nlohmann::json& v = (*answer)["likes"];
                                  if (!v.is_number()) return;
                                  const double d = v.get<double>();
                                  // Takes whole, finite numbers only: 12.5 is dropped. Up to 9e15
                                  // a double holds each whole number exactly, so the conversion to
                                  // an integer loses nothing. An accepted total goes into the feed
                                  // copies; the number on screen stays until its text is next
                                  // built.
                                  if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15) return;
                                  // The toggle's entry may have moved in a reordered copy since: find it by key.
                                  if (pos < feed.size() &&
                                      (idText(feed[pos]) == id || directory::entryText(feed[pos], "img") == id))
                                    writeRecord(pos, "likes", static_cast<long long>(d));
                                  (void)toggle;
                                }));
}

// Changes the working copy first, then the matching entry of the shell's feed. When the shell's
// feed or the section's list is missing, only the working copy changes.
void custom_lists::writeRecord(size_t pos, const char* key, const nlohmann::json& value) {
  if (pos >= feed.size() || !feed[pos].is_object()) return;
  // Taken before the write, because the key written may be the ID itself, as in buildRow.
  const std::string id = idText(feed[pos]);
  feed[pos][key] = value;
  if (!shell.feeds.articles.json.is_object()) return;
  auto it = shell.feeds.articles.json.find(std::string(section.feedKey));
  if (it == shell.feeds.articles.json.end() || !it->is_array()) return;
  // Sorting and pruning make positions differ between the two lists, so the entry is found by ID;
  // the first match is the one written.
  for (nlohmann::json& e : *it) {
    if (e.is_object() && idText(e) == id) {
      e[key] = value;
      return;
    }
  }
}

// Takes effect only when called; until then the name is not bound to this class.
void registerCustomLists() { articlepage_body::registerBody<custom_lists>("magazine/custom_lists"); }

}  // namespace zt

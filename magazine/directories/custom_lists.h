// custom_lists: the picture-tile directory ("magazine/custom_lists"), the section body of
// food and drink (4), stores (5) and services (6). The section's entries stand as
// full-width picture tiles 256 high on a paged row list, each with its name over a mask
// band and, where list ads name the entry, an offers button. A tapped tile opens a panel
// under it: opening hours with a map button, the description (section 6: its items), web
// and call buttons found in the description and, in sections 4 and 5, the recommendation
// count with a like toggle. Sections 4 and 5 order their tiles by likes, entries that ads
// name first. A terminal map jump (`openArticle` of the shell) scrolls to its entry and
// opens it a second later.
//
// The working copy is the body's own; what the page writes into an entry (a like's new
// count, a `likes` of 0) is written into the shell's copy of the same entry too, so every
// reader of the articles feed sees it. Likes are kept in the shell's "articleLikes.json"
// and posted to "postLike.php". Feed text that names a file (a resource picture, a cache
// name) passes `directory::safeName`; phone numbers pass `dialling::dial` and addresses
// their own test before they leave the application. Application thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/draw/html_text.h"
#include "framework/widgets/focusable.h"
#include "magazine/directories/directory.h"
#include "magazine/section/paged_body.h"
#include "magazine/section/paged_rows.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class text_block;
class image_ref;
class http_post;

// The map button of a panel: `link.mapIndex` is the entry's `img`, else its `ID`.
class tile_map_button : public focusable, public overlay_link_holder {
 public:
  tile_map_button();
};

// A button of the contact bar: the web button carries `link.urlLink`, the call button
// `phoneNr`.
class tile_contact_button : public focusable, public overlay_link_holder {
 public:
  explicit tile_contact_button(std::string ident);
  std::string phoneNr;
};

// The like toggle: its state, the key it posts, its current picture and the posts it sent.
class like_toggle : public focusable {
 public:
  like_toggle();
  bool liked = false;
  std::string articleID;
  std::shared_ptr<quad> button;
};

// A tile with the parts of its content and of its open panel.
class tile_row : public paged_row {
 public:
  tile_row(int i, int page, double height) : paged_row(i, page, height) {}

  std::shared_ptr<quad> mask, shadow;
  std::shared_ptr<directory::offers_button> adArea;
  std::shared_ptr<text_block> city;
  std::shared_ptr<object> picture;  // the shown picture, once there
  std::string cacheName;            // the documents file of a downloaded picture, or ""
  // Panel parts, made at each opening.
  std::shared_ptr<text_block> opening, text;
  std::shared_ptr<tile_map_button> mapArea;
  std::shared_ptr<object> extraInfo, suggest;
  std::shared_ptr<tile_contact_button> www, call;
  std::shared_ptr<text_block> people, peopleAll;
  std::shared_ptr<like_toggle> initSuggest;
  std::shared_ptr<quad> panelShadow;
};

class custom_lists : public paged_body_of<tile_row, directory::ad_overlay> {
 public:
  explicit custom_lists(const args& a);
  ~custom_lists() override;
  custom_lists(const custom_lists&) = delete;
  custom_lists& operator=(const custom_lists&) = delete;

  void drawHeader(bool allowChange) override;
  void loadcontent() override;
  void bypassStarted() override;
  void bypassEnded() override;

  // The tap on a tile; `deepLink` opens even while the panel fades, `instant` is the
  // silent close.
  void openActive(tile_row& row, bool deepLink = false);

  // The phone number (findphone) or the web address (findweb) in a description, or nothing.
  // `english` searches for "phone" instead of "telefon".
  static std::optional<std::string> lookForData(std::string_view text, bool findphone, bool findweb,
                                                bool english = false);
  // The documents file of a downloaded picture: the picture cache's name of the address
  // (pictureCacheName).
  static std::string cacheNameOf(std::string_view address);
  // The section 6 text block of an entry.
  std::shared_ptr<object> makeCustomContent(const nlohmann::json& record);
  // Sorts the working copy by likes, entries with list ads first (sections 4 and 5).
  void order();

  directory::section section;
  std::string label;  // analytics: "List: " + suffix
  nlohmann::json feed = nlohmann::json::array();
  std::shared_ptr<object> deepLinkTimer;
  std::string langSuffix;  // "_en" in English

  static constexpr double kRowHeight = 256;
  // How the tiles lie on the paged rows.
  static paged_rows_config listConfig();
  static constexpr double kRetryMs = 500;
  static constexpr double kDeepLinkMs = 1000;
  static constexpr double kSpinMs = 1500;

 private:
  // The deep-link and like key: `img` as text when present, else the ID's decimal text.
  static std::string idText(const nlohmann::json& record);
  bool english() const;
  double bodyTop() const override;
  void buildRow(tile_row& row) override;
  void showPicture(tile_row& row, const nlohmann::json& record);
  bool fillPanel(tile_row& row) override;
  void buildLikes(tile_row& row, const nlohmann::json& record, double top);
  void toggleLike(tile_row& row);
  void setLikesText(tile_row& row, long long count);
  // Writes `value` at `key` of working-copy entry `pos` (from 0) and of the shell's entry
  // with the same ID.
  void writeRecord(size_t pos, const char* key, const nlohmann::json& value);
  // Drops the entries with neither a resource picture nor `url_img`.
  void prune();
  void deepLink();
  // The end of a left page's fade: its ads closed, the list body and its rows gone.
  void discardBody();

  std::shared_ptr<object> leaveTimer_;  // on the section page, which stays drawn
};

void registerCustomLists();

}  // namespace zt

// directory: what the directory bodies (the picture tiles of sections 4 to 6, the airlines
// of section 7, the text rows of sections 8 to 10) share: the section table, the reads of
// a directory entry, the entry's list ads (the ads of the ad feed whose address names the
// entry), the offers button that opens them, and the full-screen overlay they open in.
// Feed text that becomes a file name passes `safeName` first. Application thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/widgets/focusable.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class list_ad_page;

namespace directory {

// One row of the section table. Index 10 has no feed key (its records are built in);
// an index outside 4 to 10 reads as "services" with the key "reisijainfo".
struct section {
  int index = 0;
  std::string_view headerSuffix;
  std::string_view feedKey;  // empty for section 10
};
section sectionOf(int index);

// "headers/header_" + suffix + ".png", with "_en" before ".png" while the language is "eng".
std::string headerPicture(const shell_parts& shell, int index);

// The section's list in the articles feed in hand, or nullptr when the feed or the key is
// absent or the key holds no list.
const nlohmann::json* sectionList(const shell_parts& shell, int index);

// `ID` as a number: a number, or text holding a decimal integer; nothing otherwise.
std::optional<long long> entryId(const nlohmann::json& entry);
// The decimal text of `ID` ("12", never "12.0"); empty when it holds no number.
std::string entryIdText(const nlohmann::json& entry);
// `likes` as a number, or text holding one; 0 when absent or unreadable.
long long entryLikes(const nlohmann::json& entry);
// A text member, or "" when absent or not text.
std::string entryText(const nlohmann::json& entry, const char* key);

// Whether feed text may name a file: one name, no "/", "\\", NUL or "..", 1 to 200 bytes.
bool safeName(std::string_view name);

// The phone number written in `text` from `from` on: its digits and "+", over "(", ")"
// and spaces, up to the first other character; nothing when that run holds neither. A
// number found is dialled through `dialling::dial` (framework/core/dialling.h).
std::optional<std::string> phoneNumberAt(std::string_view text, std::size_t from);

// The ad indexes (from 1, in feed order) of the available ads (`adExists`) whose `url`
// names the entry: suffix + "/" + ID (its decimal text), or, when the entry has `img`,
// suffix + "/" + img. The named text must stand alone in the address: the character
// before the suffix is the start or not a letter or digit, the one after the ID or img the
// end or not a letter or digit (so entry 25 does not take the ad of entry 250, and
// "workshops/12" does not name "shops/12"). Bytes of non-ASCII characters count as letters.
std::vector<int> matchAds(const shell_parts& shell, const nlohmann::json& entry, std::string_view suffix);
// Whether the entry has list ads, for putting tiles with offers first: the same match, so
// an expired ad promotes nothing and `img` counts in both languages.
bool hasAds(const shell_parts& shell, const nlohmann::json& entry, std::string_view suffix);
// "2 offers", "1 offer" in the current language (the `list` group of the texts).
std::string offersText(const shell_parts& shell, std::size_t count);

// The offers button "Ad area", 150 x 82: the shared `ad_offer` picture drawn over the box
// at x scale 0.95 with the offers text (size 18, the light title face, white) centred on
// it. Its tap takes the rest of the gesture, vibrates where the device can, then runs
// `tapped` (a directory opens its overlay there). The button holds the shell by reference:
// the shell outlives every page.
class offers_button : public focusable {
 public:
  offers_button();
  static std::shared_ptr<offers_button> create(const shell_parts& shell, std::vector<int> ads,
                                               std::function<void(offers_button&)> tapped);
  std::vector<int> ads;  // the row ad list
  std::shared_ptr<quad> picture;
  std::shared_ptr<quad> label;  // a `text` node
  static constexpr double kWidth = 150;
  static constexpr double kHeight = 82;
  static constexpr double kPictureScaleX = 0.95;
  static constexpr double kTextSize = 18;
};

// The list-ad overlay of one directory body: "adContainer" as the shell root's last child
// (a black blended rectangle; a press anywhere on it takes the rest of the gesture), the ad
// page "magazine/adpage" of the first ad in list mode (magazine/section/list_ad_page.h) as `openAd`
// of the shell, and the close button "close.png" in the top right corner as its
// `close_btn`, which the back ladder clicks. It fades in over 400 ms; then the ad starts
// and the body is hidden and inactive until the close. While `isOpen()` the body ignores
// row taps. Without a registered ad page it opens and closes all the same (the registry
// logs the unknown path once). The body owns it; destroying it takes the overlay away.
class ad_overlay {
 public:
  explicit ad_overlay(const shell_parts& shell);
  ~ad_overlay();
  ad_overlay(const ad_overlay&) = delete;
  ad_overlay& operator=(const ad_overlay&) = delete;

  // Opens the ads over `body` (their master parent); does nothing while open or with no ads.
  void open(object& body, const std::vector<int>& ads);
  // The close button's tap and the back key: shows the body again, ends the ad and fades
  // the overlay out. Nothing when no ad is open or the overlay is already closing.
  void close();
  // The close of a left page, called once its body has faded out: no vibration; the ad
  // ends when the fade-out does.
  void closeOnLeaving();
  // From the overlay's making until its removal.
  bool isOpen() const { return container_ != nullptr; }
  std::shared_ptr<focusable> container() const { return container_; }
  std::shared_ptr<focusable> closeButton() const { return closeBtn_; }

  enum class phase { none, opening, shown, closing };
  phase state() const { return phase_; }

  static constexpr double kFadeMs = 400;

 private:
  // The open ad page's hooks while the shell's `openAd` is this overlay's, else nullptr.
  list_ad_page* openPage() const;
  // The open ad page's master parent, else the body the overlay was opened over.
  std::shared_ptr<object> master() const;
  void showMaster() const;
  // Takes the overlay away: removed after the frame, `openAd` cleared when it is ours.
  void finish();

  shell_parts shell_;
  std::weak_ptr<object_base> shellAlive_;  // expired while the shell is being destroyed
  std::weak_ptr<object> body_;
  std::shared_ptr<focusable> container_;
  std::shared_ptr<focusable> closeBtn_;
  phase phase_ = phase::none;
};

}  // namespace directory
}  // namespace zt

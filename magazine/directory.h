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

namespace zt {

class magazine;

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
std::string headerPicture(const magazine& shell, int index);

// The section's list in the articles feed in hand, or nullptr when the feed or the key is
// absent or the key holds no list.
const nlohmann::json* sectionList(const magazine& shell, int index);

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

// The ad indexes (from 1, in feed order) of the available ads whose `url` names the entry:
// suffix + "/" + ID, or suffix + "/" + img, bounded on both sides by a non-alphanumeric
// character or the end of the address.
std::vector<int> matchAds(const magazine& shell, const nlohmann::json& entry, std::string_view suffix);
// Whether the entry has list ads, for ordering the tiles: the same match.
bool hasAds(const magazine& shell, const nlohmann::json& entry, std::string_view suffix);
// "2 offers", "1 offer" in the current language.
std::string offersText(const magazine& shell, std::size_t count);

// The offers button "Ad area", 150 x 82: the shared `ad_offer` picture at x scale 0.95 with
// the offers text centred on it. Its tap (the rest of the gesture taken, a vibration) runs
// `tapped`.
class offers_button : public focusable {
 public:
  offers_button();
  static std::shared_ptr<offers_button> create(magazine& shell, std::vector<int> ads,
                                               std::function<void(offers_button&)> tapped);
  std::vector<int> ads;
  static constexpr double kWidth = 150;
  static constexpr double kHeight = 82;
};

// The list-ad overlay of one directory body: "adContainer" as the shell root's last child,
// the ad page of the first ad in list mode, the close button. While `open()` the body
// ignores row taps; while the ad shows the body is hidden and inactive.
class ad_overlay {
 public:
  explicit ad_overlay(magazine& shell);
  ~ad_overlay();
  ad_overlay(const ad_overlay&) = delete;
  ad_overlay& operator=(const ad_overlay&) = delete;

  // Opens the ads over `body` (their master parent); does nothing while open.
  void open(object& body, const std::vector<int>& ads);
  // The close button's tap and the back key; nothing when no ad is open.
  void close();
  // Closes it as a left page does: after the body's fade-out, without a tap.
  void closeOnLeaving();
  // From the overlay's making until its removal.
  bool isOpen() const { return container_ != nullptr; }
  std::shared_ptr<focusable> container() const { return container_; }

  static constexpr double kFadeMs = 400;

 private:
  magazine& shell_;
  std::shared_ptr<focusable> container_;
};

}  // namespace directory
}  // namespace zt

// lists: the text-row directory ("magazine/lists"), the section body of sections 8
// (transport and parking), 9 (passenger information) and 10 (maps). It lists the section's
// entries as text rows on the paged row list; the pressable "Header" of a row opens a panel
// with the entry's content, its items, its contact lines (phone and web) and its map
// button. Rows with list ads carry the offers button; the parking entries (25, 185) carry
// instead a button that opens the parking fee calculator over everything. Section 10 shows
// four built-in map records. The body works on a deep copy of its section, taken anew at
// each read, so its marks (numeric IDs, re-wrapped first lines) never reach the shell's feed.
//
// The text rules the rows apply (first-line re-wrap, phone and web look-ups) are free
// functions below; numbers are dialled by the app's one dial rule
// (`dialling::dial`, framework/core/dialling.h). Application thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/draw/html_text.h"
#include "framework/widgets/focusable.h"
#include "magazine/directories/directory.h"
#include "magazine/section/paged_body.h"
#include "magazine/section/paged_rows.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class image_ref;
class text_block;

namespace lists {

// ---- Text rules ----

// Word-wraps `text` at `limit` bytes a line: a word (a run of non-whitespace) that would
// end past `limit`, counted from its line's first byte, starts a new line, the whitespace
// before it becoming "<br />". A word longer than `limit` stands alone on its line.
std::string wordWrap(std::string_view text, std::size_t limit);
// The content's first line (up to the first "<br") word-wrapped at `limit`, then
// "<br /><br />" and the rest from that "<br". Content without "<br" is all first line.
std::string rewrapFirstLine(std::string_view content, std::size_t limit);

// Where a phone keyword's number scan starts.
enum class keyword_rule {
  skip_one,    // "Telefon" / "Phone", then one character skipped (items of 141 and 147)
  with_space,  // "Telefon " / "Phone ", the scan right after (items of 166 and 186)
};
// The number after the first "Telefon" ("Phone" in English) of an item: the run of digits,
// "+", "(", ")" and spaces where the scan starts, without the brackets and spaces.
// Nothing without the keyword or when the run is empty.
std::optional<std::string> phoneNumberIn(std::string_view item, bool english, keyword_rule rule);
// The web address of an item: the text after its last ">" up to the next "<", without
// spaces, when it holds "www"; "http://" goes in front unless it holds "http".
std::optional<std::string> webAddressIn(std::string_view item);

// ---- The built-in map records of section 10 ----

// The four records (IDs 56239 to 56242) in the current language, two of them lending the
// contents of `transport` entries 1 to 3; with fewer than three entries those two are empty.
nlohmann::json builtInMapRecords(const nlohmann::json* transport, bool english);
inline constexpr long long kFirstMapRecordId = 56239;

}  // namespace lists

// A map or web button of a text row: the white map icon, or a call or www icon; its
// link is what `showMap` / `showUrl` read.
class list_link_button : public focusable, public overlay_link_holder {
 public:
  explicit list_link_button(std::string name) : focusable(std::move(name)) {}
  static std::shared_ptr<list_link_button> create(const std::string& picture, std::string name);
  std::string number;  // a call button's number, as the feed gave it
};

// A text row: the row node itself takes no taps; its "Header" does.
class text_row : public paged_row {
 public:
  text_row(int i, int page, double height) : paged_row(i, page, height) {}

  std::shared_ptr<focusable> header;  // "Header": the row's background and title
  std::shared_ptr<object> title;
  std::shared_ptr<focusable> adArea;  // the offers button or the parking calculator button
  bool calculatorButton = false;
  // Panel parts, made at each opening.
  std::shared_ptr<object> content;    // the text, or "Custom content"
  std::shared_ptr<object> extraInfo;  // the contact lines
  std::shared_ptr<list_link_button> map;
  std::vector<std::shared_ptr<list_link_button>> calls, webs;
  double panelHeight = 0;
};

class lists_page : public paged_body_of<text_row, directory::ad_overlay> {
 public:
  explicit lists_page(const args& a);
  ~lists_page() override;
  lists_page(const lists_page&) = delete;
  lists_page& operator=(const lists_page&) = delete;

  void drawHeader(bool allowChange) override;
  void loadcontent() override;
  void bypassStarted() override;
  void bypassEnded() override;

  // The row's open operation, with the pinned header's return; the Header's tap.
  void openActive(text_row& row, bool instant = false);
  // Builds the expanded area of an entry with items.
  std::shared_ptr<object> makeCustomContent(nlohmann::json& entry, text_row& row);
  // The overlay reference: a list ad or the parking calculator is over everything.
  bool overlayOpen() const override;

  std::string suffix;  // the section's header suffix
  // The working copy; null until a read finds the articles feed with the section's key.
  nlohmann::json feed;
  std::shared_ptr<focusable> calculatorOverlay;  // "adContainer" of the calculator

  static constexpr double kRowHeight = 128;
  static constexpr double kRetryMs = 500;
  static constexpr double kOverlayFadeMs = 400;
  static constexpr double kCalculatorCloseMs = 500;
  // How the text rows lie on the paged rows.
  static paged_rows_config listConfig();

 private:
  std::string label() const { return "List: " + suffix; }
  bool english() const;
  bool readSection();
  double pageheight() const;
  double bodyTop() const override;
  void stepped() override { pinHeader(); }
  void buildRow(text_row& row) override;
  bool fillPanel(text_row& row) override;
  std::shared_ptr<object> contentText(const std::string& html) const;
  void addContactLines(text_row& row, object& panel, const nlohmann::json& entry, double contentTop);
  // The buttons, made detached: the caller adds and places them.
  std::shared_ptr<list_link_button> mapButton(const nlohmann::json& mapIndex, const std::optional<std::string>& url);
  std::shared_ptr<list_link_button> callButton(const std::string& number);
  std::shared_ptr<list_link_button> webButton(const std::string& address);
  void openCalculator(focusable& button);
  // The calculator's close: nothing until the overlay is fully shown, then a fade, its
  // removal and `openAd` cleared; the page is told when it still exists.
  static void closeCalculator(const shell_parts& shell, const std::weak_ptr<focusable>& overlay,
                              const std::weak_ptr<object>& calculator, const std::weak_ptr<object_base>& page);
  void pinHeader();
  void headerHome(text_row& row, double ms);

  std::weak_ptr<object> calculator_;  // the calculator in `calculatorOverlay`
  std::weak_ptr<paged_row> pinned_;   // the open row whose header the step pins
};

void registerLists();

}  // namespace zt

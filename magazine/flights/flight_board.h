// flight_board: the departures board ("magazine/outgoing", section 2) and the arrivals
// board ("magazine/incoming", section 3), paged bodies (paged_body.h). Each shows
// its feed's flights as a paged row list: time, destination or origin, status remark and
// flight numbers (codeshare numbers rotating every 5000 ms); a tapped row opens a panel
// with the date and operator, on the departures board also the gate with its map button
// and the expected boarding time, and a button that adds the flight to my flight (or, for
// a cancelled departure, opens the airline's entry). While shown, the board compares its
// copy of the feed with the shell's every 5000 ms, rebuilds the changed rows (those off
// the screen hidden, ready for when they come into view) and adds rows for added flights.
//
// Shared pictures the shell has not loaded yet (null members) are loaded by the board
// itself from the same files, once per board. Feed texts are escaped before they enter
// markup. Application thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/draw/html_text.h"
#include "framework/widgets/focusable.h"
#include "magazine/section/paged_body.h"
#include "magazine/section/paged_rows.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class text_block;
class scrollable;
class image_ref;

// The map button of a departures panel; `link.mapIndex` is the gate's key of the maps
// document, or null (the plan opens unmarked).
class board_map_button : public focusable, public overlay_link_holder {
 public:
  board_map_button();
  static std::shared_ptr<board_map_button> create() { return make<board_map_button>(); }
};

// A board row with the fields of its content and its panel.
class board_row : public paged_row {
 public:
  board_row(int i, int page, double height) : paged_row(i, page, height) {}

  nlohmann::json record;  // the record the row was built from, taken when it was made
  std::string useTime;
  std::shared_ptr<object> time, remark, city, airport, numbers;
  std::vector<std::shared_ptr<object>> number;  // the operating number first
  std::vector<std::shared_ptr<quad>> dot;
  // Panel fields, made at each opening.
  std::shared_ptr<object> date, serving, gate, boarding;
  std::shared_ptr<board_map_button> map;
  std::shared_ptr<focusable> addflight;
  bool airlineinfo = false;
  size_t turnFrom = 0, turnTo = 0;  // the codeshare turn under way
};

class flight_board : public paged_body_of<board_row> {
 public:
  enum class kind { departures, arrivals };

  flight_board(const args& a, kind k);

  // What a departures panel holds, decided by `remark1` and `gates`.
  struct panel_plan {
    bool gateBlock = false;
    bool boardingLine = false;
    bool airlineInfo = false;
    bool cutBackground = false;
  };
  static panel_plan planPanel(const nlohmann::json& record, bool departuresBoard);
  // `useTime` less 20 minutes as HH:MM; nothing unless `useTime` is HH:MM.
  static std::optional<std::string> boardingTime(const std::string& useTime);
  // The gate number without its leading "G"; nothing without a usable `gates`.
  static std::optional<std::string> gateNumber(const nlohmann::json& record);
  // DD.MM.YYYY from a `dateorder` of at least 8 characters; else nothing.
  static std::optional<std::string> panelDate(const nlohmann::json& record);

  void drawHeader(bool allowChange) override;
  void loadcontent() override;
  void bypassStarted() override;
  void bypassEnded() override;
  void updatecontent();

  kind boardKind;
  const char* label;  // analytics
  nlohmann::json feed = nlohmann::json::array();
  std::string suffix;

  static constexpr double kRefreshMs = 5000;
  static constexpr double kRotateMs = 5000;

 private:
  // How the board's rows lie on the paged rows.
  static paged_rows_config listConfig(kind k);
  const FeedRecord& source() const;
  const nlohmann::json& currentList() const;
  double pageheight() const;
  double bodyTop() const override;
  void startRefresh();
  void rowMade(board_row& row) override;
  void buildRow(board_row& row) override;
  bool fillPanel(board_row& row) override;
  void rotateNumbers(board_row& row);
  void turnNumber(board_row& row);
};

// Registers "magazine/outgoing" and "magazine/incoming".
void registerFlightBoards();

}  // namespace zt

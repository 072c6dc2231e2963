// The parking fee calculator ("magazine/parking_calculator"): the traveller picks one of
// the two car parks, sets when parking begins and ends with the date and time picker
// ("magazine/calendar_view"), and reads the parking time and the fee of a step fee table.
// The table is the shell's parking feed when that passes the checks at opening, else the
// built-in one; limits are whole minutes, and the fee past the table charges whole days.
// The text-row directory opens it over everything and replaces `focus` and the tap of
// `close->button`. It posts and stores nothing. Application thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/registry.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/page_hooks.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"

namespace zt {

class calendar_view;
class scrollable;
struct TextTable;
class text;

// One car park's fee steps: the priced steps in increasing order of limit (minutes), then
// the two day-rate steps at the limit of the last priced one: `whole` for a duration that
// is a whole multiple of it, `other` for any other.
struct fee_list {
  struct step {
    double limit = 0;
    double price = 0;
  };
  struct day_rate {
    double limit = 0;
    double days_multi = 0;
    double add = 0;
  };
  std::vector<step> steps;
  day_rate whole, other;
};

struct fee_table {
  fee_list short_term, long_term;
};

namespace parking_fees {

const fee_table& builtIn();
// The feed's table when both lists are usable; else nothing, and `defect` says why.
std::optional<fee_table> fromFeed(const nlohmann::json& feed, std::string& defect);
// The fee of `seconds` of parking (not clamped) in one car park: whole minutes against the
// limits, whole days past the table.
double fee(const fee_list& list, double seconds);
// "15 €", "2.5 €".
std::string feeText(double euros);

struct duration {
  long days = 0, hours = 0, minutes = 0;
};
// Days, hours and minutes of `seconds`; a negative span counts as none.
duration split(double seconds);
std::string durationText(const TextTable& texts, const duration& d);

}  // namespace parking_fees

// A start or end row: its time, and the texts that show it.
class parking_row : public focusable {
 public:
  explicit parking_row(std::string ident) : focusable(std::move(ident)) {}
  static std::shared_ptr<parking_row> create(std::string ident) { return make<parking_row>(std::move(ident)); }

  double timestamp = 0;   // whole seconds since the epoch
  bool clockSet = false;  // set through the picker: the active clock shows
  std::shared_ptr<text> title, clock, weekday, date;
  std::shared_ptr<quad> clockIcon, clockActiveIcon;
};

// The fee and the parking-time blocks.
class fee_block : public object {
 public:
  explicit fee_block(std::string ident) : object(std::move(ident), 480, 120) {}
  static std::shared_ptr<fee_block> create(std::string ident) { return make<fee_block>(std::move(ident)); }
  std::shared_ptr<text> title, value;
};

class time_block : public fee_block {
 public:
  using fee_block::fee_block;
  static std::shared_ptr<time_block> create(std::string ident) { return make<time_block>(std::move(ident)); }
  long days = 0, hours = 0, minutes = 0;  // as last counted
};

class close_block : public object {
 public:
  close_block() : object("close", 480, 60) {}
  static std::shared_ptr<close_block> create() { return make<close_block>(); }
  std::shared_ptr<focusable> button;  // "content/close_calculator.png"
};

// A car park button: the active or the inactive picture with its caption lines.
class lot_button : public focusable {
 public:
  explicit lot_button(std::string ident) : focusable(std::move(ident)) {}
  static std::shared_ptr<lot_button> create(std::string ident) { return make<lot_button>(std::move(ident)); }
  std::shared_ptr<quad> activePicture, inactivePicture;
  std::vector<std::shared_ptr<text>> captions;
};

class parking_calculator : public focusable, public parking_calculator_hooks {
 public:
  static constexpr double kFadeMs = 500;
  static constexpr double kBackdropAlpha = 0.85;
  static constexpr double kMinContentHeight = 780;

  explicit parking_calculator(const shell_parts& shell);
  static std::shared_ptr<parking_calculator> create(const shell_parts& shell) {
    return make<parking_calculator>(shell);
  }
  // The component: (shell root).
  static std::shared_ptr<object> create(const component_args& args);

  void calculatePrice();
  void countTime();
  // Opens the picker for a row, unless one is open.
  void openPicker(parking_row& row);
  // The picker's answer for `row`: applied when given, then the picker closes.
  void dateSaved(parking_row& row, std::optional<double> seconds);
  // Selects a car park (true: short term); the selected one does nothing.
  void selectLot(bool shortTerm);

  // ---- What an opener and the tests use ----
  bool status = true;  // the short-term car park is selected
  fee_table calculator_steps;
  bool builtInTable = true;             // the feed was missing or failed its checks
  std::shared_ptr<scrollable> content;  // the column
  std::shared_ptr<lot_button> shortTerm, longTerm;
  std::shared_ptr<parking_row> timestarts, timeends;
  std::shared_ptr<fee_block> fee;
  std::shared_ptr<time_block> time;
  std::shared_ptr<close_block> close;
  std::shared_ptr<focusable> close_btn;  // set by an opener
  std::shared_ptr<focusable> closeButton() const override { return close ? close->button : nullptr; }
  std::shared_ptr<calendar_view> picker;  // while one is open
  double feeEuros = 0;                    // as last shown
  // Black at 0.85 over the page beneath; opaque while the picker is open, which draws no
  // background of its own, so the page's texts do not show through between its wheels.
  std::shared_ptr<object> backdrop;

 private:
  void buildHeader(object& body, double top);
  std::shared_ptr<parking_row> buildRow(object& body, const std::string& ident, const std::string& caption, double top);
  void showRowTime(parking_row& row);
  void closeOwn();
  void shadowUnder(object& body, double y);

  shell_parts shell_;
  // Loaded once, drawn by reference.
  std::shared_ptr<quad> lotActive_, lotInactive_, clockActive_;
};

}  // namespace zt

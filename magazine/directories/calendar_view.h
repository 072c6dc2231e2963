// The date and time picker ("magazine/calendar_view"): a month grid, Monday first, with
// the filler days of the neighbouring months, an orange mark on the chosen day, arrows to
// the previous and next month, and two wrap-around wheels for the hour and the minute in
// five-minute steps. Set hands the chosen moment, whole seconds since the epoch built from
// local calendar fields, to `dateSaved`. The picker draws no background, never closes
// itself and steals every gesture that starts on it, so its caller lays it over a dark
// backdrop and removes it after `dateSaved`. Application thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/registry.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class carousel_timepicker;
class text;

class calendar_view : public focusable {
 public:
  // One number of the month grid: a day of the shown month, or a filler day of the month
  // before or after it. Rows and columns count from 1.
  struct day_cell {
    int day = 0;
    int row = 0;
    int column = 0;
    bool filler = false;
  };

  static constexpr double kOffsetY = 75;  // below the centre of the parent
  static constexpr double kWheelItemPx = 250;
  static constexpr int kHourItems = 26;    // "00" .. "23", then the copies "00", "01"
  static constexpr int kMinuteItems = 14;  // "55", "00" .. "55", "00"

  // Gregorian: divisible by 400, or by 4 and not by 100.
  static bool checkLeapYear(int year);
  static int monthLength(int year, int month);
  // Monday 1 .. Sunday 7 of a date, by the local calendar.
  static int weekdayOf(int year, int month, int day);
  // The grid of a month: the fillers of the previous month in row 1, the month's days, and
  // the fillers of the next month in its last row, in that order.
  static std::vector<day_cell> monthGrid(int year, int month);
  // The value a wheel item shows and yields.
  static int hourOfItem(int item) { return ((item % 24) + 24) % 24; }
  static int minuteOfItem(int item) { return 5 * ((((item + 11) % 12) + 12) % 12); }

  // `previouslyChosen`: seconds since the epoch, or nothing for the present.
  calendar_view(const shell_parts& shell, std::optional<double> previouslyChosen);
  static std::shared_ptr<calendar_view> create(const shell_parts& shell, std::optional<double> previouslyChosen) {
    return make<calendar_view>(shell, previouslyChosen);
  }
  // The component: (shell root, seconds or nothing).
  static std::shared_ptr<object> create(const component_args& args);

  // Called by Set with the chosen moment (seconds, second 0); nothing only when the local
  // calendar cannot place it. Unset, Set does nothing.
  std::function<void(std::optional<double> seconds)> dateSaved;

  // Builds the grid of a month in a new container over the other parts; `day` plays no part.
  void createCalendar(int year, int month, int day = 0);
  void previousMonth();
  void nextMonth();
  void tapDay(int day);
  // What Set gives: the chosen date's own year, month and day (today when none was
  // chosen) with the hour and minute the wheels are settling on.
  std::optional<double> chosenMoment() const;
  void set();
  // The values of the items the wheels' targets lie on: the slot they settle on, never a
  // wheel caught between two items.
  int hourRead() const;
  int minuteRead() const;

  // ---- State and parts, read by the caller's tests ----
  int shownYear = 0;
  int shownMonth = 0;  // 1 .. 12
  std::optional<int> chosenDay;
  std::optional<double> chosenDate;  // seconds; places the mark
  std::shared_ptr<carousel_timepicker> hours, minutes;
  std::shared_ptr<object> hoursHolder, minutesHolder;
  std::shared_ptr<focusable> hoursArea, minutesArea;
  std::shared_ptr<quad> mark;  // "selected date"
  std::shared_ptr<text> header;
  std::shared_ptr<focusable> previous, next, setButton;
  std::shared_ptr<object> grid;  // the shown month's numbers
  // The press areas of the shown month's days ([0] unused), and every number of the grid.
  std::array<std::shared_ptr<focusable>, 32> dayAreas;
  std::vector<day_cell> cells;

  // Where a grid cell stands in the picker.
  static double columnX(int column) { return -180 + 60.0 * (column - 1); }
  static double rowY(int row);

 private:
  std::shared_ptr<carousel_timepicker> buildWheel(const std::string& ident, double x, bool hourWheel,
                                                  std::shared_ptr<object>& holder, std::shared_ptr<focusable>& area);
  void moveWheels(int hour, int minute);
  void placeMark(int day, bool fade);
  void showHeader();
  void stepMonth(int delta);

  shell_parts shell_;
};

}  // namespace zt

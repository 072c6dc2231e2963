// The date and time picker (see calendar_view.h). Dates are local calendar fields; the
// present comes from the host's wall clock. Application thread only.
#include "magazine/directories/calendar_view.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/core/strings.h"
#include "framework/draw/text.h"
#include "framework/widgets/button.h"
#include "framework/widgets/carousel_timepicker.h"
#include "framework/widgets/circle.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/local_time.h"
#include "platform/platform.h"
#include "platform/utf8.h"

namespace zt {
namespace {

constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kWeekend = "#FFA200";
constexpr const char* kMarkColour = "#FF5800";
constexpr double kFadeMs = 250;
constexpr double kMarkFadeMs = 300;
constexpr double kNumberSize = 24;

// Reads the clock anew at each call, so a picker left open past midnight uses the new day for what
// it computes from then on.
std::tm nowLocal() { return host::localTime(host::platform().clock->epochMs()); }

std::string twoDigits(int v) {
  std::array<char, 8> buf{};
  std::snprintf(buf.data(), buf.size(), "%02d", v);
  return buf.data();
}

// Layout rows scale with the screen height against the design height.
double scaled(double px) { return screenHeight * px / kDesignHeight; }

double wheelY() { return scaled(-300); }

}  // namespace

// ---- The calendar rules ----------------------------------------------------------------

bool calendar_view::checkLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

// A month outside 1 to 12 gives 30 instead of reading past the table.
int calendar_view::monthLength(int year, int month) {
  static constexpr std::array<int, 12> kLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 30;
  if (month == 2 && checkLeapYear(year)) return 29;
  return kLengths[static_cast<size_t>(month - 1)];
}

// Returns 1 for Monday to 7 for Sunday, the column numbers of the grid. Example: 1 February 2024
// counts as year 2023, so 2023 + 505 - 20 + 5 + 3 + 1 = 2517, and 2517 % 7 = 4, a Thursday.
int calendar_view::weekdayOf(int year, int month, int day) {
  // The weekday of a date is the same in every zone, so the proleptic Gregorian count
  // gives the local calendar's answer without a round trip through the C library.
  static constexpr std::array<int, 12> kOffsets = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 1 || month > 12) return 1;
  long y = year;
  // January and February count to the year before, which puts the leap day at the end of the
  // counted year; the table's offsets rely on this.
  if (month < 3) y -= 1;
  // Floor division keeps years before 1 right.
  auto fdiv = [](long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  long w = (y + fdiv(y, 4) - fdiv(y, 100) + fdiv(y, 400) + kOffsets[static_cast<size_t>(month - 1)] + day) % 7;
  // In C++ the remainder takes the sign of the dividend, so years before 1 can give a negative
  // one.
  if (w < 0) w += 7;
  return w == 0 ? 7 : static_cast<int>(w);  // Sunday counts as 7
}

// Lays the month out in weeks from Monday to Sunday, with rows counted from 1, and fills the ends
// of the first and last week with days of the neighbouring months. February 2024 starts in column
// 4, so 29, 30 and 31 January come first; its day 29 lands in row 5, column 4, and 1 to 3 March
// close that row.
std::vector<calendar_view::day_cell> calendar_view::monthGrid(int year, int month) {
  std::vector<day_cell> out;
  const int w = weekdayOf(year, month, 1);
  const int prevMonth = month == 1 ? 12 : month - 1;
  const int prevYear = month == 1 ? year - 1 : year;
  const int prevLength = monthLength(prevYear, prevMonth);
  for (int c = 1; c < w; ++c) out.push_back({prevLength - (w - 1) + c, 1, c, true});
  const int length = monthLength(year, month);
  // w + d - 2 is the zero-based cell of day d. With w = 4, day 4 is cell 6 (row 1, column 7) and
  // day 5 is cell 7 (row 2, column 1).
  for (int d = 1; d <= length; ++d) out.push_back({d, (w + d - 2) / 7 + 1, (w + d - 2) % 7 + 1, false});
  const int nextMonth = month == 12 ? 1 : month + 1;
  const int nextYear = month == 12 ? year + 1 : year;
  const int v = weekdayOf(nextYear, nextMonth, 1);
  const int lastRow = (w + length - 2) / 7 + 1;
  // When the next month starts on a Monday the last row is already full, so nothing is added.
  if (v > 1)
    for (int d = 1; d <= 8 - v; ++d) out.push_back({d, lastRow, v + d - 1, true});
  return out;
}

// On a screen of the design height row 1 lies at -30 and row 6 at 220.
double calendar_view::rowY(int row) { return scaled(-30 + 50.0 * (row - 1)); }

// ---- Building ----

std::shared_ptr<object> calendar_view::create(const component_args& args) {
  // Argument 0 is the shell root and is required; argument 1 is an optional earlier choice in
  // epoch seconds. A value of another type, or one that is not finite, counts as no choice.
  auto shell = shellParts(arg<std::shared_ptr<object>>(args, 0));
  if (!shell) {
    log("magazine/calendar_view: needs the shell root");
    return nullptr;
  }
  std::optional<double> chosen;
  if (args.size() > 1)
    if (const double* t = std::get_if<double>(&args[1]); t && std::isfinite(*t)) chosen = *t;
  return create(*shell, chosen);
}

calendar_view::calendar_view(const shell_parts& shell, std::optional<double> previouslyChosen)
    : focusable("Reminder system"), shell_(shell) {
  size = size2{screenWidth, screenHeight};
  position.y = kOffsetY;
  focus = [this](double, double) { scene::instance().stealPointers(*this); };

  // The choice is kept in seconds while the host's time functions work in milliseconds, hence the
  // factor 1000 here and wherever chosenDate is read or written.
  const std::tm shown = previouslyChosen ? host::localTime(*previouslyChosen * 1000) : nowLocal();
  shownYear = shown.tm_year + 1900;
  shownMonth = shown.tm_mon + 1;
  chosenDate = previouslyChosen;

  hours = buildWheel("carousel hours", -95, true, hoursHolder, hoursArea);
  minutes = buildWheel("carousel minutes", 95, false, minutesHolder, minutesArea);
  auto colon = add(text::create(":", 100, shell_.kit.roboto_light, std::string(kWhite)));
  colon->position = vec3{0, wheelY() - 8, 0};
  const std::tm now = nowLocal();
  // The wheels start at the present time; an earlier choice moves them again further down.
  moveWheels(now.tm_hour, now.tm_min);

  const TextTable& texts = *shell_.kit.translations;
  header = add(text::create("", 24, shell_.kit.roboto_medium, std::string(kWhite)));
  header->position.y = scaled(-130);
  showHeader();
  previous = add(button::create("timepicker/calendar_left.png"));
  previous->position = vec3{-180, scaled(-130), 0};
  previous->click = [this](double, double) { previousMonth(); };
  next = add(button::create("timepicker/calendar_right.png"));
  next->position = vec3{180, scaled(-130), 0};
  next->click = [this](double, double) { nextMonth(); };
  for (int c = 1; c <= 7; ++c) {
    const std::string& name = texts.calendar.days[static_cast<size_t>(c)];
    // Takes the whole first UTF-8 character, since cutting after one byte would break a non-ASCII
    // initial. An empty name gives an empty label.
    const std::string initial = name.substr(0, name.empty() ? 0 : utf8::sequenceLength(name, 0));
    auto t = add(text::create(initial, 24, shell_.kit.roboto_medium, std::string(c >= 6 ? kWeekend : kWhite)));
    t->position = vec3{columnX(c), -screenHeight / 10.675, 0};
  }
  // Must exist before createCalendar, which places it.
  mark = add(circle::create("selected date", 40, 40, std::string(kMarkColour)));
  mark->alpha = 0;
  createCalendar(shownYear, shownMonth);

  if (previouslyChosen) {
    const std::tm chosen = host::localTime(*previouslyChosen * 1000);
    chosenDay = chosen.tm_mday;
    // createCalendar has just begun to fade the mark in. That fade is stopped so that the mark of
    // an earlier choice stands fully shown from the start.
    mark->anim.stop();
    placeMark(chosen.tm_mday, false);
    mark->alpha = 1;
    moveWheels(chosen.tm_hour, chosen.tm_min);
  }

  setButton = add(button::create("timepicker/set.png"));
  // The picker itself is shifted by kOffsetY, so the shift is taken off again to keep the button
  // 50 px above the screen's lower edge.
  setButton->position.y = screenHeight / 2 - kOffsetY - 50;
  setButton->add(text::create(string::uppercase(texts.set), 21, shell_.kit.roboto_regular, std::string(kWhite)));
  setButton->click = [this](double, double) { set(); };
}

// Builds one wheel inside a holder that starts inactive, plus a separate press area. Pressing the
// area activates the holder, and the wheel's own deactivate hook switches it off again. The holder
// and the area are handed back through the reference parameters.
std::shared_ptr<carousel_timepicker> calendar_view::buildWheel(const std::string& ident, double x, bool hourWheel,
                                                               std::shared_ptr<object>& holder,
                                                               std::shared_ptr<focusable>& area) {
  holder = add(object::create(ident + " holder"));
  holder->active = false;
  auto wheel = holder->add(carousel_timepicker::create(ident, 150, 450));
  wheel->position = vec3{x, wheelY(), 0};
  wheel->itemsize = kWheelItemPx;
  wheel->inertia = 12;
  wheel->movespeed = 6.0;
  wheel->alwaysmove = true;
  wheel->wrap = true;
  wheel->parentPosition = kOffsetY;
  const auto& tables = carousel_timepicker::transitions();
  wheel->setTransition(hourWheel ? tables.timepicker : tables.timepicker_min);
  const int items = hourWheel ? kHourItems : kMinuteItems;
  for (int k = 0; k < items; ++k) {
    const int value = hourWheel ? hourOfItem(k) : minuteOfItem(k);
    wheel->add(text::create(twoDigits(value), 104, shell_.kit.roboto_light, std::string(kWhite)));
  }
  // A raw pointer, because the wheel is the holder's child: a shared pointer in the wheel's hook
  // would have the holder keep itself alive.
  object* h = holder.get();
  // The wheel turns only in a gesture that starts on its press area.
  wheel->deactivate_focusable = [h] { h->active = false; };
  area = add(focusable::create(ident + " area"));
  area->size = size2{150, 250};
  area->position = vec3{x, wheelY(), 0};
  area->focus = [h](double, double) { h->active = true; };
  return wheel;
}

void calendar_view::moveWheels(int hour, int minute) {
  hours->moveto(hour, true);
  // The minute wheel moves in steps of five and the division rounds down: 35 to 39 all give item
  // 8.
  minutes->moveto(minute / 5 + 1, true);
}

void calendar_view::showHeader() {
  const TextTable& texts = *shell_.kit.translations;
  std::array<char, 16> year{};
  std::snprintf(year.data(), year.size(), "%04d", shownYear);
  header->settext(string::uppercase(texts.calendar.months[static_cast<size_t>(shownMonth)]) + " " + year.data());
}

// Builds a new grid for the month and then sets the mark. It neither removes an earlier grid from
// the scene, which the caller does first, nor passes the month on to placeMark, which reads
// shownYear and shownMonth; the arguments must therefore equal those two.
void calendar_view::createCalendar(int year, int month, int /*day*/) {
  grid = add(object::create("calendar grid"));
  dayAreas = {};
  cells = monthGrid(year, month);
  for (const day_cell& c : cells) {
    auto number = text::create(std::to_string(c.day), kNumberSize, shell_.kit.roboto_regular, std::string(kWhite));
    const vec3 at{columnX(c.column), rowY(c.row), 0};
    // Days of the neighbouring months are faint and get no press area, so they can't be tapped.
    if (c.filler) {
      number->alpha = 0.25;
      number->position = at;
      grid->add(number);
      continue;
    }
    auto area = grid->add(focusable::create("date " + std::to_string(c.day)));
    area->size = size2{40, 40};
    area->position = at;
    area->add(number);
    const int day = c.day;
    area->click = [this, day](double, double) { tapDay(day); };
    dayAreas[static_cast<size_t>(c.day)] = area;
  }
  const int length = monthLength(year, month);
  const int today = nowLocal().tm_mday;
  // Today's day number is looked up in whichever month is shown, hence the check against its
  // length: on the 31st, a month of 30 days gets no mark from this line.
  if (today <= length) placeMark(today, true);
  // Comes second so that a chosen date in the shown month takes the mark over from today.
  if (chosenDate) {
    const std::tm chosen = host::localTime(*chosenDate * 1000);
    if (chosen.tm_year + 1900 == year && chosen.tm_mon + 1 == month) placeMark(chosen.tm_mday, true);
  }
}

// ---- Controls ---------------------------------------------------------------------------

void calendar_view::placeMark(int day, bool fade) {
  // The same cell arithmetic as in monthGrid; the two must change together or the mark leaves its
  // number.
  const int w = weekdayOf(shownYear, shownMonth, 1);
  const int row = (w + day - 2) / 7 + 1;
  const int column = (w + day - 2) % 7 + 1;
  mark->position = vec3{columnX(column), rowY(row), 0};
  // A mark already fully shown just jumps to its new cell. Without fade the alpha is left to the
  // caller.
  if (fade && mark->alpha < 1)
    mark->anim.animate(*mark, {.to = {{mark->alpha, 1}}, .time = kMarkFadeMs, .ease = ease::outQuad});
}

void calendar_view::tapDay(int day) {
  chosenDay = day;
  // Noon is only a placeholder well inside the day, as chosenMoment takes the time from the
  // wheels. If the host finds no such local time, the earlier chosenDate stays.
  if (const auto at = host::localEpochMs(shownYear, shownMonth, day, 12, 0, 0)) chosenDate = *at / 1000;
  placeMark(day, true);
}

void calendar_view::previousMonth() { stepMonth(-1); }
void calendar_view::nextMonth() { stepMonth(1); }

// The month fields change at once, while the header and the grid follow when their fade-out ends.
// Both then read the fields as they are at that moment, so quick steps end on the latest month.
void calendar_view::stepMonth(int delta) {
  shownMonth += delta;
  if (shownMonth < 1) {
    shownMonth = 12;
    --shownYear;
  } else if (shownMonth > 12) {
    shownMonth = 1;
    ++shownYear;
  }
  const easing curve = delta < 0 ? ease::linear : ease::outQuad;
  text* h = header.get();
  header->anim.animate(*header,
                       {.to = {{header->alpha, 0}}, .time = kFadeMs, .ease = curve, .onComplete = [this, h, curve] {
                          showHeader();
                          h->anim.animate(*h, {.to = {{h->alpha, 1}}, .time = kFadeMs, .ease = curve});
                        }});
  // createCalendar fades the mark in again through placeMark once the new grid stands.
  if (mark->alpha > 0) mark->anim.animate(*mark, {.to = {{mark->alpha, 0}}, .time = kFadeMs});
  object* old = grid.get();
  grid->anim.animate(*grid, {.to = {{grid->alpha, 0}}, .time = kFadeMs, .onComplete = [this, old] {
                               // A later step has already replaced this grid.
                               if (grid.get() != old) return;
                               // The old grid must leave the scene before createCalendar
                               // overwrites the member that refers to it.
                               grid->removeSelf();
                               createCalendar(shownYear, shownMonth);
                             }});
}

// Uses the same item mapping that labelled the wheel, so the value read is the number shown.
int calendar_view::hourRead() const { return hourOfItem(hours->selected()); }
int calendar_view::minuteRead() const { return minuteOfItem(minutes->selected()); }

// Joins the day of chosenDate, or today when none was chosen, with the time on the wheels: the
// 14th with 09 and 35 gives 09:35:00 on the 14th, in epoch seconds. Empty when the host can't turn
// that local time into a moment.
std::optional<double> calendar_view::chosenMoment() const {
  const std::tm day = chosenDate ? host::localTime(*chosenDate * 1000) : nowLocal();
  const auto at = host::localEpochMs(day.tm_year + 1900, day.tm_mon + 1, day.tm_mday, hourRead(), minuteRead(), 0);
  if (!at) return std::nullopt;
  return *at / 1000;
}

void calendar_view::set() {
  if (!dateSaved) return;
  // A copy: the caller may drop or replace the hook while it runs.
  const auto saved = dateSaved;
  // The hook can receive an empty value, so it has to handle one.
  saved(chosenMoment());
}

}  // namespace zt

// The parking fee calculator (see parking_calculator.h). The column of blocks is one node
// inside a scroll container, laid out from its top; the picker lies over the calculator
// while the column is hidden. Application thread only.
#include "magazine/directories/parking_calculator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/scene.h"
#include "framework/core/strings.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "framework/widgets/button.h"
#include "framework/widgets/scrollable.h"
#include "magazine/directories/calendar_view.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/fonts.h"
#include "platform/local_time.h"
#include "platform/numbers.h"
#include "platform/platform.h"

namespace zt {

// ---- The fee rules ----------------------------------------------------------------------

namespace parking_fees {
namespace {

constexpr double kSecondsPerDay = 86400;

// The built-in lists use one day rate for both cases, so `whole` and `other` differ just in how
// `fee` counts the days.
fee_list makeList(std::vector<fee_list::step> steps, double dayLimit, double multi, double add) {
  fee_list l;
  l.steps = std::move(steps);
  l.whole = {dayLimit, multi, add};
  l.other = {dayLimit, multi, add};
  return l;
}

// The type check comes first because get<double>() throws on a value such as a string; infinities
// and NaN are refused so they cannot reach the fee arithmetic.
std::optional<double> finite(const nlohmann::json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

// Both `days_multi` and `add` must be finite numbers; there is no default for a missing one.
std::optional<fee_list::day_rate> dayRate(const nlohmann::json& price, double limit) {
  if (!price.is_object()) return std::nullopt;
  const nlohmann::json* multi = jsonv::member(price, "days_multi");
  const nlohmann::json* add = jsonv::member(price, "add");
  if (!multi || !add) return std::nullopt;
  const auto m = finite(*multi);
  const auto a = finite(*add);
  if (!m || !a) return std::nullopt;
  return fee_list::day_rate{limit, *m, *a};
}

// One list of the feed, or nothing with `defect` set.
std::optional<fee_list> readList(const nlohmann::json& feed, const char* key, std::string& defect) {
  // The list is a row of [limit, price] pairs whose last two carry an object with a day rate in
  // place of a price: first the rate for whole multiples of the limit, then the one for other
  // stays.
  const nlohmann::json* list = jsonv::member(feed, key);
  if (!list || !list->is_array()) {
    defect = std::string("\"") + key + "\" is missing";
    return std::nullopt;
  }
  // Three is the least that leaves one priced step before the two day rates; `steps.back()` and
  // `limits[n - 2]` below depend on it.
  if (list->size() < 3) {
    defect = std::string("\"") + key + "\" has fewer than three steps";
    return std::nullopt;
  }
  fee_list out;
  const size_t n = list->size();
  std::vector<double> limits;
  for (size_t i = 0; i < n; ++i) {
    const nlohmann::json& s = (*list)[i];
    const std::optional<double> limit = s.is_array() && s.size() == 2 ? finite(s[0]) : std::nullopt;
    if (!limit) {
      defect = std::string("a step of \"") + key + "\" is not [limit, price]";
      return std::nullopt;
    }
    limits.push_back(*limit);
    // With five entries, 0 to 2 are priced steps, 3 becomes `whole` and 4 becomes `other`.
    if (i + 2 < n) {
      const std::optional<double> price = finite(s[1]);
      if (!price) {
        defect = std::string("a price of \"") + key + "\" is not a number";
        return std::nullopt;
      }
      // `fee` takes the first step whose limit reaches the stay, so a limit that did not rise
      // would leave its step unreachable.
      if (!out.steps.empty() && *limit <= out.steps.back().limit) {
        defect = std::string("the limits of \"") + key + "\" do not increase";
        return std::nullopt;
      }
      out.steps.push_back({*limit, *price});
      continue;
    }
    const std::optional<fee_list::day_rate> rate = dayRate(s[1], *limit);
    if (!rate) {
      defect = std::string("a day rate of \"") + key + "\" is not {days_multi, add} in numbers";
      return std::nullopt;
    }
    (i + 2 == n ? out.whole : out.other) = *rate;
  }
  // The day rates stand at the last priced limit (one day), so the lookup never stops at
  // them and the whole-multiple rule has a positive divisor.
  const double last = out.steps.back().limit;
  if (limits[n - 2] != last || limits[n - 1] != last || last <= 0) {
    defect = std::string("the day rates of \"") + key + "\" do not share the last limit";
    return std::nullopt;
  }
  return out;
}

}  // namespace

// Limits are minutes and prices euros. The table is made at the first call and shared from then
// on, so callers that want to change it need a copy. The day limit of 1440 repeats the last step's
// limit, the same rule readList demands of a feed.
const fee_table& builtIn() {
  static const fee_table t{
      makeList({{15, 0},
                {30, 2},
                {60, 3},
                {90, 4},
                {120, 5},
                {150, 6},
                {180, 7},
                {210, 8},
                {240, 9},
                {270, 10},
                {300, 11},
                {1440, 15}},
               1440, 5, 10),
      makeList({{180, 3}, {1440, 10}}, 1440, 4, 6),
  };
  return t;
}

// The feed is taken whole or not at all: one bad list rejects both, so built-in and feed prices
// never mix. `defect` then says what was wrong.
std::optional<fee_table> fromFeed(const nlohmann::json& feed, std::string& defect) {
  if (!feed.is_object()) {
    defect = "the feed is not an object";
    return std::nullopt;
  }
  std::optional<fee_list> s = readList(feed, "short_term", defect);
  if (!s) return std::nullopt;
  std::optional<fee_list> l = readList(feed, "long_term", defect);
  if (!l) return std::nullopt;
  return fee_table{std::move(*s), std::move(*l)};
}

// Negative and non-finite lengths count as zero, and left-over seconds are dropped. 93784 seconds
// give 1 day, 26 % 24 = 2 hours and 1563 % 60 = 3 minutes.
duration split(double seconds) {
  const double d = std::isfinite(seconds) ? std::max(0.0, seconds) : 0;
  duration out;
  out.days = numbers::clampedInt<long>(std::floor(d / kSecondsPerDay));
  out.hours = numbers::clampedInt<long>(std::fmod(std::floor(d / 3600), 24));
  out.minutes = numbers::clampedInt<long>(std::fmod(std::floor(d / 60), 60));
  return out;
}

// Looks for the first step that covers the stay and goes on to the day rates past the last one.
// Built-in short term: 45 minutes falls under the limit of 60 and costs 3.
double fee(const fee_list& list, double seconds) {
  if (list.steps.empty() || !std::isfinite(seconds)) return 0;
  // Limits are minutes: a stay is billed by its whole minutes.
  const double t = std::floor(seconds / 60);
  // A stay under a minute, or one that ends before it starts, costs the first step's price, which
  // need not be zero: the built-in long-term list gives 3.
  if (t <= 0) return list.steps.front().price;
  for (const fee_list::step& s : list.steps)
    if (s.limit >= t) return s.price;
  // Past the last step a started day counts as a full one. Built-in short term: 2000 minutes is
  // one day and a part, 10 + (1 + 1) * 5 = 20; 2880 minutes is exactly two days, 10 + 2 * 5 = 20.
  // Without the separate whole case, 2880 would be billed as three days.
  const auto days = static_cast<double>(split(seconds).days);
  if (std::fmod(t, list.whole.limit) == 0) return list.whole.add + days * list.whole.days_multi;
  return list.other.add + (days + 1) * list.other.days_multi;
}

std::string feeText(double euros) {
  std::array<char, 64> buf{};
  // Fourteen significant digits drop trailing zeros and binary rounding noise: 3 prints as "3",
  // 2.5 as "2.5". Adding 0.0 turns a negative zero into a plain one, so no "-0" appears.
  std::snprintf(buf.data(), buf.size(), "%.14g", euros + 0.0);
  return std::string(buf.data()) + " €";
}

std::string durationText(const TextTable& texts, const duration& d) {
  const auto& p = texts.parking_calculator;
  return std::to_string(d.days) + p.time_day + " " + std::to_string(d.hours) + p.time_hour + " " +
         std::to_string(d.minutes) + p.time_min;
}

}  // namespace parking_fees

// ---- The calculator ---------------------------------------------------------------------

namespace {

constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kRowTitle = "#FFC800";
constexpr const char* kBlockTitle = "#FF5800";
constexpr double kHeaderHeight = 200;
constexpr double kRowHeight = 140;
constexpr double kBlockHeight = 120;
constexpr double kMargin = 30;

// Puts a node's left edge at `left`.
void alignLeft(object& node, double left) { node.position.x = left + node.width() / 2; }

std::string twoDigits(int v) {
  std::array<char, 8> buf{};
  std::snprintf(buf.data(), buf.size(), "%02d", v);
  return buf.data();
}

}  // namespace

std::shared_ptr<object> parking_calculator::create(const component_args& args) {
  auto shell = shellParts(arg<std::shared_ptr<object>>(args, 0));
  if (!shell) {
    log("magazine/parking_calculator: needs the shell root");
    return nullptr;
  }
  return create(*shell);
}

// Builds the whole calculator once; later methods just change texts, pictures and visibility.
// Needs the shell's translations to be loaded, since the pointer is read here without a check. The
// fee shows 0 until selectLot or dateSaved has it calculated.
parking_calculator::parking_calculator(const shell_parts& shell) : focusable("parking calculator"), shell_(shell) {
  size = size2{screenWidth, screenHeight};
  const TextTable& texts = *shell_.kit.translations;
  // These pictures are loaded before the column is built, because buildHeader and buildRow make
  // their picture references from them.
  lotActive_ = image::create("content/lot_active.png");
  lotInactive_ = image::create("content/lot_inactive.png");
  clockActive_ = image::create("icons/clock_active.png");
  unload = [this] {
    lotActive_.reset();
    lotInactive_.reset();
    clockActive_.reset();
  };
  focus = [this](double, double) {
    if (!shell_.feeds.errorpage()) scene::instance().stealPointers(*this);
  };

  // The built-in table is set first and replaced only by a feed that passes every check. An absent
  // feed keeps it silently; an unusable one is logged.
  calculator_steps = parking_fees::builtIn();
  if (!shell_.feeds.parking.json.is_null()) {
    std::string defect;
    if (std::optional<fee_table> feed = parking_fees::fromFeed(shell_.feeds.parking.json, defect)) {
      calculator_steps = std::move(*feed);
      builtInTable = false;
    } else {
      log("parking calculator: the parking feed is unusable (", defect, "); the built-in fee table stands in");
    }
  }

  backdrop = add(rectangle::create(screenWidth, screenHeight, Colour{0, 0, 0}));
  backdrop->blend = true;
  backdrop->alpha = kBackdropAlpha;

  const double columnHeight = std::max(kMinContentHeight, screenHeight);
  content = add(scrollable::create("content", screenWidth, screenHeight));
  content->contentsize = size2{screenWidth, columnHeight};
  auto body = content->add(object::create("column", screenWidth, columnHeight));
  // Brings the column's top level with the container's top when the column is taller than the
  // screen: for a screen of 800 and a column of 1000, y is 100 and the column spans -400 to 600.
  body->position.y = -screenHeight / 2 + columnHeight / 2;
  const double top = -columnHeight / 2;  // in the column's coordinates

  buildHeader(*body, top);
  // `y` is the top edge of the next block. It moves down with each part added, so the order of the
  // calls below is the order on the screen.
  double y = top + kHeaderHeight;
  const auto& p = texts.parking_calculator;
  timestarts = buildRow(*body, "timestarts", p.parking_start, y);
  y += kRowHeight;
  timeends = buildRow(*body, "timeends", p.parking_end, y);
  y += kRowHeight;

  auto block = [&](const std::shared_ptr<fee_block>& b, const std::string& caption, double valueSize,
                   const host::FontRef& face, const std::string& value) {
    body->add(b);
    b->position.y = y + kBlockHeight / 2;
    b->title = b->add(text::create(string::uppercase(caption), 22, shell_.kit.roboto_medium, std::string(kBlockTitle)));
    b->title->position.y = -kBlockHeight / 2 + 22;
    alignLeft(*b->title, -screenWidth / 2 + kMargin);
    b->value = b->add(text::create(value, valueSize, face, std::string(kWhite)));
    b->value->position.y = 14;
    // Left alignment works from the text's width, so it follows the making of the text, and has to
    // be repeated whenever the text changes.
    alignLeft(*b->value, -screenWidth / 2 + kMargin);
    y += kBlockHeight;
  };
  fee = fee_block::create("fee");
  block(fee, p.parking_fee, 72, shell_.kit.roboto_light, parking_fees::feeText(0));
  time = time_block::create("time");
  block(time, p.parking_time, 48, shell_.kit.roboto_thin, parking_fees::durationText(texts, {}));

  close = body->add(close_block::create());
  close->position.y = y + 20 + close->size.height / 2;
  close->button = close->add(button::create("content/close_calculator.png"));
  close->button->add(text::create(string::uppercase(texts.close), 21, shell_.kit.roboto_regular, std::string(kWhite)));
  close->button->click = [this](double, double) { closeOwn(); };
}

// `y` is the edge the shadow hangs from, not its centre. Without the shadow picture nothing is
// drawn.
void parking_calculator::shadowUnder(object& body, double y) {
  if (!shell_.kit.list_shadow2) return;
  auto shadow = body.add(image_ref::create(*shell_.kit.list_shadow2));
  shadow->position.y = y + shadow->size.height / 2;
}

void parking_calculator::buildHeader(object& body, double top) {
  const TextTable& texts = *shell_.kit.translations;
  const double centre = top + kHeaderHeight / 2;
  auto title = body.add(text::create(texts.park_calcu, 40, shell_.kit.roboto_light, std::string(kWhite)));
  title->position.y = centre - 50;
  auto lot = [&](bool isShort) {
    auto b = body.add(lot_button::create(isShort ? "short term" : "long term"));
    b->position = vec3{isShort ? -100.0 : 100.0, centre + 40, 0};
    b->scale = vec3{0.8, 0.8, 1};
    // Both pictures lie on top of each other at the same place; selectLot shows one and hides the
    // other.
    b->activePicture = b->add(image_ref::create(*lotActive_));
    b->inactivePicture = b->add(image_ref::create(*lotInactive_));
    for (const auto& pic : {b->activePicture, b->inactivePicture}) pic->scale = vec3{0.5, 0.5, 1};
    b->size = size2{b->activePicture->width(), b->activePicture->height()};
    // The texts for short term are at index 1 and those for long term at 2.
    const TextTable::ParkingCalculator::Lot& entry = texts.parking_calculator.lots[isShort ? 1 : 2];
    double lineY = -21;
    for (const std::string& line : {entry.name, entry.areas}) {
      auto t = b->add(text::create(string::uppercase(line), 20, shell_.kit.roboto_medium, std::string(kWhite)));
      t->position.y = lineY;
      b->captions.push_back(t);
      lineY += 26;
    }
    b->click = [this, isShort](double, double) { selectLot(isShort); };
    return b;
  };
  shortTerm = lot(true);
  longTerm = lot(false);
  // Short term starts as the chosen lot. This must agree with the starting value of `status`, or
  // selectLot's early return would leave the wrong picture showing.
  shortTerm->inactivePicture->visible = false;
  longTerm->activePicture->visible = false;
  shadowUnder(body, top + kHeaderHeight);
}

std::shared_ptr<parking_row> parking_calculator::buildRow(object& body, const std::string& ident,
                                                          const std::string& caption, double top) {
  auto row = body.add(parking_row::create(ident));
  row->size = size2{screenWidth, kRowHeight};
  row->position.y = top + kRowHeight / 2;
  // Whole seconds since the epoch, while the clock gives milliseconds; showRowTime multiplies by
  // 1000 again. A new row starts at the current time.
  row->timestamp = std::floor(host::platform().clock->epochMs() / 1000);
  row->title = row->add(text::create(string::uppercase(caption), 22, shell_.kit.roboto_medium, std::string(kRowTitle)));
  row->title->position.y = -kRowHeight / 2 + 24;
  alignLeft(*row->title, -screenWidth / 2 + kMargin);
  row->clock = row->add(text::create("", 54, shell_.kit.roboto_thin, std::string(kWhite)));
  row->weekday = row->add(text::create("", 26, shell_.kit.roboto_regular, std::string(kWhite)));
  row->date = row->add(text::create("", 21, shell_.kit.roboto_light, std::string(kWhite)));
  row->clockIcon = row->add(image::create("icons/clock.png"));
  row->clockActiveIcon = row->add(image_ref::create(*clockActive_));
  for (const auto& icon : {row->clockIcon, row->clockActiveIcon}) {
    icon->scale = vec3{0.5, 0.5, 1};
    // The scale is set before this line because the right-edge placement uses the icon's width.
    icon->position = vec3{screenWidth / 2 - kMargin - icon->width() / 2, 12, 0};
  }
  row->clockActiveIcon->visible = false;
  // The handler sits in the row itself, so it holds a plain pointer; a shared one would keep the
  // row alive for good.
  parking_row* r = row.get();
  row->click = [this, r](double, double) { openPicker(*r); };
  // Fills the three texts created empty above and places them, so it must come after all the row's
  // parts exist.
  showRowTime(*row);
  shadowUnder(body, top + kRowHeight);
  return row;
}

// Redraws a row from its `timestamp` and `clockSet`; call it after changing either. The clock text
// is set and aligned first, since weekday and date are placed by its right edge.
void parking_calculator::showRowTime(parking_row& row) {
  const TextTable& texts = *shell_.kit.translations;
  const std::tm t = host::localTime(row.timestamp * 1000);
  row.clock->settext(twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min));
  row.clock->position.y = 18;
  alignLeft(*row.clock, -screenWidth / 2 + kMargin);
  // tm_wday counts from Sunday as 0, while the day names run from Monday at 1 to Sunday at 7.
  row.weekday->settext(texts.calendar.days[static_cast<size_t>(t.tm_wday == 0 ? 7 : t.tm_wday)]);
  std::array<char, 16> year{};
  std::snprintf(year.data(), year.size(), "%04d", t.tm_year + 1900);
  // tm_mon starts at 0 and the month names at 1, so January, month 0, reads months[1].
  row.date->settext(twoDigits(t.tm_mday) + " " + texts.calendar.months[static_cast<size_t>(t.tm_mon) + 1] + " / " +
                    year.data());
  const double right = row.clock->position.x + row.clock->width() / 2 + 10;
  alignLeft(*row.weekday, right);
  alignLeft(*row.date, right);
  // The weekday lines up with the clock's upper edge and the date with its lower edge.
  row.weekday->position.y = row.clock->top() + row.weekday->height() / 2;
  row.date->position.y = row.clock->bottom() - row.date->height() / 2;
  // The active icon marks a row whose time the user has set; until then the plain one shows.
  row.clockIcon->visible = !row.clockSet;
  row.clockActiveIcon->visible = row.clockSet;
}

void parking_calculator::selectLot(bool isShort) {
  // Pressing the lot already chosen changes nothing and calculates nothing.
  if (status == isShort) return;
  status = isShort;
  shortTerm->activePicture->visible = isShort;
  shortTerm->inactivePicture->visible = !isShort;
  longTerm->activePicture->visible = !isShort;
  longTerm->inactivePicture->visible = isShort;
  calculatePrice();
}

void parking_calculator::countTime() {
  // An end before the start gives a negative length, which `split` shows as zero days, hours and
  // minutes.
  const parking_fees::duration d = parking_fees::split(timeends->timestamp - timestarts->timestamp);
  time->days = d.days;
  time->hours = d.hours;
  time->minutes = d.minutes;
  time->value->settext(parking_fees::durationText(*shell_.kit.translations, d));
  alignLeft(*time->value, -screenWidth / 2 + kMargin);
}

// Refreshes the duration along with the fee, so callers need this one call after a change of lot
// or time. `status` true means short term.
void parking_calculator::calculatePrice() {
  countTime();
  const fee_list& list = status ? calculator_steps.short_term : calculator_steps.long_term;
  feeEuros = parking_fees::fee(list, timeends->timestamp - timestarts->timestamp);
  fee->value->settext(parking_fees::feeText(feeEuros));
  alignLeft(*fee->value, -screenWidth / 2 + kMargin);
}

void parking_calculator::openPicker(parking_row& row) {
  // The column still takes presses while it fades out; this keeps a second press from laying
  // another picker over the first.
  if (picker) return;
  picker = add(calendar_view::create(shell_, row.timestamp));
  picker->alpha = 0;
  picker->anim.animate(*picker, {.to = {{picker->alpha, 1}}, .time = kFadeMs, .ease = ease::inOutQuad});
  parking_row* r = &row;
  // The picker reports here when it is done: a value is the new time for this row, nothing means
  // the row stays as it was.
  picker->dateSaved = [this, r](std::optional<double> seconds) { dateSaved(*r, seconds); };
  backdrop->anim.stop();
  backdrop->anim.animate(*backdrop, {.to = {{backdrop->alpha, 1}}, .time = kFadeMs, .ease = ease::inOutQuad});
  scrollable* column = content.get();
  // The column is hidden when the fade has finished, not before, so that the fade can be seen.
  // dateSaved has to undo both the alpha and the hiding.
  content->anim.animate(*content,
                        {.to = {{content->alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [column] {
                           column->visible = false;
                         }});
}

void parking_calculator::dateSaved(parking_row& row, std::optional<double> seconds) {
  if (!picker) return;
  // `picker` is emptied at once, before the fade ends, so a row can open a new picker while the
  // old one is still disappearing. The local pointer keeps the old one valid until this method
  // returns.
  std::shared_ptr<calendar_view> closing = std::move(picker);
  picker = nullptr;
  // A second Set during the fade changes nothing; presses go to the column again.
  closing->dateSaved = nullptr;
  closing->active = false;
  if (seconds) {
    // The time is stored first, as both calls below read it from the row.
    row.timestamp = *seconds;
    row.clockSet = true;
    showRowTime(row);
    calculatePrice();
  }
  calendar_view* p = closing.get();
  closing->anim.animate(
      *closing,
      {.to = {{closing->alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [p] { p->removeSelf(); }});
  // Set during the column's fade-out: its pending hide must not land after this.
  backdrop->anim.stop();
  // Fades from whatever darkness the backdrop has reached, so closing the picker midway through
  // its opening makes no jump.
  backdrop->anim.animate(*backdrop,
                         {.to = {{backdrop->alpha, kBackdropAlpha}}, .time = kFadeMs, .ease = ease::inOutQuad});
  content->anim.stop();
  content->visible = true;
  content->anim.animate(*content, {.to = {{content->alpha, 1}}, .time = kFadeMs, .ease = ease::inOutQuad});
}

void parking_calculator::closeOwn() {
  // Works only when the calculator is fully shown. Once the fade has lowered alpha, further
  // presses are ignored and cannot start a second removal.
  if (alpha != 1) return;
  anim.animate(*this,
               {.to = {{alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [this] { removeSelf(); }});
}

}  // namespace zt

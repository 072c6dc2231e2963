// The departures and arrivals boards (see flight_board.h).
#include "magazine/flights/flight_board.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/draw/text.h"
#include "framework/draw/text_fit.h"
#include "framework/widgets/button.h"
#include "framework/widgets/scrollable.h"
#include "magazine/flights/flight_record.h"
#include "magazine/flights/flight_times.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/flight_tracking.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/fonts.h"
#include "platform/platform.h"

namespace zt {

namespace {

constexpr double kRowHeight = 128;
constexpr double kPanelHeight = 360;  // the panel picture is drawn at this height
constexpr double kHeaderShownHeight = 100;
// Comes to 228: 160, and the 68 px by which the open panel's reach of 196 exceeds a row.
constexpr double kArrivalsEnd = 160 + (196 - kRowHeight);
// The arrivals' remarks write the same colour as "#FFC800", where C8 is 200; a change here needs
// one there too.
const Colour kAmber{1, 200.0 / 255, 0};
// The row and panel pictures are light; the board's texts are white, so they are drawn
// darkened.
constexpr double kRowShade = 0.16;
constexpr double kPanelShade = 0.28;

// The text at `key`, numbers as their text; nothing for a missing key or another type.
std::optional<std::string> textAt(const nlohmann::json& record, const char* key) {
  if (!record.is_object()) return std::nullopt;
  auto it = record.find(key);
  if (it == record.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  // Only integers are turned into text: 12 gives "12", while 12.5 counts as missing.
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  return std::nullopt;
}

std::string textOr(const nlohmann::json& record, const char* key) { return textAt(record, key).value_or(""); }

std::string esc(std::string_view s) { return string::markupEscaped(s); }

// "<b>CODE</b> NUMBER" cut to one line of the numbers' 100 px at size 21, measured in the
// bold (wider) face throughout, the cut falling in the number or, for a long code, in the
// code with no number after it.
std::string numberLine(const std::string& code, const std::string& number, const host::FontRef& bold) {
  // The cut is made on the plain text and the pieces are escaped afterwards, so it cannot fall
  // inside an escape or a tag.
  const std::string whole = code + " " + number;
  std::string shown = fitLaidOutLine(whole, 100, 21, bold);
  if (shown == whole) return "<b>" + esc(code) + "</b> " + esc(number);
  // Takes the ellipsis off to see where the cut fell. For code "AB" and a shown "AB 123" the
  // length 6 is beyond the code's 2, and substr(3) gives "123". A rest no longer than the code
  // means that the code itself was cut.
  shown.resize(shown.size() - kEllipsis.size());
  if (shown.size() <= code.size()) return "<b>" + esc(shown) + std::string(kEllipsis) + "</b>";
  return "<b>" + esc(code) + "</b> " + esc(shown.substr(code.size() + 1)) + std::string(kEllipsis);
}

// Positions are centres, so half the width is added to the left edge. The node must have its final
// size and scale before the call.
void placeLeft(object& node, double left, double y) {
  node.position.x = left + node.width() / 2;
  node.position.y = y;
}

}  // namespace

board_map_button::board_map_button() : focusable("map button") {}

paged_rows_config flight_board::listConfig(kind k) {
  paged_rows_config c;
  // The next row stands just clear of the open panel, its time and remark in view.
  c.pushByPanel = true;
  // The arrivals list keeps a constant length while a row opens, and pageheight therefore adds
  // room at its end; the two choices belong together.
  if (k == kind::arrivals) {
    c.bottomUp = false;
    c.hideAtStagger = false;
    c.vibrateBeforeBusy = false;
    c.scrollLength = paged_rows_config::length::constant;
    // An argument of 360 gives 80.
    c.panelY = [](double h) { return h / 4 - 10; };
  }
  return c;
}

// The order matters: the feed is filled before buildPage, since pageheight and rowMade read it,
// and drawHeader sets the language suffix that the panels' button pictures use later.
flight_board::flight_board(const args& a, kind k)
    : paged_body_of(a, listConfig(k)), boardKind(k), label(k == kind::departures ? "Departures" : "Arrivals") {
  paged_rows_hooks& h = list.hooks;
  h.rowBackground = [this] {
    std::shared_ptr<image_ref> bg = sharedPicture(shell.kit.flight_list_inactive, "content/flight_list_bg.png");
    bg->blackness = kRowShade;
    return bg;
  };
  h.panelBackground = [this] {
    // The panel's picture depends on the board, and its height is forced to kPanelHeight, the
    // value fillPanel starts from when it lays out the panel.
    std::shared_ptr<image_ref> bg = boardKind == kind::departures
                                        ? sharedPicture(shell.kit.departure_active, "content/departure_active_bg.png")
                                        : sharedPicture(shell.kit.arrival_active, "content/arrival_active_bg.png");
    bg->size.height = kPanelHeight;
    bg->blackness = kPanelShade;
    return bg;
  };

  // Until the feed has arrived the list stays a null value, whose size() is 0, so the page starts
  // without rows.
  if (!source().json.is_null()) feed = currentList();
  drawHeader(false);
  buildPage("refresh timer");
}

void flight_board::rowMade(board_row& r) {
  // Rows count from 1 and the feed from 0: row 1 takes feed[0]. The row keeps its own copy, which
  // lets updatecontent find out later whether it shows old data.
  if (r.index >= 1 && static_cast<size_t>(r.index) <= feed.size()) r.record = feed[static_cast<size_t>(r.index) - 1];
}

const FeedRecord& flight_board::source() const {
  return boardKind == kind::departures ? shell.feeds.departures : shell.feeds.arrivals;
}

const nlohmann::json& flight_board::currentList() const {
  // Static, because the method returns a reference and the empty list must outlive the call.
  static const nlohmann::json empty = nlohmann::json::array();
  const nlohmann::json& doc = source().json;
  const char* key = boardKind == kind::departures ? "departures" : "arrivals";
  if (doc.is_object()) {
    // The result refers into the feed's live document; what must survive the next change of the
    // feed is copied into `feed`.
    auto it = doc.find(key);
    if (it != doc.end() && it->is_array()) return *it;
  }
  return empty;
}

double flight_board::pageheight() const {
  const double n = static_cast<double>(feed.size());
  // The arrivals' length stays put while a row opens: its end leaves room for the last row
  // below an open second-to-last one, pushed by its panel's reach below the row (196).
  return 48 + n * kRowHeight + (boardKind == kind::arrivals ? kArrivalsEnd : 0);
}

double flight_board::bodyTop() const {
  // Adds up to 392 - (kDesignHeight + screenHeight) / 2, from 50 for half the header, 192 for one
  // and a half rows and 150. On a screen of the design height that is 392 - kDesignHeight.
  return kHeaderShownHeight / 2 - kDesignHeight + 1.5 * kRowHeight + 150 + (kDesignHeight - screenHeight) / 2;
}

void flight_board::drawHeader(bool allowChange) {
  // Set even when the header stays as it is, because fillPanel builds the name of its button
  // picture from it.
  suffix = isEnglish(shell.kit.translations) ? "_en" : "";
  if (header && !allowChange) return;
  const std::string name = boardKind == kind::departures ? "headers/header_departure" : "headers/header_arrival";
  attachHeader(header, name + suffix + ".png");
}

void flight_board::loadcontent() {
  // A feed that has not arrived leaves the standing rows alone.
  if (source().json.is_null()) return;
  // The feed must be in place before the rows are built: rowMade takes each row's record from it,
  // and pageheight its length.
  feed = currentList();
  resetList();
  list.build(static_cast<int>(feed.size()), pageheight());
}

void flight_board::bypassStarted() {
  activate();
  // Taken afresh at each entry, since no refresh runs while the board is inactive.
  feed = currentList();
  // The wheel turns while the board is entered; the entry runs in one go, so only its
  // fade shows.
  showLoadingWheel(800, false);
  showBody();
  if (feed.empty()) shell.feeds.showFeeds();
  // Rows left from an earlier visit are kept instead of being built again; the next updatecontent
  // compares them with the feed and replaces the outdated ones.
  if (!anyRowStands()) loadcontent();
  visitStarted(label);
  startRefresh();
  hideLoadingWheel();
}

void flight_board::bypassEnded() {
  // Stops the refresh as well: the next updatecontent returns before it sets a new timer, and
  // bypassStarted begins the chain again.
  active = false;
  visitEnded(label);
  fadeBodyOut();
}

void flight_board::startRefresh() {
  // Sets one timer at a time. updatecontent calls this method at its end, so the period is counted
  // from the end of one refresh.
  runTimer(kRefreshMs, [this] { updatecontent(); });
}

void flight_board::updatecontent() {
  if (!active) return;
  // Compared in place; copied only when something changed.
  const nlohmann::json& current = currentList();
  // The comparison of sizes comes first and also guards the loop: it runs only for equal sizes, so
  // current[k] stays in range, and it stops at the first difference.
  bool changed = feed.size() != current.size();
  for (size_t k = 0; k < feed.size() && !changed; ++k) changed = feed[k] != current[k];
  // Must come before the rows are rebuilt, as a new row takes its record from `feed`.
  if (changed) feed = current;
  // Each standing row against the record it was built from: a row off the screen at a
  // change, or built before a quick leave and return, would show old data when it comes
  // into view. Rows off the screen are built again hidden, skipping a turn-in nobody sees.
  bool rebuilt = false;
  // The smaller of the two counts keeps the index inside the feed when that has become shorter
  // than the standing list.
  const int rows = std::min(list.rowCount(), static_cast<int>(feed.size()));
  for (int k = 1; k <= rows; ++k) {
    board_row* r = row(k);
    // A row that does not stand gives null and needs nothing: it reads the current feed when it is
    // made.
    if (!r || r->record == feed[static_cast<size_t>(k) - 1]) continue;
    const bool shown = r->visible;
    std::shared_ptr<paged_row> fresh = list.rebuildRow(k);
    if (!fresh) continue;
    if (!shown) fresh->visible = false;
    rebuilt = true;
  }
  // Flights past the list's end get their pages and rows.
  if (feed.size() > static_cast<size_t>(list.rowCount())) list.extend(static_cast<int>(feed.size()), pageheight());
  // One buzz for the whole refresh, however many rows have changed.
  if (changed || rebuilt) vibrate();
  startRefresh();
}

// ---- Row and panel ----

flight_board::panel_plan flight_board::planPanel(const nlohmann::json& record, bool departuresBoard) {
  // Settles which parts the panel gets before any is built. A cancelled flight loses the gate
  // block even if it has a gate, and its button opens the airline's details instead of adding the
  // flight. Arrivals keep the plan's default values.
  panel_plan plan;
  if (!departuresBoard) return plan;
  const bool cancel = flight_record::cancelled(record);
  const bool hasGate = gateNumber(record).has_value();
  plan.gateBlock = hasGate && !cancel;
  plan.boardingLine = !flight_record::boardingOver(record);
  plan.airlineInfo = cancel;
  // The exact opposite of gateBlock: without the map and gate the panel has less in it, and
  // fillPanel shortens its background.
  plan.cutBackground = !hasGate || cancel;
  return plan;
}

std::optional<std::string> flight_board::boardingTime(const std::string& t) {
  // The boards take only the feed's own "HH:MM"; the clock rules are the shared ones.
  if (t.size() != 5) return std::nullopt;
  const std::optional<flight_times::ClockTime> clock = flight_times::parseClock(t);
  if (!clock) return std::nullopt;
  return flight_times::formatClock(clock->minutes() - flight_times::kBoardingLeadMinutes);
}

std::optional<std::string> flight_board::gateNumber(const nlohmann::json& record) {
  // planPanel and fillPanel both ask through this method, so the plan and the drawn gate follow
  // one rule.
  return flight_record::boardGate(record);
}

std::optional<std::string> flight_board::panelDate(const nlohmann::json& record) {
  const std::optional<std::string> d = textAt(record, "dateorder");
  // Needs at least the eight characters YYYYMMDD and ignores what follows; they are turned round
  // to DD.MM.YYYY. The characters are not tested for being digits.
  if (!d || d->size() < 8) return std::nullopt;
  return d->substr(6, 2) + "." + d->substr(4, 2) + "." + d->substr(0, 4);
}

void flight_board::buildRow(board_row& r) {
  // Reads the row's own copy, the same record that updatecontent later compares with the feed.
  const nlohmann::json& rec = r.record;
  const bool eng = isEnglish(shell.kit.translations);
  const double left = -screenWidth / 2;
  const std::string scheduled = textOr(rec, "scheduled_time");
  // Kept for the panel, which works out the boarding time from it. The scheduled time steps in
  // only when "timeorder" is missing, not when it is an empty text.
  r.useTime = textAt(rec, "timeorder").value_or(scheduled);

  if (!scheduled.empty()) {
    r.time = r.add(shell.kit.createText(esc(scheduled), 150, -1.0, 50, shell.kit.font.roboto_thin.title.face));
    placeLeft(*r.time, left + 14, 0);
  }
  std::string place;
  if (rec.is_object() && rec.contains("stopovers") && rec["stopovers"].is_array() && !rec["stopovers"].empty()) {
    place = textOr(rec["stopovers"][0], eng ? "name_en" : "name_ee");
  }
  if (!place.empty()) {
    // Splits at the first hyphen, with or without spaces around it. Without one, substr takes the
    // whole name as the city.
    const size_t dash = place.find('-');
    const std::string city = place.substr(0, dash);
    // One line each: a feed text thousands of letters long ends in "..." at the row's edge.
    const host::FontRef regular = shell.kit.font.roboto_regular.title.face;
    const host::FontRef light = shell.kit.font.roboto_light.title.face;
    r.city = r.add(shell.kit.createText(esc(fitLaidOutLine(city, 320, 26, regular)), 320, -1.0, 26, regular));
    placeLeft(*r.city, left + 170, -12);
    // A hyphen at the very end leaves nothing to show, so no empty airport line is made.
    if (dash != std::string::npos && dash + 1 < place.size()) {
      const std::string airport = fitLaidOutLine(std::string_view(place).substr(dash + 1), 200, 21, light);
      r.airport = r.add(shell.kit.createText(esc(airport), 200, -1.0, 21, light));
      placeLeft(*r.airport, left + 170, 20);
    }
  }
  // "ees" reads remark2 and English reads remark1; in other languages the row has no remark.
  std::optional<std::string> remark;
  if (shell.kit.translations && shell.kit.translations->id == "ees") remark = textAt(rec, "remark2");
  if (eng) remark = textAt(rec, "remark1");
  if (remark && !remark->empty()) {
    const host::FontRef light = shell.kit.font.roboto_light.title.face;
    if (boardKind == kind::departures) {
      // One sprite line across the row's top, with the margin of its left edge on the right.
      r.remark = r.add(make<text>(fitOneLine(*remark, screenWidth - 2 * 16, 20, light), 20, light, kAmber));
    } else {
      r.remark = r.add(
          shell.kit.createText(esc(fitLaidOutLine(*remark, 180, 20, light)), 180, std::string("#FFC800"), 20, light));
    }
    placeLeft(*r.remark, left + 16, -42);
  }

  const host::FontPair faces{shell.kit.font.roboto_light.title.face, shell.kit.font.roboto_regular.title.face};
  // All flight numbers stand on one spot in this box of 100 px, whose right edge is 20 px from the
  // screen's: the centre at 70 less half the width.
  r.numbers = r.add(object::create("numbers", 100, 60));
  r.numbers->position.x = screenWidth / 2 - 70;
  auto addNumber = [&](const std::string& code, const std::string& number) {
    auto n = r.numbers->add(shell.kit.createText(numberLine(code, number, faces.bold), 100, -1.0, 21, faces));
    placeLeft(*n, -50, 20);
    // Numbers and dots are added in the same order, so one index serves both lists in turnNumber.
    r.number.push_back(n);
    return n;
  };
  addNumber(textOr(rec, "airline_cust_code"), textOr(rec, "line"));
  // Without a "shared" entry the row has its single number and no dots.
  if (rec.is_object() && rec.contains("shared")) {
    const nlohmann::json& shared = rec["shared"];
    if (shared.is_array()) {
      for (const nlohmann::json& s : shared) {
        auto n = addNumber(textOr(s, "code"), textOr(s, "number"));
        // Both are needed: turnNumber finds the number on show by `visible` and fades from the
        // current alpha.
        n->alpha = 0;
        n->visible = false;
      }
    }
    const double dotSize = 12;
    for (size_t k = 0; k < r.number.size(); ++k) {
      auto d = r.numbers->add(k == 0 ? sharedPicture(shell.kit.shared_active, "content/shared_active.png")
                                     : sharedPicture(shell.kit.shared_inactive, "content/shared_inactive.png"));
      d->size = size2{dotSize, dotSize};
      // Each dot takes 12 px and a gap of 4, so the centres lie at -44, -28, -12 and so on,
      // starting flush with the numbers' left edge.
      d->position.x = -50 + dotSize / 2 + static_cast<double>(k) * (dotSize + 4);
      d->position.y = -4;
      r.dot.push_back(d);
    }
    // Fewer than two numbers have nothing to rotate.
    if (r.number.size() >= 2) rotateNumbers(r);
  }
}

void flight_board::rotateNumbers(board_row& r) {
  object* n = r.numbers.get();
  board_row* row = &r;
  // Runs on the numbers node, a child of the row whose raw pointer the callback captures. The
  // timer fires once and is set again by the callback itself.
  animator::timer(*n, kRotateMs, [this, row] {
    // A hidden row skips its turn but keeps its timer, so the rotation goes on when the row is
    // shown again.
    if (row->visible) turnNumber(*row);
    rotateNumbers(*row);
  });
}

void flight_board::turnNumber(board_row& r) {
  size_t cur = 0;
  while (cur < r.number.size() && !r.number[cur]->visible) ++cur;
  // If no number is visible the turn starts from the first one.
  if (cur == r.number.size()) cur = 0;
  // Both indexes are kept on the row because the callback at the end of the fade reads them. The
  // next turn must therefore not begin within the 400 ms of this one.
  r.turnFrom = cur;
  // Wraps round: with three numbers, 2 is followed by 0.
  r.turnTo = (cur + 1) % r.number.size();
  object* from = r.number[r.turnFrom].get();
  object* to = r.number[r.turnTo].get();
  board_row* row = &r;
  // Captures stay within std::function's own buffer: no allocation per turn beyond the tweens.
  from->anim.animate(*from, {.to = {{from->alpha, 0}}, .time = 400, .ease = ease::inOutQuad, .onComplete = [this, row] {
                               row->number[row->turnFrom]->visible = false;
                               quad& fromDot = *row->dot[row->turnFrom];
                               quad& toDot = *row->dot[row->turnTo];
                               if (shell.kit.shared_active && shell.kit.shared_inactive) {
                                 fromDot.texture_id = shell.kit.shared_inactive->texture_id;
                                 toDot.texture_id = shell.kit.shared_active->texture_id;
                               } else {
                                 // Without the shared pictures the two dots exchange theirs, which
                                 // works because one of them shows the active picture and the
                                 // other the inactive one.
                                 std::swap(fromDot.texture_id, toDot.texture_id);
                               }
                             }});
  // Made visible before its fade starts; the old number stays visible until its own fade has
  // ended, so the two cross.
  to->visible = true;
  to->anim.animate(*to, {.to = {{to->alpha, 1}}, .time = 400, .ease = ease::inOutQuad});
}

bool flight_board::fillPanel(board_row& r) {
  // The feed may have become shorter since the row was made; a row without a flight gets no panel.
  if (r.index < 1 || static_cast<size_t>(r.index) > feed.size()) return false;
  // Takes the flight from the feed and not from the row's copy, so the panel shows the current
  // data.
  const nlohmann::json& rec = feed[static_cast<size_t>(r.index) - 1];
  object& panel = *r.activestate;
  if (r.active_bg) {
    // Height and y are put back to their full values first, since the end of this method may cut
    // them for a panel without a gate.
    r.active_bg->size.height = kPanelHeight;
    r.active_bg->position.y = 0;
  }
  const TextTable* tt = shell.kit.translations.get();
  const double left = -screenWidth / 2 + 24;
  const double top = -kPanelHeight / 2;
  // Below the row's own lines, which the panel's background underlies.
  const double dateY = top + 150;

  double operatorLeft = left;
  if (std::optional<std::string> d = panelDate(rec)) {
    const host::FontRef thin = shell.kit.font.roboto_thin.title.face;
    double width = 60;
    // The text's measured width plus 18 px of room; 60 serves when there is no font service.
    if (auto* fonts = host::platform().fonts) width = fonts->measure(*d, thin, 18).width + 18;
    r.date = panel.add(shell.kit.createText(esc(*d), width, -1.0, 18, thin));
    placeLeft(*r.date, left, dateY);
    operatorLeft = left + r.date->width() + 8;
  }
  // Each airline's name at most one line of the operator text.
  const host::FontPair faces{shell.kit.font.roboto_light.title.face, shell.kit.font.roboto_regular.title.face};
  const std::string serving = (tt ? tt->flight.serving : "") + ": ";
  // The label's width is taken off the 600 px, so the first airline's name still fits on the line
  // beside it. The text is laid out at 36 and shown at half size, 300 px wide.
  const double servingPx = host::platform().fonts ? host::platform().fonts->measure(serving, faces.bold, 36).width : 0;
  const auto airline = [&](const std::string& name) {
    return esc(fitLaidOutLine(name, 600 - servingPx, 36, faces.normal));
  };
  std::string op = "<b>" + esc(tt ? tt->flight.serving : "") + ":</b> " + airline(textOr(rec, "airline_name"));
  if (rec.is_object() && rec.contains("shared") && rec["shared"].is_array()) {
    for (const nlohmann::json& s : rec["shared"]) op += ", " + airline(textOr(s, "name"));
  }
  r.serving = panel.add(shell.kit.createText(op, 600, -1.0, 36, faces));
  // Multiplies the scale instead of setting it, which keeps whatever scale createText gave. It has
  // to come before width(), height() and bottom() are read below.
  r.serving->scale.x = r.serving->scale.x * 0.5;
  r.serving->scale.y = r.serving->scale.y * 0.5;
  r.serving->position.x = operatorLeft + r.serving->width() / 2;
  r.serving->position.y = dateY - 10 + r.serving->height() / 2;
  const double operatorBottom = r.serving->bottom();

  const panel_plan plan = planPanel(rec, boardKind == kind::departures);
  std::optional<double> mapBottom;
  if (plan.gateBlock) {
    // gateBlock is true only if gateNumber gave a value for this same record, so the result can be
    // read without a test.
    const std::string g = *gateNumber(rec);
    r.map = panel.add(board_map_button::create());
    auto icon = r.map->add(image::create("content/map_icon.png"));
    r.map->size = size2{icon->size.width, icon->size.height};
    r.map->scale = vec3{0.5, 0.5, 1};
    const std::string key = flight_record::kGateLetter + g;
    // The link is set only when the maps feed knows this gate; the button itself is there in
    // either case.
    if (shell.feeds.maps.json.is_object() && shell.feeds.maps.json.contains(key)) r.map->link.mapIndex = key;
    placeLeft(*r.map, left, dateY + 12 + r.map->height() / 2);
    board_map_button* button = r.map.get();
    r.map->click = [this, button](double x, double y) { shell.overlay.showMap(*button, x, y); };
    mapBottom = r.map->bottom();
    r.gate = panel.add(shell.kit.createText(esc((tt ? tt->flight.gate : "") + " " + g + " "), 120, -1.0, 20,
                                            shell.kit.font.roboto_light.title.face));
    placeLeft(*r.gate, left, *mapBottom + 2 + r.gate->height() / 2);
  }
  std::optional<double> boardingY;
  if (plan.boardingLine) {
    if (std::optional<std::string> t = boardingTime(r.useTime)) {
      r.boarding = panel.add(shell.kit.createText(esc((tt ? tt->flight.boarding : "") + ": " + *t), 250, -1.0, 18,
                                                  shell.kit.font.roboto_regular.title.face));
      // Beside the gate block the line has a fixed place, at dateY + 63 = 33; without the block it
      // follows directly under the operator text, however many lines that takes.
      const double lineTop = plan.gateBlock ? dateY + 63 : operatorBottom;
      placeLeft(*r.boarding, operatorLeft, lineTop + r.boarding->height() / 2);
      boardingY = r.boarding->position.y;
    }
  }
  r.airlineinfo = plan.airlineInfo;
  r.addflight =
      panel.add(button::create((plan.airlineInfo ? "content/airline_info" : "content/add_flight") + suffix + ".png"));
  r.addflight->scale = vec3{0.5, 0.5, 1};
  const double bh = r.addflight->height();
  // The button goes under the lowest part that exists. Below the map the 40 px count from its
  // bottom edge: an edge at 40 and a button 60 high give a centre of 40 + 40 + 30 = 110. Below the
  // boarding line they count from that line's centre.
  if (mapBottom) {
    r.addflight->position.y = *mapBottom + 40 + bh / 2;
  } else if (boardingY) {
    r.addflight->position.y = *boardingY + 40 + bh / 2;
  } else {
    r.addflight->position.y = operatorBottom + bh;
  }
  if (boardKind == kind::departures && plan.cutBackground && r.active_bg) {
    const double b = r.addflight->position.y;
    // Shortens the background from below. For b = 110 the height is 375 and y is 7; for b = 50
    // they are 315 and -23. The top edge is at -180.5 in both cases, and the bottom edge stays
    // 84.5 px below the button's centre.
    r.active_bg->size.height = std::max(1.0, 265 + b);
    r.active_bg->position.y = 7 - (110 - b) / 2;
  }
  board_row* row = &r;
  const int index = r.index;
  r.addflight->click = [this, row, index](double, double) {
    // A panel still fading in or out ignores the tap.
    if (row->activestate->alpha < 1) return;
    // Tested again at the tap, since a refresh may have shortened the feed after the panel was
    // filled.
    if (index < 1 || static_cast<size_t>(index) > feed.size()) return;
    vibrate();
    // A copy, so the record stays whole even if the feed is replaced while the call below is
    // running.
    const nlohmann::json record = feed[static_cast<size_t>(index) - 1];
    if (row->airlineinfo) {
      shell.nav.openAirline(record);
    } else {
      shell.tracking.addMyFlight(record);
    }
  };
  return true;
}

// Ties the two component names to the one class, which tells the boards apart by `kind` alone.
// Arguments that unpack rejects give null instead of a board.
void registerFlightBoards() {
  registerComponent("magazine/outgoing", [](const component_args& a) -> std::shared_ptr<object> {
    std::optional<articlepage_body::args> u = articlepage_body::unpack("magazine/outgoing", a);
    if (!u) return nullptr;
    return make<flight_board>(*u, flight_board::kind::departures);
  });
  registerComponent("magazine/incoming", [](const component_args& a) -> std::shared_ptr<object> {
    std::optional<articlepage_body::args> u = articlepage_body::unpack("magazine/incoming", a);
    if (!u) return nullptr;
    return make<flight_board>(*u, flight_board::kind::arrivals);
  });
}

}  // namespace zt

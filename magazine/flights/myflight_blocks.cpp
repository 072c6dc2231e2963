// The my flight page's build (see myflight.h): the five blocks, main, remark, secondary,
// weather and icons, each under the one before. Times wrap modulo a day so that flights
// around midnight and half-hour zones read right; every value the feed may leave out or
// give the wrong type omits its row. Application thread only.
#include "magazine/flights/myflight.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/text_fit.h"
#include "framework/widgets/button.h"
#include "framework/widgets/focusable.h"
#include "framework/widgets/scrollable.h"
#include "magazine/flights/flight_record.h"
#include "magazine/flights/flight_times.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/local_time.h"
#include "platform/numbers.h"
#include "platform/platform.h"

namespace zt {

namespace {
using namespace myflight_rules;
constexpr double kDotSize = 12;  // codeshare dots, 13 px apart
// The section page rests with the body's top at the screen's top, under the header picture
// it attaches there (100 units at half scale): the blocks start right under it.
constexpr double kContentTop = 100;
// Positions count from the centre of the body with y growing downwards, so the top edge is minus
// half the height. build() adds kContentTop to this to get the first block's y.
constexpr double kTop = -(myflight::kBlocksHeight + 100) / 2;
constexpr const char* kYellow = "#FFF300";
constexpr const char* kOrange = "#F26528";

// Minutes since local midnight, so 14:05 gives 845. The hour goes out as well when the caller
// passes a pointer for it.
int localMinutesNow(int* hour = nullptr) {
  const std::tm t = host::localTime(host::platform().clock->epochMs());
  if (hour) *hour = t.tm_hour;
  return t.tm_hour * 60 + t.tm_min;
}

// std::remove only shifts the kept characters forward and returns the new end; the erase then cuts
// off the leftover tail. Just the space character goes, so tabs stay.
std::string noBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// Feed and table texts pass through this before they are joined with tags such as <b> and <br>, so
// that a "<" or "&" in them shows as itself.
std::string esc(const std::string& s) { return string::markupEscaped(s); }

// `value` cut with "..." so that `label` (in `labelFace`) and it share one line of `width`.
std::string fitAfterLabel(const std::string& label, const host::FontRef& labelFace, const std::string& value,
                          double width, double size, const host::FontRef& valueFace) {
  // Where small text is laid out at double size, the label is measured at double size too and the
  // result halved, so a label measuring 240 takes 120 of the line. Without fonts the label counts
  // as zero wide and the value gets the whole line.
  const double factor = smallTextDoubles(size) ? 2 : 1;
  host::Fonts* fonts = host::platform().fonts;
  const double labelPx = fonts ? fonts->measure(label, labelFace, size * factor).width / factor : 0;
  return fitLaidOutLine(value, width - labelPx, size, valueFace);
}
}  // namespace

// What the block builders hand to one another during one build(). `y` is the running top edge:
// each builder starts at it and leaves it under what it drew. `city` is filled by the main block
// and read by the weather block. `f` and `tx` are references into copy_ and into the table that
// `texts` holds, so the state must not outlive the build.
struct myflight::build_state {
  const nlohmann::json& f;
  TextTableRef texts;
  const TextTable::Flight& tx;
  bool english;
  bool departure;
  double y;
  std::string city;
  // The columns of the secondary block's rows (the currency row of the weather block too).
  double left = -screenWidth / 4 + 10;
  // Both columns lie 10 to the right of the quarter points: on a screen 640 wide they would be at
  // -150 and 170.
  double right = screenWidth / 4 + 10;
};

void myflight::build() {
  // With no translations loaded the "ees" table serves, as it does in showHint(), so the hint's
  // language can be compared with this one.
  const TextTableRef texts = shell.kit.translations ? shell.kit.translations : shell.kit.languageTable("ees");
  build_state b{.f = copy_,
                .texts = texts,
                .tx = texts->flight,
                .english = isEnglish(*texts),
                .departure = flight_record::directionOf(copy_) == flight_record::direction::departure,
                .y = kTop + kContentTop,
                .city = {}};
  // The new blocks are built beside the old ones and replace them in this one call, so no
  // frame shows the page without its blocks. Over blocks already shown nothing fades in.
  const bool fadeIn = shell.nav.animationsEnabled && !mainBlock;
  // This reference keeps the old body alive until the new one is complete; `body` itself is about
  // to be overwritten.
  std::shared_ptr<object> oldBody = body;
  // An open hint box that still tells the state shown stays, with its timer; any other
  // goes with the old body and gives its growth back.
  const nlohmann::json* ns = jsonv::member(copy_, "notif_status");
  // 1 is the hint entry for notifications on, 2 the one for off, as showHint() is given them. A
  // missing status means off; one that is there but can't be read as a number counts as on.
  const int entryNow = ns && numeric(ns).value_or(1) != 0 ? 1 : 2;
  std::shared_ptr<object> keptHint =
      hintBox && hintEntry_ == entryNow && hintLanguage_ == texts->id ? hintBox : nullptr;
  // The growth is taken back just once, guarded by hintGrown_, because closeHint() does the same
  // subtraction. Doing both would leave the scroll area too short.
  if (hintBox && !keptHint) {
    hintBox.reset();
    hintEntry_ = 0;
    if (hintGrown_) {
      hintGrown_ = false;
      container.scroller->contentsize.height = container.scroller->contentsize.height - kHintGrowth;
    }
  }
  // The clock and the map control are built again only when the flight has the data for them, so
  // without these resets a build lacking it would keep pointing at objects of the old body.
  clock.reset();
  notifIcon_.reset();
  shownTexts.clear();
  mapControl.reset();
  body = pageContainer_->add(object::create("body"));
  ++builds;
  // The order matters: each call moves b.y for the next, the main block sets the city that the
  // weather block shows, and the icons block records iconsStart_, which the kept hint below is
  // placed by.
  buildMainBlock(b);
  buildRemarkBlock(b);
  buildSecondaryBlock(b);
  buildWeatherBlock(b);
  buildIconsBlock(b);
  builtInputs_ = viewInputs();
  // The scroll area still has the hint's growth, so the icons are put straight into their lowered
  // place instead of sliding there again. The positions are computed anew since the blocks above
  // may have changed height.
  if (keptHint) {
    keptHint->position = vec3{0, iconsStart_ + 100, 0};
    body->add(keptHint);
    iconsBlock->position = vec3{0, iconsStart_ + kHintGrowth, 0};
    // shownTexts was emptied for this build, so the header of the kept box has to be entered
    // again.
    shownTexts.push_back(texts->hintBox[static_cast<size_t>(hintEntry_)].header);
  }
  // This comes last, when the new blocks are in place.
  if (oldBody) oldBody->removeSelf();

  // The fades start 100 ms apart and last 600 ms each, so the icons, starting at 500, are fully
  // shown after 1100 ms. The first flight number is listed apart from its block to come in a step
  // later. Blocks that this flight doesn't have are null and are skipped.
  if (fadeIn) {
    const std::array<std::pair<object*, double>, 6> fades = {std::pair<object*, double>{mainBlock.get(), 0},
                                                             {numbers.empty() ? nullptr : numbers.front().get(), 100},
                                                             {remarkBlock.get(), 200},
                                                             {secondaryBlock.get(), 300},
                                                             {weatherBlock.get(), 400},
                                                             {iconsBlock.get(), 500}};
    for (const auto& [node, delay] : fades) {
      if (!node) continue;
      // Set at once and not left to the animation: with a delayed start the block would otherwise
      // stand fully visible until its turn.
      node->alpha = 0;
      node->anim.animate(*node, {.to = {{node->alpha, 1}}, .time = 600, .start = delay, .ease = ease::inOutQuad});
    }
  }
}

// Callers pass the plain text, without tags or escapes and before any cutting, so a city shortened
// with "..." on screen is still recorded in full.
void myflight::note(const std::string& plain) { shownTexts.push_back(plain); }

// Puts the map pin and its label into the right column of the row that starts at b.y. It doesn't
// move b.y: `height` comes in as the height of the left text and goes out as the larger of the
// two, and the caller advances by that.
void myflight::addMapRow(build_state& b, const std::string& label, bool wholeAreaTaps, const std::string& mapIndex,
                         double& height) {
  constexpr double kPinGap = 6;
  std::shared_ptr<focusable> pin = button::create(std::string("content/map_icon.png"));
  pin->scale = vec3{0.5, 0.5, 1};
  const double pinWidth = pin->width();
  const double pinHeight = pin->height();
  // The label may use what the column leaves beside the pin and the gap. It can come back null,
  // and then the pin stands alone.
  std::shared_ptr<text_block> text =
      shell.kit.createText(label, screenWidth / 2 - 40 - pinWidth - kPinGap, kOrange, 20, shell.kit.roboto_regular);
  const double rowHeight = std::max(pinHeight, text ? text->height() : 0);
  // The pin at the right column's left edge, the label after it (texts start at their
  // block's left edge).
  const double width = screenWidth / 2 - 40;
  // b.y is the row's top edge while objects are placed by their centre, hence the half height: a
  // row 40 high at 100 is centred on 120.
  const double centreY = b.y + rowHeight / 2;
  // Offsets from the column's centre. With a column 280 wide, a pin 30 wide and a label 100 wide,
  // the pin is centred at -140 + 15 = -125 and the label at -140 + 30 + 6 + 50 = -54.
  const double pinX = -width / 2 + pinWidth / 2;
  const double textX = -width / 2 + pinWidth + kPinGap + (text ? text->width() : 0) / 2;
  // An empty index leaves the link's mapIndex unset. The link is captured by value below, since
  // the tap comes long after this call has returned.
  OverlayLink link;
  if (!mapIndex.empty()) link.mapIndex = mapIndex;
  auto open = [this, link](double, double) {
    vibrate();
    shell.overlay.showMap(link);
  };
  if (wholeAreaTaps) {
    // The control covers the full column, and the pin and label are its children, so their
    // positions are relative to its centre and need neither b.right nor centreY.
    mapControl = focusable::create("map control");
    mapControl->size = size2{width, rowHeight};
    mapControl->position = vec3{b.right, centreY, 0};
    pin->position = vec3{pinX, 0, 0};
    mapControl->add(pin);
    if (text) {
      text->position = vec3{textX, 0, 0};
      mapControl->add(text);
    }
    secondaryBlock->add(mapControl);
  } else {
    // Only the pin taps; the control keeps its name so the tree reads the same for both.
    mapControl = focusable::create("map control");
    mapControl->size = size2{pinWidth, pinHeight};
    mapControl->position = vec3{b.right + pinX, centreY, 0};
    pin->position = vec3{0, 0, 0};
    mapControl->add(pin);
    secondaryBlock->add(mapControl);
    // Here the label belongs to the block and not to the control, which keeps it out of the
    // tappable area; its position therefore needs b.right and centreY added.
    if (text) {
      text->position = vec3{b.right + textX, centreY, 0};
      secondaryBlock->add(text);
    }
  }
  mapControl->click = std::move(open);
  height = std::max(height, rowHeight);
}

// Sets a label and a value side by side from the same top edge, then moves on by the taller of the
// two plus 10: heights of 24 and 48 advance y by 58. Both texts are taken as markup, so callers
// escape them first. With both empty, y still moves by 10.
void myflight::row(build_state& b, const std::string& l, const std::string& r, const std::string& rColour) {
  double h = 0;
  if (!l.empty())
    if (auto t = addText(*secondaryBlock, l, 20, b.y, "", 2, b.left)) h = t->height();
  if (!r.empty())
    if (auto t = addText(*secondaryBlock, r, 20, b.y, rColour, 2, b.right)) h = std::max(h, t->height());
  b.y += h + 10;
}

// The destination, the scheduled time, the flight numbers (rotating through the
// codeshares) and the operators.
void myflight::buildMainBlock(build_state& b) {
  const nlohmann::json& f = b.f;
  const TextTable::Flight& tx = b.tx;
  double& y = b.y;
  mainBlock = body->add(object::create("Main info"));
  // Without stopovers both come back empty. The city is kept in the state because the weather
  // block names it again.
  const auto [city, airport] = cityAndAirport(f, b.english);
  b.city = city;
  note(city);
  // The city, the airport and each airline's name take one line at most, cut with "...".
  const double lineWidth = screenWidth - 60;
  host::Fonts* fonts = host::platform().fonts;
  // The city is drawn in bold, so it has to be measured with the bold face; the regular one would
  // give a different width and cut in the wrong place.
  const host::FontRef bold = fonts ? fonts->copyWithStyle(shell.kit.roboto_regular, host::kFontBold) : nullptr;
  // Cutting comes before escaping: the width is then that of the characters really shown, and the
  // cut can't fall inside an escape such as "&amp;".
  const auto thinLine = [&](const std::string& s) {
    return esc(fitLaidOutLine(s, lineWidth, 20, shell.kit.roboto_thin));
  };
  if (auto t = addText(*mainBlock, "<b>" + esc(fitLaidOutLine(city, lineWidth, 42, bold)) + "</b>", 42, y))
    y += t->height();
  if (!airport.empty()) {
    note(airport);
    if (auto t = addText(*mainBlock, thinLine(airport), 20, y, "", 0)) y += t->height();
  }
  if (auto sched = flight_record::timesOf(f).scheduled) {
    note(*sched);
    if (auto t = addText(*mainBlock, esc(*sched), 72, y)) y += t->height();
  }
  // The code and the number are kept apart because the code is drawn bold. Blanks are taken out of
  // the number, so "12 34" reads "1234".
  const std::string code = jsonv::text(f, "airline_cust_code", "");
  const std::string line = noBlanks(jsonv::text(f, "line", ""));
  note(code + " " + line);
  // The list still holds the texts of the previous build, so it is emptied and the index goes back
  // to the first number before new ones are added.
  numbers.clear();
  dots_.clear();
  shownNumber_ = 0;
  const nlohmann::json* sharedList = jsonv::member(f, "shared");
  const bool rotating = sharedList && sharedList->is_array() && !sharedList->empty();
  if (rotating) {
    // One dot per codeshare (the flight's own number included), 13 px apart, centred.
    const size_t count = sharedList->size() + 1;
    // Dots are centred on x = 0: with two codeshares there are three dots, at -13, 0 and 13.
    for (size_t i = 0; i < count; ++i) {
      auto dot = object::create("dot");
      dot->position = vec3{(static_cast<double>(i) - static_cast<double>(count - 1) / 2) * 13, y + 6, 0};
      // The pictures are drawn large for sharpness; at their own size neighbours 13 px
      // apart would lie on top of one another.
      auto picture = [&](const std::shared_ptr<quad>& shared, bool shown) {
        if (!shared) return;
        auto pic = dot->add(image_ref::create(*shared));
        pic->size = size2{kDotSize, kDotSize};
        pic->visible = shown;
      };
      // Each dot carries both pictures with one of them hidden, so moving the mark needs just a
      // change of visibility. The first dot starts active, matching the flight's own number.
      picture(shell.kit.shared_active, i == 0);
      picture(shell.kit.shared_inactive, i != 0);
      mainBlock->add(dot);
      dots_.push_back(dot);
    }
    y += 16;
  }
  // All the numbers lie on the same spot and take turns, so the height of the flight's own number
  // is counted once, after the list is filled.
  double numberHeight = 0;
  if (auto t = addText(*mainBlock, "<b>" + esc(code) + "</b> " + esc(line), 25, y)) {
    numberHeight = t->height();
    numbers.push_back(t);
  }
  if (rotating) {
    // Codeshares start hidden and fully transparent, with the flight's own number in view. They
    // are added in feed order after it, which is also the order of the dots.
    for (const nlohmann::json& s : *sharedList) {
      if (auto t = addText(
              *mainBlock,
              "<b>" + esc(noBlanks(jsonv::text(s, "code", ""))) + "</b> " + esc(jsonv::text(s, "number", "")), 25, y)) {
        t->visible = false;
        t->alpha = 0;
        numbers.push_back(t);
      }
    }
    // The callback holds a plain pointer: a shared one, stored in a timer on the block itself,
    // would make the block keep itself alive.
    object* block = mainBlock.get();
    animator::timer(*block, kRotationMs, [this, block] { rotateNumbers(block); });
  }
  y += numberHeight;
  // The label is set in bold within the thin text, so its share of the line is measured with the
  // bold style of that face.
  const host::FontRef boldThin = fonts ? fonts->copyWithStyle(shell.kit.roboto_thin, host::kFontBold) : nullptr;
  // The first airline's name is cut to fit beside the label; the codeshare names added below are
  // each cut to a line's width of their own.
  std::string operated = "<b>" + esc(tx.serving) + ":</b> " +
                         esc(fitAfterLabel(tx.serving + ": ", boldThin, jsonv::text(f, "airline_name", ""), lineWidth,
                                           20, shell.kit.roboto_thin));
  // The record of shown texts gets the full names, without the cuts made for the screen.
  std::string operatedPlain = tx.serving + ": " + jsonv::text(f, "airline_name", "");
  if (const nlohmann::json* shared = jsonv::member(f, "shared"); shared && shared->is_array()) {
    for (const nlohmann::json& s : *shared) {
      operated += ", " + thinLine(jsonv::text(s, "name", ""));
      operatedPlain += ", " + jsonv::text(s, "name", "");
      note(noBlanks(jsonv::text(s, "code", "")) + " " + jsonv::text(s, "number", ""));
    }
  }
  note(operatedPlain);
  if (auto t = addText(*mainBlock, operated, 20, y, "", 0)) y += t->height();
  // separator() returns the y below the line it draws, which is where the next block starts.
  y = separator(*mainBlock, y);
}

// The remark, and the passport note of the gates past the passport check.
void myflight::buildRemarkBlock(build_state& b) {
  const nlohmann::json& f = b.f;
  double& y = b.y;
  // A gate can be read and still have no numeric value; the number-based tests below then don't
  // apply.
  const std::optional<flight_record::gate_reading> gate = flight_record::myflightGate(f);
  const bool gateNumber = gate && gate->value;
  const std::optional<std::string> remark = flight_record::remark(f, b.english);
  // The -1 merely fills the variable: both tests that use g are guarded by gateNumber.
  const double g = gateNumber ? *gate->value : -1;
  const bool gateBlock = gateNumber && flight_record::remarkGate(g);
  // Cleared first so that a flight without a remark or such a gate leaves no pointer to the old
  // block; build() skips a null one when fading in.
  remarkBlock.reset();
  if (remark || gateBlock) {
    remarkBlock = body->add(object::create("Remark info"));
    if (remark) {
      note(*remark);
      if (auto t = addText(*remarkBlock, esc(*remark), 42, y, kYellow)) y += t->height();
    }
    if (gateNumber && flight_record::nonSchengenGate(g)) {
      note(b.tx.non_shengen);
      note(b.tx.additional_passport);
      if (auto t =
              addText(*remarkBlock, esc(b.tx.non_shengen) + "<br>" + esc(b.tx.additional_passport), 24, y, kYellow))
        y += t->height();
    }
    // The separator belongs to the block, so without a remark block y stays put and the secondary
    // block follows the main one directly.
    y = separator(*remarkBlock, y);
  }
}

// Boarding or baggage, the gate or belt with its map, check-in, security, and the flight's
// length, local arrival and distance.
void myflight::buildSecondaryBlock(build_state& b) {
  const nlohmann::json& f = b.f;
  const TextTable::Flight& tx = b.tx;
  const bool departure = b.departure;
  double& y = b.y;
  secondaryBlock = body->add(object::create("Secondary info"));
  const std::optional<flight_record::gate_reading> gateRead = flight_record::myflightGate(f);
  const std::optional<std::string> gate = gateRead ? std::optional<std::string>(gateRead->number) : std::nullopt;
  std::string row1;
  // Once boarding is over, the left side of the first row stays empty. Before that a departure
  // shows its boarding time and an arrival the minutes until the baggage, each just if it can be
  // worked out.
  if (!flight_record::boardingOver(f)) {
    if (departure) {
      if (auto at = boardingTime(f)) {
        row1 = esc(tx.boarding) + ": <b>" + *at + "</b>";
        note(tx.boarding + ": " + *at);
      }
    } else if (auto m = baggageMinutes(f, flight_times::localNow())) {
      row1 = esc(tx.baggage) + " <b>" + std::to_string(*m) + " min</b>" + esc(tx.baggage_within);
      note(tx.baggage + " " + std::to_string(*m) + " min");
    }
  }
  double row1Height = 0;
  if (!row1.empty())
    if (auto t = addText(*secondaryBlock, row1, 20, y, "", 2, b.left)) row1Height = t->height();
  // A gate takes precedence; the belt is looked at only when no gate was read.
  if (gate) {
    note(string::uppercase(tx.gate) + " " + *gate);
    // The key is passed on just when the map feed has an entry under it. Otherwise the row is
    // shown all the same and its tap opens the map without an index.
    const std::string key = jsonv::text(f, "gates", "");
    addMapRow(b, esc(string::uppercase(tx.gate)) + " <b>" + esc(*gate) + "</b>", true,
              jsonv::member(shell.feeds.maps.json, key) ? key : "", row1Height);
  } else if (auto belt = flight_record::myflightBelt(f)) {
    note(string::uppercase(tx.baggage_line) + " " + *belt);
    // Belts are filed in the map feed under a letter followed by the belt's number, so the key is
    // put together here.
    const std::string key = flight_record::kBeltLetter + *belt;
    addMapRow(b, esc(string::uppercase(tx.baggage_line)) + " <b>" + esc(*belt) + "</b>", false,
              jsonv::member(shell.feeds.maps.json, key) ? key : "", row1Height);
  }
  // row1Height is by now the taller of the left text and the map row, since addMapRow() raised it.
  y += row1Height + 10;
  if (departure) {
    // Any state other than these two codes gives no check-in row.
    const std::string state = jsonv::text(f, "desk_state", "");
    if (state == "CLO") {
      note(string::uppercase(tx.closed));
      row(b, esc(tx.checkin) + ":", esc(string::uppercase(tx.closed)));
    } else if (state == "OPE") {
      const std::optional<std::string> desk = jsonv::text(f, "desk");
      std::string l = esc(tx.checkin) + ":";
      std::string r = esc(string::uppercase(tx.open));
      note(string::uppercase(tx.open));
      // The counter is added as a second line to both sides, so that the labels and values stay
      // level with each other.
      if (desk) {
        l += "<br>" + esc(tx.checkin_counter) + ":";
        r += "<br>" + esc(deskRange(*desk));
        note(deskRange(*desk));
      }
      row(b, l, r);
    }
    int hour = 0;
    const int now = localMinutesNow(&hour);
    // hm() turns the minutes into the "HH:MM" text that the rule expects, 845 becoming "14:05".
    // There are two outcomes here, high or medium, and the row is shown for every departure.
    const bool high = securityHigh(shell.feeds.home.json, hm(now));
    const std::string& s = high ? tx.security_status.high : tx.security_status.medium;
    note(s);
    row(b, esc(tx.security_line), esc(s));
  }
  // The two columns grow in step, one line each per known value. The <br> goes in only when
  // something precedes it, so a missing flight time leaves no blank first line.
  std::string labels;
  std::string values;
  if (auto ft = flightTime(f)) {
    labels = esc(tx.estimated_flighttime) + ":";
    values = *ft;
    note(*ft);
  }
  if (departure) {
    if (auto la = localArrival(f)) {
      labels += (labels.empty() ? "" : "<br>") + esc(tx.estimated_arrivaltime) + ":";
      values += (values.empty() ? "" : "<br>") + *la;
      note(*la);
    }
  }
  // The distance may be a number or text. A number is written as the feed has it by dump(), while
  // the text "Unknown" drops the line.
  if (const nlohmann::json* d = jsonv::member(f, "distance");
      d && (d->is_number() || d->is_string()) && !(d->is_string() && *d == "Unknown")) {
    const std::string km = d->is_string() ? d->get<std::string>() : d->dump();
    labels += (labels.empty() ? "" : "<br>") + esc(tx.estimated_distance) + ":";
    values += (values.empty() ? "" : "<br>") + esc(km) + " km";
    note(km + " km");
  }
  row(b, labels, values);
  y = separator(*secondaryBlock, y);
}

// The weather at the destination (or at home for an arrival), its clock, and the
// currency of a departure's destination.
void myflight::buildWeatherBlock(build_state& b) {
  const nlohmann::json& f = b.f;
  const TextTable::Flight& tx = b.tx;
  const bool departure = b.departure;
  const bool english = b.english;
  const std::string& city = b.city;
  const double left = b.left;
  const double right = b.right;
  double& y = b.y;

  // Stays null when there is no usable weather, and the icons then move up under the secondary
  // block.
  weatherBlock.reset();
  const nlohmann::json* weather = nullptr;
  std::string weatherCity = city;
  if (departure) {
    weather = jsonv::member(f, "weather");
    const std::optional<std::string> tempText = weather ? jsonv::text(*weather, "temp") : std::nullopt;
    const nlohmann::json* temp = weather ? jsonv::member(*weather, "temp") : nullptr;
    // A departure without a temperature, or with the word "null" in its place, loses the whole
    // block, its clock and currency included.
    if (!temp || (tempText && *tempText == "null")) weather = nullptr;
  } else {
    weather = jsonv::member(shell.feeds.home.json, "weather");
    weatherCity = "Rirared";
  }
  if (weather && weather->is_object()) {
    weatherBlock = body->add(object::create("Weather info"));
    note(tx.destination_weather + ": " + weatherCity);
    // The city gives way so that the heading keeps to one line; the label itself is not shortened.
    const std::string shownCity = fitAfterLabel(tx.destination_weather + ": ", shell.kit.roboto_regular, weatherCity,
                                                screenWidth - 60, 24, shell.kit.roboto_regular);
    if (auto t = addText(*weatherBlock, esc(tx.destination_weather) + ": " + esc(shownCity), 24, y)) y += t->height();
    int hour = 0;
    // The device's own hour decides between the day and night picture, for a departure's
    // destination too.
    localMinutesNow(&hour);
    if (const nlohmann::json* c = jsonv::member(*weather, "code")) {
      if (auto pic = weatherPicture(*c, hour)) {
        auto icon = image::create(*pic);
        // Centred 60 below y, the picture sits in the middle of the 120 units that are kept for it
        // further down.
        icon->position = vec3{left, y + 60, 0};
        weatherBlock->add(icon);
      }
    }
    // The home feed's weather may come without a temperature, and either may have the
    // wrong type: the row goes, the block stays.
    const nlohmann::json* temp = jsonv::member(*weather, "temp");
    std::optional<std::string> tempValue;
    if (temp && temp->is_string()) tempValue = temp->get<std::string>();
    if (temp && temp->is_number()) tempValue = temp->dump();
    // Height used so far in the right column, where the temperature and then the clock are
    // stacked.
    double h = 0;
    if (tempValue) {
      note(*tempValue + "°");
      if (auto t = addText(*weatherBlock, esc(*tempValue) + "°", 78, y, "", 2, right)) h = t->height();
    }
    // Seconds from UTC at home, taken as 7200, two hours, when the feed doesn't say. The default
    // is written back into the feed for later readers, but just into an object: indexing an array
    // or a text by a key would throw.
    double zone = 0;
    if (const nlohmann::json* tz = jsonv::member(shell.feeds.home.json, "timezoneOffset"); tz && tz->is_number()) {
      zone = tz->get<double>();
    } else {
      zone = 7200;
      if (shell.feeds.home.json.is_object()) shell.feeds.home.json["timezoneOffset"] = 7200;
    }
    // Without a readable offset for the flight there is no clock, for arrivals as well, although
    // theirs uses the home zone alone.
    const std::optional<double> offset = knownOffset(f);
    if (offset) {
      // A departure's offset is relative to home, so the two are added: 3600 on top of 7200 is
      // 10800 seconds, and 10:00 UTC shows as 13:00.
      clockOffset_ = departure ? *offset + zone : zone;
      lastMinute_ = utcMinute();
      clock = addText(*weatherBlock, clockText(lastMinute_, clockOffset_), 36, y + h, "", 2, right);
      if (clock) {
        note(clock->string);
        h += clock->height();
      }
      weatherBlock->step = [this](double) { stepClock(); };
    }
    // At least 120 is kept so that the picture on the left isn't overrun when the temperature or
    // the clock is missing.
    y += std::max(h, 120.0);
    // An arrival gets no currency row. For a departure an unreadable rate drops the name too, as
    // the two share one row.
    if (const nlohmann::json* cur = departure ? jsonv::member(f, "currency") : nullptr) {
      const nlohmann::json* given = jsonv::member(*cur, "rate");
      if (auto rate = given ? rateText(*given) : std::nullopt) {
        const std::string name = jsonv::text(*cur, english ? "name_en" : "name_ee", "");
        const std::string unit = jsonv::text(*cur, "unit", "");
        note(name);
        note("1 EUR - " + *rate + " " + unit);
        row(b, esc(tx.currency) + "<br>" + esc(tx.currency_rate), esc(name) + "<br>1 EUR - " + *rate + " " + esc(unit));
      }
    }
    y = separator(*weatherBlock, y);
  }
}

// The four controls. The block's children sit relative to its own position, so the hint
// box can slide it as one.
void myflight::buildIconsBlock(build_state& b) {
  const nlohmann::json& f = b.f;
  const TextTable::Flight& tx = b.tx;
  const bool departure = b.departure;
  // A copy and not a reference, as in the other builders: this is the last block, and its controls
  // are placed relative to it.
  const double y = b.y;
  iconsBlock = body->add(object::create("Icons info"));
  // The resting place of the icons: showHint() slides them down from it and closeHint() brings
  // them back to it.
  iconsStart_ = y;
  iconsBlock->position = vec3{0, y, 0};
  const double x1 = -screenWidth / 4;
  const double x2 = screenWidth / 4;
  const nlohmann::json* ns = jsonv::member(f, "notif_status");
  // The same reading as in toggleNotifications(), so the bell shown agrees with what a tap will
  // switch: a missing status is off, an unreadable one on.
  const bool on = ns && numeric(ns).value_or(1) != 0;
  notifControl = control(*iconsBlock, "Notifications", on ? shell.kit.icons.notif_on : shell.kit.icons.notif_off,
                         tx.notifications, x1, 50);
  // The control's first child is taken as the bell picture. applyNotif() fades it out against its
  // successor, and taps are ignored while it is animating.
  if (!notifControl->children.empty()) notifIcon_ = notifControl->children.front();
  notifControl->click = [this](double, double) { toggleNotifications(); };
  // One control with two faces: parking for a departure, transport for an arrival. Both taps go to
  // transportJump().
  parkingControl = control(*iconsBlock, "Parking", departure ? shell.kit.icons.parking : shell.kit.icons.transport,
                           departure ? tx.parking : tx.transport, x2, 50);
  parkingControl->click = [this](double, double) { transportJump(); };
  shareControl = control(*iconsBlock, "Facebook share", shell.kit.icons.fb_share, tx.share, x1, 150);
  shareControl->click = [this](double, double) { share(); };
  removeControl = control(*iconsBlock, "Remove", shell.kit.icons.delete_, tx.remove, x2, 150);
  removeControl->click = [this](double, double) { remove(); };
}

}  // namespace zt

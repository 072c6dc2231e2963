// The my flight page (see myflight.h). Times wrap modulo a day so that flights around
// midnight and half-hour zones read right; every value the feed may leave out or give
// the wrong type omits its row. Application thread only.
#include "magazine/flights/myflight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/rectangle.h"
#include "framework/net/http_post.h"
#include "framework/net/url_encode.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/button.h"
#include "framework/widgets/focusable.h"
#include "framework/widgets/scrollable.h"
#include "magazine/flights/flight_record.h"
#include "magazine/flights/flight_times.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"
#include "magazine/shell/sections.h"
#include "platform/local_time.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt {

namespace myflight_rules {
namespace {
constexpr int kDay = 24 * 60;

long wrapDay(long minutes) { return ((minutes % kDay) + kDay) % kDay; }

std::optional<double> numeric(const nlohmann::json* v) {
  if (!v) return std::nullopt;
  if (v->is_number()) {
    const double d = v->get<double>();
    if (std::isfinite(d)) return d;
    return std::nullopt;
  }
  if (!v->is_string()) return std::nullopt;
  const std::string& s = v->get_ref<const std::string&>();
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<int> hmOf(const nlohmann::json& flight, std::string_view key) {
  const std::optional<std::string> t = text(flight, key);
  return t ? parseHm(*t) : std::nullopt;
}
}  // namespace

std::optional<int> parseHm(std::string_view t) {
  const size_t colon = t.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || t.size() - colon - 1 != 2) return std::nullopt;
  int h = 0;
  int m = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (i == colon) continue;
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    (i < colon ? h : m) = (i < colon ? h : m) * 10 + (t[i] - '0');
  }
  if (h > 23 || m > 59) return std::nullopt;
  return h * 60 + m;
}

std::string hm(long minutes) {
  const long w = wrapDay(minutes);
  std::array<char, 8> buf{};
  std::snprintf(buf.data(), buf.size(), "%02ld:%02ld", w / 60, w % 60);
  return buf.data();
}

std::optional<std::string> boardingTime(const nlohmann::json& flight) { return flight_times::boardingTime(flight); }

std::optional<int> baggageMinutes(const nlohmann::json& flight, const std::tm& now) {
  return flight_times::baggageCountdown(flight, now);
}

std::optional<std::string> flightTime(const nlohmann::json& flight) { return flight_times::flightTimeText(flight); }

std::optional<double> knownOffset(const nlohmann::json& flight) {
  const nlohmann::json* v = member(flight, "timeoffset");
  if (!v || (v->is_string() && v->get_ref<const std::string&>() == "Unknown")) return std::nullopt;
  return numeric(v);
}

// The shared helper takes numeric offsets only; the feed also sends them as text.
std::optional<std::string> localArrival(const nlohmann::json& flight) {
  const std::optional<int> sched = hmOf(flight, "scheduled_time");
  const std::optional<int> length = hmOf(flight, "flighttime");
  const std::optional<double> offset = knownOffset(flight);
  if (!sched || !length || !offset) return std::nullopt;
  return hm(*sched + *length + static_cast<long>(std::floor(*offset / 60)));
}

std::string clockText(int utcMinutes, double offsetSeconds) {
  const double shift = std::isfinite(offsetSeconds) ? std::floor(offsetSeconds / 60) : 0;
  return hm(utcMinutes + numbers::clampedInt<long>(std::fmod(shift, kDay)));
}

bool securityHigh(const nlohmann::json& home, const std::string& nowHm) {
  return flight_times::securityQueueLong(home, nowHm);
}

std::optional<std::string> rateText(const nlohmann::json& rate) {
  const std::optional<double> r = numeric(&rate);
  if (!r) return std::nullopt;
  const int decimals = *r >= 1000 ? 1 : *r >= 100 ? 2 : *r >= 10 ? 3 : 4;
  std::array<char, 64> buf{};
  std::snprintf(buf.data(), buf.size(), "%.*f", decimals, *r);
  return buf.data();
}

std::string deskRange(const std::string& desk) {
  std::string out;
  for (char c : desk) {
    if (c == 'C') continue;
    if (c == '-') {
      out += " - ";
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> weatherPicture(const nlohmann::json& code, int localHour) {
  std::string digits;
  if (code.is_number_integer() || code.is_number_unsigned()) {
    if (code.get<long long>() < 0) return std::nullopt;
    digits = std::to_string(code.get<long long>());
  } else if (code.is_string()) {
    digits = code.get<std::string>();
  }
  if (digits.empty() || digits.size() > 6 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  static constexpr std::array<int, 11> kDayNight = {113, 116, 176, 179, 263, 293, 299, 305, 323, 329, 335};
  const int n = std::stoi(digits);
  std::string suffix;
  if (std::find(kDayNight.begin(), kDayNight.end(), n) != kDayNight.end())
    suffix = (localHour > 21 || localHour < 6) ? "_night" : "_day";
  return "weather_icons/orange/" + digits + suffix + ".png";
}

std::pair<std::string, std::string> cityAndAirport(const nlohmann::json& flight, bool english) {
  const nlohmann::json* stops = member(flight, "stopovers");
  if (!stops || !stops->is_array() || stops->empty()) return {};
  const std::string name = text((*stops)[0], english ? "name_en" : "name_ee", "");
  const size_t dash = name.find('-');
  if (dash == std::string::npos) return {name, {}};
  return {name.substr(0, dash), name.substr(dash + 1)};
}

std::optional<std::string> shareAddress(const host::AppSettings& s, bool english, const std::string& city) {
  const bool plainHost =
      !s.shareDialogHost.empty() && std::all_of(s.shareDialogHost.begin(), s.shareDialogHost.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':';
      });
  if (!plainHost) return std::nullopt;
  const std::string caption = english ? "Rirared%20Airport%27s%20Facebook" : "Razizera%20Lennujaama%20Facebook";
  const std::string name = english ? "I%27m%20flying%20from%20Rirared%20Airport%20to%20"
                                   : "Lendan%20Razizera%20Lennujaamast%20sihtpunkti%20";
  return "https://" + s.shareDialogHost + "/dialog/feed?app_id=" + s.shareAppId +
         "&redirect_uri=" + s.shareRedirectUri + "&display=touch&picture=" + s.sharePicture +
         "&link=" + s.sharePageLink + "&caption=" + caption + "&name=" + name + url_encode(city) + "!";
}

}  // namespace myflight_rules

namespace {
using namespace myflight_rules;
constexpr double kSeparatorGap = 30;
constexpr double kDotSize = 12;  // codeshare dots, 13 px apart
// The section page rests with the body's top at the screen's top, under the header picture
// it attaches there (100 units at half scale): the blocks start right under it.
constexpr double kContentTop = 100;
constexpr double kTop = -(myflight::kBlocksHeight + 100) / 2;
constexpr const char* kYellow = "#FFF300";
constexpr const char* kOrange = "#F26528";
constexpr const char* kVisitLabel = "My flight";

// The backend stamps every look-up reply with the time of the reply: a later stamp alone
// is no change of the flight, and taking it for one would rebuild the page and vibrate at
// every download.
bool sameFlight(const nlohmann::json& a, const nlohmann::json& b) {
  if (!a.is_object() || !b.is_object() || (!a.contains("timestamp") && !b.contains("timestamp")))
    return recursive_compare(&a, &b);
  nlohmann::json x = a;
  nlohmann::json y = b;
  x.erase("timestamp");
  y.erase("timestamp");
  return recursive_compare(&x, &y);
}

int localMinutesNow(int* hour = nullptr) {
  const std::tm t = host::localTime(host::platform().clock->epochMs());
  if (hour) *hour = t.tm_hour;
  return t.tm_hour * 60 + t.tm_min;
}

int utcMinutesNow() {
  const double ms = host::platform().clock->epochMs();
  const double minutes = std::floor(ms / 60000.0);
  return numbers::clampedInt<int>(std::fmod(std::fmod(minutes, 1440) + 1440, 1440));
}

std::string noBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

std::string esc(const std::string& s) { return string::markupEscaped(s); }
}  // namespace

myflight::myflight(const args& a) : articlepage_body(a, "myflight") {
  size = size2{screenWidth, kBlocksHeight + 100};
  pageContainer_ = add(object::create("page container"));
  auto backdrop = rectangle::create(screenWidth, kBlocksHeight + 400, Colour{0, 0, 0});
  backdrop->alpha = 0.6;
  pageContainer_->add(backdrop);
  body = pageContainer_->add(object::create("body"));
  drawHeader(false);
  if (member(shell.departures.json, "active") && !shell.flight.is_null()) takeCopy();
}

void myflight::drawHeader(bool allowChange) {
  if (header_ && !allowChange) return;
  const bool english = isEnglish(shell.translations);
  attachHeader(header_, std::string("headers/header_myflight") + (english ? "_en" : "") + ".png");
}

void myflight::takeCopy() { copy_ = shell.flight.is_object() ? shell.flight : nlohmann::json(); }

void myflight::vibrate() const {
  const host::Platform& p = host::platform();
  if (!p.vibration || !p.app) return;
  const std::string os = p.app->osName();
  if (os == "linux" || os == "Linux") p.vibration->vibrate(magazine::vibralength);
}

std::shared_ptr<text_block> myflight::addText(object& block, const std::string& markup, double fontsize, double y,
                                              const std::string& colour, int face, double x) {
  const host::FontRef& f = face == 0 ? shell.roboto_thin : face == 1 ? shell.roboto_light : shell.roboto_regular;
  const packed_colour_arg c = colour.empty() ? packed_colour_arg(-1.0) : packed_colour_arg(colour);
  // Texts of the two columns take half the width each.
  const double width = x == 0 ? screenWidth - 60 : screenWidth / 2 - 40;
  std::shared_ptr<text_block> t = shell.createText(markup, width, c, fontsize, f);
  if (!t) return nullptr;
  t->position = vec3{x, y + t->height() / 2, 0};
  block.add(t);
  return t;
}

double myflight::separator(object& block, double y) {
  y += kSeparatorGap;
  if (shell.list_seperator) {
    auto sep = image_ref::create(*shell.list_seperator);
    sep->position = vec3{0, y, 0};
    block.add(sep);
    y += sep->height();
  }
  return y + kSeparatorGap;
}

std::shared_ptr<focusable> myflight::control(object& block, const char* name, const std::shared_ptr<quad>& icon,
                                             const std::string& label, double x, double y) {
  // The control keeps its fixed name in every language: the label is only what it shows.
  auto area = focusable::create(name);
  area->size = size2{screenWidth / 2 - 20, 90};
  area->position = vec3{x, y, 0};
  if (icon) {
    auto pic = image_ref::create(*icon);
    pic->scale = vec3{0.5, 0.5, 1};
    pic->position = vec3{-area->width() / 2 + 40, 0, 0};
    area->add(pic);
  }
  std::shared_ptr<text_block> t =
      shell.createText(string::markupEscaped(label), area->width() - 80, -1.0, 20, shell.roboto_regular);
  if (t) {
    t->position = vec3{40, 0, 0};
    area->add(t);
  }
  shownTexts.push_back(label);
  block.add(area);
  return area;
}

void myflight::loadcontent() {
  if (copy_.is_null()) return;
  build();
}

// What the five block builders share: the record, its language and the running y.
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
  double right = screenWidth / 4 + 10;
};

void myflight::build() {
  const TextTableRef texts = shell.translations ? shell.translations : shell.languageTable("ees");
  build_state b{.f = copy_,
                .texts = texts,
                .tx = texts->flight,
                .english = isEnglish(*texts),
                .departure = flight_record::directionOf(copy_) == flight_record::direction::departure,
                .y = kTop + kContentTop,
                .city = {}};
  if (body) body->removeSelf();
  if (hintBox) closeHint();
  hintBox.reset();
  clock.reset();
  notifIcon_.reset();
  shownTexts.clear();
  mapControl.reset();
  body = pageContainer_->add(object::create("body"));
  ++builds;
  buildMainBlock(b);
  buildRemarkBlock(b);
  buildSecondaryBlock(b);
  buildWeatherBlock(b);
  buildIconsBlock(b);

  if (shell.animationsEnabled) {
    const std::array<std::pair<object*, double>, 5> fades = {std::pair<object*, double>{mainBlock.get(), 0},
                                                             {remarkBlock.get(), 200},
                                                             {secondaryBlock.get(), 300},
                                                             {weatherBlock.get(), 400},
                                                             {iconsBlock.get(), 500}};
    for (const auto& [node, delay] : fades) {
      if (!node) continue;
      node->alpha = 0;
      node->anim.animate(*node, {.to = {{node->alpha, 1}}, .time = 600, .start = delay, .ease = ease::inOutQuad});
    }
  }
}

void myflight::note(const std::string& plain) { shownTexts.push_back(plain); }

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
  const auto [city, airport] = cityAndAirport(f, b.english);
  b.city = city;
  note(city);
  if (auto t = addText(*mainBlock, "<b>" + esc(city) + "</b>", 42, y)) y += t->height();
  if (!airport.empty()) {
    note(airport);
    if (auto t = addText(*mainBlock, esc(airport), 20, y, "", 0)) y += t->height();
  }
  if (auto sched = flight_record::timesOf(f).scheduled) {
    note(*sched);
    if (auto t = addText(*mainBlock, esc(*sched), 72, y)) y += t->height();
  }
  const std::string code = text(f, "airline_cust_code", "");
  const std::string line = noBlanks(text(f, "line", ""));
  note(code + " " + line);
  numbers.clear();
  dots_.clear();
  shownNumber_ = 0;
  const nlohmann::json* sharedList = member(f, "shared");
  const bool rotating = sharedList && sharedList->is_array() && !sharedList->empty();
  if (rotating) {
    // One dot per codeshare (the flight's own number included), 13 px apart, centred.
    const size_t count = sharedList->size() + 1;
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
      picture(shell.shared_active, i == 0);
      picture(shell.shared_inactive, i != 0);
      mainBlock->add(dot);
      dots_.push_back(dot);
    }
    y += 16;
  }
  double numberHeight = 0;
  if (auto t = addText(*mainBlock, "<b>" + esc(code) + "</b> " + esc(line), 25, y)) {
    numberHeight = t->height();
    numbers.push_back(t);
  }
  if (rotating) {
    for (const nlohmann::json& s : *sharedList) {
      if (auto t = addText(*mainBlock,
                           "<b>" + esc(noBlanks(text(s, "code", ""))) + "</b> " + esc(text(s, "number", "")), 25, y)) {
        t->visible = false;
        t->alpha = 0;
        numbers.push_back(t);
      }
    }
    object* block = mainBlock.get();
    animator::timer(*block, kRotationMs, [this, block] { rotateNumbers(block); });
  }
  y += numberHeight;
  std::string operated = "<b>" + esc(tx.serving) + ":</b> " + esc(text(f, "airline_name", ""));
  std::string operatedPlain = tx.serving + ": " + text(f, "airline_name", "");
  if (const nlohmann::json* shared = member(f, "shared"); shared && shared->is_array()) {
    for (const nlohmann::json& s : *shared) {
      operated += ", " + esc(text(s, "name", ""));
      operatedPlain += ", " + text(s, "name", "");
      note(noBlanks(text(s, "code", "")) + " " + text(s, "number", ""));
    }
  }
  note(operatedPlain);
  if (auto t = addText(*mainBlock, operated, 20, y, "", 0)) y += t->height();
  y = separator(*mainBlock, y);
}

// The remark, and the passport note of the gates past the passport check.
void myflight::buildRemarkBlock(build_state& b) {
  const nlohmann::json& f = b.f;
  double& y = b.y;
  const std::optional<flight_record::gate_reading> gate = flight_record::myflightGate(f);
  const bool gateNumber = gate && gate->value;
  const std::optional<std::string> remark = flight_record::remark(f, b.english);
  const double g = gateNumber ? *gate->value : -1;
  const bool gateBlock = gateNumber && flight_record::remarkGate(g);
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
  const double right = b.right;
  secondaryBlock = body->add(object::create("Secondary info"));
  const std::optional<flight_record::gate_reading> gateRead = flight_record::myflightGate(f);
  const std::optional<std::string> gate = gateRead ? std::optional<std::string>(gateRead->number) : std::nullopt;
  std::string row1;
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
  OverlayLink link;
  std::string row1Right;
  if (gate) {
    row1Right = esc(string::uppercase(tx.gate)) + " <b>" + esc(*gate) + "</b>";
    note(string::uppercase(tx.gate) + " " + *gate);
    const std::string key = text(f, "gates", "");
    if (member(shell.maps.json, key)) link.mapIndex = key;
  } else if (auto belt = flight_record::myflightBelt(f)) {
    row1Right = esc(string::uppercase(tx.baggage_line)) + " <b>" + esc(*belt) + "</b>";
    note(string::uppercase(tx.baggage_line) + " " + *belt);
    if (member(shell.maps.json, flight_record::kBeltLetter + *belt)) link.mapIndex = flight_record::kBeltLetter + *belt;
  }
  if (!row1Right.empty()) {
    mapControl = focusable::create("map control");
    mapControl->size = size2{screenWidth / 2, 50};
    mapControl->position = vec3{right, y + 20, 0};
    mapControl->click = [this, link](double, double) {
      vibrate();
      shell.showMap(link);
    };
    secondaryBlock->add(mapControl);
  }
  row(b, row1, row1Right, kOrange);
  if (departure) {
    const std::string state = text(f, "desk_state", "");
    if (state == "CLO") {
      note(string::uppercase(tx.closed));
      row(b, esc(tx.checkin) + ":", esc(string::uppercase(tx.closed)));
    } else if (state == "OPE") {
      const std::optional<std::string> desk = text(f, "desk");
      std::string l = esc(tx.checkin) + ":";
      std::string r = esc(string::uppercase(tx.open));
      note(string::uppercase(tx.open));
      if (desk) {
        l += "<br>" + esc(tx.checkin_counter) + ":";
        r += "<br>" + esc(deskRange(*desk));
        note(deskRange(*desk));
      }
      row(b, l, r);
    }
    int hour = 0;
    const int now = localMinutesNow(&hour);
    const bool high = securityHigh(shell.home.json, hm(now));
    const std::string& s = high ? tx.security_status.high : tx.security_status.medium;
    note(s);
    row(b, esc(tx.security_line), esc(s));
  }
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
  if (const nlohmann::json* d = member(f, "distance");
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

  weatherBlock.reset();
  const nlohmann::json* weather = nullptr;
  std::string weatherCity = city;
  if (departure) {
    weather = member(f, "weather");
    const std::optional<std::string> tempText = weather ? text(*weather, "temp") : std::nullopt;
    const nlohmann::json* temp = weather ? member(*weather, "temp") : nullptr;
    if (!temp || (tempText && *tempText == "null")) weather = nullptr;
  } else {
    weather = member(shell.home.json, "weather");
    weatherCity = "Rirared";
  }
  if (weather && weather->is_object()) {
    weatherBlock = body->add(object::create("Weather info"));
    note(tx.destination_weather + ": " + weatherCity);
    if (auto t = addText(*weatherBlock, esc(tx.destination_weather) + ": " + esc(weatherCity), 24, y)) y += t->height();
    int hour = 0;
    localMinutesNow(&hour);
    if (const nlohmann::json* c = member(*weather, "code")) {
      if (auto pic = weatherPicture(*c, hour)) {
        auto icon = image::create(*pic);
        icon->position = vec3{left, y + 60, 0};
        weatherBlock->add(icon);
      }
    }
    // The home feed's weather may come without a temperature, and either may have the
    // wrong type: the row goes, the block stays.
    const nlohmann::json* temp = member(*weather, "temp");
    std::optional<std::string> tempValue;
    if (temp && temp->is_string()) tempValue = temp->get<std::string>();
    if (temp && temp->is_number()) tempValue = temp->dump();
    double h = 0;
    if (tempValue) {
      note(*tempValue + "°");
      if (auto t = addText(*weatherBlock, esc(*tempValue) + "°", 78, y, "", 2, right)) h = t->height();
    }
    double zone = 0;
    if (const nlohmann::json* tz = member(shell.home.json, "timezoneOffset"); tz && tz->is_number()) {
      zone = tz->get<double>();
    } else {
      zone = 7200;
      if (shell.home.json.is_object()) shell.home.json["timezoneOffset"] = 7200;
    }
    const std::optional<double> offset = knownOffset(f);
    if (offset) {
      clockOffset_ = departure ? *offset + zone : zone;
      lastMinute_ = utcMinutesNow();
      clock = addText(*weatherBlock, clockText(lastMinute_, clockOffset_), 36, y + h, "", 2, right);
      if (clock) {
        note(clock->string);
        h += clock->height();
      }
      weatherBlock->step = [this](double) { stepClock(); };
    }
    y += std::max(h, 120.0);
    if (const nlohmann::json* cur = departure ? member(f, "currency") : nullptr) {
      const nlohmann::json* given = member(*cur, "rate");
      if (auto rate = given ? rateText(*given) : std::nullopt) {
        const std::string name = text(*cur, english ? "name_en" : "name_ee", "");
        const std::string unit = text(*cur, "unit", "");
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
  const double y = b.y;
  iconsBlock = body->add(object::create("Icons info"));
  iconsStart_ = y;
  iconsBlock->position = vec3{0, y, 0};
  const double x1 = -screenWidth / 4;
  const double x2 = screenWidth / 4;
  const nlohmann::json* ns = member(f, "notif_status");
  const bool on = ns && numeric(ns).value_or(1) != 0;
  notifControl = control(*iconsBlock, "Notifications", on ? shell.icons.notif_on : shell.icons.notif_off,
                         tx.notifications, x1, 50);
  if (!notifControl->children.empty()) notifIcon_ = notifControl->children.front();
  notifControl->click = [this](double, double) { toggleNotifications(); };
  parkingControl = control(*iconsBlock, "Parking", departure ? shell.icons.parking : shell.icons.transport,
                           departure ? tx.parking : tx.transport, x2, 50);
  parkingControl->click = [this](double, double) { transportJump(); };
  shareControl = control(*iconsBlock, "Facebook share", shell.icons.fb_share, tx.share, x1, 150);
  shareControl->click = [this](double, double) { share(); };
  removeControl = control(*iconsBlock, "Remove", shell.icons.delete_, tx.remove, x2, 150);
  removeControl->click = [this](double, double) { remove(); };
}

void myflight::rotateNumbers(object* block) {
  if (mainBlock.get() != block || numbers.size() < 2) return;
  animator::timer(*block, kRotationMs, [this, block] { rotateNumbers(block); });
  if (!visible) return;
  const size_t from = shownNumber_;
  const size_t to = (from + 1) % numbers.size();
  shownNumber_ = to;
  text_block* old = numbers[from].get();
  text_block* next = numbers[to].get();
  old->anim.animate(
      *old, {.to = {{old->alpha, 0}}, .time = 400, .ease = ease::inOutQuad, .onComplete = [this, old, from, to] {
               old->visible = false;
               if (from < dots_.size() && to < dots_.size()) {
                 for (size_t i : {from, to}) {
                   for (const auto& pic : dots_[i]->children) pic->visible = !pic->visible;
                 }
               }
             }});
  next->visible = true;
  next->anim.animate(*next,
                     {.to = {{next->alpha, 1}}, .time = 400, .ease = ease::inOutQuad, .onComplete = [this, next] {
                        for (const auto& n : numbers) {
                          if (n.get() == next || !n->visible || n->anim.animations() > 0) continue;
                          n->visible = false;
                          n->alpha = 0;
                        }
                      }});
}

void myflight::stepClock() {
  const int minute = utcMinutesNow();
  if (minute == lastMinute_ || !clock || !weatherBlock) return;
  lastMinute_ = minute;
  const vec3 at = clock->position.value();
  clock->removeSelf();
  clock = shell.createText(clockText(minute, clockOffset_), screenWidth - 60, -1.0, 36, shell.roboto_regular);
  if (!clock) return;
  clock->position = at;
  weatherBlock->add(clock);
}

void myflight::rearm() {
  if (pollPending_) return;
  pollPending_ = true;
  animator::timer(*this, kPollMs, [this] {
    pollPending_ = false;
    checkforupdates();
  });
}

bool myflight::checkforupdates() {
  if (!active_) {
    rearm();
    return false;
  }
  if (copy_.is_null() && !shell.flight.is_null()) {
    takeCopy();
    build();
    rearm();
    return true;
  }
  bool built = false;
  if (!copy_.is_null() && shell.flight.is_object() && !sameFlight(copy_, shell.flight)) {
    takeCopy();
    build();
    vibrate();
    built = true;
  }
  rearm();
  return built;
}

void myflight::bypassStarted() {
  active_ = true;
  visitStarted(kVisitLabel);
  const bool built = checkforupdates();
  if (body) {
    body->anim.stop();
    body->alpha = 1;
  }
  if (!built && shell.flight.is_object()) {
    takeCopy();
    build();
  }
}

void myflight::bypassEnded() {
  active_ = false;
  copy_ = nlohmann::json();
  visitEnded(kVisitLabel);
  if (hintBox) closeHint();
  if (!body) return;
  body->anim.animate(*body, {.to = {{body->alpha, 0}}, .time = 800, .start = 500, .onComplete = [this] {
                               if (body) body->removeSelf();
                               body.reset();
                               mainBlock.reset();
                               remarkBlock.reset();
                               secondaryBlock.reset();
                               weatherBlock.reset();
                               iconsBlock.reset();
                               clock.reset();
                             }});
}

void myflight::toggleNotifications() {
  // The flight went while the page was still on screen: there is nothing to subscribe to.
  if (shell.flight.is_null() || copy_.is_null() || !notifControl) return;
  if (notifIcon_ && notifIcon_->anim.animations() > 0) return;
  const nlohmann::json* ns = member(copy_, "notif_status");
  const bool wasOn = ns && numeric(ns).value_or(1) != 0;
  if (ns) showHint(wasOn ? 2 : 1);
  const std::shared_ptr<quad>& next = wasOn ? shell.icons.notif_off : shell.icons.notif_on;
  if (next) {
    auto icon = image_ref::create(*next);
    icon->scale = vec3{0.5, 0.5, 1};
    icon->position = notifIcon_ ? notifIcon_->position.value() : vec3{-notifControl->width() / 2 + 40, 0, 0};
    icon->alpha = 0;
    notifControl->add(icon);
    icon->anim.animate(*icon, {.to = {{icon->alpha, 1}}, .time = 300, .ease = ease::inOutQuad});
    if (notifIcon_) {
      object* old = notifIcon_.get();
      old->anim.animate(*old, {.to = {{old->alpha, 0}}, .time = 300, .ease = ease::inOutQuad, .onComplete = [old] {
                                 old->removeSelf();
                               }});
    }
    notifIcon_ = icon;
  }
  copy_["notif_status"] = wasOn ? 0 : 1;
  shell.flight["notif_status"] = wasOn ? 0 : 1;
  // The shell rereads its tracked record from this file after every refresh and at start;
  // unsaved, the choice would flip back there while the backend keeps the new one.
  JsonDocument{.filename = "myflight.json", .json = shell.flight}.save();
  postSubscription(!wasOn);
  vibrate();
}

void myflight::postSubscription(bool on) {
  const host::Platform& p = host::platform();
  const std::optional<std::string> token = p.settings ? p.settings->deviceToken : std::nullopt;
  form_table form{{"refer", "zantre_airport"}, {"deviceID", token}};
  if (on) {
    const std::string os = p.app ? p.app->osName() : "";
    form.push_back({"lang", shell.translations ? shell.translations->id : std::string("ees")});
    const nlohmann::json* id = member(shell.flight, "id");
    form.push_back({"flightID", id && id->is_number() ? form_value(id->dump()) : form_value(text(shell.flight, "id"))});
    form.push_back({"direction", text(shell.flight, "direction")});
    form.push_back({"deviceType", (os == "linux" || os == "Linux") ? "android" : "ios"});
  }
  form.push_back({"hash", on ? "add" : "remove"});
  add(http_post::create(
      shell.domainAddr + "flightPost.php", form,
      [on](const std::shared_ptr<const nlohmann::json>&) {
        log("my flight: ", on ? "subscribe" : "unsubscribe", " sent");
      },
      [on] { log("my flight: ", on ? "subscribe" : "unsubscribe", " failed"); }));
}

void myflight::showHint(int entry) {
  const TextTableRef texts = shell.translations ? shell.translations : shell.languageTable("ees");
  const TextTable::HintBox& h = texts->hintBox[static_cast<size_t>(entry)];
  if (!body || !iconsBlock) return;
  const bool replacing = hintBox != nullptr;
  if (hintBox) {
    hintBox->anim.stop();
    hintBox->removeSelf();
  }
  iconsBlock->anim.stop();
  hintBox = focusable::create("hintBox");
  hintBox->size = size2{screenWidth, 150};
  hintBox->position = vec3{0, iconsStart_ + 100, 0};
  auto back = rectangle::create(screenWidth - 60, 150, Colour{0, 0, 0});
  back->alpha = 0.5;
  hintBox->add(back);
  if (auto t = shell.createText(string::markupEscaped(h.header) + "<br>" + string::markupEscaped(h.firstRow) + "<br>" +
                                    string::markupEscaped(h.secondRow),
                                screenWidth - 80, -1.0, 24, shell.roboto_light)) {
    hintBox->add(t);
  }
  shownTexts.push_back(h.header);
  body->add(hintBox);
  std::static_pointer_cast<focusable>(hintBox)->click = [this](double, double) { closeHint(); };
  iconsBlock->anim.animate(*iconsBlock, {.to = {{iconsBlock->position.y, iconsStart_ + kHintGrowth}},
                                         .time = replacing ? 0.0 : 500.0,
                                         .ease = ease::inOutQuad});
  if (!hintGrown_) {
    hintGrown_ = true;
    container.scroller->contentsize.height = container.scroller->contentsize.height + kHintGrowth;
  }
  if (!replacing) {
    hintBox->alpha = 0;
    hintBox->anim.animate(*hintBox, {.to = {{hintBox->alpha, 1}}, .time = 500, .ease = ease::inOutQuad});
  }
  object* box = hintBox.get();
  animator::timer(*box, kHintMs, [this, box] {
    if (hintBox.get() == box) closeHint();
  });
}

void myflight::closeHint() {
  if (hintBox) {
    object* box = hintBox.get();
    box->anim.stop();
    box->anim.animate(*box, {.to = {{box->alpha, 0}}, .time = 500, .ease = ease::inOutQuad, .onComplete = [box] {
                               box->removeSelf();
                             }});
    hintBox.reset();
  }
  if (iconsBlock) {
    iconsBlock->anim.stop();
    iconsBlock->anim.animate(*iconsBlock,
                             {.to = {{iconsBlock->position.y, iconsStart_}}, .time = 500, .ease = ease::inOutQuad});
  }
  if (hintGrown_) {
    hintGrown_ = false;
    container.scroller->contentsize.height = container.scroller->contentsize.height - kHintGrowth;
  }
}

void myflight::share() {
  vibrate();
  const host::Platform& p = host::platform();
  if (p.analytics) p.analytics->event("Clicks", "My flight", "Share flight", 0);
  const bool english = isEnglish(shell.translations);
  const std::string city = cityAndAirport(copy_.is_null() ? shell.flight : copy_, english).first;
  const std::optional<std::string> address = p.settings ? shareAddress(*p.settings, english, city) : std::nullopt;
  if (!address) {
    log("my flight: the share dialog host is not a plain host name; nothing opened");
    return;
  }
  if (p.browser) p.browser->openUrl(*address);
}

void myflight::transportJump() {
  const int slot = shell.categories[sections::kTransport];
  const double s = (slot > 0 ? slot : sections::kTransport) + 0.5;
  if (shell.carousel) {
    const double target = s * -(screenWidth + magazine::itempad) + shell.carousel->zeroposition + 1.7 * screenWidth;
    shell.carousel->prepare();
    shell.carousel->movetox(target);
  }
  if (shell.scaleable) shell.scaleable->open(0);
  vibrate();
}

void myflight::remove() {
  vibrate();
  shell.removeMyFlight();
}

}  // namespace zt

// The lead page (see articlepage_lead.h): building, the day-phase background and its pan,
// the clock, the home weather, the emergency ticker, the tracked flight's summary and the
// settings icon. Application thread only.
#include "magazine/flights/articlepage_lead.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/core/strings.h"
#include "framework/draw/fbo_object.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/text.h"
#include "framework/draw/text_fit.h"
#include "framework/widgets/button.h"
#include "framework/widgets/carousel_vertical.h"
#include "framework/widgets/scrollable.h"
#include "magazine/flights/flight_record.h"
#include "magazine/flights/flight_times.h"
#include "magazine/flights/home_feed.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/flight_tracking.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/scaleable.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/platform.h"

namespace zt {
namespace {
constexpr double kWhite = -1;  // packed colour
constexpr const char* kWhiteText = "#FFFFFF";
constexpr const char* kRemarkColour = "#FF5800";
constexpr const char* kHomeCity = "Rirared";

constexpr double kFadeMs = 1500;  // background cross-fade
constexpr double kWeatherFadeMs = 600;
constexpr double kPanBaseMs = 20000;  // each pan move lasts this plus up to as long again
constexpr double kPanPauseMs = 1000;
constexpr double kDefaultPassMs = 15000;  // one ticker pass
constexpr double kTickerAlpha = 0.85;
constexpr double kTickerTextSize = 24;
constexpr double kTickerLead = 50;  // px right of the centre, then beyond the right edge

constexpr double kLargeClockSize = 75;
constexpr double kSmallClockSize = 30;
constexpr double kSmallClockRightPx = 25;
constexpr double kWeatherBelowClockPx = 160;
constexpr double kWeatherIconScale = 0.8;
constexpr double kWeatherTextWidth = 150;  // a 300 px bitmap shown at half scale
constexpr double kTemperatureSize = 78;
constexpr double kWeatherCitySize = 29;
constexpr double kWeatherGapPx = 10;

constexpr double kSummaryWidth = 320;
constexpr double kSummaryHeight = 620;
constexpr double kSummaryLineGapPx = 6;
constexpr double kCarouselJump = 1.7;  // screen widths past the home position: section 1
constexpr double kOpenUpdateMs = 500;  // cache refresh period while a section page covers the page
constexpr double kDoubled = 5;         // createText's noscale value that doubles any size

// A temperature as the feed gives it: a number in its shortest form, or a text.
std::optional<std::string> temperatureText(const nlohmann::json& temp) {
  // A text from the feed passes through as it is, even an empty one; other types than text and
  // number give nothing, and showWeather then leaves the page as it stands.
  if (temp.is_string()) return temp.get<std::string>();
  if (!temp.is_number()) return std::nullopt;
  const double v = temp.get<double>();
  if (!std::isfinite(v)) return std::nullopt;
  // Whole values lose their decimals: 21.0 gives "21". The bound of 1e9 keeps the cast well inside
  // the range of long long.
  if (std::floor(v) == v && std::fabs(v) < 1e9) return std::to_string(static_cast<long long>(v));
  // std::to_string writes six decimals, so 21.5 becomes "21.500000" and the loop cuts it back to
  // "21.5".
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

// A gate or belt value as the summary shows it: a number in its shortest form, a text by
// the reader's rule.
std::string placeNumber(const nlohmann::json& value, char letter) {
  // A number that is not finite has no text form and ends as an empty value.
  if (value.is_number()) return temperatureText(value).value_or("");
  if (!value.is_string()) return {};
  return flight_record::leadNumber(value.get_ref<const std::string&>(), letter);
}

// The city part of "City - Airport".
std::string cityOf(const std::string& name) {
  // The separator needs its spaces: "Baden-Baden - Airport" gives "Baden-Baden", and a name
  // without " - " comes back whole.
  const size_t cut = name.find(" - ");
  return cut == std::string::npos ? name : name.substr(0, cut);
}

// Expects plain text, not markup: tags and escapes would be measured as letters and the line would
// stand off its place.
double measure(std::string_view text, const host::FontRef& face, double size) {
  return host::platform().fonts->measure(text, face, size).width;
}

// A text block one screen wide, moved so that a line `width` wide stands centred.
void centre(text_block& t, double width) { t.position.x = (t.width() - width) / 2; }

// A text line rendered at twice its size, shown at half scale like the other texts.
std::shared_ptr<text> halfScaled(std::shared_ptr<text> line) {
  line->scale = vec3{0.5, 0.5, 1};
  return line;
}

// Floors to whole minutes since the epoch: 119999 ms gives 1 and 120000 ms gives 2. Two readings
// are equal exactly while they lie in the same minute, which is all stepClock asks.
long long epochMinute(double epochMs) { return static_cast<long long>(std::floor(epochMs / 60000)); }
}  // namespace

// The first argument must lead to the shell's parts. Without them nothing is built: the failure is
// logged and the caller gets null.
std::shared_ptr<object> articlepage_lead::create(const component_args& args) {
  auto shell = shellParts(arg<std::shared_ptr<object>>(args, 0));
  if (!shell) {
    log("magazine/articlepage_lead: needs the shell root");
    return nullptr;
  }
  return make<articlepage_lead>(*shell);
}

// The page's origin is its centre and y grows downwards, so -screenHeight / 2 is the top edge; the
// result lies the smallscale share of the screen height plus 40 px below it.
double articlepage_lead::logoY() { return -screenHeight / 2 + scaleable::smallscale * screenHeight + 40; }

// The order of the steps counts. Children are drawn in the order they are added, the ticker needs
// the logo to find its place, the weather takes its y from the clock, and the settings icon comes
// last so that it lies on top.
articlepage_lead::articlepage_lead(const shell_parts& shell)
    : focusable("articlepage_lead"),
      shell_(shell),
      random_(static_cast<unsigned>(numbers::clampedInt(std::fmod(host::nowMs(), 1e9)) + 1)) {
  size = size2{screenWidth, screenHeight};

  background = add(object::create("Background"));
  // Picture 5 stands until a day phase is known; checkBg leaves it alone while dayPhase gives
  // nothing.
  mainBg = background->add(image::create("lead_bgs/5.jpg"));
  mainBg->blend = false;
  background->size = size2{mainBg->width(), mainBg->height()};
  // Holds the mark for no phase although picture 5 is shown, so the checkBg call below compares
  // the computed phase with that mark and not with 5.
  curBg = home_feed::kNoPhase;

  if (shell_.kit.lead_shadow) {
    auto shadow = add(image_ref::create(*shell_.kit.lead_shadow));
    // The two sides are stretched apart from each other to fill the screen: a picture 320 wide on
    // a screen of 640 gets an x scale of 2. A picture without a size keeps its scale, as the
    // division would be by zero.
    if (shadow->size.width > 0 && shadow->size.height > 0)
      shadow->scale = vec3{screenWidth / shadow->size.width, screenHeight / shadow->size.height, 1};
  }
  checkBg();

  logo = add(image::create("airport-logo.png"));
  logo->scale = vec3{0.5, 0.5, 1};
  logo->position.y = logoY();

  // Comes after checkBg, which may have given the container the size of another picture; the room
  // for the pan is worked out from that size.
  panBackground();

  if (std::optional<std::string> e = jsonv::text(shell_.feeds.articles.json, "emergency")) emergencyText(e);

  // Comes before the summary and the weather: showWeather hangs its block below the clock's
  // centre.
  buildClock();
  // Comes before the weather, because showWeather returns at once while a flight is tracked.
  if (!shell_.tracking.flight.is_null()) showFlight();

  if (const nlohmann::json* w = home_feed::weather(shell_.feeds.home.json)) {
    const nlohmann::json* temp = jsonv::member(*w, "temp");
    const nlohmann::json* code = jsonv::member(*w, "code");
    if (temp && code) showWeather(*temp, *code);
  }

  settingsIcon = add(button::create("icons/settings.png"));
  settingsIcon->scale = vec3{0.5, 0.5, 1};
  settingsIcon->position =
      vec3{-screenWidth / 2 + settingsIcon->width() / 2, -screenHeight / 2 + settingsIcon->height() / 2, 0};
  settingsIcon->click = [this](double, double) {
    carousel_vertical* stack = shell_.nav.settingsstack.get();
    if (!stack) return;
    // Works as a switch: from entry 1 it goes back to 0, from any other entry it goes to 1.
    stack->moveto(stack->currentlyselected == 1 ? 0 : 1);
  };

  step = [this](double) { stepClock(); };
  // The interval is set anew at each call, so it falls back to 0 by itself once the scaleable is
  // no longer open. With no render cache around the page, lock() gives null and nothing happens.
  fbostep = [this](double) {
    if (std::shared_ptr<fbo_object> cache = fboparent.lock())
      cache->updateInterval = shell_.nav.scaleable && shell_.nav.scaleable->isopen ? kOpenUpdateMs : 0;
  };
}

template <typename T>
std::shared_ptr<T> articlepage_lead::addUnderIcon(std::shared_ptr<T> node) {
  // Drawn under the settings icon, which stays on top (`add` counts from 1).
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i] == settingsIcon) return add(std::move(node), static_cast<int>(i) + 1);
  // Reached while the constructor has not yet made the icon: settingsIcon is null then, no child
  // matches it, and the node goes to the end. With an icon at index 3, its fourth place, the node
  // is put in at 4 and the icon moves up to 5.
  return add(std::move(node));
}

// ---- Background ------------------------------------------------------------------------

void articlepage_lead::checkBg() {
  // The phase comes from the home feed and its reference time, which takes into account whether
  // the internet is lost. An unknown or unchanged phase keeps the picture, so repeated calls do
  // not restart the fade.
  nlohmann::json& home = shell_.feeds.home.json;
  const std::tm now = flight_times::localNow();
  const std::optional<int> phase =
      home_feed::dayPhase(home, home_feed::referenceMinutes(home, shell_.feeds.internetLost(), now));
  if (!phase || *phase == curBg) return;
  std::shared_ptr<quad> old = mainBg;
  if (old) {
    // Blending was turned off for the opaque picture and must come back, or the falling alpha
    // would not show.
    old->blend = true;
    // The callback holds a raw pointer because the node's own animator keeps it; a shared_ptr
    // there would make the node own itself for as long as the fade runs.
    old->anim.animate(
        *old, {.to = {{old->alpha, 0}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [raw = old.get()] {
                 raw->removeSelf();
               }});
  }
  // Added after the old picture and so drawn over it; both stand in the container until the old
  // one has faded and removed itself.
  std::shared_ptr<quad> next = background->add(image::create("lead_bgs/" + std::to_string(*phase) + ".jpg"));
  next->alpha = 0;
  next->anim.animate(
      *next, {.to = {{next->alpha, 1}}, .time = kFadeMs, .ease = ease::inOutQuad, .onComplete = [raw = next.get()] {
                // At full alpha the picture covers all behind it, and blending can be dropped
                // again.
                raw->blend = false;
              }});
  // A pan already under way keeps its target; the new width counts from the next panBackground
  // call.
  background->size = size2{next->width(), next->height()};
  curBg = *phase;
  mainBg = next;
}

// Starts one move from wherever the background stands now, so successive moves join without a
// jump. The end of a move sets a timer that calls this method again, which keeps the pan going
// without any other caller.
void articlepage_lead::panBackground() {
  const double span = background->size.width - screenWidth;
  // A whole number drawn evenly in -span/8 .. span/8.
  const double draw = std::uniform_real_distribution<double>(0, 1)(random_);
  // With a span of 800 the floor gives 0 to 199 and the target lies in -100 to 99. The centred
  // picture could shift by 400 either way before an edge came into view.
  const double target = std::floor(draw * (span / 4)) - span / 8;
  // A draw of 0.5 gives 20000 + 10000 = 30000 ms; the length lies from 20 seconds to just under
  // 40.
  const double ms = kPanBaseMs + std::floor(std::uniform_real_distribution<double>(0, 1)(random_) * kPanBaseMs);
  // Drawn at whole device pixels: a move of a fraction of one would draw the same picture
  // with other filtering, and the screen could never rest between the pan's visible steps.
  background->postStep = [bg = background.get()] {
    // Rounds in device pixels and converts back: at a layout scale of 0.5, x = 10.3 is 20.6 units,
    // rounded to 21, and becomes 10.5. The test avoids a division by zero before the scale is
    // known.
    if (layoutScale.x > 0) bg->position.x = std::round(bg->position.x / layoutScale.x) * layoutScale.x;
  };
  background->anim.animate(
      *background,
      {.to = {{background->position.x, target}}, .time = ms, .ease = ease::inOutQuad, .onComplete = [this] {
         animator::timer(*this, kPanPauseMs, [this] { panBackground(); });
       }});
}

// ---- Clock -----------------------------------------------------------------------------

double articlepage_lead::clockCentreY() const {
  // Before there is a clock the answer is the centre of a large one at the top edge, 37.5 px below
  // it.
  return time ? time->position.y.get() : -screenHeight / 2 + kLargeClockSize / 2;
}

void articlepage_lead::buildClock() {
  // One reading serves both the text and clockMinute_. With two, the minute could turn between
  // them and the clock would show the old minute until the next turn.
  const double epochMs = host::platform().clock->epochMs();
  const std::string hhmm = flight_times::formatClock(flight_times::clockOf(flight_times::localAt(epochMs)).minutes());
  if (time) time->removeSelf();
  // A tracked flight, not a drawn summary, decides the form: small at the right edge with one,
  // large and centred without.
  const bool small = !shell_.tracking.flight.is_null();
  const double fontsize = small ? kSmallClockSize : kLargeClockSize;
  const host::FontRef& face = shell_.kit.font.roboto_thin.title.face;
  time = addUnderIcon(shell_.kit.createText(hhmm, screenWidth, kWhite, fontsize, face, kDoubled));
  // The block is a whole screen wide with its text at the left, so the text's own width is needed
  // to place it. On a screen of 640 with a text of 70, the small clock gets x = 640 - 25 - 70 =
  // 545: the text runs from 225 to 295, 25 px short of the edge at 320. Centred, x is 285 and the
  // text runs from -35 to 35.
  const double w = measure(hhmm, face, fontsize);
  if (small)
    time->position.x = time->width() - kSmallClockRightPx - w;
  else
    centre(*time, w);
  time->position.y = -screenHeight / 2 + time->height() / 2;
  clockMinute_ = epochMinute(epochMs);
  ++clockDraws;
}

void articlepage_lead::stepClock() {
  // The usual way out: the clock is drawn again just when the minute has turned or a flight hook
  // has cleared clockMinute_.
  if (clockMinute_ && *clockMinute_ == epochMinute(host::platform().clock->epochMs())) return;
  // Catches up on a summary that could not be drawn before, as when the translations were not
  // there. It must run before buildClock: showFlight clears clockMinute_ and may end the tracking,
  // and both bear on the clock drawn next.
  if (!shell_.tracking.flight.is_null() && !flightinfo) showFlight();
  buildClock();
}

// ---- Home weather ----------------------------------------------------------------------

void articlepage_lead::showWeather(const nlohmann::json& temp, const nlohmann::json& code) {
  // The summary and the weather share the page's middle, and a tracked flight has the first claim
  // to it.
  if (!shell_.tracking.flight.is_null()) return;
  const std::optional<std::string> t = temperatureText(temp);
  const std::optional<std::string> name = home_feed::weatherCodeName(code);
  if (!t || code.is_null() || code.is_discarded()) return;
  // A code with a known name shows as that name, an unknown text as itself, and other values as
  // "-". The result is kept to recognise the same weather next time; the icon depends on `name`
  // alone.
  const std::string codeShown = name.value_or(code.is_string() ? code.get<std::string>() : std::string("-"));
  // The same weather stays without a new fade. The test for `weather` is needed because the two
  // stored texts outlive the block when showFlight takes it away.
  if (weather && weatherTemp == *t && weatherCode == codeShown) return;
  const bool first = weather == nullptr;
  if (weather) {
    std::shared_ptr<object> old = weather;
    old->anim.animate(*old, {.to = {{old->alpha, 0}},
                             .time = kWeatherFadeMs,
                             .ease = ease::inOutQuad,
                             .onComplete = [raw = old.get()] { raw->removeSelf(); }});
  }
  weather = addUnderIcon(object::create("weather container"));
  weatherTemp = *t;
  weatherCode = codeShown;
  weather->position.y = clockCentreY() + kWeatherBelowClockPx;
  // Without a known name there is no icon, but the temperature and the city are still shown.
  if (name) {
    nlohmann::json& home = shell_.feeds.home.json;
    const bool night = home_feed::isNight(home, shell_.feeds.internetLost(), flight_times::localNow());
    auto icon = weather->add(image::create(home_feed::weatherIconPath("white", *name, night)));
    icon->scale = vec3{kWeatherIconScale, kWeatherIconScale, 1};
    // The icon's right edge lies on the container's centre line; the two texts begin 10 px to the
    // right of that line.
    icon->position.x = -icon->width() / 2;
  }
  const host::FontRef& light = shell_.kit.font.roboto_light.title.face;
  auto temperature = weather->add(shell_.kit.createText(string::markupEscaped(*t + "°"), kWeatherTextWidth, kWhite,
                                                        kTemperatureSize, light, kDoubled));
  // Temperature and city meet at y = 10. With heights of 90 and 40 the first runs from -80 to 10
  // and the second from 10 to 50.
  temperature->position = vec3{temperature->width() / 2 + kWeatherGapPx, -temperature->height() / 2 + kWeatherGapPx, 0};
  auto city =
      weather->add(shell_.kit.createText(kHomeCity, kWeatherTextWidth, kWhite, kWeatherCitySize, light, kDoubled));
  city->position = vec3{city->width() / 2 + kWeatherGapPx, city->height() / 2 + kWeatherGapPx, 0};
  // A block with no predecessor appears at once; a replacement fades in while the old one fades
  // out over the same time.
  if (!first) {
    weather->alpha = 0;
    weather->anim.animate(*weather, {.to = {{weather->alpha, 1}}, .time = kWeatherFadeMs, .ease = ease::inOutQuad});
  }
}

// ---- Emergency ticker ------------------------------------------------------------------

void articlepage_lead::emergencyText(const std::optional<std::string>& message) {
  // A repeated message leaves the running pass alone instead of sending the line back to its
  // start.
  if (emergencyTicker && message && tickerText && tickerText->content == *message) return;
  // The old bar goes completely before anything new is built. Both pointers are cleared because
  // startPass stops at a null tickerText and emergency() answers from emergencyTicker.
  if (emergencyTicker) {
    if (tickerText) tickerText->anim.stop();
    emergencyTicker->removeSelf();
    emergencyTicker.reset();
    tickerText.reset();
  }
  // A missing message ends the ticker and brings the logo back. An empty text is still a message
  // and keeps the bar.
  if (!message) {
    if (logo) logo->visible = true;
    return;
  }
  if (logo) logo->visible = false;
  // Right after the logo, under the clock and the summary.
  int at = 0;
  // A logo at index 2 holds the third place, so the ticker goes in at 4.
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i] == logo) at = static_cast<int>(i) + 2;
  emergencyTicker = add(object::create("emergency"), at);
  emergencyTicker->position.y = logoY();
  auto bar = emergencyTicker->add(image::create("content/emergency_bg.jpg"));
  bar->alpha = kTickerAlpha;
  // The height is read again by stackSummaryLines, which keeps the summary clear of the bar.
  emergencyTicker->size = size2{screenWidth, bar->height()};
  tickerText = emergencyTicker->add(
      text::create(*message, kTickerTextSize, shell_.kit.font.roboto_light.title.face, std::string(kWhiteText)));
  startPass(true);
}

void articlepage_lead::startPass(bool first) {
  if (!tickerText) return;
  text& line = *tickerText;
  const double w = line.width();
  line.position.x = (first ? kTickerLead : screenWidth / 2 + kTickerLead) + w / 2;
  // A pass of 0 ms or less (or no number) would restart every frame.
  const double speed = jsonv::number(shell_.feeds.articles.json, "emergencyspeed", kDefaultPassMs);
  // The feed gives the time of a whole pass, not a speed, so a longer message moves faster. It is
  // read at each start, and a changed value counts from the next pass.
  tickerPassMs = std::isfinite(speed) && speed > 0 ? speed : kDefaultPassMs;
  line.anim.animate(line, {.to = {{line.position.x, -screenWidth / 2 - w / 2}},
                           .time = tickerPassMs,
                           .onComplete = [this] { startPass(false); }});
}

// ---- Flight summary --------------------------------------------------------------------

void articlepage_lead::showFlight() {
  // A reference to the tracked flight itself, not a copy; nothing may read it after removeMyFlight
  // below.
  const nlohmann::json& record = shell_.tracking.flight;
  if (record.is_null()) return;
  if (weather) {
    weather->removeSelf();
    weather.reset();
  }
  if (flightinfo) {
    flightinfo->removeSelf();
    flightinfo.reset();
  }
  const nlohmann::json* stopovers = jsonv::member(record, "stopovers");
  // drawFlightSummary reads the first stopover without a test of its own, so a record without one
  // must stop here. Such a flight is dropped from tracking altogether.
  if (!stopovers || !stopovers->is_array() || stopovers->empty()) {
    shell_.tracking.removeMyFlight();
    return;
  }
  // Makes the next step draw the clock again, now in its small form.
  clockMinute_.reset();
  drawFlightSummary(record);
}

void articlepage_lead::drawFlightSummary(const nlohmann::json& record) {
  const TextTableRef texts = shell_.kit.translations;
  // Without translations there is no summary and flightinfo stays null; stepClock then tries again
  // at the next redraw of the clock.
  if (!texts) return;
  const TextTable& t = *texts;
  const bool english = isEnglish(t);
  // The factor fits the home city, the plane and the destination to the screen height; the smaller
  // lines keep fixed sizes.
  const double s = screenHeight / kDesignHeight;
  const host::FontRef& thin = shell_.kit.font.roboto_thin.title.face;
  const host::FontRef& light = shell_.kit.font.roboto_light.title.face;
  const host::FontRef& regular = shell_.kit.font.roboto_regular.title.face;
  const host::FontPair mixed{light, regular};
  const flight_record::direction direction = flight_record::directionOf(record);
  const bool departure = direction == flight_record::direction::departure;

  flightinfo = addUnderIcon(focusable::create("flightinfo"));
  focusable& info = *flightinfo;
  info.size = size2{kSummaryWidth, kSummaryHeight};
  std::vector<std::shared_ptr<object>> lines;  // top to bottom
  auto place = [&](const std::shared_ptr<object>& node) {
    // A node that could not be made is left out of the stack too, so it takes up no height and no
    // gap.
    if (!node) return;
    info.add(node);
    lines.push_back(node);
  };
  // A markup line; `width` is the width of its plain text, for centring.
  auto markup = [&](const std::string& html, double fontsize, const FontChoice& face, double width) {
    std::shared_ptr<text_block> line = shell_.kit.createText(
        html, screenWidth, kWhite, fontsize, face, fontsize > 24 ? std::optional<double>(kDoubled) : std::nullopt);
    centre(*line, width);
    place(line);
  };

  markup(kHomeCity, 50 * s, thin, measure(kHomeCity, thin, 50 * s));
  auto plane = image::create(departure ? "icons/lead_departure.png" : "icons/lead_arrival.png");
  plane->scale = vec3{s, s, 1};
  place(plane);

  const nlohmann::json& stop = (*jsonv::member(record, "stopovers"))[0];
  std::optional<std::string> name = jsonv::text(stop, english ? "name_en" : "name_ee");
  // The name in the other language stands in when the chosen one is missing; with neither, the
  // line is left out.
  if (!name) name = jsonv::text(stop, english ? "name_ee" : "name_en");
  // One line at most the screen's width (drawn at twice the size), cut with "...".
  const auto oneLine = [&](const std::string& plain, double sizePx, const host::FontRef& face) {
    // The limit is two screen widths because the line is drawn at twice its size: 120 * s against
    // 2 * screenWidth is the same as 60 * s against one.
    return fitOneLine(plain, 2 * screenWidth, sizePx, face);
  };
  if (name)
    place(
        halfScaled(text::create(oneLine(cityOf(*name), 2 * 60 * s, thin), 2 * 60 * s, thin, std::string(kWhiteText))));

  // The gate, or else the belt.
  auto placeLine = [&](const std::string& label, const std::string& sep, const std::string& value) {
    // The markup needs escaped text, while the width is measured on the plain text: "&" is one
    // letter on the screen but several as an escape.
    const std::string l = string::markupEscaped(label);
    const std::string v = string::markupEscaped(value);
    markup(l + sep + "<b>" + v + "</b>", 24, mixed, measure(label + sep, light, 24) + measure(value, regular, 24));
  };
  if (const nlohmann::json* gate = jsonv::member(record, "gates"); gate && !gate->is_null())
    placeLine(t.flight.gate, " : ", placeNumber(*gate, flight_record::kGateLetter));
  else if (const nlohmann::json* belt = jsonv::member(record, "belts"); belt && !belt->is_null())
    placeLine(t.flight.baggage_line, ": ", placeNumber(*belt, flight_record::kBeltLetter));

  if (!flight_record::boardingOver(record)) {
    const std::tm now = flight_times::localNow();
    // The other branch takes in arrivals and also records without a direction.
    if (departure) {
      if (const std::optional<int> left = flight_times::boardingCountdown(record, now))
        placeLine(t.flight.boarding_starts, ": ", flight_times::countdownText(*left));
    } else if (const std::optional<int> left = flight_times::baggageCountdown(record, now)) {
      const std::string value = std::to_string(*left) + "min";
      const std::string& suffix = t.flight.baggage_within;
      const std::string l = string::markupEscaped(t.flight.baggage);
      markup(l + ": <b>" + value + "</b>" + suffix, 24, mixed,
             measure(t.flight.baggage + ": ", light, 24) + measure(value, regular, 24) + measure(suffix, light, 24));
    }
  }

  // A remark takes the place of the departure or arrival time. With neither a remark nor a
  // direction the line is left out.
  const std::optional<std::string> remark = flight_record::remarkFor(record, t.id);
  if (remark) {
    place(halfScaled(text::create(oneLine(string::uppercase(*remark), 2 * 36, regular), 2 * 36, regular,
                                  std::string(kRemarkColour))));
  } else if (direction != flight_record::direction::none) {
    const std::optional<std::string> when = flight_record::timesOf(record).expected;
    if (when) {
      const std::string line = (departure ? t.flight.departs : t.flight.arrives) + " " + *when;
      markup(string::markupEscaped(line), 36, light, measure(line, light, 36));
    }
  }

  // The lines have no y of their own until here; the stack can be placed only when all its heights
  // are known.
  stackSummaryLines(lines);

  info.click = [this](double, double) {
    if (!shell_.nav.carousel || !shell_.nav.scaleable) return;
    scrollable& pages = *shell_.nav.carousel;
    pages.movetox(pages.zeroposition + kCarouselJump * screenWidth, true);
    pages.prepare();
    shell_.nav.scaleable->open(-screenWidth);
  };
}

// The logo and the ticker take one place across the screen, and the section strip covers
// the page from a little below it; no summary line may lie under the place, or the ticker's
// bar and text run through the countdown. The lines hang from the box's top edge when they
// all end above the place, else they are lifted until the last one does.
void articlepage_lead::stackSummaryLines(const std::vector<std::shared_ptr<object>>& lines) {
  // The logo's height counts even while the ticker hides it, and the taller of the two sets the
  // limit.
  double half = logo ? logo->height() / 2 : 0;
  if (emergencyTicker) half = std::max(half, emergencyTicker->size.height / 2);
  double total = 0;
  for (const auto& line : lines) total += line->height();
  // n lines have n - 1 gaps. The test matters because size() is unsigned and 0 - 1 would wrap to a
  // huge number.
  if (!lines.empty()) total += kSummaryLineGapPx * static_cast<double>(lines.size() - 1);
  // Take a logo centre at 200 and a half height of 40. Lines of 400 in total would allow a top of
  // -246, so the box's edge at -310 holds. Lines of 500 give 200 - 40 - 6 - 500 = -346, and the
  // last one ends at 154, 6 px above the logo.
  double top = std::min(-kSummaryHeight / 2, logoY() - half - kSummaryLineGapPx - total);
  for (const auto& line : lines) {
    line->position.y = top + line->height() / 2;
    top += line->height() + kSummaryLineGapPx;
  }
}

void articlepage_lead::removeFlight() {
  // Cleared before the early return, so the clock goes back to its large form even when no summary
  // was drawn.
  clockMinute_.reset();
  if (!flightinfo) return;
  flightinfo->removeSelf();
  flightinfo.reset();
  // Builds the weather again from the feed as it is now. The tracked flight must already be
  // cleared by then, or showWeather returns without drawing.
  if (const nlohmann::json* w = home_feed::weather(shell_.feeds.home.json)) {
    const nlohmann::json* temp = jsonv::member(*w, "temp");
    const nlohmann::json* code = jsonv::member(*w, "code");
    if (temp && code) showWeather(*temp, *code);
  }
}

}  // namespace zt

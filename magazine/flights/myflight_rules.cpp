// The my flight page's pure rules (see myflight_rules in myflight.h): times modulo a day,
// the offset, rate, desk and weather texts, the city of the first stopover and the share
// address. Every value the feed may leave out or give the wrong type gives nothing. Any
// thread.
#include "magazine/flights/myflight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "framework/core/json_util.h"
#include "framework/net/url_encode.h"
#include "magazine/flights/flight_times.h"
#include "platform/numbers.h"
#include "platform/settings.h"

namespace zt {

namespace myflight_rules {
namespace {
constexpr int kDay = 24 * 60;

// In C++ the remainder takes the sign of the left side, so a day is added and the remainder taken
// again: -30 gives 1410, which is 23:30, and 1500 gives 60.
long wrapDay(long minutes) { return ((minutes % kDay) + kDay) % kDay; }

// A missing key, a value without text and a malformed time all end as nothing, so callers need a
// single check.
std::optional<int> hmOf(const nlohmann::json& flight, std::string_view key) {
  const std::optional<std::string> t = jsonv::text(flight, key);
  return t ? parseHm(*t) : std::nullopt;
}
}  // namespace

// Reads a number given as a number or as text. An empty text gives nothing and not zero, which
// lets callers tell "no value" from 0.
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
  // The whole text must be used up, so "12abc" is refused. The finite check is needed as well
  // because strtod accepts "inf" and "nan".
  if (end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<int> parseHm(std::string_view t) {
  const size_t colon = t.find(':');
  // One or two digits before the colon and exactly two after it: "7:05" passes, "7:5" and ":30"
  // don't.
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || t.size() - colon - 1 != 2) return std::nullopt;
  int h = 0;
  int m = 0;
  // Digits gather into the hour before the colon and the minute after it: "14:35" gives 14 and 35,
  // in all 875. A second colon fails as a non-digit.
  for (size_t i = 0; i < t.size(); ++i) {
    if (i == colon) continue;
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    (i < colon ? h : m) = (i < colon ? h : m) * 10 + (t[i] - '0');
  }
  if (h > 23 || m > 59) return std::nullopt;
  return h * 60 + m;
}

// Takes any count of minutes, negative or beyond a day: 1505 wraps to 65 and reads "01:05". After
// the wrap the text has five characters, so the buffer is large enough.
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

// The offset in seconds, or nothing when it is absent, "Unknown" or unreadable. Nothing must not
// be taken for zero, which is a real offset.
std::optional<double> knownOffset(const nlohmann::json& flight) {
  const nlohmann::json* v = jsonv::member(flight, "timeoffset");
  if (!v || (v->is_string() && v->get_ref<const std::string&>() == "Unknown")) return std::nullopt;
  return numeric(v);
}

// The shared helper takes numeric offsets only; the feed also sends them as text.
std::optional<std::string> localArrival(const nlohmann::json& flight) {
  const std::optional<int> sched = hmOf(flight, "scheduled_time");
  const std::optional<int> length = hmOf(flight, "flighttime");
  const std::optional<double> offset = knownOffset(flight);
  if (!sched || !length || !offset) return std::nullopt;
  // Departure at 23:10 (1390), a flight of 2:30 (150) and an offset of 3600 seconds (60) make
  // 1600, which wraps to 160 and reads "02:40". Rounding down also holds for negative offsets.
  return hm(*sched + *length + static_cast<long>(std::floor(*offset / 60)));
}

std::string clockText(int utcMinutes, double offsetSeconds) {
  // The division keeps half-hour zones exact, 19800 seconds being 330 minutes. An offset that
  // isn't finite counts as none.
  const double shift = std::isfinite(offsetSeconds) ? std::floor(offsetSeconds / 60) : 0;
  // The shift is brought within a day before it becomes an integer, so a huge offset can't
  // overflow the sum. It may stay negative, which hm() wraps.
  return hm(utcMinutes + numbers::clampedInt<long>(std::fmod(shift, kDay)));
}

bool securityHigh(const nlohmann::json& home, const std::string& nowHm) {
  return flight_times::securityQueueLong(home, nowHm);
}

std::optional<std::string> rateText(const nlohmann::json& rate) {
  const std::optional<double> r = numeric(&rate);
  if (!r) return std::nullopt;
  // The larger the rate, the fewer the decimals: 1234.56 reads "1234.6" and 7.5 reads "7.5000".
  // The choice is made before rounding, so 9.99999 reads "10.0000".
  const int decimals = *r >= 1000 ? 1 : *r >= 100 ? 2 : *r >= 10 ? 3 : 4;
  std::array<char, 64> buf{};
  std::snprintf(buf.data(), buf.size(), "%.*f", decimals, *r);
  return buf.data();
}

std::string deskRange(const std::string& desk) {
  std::string out;
  // Drops each capital C and spaces out the dashes: "C12-C15" becomes "12 - 15".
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
  // Negative codes are refused here. A fractional number matches neither branch, leaves `digits`
  // empty and is refused below.
  if (code.is_number_integer() || code.is_number_unsigned()) {
    if (code.get<long long>() < 0) return std::nullopt;
    digits = std::to_string(code.get<long long>());
  } else if (code.is_string()) {
    digits = code.get<std::string>();
  }
  // Digits alone may enter the file name, and the limit of six keeps std::stoi from throwing for a
  // number out of range.
  if (digits.empty() || digits.size() > 6 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // Codes whose picture comes in a day and a night form; the others get a name without a suffix.
  // Night runs from 22:00 to 05:59, so 113 at 22 gives "113_night.png" and at 21 "113_day.png".
  static constexpr std::array<int, 11> kDayNight = {113, 116, 176, 179, 263, 293, 299, 305, 323, 329, 335};
  const int n = std::stoi(digits);
  std::string suffix;
  if (std::find(kDayNight.begin(), kDayNight.end(), n) != kDayNight.end())
    suffix = (localHour > 21 || localHour < 6) ? "_night" : "_day";
  return "weather_icons/orange/" + digits + suffix + ".png";
}

std::pair<std::string, std::string> cityAndAirport(const nlohmann::json& flight, bool english) {
  const nlohmann::json* stops = jsonv::member(flight, "stopovers");
  if (!stops || !stops->is_array() || stops->empty()) return {};
  const std::string name = jsonv::text((*stops)[0], english ? "name_en" : "name_ee", "");
  // The split is at the first dash: "Paris-Orly" gives Paris and Orly, and any further dash stays
  // in the airport's part. Without a dash the whole name is the city.
  const size_t dash = name.find('-');
  if (dash == std::string::npos) return {name, {}};
  return {name.substr(0, dash), name.substr(dash + 1)};
}

std::optional<std::string> shareAddress(const host::AppSettings& s, bool english, const std::string& city) {
  // The host is put into the address as it stands, so a "/", "?" or "@" in it would change where
  // the address leads. An empty host gives no address either.
  const bool plainHost =
      !s.shareDialogHost.empty() && std::all_of(s.shareDialogHost.begin(), s.shareDialogHost.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':';
      });
  if (!plainHost) return std::nullopt;
  // These texts are written already percent-encoded; the city is the one part encoded on the spot.
  const std::string caption = english ? "Rirared%20Airport%27s%20Facebook" : "Razizera%20Lennujaama%20Facebook";
  const std::string name = english ? "I%27m%20flying%20from%20Rirared%20Airport%20to%20"
                                   : "Lendan%20Razizera%20Lennujaamast%20sihtpunkti%20";
  return "https://" + s.shareDialogHost + "/dialog/feed?app_id=" + s.shareAppId +
         "&redirect_uri=" + s.shareRedirectUri + "&display=touch&picture=" + s.sharePicture +
         "&link=" + s.sharePageLink + "&caption=" + caption + "&name=" + name + url_encode(city) + "!";
}

}  // namespace myflight_rules

}  // namespace zt

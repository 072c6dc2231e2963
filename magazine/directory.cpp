/*
 * Reads directory sections and their entries out of the articles feed, and builds the offers
 * button. A section index goes through one table, which gives both the header picture's suffix and
 * the feed key that finds the section's list. The entry readers take one JSON entry and check its
 * type before reading, so a malformed entry yields an empty or zero result instead of an
 * exception. They keep no state; the feed and the language come from the shell at the time of the
 * call.
 */
#include "magazine/directory.h"

#include <cmath>
#include <limits>

#include "framework/core/log.h"
#include "magazine/magazine.h"

namespace zt::directory {

// The views point at string literals, so a returned row stays valid for as long as the program
// runs.
section sectionOf(int index) {
  switch (index) {
    case 4: return {4, "food", "soogikohad"};
    case 5: return {5, "shops", "kauplused"};
    case 6: return {6, "services", "teenused"};
    case 7: return {7, "airlines", "lennufirmad"};
    case 8: return {8, "transport", "transport"};
    case 9: return {9, "passengerinfo", "reisijainfo"};
    case 10: return {10, "maps", ""};
    default: return {index, "services", "reisijainfo"};
  }
}

std::string headerPicture(const magazine& shell, int index) {
  const bool english = shell.translations && shell.translations->id == "eng";
  return "headers/header_" + std::string(sectionOf(index).headerSuffix) + (english ? "_en" : "") + ".png";
}

// The pointer refers into the shell's own feed, so it must not be kept across a change of that
// JSON.
const nlohmann::json* sectionList(const magazine& shell, int index) {
  const section s = sectionOf(index);
  const nlohmann::json& feed = shell.articles.json;
  if (s.feedKey.empty() || !feed.is_object()) return nullptr;
  auto it = feed.find(std::string(s.feedKey));
  if (it == feed.end() || !it->is_array()) return nullptr;
  return &*it;
}

std::optional<long long> entryId(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  auto it = entry.find("ID");
  if (it == entry.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<long long>();
  if (it->is_number_float()) {
    const double v = it->get<double>();
    // Up to 9e15 a double holds every whole number exactly, so the cast below neither rounds nor
    // overflows: 12.0 gives 12, while 12.5 gives nothing.
    if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 9e15) return std::nullopt;
    return static_cast<long long>(v);
  }
  if (it->is_string()) {
    const std::string& t = it->get_ref<const std::string&>();
    // Eighteen digits stay below the long long limit of about 9.2e18, so the sum below cannot
    // overflow.
    if (t.empty() || t.size() > 18) return std::nullopt;
    long long v = 0;
    size_t i = t[0] == '-' ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
      // For "-12" the loop starts at index 1 and v goes 1, then 12; the sign is applied on return.
      v = v * 10 + (t[i] - '0');
    }
    return t[0] == '-' ? -v : v;
  }
  return std::nullopt;
}

std::string entryIdText(const nlohmann::json& entry) {
  std::optional<long long> id = entryId(entry);
  // Going through the number gives 7, 7.0 and "007" the same text, "7".
  return id ? std::to_string(*id) : std::string();
}

long long entryLikes(const nlohmann::json& entry) {
  if (!entry.is_object()) return 0;
  auto it = entry.find("likes");
  if (it == entry.end()) return 0;
  double v = 0;
  if (it->is_number()) {
    v = it->get<double>();
  } else if (it->is_string()) {
    const std::string& t = it->get_ref<const std::string&>();
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    // The whole text must be a number: "12 likes" counts as 0.
    if (end == t.c_str() || *end != '\0') return 0;
  } else {
    return 0;
  }
  // strtod also accepts "inf" and "nan", which must not reach the integer cast; a fraction is cut,
  // so 3.9 gives 3.
  if (!std::isfinite(v) || std::fabs(v) > 9e15) return 0;
  return static_cast<long long>(v);
}

std::string entryText(const nlohmann::json& entry, const char* key) {
  if (!entry.is_object()) return {};
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool safeName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

// ---- list ads: being built ----

std::vector<int> matchAds(const magazine& /*shell*/, const nlohmann::json& /*entry*/, std::string_view /*suffix*/) {
  return {};
}

bool hasAds(const magazine& shell, const nlohmann::json& entry, std::string_view suffix) {
  return !matchAds(shell, entry, suffix).empty();
}

std::string offersText(const magazine& /*shell*/, std::size_t count) { return std::to_string(count); }

offers_button::offers_button() : focusable("Ad area") { size = {kWidth, kHeight}; }

std::shared_ptr<offers_button> offers_button::create(magazine& /*shell*/, std::vector<int> ads,
                                                     std::function<void(offers_button&)> tapped) {
  auto b = make<offers_button>();
  b->ads = std::move(ads);
  // The button owns this closure, so it captures a plain pointer; a shared one would form a cycle
  // and keep the button alive forever.
  b->click = [raw = b.get(), tapped = std::move(tapped)](double, double) {
    if (tapped) tapped(*raw);
  };
  return b;
}

ad_overlay::ad_overlay(magazine& shell) : shell_(shell) {}
ad_overlay::~ad_overlay() = default;
void ad_overlay::open(object& /*body*/, const std::vector<int>& /*ads*/) { logLine("list ads: not built yet"); }
void ad_overlay::close() {}
void ad_overlay::closeOnLeaving() {}

}  // namespace zt::directory

// The ad parameter reader (ad_params.h). Application thread, during a template's `new`.
#include "framework/adkit/ad_params.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/zipfile.h"
#include "framework/draw/image.h"
#include "framework/draw/picture.h"
#include "framework/draw/rectangle.h"
#include "framework/storage/jsonfile.h"
#include "platform/numbers.h"
#include "platform/printable.h"

namespace zt::adkit {
namespace {

constexpr double kOneDayMs = 86'400'000;

std::string_view fileNameOf(param_file file) {
  return file == param_file::settingsValues ? "settings.json" : "parameters.json";
}

// A number as the log shows it: whole numbers without a fraction ("700", not "700.000000").
std::string shownNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// A JSON value as the log shows it, printable; a text in quotes, so "true" and true differ.
std::string shownValue(const nlohmann::json& v) {
  if (v.is_string()) return "\"" + host::printableName(v.get_ref<const std::string&>()) + "\"";
  return host::printableName(v.dump());
}

// The number a value holds: a JSON number (not a boolean), or a text that is wholly a
// decimal number ("700", "-0.5", "7e2"); finite only. No spaces, signs other than a
// leading "-", hexadecimal or "inf"/"nan" (from_chars takes those, the finiteness check
// refuses them).
std::optional<double> numberIn(const nlohmann::json& v) {
  double out = 0;
  if (v.is_number()) {
    out = v.get<double>();
  } else if (v.is_string()) {
    const std::string& text = v.get_ref<const std::string&>();
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out, std::chars_format::general);
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(out)) return std::nullopt;
  return out;
}

// One line per value that a present file gets wrong, naming the template and the key.
void warn(std::string_view templateName, std::string_view key, std::string_view what) {
  log("WARNING: ad parameter ", host::printableName(templateName), " \"", host::printableName(key), "\" ", what);
}

}  // namespace

ad_params ad_params::read(std::string_view templateName, param_file file) {
  ad_params out;
  out.template_ = std::string(templateName);
  const std::string_view fileName = fileNameOf(file);
  // Without an open package jsonfile would read the application's own documents: a file of
  // that name there belongs to the app, never to an ad.
  if (zipfile == nullptr) {
    log("ERROR: ad parameters read without an open package: ", host::printableName(templateName));
    return out;
  }
  JsonDocument doc = jsonfile::open(fileName);
  if (doc.json.is_null()) return out;  // missing, empty or not JSON: jsonfile has said so
  if (file == param_file::parametersTop) {
    if (!doc.json.is_object()) {
      log("NOTE: ad parameters: ", host::printableName(templateName), ": ", fileName,
          " is not an object, using the built-in values");
      return out;
    }
    out.values_ = std::make_shared<const nlohmann::json>(std::move(doc.json));
  } else {
    auto values = doc.json.is_object() ? doc.json.find("values") : doc.json.end();
    if (!doc.json.is_object() || values == doc.json.end() || !values->is_object()) {
      log("NOTE: ad parameters: ", host::printableName(templateName), ": ", fileName,
          " has no \"values\" object, using the built-in values");
      return out;
    }
    out.values_ = std::make_shared<const nlohmann::json>(std::move(*values));
  }
  out.present_ = true;
  return out;
}

bool ad_params::present() const { return present_; }

const nlohmann::json* ad_params::raw(std::string_view key) const {
  if (!present_ || !values_) return nullptr;
  auto it = values_->find(std::string(key));
  return it == values_->end() ? nullptr : &*it;
}

bool ad_params::flag(std::string_view key, bool fallback) const {
  if (!present_) return fallback;
  const nlohmann::json* v = raw(key);
  if (v == nullptr) return false;  // unset in a present file: not set, as the templates expect
  if (!v->is_string()) {
    // JSON true or 1 looks like "on" but is not the text "true": say so, then count it off.
    warn(template_, key, "is " + shownValue(*v) + ", not the text \"true\": not set");
    return false;
  }
  return v->get_ref<const std::string&>() == "true";
}

bool ad_params::isText(std::string_view key, std::string_view word) const {
  const nlohmann::json* v = raw(key);
  return v != nullptr && v->is_string() && v->get_ref<const std::string&>() == word;
}

std::optional<std::string> ad_params::text(std::string_view key, std::string_view fallback) const {
  if (!present_) return std::string(fallback);
  const nlohmann::json* v = raw(key);
  if (v == nullptr) {
    warn(template_, key, "unset, nothing used");
    return std::nullopt;
  }
  if (!v->is_string()) {
    warn(template_, key, "is " + shownValue(*v) + ", not a text: nothing used");
    return std::nullopt;
  }
  return v->get<std::string>();
}

std::optional<std::string> ad_params::picture(std::string_view key, std::string_view fallback) const {
  if (!present_) return std::string(fallback);
  const nlohmann::json* v = raw(key);
  if (v == nullptr) {
    warn(template_, key, "unset, grey placeholder");
    return std::nullopt;
  }
  if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
    warn(template_, key, "is " + shownValue(*v) + ", not a picture name: grey placeholder");
    return std::nullopt;
  }
  return v->get<std::string>();
}

double ad_params::number(std::string_view key, double fallback, double min, double max) const {
  if (!present_) return fallback;
  const nlohmann::json* v = raw(key);
  if (v == nullptr) {
    warn(template_, key, "unset, using " + shownNumber(fallback));
    return fallback;
  }
  const std::optional<double> n = numberIn(*v);
  if (!n) {
    warn(template_, key, "is " + shownValue(*v) + ", not a number: using " + shownNumber(fallback));
    return fallback;
  }
  const double kept = std::max(std::min(*n, max), min);  // well defined even for min > max
  if (kept != *n) warn(template_, key, shownNumber(*n) + " out of range, using " + shownNumber(kept));
  return kept;
}

double ad_params::durationMs(std::string_view key, double fallback) const {
  return number(key, fallback, 0, kOneDayMs);
}

int ad_params::count(std::string_view key, int fallback, count_range range, std::string_view pictureKeyPrefix) const {
  if (!present_) return fallback;
  const nlohmann::json* v = raw(key);
  double wanted = fallback;
  if (v == nullptr) {
    warn(template_, key, "unset, using " + std::to_string(fallback));
  } else if (const std::optional<double> n = numberIn(*v); !n || std::floor(*n) != *n) {
    warn(template_, key, "is " + shownValue(*v) + ", not a whole number: using " + std::to_string(fallback));
  } else {
    wanted = *n;
  }
  // Never more than the pictures the file names, but never below the least the mechanism
  // works with: the pictures missing then draw the grey placeholder.
  double most = range.max;
  if (!pictureKeyPrefix.empty()) most = std::min<double>(most, pictureKeys(pictureKeyPrefix, range.max));
  const double kept = std::max(std::min(wanted, most), double(range.min));
  if (kept != wanted) warn(template_, key, shownNumber(wanted) + " out of range, using " + shownNumber(kept));
  return numbers::checkedInt(kept).value_or(range.min);
}

int ad_params::pictureKeys(std::string_view prefix, int limit) const {
  int n = 0;
  while (n < limit) {
    const nlohmann::json* v = raw(std::string(prefix) + std::to_string(n + 1));
    if (v == nullptr || !v->is_string()) break;
    ++n;
  }
  return n;
}

std::shared_ptr<quad> parameterPicture(const std::optional<std::string>& name) {
  if (name) return image::create(*name);
  return picturePlaceholder(screenWidth, screenHeight);
}

}  // namespace zt::adkit

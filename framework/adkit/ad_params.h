// The ad parameter reader: which parameter file a template reads from its open package,
// and its values checked one by one (flags, texts, picture names, numbers, durations and
// counts), each falling back to the template's built-in value with a log line when a
// present file gets it wrong. Owns one read's values. Application thread, during a
// template's `new` only (the package is open as `zipfile` then).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zt {
class quad;
}

namespace zt::adkit {

enum class param_file {
  settingsValues,    // "settings.json", member "values"
  parametersValues,  // "parameters.json", member "values"
  parametersTop,     // "parameters.json", the top level
};

struct count_range {
  int min;
  int max;
};

// One template's parameters, read once during the template's `new` (the package is open).
// `present()` is false when the file is missing, empty, not JSON, not an object, or lacks
// `values` where expected: then every getter gives the template's built-in value, silently.
// When present, the file replaces every default: a key it lacks gives, with one log line,
// the built-in value for numbers and texts, "not set" for flags, and no picture (the caller
// draws the grey placeholder, see `picture`). Log lines name the template and the key,
// printable: "WARNING: ad parameter TEMPLATE "KEY" ..." for a value a present file gets
// wrong, "NOTE: ad parameters: ..." for a file that is there but not used. Read without an
// open package, it logs an "ERROR: " line and gives the built-in values: the app's own
// documents of those names are never an ad's parameters.
class ad_params {
 public:
  static ad_params read(std::string_view templateName, param_file file);

  bool present() const;
  // The raw value, when present and the key is there (for templates with unusual keys).
  const nlohmann::json* raw(std::string_view key) const;

  // A flag: on only for the JSON text "true" (JSON true, "True", 1 are off; a value that is
  // not a text is logged). Absent file: `fallback`. Present file without the key: off, no log.
  bool flag(std::string_view key, bool fallback) const;
  // Whether the value is exactly the text `word` (the few "false" flags); false without
  // the file or the key (the caller's built-in behaviour then applies).
  bool isText(std::string_view key, std::string_view word) const;
  // A text (addresses, numbers to dial): the JSON text; otherwise the fallback when the file
  // is absent, or nothing with a log line when the present file lacks it or has another type.
  std::optional<std::string> text(std::string_view key, std::string_view fallback) const;
  // A picture name: as `text`; nothing means "draw the grey placeholder".
  std::optional<std::string> picture(std::string_view key, std::string_view fallback) const;
  // A number: a JSON number or a text that is wholly a decimal number ("700", "-0.5");
  // non-finite or anything else gives `fallback` with a log line; outside [min, max] it is
  // clamped, with a log line.
  double number(std::string_view key, double fallback, double min, double max) const;
  // A duration in ms: `number` with min 0 and max one day (86,400,000): finite, at least 0.
  double durationMs(std::string_view key, double fallback) const;
  // A count: a finite whole number (2.5 is refused: fallback and a log line), clamped to
  // `range` and, when `pictureKeyPrefix` is given, to the number of consecutive picture keys
  // prefix1, prefix2, ... present; never below range.min, which the mechanism needs (the
  // pictures missing then draw the grey placeholder). Absent file: `fallback` as it is.
  int count(std::string_view key, int fallback, count_range range, std::string_view pictureKeyPrefix = {}) const;
  // The number of consecutive keys prefix1..prefixN present with text values (N <= limit).
  int pictureKeys(std::string_view prefix, int limit) const;

 private:
  std::string template_;
  std::shared_ptr<const nlohmann::json> values_;  // the object the template reads, or null
  bool present_ = false;
};

// A picture node for a parameter: image::create(name) read from the open package, or, when
// the name is nothing, the grey full-screen placeholder of a missing picture (screenWidth x
// screenHeight, colour 0.3, 0.3, 0.3; takes no presses).
std::shared_ptr<quad> parameterPicture(const std::optional<std::string>& name);

}  // namespace zt::adkit

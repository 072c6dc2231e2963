// The run's configuration: a JSON file of settings, the command-line options that override
// it, and the checks that refuse a bad value at start. Pure apart from reading the files it
// names; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http.h"
#include "platform/settings.h"

namespace zt::host {

// The options that override a file's values; an option not given stays empty.
struct ConfigOverrides {
  std::optional<std::string> baseUrl;   // --base-url
  std::optional<std::string> adServer;  // --ad-server
  std::optional<std::string> caFile;    // --ca-file
};

struct ConfigResult {
  AppSettings settings;
  // Empty when the settings are good; else one line naming the file or option and the key.
  // Never holds the device token.
  std::string error;
  bool ok() const { return error.empty(); }
};

// The settings of the JSON object `text` (`name` starts messages), then `overrides`,
// then the checks. Every key is optional; a missing one keeps its default. Unknown keys,
// values of the wrong JSON type and bad values are refused.
ConfigResult parseConfig(std::string_view text, std::string_view name, const ConfigOverrides& overrides = {});

// As parseConfig on the file `path`; an empty path reads no file (the defaults).
ConfigResult loadConfig(const std::string& path, const ConfigOverrides& overrides = {});

// Every key a settings file may hold, in the order --help lists them.
std::vector<std::string_view> configKeys();

// The lines of --help that list the settings keys: every key of `configKeys`, comma-separated,
// wrapped before `width` columns, each line indented by `indent` spaces and ending in a newline.
std::string configKeysHelp(size_t indent, size_t width);

// The epoch milliseconds of `--epoch MS`: a whole number of milliseconds from 1970 to the
// year 9999. Nothing for anything else.
std::optional<double> parseEpochMs(std::string_view text);

// `base` with the settings' extra CA file and time-outs.
HttpSettings httpSettingsFor(const AppSettings& settings, HttpSettings base = {});

}  // namespace zt::host

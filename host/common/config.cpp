/*
 * Turns a settings file, or the built-in defaults alone, into AppSettings and stops at the first
 * problem with a message. loadConfig bounds and reads the file, then parseConfig refuses nested or
 * repeated keys, stores each value through a table of member pointers, lays the command-line
 * values on top and runs check last. Since check sees the merged settings, defaults are tested
 * like file values, and a bad text that an option replaces is not reported. The same key tables
 * feed the help text.
 */
#include "host/common/config.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "platform/printable.h"
#include "platform/web_view.h"

namespace zt::host {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr size_t kMaxConfigBytes = size_t{1} << 20;
// A full system bundle is about 200 KiB; anything far larger is not a CA file.
constexpr std::uintmax_t kMaxCaFileBytes = std::uintmax_t{16} << 20;
constexpr double kMaxTimeoutMs = 86'400'000;      // a day
constexpr double kMaxPictureCacheMB = 1'048'576;  // a terabyte

std::string inQuotes(std::string_view text) { return "\"" + printable(text) + "\""; }

using TextSetting = std::pair<std::string_view, std::string AppSettings::*>;

// The advertiser pages the ads open: https only, like every page the app opens itself.
constexpr TextSetting kAdvertiserPages[] = {
    {"cardStackWebUrl", &AppSettings::cardStackWebUrl},
    {"shelfWebUrl", &AppSettings::shelfWebUrl},
    {"scratchPanoramaWebUrl", &AppSettings::scratchPanoramaWebUrl},
    {"quizWebUrl", &AppSettings::quizWebUrl},
};

// Every setting a file may give as text, by its key.
constexpr TextSetting kTextSettings[] = {
    {"baseUrl", &AppSettings::baseUrl},
    {"adServer", &AppSettings::adServer},
    {"caFile", &AppSettings::caFile},
    {"trackerId", &AppSettings::trackerId},
    {"socialDomain", &AppSettings::socialDomain},
    {"pushSpool", &AppSettings::pushSpool},
    {"shareDialogHost", &AppSettings::shareDialogHost},
    {"shareAppId", &AppSettings::shareAppId},
    {"shareRedirectUri", &AppSettings::shareRedirectUri},
    {"sharePicture", &AppSettings::sharePicture},
    {"sharePageLink", &AppSettings::sharePageLink},
    {"cardStackWebUrl", &AppSettings::cardStackWebUrl},
    {"shelfWebUrl", &AppSettings::shelfWebUrl},
    {"scratchPanoramaWebUrl", &AppSettings::scratchPanoramaWebUrl},
    {"quizWebUrl", &AppSettings::quizWebUrl},
    {"webMapAddress", &AppSettings::webMapAddress},
    {"adWrapperBase", &AppSettings::adWrapperBase},
};

// The settings a file gives as numbers, and the one that may also be null.
constexpr std::string_view kNumberSettings[] = {"connectTimeoutMs", "requestTimeoutMs", "pictureCacheMB"};
constexpr std::string_view kTokenSetting = "deviceToken";

// An address of `scheme` with a host, ending in "/", without spaces, controls, query or fragment.
bool directoryAddress(std::string_view url, bool httpsOnly) {
  std::string_view rest;
  if (url.starts_with("https://"))
    rest = url.substr(8);
  else if (!httpsOnly && url.starts_with("http://"))
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/' || !url.ends_with("/")) return false;
  // The cast matters where char is signed: without it, bytes from 0x80 up would be negative and
  // count as controls. With it they pass this test.
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '?' || c == '#' || c == '\\') return false;
  return true;
}

// Two letters, a hyphen, eight digits, a hyphen, one digit.
bool trackerIdForm(std::string_view id) {
  // 2 + 1 + 8 + 1 + 1 = 13 characters, as in "AB-12345678-9": letters at 0 and 1, hyphens at 2 and
  // 11, digits at 3 to 10 and at 12. The length test comes first so that the loop needs no check
  // for a missing tail.
  if (id.size() != 13) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    const bool ok = i < 2 ? ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                          : (i == 2 || i == 11 ? c == '-' : c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

bool hostName(std::string_view name) {
  // 253 characters is the longest a DNS name can be in text form. A dot at either end would mean
  // an empty label, which the last line also refuses in the middle, as in "a..b".
  if (name.empty() || name.size() > 253 || name.front() == '.' || name.back() == '.' || name.front() == '-')
    return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
      return false;
  return name.find("..") == std::string_view::npos;
}

// Printable ASCII without spaces: what a push service hands out.
bool tokenForm(std::string_view token) {
  if (token.empty() || token.size() > 4096) return false;
  // Bytes from 0x80 up are refused whether char is signed or not: signed, they are negative and
  // fall under the first test; unsigned, they meet the second.
  for (const char c : token)
    if (c <= 0x20 || c >= 0x7f) return false;
  return true;
}

// The deepest nesting of arrays and objects outside strings; the settings are one flat
// object, and a deep document would only cost stack to refuse.
int nesting(std::string_view text) {
  // A flat object gives 1, {"a":[1]} gives 2 and a bare number gives 0. Brackets are only counted,
  // not matched, so mismatched ones are left for the JSON parser to refuse.
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets behind it are not counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

// How many PEM certificates the text holds; the TLS library would otherwise take a file
// without any in silence and every HTTPS exchange would fail later for no stated reason.
int pemCertificates(const std::string& text) {
  // The BIO reads from the caller's text without copying it, so text must stay unchanged until
  // BIO_free. The cast to int holds because checkCaFile refuses files over 16 MiB before it gets
  // here.
  BIO* bio = BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
  if (!bio) return 0;
  int count = 0;
  // Each call moves on to the next certificate and returns null at the end of the text or at the
  // first block it cannot read, so the count covers the certificates before that point. The caller
  // only asks whether it is zero.
  while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    X509_free(cert);
    ++count;
  }
  ERR_clear_error();  // the read that ends the loop leaves an error behind
  BIO_free(bio);
  return count;
}

std::string checkCaFile(const std::string& path) {
  // An empty path means no extra CA file and is accepted.
  if (path.empty()) return {};
  if (path.find('\0') != std::string::npos) return "must be a path";
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return "the file " + inQuotes(path) + " does not exist";
  if (!fs::is_regular_file(status)) return inQuotes(path) + " is not a file";
  if (::access(path.c_str(), R_OK) != 0) return "the file " + inQuotes(path) + " cannot be read";
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return "the file " + inQuotes(path) + " cannot be read";
  if (size == 0) return "the file " + inQuotes(path) + " is empty";
  if (size > kMaxCaFileBytes) return "the file " + inQuotes(path) + " is larger than 16 MiB";
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Keeps only the bytes really read, in case the file shrank after its size was taken; the zero
  // padding is not parsed.
  text.resize(static_cast<size_t>(in.gcount()));
  if (pemCertificates(text) == 0) return "the file " + inQuotes(path) + " holds no PEM certificate";
  return {};
}

// Empty when the settings are good; else what is wrong, prefixed by where the value came from.
std::string check(const AppSettings& s, std::string_view fileName, const ConfigOverrides& o) {
  // An option replaces the file's value, so when one was given the message blames it: "--base-url:
  // must be ..." rather than the file name followed by "baseUrl". Only the three settings with an
  // option need this.
  const auto from = [&](const std::optional<std::string>& option, const char* optionName, const char* key) {
    return option ? std::string(optionName) + ": " : std::string(fileName) + ": \"" + key + "\" ";
  };
  if (!directoryAddress(s.baseUrl, true))
    return from(o.baseUrl, "--base-url", "baseUrl") + "must be an https:// address ending in \"/\", not " +
           inQuotes(s.baseUrl);
  if (!directoryAddress(s.adServer, false))
    return from(o.adServer, "--ad-server", "adServer") + "must be an http(s):// address ending in \"/\", not " +
           inQuotes(s.adServer);
  if (std::string problem = checkCaFile(s.caFile); !problem.empty())
    return from(o.caFile, "--ca-file", "caFile") + problem;
  const std::string file(fileName);
  if (!trackerIdForm(s.trackerId))
    return file + ": \"trackerId\" must be two letters, a hyphen, 8 digits, a hyphen and a digit, not " +
           inQuotes(s.trackerId);
  if (!hostName(s.socialDomain))
    return file + ": \"socialDomain\" must be a domain name, not " + inQuotes(s.socialDomain);
  // The token is a secret: its value is never part of a message.
  if (s.deviceToken && !tokenForm(*s.deviceToken))
    return file + ": \"deviceToken\" must be printable ASCII without spaces";
  if (s.pushSpool.find('\0') != std::string::npos) return file + ": \"pushSpool\" must be a path";
  for (const auto& [key, member] : kAdvertiserPages)
    if (const std::string& page = s.*member; !isWebAddress(page) || !page.starts_with("https://"))
      return file + ": \"" + std::string(key) + "\" must be an https:// address, not " + inQuotes(page);
  if (!isWebAddress(s.webMapAddress))
    return file + ": \"webMapAddress\" must be an http:// or https:// address, not " + inQuotes(s.webMapAddress);
  if (s.adWrapperBase.rfind("https://", 0) != 0 || !isWebAddress(s.adWrapperBase))
    return file + ": \"adWrapperBase\" must be an https:// address, not " + inQuotes(s.adWrapperBase);
  for (const auto& [key, value] :
       {std::pair{"connectTimeoutMs", s.connectTimeoutMs}, std::pair{"requestTimeoutMs", s.requestTimeoutMs}})
    if (!(std::isfinite(value) && value > 0 && value <= kMaxTimeoutMs))
      return file + ": \"" + key + "\" must be milliseconds above 0 and at most a day";
  if (!(std::isfinite(s.pictureCacheMB) && s.pictureCacheMB > 0 && s.pictureCacheMB <= kMaxPictureCacheMB))
    return file + ": \"pictureCacheMB\" must be megabytes above 0 and at most 1048576";
  return {};
}

}  // namespace

ConfigResult parseConfig(std::string_view text, std::string_view name, const ConfigOverrides& overrides) {
  ConfigResult r;
  // This prefix starts the parse errors and is also passed to check, so both kinds of message name
  // the file alike.
  const std::string file = "configuration " + inQuotes(name);
  // Returns a copy of r as it stands. After a failure in the loop below, settings may hold some of
  // the file's values, so a caller must look at ok() before using them.
  const auto fail = [&](const std::string& message) {
    r.error = message;
    return r;
  };
  if (nesting(text) > 1) return fail(file + ": must be one JSON object of settings, without nested values");
  // The JSON reader keeps the last of two equal keys in silence; a file that sets one twice
  // is a mistake like any other, so the first repeated key is named.
  std::vector<std::string> keys;
  // An optional rather than an empty string, because "" is itself a valid JSON key and may be the
  // repeated one.
  std::optional<std::string> repeated;
  const json::parser_callback_t noteKeys = [&](int depth, json::parse_event_t event, json& parsed) {
    // Depth 1 is a key directly inside the outermost object.
    if (event == json::parse_event_t::key && depth == 1 && !repeated) {
      const std::string& key = parsed.get_ref<const std::string&>();
      if (std::find(keys.begin(), keys.end(), key) != keys.end())
        repeated = key;
      else
        keys.push_back(key);
    }
    // Returning false would drop the value from the document.
    return true;
  };
  // The false turns exceptions off: broken text, an empty file included, comes back as a discarded
  // value.
  json doc = json::parse(text, noteKeys, false);
  if (doc.is_discarded()) return fail(file + ": is not valid JSON");
  if (repeated) return fail(file + ": the key " + inQuotes(*repeated) + " is set twice");
  // The nesting test lets a bare number or a flat array such as [1, 2] through, so the outer type
  // is tested here.
  if (!doc.is_object()) return fail(file + ": must be one JSON object of settings");

  AppSettings& s = r.settings;
  // The default json object keeps its keys sorted, so with several bad keys the one reported is
  // first by name, not by place in the file.
  for (const auto& item : doc.items()) {
    const std::string& key = item.key();
    const json& value = item.value();
    const auto wrong = [&](const char* type) { return fail(file + ": \"" + printable(key) + "\" must be " + type); };
    std::string* textSlot = nullptr;
    for (const auto& [settingKey, member] : kTextSettings)
      if (key == settingKey) textSlot = &(s.*member);
    // The slots are matched by position in kNumberSettings, so reordering that table means
    // reordering this chain. A name added there without a branch here would be listed in the help
    // yet refused as unknown.
    double* numberSlot = key == kNumberSettings[0]   ? &s.connectTimeoutMs
                         : key == kNumberSettings[1] ? &s.requestTimeoutMs
                         : key == kNumberSettings[2] ? &s.pictureCacheMB
                                                     : nullptr;
    if (textSlot) {
      if (!value.is_string()) return wrong("a string");
      *textSlot = value.get<std::string>();
    } else if (numberSlot) {
      if (!value.is_number()) return wrong("a number");
      *numberSlot = value.get<double>();
    } else if (key == kTokenSetting) {
      if (value.is_null())
        s.deviceToken.reset();
      else if (value.is_string())
        s.deviceToken = value.get<std::string>();
      else
        return wrong("a string or null");
    } else {
      return fail(file + ": unknown key " + inQuotes(key));
    }
  }
  // Overrides go in before check, so a badly formed address in the file does no harm when an
  // option replaces it; a value of the wrong JSON type has already been refused above.
  if (overrides.baseUrl) s.baseUrl = *overrides.baseUrl;
  if (overrides.adServer) s.adServer = *overrides.adServer;
  if (overrides.caFile) s.caFile = *overrides.caFile;
  r.error = check(s, file, overrides);
  return r;
}

std::vector<std::string_view> configKeys() {
  // The views point at string literals in the tables, so they stay valid after the vector is gone.
  std::vector<std::string_view> keys;
  for (const auto& [key, member] : kTextSettings) keys.push_back(key);
  keys.insert(keys.end(), std::begin(kNumberSettings), std::end(kNumberSettings));
  keys.push_back(kTokenSetting);
  return keys;
}

std::string configKeysHelp(size_t indent, size_t width) {
  const std::vector<std::string_view> keys = configKeys();
  std::string out, line(indent, ' ');
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string word = std::string(keys[i]) + (i + 1 < keys.size() ? "," : "");
    // A line stays shorter than width. With indent 2 and width 20, "  baseUrl," is 10 long and
    // "adServer," is 9, so 10 + 1 + 9 = 20 wraps; "caFile," then joins at 11 + 1 + 7 = 19. The
    // first test lets a word wider than the line stand alone instead of leaving a blank line
    // before it.
    if (line.size() > indent && line.size() + 1 + word.size() >= width) {
      out += line + "\n";
      line.assign(indent, ' ');
    }
    if (line.size() > indent) line += ' ';
    line += word;
  }
  return out + line + "\n";
}

ConfigResult loadConfig(const std::string& path, const ConfigOverrides& overrides) {
  if (path.empty()) {
    ConfigResult r;
    if (overrides.baseUrl) r.settings.baseUrl = *overrides.baseUrl;
    if (overrides.adServer) r.settings.adServer = *overrides.adServer;
    if (overrides.caFile) r.settings.caFile = *overrides.caFile;
    r.error = check(r.settings, "the defaults", overrides);
    return r;
  }
  const std::string file = "configuration " + inQuotes(path);
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return {.error = file + ": no such file"};
  // Refusing anything but a regular file before opening it keeps the read from waiting on a pipe.
  if (!fs::is_regular_file(status)) return {.error = file + ": is not a file"};
  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (in) {
    // One byte more than the limit is asked for: a file of exactly 1 MiB passes, and a larger one
    // is recognised without reading the rest.
    text.resize(kMaxConfigBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
  }
  // A file shorter than the buffer ends the read with both the fail and the end-of-file flags set,
  // which is normal. Failure without end of file means that the open or the read itself failed.
  if (!in && !in.eof()) return {.error = file + ": cannot be read"};
  if (text.size() > kMaxConfigBytes) return {.error = file + ": is larger than 1 MiB"};
  return parseConfig(text, path, overrides);
}

std::optional<double> parseEpochMs(std::string_view text) {
  long long ms = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading space or plus sign, and ptr must reach the end, so "+5", " 5",
  // "5ms" and an empty text give nothing. Digits too many for a long long set ec.
  auto [ptr, ec] = std::from_chars(text.data(), end, ms);
  // Up to the end of 9999, so every date the calendar code prints has four digits.
  if (ec != std::errc() || ptr != end || ms < 0 || ms > 253'402'300'799'999LL) return std::nullopt;
  // The upper limit is far below 2^53, so the double holds each accepted value exactly.
  return static_cast<double>(ms);
}

HttpSettings httpSettingsFor(const AppSettings& settings, HttpSettings base) {
  // An empty caFile also replaces whatever base had; fields not set here keep base's values.
  base.extraCaFile = settings.caFile;
  // Whole milliseconds, at least 1: the client takes 0 for "no limit".
  base.connectTimeoutMs = std::max(1L, std::lround(settings.connectTimeoutMs));
  base.totalTimeoutMs = std::max(1L, std::lround(settings.requestTimeoutMs));
  return base;
}

}  // namespace zt::host

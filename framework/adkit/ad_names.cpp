// Ad names from records (ad_names.h). Stateless; logs on the application thread.
#include "framework/adkit/ad_names.h"

#include <nlohmann/json.hpp>

#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "platform/printable.h"

namespace zt::adkit {
namespace {

// Tests plain ASCII ranges, so a byte outside them, such as part of a UTF-8 sequence, is refused.
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// ASCII arithmetic that does not depend on the locale: 'F' - 'A' + 'a' gives 'f'. Digits and
// lower-case letters pass through unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The value as the log shows it: a text printable, anything else as its JSON.
std::string shown(const nlohmann::json* value) {
  if (value == nullptr) return "";
  if (value->is_string()) return host::printableName(value->get_ref<const std::string&>());
  return host::printableName(value->dump());
}

// An absent value and one that is not a text both give nothing, just like a malformed text. A
// caller that must tell them apart checks the type first, as adNamesOf does for the codebase
// entry.
std::optional<std::string> digestOf(const nlohmann::json* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return adDigest(value->get_ref<const std::string&>());
}

}  // namespace

std::optional<std::string> adDigest(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  std::string digest;
  digest.reserve(32);
  for (char c : text) {
    if (!isHexDigit(c)) return std::nullopt;
    digest.push_back(lower(c));
  }
  return digest;
}

bool isAdTemplatePath(std::string_view path) {
  if (!path.starts_with(kAdTemplatePrefix)) return false;
  const std::string_view digits = path.substr(kAdTemplatePrefix.size());
  // adDigest accepts either case, so the comparison with the original digits is what refuses upper
  // case: "AB" comes back as "ab" and no longer matches.
  std::optional<std::string> digest = adDigest(digits);
  return digest && *digest == digits;
}

std::optional<AdNames> adNamesOf(const nlohmann::json& record) {
  const nlohmann::json* md5 = jsonv::member(record, "md5");
  std::optional<std::string> own = digestOf(md5);
  if (!own) {
    log("ERROR: ad record refused: md5 \"", shown(md5), "\" is not 32 hexadecimal digits");
    return std::nullopt;
  }
  std::string templateDigest = *own;
  // A codebase entry without a text `md5` names no template: the record's own digest does.
  const nlohmann::json* codebase = jsonv::member(record, "codebase");
  // An absent, non-array or empty codebase keeps the record's own digest. The emptiness test has
  // to precede front(), which is undefined on an empty array.
  if (codebase != nullptr && codebase->is_array() && !codebase->empty()) {
    const nlohmann::json* first = jsonv::member(codebase->front(), "md5");
    if (first != nullptr && first->is_string()) {
      std::optional<std::string> named = digestOf(first);
      if (!named) {
        log("ERROR: ad record refused: codebase md5 \"", shown(first), "\" is not 32 hexadecimal digits");
        return std::nullopt;
      }
      templateDigest = *named;
    }
  }
  return AdNames{*own, *own + ".zip", std::string(kAdTemplatePrefix) + templateDigest};
}

}  // namespace zt::adkit

// The names an ad record gives: its package file and its template, both from 32 hexadecimal
// digits lower-cased, so a record can never name a file outside its own package or a
// template by a case the registry does not hold. Stateless; any thread.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace zt::adkit {

inline constexpr std::string_view kAdTemplatePrefix = "ads/";

// 32 hexadecimal digits in any case, lower-cased; nothing for any other text.
std::optional<std::string> adDigest(std::string_view text);
// "ads/" + exactly 32 lower-case hexadecimal digits.
bool isAdTemplatePath(std::string_view path);

struct AdNames {
  std::string md5;           // the record's md5, lower case: the package's own digest
  std::string packageFile;   // md5 + ".zip" in the documents folder
  std::string templatePath;  // "ads/" + codebase[0].md5 when the record has one, else "ads/" + md5
};
// The names an ad record gives; nothing, with one log line, when `md5` is not 32 hex digits
// or the first `codebase` entry carries an `md5` that is not. A non-object record and absent
// or mistyped fields read as absent. Logs, so application thread.
std::optional<AdNames> adNamesOf(const nlohmann::json& record);

}  // namespace zt::adkit

// Reading outside JSON (feeds, ad records, stored documents) without ever throwing: the one
// decode every outside document goes through (parseJson, with its depth limit), and
// accessors where a missing key, JSON null and a wrong type all read as absent. Also the
// debugging helpers print_r and recursive_compare, all in `zt::jsonv` (`jsonv::text(j, "gate")`)
// so they never meet the drawables' names. Include only where JSON is handled: nlohmann is
// heavy. Any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace zt {

using json = nlohmann::json;

namespace jsonv {

// The deepest nesting of arrays and objects a document from outside may have: `[]` is 1
// level, `[[]]` 2. Copying, dumping, comparing and printing a document recurse once per
// level: 200 KB of brackets 100,000 deep overflow a thread's stack. No feed, answer or
// stored document comes near the limit.
inline constexpr int kMaxJsonDepth = 256;

struct json_limits {
  int maxDepth = kMaxJsonDepth;  // levels; a deeper document is refused
};

// The document `text` holds, or nothing when it is not JSON, is nested deeper than
// `limits.maxDepth` or does not fit in memory: callers take a document too deep exactly as
// one that does not decode. Never throws.
std::optional<json> parseJson(std::string_view text, json_limits limits = {});

// The member `key` of an object, or nullptr.
const json* member(const json& j, std::string_view key);
std::optional<std::string> text(const json& j, std::string_view key);
std::string text(const json& j, std::string_view key, std::string fallback);
double number(const json& j, std::string_view key, double fallback);
bool boolean(const json& j, std::string_view key, bool fallback);

// A copy of a document. JSON values here are values, so nested records are copied too.
inline json shallowCopy(const json& value) { return value; }

// Logs one line per leaf: prefix, the path of keys each followed by " -> ", the last key,
// a tab and the leaf value. Array positions count from 1.
void print_r(const json& value, const std::string& prefix = "");

// Deep equality; nullptr is an absent value, which equals only another absent value.
bool recursive_compare(const json* a, const json* b);

}  // namespace jsonv
}  // namespace zt

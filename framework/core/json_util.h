// Reading outside JSON (feeds, ad records, stored documents) without ever throwing: a
// missing key, JSON null and a wrong type all read as absent. Also the debugging helpers
// print_r and recursive_compare. Include only where JSON is handled: nlohmann is heavy.
// Any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace zt {

using json = nlohmann::json;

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

}  // namespace zt

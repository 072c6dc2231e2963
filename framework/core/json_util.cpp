#include "framework/core/json_util.h"

#include "framework/core/log.h"

#include <exception>
#include <string_view>
#include <vector>

namespace zt::jsonv {
namespace {
// Whether the arrays and objects of `text`, read as JSON, nest deeper than `maxDepth`. One
// pass with no allocation, before the parse: nlohmann's parser callback sees the depth too,
// but with a callback every closing bracket rescans its parent's members, which makes a
// megabyte of `[{},{},...]` take half a minute. Text that is not JSON may count wrong; the
// parse refuses it anyway.
bool nestedDeeperThan(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character, a quote included
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}
}  // namespace

std::optional<json> parseJson(std::string_view text, json_limits limits) {
  if (nestedDeeperThan(text, limits.maxDepth)) return std::nullopt;
  try {
    // The parser itself keeps its levels on a list of its own, not on the stack.
    json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
  } catch (const std::exception&) {  // memory ran out
    return std::nullopt;
  }
}

const json* member(const json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

std::optional<std::string> text(const json& j, std::string_view key) {
  const json* m = member(j, key);
  if (!m || !m->is_string()) return std::nullopt;
  return m->get<std::string>();
}

std::string text(const json& j, std::string_view key, std::string fallback) {
  auto t = text(j, key);
  return t ? *t : std::move(fallback);
}

double number(const json& j, std::string_view key, double fallback) {
  const json* m = member(j, key);
  return m && m->is_number() ? m->get<double>() : fallback;
}

bool boolean(const json& j, std::string_view key, bool fallback) {
  const json* m = member(j, key);
  return m && m->is_boolean() ? m->get<bool>() : fallback;
}

namespace {
std::string leafText(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return numberText(v.get<double>());
  return v.dump();
}

// Depth first with a stack of its own rather than recursion: the output's order, with no
// limit of the thread's stack on the nesting.
void printLeaves(const json& value, const std::string& prefix) {
  if (!value.is_structured()) {
    logLine(prefix + leafText(value));
    return;
  }
  struct level {
    const json* container;
    json::const_iterator next;
    size_t position;   // of `next`, from 0
    std::string path;  // the keys down to `container`, each followed by " -> "
  };
  std::vector<level> open{{&value, value.cbegin(), 0, ""}};
  while (!open.empty()) {
    level& top = open.back();
    if (top.next == top.container->cend()) {
      open.pop_back();
      continue;
    }
    const std::string key = top.container->is_object() ? top.next.key() : std::to_string(top.position + 1);
    const json& child = *top.next;
    ++top.next;
    ++top.position;
    if (child.is_structured() && !child.empty())
      open.push_back({&child, child.cbegin(), 0, top.path + key + " -> "});  // `top` is not used after this
    else
      logLine(std::string(prefix).append(top.path).append(key).append("\t").append(leafText(child)));
  }
}
}  // namespace

void print_r(const json& value, const std::string& prefix) { printLeaves(value, prefix); }

bool recursive_compare(const json* a, const json* b) {
  if (!a || !b) return a == b;
  return *a == *b;
}

}  // namespace zt::jsonv

#include "framework/core/json_util.h"

#include "framework/core/log.h"

namespace zt {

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

void printLeaves(const json& value, const std::string& prefix, const std::string& path) {
  auto visit = [&](const std::string& key, const json& child) {
    if (child.is_structured() && !child.empty())
      printLeaves(child, prefix, path + key + " -> ");
    else
      logLine(prefix + path + key + "\t" + leafText(child));
  };
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) visit(it.key(), it.value());
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) visit(std::to_string(i + 1), value[i]);
  } else {
    logLine(prefix + path + leafText(value));
  }
}
}  // namespace

void print_r(const json& value, const std::string& prefix) { printLeaves(value, prefix, ""); }

bool recursive_compare(const json* a, const json* b) {
  if (!a || !b) return a == b;
  return *a == *b;
}

}  // namespace zt

/*
 * Maps component paths to factories; creation looks the path up and runs its factory with the
 * caller's arguments.
 */
#include "framework/core/registry.h"

#include <map>
#include <set>

#include "framework/core/log.h"
#include "framework/core/object.h"

namespace zt {
namespace {

// Created on first use, so registration can't run before the map exists; `std::less<>` allows
// lookup by `string_view`.
std::map<std::string, component_factory, std::less<>>& factories() {
  static std::map<std::string, component_factory, std::less<>> map;
  return map;
}

}  // namespace

void registerComponent(std::string path, component_factory factory) {
  factories()[std::move(path)] = std::move(factory);
}

bool hasComponent(std::string_view path) { return factories().find(path) != factories().end(); }

std::shared_ptr<object> createComponent(std::string_view path, const component_args& args) {
  auto it = factories().find(path);
  if (it == factories().end()) {
    static std::set<std::string, std::less<>> reported;
    // `emplace` reports true only for a path's first failure.
    if (reported.emplace(path).second) log("ERROR: unknown component: ", path);
    return nullptr;
  }
  return it->second(args);
}

}  // namespace zt

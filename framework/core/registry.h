// The registry of components by path: pages ("magazine/articlepage"), ad templates
// ("ads/" + an MD5) and the other components the app looks up by name are registered
// here explicitly, one function per folder, and built with an argument list in order.
// Application thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zt {

class object;

// One argument of a component's constructor.
using component_arg = std::variant<std::monostate, bool, double, std::string, std::shared_ptr<object>,
                                   std::shared_ptr<const nlohmann::json>>;
using component_args = std::vector<component_arg>;
using component_factory = std::function<std::shared_ptr<object>(const component_args& args)>;

// Later registrations of a path replace earlier ones.
void registerComponent(std::string path, component_factory factory);
bool hasComponent(std::string_view path);
// Builds the component at `path`; an unknown path is logged once and gives nullptr.
std::shared_ptr<object> createComponent(std::string_view path, const component_args& args = {});

// Typed access to an argument: the value when it is there with that type, else `fallback`.
template <typename T>
T arg(const component_args& args, size_t index, T fallback = T{}) {
  if (index >= args.size()) return fallback;
  if (const T* v = std::get_if<T>(&args[index])) return *v;
  return fallback;
}

}  // namespace zt

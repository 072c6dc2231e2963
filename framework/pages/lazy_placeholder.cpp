// What the lazy page placeholders share (see lazy_placeholder.h): holding the parameters,
// building the page through the registry, making and dropping the cache, the bypass
// switch. The versions' own rules live in their files. Application thread only.
#include "framework/pages/lazy_placeholder.h"

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/core/log.h"

namespace zt {
namespace {
constexpr double kAwayIntervalMs = 500;  // refreshes of a page away from the centre
}  // namespace

std::string componentArgText(const component_arg& arg) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "nil"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(double d) const { return numberText(d); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const std::shared_ptr<object>& n) const { return n ? n->identifier : "nil"; }
    // Text that is not UTF-8 is shown with replacement characters: the strict dump throws.
    std::string operator()(const std::shared_ptr<const nlohmann::json>& j) const {
      return j ? j->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : "nil";
    }
  };
  return std::visit(Visitor{}, arg);
}

std::vector<held_arg> holdArgs(const component_args& args) {
  std::vector<held_arg> held;
  held.reserve(args.size());
  for (const component_arg& a : args) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::shared_ptr<object>>)
            held.emplace_back(std::weak_ptr<object>(v));
          else
            held.emplace_back(v);
        },
        a);
  }
  return held;
}

component_args releaseArgs(const std::vector<held_arg>& held) {
  component_args args;
  args.reserve(held.size());
  for (const held_arg& h : held) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::weak_ptr<object>>)
            args.emplace_back(v.lock());
          else
            args.emplace_back(v);
        },
        h);
  }
  return args;
}

lazy_placeholder::lazy_placeholder(std::string ident, std::string path, component_args params)
    : object(std::move(ident)), source(std::move(path)), parameters(holdArgs(params)) {}

std::string lazy_placeholder::secondParameterText() const {
  if (parameters.size() < 2) return "nil";
  return componentArgText(releaseArgs({parameters[1]})[0]);
}

std::shared_ptr<object> lazy_placeholder::buildPage() {
  if (!hasComponent(source)) {
    // Containers ask every frame: ask the registry (which logs it) only the first time.
    if (!askedUnknown_) createComponent(source);
    askedUnknown_ = true;
    return nullptr;
  }
  return createComponent(source, releaseArgs(parameters));
}

fbo_object& lazy_placeholder::makeCache(const std::string& name, double w, double h) {
  sourcecontainer = object_base::add(fbo_object::create(name, w, h));
  return *sourcecontainer;
}

void lazy_placeholder::cachePage(const std::shared_ptr<object>& page) {
  sourcecontainer->add(page);
  content = page;
  sourcecontainer->updateFbo();
  sourcecontainer->updateInterval = kAwayIntervalMs;
}

void lazy_placeholder::dropContent() {
  if (sourcecontainer) {
    sourcecontainer->removeSelf();
    sourcecontainer.reset();
  }
  takeChildren();  // an uncached page is destroyed, and unloaded, here
  content.reset();
}

int lazy_placeholder::switchBypass(bool allowed) {
  if (!sourcecontainer) return 0;
  // A distance the container has not written yet counts as not 0.
  const bool centred = distance && *distance == 0;
  if (centred && !sourcecontainer->dobypassFbo && allowed) {
    sourcecontainer->bypassFbo(true);
    return 1;
  }
  if (!centred && stopBypass()) return -1;
  return 0;
}

bool lazy_placeholder::stopBypass() {
  if (!sourcecontainer || !sourcecontainer->dobypassFbo) return false;
  sourcecontainer->bypassFbo(false);
  sourcecontainer->updateInterval = kAwayIntervalMs;
  return true;
}

}  // namespace zt

// lazy_placeholder: what the three lazy page placeholders (`lazyrequire2`, `lazyrequire`,
// `lazyrequire3`) share: the page's component path and constructor parameters, building
// the page through the registry of components, the optional render-to-texture cache
// (`sourcecontainer`) that holds a cached page, and dropping what was built. It is a plain
// node of the logical screen's size and a LazyChild; each version adds its own load,
// unload and bypass rules. Application thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "framework/core/lazychild.h"
#include "framework/core/object.h"
#include "framework/core/registry.h"
#include "framework/draw/fbo_object.h"

namespace zt {

// A constructor parameter as a placeholder keeps it: node arguments are held weakly,
// because the first of them is usually an ancestor of the placeholder (the shell root),
// and holding it would keep the whole tree alive for ever.
using held_arg = std::variant<std::monostate, bool, double, std::string, std::weak_ptr<object>,
                              std::shared_ptr<const nlohmann::json>>;
std::vector<held_arg> holdArgs(const component_args& args);
// The arguments again; a node that is gone by then is passed as an empty node.
component_args releaseArgs(const std::vector<held_arg>& held);

class lazy_placeholder : public object, public LazyChild {
 public:
  std::string source;                           // the page component's path
  std::vector<held_arg> parameters;             // its constructor's parameters, in order
  bool useCache = false;                        // true: the page is built inside a render-to-texture node
  std::shared_ptr<fbo_object> sourcecontainer;  // the cache while a cached page is built

 protected:
  lazy_placeholder(std::string ident, std::string path, component_args params);

  // The page built by its path with the stored parameters, or nullptr when the path is
  // unknown (the registry logs that once) or its constructor gave nothing.
  std::shared_ptr<object> buildPage();
  // Adds a cache of w x h named `name` as a child and keeps it in `sourcecontainer`.
  fbo_object& makeCache(const std::string& name, double w, double h);
  // Puts a cached page into the cache, refreshes the cache at once and slows it to 500 ms.
  void cachePage(const std::shared_ptr<object>& page);
  // Removes the cache (its tree unloads after the frame), empties the children list (an
  // uncached page is released and unloaded when it is destroyed) and forgets the content.
  void dropContent();

  bool isArticlePage() const { return source == "magazine/articlepage"; }
  // The second parameter as text (the section index of a section page).
  std::string secondParameterText() const;

  // Bypass switching common to the versions, run from preDraw while a cache exists.
  // Returns +1 when it switched to live drawing, -1 when it switched back, 0 otherwise.
  int switchBypass(bool allowed);
  // Switches live drawing off, wherever the page stands; true when it was on.
  bool stopBypass();

 private:
  bool askedUnknown_ = false;  // the registry was asked once for an unknown path
};

// An argument as the identifiers show it: numbers as the log writes them, texts as they
// are, "true"/"false", a node's identifier, "nil" for nothing.
std::string componentArgText(const component_arg& arg);

}  // namespace zt

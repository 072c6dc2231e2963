// The ad package runner: opens a stored ad package (a zip archive in the documents folder
// named after its MD5), checked against that digest through the package check (digested
// once per stored version), as `zipfile` for exactly the duration of the built-in template's
// `new()`, adds the returned ad root as its only child and closes the package. Behaviour
// always comes from the built-in template; no code is ever taken from a package. Application
// thread only.
//
// An ad's life: built during `new` with the package open; then live on the hooks its nodes
// set (step, preDraw/postDraw, relativePress/Drag/Release, focus/focusdrag/defocus/click,
// swipeLeft/Right/Up/Down, preSwipe, postActivate/postDeactivate, unload). Its host calls
// only `deactivate()` then `removeSelf()` on the runner, and sets its `visible`; after the
// removal every node's `unload` runs.
#pragma once

#include <memory>
#include <string>

#include "framework/core/documents_path.h"
#include "framework/core/object.h"

namespace zt {

class zip_object : public object {
 public:
  // Labelled "zip_object(" + package file name + "," + template name + ")". A runner without
  // a child when the template name is not "ads/" + 32 lower-case hex digits, the package is
  // missing, unreadable, does not match its name's digest (then the stored file is removed), is
  // not a zip archive, or names no built-in template.
  zip_object(const documents_path& path, const std::string& templatepath);
  static std::shared_ptr<zip_object> create(const documents_path& path, const std::string& templatepath) {
    return make<zip_object>(path, templatepath);
  }
  // The ad root, or nullptr when nothing was built.
  std::shared_ptr<object> adRoot() const { return children.empty() ? nullptr : children.front(); }
};
using zip_object_iphone = zip_object;

}  // namespace zt

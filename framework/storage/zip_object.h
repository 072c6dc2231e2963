// The ad package runner: verifies an ad package (a zip archive in the documents folder
// named after its MD5) against its name, opens it as `zipfile` while the built-in ad
// template registered under "ads/" + MD5 builds its root node, adds that root as its only
// child and closes the package again. The package supplies files only: behaviour always
// comes from the built-in template. `zip_object_iphone` is the same runner. Application
// thread only.
#pragma once

#include "framework/core/documents_path.h"
#include "framework/core/object.h"

namespace zt {

class zip_object : public object {
 public:
  // A runner without a child when the package is missing, unreadable, does not match
  // its name's digest, is not a zip archive, or names no built-in template.
  zip_object(const documents_path& path, const std::string& templatepath);
  static std::shared_ptr<zip_object> create(const documents_path& path, const std::string& templatepath) {
    return make<zip_object>(path, templatepath);
  }
};
using zip_object_iphone = zip_object;

// True for "ads/" followed by exactly 32 hexadecimal digits.
bool isAdTemplatePath(std::string_view templatepath);

}  // namespace zt

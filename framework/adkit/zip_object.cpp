// The ad package runner (zip_object.h). Application thread only.
#include "framework/adkit/zip_object.h"

#include <exception>

#include "framework/adkit/ad_names.h"
#include "framework/adkit/package_check.h"
#include "framework/core/log.h"
#include "framework/core/registry.h"
#include "framework/core/zipfile.h"
#include "platform/platform.h"
#include "platform/printable.h"
#include "platform/zip.h"

namespace zt {
namespace {

std::string_view withoutZip(std::string_view filename) {
  if (filename.ends_with(".zip")) filename.remove_suffix(4);
  return filename;
}

}  // namespace

zip_object::zip_object(const documents_path& path, const std::string& templatepath)
    : object("zip_object(" + path.filename + "," + templatepath + ")") {
  const std::string& name = path.filename;
  if (!adkit::isAdTemplatePath(templatepath)) {
    log("ERROR: ad template path refused: \"", host::printableName(templatepath), "\"");
    return;
  }
  // The archive is opened from the very bytes whose digest was checked, so the file cannot
  // be swapped between the check and the read.
  std::optional<std::string> digest = adkit::adDigest(withoutZip(name));
  std::optional<std::string> bytes;
  adkit::package_check& check = adkit::package_check::shared();
  if (digest && name.ends_with(".zip")) bytes = check.readVerified(name, *digest);
  if (!bytes) {
    log("ERROR: could not open zip: ", host::printableName(name));
    // A stored file that is not the package its name promises can never be: removed, the
    // next page build fetches it again. (The digest is remembered, so this reads nothing.)
    if (digest && name.ends_with(".zip") && check.check(name, *digest) == adkit::package_check::verdict::differs)
      check.discard(name);
    return;
  }
  std::unique_ptr<host::ZipArchive> archive = host::platform().zip->open(std::move(*bytes), zipEntryLimitBytes);
  if (!archive) {
    log("ERROR: could not open zip: ", host::printableName(name));
    return;
  }
  if (!hasComponent(templatepath)) {
    log("ERROR: no built-in ad template: ", templatepath);
  } else {
    std::shared_ptr<object> root;
    {
      ZipfileScope open(*archive);
      try {
        root = createComponent(templatepath);
      } catch (const std::exception& e) {
        log("ERROR: ad template failed: ", templatepath, ": ", host::printableName(e.what()));
      } catch (...) {
        log("ERROR: ad template failed: ", templatepath);
      }
    }
    // `add` detaches the root from any parent it had, so a container the template made
    // and dropped keeps no hold on it.
    if (root) add(root);
  }
  archive.reset();
  log("closing zip object");
}

}  // namespace zt

/*
 * Constructing the object does all the work in one pass: check the template path, read the
 * document, compare its MD5 with the file name, open those bytes as an archive and let the
 * registered template build the child. A failed check or a throwing template is logged and leaves
 * the object childless. The archive is gone when construction ends, so a template must read from
 * it while being built.
 */
#include "framework/storage/zip_object.h"

#include <cctype>
#include <exception>

#include "framework/core/log.h"
#include "framework/core/registry.h"
#include "framework/core/zipfile.h"
#include "platform/ascii.h"
#include "platform/platform.h"
#include "platform/printable.h"
#include "platform/zip.h"

namespace zt {
namespace {

bool isHex32(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The suffix match is case-sensitive: a name ending in ".ZIP" stays whole and so cannot equal a
// 32-digit digest.
std::string_view withoutZip(std::string_view filename) {
  if (filename.size() >= 4 && filename.substr(filename.size() - 4) == ".zip") filename.remove_suffix(4);
  return filename;
}

}  // namespace

bool isAdTemplatePath(std::string_view templatepath) {
  // The prefix test has to run first, since substr(4) throws on a shorter string.
  return templatepath.starts_with("ads/") && isHex32(templatepath.substr(4));
}

zip_object::zip_object(const documents_path& path, const std::string& templatepath)
    : object("zip_object(" + path.filename + "," + templatepath + ")") {
  const std::string& name = path.filename;
  if (!isAdTemplatePath(templatepath)) {
    log("ERROR: ad template path refused: \"", host::printableName(templatepath), "\"");
    return;
  }
  // The archive is opened from the very bytes that were digested, so the file cannot be
  // swapped between the check and the read.
  std::optional<std::string> bytes = host::platform().files->readDocument(name);
  host::Zip& zip = *host::platform().zip;
  if (!bytes || !ascii::equalsIgnoringCase(zip.md5Hex(*bytes), withoutZip(name))) {
    log("ERROR: could not open zip: ", host::printableName(name));
    return;
  }
  std::unique_ptr<host::ZipArchive> archive = zip.open(std::move(*bytes), zipEntryLimitBytes);
  if (!archive) {
    log("ERROR: could not open zip: ", host::printableName(name));
    return;
  }
  if (!hasComponent(templatepath)) {
    log("ERROR: no built-in ad template: ", templatepath);
  } else {
    // Declared outside the block so that the root outlives the ZipfileScope, which ends before
    // archive.reset() destroys the archive it was given.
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
    if (root) add(root);
  }
  archive.reset();
  log("closing zip object");
}

}  // namespace zt

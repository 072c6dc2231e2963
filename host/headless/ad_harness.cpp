// The one-template harness (see ad_harness.h): the template choice from the command line,
// the sample manifest or the package's digest, and the run of one ad in a bare scene.
// Owns nothing beyond a run. Application thread only.
#include "host/headless/ad_harness.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "ads/test_ad.h"
#include "framework/adkit/ad_names.h"
#include "framework/adkit/zip_object.h"
#include "framework/core/log.h"
#include "framework/core/random.h"
#include "framework/core/scene.h"
#include "host/app_session.h"
#include "host/common/disk_files.h"
#include "host/common/zip_archives.h"
#include "host/headless/script.h"
#include "platform/numbers.h"
#include "platform/printable.h"

namespace zt::host {
namespace {

namespace fs = std::filesystem;

// "ads/" + 32 hex digits in any case, lower-cased; nothing for anything else.
std::optional<std::string> templateName(std::string_view text) {
  if (!text.starts_with(adkit::kAdTemplatePrefix)) return std::nullopt;
  const std::optional<std::string> digest = adkit::adDigest(text.substr(adkit::kAdTemplatePrefix.size()));
  if (!digest) return std::nullopt;
  return std::string(adkit::kAdTemplatePrefix) + *digest;
}

// The template of `packageName`'s entry in the manifest at `path`; nothing, with a note when
// the file is there but of no use, otherwise.
std::optional<std::string> manifestTemplate(const fs::path& path, const std::string& packageName,
                                            std::vector<std::string>& notes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const std::string shown = printableName(path.string());
  const std::optional<std::string> bytes = readWholeFile(path.string());
  if (!bytes) {
    notes.push_back("cannot read " + shown);
    return std::nullopt;
  }
  const nlohmann::json manifest = nlohmann::json::parse(*bytes, nullptr, false);
  if (!manifest.is_array()) {
    notes.push_back(shown + " is not a JSON array; not used");
    return std::nullopt;
  }
  for (const nlohmann::json& entry : manifest) {
    if (!entry.is_object()) continue;
    const auto package = entry.find("package");
    if (package == entry.end() || !package->is_string() || package->get<std::string>() != packageName) continue;
    const auto named = entry.find("template");
    if (named != entry.end() && named->is_string())
      if (std::optional<std::string> digest = adkit::adDigest(named->get<std::string>()))
        return std::string(adkit::kAdTemplatePrefix) + *digest;
    notes.push_back(shown + ": the entry of " + printableName(packageName) +
                    " has no template of 32 hexadecimal digits; not used");
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

AdTemplateChoice adTemplateFor(const std::string& packagePath, const std::string& givenTemplate,
                               const std::string& digest) {
  AdTemplateChoice choice;
  if (!givenTemplate.empty()) {
    if (std::optional<std::string> name = templateName(givenTemplate)) {
      choice.templatePath = *name;
      choice.from = "--ad-template";
      return choice;
    }
    choice.notes.push_back("--ad-template \"" + printableName(givenTemplate) +
                           "\" is not ads/ and 32 hexadecimal digits; not used");
  }
  std::error_code ec;
  fs::path package = fs::absolute(packagePath, ec).lexically_normal();
  const std::string packageName = package.filename().string();
  const fs::path beside = package.parent_path();
  for (const fs::path& folder : {beside, beside.parent_path()}) {
    const fs::path manifest = folder / "manifest.json";
    if (std::optional<std::string> name = manifestTemplate(manifest, packageName, choice.notes)) {
      choice.templatePath = *name;
      choice.from = printableName(manifest.string());
      return choice;
    }
    if (folder == folder.root_path()) break;  // the root is its own parent
  }
  choice.templatePath = std::string(adkit::kAdTemplatePrefix) + adkit::adDigest(digest).value_or(digest);
  choice.from = "the package's digest";
  return choice;
}

int runAdHarness(const HeadlessOptions& options, const AdHarnessOptions& ad, const std::string& scriptPath) {
  const std::optional<std::string> source = readWholeFile(scriptPath);
  if (!source) {
    std::fprintf(stderr, "airport: cannot read script \"%s\"\n", printable(scriptPath).c_str());
    return kExitBadInput;
  }
  const Script script = parseScript(*source, scriptPath, options.frameMs, ScriptMode::ad);
  if (!script.ok()) {
    for (const std::string& e : script.errors) std::fprintf(stderr, "%s\n", e.c_str());
    return kExitBadInput;
  }
  const std::optional<std::string> package = readWholeFile(ad.packagePath);
  if (!package) {
    std::fprintf(stderr, "airport: --ad: cannot read \"%s\"\n", printable(ad.packagePath).c_str());
    return kExitBadInput;
  }

  HeadlessHost host(options);
  if (!host.ok()) {
    std::fprintf(stderr, "airport: no GL ES 2 context for the headless host: %s\n", host.error().c_str());
    return kExitNoHost;
  }
  const std::string digest = sharedZip().md5Hex(*package);
  const AdTemplateChoice choice = adTemplateFor(ad.packagePath, ad.templatePath, digest);
  ScriptRunner::Result result;
  {
    const AppSession session(host.services());
    registerTestAd();  // the harness's own: the app registers no test template
    // A scene of its own before the first size change, so the shell never opens; black
    // behind the ad, whose root is full screen.
    std::shared_ptr<object> root = object::create("ad harness");
    scene::instance().openScene(root);
    host.sizeChanged(options.widthPx, options.heightPx);
    // As the shell seeds it: templates draw from the stream, and a run with --epoch draws alike.
    const auto seed = numbers::clampedInt<std::uint64_t>(platform().clock->epochMs());
    random::seed(seed);
    log("ad harness: random stream seeded from the wall clock: ", seed);

    for (const std::string& note : choice.notes) log("ad harness: ", note);
    const std::string stored = digest + ".zip";
    if (!platform().files->writeDocument(stored, *package))
      log("ERROR: ad harness: could not store the package as ", stored);
    log("ad harness: ", printableName(ad.packagePath), " as ", stored, ", template ", choice.templatePath, " (from ",
        choice.from, ")");
    std::shared_ptr<object> loader = root->add(zip_object::create(documents_path{stored}, choice.templatePath));

    ScriptRunner runner(host, scriptPath);
    // The host's end of an ad, and nothing more: deactivate, then remove.
    runner.setAdEnd([&loader](std::string& error) {
      if (!loader) {
        error = "ad-end: the ad has already ended";
        return false;
      }
      loader->deactivate();
      loader->removeSelf();
      loader.reset();
      return true;
    });
    result = runner.run(script);
  }
  checkLeaksWhileDriverLoaded();
  if (!result.ok) {
    std::fprintf(stderr, "%s\n", result.error.c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace zt::host

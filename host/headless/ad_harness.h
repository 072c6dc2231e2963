// The one-template harness of the headless command line (`--ad PACKAGE.zip`): builds one
// ad template from one ad package in a scene of its own, without the shell, through the
// package runner, and plays an ordinary script against it; the script's `ad-end` is the
// host's end of the ad. Owns nothing beyond a run. Application thread only.
#pragma once

#include <string>
#include <vector>

#include "host/headless/headless_host.h"

namespace zt::host {

struct AdHarnessOptions {
  std::string packagePath;   // the ad package: a zip file anywhere
  std::string templatePath;  // "ads/" + 32 hex digits; empty: see adTemplateFor
};

// The template a run builds and where the choice came from.
struct AdTemplateChoice {
  std::string templatePath;        // "ads/" + 32 lower-case hexadecimal digits
  std::string from;                // for the log: "--ad-template", "FILE", "the package's digest"
  std::vector<std::string> notes;  // a manifest that could not be used, and why
};

// The template for the package at `packagePath` whose MD5 is `digest`: `givenTemplate` when
// it is "ads/" + 32 hex digits (any case), else the `template` (32 hex digits, no "ads/") of
// the entry whose `package` is the package's file name in "manifest.json" beside the package
// or in its parent folder (the sample ads' layout: manifest.json above ads/), else "ads/" +
// `digest`. Always lower case. Reads files; any thread.
AdTemplateChoice adTemplateFor(const std::string& packagePath, const std::string& givenTemplate,
                               const std::string& digest);

// Reads and parses the script (ad lines allowed) and the package, makes the host, starts
// the application with the test template registered, opens the harness scene before the
// first size change (so no shell opens), seeds the random stream from the host's wall clock
// as the shell does (so `--epoch` fixes it), stores the package in the documents folder
// under its own digest, builds the template through the package runner and plays the
// script. Exit statuses as runHeadlessScript; messages go to stderr.
int runAdHarness(const HeadlessOptions& options, const AdHarnessOptions& ad, const std::string& scriptPath);

}  // namespace zt::host

// The sample ad writer: what a family of sample packages is made of (entries, the record that
// offers it, what a host must show and log for it) and the writer that turns the whole set into
// a folder of the backend (adfeed.json, ads/<digest>.zip, ads/splash_<8 hex>.jpg, manifest.json).
// Every byte depends on the definitions only: pictures drawn by our own code, archives with
// fixed times and attributes, so two runs give the same digests. Single-threaded build tool.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zt::samples {

struct Rgb {
  std::uint8_t r, g, b;
};
std::string hexColour(Rgb c);  // "#RRGGBB"

// A flat picture: `colour` inside a 4-pixel dark border, `label` (the entry name when empty)
// in large letters, black or white by contrast.
struct PictureDesign {
  int width = 240, height = 240;
  Rgb colour{128, 128, 128};
  std::string label;
};
std::string pngBytes(const PictureDesign& design);
std::string jpgBytes(const PictureDesign& design);
// A PNG of a fixed pseudo-random pattern (a formula, no random source): it does not compress,
// so its size is about width x height x 3 bytes. For entries that must be large.
std::string noisePngBytes(int width, int height);

struct SampleEntry {
  std::string name;
  std::string bytes;
};
SampleEntry pngEntry(const std::string& name, PictureDesign design);
SampleEntry jpgEntry(const std::string& name, PictureDesign design);
SampleEntry jsonEntry(const std::string& name, const nlohmann::json& value);

// What a host shows for a record; written to the manifest as `expect`.
inline constexpr const char* kExpectTemplate = "template";             // the template is built
inline constexpr const char* kExpectNoTemplate = "no-template";        // no built-in template by that name
inline constexpr const char* kExpectOpenFails = "open-fails";          // the package is no archive
inline constexpr const char* kExpectRefused = "refused";               // the record's names are refused
inline constexpr const char* kExpectMismatch = "mismatch";             // the package fails its digest check
inline constexpr const char* kExpectNoSplash = "no-splash";            // grey placeholder, no download
inline constexpr const char* kExpectDownloadFails = "download-fails";  // the package is not served
inline constexpr const char* kExpectExpired = "expired";               // past `published_to`: not offered
inline constexpr const char* kExpectGreyPicture = "grey-picture";      // built, a picture is the grey rectangle

struct SamplePackage {
  std::string templateMd5;                           // 32 lower-case hex digits: the template the package is made for
  std::string variant;                               // short and unique within its template: "a", "single", "not-a-zip"
  std::string name;                                  // the record's `name`; empty: "Sample " + variant
  std::vector<SampleEntry> entries;                  // in archive order
  nlohmann::json params = nlohmann::json::object();  // the parameter values written
  Rgb splashColour{200, 200, 200};
  std::string url;  // the directory entry that offers it: section suffix + "/" + ID
  std::string expect = kExpectTemplate;
  // The line (or its start) a host logs for it; empty: none. "{package}", "{md5}" and "{id}"
  // stand for the package file, the record's md5 and its id.
  std::string expectLog;
  bool negative = false;
  // Merged into the record last (a null member removes one): a wrong `md5`, no `splash`, ...
  nlohmann::json recordOverride = nlohmann::json::object();
  bool rawBytes = false;   // entries[0].bytes is the whole file, not an archive entry
  bool noPackage = false;  // a record only: no file is written
};

class SampleSet {
 public:
  void add(SamplePackage package) { packages_.push_back(std::move(package)); }
  const std::vector<SamplePackage>& packages() const { return packages_; }

 private:
  std::vector<SamplePackage> packages_;
};

// A stored (uncompressed) zip archive of `entries` in their order, at 1980-01-01 00:00 with
// Unix mode 0644; empty with `error` set when libzip refuses.
std::string zipBytes(const std::vector<SampleEntry>& entries, std::string& error);
std::string md5Hex(const std::string& bytes);

// Writes the set into `outDir`: built in a temporary sibling, then swapped in, so nothing of
// an earlier set remains. False with `error` set on any failure (the folder is left as it was).
bool writeSampleFolder(const SampleSet& set, const std::string& outDir, std::string& error);

}  // namespace zt::samples

// The broken cases the ad page must survive: a file that is no archive, a record whose md5 is
// not its file's, names of no built-in template, refused names, hostile and oversized entries,
// a record without a splash, a package that is not served and an expired record. Each leaves
// the app running with the splash or the grey placeholder, nothing written outside the
// documents folder. Offered on services, airlines and passenger information entries that
// exist in both languages' directories. Single-threaded build tool.
#include <string>

#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

// A good test-template package of its own colour, so every negative case has its own digest.
std::vector<SampleEntry> goodEntries(const std::string& label, Rgb colour, double background = 0.5) {
  return {jsonEntry("settings.json", {{"background", background}, {"picture", "ad.png"}}),
          pngEntry("ad.png", {.colour = colour, .label = label})};
}

nlohmann::json goodParams(double background = 0.5) { return {{"background", background}, {"picture", "ad.png"}}; }

SamplePackage negative(const char* variant, const char* url, const char* expect, const char* expectLog) {
  SamplePackage p;
  p.templateMd5 = kTestAdTemplate;
  p.variant = variant;
  p.name = std::string("Broken ") + variant;
  p.url = url;
  p.expect = expect;
  p.expectLog = expectLog;
  p.negative = true;
  return p;
}

}  // namespace

void addNegativeSamples(SampleSet& set) {
  SamplePackage notZip =
      negative("not-a-zip", "services/501", kExpectOpenFails, "ERROR: could not open zip: {package}");
  notZip.entries = {{"not-a-zip", "not a zip archive\n"}};
  notZip.rawBytes = true;
  notZip.splashColour = {0xB5, 0x65, 0x76};
  set.add(notZip);

  // The file is served under its own name but the record names another digest: the stored
  // copy fails its check and is removed.
  SamplePackage wrongMd5 = negative("wrong-md5", "services/502", kExpectMismatch,
                                    "NOTE: removed ad package that failed its check: {md5}.zip");
  wrongMd5.entries = goodEntries("wrong md5", {0x6D, 0x59, 0x7A});
  wrongMd5.params = goodParams();
  wrongMd5.recordOverride = {{"md5", md5Hex("x")}};
  wrongMd5.splashColour = {0xE5, 0x6B, 0x6F};
  set.add(wrongMd5);

  SamplePackage noTemplate = negative("no-template", "services/107", kExpectNoTemplate,
                                      "ERROR: no built-in ad template: ads/0123456789abcdef0123456789abcdef");
  noTemplate.entries = goodEntries("no template", {0x35, 0x50, 0x70});
  noTemplate.params = goodParams();
  noTemplate.recordOverride = {{"codebase", {{{"md5", "0123456789abcdef0123456789abcdef"}}}}};
  noTemplate.splashColour = {0xEA, 0xAC, 0x8B};
  set.add(noTemplate);

  // Upper case names the same template: it is built.
  SamplePackage upper = negative("upper-codebase", "services/110", kExpectTemplate, "");
  upper.entries = goodEntries("upper codebase", {0x0B, 0x6E, 0x4F}, 0.65);
  upper.params = goodParams(0.65);
  upper.recordOverride = {{"codebase", {{{"md5", "D5E49F8A20DB49883EDE0BC1016CFFDD"}}}}};
  upper.splashColour = {0xA8, 0xDA, 0xDC};
  set.add(upper);

  // Without a codebase md5 the record's own digest names the template: none is built in.
  SamplePackage emptyCodebase =
      negative("codebase-empty", "airlines/601", kExpectNoTemplate, "ERROR: no built-in ad template: ads/{md5}");
  emptyCodebase.entries = goodEntries("codebase empty", {0x45, 0x7B, 0x9D});
  emptyCodebase.params = goodParams();
  emptyCodebase.recordOverride = {{"codebase", nlohmann::json::array()}};
  emptyCodebase.splashColour = {0xF1, 0xFA, 0xEE};
  set.add(emptyCodebase);

  SamplePackage noMd5 =
      negative("codebase-no-md5", "airlines/602", kExpectNoTemplate, "ERROR: no built-in ad template: ads/{md5}");
  noMd5.entries = goodEntries("codebase no md5", {0x1D, 0x35, 0x57});
  noMd5.params = goodParams();
  noMd5.recordOverride = {{"codebase", nlohmann::json::array({nlohmann::json::object()})}};
  noMd5.splashColour = {0xFF, 0xD1, 0x66};
  set.add(noMd5);

  // Names that are no digest: refused before any download, though the `zip` is served, so
  // a host that used them would write outside its package name.
  SamplePackage path = negative("md5-path", "airlines/603", kExpectRefused, "ERROR: ad record refused: md5");
  path.entries = goodEntries("md5 path", {0x8D, 0x99, 0xAE});
  path.params = goodParams();
  path.recordOverride = {{"md5", "../../settings"}};
  path.splashColour = {0x06, 0xD6, 0xA0};
  set.add(path);

  SamplePackage short31 = negative("md5-31", "airlines/604", kExpectRefused, "ERROR: ad record refused: md5");
  short31.entries = goodEntries("md5 31", {0x11, 0x8A, 0xB2});
  short31.params = goodParams();
  short31.recordOverride = {{"md5", std::string(31, 'a')}};
  short31.splashColour = {0xEF, 0x47, 0x6F};
  set.add(short31);

  // Entry names that leave the package are left out of its listing and never read.
  SamplePackage hostile = negative("hostile-entries", "passengerinfo/701", kExpectGreyPicture,
                                   "ERROR: image could not be loaded: ../evil.png");
  hostile.params = {{"background", 0.5}, {"picture", "../evil.png"}};
  hostile.entries = {jsonEntry("settings.json", hostile.params),
                     pngEntry("../evil.png", {.colour = {0xFF, 0x00, 0xFF}, .label = "evil"}),
                     pngEntry("/abs.png", {.colour = {0xFF, 0x00, 0xFF}, .label = "abs"}),
                     pngEntry("a\\b.png", {.colour = {0xFF, 0x00, 0xFF}, .label = "a b"})};
  hostile.splashColour = {0x7F, 0xB0, 0x69};
  set.add(hostile);

  // A real picture of about 1.2 MiB: it loads under the default entry limit and is left out
  // under a limit of 1 MiB (tests lower it).
  SamplePackage big =
      negative("oversized", "passengerinfo/702", kExpectGreyPicture, "ERROR: image could not be loaded: big.png");
  big.params = {{"background", 0.5}, {"picture", "big.png"}};
  big.entries = {jsonEntry("settings.json", big.params), {"big.png", noisePngBytes(640, 640)}};
  big.splashColour = {0xD4, 0xA3, 0x73};
  set.add(big);

  SamplePackage noSplash = negative("no-splash", "passengerinfo/703", kExpectNoSplash, "");
  noSplash.entries = goodEntries("no splash", {0x3D, 0x40, 0x5B});
  noSplash.params = goodParams();
  noSplash.recordOverride = {{"splash", nullptr}};
  set.add(noSplash);

  SamplePackage missing = negative("zip-404", "passengerinfo/703", kExpectDownloadFails, "ad error");
  missing.noPackage = true;
  missing.recordOverride = {{"md5", md5Hex("missing package")}, {"zip", "missing.zip"}};
  missing.splashColour = {0x9B, 0x5D, 0xE5};
  set.add(missing);

  SamplePackage expired = negative("expired", "passengerinfo/703", kExpectExpired, "Remove ad {id}");
  expired.entries = goodEntries("expired", {0x00, 0x2F, 0x4B});
  expired.params = goodParams();
  expired.recordOverride = {{"published_to", "2001-01-01 00:00:00 EET"}};
  expired.splashColour = {0xF1, 0x5B, 0xB5};
  set.add(expired);
}

}  // namespace zt::samples

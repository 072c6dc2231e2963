// The premium records: ads the shell places between the magazine's sections, shown as the ad
// product's wrapper page in the premium page's web view. Records only (no package, no
// template): a splash and the wrapper's `ad` parameter in `url`, one holding spaces, "&",
// "/" and a line break; and the two odd cases a page must survive, a record without `url`
// and one whose `url` is "premium". Single-threaded build tool.
#include <string>

#include "tools/sample_ads/families.h"

namespace zt::samples {
namespace {

// What a host shows for them (the manifest's `expect`).
constexpr const char* kExpectPremiumPage = "premium-page";   // the splash, then the wrapper page
constexpr const char* kExpectSplashOnly = "premium-splash";  // the splash; no web view opens

SamplePackage premium(const char* variant, const char* name, Rgb splash) {
  SamplePackage p;
  p.variant = variant;
  p.name = name;
  p.noPackage = true;
  p.splashColour = splash;
  p.recordOverride = {{"md5", nullptr}, {"codebase", nullptr}, {"zip", nullptr}};
  return p;
}

}  // namespace

void addPremiumSamples(SampleSet& set) {
  SamplePackage sale = premium("premium", "Premium summer sale", {0xE0, 0x7A, 0x1F});
  sale.url = "summer sale/a&b\nline2";
  sale.recordOverride["meta"] = "premium";
  sale.expect = kExpectPremiumPage;
  sale.expectLog = "instance.showUrl";
  set.add(sale);

  // Placed like any premium record; nothing to open, so the splash stays.
  SamplePackage noUrl = premium("premium-no-url", "Premium without url", {0x5A, 0x8F, 0x29});
  noUrl.recordOverride["meta"] = "premium";
  noUrl.recordOverride["url"] = nullptr;
  noUrl.expect = kExpectSplashOnly;
  noUrl.negative = true;
  set.add(noUrl);

  // The older form of the mark: `url` "premium" is the mark and the wrapper's parameter both.
  SamplePackage urlMark = premium("premium-url-mark", "Premium marked by url", {0x29, 0x6E, 0x8F});
  urlMark.url = "premium";
  urlMark.expect = kExpectPremiumPage;
  urlMark.expectLog = "instance.showUrl premium";
  urlMark.negative = true;
  set.add(urlMark);
}

}  // namespace zt::samples

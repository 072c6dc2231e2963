// The generated sample ads end to end: the development backend serves build/sample_ads, the
// shell downloads its ad feed at start-up, and the real ad page opens the records from the
// offers of the entries they name: the shop entry with three test ads (splash, template,
// arrows round the three) and every negative record of the manifest (the app runs on, the
// splash or placeholder shows, the expected line is logged, nothing strays from the
// documents folder). Test thread only.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/scene.h"
#include "framework/core/zipfile.h"
#include "framework/draw/text.h"
#include "framework/pages/lazyrequire2.h"
#include "magazine/directories/custom_lists.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/sections.h"
#include "tests/magazine/adhost/adpage_fixture.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// The manifest of the generated packages, read once.
const nlohmann::json& manifest() {
  static const nlohmann::json m = [] {
    std::ifstream in(std::string(ZT_SAMPLE_ADS_DIR) + "/manifest.json");
    return nlohmann::json::parse(in, nullptr, false);
  }();
  return m;
}

nlohmann::json manifestEntry(const std::string& variant) {
  for (const nlohmann::json& e : manifest())
    if (e.value("variant", "") == variant) return e;
  return nullptr;
}

std::array<int, 3> colourOf(const nlohmann::json& hex) {
  const std::string s = hex.is_string() ? hex.get<std::string>() : "#000000";
  const long v = std::strtol(s.c_str() + 1, nullptr, 16);
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

bool near(const std::array<int, 4>& px, const std::array<int, 3>& want, int tolerance = 4) {
  for (size_t i = 0; i < 3; ++i)
    if (std::abs(px[i] - want[i]) > tolerance) return false;
  return true;
}

std::string rgbText(const std::array<int, 4>& px) {
  return std::to_string(px[0]) + "," + std::to_string(px[1]) + "," + std::to_string(px[2]);
}

// The names below a folder, relative to it, every level.
std::set<std::string> treeOf(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    names.insert(fs::relative(it->path(), folder).string());
  return names;
}

class AdPageSamples : public testkit::AdPageTest {
 protected:
  AdPageSamples() { adsDir = ZT_SAMPLE_ADS_DIR; }
  void SetUp() override {
    ASSERT_TRUE(manifest().is_array()) << "no manifest in " << ZT_SAMPLE_ADS_DIR;
    AdPageTest::SetUp();
  }
  void TearDown() override {
    zipEntryLimitBytes = host::Zip::kDefaultMaxEntryBytes;
    AdPageTest::TearDown();
  }

  // The offers of the entry an ad address names ("services/501"), as a directory row finds them.
  std::vector<int> offersOf(const std::string& url) const {
    const size_t slash = url.find('/');
    const nlohmann::json entry = {{"ID", std::stoll(url.substr(slash + 1))}};
    return directory::matchAds(*shell, entry, url.substr(0, slash));
  }

  bool templateBuilt(const std::shared_ptr<adpage>& p) const {
    return p && p->builtAd() && p->builtAd()->children.size() == 1;
  }

  // Taps the open page's right arrow and waits out the slide; the page that took over.
  std::shared_ptr<adpage> right() {
    std::shared_ptr<adpage> p = page();
    if (!p || !p->arrow(1)) return nullptr;
    tapAt(*p->arrow(1));
    runMs(adpage::kSlideMs + 50);
    return page();
  }
};

class AdPageSamplesScreenshot : public AdPageSamples {};

// Points of the sample pictures clear of their centred labels.
constexpr int kSplashX = 240, kSplashY = 250;    // the full-screen splash
constexpr int kPictureX = 240, kPictureY = 357;  // the test template's 240 x 240 picture

TEST_F(AdPageSamplesScreenshot, TheShopEntryOpensItsThreeOffersAndTheArrowsGoRoundThem) {
  const nlohmann::json a = manifestEntry("a"), b = manifestEntry("b"), c = manifestEntry("c");
  ASSERT_TRUE(a.is_object() && b.is_object() && c.is_object());
  ASSERT_EQ(a["url"], "shops/401");
  const std::vector<int> records = {a["record"].get<int>(), b["record"].get<int>(), c["record"].get<int>()};
  ASSERT_TRUE(shell->adfeed.json.is_array()) << "the ad feed came from the backend";
  ASSERT_EQ(offersOf("shops/401"), records);

  // The shops directory, opened from the overview by a jump to its slot's index in the
  // layout; which page opened is checked below.
  size_t slot = 0;
  while (slot < shell->slots.size() && shell->slots[slot].pageindex != sections::kShops) ++slot;
  ASSERT_LT(slot, shell->slots.size());
  shell->slotJump(static_cast<double>(slot));
  custom_lists* shops = nullptr;
  ASSERT_TRUE(stepUntil(
      [&] {
        const lazyrequire2* holder = shell->slots[slot].page.get();
        auto* pageNode = holder ? dynamic_cast<articlepage*>(holder->content.get()) : nullptr;
        shops = pageNode ? dynamic_cast<custom_lists*>(pageNode->body()) : nullptr;
        return shops && shops->row(1) && shops->row(1)->adArea;
      },
      10000))
      << (shops ? "a shops list without offers" : "no shops list");
  EXPECT_EQ(shell->scaleable->openitem, shell->slots[slot].page) << "the shops page is the open one";
  runMs(1500);
  ASSERT_EQ(directory::entryIdText(shops->feed[0]), "401") << "the entry with offers comes first";
  tile_row* tile = shops->row(1);
  EXPECT_EQ(tile->adArea->ads, records);
  const auto* label = dynamic_cast<const text*>(tile->adArea->label.get());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->content, directory::offersText(*shell, 3));
  EXPECT_TRUE(label->content.starts_with("3 ")) << label->content;
  directory::ad_overlay& offers = shops->adOverlay;
  saveScreenshot("ads/page_samples_shops.png");

  // The offers open on the first ad's splash while its package comes; the overlay fades in
  // over the list, so the splash is seen through the overlay's alpha.
  const std::array<int, 4> beneath = pixel(kSplashX, kSplashY);
  tapAt(*tile->adArea);
  ASSERT_TRUE(offers.isOpen());
  std::shared_ptr<adpage> p = page();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->adIndex(), records[0]);
  bool seen = false;
  std::array<int, 3> want{}, got{};
  const std::array<int, 3> splashA = colourOf(a["splashColour"]);
  while (offers.state() == directory::ad_overlay::phase::opening) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!p->splashShown() || offers.state() != directory::ad_overlay::phase::opening) continue;
    const double alpha = offers.container()->alpha;
    const std::array<int, 4> px = pixel(kSplashX, kSplashY);
    for (size_t i = 0; i < 3; ++i) {
      want[i] = static_cast<int>(splashA[i] * alpha + beneath[i] * (1 - alpha) + 0.5);
      got[i] = px[i];
    }
    seen = true;
  }
  ASSERT_TRUE(seen) << "the splash came during the overlay's fade";
  EXPECT_TRUE(near({got[0], got[1], got[2], 255}, want, 5))
      << rgbText({got[0], got[1], got[2], 255}) << " for " << rgbText({want[0], want[1], want[2], 255});

  // Once the package is ready the template stands over the faded splash.
  ASSERT_TRUE(settle([&] { return templateBuilt(p); }));
  runMs(adpage::kFadeMs + 50);
  EXPECT_TRUE(near(pixel(kPictureX, kPictureY), colourOf("#D62828"))) << rgbText(pixel(kPictureX, kPictureY));
  saveScreenshot("ads/page_samples_a.png");

  // The arrows go round the entry's three ads: a -> b -> c -> a.
  for (const nlohmann::json* next : {&b, &c, &a}) {
    SCOPED_TRACE((*next)["variant"].get<std::string>());
    std::shared_ptr<adpage> n = right();
    ASSERT_TRUE(n);
    EXPECT_EQ(n->adIndex(), (*next)["record"].get<int>());
    EXPECT_TRUE(settle([&] { return templateBuilt(n); }));
  }
  EXPECT_EQ(requests("/apps/ads/" + a["package"].get<std::string>()), 1U) << "a stored package is not fetched again";
  scene::instance().back();
  runMs(directory::ad_overlay::kFadeMs + 50);
  EXPECT_FALSE(offers.isOpen());
}

// Each negative record from the entry that offers it: the app runs on, the page keeps its
// splash (or the grey placeholder, or a template with the grey picture), the line the
// record is made for is logged, and nothing lands beside the documents folder or under a
// name the app does not write.
TEST_F(AdPageSamples, EveryNegativeRecordLeavesTheAppRunningWithItsSplashOrPlaceholder) {
  const fs::path docs = documents();
  const fs::path outside = docs.parent_path();
  auto besideDocuments = [&] {
    std::set<std::string> names = treeOf(outside);
    std::erase_if(names, [&](const std::string& n) { return n.rfind(docs.filename().string(), 0) == 0; });
    return names;
  };
  const std::set<std::string> outsideBefore = besideDocuments();
  // The pages beneath the overlay are not what this test looks at; drawn, they make each
  // frame of a software renderer slow.
  for (const auto& child : shell->children)
    if (child->identifier == "content container") child->visible = false;
  size_t cases = 0;
  for (const nlohmann::json& e : manifest()) {
    if (!e.value("negative", false)) continue;
    // Premium records are pages of the page carousel, not offers of an entry.
    if (e["expect"].get<std::string>().starts_with("premium")) continue;
    ++cases;
    const std::string variant = e["variant"].get<std::string>(), expect = e["expect"].get<std::string>();
    const std::string expectLog = e.value("expectLog", "");
    SCOPED_TRACE(variant);
    const int record = e["record"].get<int>();
    const std::vector<int> offers = offersOf(e["url"].get<std::string>());
    const bool offered = std::find(offers.begin(), offers.end(), record) != offers.end();
    if (expect == "expired") {
      EXPECT_FALSE(offered) << "an expired ad is not offered";
      EXPECT_TRUE(shell->adfeed.json[static_cast<size_t>(record - 1)].value("notAvailable", false));
      continue;
    }
    ASSERT_TRUE(offered);
    // The oversized entry is above this limit and below the default one.
    if (variant == "oversized") zipEntryLimitBytes = size_t{1} << 20;

    const std::set<std::string> docsBefore = treeOf(docs);
    clearLog();
    overlay->open(*body, offers);
    runMs(directory::ad_overlay::kFadeMs + 50);
    for (size_t i = 0; i < offers.size() && page() && page()->adIndex() != record; ++i) right();
    std::shared_ptr<adpage> p = page();
    ASSERT_TRUE(p && p->adIndex() == record);
    auto hasLine = [&] {
      return std::any_of(logLines().begin(), logLines().end(),
                         [&](const std::string& l) { return l.find(expectLog) != std::string::npos; });
    };
    if (!expectLog.empty()) {
      EXPECT_TRUE(settle(hasLine)) << expectLog;
    }
    settle([&] { return !e["splash"].is_string() || p->splashShown(); });
    const size_t framesBefore = driver.frames();
    stepFor(1500);
    EXPECT_GT(driver.frames(), framesBefore) << "frames still run";
    ASSERT_EQ(page(), p);

    const std::array<int, 4> px = pixel(kSplashX, kSplashY);
    if (expect == "no-splash") {
      EXPECT_FALSE(p->splashShown());
      EXPECT_TRUE(near(px, {229, 229, 229}, 1)) << "the grey placeholder: " << rgbText(px);
      EXPECT_EQ(requests("/apps/ads/" + e["package"].get<std::string>()), 0U) << "no download without a splash";
    } else if (expect == "template" || expect == "grey-picture") {
      EXPECT_TRUE(templateBuilt(p));
      const std::array<int, 4> picture = pixel(kPictureX, kPictureY);
      if (expect == "grey-picture") {
        EXPECT_TRUE(picture[0] == picture[1] && picture[1] == picture[2]) << "the grey picture: " << rgbText(picture);
      }
    } else {
      EXPECT_TRUE(p->splashShown());
      EXPECT_DOUBLE_EQ(p->imageArea()->alpha, 1) << "the splash stays";
      EXPECT_EQ(p->builtAd(), nullptr);
      EXPECT_TRUE(near(px, colourOf(e["splashColour"]))) << "the splash: " << rgbText(px);
    }

    // New names in the documents folder are only packages named by their digest and the
    // splash's cache copy.
    for (const std::string& n : treeOf(docs)) {
      if (docsBefore.count(n)) continue;
      const bool package = n.size() == 36 && n.ends_with(".zip") && std::all_of(n.begin(), n.end() - 4, [](char ch) {
                             return std::isxdigit(ch) && !std::isupper(ch);
                           });
      const bool splash = e["splash"].is_string() && n.find(e["splash"].get<std::string>()) != std::string::npos;
      EXPECT_TRUE(package || splash) << "written: " << n;
    }
    EXPECT_EQ(besideDocuments(), outsideBefore) << "nothing is written beside the documents folder";
    overlay->close();
    runMs(directory::ad_overlay::kFadeMs + 50);
    zipEntryLimitBytes = host::Zip::kDefaultMaxEntryBytes;
  }
  EXPECT_GE(cases, 10U) << "the manifest's negative set";
}

}  // namespace
}  // namespace zt

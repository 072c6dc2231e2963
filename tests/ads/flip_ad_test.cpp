// The flip ad with a looping video, a badge and a scrolling banner, built from packages made
// in the test: its turn both ways and the refusal of clicks while one runs, the banner's
// paging on release, the video loop, the parameter file, and the package-chosen video names
// that must write nothing outside the documents' video folder. Test thread only.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <set>

#include "framework/widgets/focusable.h"
#include "framework/widgets/scrollable.h"
#include "tests/ads/flip_ad_fixture.h"

namespace zt::flip::test {
namespace {

// Finished turns are checked for this exact value, not for one close to it.
constexpr double kPi = std::numbers::pi;

class FlipBanner : public FlipAd {
 protected:
  void buildStandard() { build(kBannerMd5, bannerPackage(bannerParams("4gVideo.mp4"))); }
  object& container() { return *root_->children.at(0); }
  object& videoSide() { return *container().children.at(0); }
  object& bannerSide() { return *container().children.at(1); }
  focusable& badge() { return dynamic_cast<focusable&>(*videoSide().children.at(1)); }
  scrollable& scroller() { return node<scrollable>("banner scroller"); }
  // The banner is a child of the scroller's moving content, so its own position stays fixed while
  // the content's changes.
  focusable& banner() { return dynamic_cast<focusable&>(*scroller().instance->children.at(0)); }
  // Where the content is heading. A release changes it at once, while the content's position
  // follows over the next frames, so tests check the target right after a tap and the position
  // only after a run.
  vec3& target() { return scroller().instance->targetposition; }
  void showBanner() {
    tapAt(badge());
    runMs(600);
    // A failed ASSERT leaves only this helper; the test that called it goes on with its next line.
    ASSERT_EQ(container().rotate.y, kPi);
  }
};

TEST_F(FlipBanner, TheBadgeTurnsToTheBannerInHalfASecondAndClicksDuringATurnAreIgnored) {
  buildStandard();
  EXPECT_FALSE(bannerSide().visible) << "never drawn before the first turn";
  EXPECT_FALSE(bannerSide().active);
  EXPECT_EQ(badge().size.width, 200);
  // The badge is 100 high, so its centre lies 50 above the lower edge: 427 - 50 = 377.
  EXPECT_DOUBLE_EQ(badge().position.y, 854 / 2.0 - 50) << "its bottom edge on the screen's";

  tapAt(badge());
  EXPECT_TRUE(logged("overlay.click"));
  EXPECT_FALSE(container().active) << "neither side takes input during the turn";
  EXPECT_TRUE(bannerSide().visible && bannerSide().active) << "the arriving side is shown before the turn";
  EXPECT_FALSE(videoSide().active);
  runMs(200);
  const double midway = container().rotate.y;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, kPi);
  // Clicks that reach the controls by any way while the turn runs change nothing.
  badge().click(0, 0);
  banner().click(0, 0);
  // The log line shows that the click did reach the banner's handler, so it is the running turn
  // that makes it do nothing.
  EXPECT_TRUE(logged("banner.click"));
  runMs(150);
  // 350 ms in, the angle must have kept growing; a click that was obeyed would have turned it
  // back.
  EXPECT_GT(container().rotate.y, midway) << "still turning to the banner";
  runMs(250);
  EXPECT_EQ(container().rotate.y, kPi);
  EXPECT_TRUE(container().active);
  EXPECT_FALSE(videoSide().visible) << "the side that left is hidden";
  EXPECT_FALSE(videoSide().active);
  EXPECT_TRUE(bannerSide().visible && bannerSide().active);

  // A tap inside the scroller's square with no drag is a click on the banner: the turn back.
  clearLog();
  tapAt(240, 427);
  EXPECT_TRUE(logged("banner.focus"));
  EXPECT_TRUE(logged("click 0 0"));
  EXPECT_TRUE(logged("banner.click"));
  runMs(520);
  EXPECT_EQ(container().rotate.y, 0);
  EXPECT_FALSE(bannerSide().visible);
  EXPECT_FALSE(bannerSide().active);
  EXPECT_TRUE(videoSide().visible && videoSide().active);
}

// The remainder is never negative. For -427 in 854 it is 427, giving 854 - 0.5 = 853.5, where fmod
// would give -427 and a step of 854.5. For -1146 it is -1146 + 2 * 854 = 562. A target that is not
// finite gives one whole extent, so no broken number gets into the next target.
TEST(FlipBannerPaging, OnePageIsTheExtentLessTheRemainderOverTheExtent) {
  struct Case {
    double target, extent, step;
  };
  const Case cases[] = {
      {0, 854, 854},                    // on a multiple: exactly one screen
      {-854, 854, 854},                 //
      {-1708, 854, 854},                //
      {-427, 854, 854 - 427.0 / 854},   // a negative target's remainder counts from below
      {-1146, 854, 854 - 562.0 / 854},  //
      {100, 480, 480 - 100.0 / 480},    //
      {-75, 480, 480 - 405.0 / 480},    //
      {std::nan(""), 854, 854},         // no page of a broken target
      {std::numeric_limits<double>::infinity(), 480, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.target) + " in " + std::to_string(c.extent));
    EXPECT_DOUBLE_EQ(pageStep(c.target, c.extent), c.step);
  }
}

TEST_F(FlipBanner, AReleaseFarFromTheCentrePagesTheBannerWithinItsEndsAndIsNoClick) {
  buildStandard();
  showBanner();
  EXPECT_EQ(scroller().size.width, 300);
  // The scroller is 300 high but the banner shows on the whole 854 screen, so the content is
  // counted 554 shorter than the picture: 1446. Less the scroller's 300 that leaves 1146 to
  // travel, exactly 2000 - 854, which puts the picture's lower edge on the screen's.
  EXPECT_DOUBLE_EQ(scroller().contentsize.height, 2000 - (854 - 300));
  // The position is that of the centre, so a 2000 high picture whose top is at -427 has its centre
  // at 573.
  EXPECT_DOUBLE_EQ(banner().position.y, -427 + 1000) << "its top edge on the screen's";
  clearLog();

  // The square reaches 150 from the centre, so 200 lies outside it; a release there pages, while
  // the tap at the very centre in the turn test counts as a click.
  tapAt(240, 427 + 200);  // below the centre, outside the scroller's square
  EXPECT_TRUE(logged("click 0 200"));
  EXPECT_FALSE(logged("banner.click")) << "a release that pages is no click";
  EXPECT_DOUBLE_EQ(target().y, -854);
  runMs(3000);
  EXPECT_NEAR(scroller().instance->position.y, -854, 1e-6) << "the banner moved up one screen";

  // From -854, a whole multiple, the step is a full 854 and would lead to -1708; the end of the
  // travel holds it at -1146.
  tapAt(240, 427 + 200);
  runMs(4000);
  EXPECT_NEAR(target().y, -(2000 - 854), 1e-6) << "the scroller's end stops it";
  EXPECT_NEAR(scroller().instance->position.y, -(2000 - 854), 1e-6);

  const double from = target().y;
  // The remainder as pageStep counts it, worked out here without calling it. From -1146 it is 562,
  // the step about 853.34 and the new target about -292.66, so paging back from the end does not
  // return to a whole screen.
  const double r = from - 854 * std::floor(from / 854);
  tapAt(240, 427 - 200);  // above the centre: back by a page
  EXPECT_DOUBLE_EQ(target().y, from + (854 - r / 854));

  tapAt(240 + 200, 427);  // to the right: the content is as wide as the scroller
  runMs(2000);
  EXPECT_EQ(scroller().instance->position.x, 0) << "nothing moves sideways";
  EXPECT_FALSE(logged("banner.click"));
  EXPECT_EQ(container().rotate.y, kPi) << "still on the banner";
}

TEST_F(FlipBanner, TheVideoStartsOverAtEachEnd) {
  buildStandard();
  video& clip = movie("4gVideo.mp4");
  ASSERT_NE(clip.player, nullptr);
  ASSERT_TRUE(playUntil([&] { return count("on complete") >= 1; }, 8000)) << "the clip ends";
  // The new start must come within 200 ms of the end. The second completion then shows that the
  // clip really ran through again and did not merely report that it was playing.
  EXPECT_TRUE(playUntil([&] { return clip.player->isPlaying(); }, 200)) << "and plays again";
  EXPECT_TRUE(playUntil([&] { return count("on complete") >= 2; }, 8000)) << "and ends again";
}

TEST_F(FlipBanner, TheParameterFileNamesTheEntriesAndAKeyItLacksGetsItsBuiltInValue) {
  struct Case {
    const char* what;
    std::optional<nlohmann::json> params;
    const char* video;
    std::vector<std::string> warnings;
  };
  const std::string prefix = std::string("WARNING: ad parameter ads/") + kBannerMd5 + " ";
  // Without the file the built-in names are used silently; only a file that is there but lacks a
  // key, or holds a value of the wrong type, earns a warning for each such key.
  const Case cases[] = {
      {"no file", std::nullopt, "4gVideo.mp4", {}},
      {"every key", bannerParams("4gVideo.mp4"), "4gVideo.mp4", {}},
      {"only the video",
       nlohmann::json{{"video", "4gVideo.mp4"}},
       "4gVideo.mp4",
       {prefix + "\"overlay\" unset, using badge1.png", prefix + "\"banner\" unset, using battery.jpg"}},
      {"a video of another type",
       nlohmann::json{{"video", 7}, {"overlay", "badge1.png"}, {"banner", "battery.jpg"}},
       "4gVideo.mp4",
       {prefix + "\"video\" not a text, using 4gVideo.mp4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearLog();
    build(kBannerMd5, bannerPackage(c.params));
    EXPECT_NE(find(*root_, std::string("video(") + c.video + ")"), nullptr);
    EXPECT_EQ(badge().size.width, 200) << "the badge picture, not the grey placeholder";
    EXPECT_EQ(banner().size.height, 2000);
    for (const std::string& w : c.warnings) EXPECT_TRUE(logged(w)) << w;
    // Counting every parameter warning catches extra ones, which the search for the expected lines
    // would miss.
    int warnings = 0;
    for (const std::string& line : logLines()) warnings += line.starts_with("WARNING: ad parameter") ? 1 : 0;
    EXPECT_EQ(warnings, static_cast<int>(c.warnings.size()));
    // The old ad is shut down and taken out, with a frame to follow, before the next case builds
    // another in the same fixture.
    loader_->deactivate();
    loader_->removeSelf();
    frame();
  }
}

// Every file under the documents folder, relative to it.
std::set<std::string> filesUnder(const std::filesystem::path& root) {
  std::set<std::string> out;
  // The directory iterator throws on a folder that does not exist, so a missing one counts as
  // empty.
  if (!std::filesystem::exists(root)) return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (!e.is_directory()) out.insert(std::filesystem::relative(e.path(), root).string());
  return out;
}

TEST_F(FlipBanner, AVideoNameThePackageMayNotChooseWritesNothing) {
  const std::string settings = R"({"values":{"language":"et"}})";
  for (const char* name : {"../x", "", "settings.json"}) {
    SCOPED_TRACE(std::string("video \"") + name + "\"");
    writeDocument("settings.json", settings);
    std::vector<ZipEntry> entries = bannerPackage(bannerParams(name));
    // The package really holds entries under the refused names, so if a name were accepted there
    // would be content to write, and the settings file would visibly change.
    entries.push_back({"settings.json", R"({"values":{"language":"hostile"}})"});
    entries.push_back({"x", "hostile"});
    // Taken after the settings are written and before the build, so whatever differs later comes
    // from the ad.
    const std::set<std::string> before = filesUnder(documents());
    clearLog();
    build(kBannerMd5, entries);
    runMs(200);
    EXPECT_TRUE(logged(std::string("ERROR: video name refused: ") + name));
    std::set<std::string> expected = before;
    // The build stores the package in the same folder. In later rounds the name is already in the
    // set and the insert changes nothing.
    expected.insert(package_);
    EXPECT_EQ(filesUnder(documents()), expected) << "only the package itself was stored";
    // An overwritten file would leave the list of names as it was, so its contents are compared
    // too.
    EXPECT_EQ(testkit::readFile(documents() / "settings.json"), settings);
    // "../x" would land beside the documents folder, outside the tree listed above, and needs its
    // own check.
    EXPECT_FALSE(std::filesystem::exists(documents().parent_path() / "x"));
    tapAt(badge());
    runMs(600);
    EXPECT_EQ(container().rotate.y, kPi) << "the ad works without its video";
    loader_->deactivate();
    loader_->removeSelf();
    frame();
  }
}

}  // namespace
}  // namespace zt::flip::test

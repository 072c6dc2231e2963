// The scratch card with a prize claim, built from packages made in the test: the intro leads
// into the scratching (also when no video can play), drags count only from then on, the
// 151st reveals the whole prize inside the matte with the claim button, the claim shows the
// code and stays repeatable, and the random stream chooses the prize. Test thread only.
#include <gtest/gtest.h>

#include <set>

#include "ads/scratch_prize.h"
#include "framework/core/random.h"
#include "framework/draw/video.h"
#include "framework/widgets/focusable.h"
#include "platform/defaults.h"
#include "platform/platform.h"
#include "tests/ads/scratch_reward_fixture.h"

namespace zt::scratch::reward_test {
namespace {

constexpr Rgb kPrizeA{40, 160, 140};
constexpr Rgb kPrizeB{230, 110, 80};
constexpr Rgb kShadow{60, 60, 60};
constexpr Rgb kBlack{0, 0, 0};
// The prize (360 x 240, centred on the 480 x 854 screen): x 60..420, y 307..547; the
// matte's window 20 px inside it.
constexpr int kPrizeCentreX = 240, kPrizeCentreY = 427;
// Inside the window, beyond the grown brush (2.575 x 64 / 2) from the scratch() path.
constexpr int kOffPathX = 385, kOffPathY = 520;

std::vector<ZipEntry> prizePackage(const std::string& intro) {
  std::vector<ZipEntry> e{{"FlyingIn.mp4", intro},
                          {"StarsBack.mp4", intro},
                          picture("TicketShadow.png", 384, 264, kShadow),
                          picture("PrizeA.png", 360, 240, kPrizeA),
                          picture("PrizeB.png", 360, 240, kPrizeB),
                          window("ScratchMatte.png", 360, 240, 20),
                          disc("brush.png", 64, 0)};
  for (const char* name : {"TopTxtPrizeA.png", "TopTxtPrizeB.png", "TopTxtScratch.png", "NavBar.png", "TxtUseCode.png"})
    e.push_back(picture(name, 120, 40, {200, 200, 200}));
  e.push_back(picture("Logo.png", 160, 50, {230, 200, 100}));
  e.push_back(picture("HandGuide.png", 90, 90, {240, 160, 90}));
  e.push_back(picture("PrizeQR.png", 240, 240, {255, 255, 255}));
  e.push_back(picture("BtnClaim.png", 200, 60, {220, 30, 40}));
  return e;
}

class ScratchPrize : public RewardFixture<prize_root> {
 protected:
  void SetUp() override {
    RewardFixture::SetUp();
    registerScratchPrizeAd();
  }
  // Built while the platform has no video player.
  prize_root* buildWithoutPlayer() {
    host::MissingVideo missing;
    host::Platform p = host::platform();
    p.video = &missing;
    const host::Platform previous = host::install(p);
    prize_root* root = build(kPrizeMd5, prizePackage(shortClip()));
    host::install(previous);
    return root;
  }
  object& child(size_t k) { return *root_->children.at(k); }
  quad& prize() { return dynamic_cast<quad&>(child(4)); }
  object& guide() { return child(7); }
  focusable& claimButton() { return dynamic_cast<focusable&>(child(11)); }
  // A press at the prize's centre and `moves` moves of 1 unit, then the release: moves + 1
  // drag events (the press is followed by a drag at its point).
  void scratch(int moves) {
    testkit::Gesture g = testkit::Gesture::pressAt(kPrizeCentreX - 100, kPrizeCentreY);
    g.move(1, 0, moves).release();
    play(g);
  }
};

TEST_F(ScratchPrize, TheIntroPlaysAndOnlyDragsAfterTheGuideCount) {
  build(kPrizeMd5, prizePackage(shortClip()));
  ASSERT_TRUE(root_);
  ASSERT_NE(dynamic_cast<video&>(child(0)).player, nullptr);
  EXPECT_FALSE(prize().active) << "hidden during the intro";
  scratch(5);
  EXPECT_EQ(root_->brushamount, 0) << "drags during the intro count nothing";
  EXPECT_TRUE(root_->brushstrokes.empty());

  ASSERT_TRUE(playUntil([&] { return guide().alpha > 0; }, 8000)) << "the intro completes";
  EXPECT_TRUE(logged("onCompletion"));
  EXPECT_FALSE(prize().active) << "the guide is still fading in";
  scratch(5);
  EXPECT_EQ(root_->brushamount, 0) << "drags during the guide's fade-in count nothing";

  runMs(600);
  EXPECT_EQ(guide().alpha, 1);
  EXPECT_TRUE(prize().active);
  scratch(5);
  EXPECT_EQ(root_->brushamount, 6) << "five moves and the press's drag";
  EXPECT_LT(guide().alpha, 1) << "the first counted drag fades the guide out";
}

TEST_F(ScratchPrize, WithoutAWorkingIntroTheScratchingIsStillReached) {
  struct Case {
    const char* name;
    bool player;
    std::string clip;
  };
  const Case cases[] = {
      {"no video player", false, shortClip()},
      {"an intro that is no video", true, std::string(4000, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.player) {
      std::vector<ZipEntry> entries = prizePackage(c.clip);
      build(kPrizeMd5, entries);
    } else {
      buildWithoutPlayer();
    }
    ASSERT_TRUE(root_);
    EXPECT_TRUE(playUntil([&] { return prize().active; }, 3000)) << "the ticket takes drags";
    scratch(3);
    EXPECT_EQ(root_->brushamount, 4);
  }
}

TEST_F(ScratchPrize, The151stDragRevealsTheWholePrizeAndTheClaimShowsTheCode) {
  random::seed(7);
  buildWithoutPlayer();
  ASSERT_TRUE(root_);
  runMs(1100);
  ASSERT_TRUE(prize().active);
  const Rgb chosen = root_->chosePrizeB ? kPrizeB : kPrizeA;
  EXPECT_TRUE(near(at(kOffPathX, kOffPathY), kBlack, 2)) << "the white canvas hides the prize";

  scratch(149);  // 150 counted
  EXPECT_EQ(root_->brushamount, 150);
  EXPECT_FALSE(root_->revealed);
  EXPECT_FALSE(claimButton().active);
  EXPECT_TRUE(near(at(kOffPathX, kOffPathY), kBlack, 2)) << "off the path, still hidden";

  scratch(0);  // the 151st: the press's drag
  EXPECT_TRUE(root_->revealed);
  EXPECT_EQ(root_->brushamount, 151);
  EXPECT_EQ(root_->brushstrokes.strokes().back().y, 0) << "the crossing drag still adds its stroke";
  EXPECT_FALSE(prize().active);
  EXPECT_TRUE(claimButton().active) << "clickable from the first moment of its fade";
  runMs(600);
  EXPECT_TRUE(near(at(kOffPathX, kOffPathY), chosen, 3)) << "the whole prize shows at once";
  EXPECT_TRUE(near(at(65, kPrizeCentreY), kShadow, 3)) << "outside the matte's window: the shadow";
  EXPECT_EQ(claimButton().alpha, 1);
  EXPECT_EQ(child(3).alpha, 1) << "the prize headline";
  EXPECT_EQ(child(6).alpha, 0) << "the scratch headline";
  scratch(4);
  EXPECT_EQ(root_->brushamount, 151) << "no drag counts after the reveal";

  tapAt(240, 657);
  EXPECT_TRUE(logged("claim"));
  runMs(1100);
  EXPECT_EQ(claimButton().alpha, 0);
  EXPECT_TRUE(claimButton().active) << "the claim button stays active";
  EXPECT_EQ(child(8).alpha, 1) << "the QR picture";
  EXPECT_EQ(child(5).position.x, 160) << "the logo glided right";
  runMs(600);
  EXPECT_EQ(child(9).alpha, 1) << "the nav bar";
  EXPECT_EQ(child(10).alpha, 1) << "the instruction";
  clearLog();
  tapAt(240, 657);
  EXPECT_TRUE(logged("claim")) << "a second claim repeats";
}

TEST_F(ScratchPrize, TheRandomStreamChoosesThePrize) {
  std::set<bool> seen;
  for (std::uint64_t s = 1; s <= 40 && seen.size() < 2; ++s) {
    random::seed(s);
    buildWithoutPlayer();
    ASSERT_TRUE(root_);
    seen.insert(root_->chosePrizeB);
    const std::string prizeName = root_->chosePrizeB ? ",PrizeB.png," : ",PrizeA.png,";
    const std::string textName = root_->chosePrizeB ? ",TopTxtPrizeB.png," : ",TopTxtPrizeA.png,";
    EXPECT_NE(prize().identifier.find(prizeName), std::string::npos) << prize().identifier;
    EXPECT_NE(child(3).identifier.find(textName), std::string::npos) << child(3).identifier;
  }
  EXPECT_EQ(seen.size(), 2u) << "both prizes come up";
}

}  // namespace
}  // namespace zt::scratch::reward_test

// The shell's drawing helpers: the doubling rule of texts and the failed text, cache names,
// pictures that cover a box, ad pictures from the cache or the network (a loopback server),
// the file and ad tests, and the age of a time stamp.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "framework/core/globals.h"
#include "framework/draw/rectangle.h"
#include "framework/net/loader_support.h"
#include "framework/net/url_image_2.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/magazine.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "tests/framework/net/loader_fixture.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/net/test_server.h"

namespace zt {
namespace {

using json = nlohmann::json;

// The real font service, with the arguments of every HTML layout recorded.
class RecordingFonts : public host::Fonts {
 public:
  // What the doubling test reads from a layout request. Colours and the remaining number are
  // passed on to the real service but not kept here.
  struct layout_call {
    double widthPx, textSizePx;
    host::FontPair fonts;
  };
  // Keeps a reference to the real service, so that service has to outlive the recorder. Apart from
  // layoutHtml, each override is a plain pass-through, which lets the text get real metrics and
  // real pixels.
  explicit RecordingFonts(host::Fonts& real) : real_(real) {}
  host::FontRef loadFont(std::string_view n) override { return real_.loadFont(n); }
  host::FontRef defaultFont() override { return real_.defaultFont(); }
  host::FontRef systemFont(std::string_view f, int s) override { return real_.systemFont(f, s); }
  host::FontRef copyWithStyle(const host::FontRef& f, int s) override { return real_.copyWithStyle(f, s); }
  host::TextMetrics measure(std::string_view t, const host::FontRef& f, double s) override {
    return real_.measure(t, f, s);
  }
  void render(std::string_view t, double x, double y, const host::FontRef& f, double s, const host::PixelTarget& p,
              int32_t c) override {
    real_.render(t, x, y, f, s, p, c);
  }
  int characterCount(std::string_view t, const host::FontRef& f, double s, double w) override {
    return real_.characterCount(t, f, s, w);
  }
  // Records the call before passing it on, so a layout counts as requested whatever the real
  // service returns for it.
  host::HtmlLayout layoutHtml(std::string_view h, int32_t fg, int32_t bg, double w, double s, double l,
                              const host::FontPair& p) override {
    calls.push_back({w, s, p});
    return real_.layoutHtml(h, fg, bg, w, s, l, p);
  }
  std::vector<layout_call> calls;

 private:
  host::Fonts& real_;
};

// Gives each test a fresh shell and an open scene with a bare root. Nodes that need frames or taps
// are added to the root; the others are built by the shell and inspected without being in the
// scene.
class Drawing : public testkit::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    copyBuildResource("Roboto-Regular.ttf");
    shell = magazine::create();
    root = object::create("root");
    openScene(root);
    // The log is cleared last, after the shell is made and the scene opened, because several tests
    // expect an empty log or an exact number of lines.
    clearLog();
  }
  // Scene nodes and the shell are released before the base fixture is torn down. Left to the
  // member destructors they would go after it.
  void TearDown() override {
    root.reset();
    shell.reset();
    FilesTest::TearDown();
  }
  static host::FontRef regular() { return host::platform().fonts->loadFont("Roboto-Regular.ttf"); }
  static host::Bitmap bitmap(int w, int h) { return *host::platform().bitmaps->createEmpty(w, h); }

  std::shared_ptr<magazine> shell;
  std::shared_ptr<object> root;
};

// Without a noscale the size decides: 24 is doubled, 25 is not. With one, its value decides
// instead: 5 doubles even size 36, while 0, 1 and 2 leave even size 12 alone. The row with true is
// the same as 1, since the bool converts to 1.0 in the optional double.
TEST_F(Drawing, CreateTextDoublesSmallSizesUnlessNoscaleSaysOtherwise) {
  struct Case {
    double size;
    std::optional<double> noscale;
    bool doubles;
  };
  const Case cases[] = {
      {24, std::nullopt, true},
      {25, std::nullopt, false},
      {36, 5, true},
      {18, 1, false},
      {18, true, false},
      {18, 0, false},
      {24, 5, true},
      {12, 2, false},
  };
  const host::FontRef face = regular();
  for (const Case& c : cases) {
    RecordingFonts recording(*host::platform().fonts);
    // A copy of the current platform with the font service alone exchanged, so everything else
    // createText may use stays as it was.
    host::Platform p = host::platform();
    p.fonts = &recording;
    const host::Platform previous = host::install(p);
    auto node = shell->createText("Määra <b>kell</b>", 200, -1.0, c.size, face, c.noscale);
    // The recorder lives for one turn of the loop, so the previous platform goes back in straight
    // after the call and before any check that could leave the test early.
    host::install(previous);
    const std::string what =
        "size " + std::to_string(c.size) + " noscale " + (c.noscale ? std::to_string(*c.noscale) : std::string("none"));
    ASSERT_EQ(recording.calls.size(), 1u) << what;
    // A doubled text is laid out at twice the size and width and its child scaled back by half.
    // Size 24 in a width of 200 is laid out as 48 in 400, and the child at scale 0.5 shows at 200
    // again.
    const double factor = c.doubles ? 2 : 1;
    EXPECT_EQ(recording.calls[0].textSizePx, c.size * factor) << what;
    EXPECT_EQ(recording.calls[0].widthPx, 200 * factor) << what;
    EXPECT_EQ(recording.calls[0].fonts.normal, face) << "one face serves for plain and bold runs";
    EXPECT_EQ(recording.calls[0].fonts.bold, face);
    // The factors are 1 and 2, so the reciprocals are exact in floating point and can be compared
    // with EXPECT_EQ.
    EXPECT_EQ(node->textScale, 1 / factor) << what;
    ASSERT_EQ(node->children.size(), 1u) << what;
    EXPECT_EQ(node->children[0]->scale.x, 1 / factor) << what;
    EXPECT_EQ(node->children[0]->size.width, 200 * factor) << what;
    EXPECT_EQ(node->size.width, 200) << "shown at the width asked for";
    EXPECT_EQ(node->string, "Määra <b>kell</b>");
  }
}

// The failed text is as large as the screen and is added after the page button, so it covers the
// button. If it took part in hit testing, one bad text would block the whole page.
TEST_F(Drawing, AFailedTextIsScreenSizedDrawsNothingAndLetsTapsThrough) {
  auto page = root->add(focusable::create("page button"));
  page->size = size2{screenWidth, screenHeight};
  int clicks = 0;
  page->click = [&](double, double) { ++clicks; };
  auto failed = root->add(shell->createText("", 200, -1.0, 20, regular()));
  EXPECT_EQ(failed->identifier, "Failed text");
  EXPECT_EQ(failed->size.width, screenWidth);
  EXPECT_EQ(failed->size.height, screenHeight);
  EXPECT_TRUE(failed->children.empty());
  frame();
  press(240, 427);
  frame();
  release(240, 427);
  frame();
  EXPECT_EQ(clicks, 1) << "the page under the failed text still gets its tap";
}

// Each accepted name ends in an underscore and a readable tail: the address without its scheme,
// slashes and colons. The tail alone does not tell addresses apart, as several rows share one; the
// part before it has to.
TEST_F(Drawing, MakeImagePathNamesTheCachedPictureAndRefusesAnAddressWithNothingAfterItsScheme) {
  const std::string stem(255 - 4, 'a');  // with ".png": the longest name the old rule could give
  // The tail keeps at most the last 60 characters, here 56 letters and the four of ".png". Both
  // long addresses below are cut to this same tail, though one has a letter more than the other.
  const std::string longTail = std::string(56, 'a') + ".png";
  const struct {
    std::string address;
    std::optional<std::string> tail;  // the readable part after the digest; nothing: refused
  } cases[] = {
      {"http://ads.example/pics/a/splash.png", "ads.examplepicsasplash.png"},
      {"https://ads.example/pics/splash.png", "ads.examplepicssplash.png"},
      {"http://a/http://b/c.png", "ahttpbc.png"},
      {"http://" + stem + ".png/", longTail},
      {"http://" + stem + "a.png", longTail},
      // The old rule joined these two into one name, and named the document itself.
      {"http://ads.example/pics/ab/c.png", "ads.examplepicsabc.png"},
      {"http://ads.example/pics/a/bc.png", "ads.examplepicsabc.png"},
      {"http://myflight.json", "myflight.json"},
      {"http:///myflight.json", "myflight.json"},
      {"", std::nullopt},
      {"http://", std::nullopt},
      {"https://", std::nullopt},
      {"http:///", ""},
      {"http://./", "."},
      {"http://../", ".."},
      {"/..", ".."},
  };
  // Collects the names over all rows, so a clash between any two addresses is found, not just
  // between neighbours.
  std::set<std::string> names;
  for (const auto& c : cases) {
    // Cleared for each row, so that an accepted address can be held to logging nothing and a
    // refused one to its own error.
    clearLog();
    const std::optional<documents_path> path = shell->makeImagePath(c.address);
    ASSERT_EQ(path.has_value(), c.tail.has_value()) << c.address;
    if (path) {
      const std::string& name = path->filename;
      // The shell looks a picture up by this name and the loader stores it by the same one. If the
      // two differed, a stored picture would not be found and would be fetched again.
      EXPECT_EQ(name, pictureCacheName(c.address)) << "the name the picture loader keeps it under";
      EXPECT_TRUE(isPictureCacheName(name)) << name;
      EXPECT_TRUE(name.ends_with("_" + *c.tail)) << name;
      EXPECT_TRUE(names.insert(name).second) << "two addresses, one file: " << c.address;
      EXPECT_TRUE(logLines().empty());
    } else {
      EXPECT_TRUE(logged("ERROR: no cache file name for picture address: \"" + c.address + "\"")) << c.address;
    }
  }
}

// The three kinds of source hold pictures of the same 100 by 50 size, so the expected numbers
// depend on the box and not on where the picture came from.
TEST_F(Drawing, ACroppedImageCoversItsBoxWithItsTopOnTheBoxTop) {
  writeDocument("doc.png", testkit::encodePng(testkit::Pixels::solid(100, 50, 255, 0, 0)));
  writeResource("res.png", testkit::encodePng(testkit::Pixels::solid(100, 50, 0, 255, 0)));
  const host::Bitmap memory = bitmap(100, 50);
  const struct {
    CroppedSource source;
    double width, height;
    // With the ratios box width / 100 and box height / 50, scale is the larger, which covers the
    // box, and zoomOut the smaller, which fits the whole picture in. y moves the centre down by
    // half the overhang: a 200x50 box gives ratios 2 and 1, a shown height of 100, and y = (100 -
    // 50) / 2 = 25.
    double scale, zoomOut, y;
  } cases[] = {
      {&memory, 50, 50, 1, 0.5, 0},
      {&memory, 200, 50, 2, 1, 25},
      {documents_path{"doc.png"}, 50, 50, 1, 0.5, 0},
      {std::string("res.png"), 200, 50, 2, 1, 25},
      {&memory, 100, 100, 2, 1, 0},
      {&memory, 25, 25, 0.5, 0.25, 0},
  };
  for (const auto& c : cases) {
    auto node = shell->createCroppedImage(c.source, c.width, c.height);
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    ASSERT_TRUE(node->picture->texture_id) << what << ": " << ::testing::PrintToString(logLines());
    // The node keeps the picture's own width; the fitting is done through scale alone.
    EXPECT_EQ(node->size.width, 100) << what;
    EXPECT_EQ(node->scale.x, c.scale) << what;
    EXPECT_EQ(node->scale.y, c.scale) << what;
    EXPECT_EQ(node->zoomInScale, c.scale) << what;
    EXPECT_EQ(node->zoomOutScale, c.zoomOut) << what;
    EXPECT_EQ(node->y(), c.y) << what;
    EXPECT_EQ(node->x(), 0) << what;
    EXPECT_EQ(node->top(), -c.height / 2) << what << ": the top edge on the box's";
  }
}

// A missing resource, a missing document and a null bitmap pointer all end in the same grey
// rectangle, so callers get a usable node and need no null check.
TEST_F(Drawing, ASourceThatWillNotLoadGivesTheGreyPlaceholderScaledByTheSameRule) {
  for (const CroppedSource& source :
       {CroppedSource{std::string("nothing.png")}, CroppedSource{documents_path{"missing.png"}},
        CroppedSource{static_cast<const host::Bitmap*>(nullptr)}}) {
    clearLog();
    auto node = shell->createCroppedImage(source, 50, 50);
    EXPECT_TRUE(std::dynamic_pointer_cast<rectangle>(node->picture));
    EXPECT_EQ(node->size.width, screenWidth);
    EXPECT_EQ(node->size.height, screenHeight);
    // The placeholder counts as a picture of screen size. The screen is taller than wide, so 50 /
    // screenWidth is the larger ratio and becomes the covering scale, and 50 / screenHeight the
    // fitting one.
    EXPECT_EQ(node->zoomInScale, 50 / screenWidth);
    EXPECT_EQ(node->zoomOutScale, 50 / screenHeight);
    EXPECT_EQ(node->top(), -25);
    ASSERT_EQ(logLines().size(), 1u);
    // Finding the text at position 0, with the search limited to that position, is a test for how
    // the line starts; what follows depends on the source.
    EXPECT_EQ(logLines()[0].rfind("ERROR: image could not be loaded: ", 0), 0u);
  }
}

// The type of the argument picks the place searched: a string means a shipped resource, a
// documents_path the documents folder. Neither falls back to the other.
TEST_F(Drawing, FilesAndAdsExistByTheirOwnTests) {
  writeDocument("stored.png", "x");
  writeResource("shipped.png", "x");
  EXPECT_TRUE(shell->exists(std::string("shipped.png")));
  EXPECT_FALSE(shell->exists(std::string("stored.png"))) << "a text names a resource";
  EXPECT_TRUE(shell->exists(documents_path{"stored.png"}));
  EXPECT_FALSE(shell->exists(documents_path{"shipped.png"}));

  // An ad is hidden by the JSON boolean true alone. The string "true", a missing key and even a
  // null record count as an existing ad.
  EXPECT_FALSE(shell->adExists(json{{"notAvailable", true}}));
  EXPECT_TRUE(shell->adExists(json{{"notAvailable", false}}));
  EXPECT_TRUE(shell->adExists(json{{"notAvailable", "true"}}));
  EXPECT_TRUE(shell->adExists(json{{"id", 3}}));
  EXPECT_TRUE(shell->adExists(json()));
  EXPECT_EQ(shell->getAdIndex(4), 4);
}

// Units are rounded down, and a stamp in the future counts as 0 minutes. 23 * 3600 + 3599 is 86399
// seconds, one short of a day, and still reads as 23 hours. Exactly seven days is still given in
// days.
TEST_F(Drawing, TheAgeOfATimeStampInTheLargestWholeUnitUpToAWeekThenTheDate) {
  auto table = std::make_shared<TextTable>();
  table->time.minutes_ago = "minutit tagasi";
  table->time.hours_ago = "tundi tagasi";
  table->time.days_ago = "päeva tagasi";
  // The unit words come from the shell's text table, so it has to be in place before the first
  // string is made.
  page_kit::for_tests::useTexts(*shell, table);
  const double now = host::platform().clock->epochMs() / 1000;
  const struct {
    double ageSeconds;
    std::string text;
  } cases[] = {
      {-50, "0 minutit tagasi"},
      {30, "0 minutit tagasi"},
      {59 * 60 + 59, "59 minutit tagasi"},
      {3600, "1 tundi tagasi"},
      {23 * 3600 + 3599, "23 tundi tagasi"},
      {86400, "1 päeva tagasi"},
      {7 * 86400, "7 päeva tagasi"},
  };
  for (const auto& c : cases) EXPECT_EQ(shell->createTimeSinceString(now - c.ageSeconds), c.text) << c.ageSeconds;
  // 5 March 2024, 12:00 UTC: the same day in every zone.
  EXPECT_EQ(shell->createTimeSinceString(1709640000), "5.3.2024");
  // NaN compares false with every limit, so it needs a check of its own; it is logged instead of
  // being turned into an age or a date.
  EXPECT_EQ(shell->createTimeSinceString(std::nan("")), "");
  EXPECT_TRUE(logged("ERROR: createTimeSinceString: no time stamp: nan"));
}

TEST_F(Drawing, ASectionPhotoGetsItsTitleOnTheNextFrameAndThenLoaded) {
  std::filesystem::create_directories(resources() / "articles");
  writeResource("articles/article_back_4.png", testkit::encodePng(testkit::Pixels::solid(100, 50, 0, 0, 255)));
  writeResource("articles/article_4.png", testkit::encodePng(testkit::Pixels::solid(40, 20, 255, 255, 255)));
  std::vector<std::shared_ptr<quad>> seen;
  // The background is there on return, but the title and the loaded call wait for the next frame.
  // That gives the caller time to assign loaded on the box it has just received.
  auto box = root->add(shell->createPhoto(4, {240, 120}, {1, 1}));
  box->loaded = [&seen](std::shared_ptr<quad> picture) { seen.push_back(std::move(picture)); };
  ASSERT_EQ(box->children.size(), 1u);
  auto back = std::dynamic_pointer_cast<cropped_image>(box->children[0]);
  ASSERT_TRUE(back);
  // 240 / 100 and 120 / 50 are both 2.4, so this background fills the container with nothing cut
  // off.
  EXPECT_EQ(back->zoomInScale, 2.4) << "covers the container";
  EXPECT_TRUE(seen.empty());
  frame();
  ASSERT_EQ(box->children.size(), 2u);
  const auto& title = box->children[1];
  // The title is scaled by half of the container's share of the screen width. Its position below
  // is built from the same factor, with 29 added unscaled to x.
  const double s = 240 / screenWidth * 0.5;
  EXPECT_EQ(title->scale.x, s);
  EXPECT_EQ(title->size.width, 40);
  EXPECT_DOUBLE_EQ(title->x(), (-screenWidth / 2 + 40 * s / 2) * s + 29);
  EXPECT_DOUBLE_EQ(title->y(), 16 * s + 20 * s / 2);
  ASSERT_EQ(seen.size(), 1u);
  // The callback is handed the background picture, not the title.
  EXPECT_EQ(seen[0], back);
  EXPECT_TRUE(logLines().empty()) << ::testing::PrintToString(logLines());
}

// ---- Ad pictures from the cache and from a loopback server ----

class AdPictures : public testkit::LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    // Starts from the host's own services and exchanges just the settings, before the shell is
    // made, so that shell and loaders work with the fixture's values.
    host::Platform p = host().services();
    p.settings = &settings;
    host::install(p);
    shell = magazine::create();
    clearLog();
  }
  void TearDown() override {
    shell.reset();
    LoaderTest::TearDown();
    // Puts the host's own services back, so the installed platform no longer points at the
    // settings member of a fixture about to be destroyed.
    host::install(host().services());
  }
  // The ad feed with one ad at index 1 whose splash is at `address`.
  void feedWithSplash(const std::string& address) {
    // Replaces the whole feed. The cache bound test uses this to show two addresses one after the
    // other through the same slot.
    feed_store::for_tests::setContent(shell->adfeed,
                                      json::array({{{"id", 1}, {"splash", address}, {"name", "first"}}}));
  }
  // The callback keeps a reference to the caller's list, so the list has to live as long as a call
  // may come. Several boxes may share one list, which then counts all their pictures.
  std::shared_ptr<photo_container> splash(std::vector<std::shared_ptr<quad>>& seen) {
    auto box = root->add(shell->createAdSplash(1, {300, 200}, {100, 50}));
    box->loaded = [&seen](std::shared_ptr<quad> picture) { seen.push_back(std::move(picture)); };
    return box;
  }
  // Encoded anew on each call. The tests compare stored files with a fresh result, so equal pixels
  // have to give equal bytes.
  static std::string png() { return testkit::encodePng(testkit::Pixels::solid(100, 50, 0, 0, 255)); }
  // `bytes` stored as the cached picture `name`, last used `age` ago.
  void placePicture(const std::string& name, const std::string& bytes, std::chrono::hours age) {
    std::filesystem::create_directories(documentPath(std::string(kPictureFolder)));
    storeDocument(name, bytes);
    // The file time stands for the last use when the cache is trimmed. It is set after the bytes
    // are stored, because writing would renew it.
    std::filesystem::last_write_time(documentPath(name), std::filesystem::file_time_type::clock::now() - age);
  }
  // The names in the documents folder itself, sorted.
  std::vector<std::string> topNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(documents())) names.push_back(e.path().filename());
    // A directory iterator gives names in no fixed order, so two listings can be compared only
    // once sorted.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::shared_ptr<magazine> shell;
  // The platform holds a pointer to this object, so a test can change a value after SetUp and
  // still have it count.
  host::AppSettings settings;
};

TEST_F(AdPictures, ACachedSplashIsShownAtOnceAndLoadedIsCalled100MsLater) {
  feedWithSplash("http://ads.example/s.png");
  // Stored under the name the shell itself works out for the address. No server runs in this test,
  // so the picture can come from the cache alone.
  placePicture(shell->makeImagePath("http://ads.example/s.png")->filename, png(), std::chrono::hours(0));
  std::vector<std::shared_ptr<quad>> seen;
  auto box = splash(seen);
  const double made = now();
  EXPECT_EQ(box->size.width, 300);
  ASSERT_EQ(box->children.size(), 1u);
  EXPECT_EQ(box->children[0]->identifier, "image container");
  ASSERT_EQ(box->children[0]->children.size(), 1u) << "the picture stands there at once";
  auto picture = std::dynamic_pointer_cast<cropped_image>(box->children[0]->children[0]);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->picture->texture_id);
  // The 100 by 50 picture fills the image size of 100 by 50 at scale 1. Sized to the 300 by 200
  // container it would need the larger of 3 and 4.
  EXPECT_EQ(picture->zoomInScale, 1) << "sized to the image size, not the container";
  while (seen.empty() && now() - made < 500) frame();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_GE(now() - made, 100);
  // The upper limit leaves one frame of 16 ms, since the delay can run out between two frames.
  EXPECT_LT(now() - made, 116);
  EXPECT_EQ(seen[0], picture);
  // Runs well past the delay to show that the callback does not come a second time.
  runMs(300);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(AdPictures, ADownloadedSplashIsLoadedOnArrivalAndStoredUnderItsCacheName) {
  testkit::TestServer server;
  server.reply("/pics/s.png", testkit::Reply{.body = png(), .contentType = "image/png"});
  const std::string address = server.url("/pics/s.png");
  feedWithSplash(address);
  std::vector<std::shared_ptr<quad>> seen;
  auto box = splash(seen);
  // The box holds one image container, and the placeholder and later the picture are that
  // container's children. Holding on to it lets the test watch the exchange.
  auto holder = box->children.at(0);
  ASSERT_EQ(holder->children.size(), 1u);
  EXPECT_EQ(holder->children[0]->identifier, "placeholder");
  ASSERT_TRUE(runUntil([&] { return !seen.empty(); }));
  ASSERT_EQ(seen.size(), 1u);
  auto picture = std::dynamic_pointer_cast<cropped_image>(seen[0]);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->picture->texture_id);
  EXPECT_EQ(document(shell->makeImagePath(address)->filename), png());
  // The placeholder may outlast the loaded call for a moment, so the child count is checked after
  // a short wait.
  runFor(100);
  ASSERT_EQ(holder->children.size(), 1u) << "the placeholder went";
  EXPECT_EQ(holder->children[0], seen[0]);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(server.requests().size(), 1u);
}

// Without their slashes both paths read the same, so the names differ only in their digest. The
// pictures are 100 and 60 wide, which shows at once if a slot got the other's file.
TEST_F(AdPictures, TwoSplashesTheOldRuleJoinedShowTheirOwnPictures) {
  testkit::TestServer server;
  server.reply("/pics/ab/c.png", testkit::Reply{.body = png()});
  server.reply("/pics/a/bc.png", testkit::Reply{.body = testkit::encodePng(testkit::Pixels::solid(60, 40, 0, 255, 0))});
  feed_store::for_tests::setContent(shell->adfeed,
                                    json::array({{{"id", 1}, {"splash", server.url("/pics/ab/c.png")}},
                                                 {{"id", 2}, {"splash", server.url("/pics/a/bc.png")}}}));
  for (int slot : {1, 2}) {
    std::vector<std::shared_ptr<quad>> seen;
    auto box = root->add(shell->createAdSplash(slot, {300, 200}, {100, 50}));
    box->loaded = [&seen](std::shared_ptr<quad> picture) { seen.push_back(std::move(picture)); };
    ASSERT_TRUE(runUntil([&] { return !seen.empty(); })) << slot << ::testing::PrintToString(logLines());
    auto picture = std::dynamic_pointer_cast<cropped_image>(seen[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->picture->size.width, slot == 1 ? 100 : 60) << "each slot its own picture";
  }
  EXPECT_EQ(server.requests().size(), 2u) << "the second address was not taken for the first";
}

TEST_F(AdPictures, ASplashAddressNamingADocumentNeitherShowsNorTouchesIt) {
  const std::string flight = R"({"flight": "kept"})";
  storeDocument("myflight.json", flight);
  // Listed after the document is stored and before the splash is made. Folders are in the list
  // too, so a new folder would show up as well as a new file.
  const std::vector<std::string> before = topNames();
  // The old rule named this "myflight.json" and, finding it stored, showed the document.
  feedWithSplash("http:///myflight.json");
  std::vector<std::shared_ptr<quad>> seen;
  auto box = splash(seen);
  auto holder = box->children.at(0);
  // When a load fails the placeholder stays in the container but loses its own children. That is
  // the sign to wait for, as loaded is not called.
  ASSERT_TRUE(runUntil([&] { return holder->children.at(0)->children.empty(); }));
  runFor(300);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(document("myflight.json"), flight);
  EXPECT_EQ(topNames(), before) << "nothing written beside the documents";
}

TEST_F(AdPictures, ASplashThatIsNoPictureIsNotKeptAndIsFetchedAgain) {
  testkit::TestServer server;
  // The index counts the requests for this path from 0: the first gets an HTML page with a
  // successful status, later ones the picture. The content therefore has to be checked, not just
  // the status.
  server.reply("/pics/s.png", [&](size_t index) {
    return testkit::Reply{.body = index == 0 ? std::string("<html>moved</html>") : png()};
  });
  const std::string address = server.url("/pics/s.png");
  feedWithSplash(address);
  std::vector<std::shared_ptr<quad>> seen;
  auto first = splash(seen);
  ASSERT_TRUE(runUntil([&] { return first->children.at(0)->children.at(0)->children.empty(); }));
  runFor(200);
  EXPECT_TRUE(seen.empty());
  // Had the HTML been stored, the second splash would find it in the cache and fail again without
  // asking the server.
  EXPECT_EQ(document(shell->makeImagePath(address)->filename), std::nullopt);
  EXPECT_TRUE(logged("ERROR, not a picture:\t" + address)) << ::testing::PrintToString(logLines());

  auto second = splash(seen);
  ASSERT_TRUE(runUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(document(shell->makeImagePath(address)->filename), png());
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(AdPictures, SplashesShareThePictureCacheBoundAndAShownOneCountsAsUsed) {
  testkit::TestServer server;
  server.reply("/pics/new.png", testkit::Reply{.body = png()});
  const std::string shown = shell->makeImagePath("http://ads.example/shown.png")->filename;
  const std::string stale = std::string(kPictureFolder) + "/stale.png";
  placePicture(shown, png(), std::chrono::hours(3));  // the oldest file, but shown below
  placePicture(stale, std::string(1000, 's'), std::chrono::hours(2));
  // The three files together take two pictures plus 1000 bytes, and the bound is one byte less,
  // converted to MB. Removing one file is therefore enough, and the test can tell which one was
  // picked.
  settings.pictureCacheMB = (2.0 * static_cast<double>(png().size()) + 1000 - 1) / (1024 * 1024);  // one too many

  std::vector<std::shared_ptr<quad>> seen;
  feedWithSplash("http://ads.example/shown.png");
  // Has to come before the download. Showing the cached picture renews its time, so the file that
  // was 3 hours old is now newer than the stale one at 2 hours when the new picture brings on the
  // trimming.
  splash(seen);  // from the cache: no loader
  feedWithSplash(server.url("/pics/new.png"));
  splash(seen);
  ASSERT_TRUE(runUntil([&] { return seen.size() == 2; })) << ::testing::PrintToString(logLines());

  EXPECT_EQ(document(stale), std::nullopt) << "the least recently used";
  EXPECT_EQ(document(shown), png()) << "shown since, though written first";
  EXPECT_EQ(document(shell->makeImagePath(server.url("/pics/new.png"))->filename), png());
  EXPECT_TRUE(logged("picture cache: removed stale.png"));
}

TEST_F(AdPictures, AMissingPictureOrNoAdNeverCallsLoaded) {
  testkit::TestServer server;
  server.reply("/pics/gone.png", testkit::Reply{.status = 404, .body = "no"});
  feedWithSplash(server.url("/pics/gone.png"));
  std::vector<std::shared_ptr<quad>> seen;
  auto box = splash(seen);
  auto holder = box->children.at(0);
  // Waits for both the request and the emptied placeholder, so the checks below run after the 404
  // has been dealt with and not while it is under way.
  ASSERT_TRUE(runUntil([&] { return server.requests().size() == 1 && holder->children.at(0)->children.empty(); }));
  runFor(300);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(holder->children.size(), 1u) << "only the empty placeholder";
  EXPECT_TRUE(logged("ERROR, could not load url:")) << ::testing::PrintToString(logLines());

  // No feed, no record at the index, no such field, or an address with nothing after its scheme.
  const std::vector<json> feeds = {json(), json::array(), json::array({{{"id", 1}}}),
                                   json::array({{{"splash", "http://"}}}), json::array({{{"splash", 7}}})};
  for (const json& feed : feeds) {
    feed_store::for_tests::setContent(shell->adfeed, feed);
    auto empty = root->add(shell->createAdSplash(1, {300, 200}, {100, 50}));
    empty->loaded = [&seen](std::shared_ptr<quad> picture) { seen.push_back(std::move(picture)); };
    // With no usable address the box holds at most an empty image container. Unlike after the 404,
    // not even a placeholder is put in, since nothing is going to load.
    EXPECT_LE(empty->children.size(), 1u) << feed.dump();
    if (!empty->children.empty()) {
      EXPECT_TRUE(empty->children[0]->children.empty()) << feed.dump();
    }
  }
  runFor(300);
  EXPECT_TRUE(seen.empty());
  // The one request is still that for the missing picture; none of the feeds without an address
  // led to another.
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace zt

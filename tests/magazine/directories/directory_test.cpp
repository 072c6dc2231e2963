// What the directory bodies share: the reads of an entry's mixed-type fields, file-name
// safety, the section table, the match of list ads to an entry with its offers text, the
// offers button (drawn and tapped), and the list-ad overlay over a body: its phases, what
// beneath it a tap reaches, the close by button, back key and leaving, and the ad page's
// arrows (against the test stand-in of "magazine/adpage" and against the real page).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/scene.h"
#include "framework/draw/text.h"
#include "framework/widgets/focusable.h"
#include "magazine/directories/directory.h"
#include "magazine/section/list_ad_page.h"
#include "magazine/shell/magazine.h"
#include "tests/magazine/directories/list_ad_driver.h"
#include "tests/magazine/directories/list_ad_stand_in.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

using testkit::list_ad_stand_in;

// The label is reached through a base pointer, so the cast gives null for a missing label and for
// one that is not text. Both come back as "(no text)", which makes a comparison fail readably
// instead of crashing.
std::string labelOf(const directory::offers_button& b) {
  const auto* t = dynamic_cast<const text*>(b.label.get());
  return t ? t->content : std::string("(no text)");
}

// Each row checks both readers against one entry. The text is built from the number that was read,
// not copied from the feed: "007" reads as 7 and gives "7". Where there is no number the text is
// empty.
TEST(DirectoryEntry, IdReadsAsANumberAndItsDecimalText) {
  struct Case {
    const char* entry;
    std::optional<long long> id;
    const char* text;
  };
  const Case cases[] = {
      {R"({"ID": 12})", 12, "12"},
      {R"({"ID": "12"})", 12, "12"},
      {R"({"ID": 12.0})", 12, "12"},  // never "12.0"
      {R"({"ID": "007"})", 7, "7"},
      {R"({"ID": -3})", -3, "-3"},
      {R"({"ID": 12.5})", std::nullopt, ""},
      {R"({"ID": "12.0"})", std::nullopt, ""},
      {R"({"ID": "12a"})", std::nullopt, ""},
      {R"({"ID": ""})", std::nullopt, ""},
      {R"({"ID": "-"})", std::nullopt, ""},
      {R"({"ID": 1e300})", std::nullopt, ""},
      {R"({"ID": "99999999999999999999"})", std::nullopt, ""},
      {R"({"ID": true})", std::nullopt, ""},
      {R"({"ID": null})", std::nullopt, ""},
      {R"({"name": "no ID"})", std::nullopt, ""},
      {R"([12])", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const nlohmann::json entry = nlohmann::json::parse(c.entry);
    EXPECT_EQ(directory::entryId(entry), c.id) << c.entry;
    EXPECT_EQ(directory::entryIdText(entry), c.text) << c.entry;
  }
}

// Likes are read more leniently than an ID: 7.9 is cut to 7, whereas an ID of 12.5 is refused.
// What cannot be read gives 0 or an empty text, so a caller needs no separate error case.
TEST(DirectoryEntry, LikesAndTextMembersReadWhatTheFeedHolds) {
  struct Case {
    const char* entry;
    long long likes;
    const char* img;
  };
  const Case cases[] = {
      {R"({"likes": 7, "img": "kohvik"})", 7, "kohvik"},
      {R"({"likes": "7"})", 7, ""},
      {R"({"likes": 7.9})", 7, ""},
      {R"({"likes": "7 people"})", 0, ""},
      {R"({"likes": ""})", 0, ""},
      {R"({"likes": null, "img": 5})", 0, ""},
      {R"({"likes": [7], "img": null})", 0, ""},
      {R"({"likes": 1e300})", 0, ""},
      {R"({})", 0, ""},
      {R"("not an entry")", 0, ""},
  };
  // Both readers run on every row, so the rows without an "img" also check that an absent member
  // reads as empty text.
  for (const Case& c : cases) {
    const nlohmann::json entry = nlohmann::json::parse(c.entry);
    EXPECT_EQ(directory::entryLikes(entry), c.likes) << c.entry;
    EXPECT_EQ(directory::entryText(entry, "img"), c.img) << c.entry;
  }
}

TEST(DirectoryEntry, OnlyOneHarmlessNameMayBecomeAFileName) {
  // 200 characters is the greatest length accepted; the list of bad names below holds the same
  // string with one more character.
  const std::string longest(200, 'a');
  for (const std::string& good : {std::string("kohvik_pilv"), std::string("duty free.jpg"), std::string(".x"), longest})
    EXPECT_TRUE(directory::safeName(good)) << good;
  // Two dots in a row are refused even without a separator ("a..b"), while the single dot of ".x"
  // passes. The name with a NUL is built with an explicit length of 3; from the bare literal the
  // string would end at the NUL and be just "a", a good name.
  for (const std::string& bad : {std::string(), std::string("a/b"), std::string("..\\x"), std::string(".."),
                                 std::string("a..b"), std::string("a\\b"), std::string("a\0b", 3), longest + "a"})
    EXPECT_FALSE(directory::safeName(bad)) << bad;
}

// For tests that call the directory functions directly: the shell is created but not opened as a
// scene, so nothing here depends on a built view.
class DirectoryShell : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    shell = magazine::create();
    // Header pictures and offers texts follow the language table in use, so every test starts from
    // English, and one that needs Estonian switches by itself.
    page_kit::for_tests::useTexts(*shell, shell->languageTable("eng"));
  }
  void TearDown() override {
    // The fixture lets go of the shell before the framework's own teardown, so that the shell does
    // not outlive what it was created in.
    shell.reset();
    FrameworkTest::TearDown();
  }
  std::shared_ptr<magazine> shell;
};

// Digits and plus signs are kept, brackets and spaces are skipped, and another character ends the
// run. In the first row offset 8 is the space after the colon; the run goes on over "+372 (605)
// 8888" to the comma and gives "+3726058888". One position earlier the run starts on the colon and
// is empty at once.
TEST(DirectoryEntry, APhoneNumberRunsFromItsStartOverBracketsAndSpaces) {
  struct Case {
    const char* text;
    std::size_t from;
    std::optional<std::string> number;
  };
  const Case cases[] = {
      {"Telefon: +372 (605) 8888, faks 1", 8, "+3726058888"},
      {"Telefon: +372 605", 7, std::nullopt},  // starts on the colon
      {"Phone 5551-234", 6, "5551"},           // a dash ends the run
      {"Phone (  ) x1", 6, std::nullopt},      // brackets and spaces alone are no number
      {"Phone 12", 8, std::nullopt},           // from the end
      {"Phone 12", 80, std::nullopt},          // from beyond it
      {"++", 0, "++"},
  };
  for (const Case& c : cases) EXPECT_EQ(directory::phoneNumberAt(c.text, c.from), c.number) << c.text;
}

// Indices 4 to 10 have their own rows. One outside that range, here 3 and 11, falls back to the
// "services" header with the "reisijainfo" list, a pair that no regular section has.
TEST_F(DirectoryShell, SectionsNameTheirHeaderAndList) {
  struct Case {
    int index;
    const char* suffix;
    const char* key;
  };
  const Case cases[] = {{4, "food", "soogikohad"},
                        {5, "shops", "kauplused"},
                        {6, "services", "teenused"},
                        {7, "airlines", "lennufirmad"},
                        {8, "transport", "transport"},
                        {9, "passengerinfo", "reisijainfo"},
                        {10, "maps", ""},
                        {3, "services", "reisijainfo"},
                        {11, "services", "reisijainfo"}};
  // Three keys in three shapes: a list with one record, a string where a list belongs, and an
  // empty list. The other keys are absent, which the lookups further down rely on.
  feed_store::for_tests::setContent(
      shell->articles,
      {{"soogikohad", {{{"ID", 1}}}}, {"kauplused", "not a list"}, {"reisijainfo", nlohmann::json::array()}});
  for (const Case& c : cases) {
    EXPECT_EQ(directory::sectionOf(c.index).headerSuffix, c.suffix) << c.index;
    EXPECT_EQ(directory::sectionOf(c.index).feedKey, c.key) << c.index;
    EXPECT_EQ(directory::headerPicture(*shell, c.index), std::string("headers/header_") + c.suffix + "_en.png");
  }
  // The Estonian pictures carry no language ending, so the same section gives a different file
  // name once the table is switched.
  page_kit::for_tests::useTexts(*shell, shell->languageTable("ees"));
  EXPECT_EQ(directory::headerPicture(*shell, 5), "headers/header_shops.png");
  ASSERT_NE(directory::sectionList(*shell, 4), nullptr);
  EXPECT_EQ(directory::sectionList(*shell, 4)->size(), 1U);
  EXPECT_EQ(directory::sectionList(*shell, 5), nullptr) << "a key that holds no list";
  EXPECT_EQ(directory::sectionList(*shell, 6), nullptr) << "an absent key";
  EXPECT_EQ(directory::sectionList(*shell, 10), nullptr) << "section 10 has no key";
  // An empty list still gives a pointer; null is kept for "no list here". A caller has to tell the
  // two apart.
  EXPECT_NE(directory::sectionList(*shell, 42), nullptr) << "read as passenger information";
  // With no feed content at all, the section that had a list a moment ago must give null too.
  feed_store::for_tests::setContent(shell->articles, nullptr);
  EXPECT_EQ(directory::sectionList(*shell, 4), nullptr);
}

// The ad feed of the match table; an ad's index counts from 1.
nlohmann::json matchFeed() {
  // The expected lists in the tests are positions in this array, so a record put in the middle
  // shifts the numbers after it. Records without a usable address still take a number: "Gate" is
  // ad 12 although ads 9 and 10 can match nothing. The names of ads 1 and 2 also appear in the
  // analytics lines checked further down.
  return nlohmann::json::parse(R"([
    {"name": "Coffee A", "url": "https://ads.example/list/food/12"},
    {"name": "Coffee B", "url": "https://ads.example/list/food/12?week=52"},
    {"name": "Shop 12", "url": "https://ads.example/list/shops/12"},
    {"name": "Taxi 250", "url": "https://ads.example/list/transport/250"},
    {"name": "Workshops", "url": "https://ads.example/list/workshops/12"},
    {"name": "Duty free", "url": "https://ads.example/list/shops/duty_free"},
    {"name": "Expired", "url": "https://ads.example/list/services/7", "notAvailable": true},
    {"name": "Available", "url": "https://ads.example/list/services/7#b"},
    {"name": "No address"},
    {"name": "Number address", "url": 42},
    {"name": "Bus 123", "url": "https://ads.example/list/transport/123"},
    {"name": "Gate", "url": "shops/12"},
    "not a record"
  ])");
}

// An ad belongs to an entry when its address holds the suffix, a slash and then the entry's ID or
// its img, with no letter or digit directly before or after. So "workshops/12" is no ad of
// "shops/12", and "shops/duty" is found in "shops/duty_free" while "shops/duty_fr" is not, because
// an "e" follows it.
TEST_F(DirectoryShell, AdsMatchTheirEntryAloneAndOnlyWhileAvailable) {
  struct Case {
    const char* why;
    const char* entry;
    const char* suffix;
    std::vector<int> ads;
  };
  const Case cases[] = {
      {"two ads of one entry, in feed order", R"({"ID": 12})", "food", {1, 2}},
      {"the ID as text", R"({"ID": "12"})", "food", {1, 2}},
      {"the suffix keeps sections apart; an address that is only the match text", R"({"ID": 12})", "shops", {3, 12}},
      {"entry 25 does not take the ad of entry 250", R"({"ID": 25})", "transport", {}},
      {"entry 250 does", R"({"ID": 250})", "transport", {4}},
      {"entry 12 does not take the ad of entry 123", R"({"ID": 12})", "transport", {}},
      {"img without an ID match", R"({"ID": 99, "img": "duty_free"})", "shops", {6}},
      {"img or ID, each ad once", R"({"ID": 12, "img": "duty_free"})", "shops", {3, 6, 12}},
      {"a part of an img names nothing", R"({"ID": 99, "img": "duty_fr"})", "shops", {}},
      {"an img ends at an underscore as at any other mark", R"({"ID": 99, "img": "duty"})", "shops", {6}},
      {"an expired ad is skipped", R"({"ID": 7})", "services", {8}},
      {"no ID: the img alone", R"({"img": "duty_free"})", "shops", {6}},
      {"neither", R"({"name": "x"})", "shops", {}},
  };
  feed_store::for_tests::setContent(shell->adfeed, matchFeed());
  for (const Case& c : cases) {
    const nlohmann::json entry = nlohmann::json::parse(c.entry);
    EXPECT_EQ(directory::matchAds(*shell, entry, c.suffix), c.ads) << c.why;
    // hasAds() must agree with matchAds() in both languages. The loop leaves Estonian in use, so
    // the rows after the first also run matchAds() under the other table, and the expected ads
    // stay the same.
    for (const char* lang : {"eng", "ees"}) {
      page_kit::for_tests::useTexts(*shell, shell->languageTable(lang));
      EXPECT_EQ(directory::hasAds(*shell, entry, c.suffix), !c.ads.empty()) << c.why << " " << lang;
    }
  }
  // A feed that is null, an object or an empty list must give no ads and no failure.
  for (const nlohmann::json& feed : {nlohmann::json(), nlohmann::json::object(), nlohmann::json::array()}) {
    feed_store::for_tests::setContent(shell->adfeed, feed);
    EXPECT_TRUE(directory::matchAds(*shell, {{"ID", 12}}, "food").empty()) << feed;
  }
}

TEST_F(DirectoryShell, TheBoundaryIsAnyByteButALetterOrDigit) {
  struct Case {
    const char* url;
    bool matches;
  };
  // The two bytes C3 A4 are one accented letter in UTF-8, and they count as a letter on either
  // side. That literal is split before "food" because the "f" would otherwise be read as a further
  // digit of the hex escape.
  const Case cases[] = {
      {"food/12", true},
      {"x/food/12/", true},
      {"x?s=food/12&y", true},
      {"x-food/12.html", true},
      {"x_food/12_", true},
      {"seafood/12", false},
      {"food/12b", false},
      {"food/120", false},
      {"2food/12", false},
      {"\xC3\xA4"
       "food/12",
       false},
      {"food/12\xC3\xA4", false},
      {"seafood/12 food/12", true},  // a later occurrence that stands alone
  };
  // The feed holds a single ad, so the result is 1 or 0. In the last row the first occurrence is
  // refused for the "a" before it, and the search has to go on to the second one.
  for (const Case& c : cases) {
    feed_store::for_tests::setContent(shell->adfeed, {{{"url", c.url}}});
    EXPECT_EQ(directory::matchAds(*shell, {{"ID", 12}}, "food").size(), c.matches ? 1U : 0U) << c.url;
  }
}

// Only a count of exactly 1 takes the singular; 11 shows that the last digit does not decide.
TEST_F(DirectoryShell, OffersTextCountsInEitherLanguage) {
  struct Case {
    const char* lang;
    size_t count;
    const char* want;
  };
  for (const Case& c : {Case{"eng", 2, "2 offers"}, Case{"eng", 1, "1 offer"}, Case{"ees", 2, "2 pakkumist"},
                        Case{"ees", 1, "1 pakkumine"}, Case{"eng", 11, "11 offers"}}) {
    page_kit::for_tests::useTexts(*shell, shell->languageTable(c.lang));
    EXPECT_EQ(directory::offersText(*shell, c.count), c.want);
  }
}

// ---- Offers button and overlay over a body ------------------------------------------------

// The shell with its view built and a stand-in directory body on top of it: one row that
// counts the taps that reach it. The ad page is the one its driver registers.
class ListAdsOnce : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    driver().registerPage();
    // Later checks compare exact counts of recorded lines, so each test starts from an empty
    // record.
    testkit::headless().analytics().clear();
    shell = magazine::create();
    openScene(shell);
    page_kit::for_tests::useTexts(*shell, shell->languageTable("eng"));
    // Removed before showcontent(), so that the view is built without a stored document of that
    // name.
    host::platform().files->removeDocument("myflight.json");
    shell->showcontent();
    runMs(100);
    feed_store::for_tests::setContent(shell->adfeed, matchFeed());
    // Added after the view is built, so the body lies above it, and the overlay, once opened,
    // comes above the body.
    body = shell->add(object::create("directory body", screenWidth, screenHeight));
    row = body->add(focusable::create("row"));
    row->size = size2{400, 120};
    row->position = vec3{0, kRowY, 0};
    // As a directory row does: its open returns at once while the overlay stands.
    row->click = [this](double, double) {
      ++rowClicks;
      if (!overlay || !overlay->isOpen()) ++rowTaps;
    };
    overlay = std::make_unique<directory::ad_overlay>(*shell);
  }
  void TearDown() override {
    // The overlay goes first: it was made from a reference to the shell, and dropping it while an
    // ad is open ends that ad, clears the shell's `openAd` and shows the body again. All of these
    // must still exist at that point.
    overlay.reset();
    row.reset();
    body.reset();
    shell.reset();
    list_ad_stand_in::registerPage();
    FrameworkTest::TearDown();
  }

  // Taps count from the screen's top left corner and object positions from its centre, with y
  // growing downwards, hence the added half screen.
  void tapRow() { tapAt(screenWidth / 2, screenHeight / 2 + kRowY); }
  // SetUp() already calls this. That works with the override in ListAds because the test framework
  // runs SetUp() on the finished object, not from the constructor.
  virtual const testkit::list_ad_driver& driver() const {
    static const testkit::stand_in_driver standIn;
    return standIn;
  }
  // Held by the test: the overlay's removal destroys its pages.
  std::shared_ptr<object> openPage() const {
    // Null when no ad is open, and also when `openAd` holds a plain object that is no list ad
    // page, as happens when the component yields nothing.
    return list_ad_page::of(shell->openAd.page.get()) ? shell->openAd.page : nullptr;
  }
  int adIndexOf(object& page) const { return driver().adIndex(page); }
  std::vector<int> adsOf(object& page) const { return driver().ads(page); }
  int startsOf(object& page) const { return driver().starts(page); }
  int endsOf(object& page) const { return driver().ends(page); }
  // There is no null check here, so the argument must be a list ad page; what openPage() returns,
  // if not null, is one.
  static list_ad_page& hooksOf(object& page) { return *list_ad_page::of(&page); }
  // Steps to the next ad with +1 and to the previous with -1, and returns the page then shown. The
  // driver is handed tapping and waiting as callbacks because both belong to the test fixture. The
  // result is a plain pointer that keeps nothing alive, so use it only while the overlay holds its
  // pages.
  object* arrow(object& page, int direction) {
    const testkit::list_ad_driver::hands h{[this](const object& node) { tapAt(node); },
                                           [this](double ms) { runMs(ms); }};
    return driver().arrow(h, *shell, page, direction);
  }
  size_t vibrations() const {
    const auto& c = testkit::headless().vibration().calls();
    // Counts vibrations of this one length only. The record may already hold some, so the tests
    // compare the count before and after a step.
    return static_cast<size_t>(std::count(c.begin(), c.end(), std::string("vibrate: 25")));
  }
  size_t analytics(const std::string& line) const {
    const auto& c = testkit::headless().analytics().calls();
    // Compares whole lines, so the label, the quotes and the trailing value must match exactly.
    return static_cast<size_t>(std::count(c.begin(), c.end(), line));
  }

  static constexpr double kRowY = 200;
  std::shared_ptr<magazine> shell;
  std::shared_ptr<object> body;
  std::shared_ptr<focusable> row;
  std::unique_ptr<directory::ad_overlay> overlay;
  int rowClicks = 0;  // every click that reached the row
  int rowTaps = 0;    // the clicks that opened it
};

// The tests that drive the page run against the stand-in and against the real ad page.
class ListAds : public ListAdsOnce, public testing::WithParamInterface<const testkit::list_ad_driver*> {
 protected:
  const testkit::list_ad_driver& driver() const override { return *GetParam(); }
};

// The suite's parameters are pointers to these two objects, which is why they live at namespace
// scope and not inside a function.
const testkit::stand_in_driver kStandIn;
const testkit::real_page_driver kRealPage;
INSTANTIATE_TEST_SUITE_P(Pages, ListAds, testing::Values(&kStandIn, &kRealPage),
                         [](const testing::TestParamInfo<const testkit::list_ad_driver*>& i) {
                           // The driver's name becomes part of the test's name, so it must differ
                           // between drivers and use only characters that GoogleTest accepts
                           // there.
                           return i.param->name();
                         });

TEST_P(ListAds, TheButtonOpensTheFirstAvailableAdOverTheBody) {
  // Entry 7 of section 6: the expired ad 7 is neither counted nor opened.
  std::vector<int> ads = directory::matchAds(*shell, {{"ID", 7}}, "services");
  std::vector<int> tappedWith;
  // The callback gets the button itself and opens the overlay with the button's own list, so what
  // is counted on the label is also what is opened.
  auto button = directory::offers_button::create(*shell, ads, [&](directory::offers_button& b) {
    tappedWith = b.ads;
    overlay->open(*body, b.ads);
  });
  body->add(button);
  ASSERT_TRUE(button->label);
  EXPECT_EQ(labelOf(*button), "1 offer");
  EXPECT_EQ(button->identifier, "Ad area");
  EXPECT_DOUBLE_EQ(button->width(), 150);
  EXPECT_DOUBLE_EQ(button->height(), 82);
  // The picture takes 95 % of the box, 142.5 of 150, while width() still reports the full box.
  EXPECT_DOUBLE_EQ(button->picture->width(), 150 * 0.95);

  const size_t buzzes = vibrations();
  tapAt(screenWidth / 2 + button->x(), screenHeight / 2 + button->y());
  EXPECT_EQ(tappedWith, std::vector<int>{8});
  EXPECT_EQ(vibrations(), buzzes + 1);
  EXPECT_TRUE(logged("stealPointers Ad area"));
  ASSERT_TRUE(overlay->isOpen());
  ASSERT_TRUE(openPage());
  // The page is given the ad's place in the feed, 8, not its place among the matches, which would
  // be 1.
  EXPECT_EQ(adIndexOf(*openPage()), 8);
  EXPECT_EQ(adsOf(*openPage()), std::vector<int>{8});
  EXPECT_EQ(shell->children.back(), overlay->container()) << "the overlay is the shell root's last child";
  EXPECT_EQ(overlay->container()->identifier, "adContainer");
}

// The waits add up: 200 ms after opening the fade is under way, and at 450 ms it must be over.
// Only then does the ad start and the body go dark.
TEST_P(ListAds, TheOverlayFadesInThenStartsTheAdAndHidesTheBody) {
  overlay->open(*body, {1, 2});
  directory::ad_overlay& o = *overlay;
  ASSERT_TRUE(o.isOpen());
  std::shared_ptr<object> first = openPage();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(adIndexOf(*first), 1);
  EXPECT_EQ(adsOf(*first), (std::vector<int>{1, 2}));
  EXPECT_EQ(hooksOf(*first).masterParent.lock(), body);
  EXPECT_EQ(shell->openAd.close_btn, o.closeButton());
  EXPECT_EQ(hooksOf(*first).close_btn.lock(), o.closeButton());
  EXPECT_EQ(first->owner()->identifier, "ads");
  // The close button's corner is the screen's top right corner.
  const focusable& close = *o.closeButton();
  EXPECT_DOUBLE_EQ(close.right(), screenWidth / 2);
  EXPECT_DOUBLE_EQ(close.top(), -screenHeight / 2);
  EXPECT_EQ(o.container()->children.back(), o.closeButton()) << "the close button is above the ad page";

  runMs(200);
  EXPECT_EQ(o.state(), directory::ad_overlay::phase::opening);
  EXPECT_GT(o.container()->alpha, 0);
  EXPECT_LT(o.container()->alpha, 1);
  EXPECT_EQ(startsOf(*first), 0) << "the ad starts when the fade ends";
  // The container is still translucent, so the body has to stay drawn beneath it. Here "&&" checks
  // that both flags are on; the "||" inside EXPECT_FALSE further down checks that both are off.
  EXPECT_TRUE(body->visible && body->active);
  runMs(250);
  EXPECT_EQ(o.state(), directory::ad_overlay::phase::shown);
  EXPECT_DOUBLE_EQ(o.container()->alpha, 1);
  EXPECT_EQ(startsOf(*first), 1);
  EXPECT_FALSE(body->visible || body->active);
  EXPECT_EQ(analytics("analytics: screen \"Ads: Coffee A\""), 1U);
  EXPECT_EQ(analytics("analytics: event \"Views\" \"Open\" \"Ads: Coffee A\" 0"), 1U);

  // The arrows step to the other ad and back; the page that is `openAd` carries the body
  // and the close button, so the close acts on it.
  object* second = arrow(*first, +1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(openPage().get(), second);
  EXPECT_EQ(adIndexOf(*second), 2);
  EXPECT_EQ(hooksOf(*second).masterParent.lock(), body);
  EXPECT_EQ(shell->openAd.close_btn, o.closeButton());
  object* again = arrow(*second, +1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(adIndexOf(*again), 1) << "cyclic";
  object* back = arrow(*again, -1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(adIndexOf(*back), 2);

  // Counts the timed visits of one label whatever their length, except a length of 5000, which is
  // the value recorded for an ad that was closed before it started. The ad here did start, so its
  // visit must carry another value.
  auto timings = [this](const std::string& label) {
    const auto& c = testkit::headless().analytics().calls();
    const std::string head = "analytics: timing \"Views\" ", tail = " \"Visit Time\" \"" + label + "\"";
    return std::count_if(c.begin(), c.end(), [&](const std::string& l) {
      return l.starts_with(head) && l.ends_with(tail) && l != head + "5000" + tail;
    });
  };
  // Coffee B was already visited once through the arrows, so the close is checked as one more than
  // the count at this point.
  const auto timedBefore = timings("Ads: Coffee B");
  o.close();
  EXPECT_EQ(endsOf(*back), 1);
  EXPECT_EQ(timings("Ads: Coffee B"), timedBefore + 1) << "the visit of the ad open at the close is timed";
  EXPECT_TRUE(body->visible && body->active) << "shown again as the fade-out starts";
  // Two, because Coffee B was left twice: by the arrow back to ad 1 and by the close.
  EXPECT_EQ(analytics("analytics: event \"Views\" \"Close\" \"Ads: Coffee B\" 0"), 2U);
  runMs(420);
  EXPECT_FALSE(o.isOpen());
  EXPECT_FALSE(shell->openAd);
  // isOpen() turns false when the fade-out ends; the container's removal from the shell's children
  // is checked only after one more frame.
  frame();
  EXPECT_NE(shell->children.back()->identifier, "adContainer") << "removed with every page the arrows made";
}

// The first tap brings both counters to 1. The three taps during opening, shown and closing reach
// nothing. The direct click raises only `rowClicks`, because the row tests isOpen(), and the last
// tap, with the overlay gone, brings `rowTaps` to 2.
TEST_P(ListAds, RowTapsBeneathChangeNothingUntilTheOverlayIsGone) {
  tapRow();
  ASSERT_EQ(rowTaps, 1) << "the row takes taps before the overlay";
  overlay->open(*body, {1, 2});
  tapRow();  // fading in
  EXPECT_EQ(overlay->state(), directory::ad_overlay::phase::opening);
  runMs(500);
  tapRow();  // open
  EXPECT_EQ(overlay->state(), directory::ad_overlay::phase::shown);
  overlay->close();
  tapRow();  // fading out
  EXPECT_EQ(overlay->state(), directory::ad_overlay::phase::closing);
  EXPECT_EQ(rowClicks, 1) << "the overlay takes every gesture that starts on it";
  // A click that reaches the row all the same is kept away by the body's test of `isOpen()`.
  row->click(0, 0);
  EXPECT_EQ(rowTaps, 1);
  runMs(500);
  tapRow();
  EXPECT_EQ(rowTaps, 2);
}

TEST_P(ListAds, TheBackKeyClosesExactlyAsTheCloseButtonAndASecondCloseDoesNothing) {
  // What one close changed. The vibrations and close events are differences, since both runs write
  // to the same record; the ends need none, as each run opens a new page.
  struct Outcome {
    size_t vibrations = 0, ends = 0, closeEvents = 0;
    bool bodyShown = false, openAdSet = false, overlayOpen = false;
    bool operator==(const Outcome&) const = default;
  };
  // Opens, closes in one of the two ways, then tries to close again, and returns the state during
  // the fade-out and after it. Each run leaves the overlay closed, so the next can open the same
  // object again.
  auto run = [this](bool byBack) {
    overlay->open(*body, {1, 2});
    runMs(500);
    std::shared_ptr<object> page = openPage();
    EXPECT_NE(page, nullptr);
    // An early return in place of ASSERT_NE, which cannot be used in a function that returns a
    // value.
    if (!page) return std::pair{Outcome{}, Outcome{}};
    const size_t buzzes = vibrations();
    const size_t closes = analytics("analytics: event \"Views\" \"Close\" \"Ads: Coffee A\" 0");
    if (byBack) {
      scene::instance().back();
    } else {
      const focusable& c = *overlay->closeButton();
      tapAt(screenWidth / 2 + c.x(), screenHeight / 2 + c.y());
    }
    // During the fade-out `openAd` is still set: a second back or tap must not end the ad again.
    scene::instance().back();
    overlay->close();
    Outcome during{vibrations() - buzzes,
                   static_cast<size_t>(endsOf(*page)),
                   analytics("analytics: event \"Views\" \"Close\" \"Ads: Coffee A\" 0") - closes,
                   body->visible && body->active,
                   static_cast<bool>(shell->openAd),
                   overlay->isOpen()};
    runMs(500);
    overlay->close();  // `openAd` cleared: nothing happens
    Outcome after = during;
    // Only these three fields are read anew after the fade; the others are carried over from
    // `during`.
    after.vibrations = vibrations() - buzzes;
    after.openAdSet = static_cast<bool>(shell->openAd);
    after.overlayOpen = overlay->isOpen();
    return std::pair{during, after};
  };
  const auto [tapDuring, tapAfter] = run(false);
  const auto [backDuring, backAfter] = run(true);
  // One vibration, one end and one close event in spite of three close requests. The body is
  // already shown, while `openAd` and the overlay stand until the fade is over, which is all that
  // changes in the next line.
  EXPECT_EQ(tapDuring, (Outcome{1, 1, 1, true, true, true}));
  EXPECT_EQ(tapAfter, (Outcome{1, 1, 1, true, false, false}));
  EXPECT_EQ(backDuring, tapDuring);
  EXPECT_EQ(backAfter, tapAfter);
}

// Unlike close(), which ends the ad at once, closeOnLeaving() shows the body straight away but
// puts off the ad's end until the fade-out is done: not yet at 300 ms, done at 500 ms.
TEST_P(ListAds, ALeftPageClosesWithoutAVibrationAndEndsTheAdAfterTheFade) {
  overlay->open(*body, {1});
  runMs(500);
  std::shared_ptr<object> page = openPage();
  ASSERT_NE(page, nullptr);
  const size_t buzzes = vibrations();
  overlay->closeOnLeaving();
  EXPECT_TRUE(body->visible && body->active);
  EXPECT_EQ(endsOf(*page), 0);
  overlay->closeOnLeaving();  // already closing
  // While the overlay is closing this does nothing. It must not add the vibration or the early end
  // that close() brings on an open overlay.
  overlay->close();
  runMs(300);
  EXPECT_EQ(endsOf(*page), 0);
  EXPECT_TRUE(shell->openAd);
  runMs(200);
  EXPECT_EQ(endsOf(*page), 1);
  EXPECT_FALSE(shell->openAd);
  EXPECT_FALSE(overlay->isOpen());
  EXPECT_EQ(vibrations(), buzzes);
  EXPECT_EQ(analytics("analytics: event \"Views\" \"Close\" \"Ads: Coffee A\" 0"), 1U);
}

TEST_P(ListAds, ACloseDuringTheFadeInEndsAnAdThatNeverStarted) {
  overlay->open(*body, {1});
  std::shared_ptr<object> page = openPage();
  ASSERT_NE(page, nullptr);
  runMs(200);
  scene::instance().back();
  // Long enough for both the rest of the fade-in and the whole fade-out, so a start left pending
  // from the fade-in would show up in the next check.
  runMs(600);
  EXPECT_EQ(startsOf(*page), 0) << "the fade-in's end no longer starts it";
  EXPECT_EQ(endsOf(*page), 1);
  EXPECT_EQ(analytics("analytics: timing \"Views\" 5000 \"Visit Time\" \"Ads: Coffee A\""), 1U);
  EXPECT_TRUE(body->visible && body->active);
  EXPECT_FALSE(shell->openAd);
}

TEST_F(ListAdsOnce, WithoutAnAdPageTheOverlayStillOpensAndTheBackKeyClosesIt) {
  // The component now yields null. The overlay has to cope: `openAd` is still set, with a plain
  // object named "ads" as its page, and so the back key has something to close.
  registerComponent(list_ad_page::kPath, [](const component_args&) { return std::shared_ptr<object>(); });
  overlay->open(*body, {1});
  ASSERT_TRUE(overlay->isOpen());
  ASSERT_TRUE(shell->openAd);
  EXPECT_EQ(shell->openAd.page->identifier, "ads");
  runMs(500);
  EXPECT_FALSE(body->visible || body->active);
  scene::instance().back();
  runMs(500);
  EXPECT_FALSE(overlay->isOpen());
  EXPECT_FALSE(shell->openAd);
  EXPECT_TRUE(body->visible && body->active);
}

TEST_P(ListAds, DroppingTheBodysOverlayTakesItAwayAndEndsTheAd) {
  overlay->open(*body, {1});
  runMs(500);
  std::shared_ptr<object> page = openPage();
  ASSERT_NE(page, nullptr);
  const int before = endsOf(*page);
  // No fade here: the ad's end, the cleared `openAd` and the visible body are expected as soon as
  // the overlay is destroyed, and the container is gone after the next frame.
  overlay.reset();
  EXPECT_EQ(endsOf(*page), before + 1);
  EXPECT_FALSE(shell->openAd);
  EXPECT_TRUE(body->visible && body->active);
  frame();
  EXPECT_NE(shell->children.back()->identifier, "adContainer");
}

TEST_F(ListAdsOnce, TheOffersButtonDrawsItsPictureAndWhiteText) {
  // Over an opaque backdrop of a known colour, the only thing on the screen.
  auto stage = object::create("stage");
  auto backdrop = stage->add(rectangle::create(screenWidth, screenHeight, Colour{0, 1, 0}));
  // No callback is given, since this test only draws the button and does not tap it. The shell
  // supplies the texts but is not the scene on screen.
  auto button = stage->add(directory::offers_button::create(*shell, {1, 2}, nullptr));
  openScene(stage);
  runMs(300);
  const int cx = static_cast<int>(screenWidth / 2), cy = static_cast<int>(screenHeight / 2);
  // Inside the picture's 142.5 px and outside the text: the picture's navy.
  const std::array<int, 4> inside = pixel(cx + 62, cy + 30);
  EXPECT_NEAR(inside[0], 0x16, 8);
  EXPECT_NEAR(inside[1], 0x3A, 8);
  EXPECT_NEAR(inside[2], 0x63, 8);
  // The 0.95 scale leaves the backdrop between the picture's edge and the box's.
  const std::array<int, 4> margin = pixel(cx + 73, cy);
  EXPECT_LT(margin[0], 40);
  EXPECT_GT(margin[1], 200);
  // The centred text: light pixels (the navy and the green have little red) in a band
  // around the centre, and none in the picture's right part.
  const std::vector<uint8_t> surface = surfacePixels();
  const auto stride = static_cast<size_t>(screenWidth);
  // The surface has four bytes per pixel. Its size is asserted first because the loops below index
  // it without a bounds check.
  ASSERT_EQ(surface.size(), stride * static_cast<size_t>(screenHeight) * 4);
  // Counts the pixels in an inclusive rectangle by their first byte, the red one. The navy has a
  // red of 22 and the green has none, so a value above 120 can only come from the text.
  auto light = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y)
        if (surface[(static_cast<size_t>(y) * stride + static_cast<size_t>(x)) * 4] > 120) ++n;
    return n;
  };
  EXPECT_GT(light(cx - 45, cx + 45, cy - 12, cy + 12), 30);
  // This band is still inside the picture, which ends at 71.25 px, so a light pixel here would
  // mean that the text is off centre or too wide.
  EXPECT_EQ(light(cx + 50, cx + 68, cy - 12, cy + 12), 0);
  EXPECT_EQ(labelOf(*button), "2 offers");
}

}  // namespace
}  // namespace zt

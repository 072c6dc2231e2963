// The airlines body in a real section page: the picture key, the code match and the link
// rules; the list pruned on its own copy, tiles from resource pictures and from downloads
// over loopback; the panel with its buttons and height; the deep link by airline code
// (first match only, past the first page, a row already open, leaving before the open,
// through the shell's openAirline); the analytics of a visit; a screenshot at 1080 x 1920.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/draw/html_text.h"
#include "framework/net/loader_support.h"
#include "framework/net/url_image_2.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/scrollable.h"
#include "magazine/directories/airlines.h"
#include "tests/magazine/directories/list_ad_stand_in.h"
#include "tests/magazine/shell/overview_fixture.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/net/test_server.h"
#include "tests/testkit/screenshot.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

TEST(AirlineRules, ThePictureKeyIsTheNameBeforeItsFirstBracketUpperCasedWithoutBlanksThenTheId) {
  struct Case {
    json record;
    const char* key;
  };
  const Case cases[] = {
      {{{"name", "Example Air (Group X)"}, {"ID", 12}}, "EXAMPLEAIR12"},
      {{{"name", "Nordvia"}, {"ID", 601}}, "NORDVIA601"},                    // no " (": the whole name
      {{{"name", "Sky (One) (Two)"}, {"ID", 3}}, "SKY3"},                    // several: the first cuts
      {{{"name", "Sky(Line) Air (X)"}, {"ID", 4}}, "SKY(LINE)AIR4"},         // "(" without a blank
      {{{"name", " Blue  Wing Air "}, {"ID", 5}}, "BLUEWINGAIR5"},           // every blank goes
      {{{"name", "\xC3\xA4ra \xC3\xB5hk \xC3\xB6\xC3\xBC air"}, {"ID", 6}},  // ä õ ö ü
       "\xC3\x84RA\xC3\x95HK\xC3\x96\xC3\x9C"
       "AIR6"},
      {{{"name", "\xC5\xA1ky"}, {"ID", 7}}, "\xC5\xA1KY7"},            // š keeps its case
      {{{"name", "Aerolis (code AX)"}, {"ID", "603"}}, "AEROLIS603"},  // ID as text
      {{{"name", "No Id"}}, ""},
      {{{"name", "Bad Id"}, {"ID", "12a"}}, ""},
      {{{"ID", 9}}, "9"},
  };
  for (const Case& c : cases) EXPECT_EQ(airlines::pictureKey(c.record), c.key) << c.record;

  // Feed text names a resource only as one safe name.
  EXPECT_EQ(airlines::resourcePicture({{"name", "Nordvia (code NV)"}, {"ID", 601}}), "airlines/NORDVIA601.jpg");
  for (const char* name : {"../../secret", "a/b", "a\\b", "x..y"}) {
    EXPECT_FALSE(airlines::resourcePicture({{"name", name}, {"ID", 1}})) << name;
  }
  EXPECT_FALSE(airlines::resourcePicture({{"name", "Nameless"}}));
}

TEST(AirlineRules, ACodeMatchesAfterABlankUpToABoundary) {
  struct Case {
    const char* name;
    const char* code;
    bool match;
  };
  const Case cases[] = {
      {"Nordvia (code NV)", "NV", true},
      {"Air AB", "AB", true},
      {"Air AB-2 cargo", "AB", true},
      {"Air ABC", "AB", false},
      {"Air AB1", "AB", false},
      {"Air AB\xC3\x84", "AB", false},  // ABÄ is a longer word too
      {"X ABC and AB", "AB", true},
      {"Gamma (AB)", "AB", false},
      {"Air ab", "AB", false},
      {"AB Air", "AB", false},
      {"Air  AB", "AB", true},
      {"Air <b>AB</b>", "AB", false},
      {"", "AB", false},
      {"Air AB", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(airlines::namesCode(c.name, c.code), c.match) << c.name << " / " << c.code;
}

// The link rules and the picture cache names, under the test host.
class AirlineAddresses : public testkit::FrameworkTest {};

TEST_F(AirlineAddresses, OnlyHttpAndHttpsAddressesAreLinksAndCacheNamesAreSafe) {
  for (const char* ok : {"https://www.nordvia.example/", "http://a.example/x", "HTTPS://A.EXAMPLE"}) {
    EXPECT_EQ(airlines::webAddress({{"url", ok}}, "url"), ok);
  }
  for (const json& bad : {json(""), json("ftp://a.example/"), json("javascript:alert(1)"), json("file:///etc/passwd"),
                          json("https://"), json(7), json(nullptr)}) {
    EXPECT_FALSE(airlines::webAddress({{"url", bad}}, "url")) << bad;
  }
  EXPECT_FALSE(airlines::webAddress(json::object(), "url"));

  // The picture cache's name: one file in its folder, its own for every address (two the
  // old joining rule made one, one it made "myflight.json" included), the same every time.
  EXPECT_TRUE(airlines::cacheName("http://cdn.example/air/nv.jpg").ends_with("_cdn.exampleairnv.jpg"));
  const std::string climbing = airlines::cacheName("http://cdn.example/../../nv.jpg");
  EXPECT_EQ(climbing, airlines::cacheName("http://cdn.example/../../nv.jpg"));
  std::set<std::string> names;
  for (const std::string& address :
       {std::string("http://cdn.example/air/nv.jpg"), std::string("http://cdn.example/../../nv.jpg"),
        std::string("http://cdn.example/../../other.jpg"), "http://" + std::string(300, 'a'),
        std::string("http://cdn.example/air/ab/c.jpg"), std::string("http://cdn.example/air/a/bc.jpg"),
        std::string("http://myflight.json"), std::string("http:///myflight.json")}) {
    const std::string name = airlines::cacheName(address);
    EXPECT_TRUE(isPictureCacheName(name)) << address << " gave " << name;
    EXPECT_LE(name.size() - kPictureFolder.size() - 1, 255U) << "one file name a file system takes";
    EXPECT_TRUE(names.insert(name).second) << "two addresses, one file: " << address;
  }
  EXPECT_EQ(airlines::cacheName(""), "");
}

// ---- The page ----

json airline(const std::string& name, int id, json extra = json::object()) {
  json r = {{"ID", id}, {"name", name}, {"content", "Check-in opens two hours before departure."}};
  for (auto& [k, v] : extra.items()) r[k] = v;
  return r;
}

class Airlines : public testkit::OverviewTest {
 protected:
  void TearDown() override {
    // Downloads end before the server and the documents folder of the next test.
    root.reset();
    scene::destroyInstance();
    awaitWorkers(10);
    OverviewTest::TearDown();
  }

  // The section page of section 7 over `list` (the fallback feed's when null).
  void makePage(const json& list = nullptr, const char* lang = "eng") {
    page_kit::for_tests::useTexts(*shell, shell->languageTable(lang));
    feed_store::for_tests::setContent(
        shell->articles, jsonfile::open(std::string(lang) == "eng" ? "articles_en.json" : "articles.json").json);
    if (!list.is_null()) shell->articles.json["lennufirmad"] = list;
    root = object::create("root");
    shell->scaleable = root->add(scaleable::create(*shell));
    overview = shell->scaleable.get();
    overview->step = nullptr;
    overview->scale = vec3{scaleable::smallscale, scaleable::smallscale, 1};
    pageNode = createComponent("magazine/articlepage", {std::static_pointer_cast<object>(shell), 7.0, 0.425});
    ASSERT_NE(pageNode, nullptr);
    root->add(pageNode);
    p = dynamic_cast<articlepage*>(pageNode.get());
    openScene(root);
    runMs(1300);
    body = dynamic_cast<airlines*>(p->body());
    ASSERT_NE(body, nullptr);
  }
  void enter() {
    overview->scale = vec3{1, 1, 1};
    // The cover scrolled away, as the section page leaves it; a deep link moves on from there.
    p->scroller->movetoy(-screenHeight, true);
    p->bypassStarted();
  }
  airline_row* row(int i) const { return body->row(i); }
  bool isOpen(int i) const {
    airline_row* r = row(i);
    return r && r->activestate && r->activestate->visible && body->list.activeElement == r;
  }
  void tap(int i) {
    ASSERT_NE(row(i), nullptr) << "no row " << i;
    row(i)->click(0, 0);
    runMs(600);
  }
  int vibrations() {
    const auto& c = host().vibration().calls();
    return static_cast<int>(std::count(c.begin(), c.end(), std::string("vibrate: 25")));
  }
  bool analytics(const std::string& line) {
    const auto& c = host().analytics().calls();
    return std::find(c.begin(), c.end(), line) != c.end();
  }
  // A picture already in the documents folder under the cache name of `address`.
  void cachePicture(const std::string& address) {
    const std::string name = airlines::cacheName(address);
    fs::create_directories(fs::path(host().files().documentsRoot()) / kPictureFolder);
    std::ofstream(host().files().documentsRoot() + "/" + name, std::ios::binary)
        << testkit::encodePng(testkit::Pixels::solid(480, 256, 40, 90, 160));
  }
  // `n` airlines "Air K (code CK)" whose pictures are cached downloads.
  json cachedAirlines(int n) {
    json list = json::array();
    for (int k = 1; k <= n; ++k) {
      const std::string address = "http://pictures.example/air" + std::to_string(k) + ".png";
      cachePicture(address);
      list.push_back(
          airline("Air " + std::to_string(k) + " (code C" + std::to_string(k) + ")", 700 + k, {{"url_img", address}}));
    }
    return list;
  }
  // Frames of the virtual clock until `done`, waiting for real workers too.
  bool runUntil(const std::function<bool()>& done, int frames = 600) {
    for (int k = 0; k < frames && !done(); ++k) {
      runMs(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  std::shared_ptr<object> pageNode;
  articlepage* p = nullptr;
  airlines* body = nullptr;
};

TEST_F(Airlines, AirlinesWithoutAPictureSourceAreLeftOutOfTheCopyOnly) {
  json list = json::array({
      airline("Nordvia (code NV)", 601),                                     // resource picture
      airline("Nothing One", 1),                                             // neither
      airline("Nothing Two", 2, {{"url_img", ""}}),                          // empty address
      airline("Nothing Three", 3, {{"url_img", "file:///etc/passwd"}}),      // not a web address
      airline("Remote", 4, {{"url_img", "http://pictures.example/r.png"}}),  // a download
      airline("Nothing Four", 5),
      json(7),  // no record at all
      json("Nordvia (code NV)"),
  });
  cachePicture("http://pictures.example/r.png");
  makePage(list);
  enter();
  runMs(600);
  ASSERT_EQ(body->list.rowCount(), 2);
  EXPECT_EQ(body->feed[0]["name"], "Nordvia (code NV)");
  EXPECT_EQ(body->feed[1]["name"], "Remote");
  EXPECT_EQ(body->feed[1]["index"], 5);  // its place in the feed's list
  EXPECT_EQ(shell->articles.json["lennufirmad"], list);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, 2 * screenHeight);  // the list is at least a screen
}

TEST_F(Airlines, AnAirlineWithOnlyADownloadAddressShowsItsPictureOnceDownloaded) {
  testkit::TestServer server;
  server.reply("/air/remote.png",
               testkit::Reply{.body = testkit::encodePng(testkit::Pixels::solid(480, 256, 200, 30, 30)),
                              .contentType = "image/png"});
  server.reply("/air/gone.png", testkit::Reply{.status = 404, .body = "no"});
  const std::string address = server.url("/air/remote.png");
  makePage(json::array({airline("Remote Air (code RA)", 41, {{"url_img", address}}),
                        airline("Gone Air (code GA)", 42, {{"url_img", server.url("/air/gone.png")}})}));
  enter();
  runMs(300);
  airline_row& r = *row(1);
  ASSERT_TRUE(r.built);
  EXPECT_EQ(r.pictureArea->texture_id, 0U) << "an empty area first";
  ASSERT_TRUE(runUntil([&] { return r.bg != r.pictureArea; }));
  EXPECT_NE(r.bg->texture_id, 0U);
  EXPECT_EQ(r.bg->owner(), r.pictureArea.get());
  runMs(400);
  EXPECT_DOUBLE_EQ(r.bg->alpha, 1);  // faded in
  EXPECT_TRUE(fs::exists(fs::path(host().files().documentsRoot()) / airlines::cacheName(address)));

  // A failed download leaves the empty area; title, mask and shadow stand all the same.
  ASSERT_TRUE(runUntil([&] { return server.requests().size() == 2; }));
  runMs(200);
  airline_row& gone = *row(2);
  EXPECT_EQ(gone.bg, gone.pictureArea);
  EXPECT_TRUE(gone.title && gone.mask && gone.shadow);
  EXPECT_FALSE(fs::exists(fs::path(host().files().documentsRoot()) / airlines::cacheName(server.url("/air/gone.png"))));
}

TEST_F(Airlines, PicturesTheOldRuleNamedAlikeOrAfterADocumentStayApartAndOnlyPicturesAreKept) {
  testkit::TestServer server;
  const std::string red = testkit::encodePng(testkit::Pixels::solid(480, 256, 200, 30, 30));
  const std::string green = testkit::encodePng(testkit::Pixels::solid(480, 256, 30, 200, 30));
  server.reply("/air/ab/c.png", testkit::Reply{.body = red, .contentType = "image/png"});
  server.reply("/air/a/bc.png", testkit::Reply{.body = green, .contentType = "image/png"});
  server.reply("/air/page.png", testkit::Reply{.body = "<html>moved</html>", .contentType = "text/html"});
  const fs::path documents = host().files().documentsRoot();
  const std::string flight = R"({"flight": "kept"})";
  std::ofstream(documents / "myflight.json", std::ios::binary) << flight;
  const std::string addresses[] = {server.url("/air/ab/c.png"), server.url("/air/a/bc.png"),
                                   server.url("/air/page.png"), "http:///myflight.json"};
  json list = json::array();
  for (int k = 0; k < 4; ++k)
    list.push_back(airline("Air " + std::to_string(k + 1) + " (code C" + std::to_string(k + 1) + ")", 50 + k,
                           {{"url_img", addresses[k]}}));
  makePage(list);
  enter();
  // Built, and its picture's loader gone (it is a child of the area until it ends).
  const auto settled = [&](int i) {
    if (!row(i) || !row(i)->built) return false;
    const auto& below = row(i)->pictureArea->children;
    return std::none_of(below.begin(), below.end(), [](const auto& n) { return dynamic_cast<url_image_2*>(n.get()); });
  };
  ASSERT_TRUE(runUntil([&] { return settled(1) && settled(2) && settled(3) && settled(4); }));
  runMs(400);
  EXPECT_NE(row(1)->bg, row(1)->pictureArea);
  EXPECT_NE(row(2)->bg, row(2)->pictureArea);
  EXPECT_EQ(testkit::readFile(documents / airlines::cacheName(addresses[0])), red);
  EXPECT_EQ(testkit::readFile(documents / airlines::cacheName(addresses[1])), green) << "not the first one's file";
  EXPECT_EQ(server.requests().size(), 3u);
  // No picture, none kept: the next build asks again.
  EXPECT_EQ(row(3)->bg, row(3)->pictureArea);
  EXPECT_FALSE(fs::exists(documents / airlines::cacheName(addresses[2])));
  // The address the old rule named "myflight.json": no picture, and the document as it was.
  EXPECT_EQ(row(4)->bg, row(4)->pictureArea);
  EXPECT_EQ(testkit::readFile(documents / "myflight.json"), flight);
}

TEST_F(Airlines, APanelShowsOpeningHoursDescriptionAndItsLinks) {
  makePage();
  enter();
  runMs(1200);
  const double before = p->scroller->contentsize.height;
  const int vibrated = vibrations();
  tap(1);
  ASSERT_TRUE(isOpen(1));
  EXPECT_EQ(vibrations(), vibrated + 1);
  airline_row& r = *row(1);
  ASSERT_TRUE(r.opening && r.line && r.description && r.map && r.web && r.checkin);
  EXPECT_EQ(r.map->link.mapIndex, 601);
  EXPECT_EQ(r.web->link.urlLink, "https://www.nordvia.example/");
  EXPECT_EQ(r.checkin->link.urlLink, "https://www.nordvia.example/checkin");
  EXPECT_GT(r.checkin->top(), r.web->bottom()) << "check-in under the web button";
  EXPECT_LE(r.checkin->bottom(), r.active_bg->bottom()) << "the buttons stand inside the panel";
  EXPECT_LT(r.map->top(), r.opening->bottom());
  EXPECT_GT(r.map->bottom(), r.opening->top()) << "the map button level with the hours";
  EXPECT_LT(r.opening->bottom(), r.description->top());
  const double o = r.opening->height(), c = r.description->height();
  const double h = r.active_bg->height();
  EXPECT_DOUBLE_EQ(h, std::max(c + 100 + o / 2 - 20, 240.0) + o);
  EXPECT_DOUBLE_EQ(r.activestate->position.y + r.active_bg->top(), 128 - 7) << "7 px into the tile";
  EXPECT_DOUBLE_EQ(before + h, p->scroller->contentsize.height);
  EXPECT_DOUBLE_EQ(row(2)->position.y, 2 * 256 + h);  // pushed by the panel
  EXPECT_DOUBLE_EQ(p->scroller->instance->targetposition.y, -256 + 256 - screenHeight);

  // The links open in the web overlay, on a panel fully shown.
  clearLog();
  r.web->click(0, 0);
  EXPECT_TRUE(logged("showUrl https://www.nordvia.example/"));
  EXPECT_EQ(vibrations(), vibrated + 2);

  // Opening the third airline (a text ID) closes the first.
  tap(3);
  EXPECT_FALSE(isOpen(1));
  EXPECT_TRUE(isOpen(3));
  EXPECT_EQ(row(3)->map->link.mapIndex, 603);
  tap(3);
  EXPECT_FALSE(isOpen(3));
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, before);
  EXPECT_EQ(row(3)->activestate->children.size(), 1U) << "only the background stays";
}

TEST_F(Airlines, PanelButtonsFollowTheRecord) {
  const std::string www = "https://www.one.example/";
  makePage(json::array({
      airline("Nordvia (code NV)", 601, {{"checkin", "https://c.example/"}}),  // short, no hours
      airline("Baltic Crest (code BQ)", 602, {{"url", ""}, {"checkin", "javascript:alert(1)"}, {"opening", ""}}),
      airline("Aerolis (code AX)", 603, {{"url", www}}),
  }));
  enter();
  runMs(600);
  tap(1);
  airline_row& one = *row(1);
  EXPECT_FALSE(one.opening || one.map || one.web);
  ASSERT_TRUE(one.checkin);
  EXPECT_DOUBLE_EQ(one.active_bg->height(), 240);
  EXPECT_DOUBLE_EQ(one.checkin->top(), one.description->top());

  tap(2);  // an empty web address and a script address give no buttons
  airline_row& two = *row(2);
  EXPECT_FALSE(two.web || two.checkin || two.opening || two.map);
  EXPECT_DOUBLE_EQ(two.active_bg->height(), two.description->height() + 100);

  // While the panel fades in, the web button does nothing.
  row(3)->click(0, 0);
  runMs(100);
  clearLog();
  ASSERT_TRUE(row(3)->web);
  row(3)->web->click(0, 0);
  EXPECT_FALSE(logged("showUrl"));
  runMs(500);
  row(3)->web->click(0, 0);
  EXPECT_TRUE(logged("showUrl " + www));
}

TEST_F(Airlines, ADeepLinkOpensOnlyTheFirstMatchingAirlineASecondLater) {
  makePage(json::array({
      airline("Nordvia (code NVX)", 601),  // a longer code
      airline("Baltic Crest (code NV)", 602),
      airline("Aerolis (code NV)", 603),
  }));
  shell->openArticle = "NV";
  const int vibrated = vibrations();
  enter();
  EXPECT_FALSE(shell->openArticle) << "cleared when served";
  EXPECT_DOUBLE_EQ(p->scroller->instance->targetposition.y, -256.0 * 2 + 256 - screenHeight);
  runMs(900);
  EXPECT_FALSE(isOpen(2));
  runMs(300);
  EXPECT_TRUE(isOpen(2));
  EXPECT_FALSE(isOpen(1) || isOpen(3));
  EXPECT_EQ(vibrations(), vibrated + 1);

  // A deep link to the open row leaves it open.
  p->bypassEnded();
  runMs(200);
  shell->openArticle = "NV";
  p->bypassStarted();
  runMs(1500);
  EXPECT_TRUE(isOpen(2));
}

TEST_F(Airlines, ACodeNoNameCarriesOpensNothingAndIsCleared) {
  makePage(json::array({airline("Nordvia (NV)", 601), airline("Baltic Crest (code nv)", 602)}));
  shell->openArticle = "NV";
  enter();
  runMs(1500);
  EXPECT_FALSE(isOpen(1) || isOpen(2));
  EXPECT_FALSE(shell->openArticle);
  EXPECT_TRUE(logged("airlines: no airline carries the code \"NV\""));
}

TEST_F(Airlines, LeavingWithinTheSecondAfterADeepLinkOpensNothing) {
  makePage();
  shell->openArticle = "AX";
  enter();
  EXPECT_FALSE(shell->openArticle);
  runMs(500);
  p->bypassEnded();
  runMs(1000);
  for (int i = 1; i <= body->list.rowCount(); ++i) EXPECT_FALSE(isOpen(i)) << i;
  EXPECT_FALSE(shell->openArticle);
}

TEST_F(Airlines, ADeepLinkPastTheFirstPageLoadsThatPageAndOpensTheRow) {
  makePage(cachedAirlines(24));
  shell->openArticle = "C23";
  enter();
  ASSERT_EQ(body->list.rowCount(), 24);
  EXPECT_TRUE(body->list.page(3)->loaded) << "the target's page is built at once";
  EXPECT_DOUBLE_EQ(p->scroller->instance->targetposition.y, -256.0 * 23 + 256 - screenHeight);
  runMs(1200);
  ASSERT_TRUE(row(23));
  EXPECT_TRUE(isOpen(23));
  EXPECT_FALSE(shell->openArticle);
}

TEST_F(Airlines, AVisitIsCountedAndTheListGoesAfterLeaving) {
  makePage();
  host().analytics().clear();
  p->bypassEnded();  // no start before
  EXPECT_TRUE(analytics("analytics: event \"Views\" \"Close\" \"List: airlines\" 0"));
  EXPECT_TRUE(analytics("analytics: timing \"Views\" 5000 \"Visit Time\" \"List: airlines\""));
  enter();
  runMs(1200);
  tap(2);
  p->bypassEnded();
  runMs(1000);
  p->bypassStarted();  // before the fade ends: rows and the open panel stay
  EXPECT_DOUBLE_EQ(body->bodyNode->alpha, 1);
  EXPECT_TRUE(isOpen(2));
  p->bypassEnded();
  runMs(1400);
  EXPECT_FALSE(body->bodyNode);
  EXPECT_EQ(body->list.rowCount(), 0);
  p->bypassStarted();
  runMs(100);
  EXPECT_EQ(body->list.rowCount(), 8);
  EXPECT_FALSE(isOpen(2));
}

TEST_F(Airlines, AFeedWithoutTheListIsAskedAgainEveryHalfSecond) {
  makePage();
  shell->articles.json.erase("lennufirmad");
  host().analytics().clear();
  enter();
  runMs(1200);
  EXPECT_TRUE(body->loading) << "the spinner keeps turning";
  EXPECT_FALSE(analytics("analytics: screen \"List: airlines\""));
  shell->articles.json["lennufirmad"] = jsonfile::open("articles_en.json").json["lennufirmad"];
  runMs(600);
  EXPECT_TRUE(analytics("analytics: screen \"List: airlines\""));
  EXPECT_EQ(body->list.rowCount(), 8);
  runMs(300);
  EXPECT_FALSE(body->loading);

  // An empty list builds nothing; the visit is counted all the same.
  makePage(json::array());
  host().analytics().clear();
  enter();
  runMs(600);
  EXPECT_EQ(body->list.rowCount(), 0);
  EXPECT_FALSE(body->loading);
  EXPECT_TRUE(analytics("analytics: event \"Views\" \"Open\" \"List: airlines\" 0"));
}

// ---- List ads ----

TEST_F(Airlines, EveryAirlineOnScreenExistsAtEveryScrollPosition) {
  // Six pages: the load windows must hold each page wherever its rows are on screen.
  makePage(cachedAirlines(60));
  enter();
  runMs(1500);
  const double end = p->scroller->contentsize.height - screenHeight;
  for (double s = screenHeight; s <= end; s += 37) {
    p->scroller->movetoy(-s, true);
    runMs(16);
    for (int i = 1; i <= 60; ++i) {
      const paged_page* pg = body->list.page(body->list.pageOf(i));
      const double y = pg->absolutey() + i * airlines::kRowHeight;
      if (std::abs(y) - airlines::kRowHeight / 2 >= screenHeight / 2) continue;
      const paged_row* r = body->list.row(i);
      ASSERT_TRUE(r && !r->removalQueued()) << "row " << i << " missing at " << s;
    }
  }
}

class AirlineAds : public Airlines {
 protected:
  void SetUp() override {
    Airlines::SetUp();
    testkit::list_ad_stand_in::registerPage();
  }
  void TearDown() override {
    testkit::list_ad_stand_in::registerPage();
    Airlines::TearDown();
  }
  // The page with ads for Nordvia (601) and, expired, for Baltic Crest (602); the shell in
  // the drawn tree, where the overlay goes.
  void makeAdPage() {
    feed_store::for_tests::setContent(
        shell->adfeed,
        json::array({
            {{"id", 1}, {"name", "Nordvia deals"}, {"url", "https://ads.example/airlines/601"}},
            {{"id", 2}, {"name", "Old"}, {"url", "https://ads.example/airlines/602"}, {"notAvailable", true}},
        }));
    makePage();
    root->add(shell);
    enter();
    runMs(1200);
  }
  testkit::list_ad_stand_in* openPage() const {
    return dynamic_cast<testkit::list_ad_stand_in*>(shell->openAd.page.get());
  }
};

TEST_F(AirlineAds, AnOffersButtonOpensItsTileAndTheAdAndTheTileStaysOpenAfter) {
  makeAdPage();
  airline_row& one = *row(1);
  ASSERT_TRUE(one.adArea);
  EXPECT_EQ(one.adArea->ads, std::vector<int>{1});
  EXPECT_FALSE(row(2)->adArea) << "an expired ad gives no button";
  EXPECT_LE(one.title->width(), 270);
  EXPECT_DOUBLE_EQ(one.adArea->right(), screenWidth / 2 - 20);
  EXPECT_DOUBLE_EQ(one.adArea->position.y, 128 - 40);

  tapAt(*one.adArea);  // the row takes the release first: its panel opens, then the ad
  ASSERT_TRUE(body->adOverlay.isOpen());
  ASSERT_NE(openPage(), nullptr);
  EXPECT_EQ(openPage()->adIndex, 1);
  runMs(600);
  EXPECT_TRUE(isOpen(1));
  EXPECT_EQ(openPage()->starts, 1);
  EXPECT_FALSE(body->visible) << "covered by the ad";

  // Taps on the rows beneath change nothing.
  row(3)->click(0, 0);
  runMs(600);
  EXPECT_FALSE(isOpen(3));

  shell->openAd.close_btn->click(0, 0);
  runMs(500);
  EXPECT_FALSE(body->adOverlay.isOpen());
  EXPECT_FALSE(shell->openAd);
  EXPECT_TRUE(body->visible);
  EXPECT_TRUE(body->active);
  EXPECT_TRUE(isOpen(1));
}

TEST_F(AirlineAds, LeavingThePageClosesItsAdOnceTheListHasFaded) {
  makeAdPage();
  tapAt(*row(1)->adArea);
  runMs(600);
  const std::shared_ptr<object> kept = shell->openAd.page;  // read after its removal
  auto* page = dynamic_cast<testkit::list_ad_stand_in*>(kept.get());
  ASSERT_NE(page, nullptr);
  p->bypassEnded();
  runMs(1200);
  EXPECT_TRUE(body->adOverlay.isOpen()) << "the list fades first";
  EXPECT_EQ(page->ends, 0);
  runMs(600);
  EXPECT_FALSE(body->adOverlay.isOpen());
  EXPECT_FALSE(shell->openAd);
  EXPECT_EQ(page->ends, 1);
  EXPECT_FALSE(body->bodyNode);
  EXPECT_FALSE(body->active) << "a left page stays inactive";
}

// ---- Through the shell: openAirline from the departures board ----

class AirlinesInTheView : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerMagazineComponents();
  }
  void TearDown() override {
    scene::destroyInstance();
    shell.reset();
    awaitWorkers(10);
    FrameworkTest::TearDown();
  }
  std::shared_ptr<magazine> shell;
};

TEST_F(AirlinesInTheView, OpenAirlineToALaterPageOpensThatAirline) {
  // The stored feed: the fallback's airlines, then more whose pictures are cached downloads.
  json articles = jsonfile::open("articles_en.json").json;
  for (int k = 1; k <= 6; ++k) {
    const std::string address = "http://pictures.example/more" + std::to_string(k) + ".png";
    fs::create_directories(fs::path(host().files().documentsRoot()) / kPictureFolder);
    std::ofstream(host().files().documentsRoot() + "/" + airlines::cacheName(address), std::ios::binary)
        << testkit::encodePng(testkit::Pixels::solid(480, 256, 60, 60, 60));
    articles["lennufirmad"].push_back(
        airline("More " + std::to_string(k) + " (code M" + std::to_string(k) + ")", 800 + k, {{"url_img", address}}));
  }
  JsonDocument{.filename = "articles.json", .json = articles}.save();
  shell = magazine::create();
  openScene(shell);
  page_kit::for_tests::useTexts(*shell, shell->languageTable("eng"));
  shell->showcontent();
  runMs(1500);
  airlines* body = nullptr;
  auto opened = [&] {
    const lazyrequire2& holder = *shell->slots[static_cast<size_t>(shell->categories[7] - 1)].page;
    auto* page = holder.content ? dynamic_cast<articlepage*>(holder.content.get()) : nullptr;
    body = page ? dynamic_cast<airlines*>(page->body()) : nullptr;
    return body && body->list.activeElement;
  };
  // The departures board is open at full size when its airline button is tapped; section 7
  // stands far from it, so its page and body are built during the jump.
  shell->slotJump(shell->categories[2]);
  runMs(2000);
  ASSERT_TRUE(scaleable::atFullSize(shell->scaleable->scale.x));
  shell->openAirline(json{{"airline", "M4"}, {"id", 1}});
  for (int k = 0; k < 400 && !opened(); ++k) runMs(16);
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(body->list.activeElement) << body->active << " rows " << body->list.rowCount() << " link "
                                        << shell->openArticle.value_or("-");
  EXPECT_EQ(body->list.activeElement->index, 12);
  EXPECT_FALSE(shell->openArticle);
}

// ---- Screenshot at 1080 x 1920 ----

using AirlinesScreenshot = testkit::PhoneScreenshot<Airlines>;

TEST_F(AirlinesScreenshot, SectionSevenWithAnOpenAirline) {
  makePage();
  enter();
  runMs(4000);
  tap(2);
  runMs(500);
  saveScreenshot("airlines_open.png");
}

}  // namespace
}  // namespace zt

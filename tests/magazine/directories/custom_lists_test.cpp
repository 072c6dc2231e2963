// The picture-tile directory in a real section page: the phone and web rules, the dialler
// and cache-name guards, ordering and pruning, the panel, likes stored and posted to the
// development backend, tile pictures fetched over loopback once and then read from the
// documents folder, the map jump, a visit's analytics and the quick-return keep, and
// screenshots at 1080 x 1920.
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
#include "framework/draw/html_text.h"
#include "framework/net/loader_support.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/scrollable.h"
#include "host/devserver/backend.h"
#include "host/devserver/http_server.h"
#include "magazine/directories/custom_lists.h"
#include "magazine/directories/directory.h"
#include "tests/magazine/directories/list_ad_stand_in.h"
#include "tests/magazine/shell/overview_fixture.h"
#include "tests/testkit/fixtures.h"
#include "tests/testkit/net/raw_server.h"
#include "tests/testkit/screenshot.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(TileRules, PhoneNumbersAreFoundAfterTheirWord) {
  struct Case {
    const char* text;
    bool english;
    const char* want;  // nullptr: no call button
  };
  const Case cases[] = {
      {"Ravimid.<br>Telefon: +372 (605) 8502", false, "+3726058502"},
      {"TELEFON +372 605 8110<br>E-R", false, "+3726058110"},
      {"Telefoninumber 5551234", false, nullptr},  // a longer word, not a number
      {"Telefon:", false, nullptr},
      {"Phone: +372 605 8502", false, nullptr},  // Estonian looks for "telefon" only
      {"Phone: +372 605 8502<br>", true, "+3726058502"},
      {"Telefon: +372 605 8502", true, nullptr},  // English looks for "phone" only
      {"no number here", true, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> got = custom_lists::lookForData(c.text, true, false, c.english);
    if (c.want) {
      EXPECT_EQ(got, std::optional<std::string>(c.want)) << c.text;
    } else {
      EXPECT_FALSE(got) << c.text << " gave " << got.value_or("");
    }
  }
}

TEST(TileRules, WebAddressesStartAtWwwAndKeepTheirScheme) {
  struct Case {
    const char* text;
    const char* want;  // nullptr: no web button
  };
  const Case cases[] = {
      {"Kuumad nuudlid.<br>www.noodlestop.example", "http://www.noodlestop.example"},
      {"See www.a.example or more", "http://www.a.example"},
      {"http://www.b.example<br>", "http://www.b.example"},
      {"Book at https://www.c.example/x now", "https://www.c.example/x"},
      {"http://d.example/page", nullptr},  // no "www": dropped
      {"https://e.example", nullptr},
      {"ends with www", nullptr},
      {"Go www.f.example/?from=http now", "www.f.example/?from=http"},  // no scheme added: refused at the tap
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> got = custom_lists::lookForData(c.text, false, true);
    if (c.want) {
      EXPECT_EQ(got, std::optional<std::string>(c.want)) << c.text;
    } else {
      EXPECT_FALSE(got) << c.text << " gave " << got.value_or("");
    }
  }
}

TEST(TileRules, CacheNamesAreOnePictureCacheFileOfTheirOwnForEveryAddress) {
  const std::string longAddress = "http://x.example/" + std::string(300, 'a');
  const struct {
    std::string address;
    std::string tail;  // the readable part after the digest
  } cases[] = {
      {"http://cdn.example/dir/a.jpg", "cdn.exampledira.jpg"},
      {"https://cdn.example/a.jpg", "cdn.examplea.jpg"},
      // A name that would climb out of the folder, a backslash or an overlong name.
      {"http://x.example/..a", "x.example..a"},
      {"http://x.example/a\\b", "x.exampleab"},
      {longAddress, std::string(60, 'a')},
      {"http://", ""},
      // The old rule joined these two into one name, and named the document itself.
      {"http://cdn.example/pics/ab/c.jpg", "cdn.examplepicsabc.jpg"},
      {"http://cdn.example/pics/a/bc.jpg", "cdn.examplepicsabc.jpg"},
      {"http://myflight.json", "myflight.json"},
  };
  std::set<std::string> names;
  for (const auto& c : cases) {
    const std::string name = custom_lists::cacheNameOf(c.address);
    EXPECT_TRUE(isPictureCacheName(name)) << name;
    EXPECT_TRUE(name.ends_with("_" + c.tail)) << name;
    EXPECT_TRUE(names.insert(name).second) << "two addresses, one file: " << c.address;
  }
  EXPECT_EQ(custom_lists::cacheNameOf(longAddress), custom_lists::cacheNameOf(longAddress));
}

// ---- The page ----

json entry(const char* id, const char* name, json extra = json::object()) {
  json e = {{"ID", id}, {"name", name}, {"content", "Text of " + std::string(name)}};
  for (auto& [k, v] : extra.items()) e[k] = v;
  return e;
}

class Tiles : public testkit::OverviewTest {
 protected:
  void SetUp() override {
    OverviewTest::SetUp();
    testkit::list_ad_stand_in::registerPage();
    clearDocuments();
  }
  void TearDown() override {
    waitForWorkers();
    OverviewTest::TearDown();
    clearDocuments();  // likes and cached pictures are this test's own
  }

  void clearDocuments() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(host().files().documentsRoot(), ec)) fs::remove_all(e, ec);
  }
  void waitForWorkers() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (host().workers().running() > 0 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      runMs(16);
    }
    host().workers().reap();
  }

  // The page of `section` over `articles` (the fallback English feed when null).
  void makePage(int section, json articles = nullptr, const char* lang = "eng") {
    page_kit::for_tests::useTexts(*shell, shell->languageTable(lang));
    feed_store::for_tests::setContent(
        shell->articles, articles.is_null() ? jsonfile::open("articles_en.json").json : std::move(articles));
    // The shell stands in the scene without its start-up, so overlays on it run; the pages
    // of one test replace each other under it.
    if (!root) {
      root = object::create("root");
      root->add(shell);
      if (shell->splash) shell->splash->removeSelf();
      openScene(root);
    }
    if (pageNode) pageNode->removeSelf();
    if (shell->scaleable) shell->scaleable->removeSelf();
    shell->scaleable = shell->add(scaleable::create(*shell));
    overview = shell->scaleable.get();
    overview->step = nullptr;
    overview->scale = vec3{scaleable::smallscale, scaleable::smallscale, 1};
    pageNode = createComponent("magazine/articlepage",
                               {std::static_pointer_cast<object>(shell), static_cast<double>(section), 0.425});
    ASSERT_NE(pageNode, nullptr);
    shell->add(pageNode);
    p = dynamic_cast<articlepage*>(pageNode.get());
    runMs(1300);
    body = dynamic_cast<custom_lists*>(p->body());
    ASSERT_NE(body, nullptr);
  }
  // Entered at the top of the list; `atTop` false leaves the scroll where the page put it.
  void enter(bool atTop = true) {
    overview->scale = vec3{1, 1, 1};
    if (atTop) p->scroller->movetoy(-screenHeight, true);
    p->bypassStarted();
  }
  tile_row* row(int i) const { return body->row(i); }
  void openRow(int i) {
    row(i)->click(0, 0);
    runMs(600);
  }
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (const json& e : body->feed) out.push_back(directory::entryIdText(e));
    return out;
  }
  static std::string textOf(const std::shared_ptr<text_block>& node) { return node ? node->string : ""; }
  // Frames on the virtual clock with real time for the workers, until `done` or 10 s.
  bool waitUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      runMs(16);
    }
    return true;
  }
  bool analytics(const std::string& line) {
    const auto& c = host().analytics().calls();
    return std::find(c.begin(), c.end(), line) != c.end();
  }
  size_t vibrations() {
    const auto& c = host().vibration().calls();
    return static_cast<size_t>(std::count(c.begin(), c.end(), std::string("vibrate: 25")));
  }
  std::optional<std::string> document(const std::string& name) {
    std::ifstream in(host().files().documentsRoot() + "/" + name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  std::shared_ptr<object> pageNode;
  articlepage* p = nullptr;
  custom_lists* body = nullptr;
};

TEST_F(Tiles, OrdersByLikesAndDropsEntriesWithoutAPicture) {
  json food = json::array({
      entry("301", "Few", {{"img", "kohvik_pilv"}, {"likes", "5"}}), entry("302", "Most", {{"likes", 50}}),
      entry("303", "None", {{"img", "gate_bar"}}),
      entry("999", "No picture at all", {{"likes", 500}}),  // neither a resource nor url_img
      entry("998", "Bad likes", {{"url_img", "http://127.0.0.1:1/a.jpg"}, {"likes", "many"}}),
      entry("997", "Unsafe name", {{"img", "../food/302"}, {"likes", 400}}),  // never a resource path
  });
  makePage(4, {{"soogikohad", food}});
  EXPECT_EQ(body->list.rowCount(), 0);  // built at the first entry
  enter();
  runMs(1200);
  ASSERT_EQ(body->list.rowCount(), 4);
  const std::vector<std::string> order = ids();
  EXPECT_EQ(order[0], "302");
  EXPECT_EQ(order[1], "301");
  EXPECT_EQ(std::set<std::string>(order.begin() + 2, order.end()), (std::set<std::string>{"303", "998"}));
  // The length counts only the tiles shown.
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, screenHeight + std::max(screenHeight, 48 + 256.0 * 4));
  // IDs are numbers once their tile is built, in the shell's copy too.
  EXPECT_TRUE(body->feed[0]["ID"].is_number());
  EXPECT_TRUE(shell->articles.json["soogikohad"][1]["ID"].is_number());
  EXPECT_EQ(textOf(row(1)->city), "Most");
  EXPECT_TRUE(row(1)->picture);  // the resource food/302.jpg
  // A quick return keeps the tiles; the new copy lines up with them.
  p->bypassEnded();
  runMs(500);
  p->bypassStarted();
  EXPECT_EQ(body->feed.size(), 4U);
  EXPECT_EQ(directory::entryIdText(body->feed[0]), "302");
}

TEST_F(Tiles, ServicesKeepTheFeedOrderAndShowNoLikes) {
  makePage(6);
  enter();
  runMs(1200);
  EXPECT_EQ(ids(), (std::vector<std::string>{"107", "110", "501", "502"}));
  openRow(1);
  EXPECT_FALSE(row(1)->suggest);
  EXPECT_FALSE(row(1)->text);  // 107 shows its items
  // The labels of 107 are upper-cased with a colon, the same at every opening.
  auto labels = [&] {
    std::vector<std::string> out;
    std::function<void(const object&)> walk = [&](const object& n) {
      if (auto* t = dynamic_cast<const text_block*>(&n)) out.push_back(t->string);
      for (const auto& c : n.children) walk(*c);
    };
    walk(*row(1)->activestate);
    return out;
  };
  const std::vector<std::string> first = labels();
  EXPECT_NE(std::find(first.begin(), first.end(), "<b>PHONE:</b>"), first.end());
  openRow(1);  // closes
  openRow(1);
  EXPECT_EQ(labels(), first);
  EXPECT_EQ(body->feed[0]["subcontent"][0], "Phone");  // the record keeps its text
  // A service without items shows its description as the other sections do.
  openRow(3);
  EXPECT_TRUE(row(3)->text);
}

TEST_F(Tiles, APanelShowsHoursMapWebCallAndLikes) {
  json food = json::array({
      entry("301", "Cafe",
            {{"img", "kohvik_pilv"},
             {"likes", "7"},
             {"opening", "<b>Daily</b> 05:00-21:00"},
             {"content", "Coffee.<br>Phone: +372 (605) 8888<br>www.cafe.example"}}),
      entry("302", "Plain", {{"likes", 3}}),
  });
  makePage(4, {{"soogikohad", food}});
  enter();
  runMs(1200);
  const double row2Home = row(2)->position.y;
  openRow(1);
  tile_row& r = *row(1);
  ASSERT_TRUE(r.opening && r.mapArea && r.extraInfo && r.www && r.call && r.suggest);
  EXPECT_EQ(r.mapArea->link.mapIndex, "kohvik_pilv");
  EXPECT_EQ(r.www->link.urlLink, "http://www.cafe.example");
  EXPECT_EQ(r.call->phoneNr, "+3726058888");
  EXPECT_LT(r.www->position.x, r.call->position.x);
  EXPECT_EQ(textOf(r.people), "7");
  const double h = r.text->height() + 200 + 1.5 * r.opening->height() - 20 + 150;
  EXPECT_DOUBLE_EQ(r.active_bg->height(), h);
  EXPECT_DOUBLE_EQ(row(2)->position.y, row2Home + h);  // pushed by the panel
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, screenHeight + screenHeight + h);
  // The panel's top stands 7 above the tile's foot.
  EXPECT_NEAR(r.activestate->position.y - h / 2, 128 - 7, 1e-9);

  host().dialer().clear();
  r.call->click(0, 0);
  ASSERT_EQ(host().dialer().calls().size(), 1U);
  EXPECT_NE(host().dialer().calls()[0].find("+3726058888"), std::string::npos);
  r.www->click(0, 0);
  EXPECT_TRUE(shell->webside);
  shell->closeOverlays();
  runMs(700);
  // What the buttons carry is checked again at the tap: nothing else leaves the application.
  r.call->phoneNr = "123;reboot";
  r.call->click(0, 0);
  EXPECT_EQ(host().dialer().calls().size(), 1U);
  EXPECT_TRUE(logged("ERROR: not a phone number, not dialled"));
  r.www->link.urlLink = "www.cafe.example/?from=http";  // holds "http", so the rule adds no scheme
  r.www->click(0, 0);
  EXPECT_FALSE(shell->webside);
  EXPECT_TRUE(logged("ERROR: web button refused: not an http or https address"));

  // A plain entry: no hours, no map button, no contact bar; the count defaults to 0.
  openRow(2);
  EXPECT_FALSE(row(1)->activestate->visible);
  tile_row& plain = *row(2);
  EXPECT_FALSE(plain.mapArea);
  EXPECT_FALSE(plain.extraInfo);
  EXPECT_EQ(textOf(plain.people), "3");
  // A tap while the panel fades changes nothing.
  plain.click(0, 0);
  runMs(100);
  plain.click(0, 0);
  runMs(600);
  EXPECT_EQ(body->list.activeElement, nullptr);
}

TEST_F(Tiles, LikesAreStoredShownAndPostedToTheBackend) {
  devserver::BackendOptions o;
  o.dataDir = testkit::binaryDir() + "/resources";
  o.scenario = "up";
  o.recordFile = host().files().documentsRoot() + "/../tiles-backend.jsonl";
  fs::remove(o.recordFile);
  devserver::Backend backend(o);
  ASSERT_TRUE(backend.ok()) << backend.error();
  feed_store::for_tests::setBackend(*shell, backend.baseUrl());

  json food = json::array(
      {entry("301", "Cafe", {{"img", "kohvik_pilv"}, {"likes", "128"}}), entry("304", "Zero", {{"likes", "0"}})});
  makePage(4, {{"soogikohad", food}});
  enter();
  runMs(1200);
  openRow(1);
  like_toggle& t = *row(1)->initSuggest;
  EXPECT_FALSE(t.liked);
  EXPECT_EQ(t.articleID, "kohvik_pilv");

  t.click(0, 0);
  EXPECT_TRUE(t.liked);
  EXPECT_EQ(textOf(row(1)->people), "129");
  EXPECT_EQ(shell->articles.json["soogikohad"][0]["likes"], 129);
  ASSERT_TRUE(document("articleLikes.json"));
  EXPECT_EQ(json::parse(*document("articleLikes.json")), (json{{"301", true}}));
  // The backend counts from its own data: the reply's count becomes the record's.
  ASSERT_TRUE(waitUntil([&] { return body->feed[0]["likes"] == 129 && !row(1)->initSuggest->children.empty(); }));

  t.click(0, 0);
  EXPECT_FALSE(t.liked);
  EXPECT_EQ(textOf(row(1)->people), "128");
  EXPECT_EQ(json::parse(*document("articleLikes.json")), json::object());
  ASSERT_TRUE(waitUntil([&] {
    std::ifstream in(o.recordFile);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    return all.find("count=-1") != std::string::npos;
  }));
  std::ifstream in(o.recordFile);
  const std::string record((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(record.find("refer=zantre_airport"), std::string::npos) << record;
  EXPECT_NE(record.find("articleID=kohvik_pilv"), std::string::npos) << record;
  EXPECT_NE(record.find("count=1"), std::string::npos) << record;

  // Liked on another visit: either key counts.
  shell->articleLikes.json = {{"kohvik_pilv", true}};
  openRow(1);  // closes
  openRow(1);
  EXPECT_TRUE(row(1)->initSuggest->liked);

  // An unlike at 0 shows and keeps 0; the post still says -1.
  shell->articleLikes.json = {{"304", true}};
  openRow(2);
  ASSERT_TRUE(row(2)->initSuggest->liked);
  row(2)->initSuggest->click(0, 0);
  EXPECT_EQ(textOf(row(2)->people), "0");
  EXPECT_EQ(body->feed[1]["likes"], 0);
  ASSERT_TRUE(waitUntil([&] {
    std::ifstream rec(o.recordFile);
    std::string all((std::istreambuf_iterator<char>(rec)), {});
    return all.find("articleID=304") != std::string::npos;
  }));
  waitForWorkers();
  backend.stop();
}

TEST_F(Tiles, OnlyAWholeNumberInTheLikeReplyCounts) {
  devserver::HttpServer server({});
  ASSERT_TRUE(server.ok()) << server.error();
  struct Case {
    const char* reply;
    long long want;  // the record's likes after the reply (the tap set 11)
  };
  const Case cases[] = {{R"({"likes": 42})", 42},    {R"({"likes": 1.5})", 11}, {R"({"likes": "42"})", 11},
                        {R"({"likes": 1e300})", 11}, {"not json", 11},          {R"({"status": "ok"})", 11}};
  size_t served = 0;
  for (const Case& c : cases) {
    server.reply("/postLike.php", devserver::Reply{.body = c.reply});
    feed_store::for_tests::setBackend(*shell, server.url("/"));
    shell->articleLikes.json = json::object();
    makePage(4, {{"soogikohad", json::array({entry("302", "Plain", {{"likes", 10}})})}});
    enter();
    runMs(1200);
    openRow(1);
    row(1)->initSuggest->click(0, 0);
    ++served;
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() >= served; })) << c.reply;
    runMs(200);
    waitForWorkers();
    EXPECT_EQ(body->feed[0]["likes"], c.want) << c.reply;
    EXPECT_EQ(textOf(row(1)->people), "11") << c.reply;
  }
}

TEST_F(Tiles, ATilePictureIsFetchedOnceAndThenReadFromTheDocuments) {
  devserver::HttpServer server({});
  ASSERT_TRUE(server.ok()) << server.error();
  std::ifstream png(testkit::binaryDir() + "/resources/content/ok.png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(png)), {});
  ASSERT_FALSE(bytes.empty());
  server.reply("/pics/tile.png", devserver::Reply{.body = bytes, .contentType = "image/png"});
  server.reply("/pics/missing.png", devserver::Reply{.status = 404, .body = "no"});
  // Half the picture where the head promised all of it, then the connection ends.
  testkit::RawServer cut(
      {testkit::RawServer::send("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                                std::to_string(bytes.size()) + "\r\n\r\n" + bytes.substr(0, bytes.size() / 2))});
  const std::string good = server.url("/pics/tile.png");
  json food = json::array({entry("701", "Fetched", {{"url_img", good}, {"likes", 3}}),
                           entry("702", "Missing", {{"url_img", server.url("/pics/missing.png")}, {"likes", 2}}),
                           entry("703", "Not web", {{"url_img", "file:///etc/passwd"}, {"likes", 1}}),
                           entry("704", "Cut short", {{"url_img", cut.url("/pics/cut.png")}, {"likes", 0}})});
  makePage(4, {{"soogikohad", food}});
  enter();
  ASSERT_TRUE(waitUntil([&] { return row(1) && row(1)->picture; }));
  ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2 && cut.connections() == 1; }));
  waitForWorkers();
  runMs(400);
  EXPECT_EQ(row(1)->picture->alpha, 1);  // faded in
  EXPECT_EQ(document(custom_lists::cacheNameOf(good)), bytes);
  EXPECT_FALSE(row(2)->picture);
  EXPECT_FALSE(document(custom_lists::cacheNameOf(server.url("/pics/missing.png"))));  // a failure stores nothing
  EXPECT_FALSE(row(3)->picture);
  EXPECT_TRUE(logged("ERROR: tile picture refused: not an http or https address"));
  EXPECT_FALSE(row(4)->picture);
  EXPECT_FALSE(document(custom_lists::cacheNameOf(cut.url("/pics/cut.png")))) << "a partial download is no file";

  // Left until the rows go, then entered again: the stored file, no new download.
  p->bypassEnded();
  runMs(1500);
  EXPECT_EQ(body->list.rowCount(), 0);
  enter();
  runMs(200);
  ASSERT_TRUE(row(1) && row(1)->picture);
  waitForWorkers();
  size_t tileRequests = 0;
  for (const auto& r : server.requests()) tileRequests += r.path == "/pics/tile.png" ? 1 : 0;
  EXPECT_EQ(tileRequests, 1U);
}

TEST_F(Tiles, PicturesTheOldRuleNamedAlikeOrAfterADocumentStayApartAndOnlyPicturesAreKept) {
  devserver::HttpServer server({});
  ASSERT_TRUE(server.ok()) << server.error();
  const std::string red = testkit::encodePng(testkit::Pixels::solid(480, 256, 200, 30, 30));
  const std::string green = testkit::encodePng(testkit::Pixels::solid(480, 256, 30, 200, 30));
  server.reply("/pics/ab/c.png", devserver::Reply{.body = red, .contentType = "image/png"});
  server.reply("/pics/a/bc.png", devserver::Reply{.body = green, .contentType = "image/png"});
  server.reply("/pics/page.png", devserver::Reply{.body = "<html>moved</html>", .contentType = "text/html"});
  const std::string flight = R"({"flight": "kept"})";
  std::ofstream(host().files().documentsRoot() + "/myflight.json", std::ios::binary) << flight;
  const std::string addresses[] = {server.url("/pics/ab/c.png"), server.url("/pics/a/bc.png"),
                                   server.url("/pics/page.png"), "http:///myflight.json"};
  json food = json::array();
  for (int k = 0; k < 4; ++k)
    food.push_back(entry(std::to_string(801 + k).c_str(), ("Tile " + std::to_string(k + 1)).c_str(),
                         {{"url_img", addresses[k]}, {"likes", 10 - k}}));
  makePage(4, {{"soogikohad", food}});
  enter();
  ASSERT_TRUE(waitUntil([&] { return row(1) && row(1)->picture && row(2) && row(2)->picture; }));
  ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 3; }));
  waitForWorkers();
  runMs(400);
  EXPECT_EQ(document(custom_lists::cacheNameOf(addresses[0])), red);
  EXPECT_EQ(document(custom_lists::cacheNameOf(addresses[1])), green) << "not the first one's file";
  // No picture, none kept: the next build asks again.
  EXPECT_FALSE(row(3)->picture);
  EXPECT_FALSE(document(custom_lists::cacheNameOf(addresses[2])));
  // The address the old rule named "myflight.json": no picture, and the document as it was.
  EXPECT_FALSE(row(4)->picture);
  EXPECT_EQ(document("myflight.json"), flight);
}

TEST_F(Tiles, AMapJumpOpensItsTileASecondLaterUnlessThePageIsLeft) {
  makePage(4);
  shell->openArticle = "gate_bar";  // by img
  enter(true);
  EXPECT_FALSE(shell->openArticle);
  const int i = [&] {
    for (size_t k = 0; k < body->feed.size(); ++k)
      if (directory::entryText(body->feed[k], "img") == "gate_bar") return static_cast<int>(k) + 1;
    return 0;
  }();
  ASSERT_GT(i, 0);
  EXPECT_DOUBLE_EQ(p->scroller->instance->targetposition.y, -(256.0 * i) + 256 - screenHeight);
  runMs(900);
  EXPECT_EQ(body->list.activeElement, nullptr);
  runMs(200);
  EXPECT_EQ(body->list.activeElement, row(i));

  // By ID, left within the second: nothing opens.
  makePage(5);
  shell->openArticle = "402";
  enter();
  EXPECT_FALSE(shell->openArticle);
  runMs(500);
  p->bypassEnded();
  runMs(1000);
  EXPECT_EQ(body->list.activeElement, nullptr);

  // No match: the target waits until the page is left.
  makePage(5);
  shell->openArticle = "nothing";
  enter();
  runMs(1200);
  EXPECT_EQ(shell->openArticle, "nothing");
  p->bypassEnded();
  EXPECT_FALSE(shell->openArticle);
}

TEST_F(Tiles, AVisitIsCountedAndAQuickReturnKeepsTheRows) {
  makePage(5, nullptr, "ees");
  host().analytics().clear();
  p->bypassEnded();
  EXPECT_TRUE(analytics("analytics: timing \"Views\" 5000 \"Visit Time\" \"List: shops\""));
  host().analytics().clear();
  enter();
  EXPECT_TRUE(analytics("analytics: screen \"List: shops\""));
  EXPECT_TRUE(analytics("analytics: event \"Views\" \"Open\" \"List: shops\" 0"));
  runMs(1000);
  openRow(1);
  tile_row* open = row(1);
  p->bypassEnded();
  EXPECT_TRUE(analytics("analytics: event \"Views\" \"Close\" \"List: shops\" 0"));
  runMs(1200);
  p->bypassStarted();  // within 1300 ms
  EXPECT_EQ(body->bodyNode->alpha, 1);
  EXPECT_EQ(row(1), open);
  EXPECT_EQ(body->list.activeElement, open);
  p->bypassEnded();
  runMs(1400);
  EXPECT_FALSE(body->bodyNode);
  EXPECT_EQ(body->list.rowCount(), 0);
}

TEST_F(Tiles, AMissingSectionIsRetriedAndAnEmptyOneAsksForTheFeeds) {
  makePage(4, {{"kauplused", json::array()}});
  enter();
  EXPECT_TRUE(body->loading);
  runMs(1200);
  EXPECT_TRUE(body->loading);  // still waiting
  shell->articles.json["soogikohad"] = json::array();
  clearLog();
  runMs(600);
  EXPECT_EQ(body->list.rowCount(), 0);
  runMs(300);
  EXPECT_FALSE(body->loading);
}

TEST_F(Tiles, WithNoFeedInHandTheStoredDocumentIsRead) {
  makePage(4, {{"kauplused", json::array()}});
  feed_store::for_tests::setContent(shell->articles, nullptr);  // as after a failed start-up read
  {
    std::ofstream out(host().files().documentsRoot() + "/articles.json", std::ios::binary);
    out << json{{"soogikohad", json::array({entry("302", "Stored", {{"likes", 1}})})}}.dump();
  }
  enter();
  runMs(1200);
  ASSERT_TRUE(shell->articles.json.is_object());
  EXPECT_EQ(ids(), std::vector<std::string>{"302"});
  EXPECT_EQ(textOf(row(1)->city), "Stored");
  EXPECT_FALSE(body->loading);
}

// An ad feed naming entries of section 4: 302 by ID, kohvik_pilv by img, 303 only by an
// expired ad.
json foodAds() {
  return json::parse(R"([
    {"name": "Coffee", "url": "https://ads.example/list/food/302"},
    {"name": "Pastry", "url": "https://ads.example/list/food/kohvik_pilv"},
    {"name": "Old bar", "url": "https://ads.example/list/food/303", "notAvailable": true},
    {"name": "Coffee again", "url": "https://ads.example/list/food/302?b"}
  ])");
}

json adFood() {
  return json::array({entry("301", "Cafe", {{"img", "kohvik_pilv"}, {"likes", 1}}),
                      entry("302", "Table", {{"likes", 2}}), entry("303", "Bar", {{"img", "gate_bar"}, {"likes", 900}}),
                      entry("304", "Noodles", {{"likes", 50}})});
}

TEST_F(Tiles, EntriesWithAvailableAdsComeFirstWithTheirOffers) {
  for (const char* lang : {"eng", "ees"}) {
    feed_store::for_tests::setContent(shell->adfeed, foodAds());
    makePage(4, {{"soogikohad", adFood()}}, lang);
    enter();
    runMs(1200);
    // Ads first (by likes among them), then the rest by likes; an expired ad promotes nothing.
    EXPECT_EQ(ids(), (std::vector<std::string>{"302", "301", "303", "304"})) << lang;
    ASSERT_TRUE(row(1)->adArea);
    EXPECT_EQ(row(1)->adArea->ads, (std::vector<int>{1, 4}));
    EXPECT_EQ(row(2)->adArea->ads, (std::vector<int>{2}));
    EXPECT_FALSE(row(3)->adArea) << lang;
    EXPECT_FALSE(row(4)->adArea);
  }
}

TEST_F(Tiles, TheOffersButtonOpensItsTileAndTheAdsOverTheList) {
  feed_store::for_tests::setContent(shell->adfeed, foodAds());
  makePage(4, {{"soogikohad", adFood()}});
  enter();
  runMs(1200);
  tile_row& r = *row(1);
  // A real tap on the button of a closed tile: the tile opens (its buzz), then the ads (theirs).
  const size_t buzzes = vibrations();
  tapAt(*r.adArea);
  EXPECT_EQ(vibrations(), buzzes + 2);
  EXPECT_EQ(body->list.activeElement, &r);
  ASSERT_TRUE(body->adOverlay.isOpen());
  ASSERT_TRUE(shell->openAd);
  runMs(500);
  EXPECT_FALSE(body->visible);  // covered: hidden and inactive
  EXPECT_FALSE(body->active);
  // Taps beneath change nothing while the overlay stands.
  row(3)->click(0, 0);
  runMs(600);
  EXPECT_EQ(body->list.activeElement, &r);
  body->adOverlay.closeButton()->click(0, 0);
  EXPECT_TRUE(body->visible);
  runMs(500);
  EXPECT_FALSE(body->adOverlay.isOpen());
  EXPECT_FALSE(shell->openAd);
  EXPECT_EQ(body->list.activeElement, &r);  // the tile stays open

  // The button of the open tile closes the tile as any tap on it does, and opens the ads.
  tapAt(*r.adArea);
  EXPECT_EQ(body->list.activeElement, nullptr);
  ASSERT_TRUE(body->adOverlay.isOpen());

  // Left with the ads open: they close once the list has faded out.
  runMs(500);
  p->bypassEnded();
  runMs(1000);
  EXPECT_TRUE(body->adOverlay.isOpen());
  runMs(800);
  EXPECT_FALSE(body->adOverlay.isOpen());
  EXPECT_FALSE(shell->openAd);
}

// ---- Screenshots at 1080 x 1920 ----

using TileScreenshot = testkit::PhoneScreenshot<Tiles>;

TEST_F(TileScreenshot, FoodListAndAnOpenTile) {
  makePage(4);
  enter();
  runMs(4000);
  save("tiles_food_en.png");
  // Duty free with a web address too: hours, map, web, call and likes.
  json shops = jsonfile::open("articles_en.json").json;
  shops["kauplused"][0]["content"] =
      "Perfumes, sweets and local liqueurs.<br>Phone: +372 605 8401<br>www.dutyfree.example";
  makePage(5, shops);
  enter();
  runMs(4000);
  openRow(1);
  runMs(500);
  save("tiles_shops_open_en.png");

  // Offers on the first tiles, then their ads over the list.
  feed_store::for_tests::setContent(shell->adfeed, foodAds());
  makePage(4, {{"soogikohad", adFood()}});
  enter();
  runMs(4000);
  save("tiles_food_offers_en.png");
  row(1)->adArea->click(0, 0);
  runMs(200);
  save("tiles_food_ad_fading_en.png");  // the list under the half-faded overlay
  runMs(400);
  save("tiles_food_ad_overlay_en.png");
}

}  // namespace
}  // namespace zt

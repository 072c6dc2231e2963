// The text-row directory of sections 8 to 10 in a real section page, on the fallback
// articles feeds and on feeds written for a case: the text rules (re-wrap, phone and web
// look-ups, dialling), the built-in map records, rows and panels as built, contact lines
// in both languages, the expanded areas of the special entries, map and web buttons, the
// pinned header, the parking calculator overlay with a stand-in calculator, the waits for
// a missing feed, the visit, and screenshots at 1080 x 1920.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/text.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/button.h"
#include "framework/widgets/scrollable.h"
#include "magazine/directories/directory.h"
#include "magazine/directories/lists.h"
#include "magazine/directories/parking_calculator.h"
#include "platform/settings.h"
#include "tests/magazine/directories/list_ad_stand_in.h"
#include "tests/magazine/shell/overview_fixture.h"
#include "tests/testkit/contrast.h"
#include "tests/testkit/screenshot.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// ---- Text rules ----

TEST(ListRules, WordWrapBreaksBeforeTheWordThatPassesTheLimit) {
  struct Case {
    const char* text;
    std::size_t limit;
    const char* want;
  };
  const Case cases[] = {
      // 36 bytes up to "Airport": the one break comes after the city.
      {"Here you can look at Rirared Airport terminal map", 35,
       "Here you can look at Rirared<br />Airport terminal map"},
      {"Here you can see Rirared city map", 35, "Here you can see Rirared city map"},
      {"exactly ten", 11, "exactly ten"},  // a line of exactly the limit stays
      {"abc defgh", 8, "abc<br />defgh"},
      // A word longer than the limit stands alone; the run of blanks becomes one break.
      {"a verylongwordindeed b", 5, "a<br />verylongwordindeed<br />b"},
      {"one  \t two", 4, "one<br />two"},
      // Bytes are counted: "ä" is two.
      {"ää ää", 4, "ää<br />ää"},
      {"  lead", 3, "  lead"},
      {"", 35, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lists::wordWrap(c.text, c.limit), c.want) << c.text;
}

TEST(ListRules, TheFirstLineIsReWrappedAndTheRestKept) {
  EXPECT_EQ(lists::rewrapFirstLine("aaa bbb ccc<br>rest of it", 7), "aaa bbb<br />ccc<br /><br /><br>rest of it");
  EXPECT_EQ(lists::rewrapFirstLine("<br/>rest", 7), "<br /><br /><br/>rest");
  // Without a break the content is all first line, and nothing is added after it.
  EXPECT_EQ(lists::rewrapFirstLine("aaa bbb ccc", 7), "aaa bbb<br />ccc");
  EXPECT_EQ(lists::rewrapFirstLine("", 35), "");
}

TEST(ListRules, PhoneNumbersAreFoundAfterTheKeyword) {
  using lists::keyword_rule;
  struct Case {
    const char* item;
    bool english;
    keyword_rule rule;
    const char* want;  // nullptr: none
  };
  const Case cases[] = {
      {"Nordrent Telefon: (0) 123 45", false, keyword_rule::skip_one, "012345"},
      {"Nordrent Phone: +1 234", true, keyword_rule::skip_one, "+1234"},
      {"Nordrent Phone: +1 234 www.x", true, keyword_rule::skip_one, "+1234"},
      // A letter after the skipped character ends the run at once.
      {"Telefonid 123 45", false, keyword_rule::skip_one, nullptr},
      {"Phone: 123", false, keyword_rule::skip_one, nullptr},  // the local keyword is looked for
      {"telefon: 123", false, keyword_rule::skip_one, nullptr},
      {"Telefon: ", false, keyword_rule::skip_one, nullptr},
      {"Telefon", false, keyword_rule::skip_one, nullptr},
      // The first occurrence counts.
      {"Telefon: none, Telefon: 555", false, keyword_rule::skip_one, nullptr},
      {"Kiirtakso Telefon +372 1200", false, keyword_rule::with_space, "+3721200"},
      {"Kiirtakso Phone (+372) 1400", true, keyword_rule::with_space, "+3721400"},
      {"Kiirtakso Telefon: +372 1200", false, keyword_rule::with_space, nullptr},
      {"no keyword at all 123", true, keyword_rule::with_space, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> got = lists::phoneNumberIn(c.item, c.english, c.rule);
    if (c.want) {
      EXPECT_EQ(got, std::optional<std::string>(c.want)) << c.item;
    } else {
      EXPECT_FALSE(got) << c.item << " gave " << got.value_or("");
    }
  }
}

TEST(ListRules, WebAddressesComeAfterTheLastTag) {
  struct Case {
    const char* item;
    const char* want;
  };
  const Case cases[] = {
      {"<b>Nordrent</b><br>www.nordrent.example", "http://www.nordrent.example"},
      {"<b>Nordrent</b> https://www.nordrent.example <i", "https://www.nordrent.example"},
      {"<b>Rent</b> www. rent . example", "http://www.rent.example"},
      {"<b>Rent</b> rent.example", nullptr},  // no "www"
      {"www.rent.example", nullptr},          // no tag
      {"<b>Rent</b>", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> got = lists::webAddressIn(c.item);
    if (c.want) {
      EXPECT_EQ(got, std::optional<std::string>(c.want)) << c.item;
    } else {
      EXPECT_FALSE(got) << c.item;
    }
  }
}

TEST(ListRules, TheMapRecordsBorrowTheFirstThreeTransportEntries) {
  const json transport = json::array({{{"ID", 1}, {"content", "one one one<br>rest one"}},
                                      {{"ID", 2}, {"content", "two two two two two two two two two two two<br>x"}},
                                      {{"ID", 3}, {"content", "three"}}});
  const json local = lists::builtInMapRecords(&transport, false);
  const json english = lists::builtInMapRecords(&transport, true);
  ASSERT_EQ(local.size(), 4U);
  ASSERT_EQ(english.size(), 4U);
  const char* localNames[] = {"Terminali kaart", "Parkla kaart", "Bussiterminali kaart", "Razizera kaart"};
  const char* englishNames[] = {"Terminal map", "Parking map", "Bus terminal card", "Rirared city map"};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(local[k]["ID"], 56239 + static_cast<int>(k));
    EXPECT_EQ(english[k]["ID"], 56239 + static_cast<int>(k));
    EXPECT_EQ(local[k]["name"], localNames[k]);
    EXPECT_EQ(english[k]["name"], englishNames[k]);
  }
  EXPECT_EQ(local[1]["content"], lists::rewrapFirstLine("one one one<br>rest one", 35));
  EXPECT_EQ(local[2]["content"], lists::rewrapFirstLine(transport[1]["content"].get<std::string>(), 40));
  EXPECT_EQ(english[1]["content"], "three");
  EXPECT_EQ(english[2]["content"], lists::rewrapFirstLine("one one one<br>rest one", 35));
  EXPECT_EQ(english[0]["content"], "Here you can look at Rirared<br />Airport terminal map");

  // Fewer than three entries, or none: the lent records are empty, the others stand.
  for (const json& shorter : {json::array({transport[0], transport[1]}), json::array(), json("no list")}) {
    const json r = lists::builtInMapRecords(&shorter, false);
    EXPECT_EQ(r[1]["content"], "") << shorter;
    EXPECT_EQ(r[2]["content"], "") << shorter;
    EXPECT_NE(r[0]["content"], "");
  }
  EXPECT_EQ(lists::builtInMapRecords(nullptr, true)[2]["content"], "");
}

// ---- The page ----

// The calculator as its opener sees it: a screen-sized focusable with a `close` block
// holding a `button`, whose own close and press handling the opener replaces.
class stand_in_calculator : public focusable, public parking_calculator_hooks {
 public:
  stand_in_calculator() : focusable("parking calculator") {
    close = add(object::create("close", 200, 80));
    close->position.y = 200;
    button = close->add(focusable::create("close button"));
    button->size = size2{200, 80};
    button->click = [this](double, double) { ++ownCloses; };
    focus = [this](double, double) { ++ownFocus; };
  }
  std::shared_ptr<focusable> closeButton() const override { return button; }
  std::shared_ptr<object> close;
  std::shared_ptr<focusable> button;
  int ownCloses = 0, ownFocus = 0;
};

class Lists : public testkit::OverviewTest {
 protected:
  void SetUp() override {
    OverviewTest::SetUp();
    registerComponent("magazine/parking_calculator", [this](const component_args&) -> std::shared_ptr<object> {
      auto c = make<stand_in_calculator>();
      calculator = c;
      return c;
    });
  }

  // Section `section` built in a section page under the shell root, which is the scene
  // (overlays go on it); the splash and its start-up chain are taken away first.
  void makePage(int section, const char* lang = "eng", std::optional<json> articles = std::nullopt) {
    page_kit::for_tests::useTexts(*shell, shell->languageTable(lang));
    if (shell->splash) {
      shell->splash->removeSelf();
      shell->splash.reset();
    }
    shell->articles.json =
        articles ? *articles : jsonfile::open(std::string(lang) == "eng" ? "articles_en.json" : "articles.json").json;
    if (root) root->removeSelf();
    root = shell->add(object::create("root"));
    shell->scaleable = root->add(scaleable::create(*shell));
    overview = shell->scaleable.get();
    overview->step = nullptr;
    overview->scale = vec3{scaleable::smallscale, scaleable::smallscale, 1};
    pageNode = createComponent("magazine/articlepage",
                               {std::static_pointer_cast<object>(shell), static_cast<double>(section), 0.425});
    ASSERT_NE(pageNode, nullptr);
    root->add(pageNode);
    p = dynamic_cast<articlepage*>(pageNode.get());
    if (!opened) openScene(shell);
    opened = true;
    runMs(1300);
    page = dynamic_cast<lists_page*>(p->body());
    ASSERT_NE(page, nullptr);
  }
  void enter() {
    overview->scale = vec3{1, 1, 1};
    p->bypassStarted();
    p->scroller->movetoy(-screenHeight, true);
  }
  text_row* row(int i) const { return page->row(i); }
  void tapHeader(int i) {
    row(i)->header->click(0, 0);
    runMs(600);
  }
  // A real tap at the node's centre on the screen.
  void tapOn(const object& node) {
    const double x = screenWidth / 2 + node.absolutex();
    const double y = screenHeight / 2 + node.absolutey();
    press(x, y);
    frame();
    release(x, y);
    frame();
  }
  static std::string textOf(const std::shared_ptr<object>& node) {
    if (auto* b = dynamic_cast<text_block*>(node.get())) return b->string;
    return "";
  }
  bool analytics(const std::string& line) {
    const auto& c = host().analytics().calls();
    return std::find(c.begin(), c.end(), line) != c.end();
  }
  int vibrations() {
    return static_cast<int>(
        std::count(host().vibration().calls().begin(), host().vibration().calls().end(), std::string("vibrate: 25")));
  }
  // The row whose entry has `id` in the page's working copy.
  int rowOf(long long id) const {
    for (size_t k = 0; k < page->feed.size(); ++k)
      if (directory::entryId(page->feed[k]) == id) return static_cast<int>(k) + 1;
    return 0;
  }
  double scrollY() const { return p->scroller->instance->position.y; }

  std::shared_ptr<object> pageNode;
  articlepage* p = nullptr;
  lists_page* page = nullptr;
  std::weak_ptr<stand_in_calculator> calculator;
  bool opened = false;
};

TEST_F(Lists, MarksStayOnTheWorkingCopy) {
  makePage(8);
  enter();
  runMs(1000);
  const json stored = shell->articles.json;
  const int parking = rowOf(185);
  ASSERT_GT(parking, 0);
  tapHeader(parking);
  const json& entry = page->feed[static_cast<size_t>(parking) - 1];
  EXPECT_EQ(entry["wrapped"], true);
  EXPECT_NE(entry["content"].get<std::string>().find("<br /><br /><br>"), std::string::npos);
  // "147" is text in the feed; the row's copy holds the number.
  EXPECT_TRUE(page->feed[static_cast<size_t>(rowOf(147)) - 1]["ID"].is_number());
  EXPECT_EQ(shell->articles.json, stored);
  EXPECT_TRUE(shell->articles.json["transport"][3]["ID"].is_string());

  // The re-wrap is made once per copy: closing and opening again leaves the content be.
  const std::string once = entry["content"];
  tapHeader(parking);
  tapHeader(parking);
  EXPECT_EQ(page->feed[static_cast<size_t>(parking) - 1]["content"], once);
}

TEST_F(Lists, OpeningPushesTheRowsBelowAndClosingJumpsBack) {
  makePage(8);
  enter();
  runMs(1000);
  const int before = vibrations();
  tapHeader(1);
  EXPECT_EQ(vibrations(), before + 1);
  text_row& one = *row(1);
  ASSERT_EQ(page->list.activeElement, &one);
  const double h = one.panelHeight;
  EXPECT_DOUBLE_EQ(one.active_bg->height(), h);
  EXPECT_DOUBLE_EQ(one.activestate->position.y, h / 2 + 57);
  EXPECT_DOUBLE_EQ(one.activestate->alpha, 1);
  EXPECT_DOUBLE_EQ(row(2)->position.y, row(2)->startpos + h + 2);
  const double pageheight = std::max(screenHeight, 48 + 128.0 * 4 + 160);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, screenHeight + pageheight + h);
  EXPECT_DOUBLE_EQ(p->scroller->instance->targetposition.y, 128 - screenHeight - one.startpos);

  // Another row: the first closes (its panel goes), the second opens.
  tapHeader(2);
  text_row& two = *row(2);
  EXPECT_EQ(page->list.activeElement, &two);
  EXPECT_FALSE(one.activestate->visible);
  EXPECT_DOUBLE_EQ(row(2)->position.y, row(2)->startpos);
  EXPECT_DOUBLE_EQ(row(3)->position.y, row(3)->startpos + two.panelHeight + 2);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, screenHeight + pageheight + two.panelHeight);

  // A tap during the fade changes nothing.
  two.header->click(0, 0);
  runMs(100);
  two.header->click(0, 0);
  runMs(600);
  EXPECT_EQ(page->list.activeElement, nullptr);

  // Tapping the open row closes it and the view jumps at once.
  tapHeader(3);
  p->scroller->movetoy(-(row(3)->startpos - 128 + screenHeight + 60), true);
  runMs(16);
  ASSERT_EQ(page->list.activeElement, row(3));
  row(3)->header->click(0, 0);
  EXPECT_DOUBLE_EQ(scrollY(), 128 - screenHeight - row(3)->startpos);
  runMs(600);
  EXPECT_EQ(page->list.activeElement, nullptr);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, screenHeight + pageheight);
}

TEST_F(Lists, ContactLinesShowTheCaptionsOfTheLanguageAndDialOrOpen) {
  const json articles = {
      {"reisijainfo",
       {{{"ID", 1},
         {"name", "<b>Help</b>"},
         {"content", "Ask us."},
         {"mainPhone", {"Eriabi", "Assistance", "+372 605 8703", "Öine & valve", "Night desk", "+372 605 8704"}}},
        {{"ID", 2},
         {"name", "<b>Web</b>"},
         {"content", "See the site."},
         {"mainPhone", {"Valve", "Desk", "call us"}},
         {"mainWeb",
          {"Koduleht", "Website", "https://www.rirared-airport.example/x", "Skript", "Script",
           "javascript:alert(1)"}}}}}};
  for (const char* lang : {"ees", "eng"}) {
    SCOPED_TRACE(lang);
    makePage(9, lang, articles);
    enter();
    runMs(1000);
    tapHeader(1);
    text_row& one = *row(1);
    ASSERT_TRUE(one.extraInfo);
    EXPECT_DOUBLE_EQ(one.extraInfo->height(), 200);
    ASSERT_EQ(one.calls.size(), 2U);
    EXPECT_TRUE(one.webs.empty());
    std::vector<std::string> captions;
    for (const auto& c : one.extraInfo->children)
      if (auto* t = dynamic_cast<text_block*>(c.get())) captions.push_back(t->string);
    const bool eng = std::string(lang) == "eng";
    EXPECT_EQ(captions, (std::vector<std::string>{eng ? "Assistance" : "Eriabi",
                                                  eng ? "Night desk" : "\xC3\x96ine &amp; valve"}));
    // Lines 75 apart, buttons with their right edge 50 from the screen's.
    EXPECT_DOUBLE_EQ(one.calls[1]->position.y - one.calls[0]->position.y, 75);
    EXPECT_DOUBLE_EQ(one.calls[0]->right(), screenWidth / 2 - 50);
    // The panel grew by the block; the content stands below it.
    EXPECT_DOUBLE_EQ(one.panelHeight, one.content->height() + 50 + 200);
    EXPECT_GT(one.content->top(), one.extraInfo->position.y + 75 * 2 - 15);

    host().dialer().clear();
    const int before = vibrations();
    one.calls[1]->click(0, 0);
    EXPECT_EQ(host().dialer().calls(), std::vector<std::string>{"dial: \"+3726058704\""});
    EXPECT_EQ(vibrations(), before + 1);

    tapHeader(2);
    text_row& two = *row(2);
    ASSERT_EQ(two.calls.size(), 1U);
    ASSERT_EQ(two.webs.size(), 2U);
    EXPECT_DOUBLE_EQ(two.extraInfo->height(), 275);
    host().dialer().clear();
    two.calls[0]->click(0, 0);  // not a number: logged, not dialled
    EXPECT_TRUE(host().dialer().calls().empty());
    EXPECT_EQ(two.webs[0]->link.urlLink, "https://www.rirared-airport.example/x");
    two.webs[1]->click(0, 0);  // the shell refuses what is not a web page
    EXPECT_FALSE(shell->webside);
    two.webs[0]->click(0, 0);
    EXPECT_TRUE(shell->webside);
    shell->closeOverlays();
    runMs(700);
  }
}

TEST_F(Lists, SpecialEntriesShowTheirItemsAndButtons) {
  const json articles = {
      {"transport",
       {{{"ID", 147},
         {"name", "<b>Rent</b>"},
         {"content", "Desks in the hall."},
         {"subcontent",
          {"one", "two", "three", "<b>Nordrent</b><br>Phone: +372 605 9001<br>www.nordrent.example", "Open 7-23",
           "<b>Quiet</b><br>No number here<br>nordrent.example", "Open 24h", "<b>Webonly</b><br>www.web.example"}}},
        {{"ID", 186},
         {"name", "<b>Taxi</b>"},
         {"content", "The taxi stand is in front of the arrivals hall<br>A ride costs about 15 euros."},
         {"subcontent", {"Kiirtakso Phone +372 1200", "Linnatakso Phone: +372 1300"}}},
        {{"ID", 44}, {"name", "<b>Plain</b>"}, {"content", "Only content."}, {"subcontent", {"hidden item"}}},
        {{"ID", 26}, {"name", "<b>Bus</b>"}, {"content", "No break in this one"}},
        {{"ID", 5}, {"name", "<b>Empty</b>"}}}}};
  makePage(8, "eng", articles);
  enter();
  runMs(1000);

  tapHeader(1);
  text_row& rent = *row(1);
  EXPECT_EQ(rent.content->identifier, "Custom content");
  // Items 4 and 6 head their pairs; 8 has only an address.
  ASSERT_EQ(rent.calls.size(), 1U);
  EXPECT_EQ(rent.calls[0]->number, "+3726059001");
  ASSERT_EQ(rent.webs.size(), 2U);
  EXPECT_EQ(rent.webs[0]->link.urlLink, "http://www.nordrent.example");
  EXPECT_EQ(rent.webs[1]->link.urlLink, "http://www.web.example");
  // The web button stands left of the call button of its item, the lone one at the edge.
  EXPECT_DOUBLE_EQ(rent.webs[0]->right(), rent.calls[0]->left() - 10);
  EXPECT_DOUBLE_EQ(rent.webs[0]->position.y, rent.calls[0]->position.y);
  EXPECT_DOUBLE_EQ(rent.webs[1]->right(), rent.calls[0]->right());
  std::vector<std::string> texts;
  for (const auto& c : rent.content->children)
    if (auto* t = dynamic_cast<text_block*>(c.get())) texts.push_back(t->string);
  EXPECT_EQ(texts.size(), 6U);  // the content and items 4 to 8
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "one"), 0);
  EXPECT_DOUBLE_EQ(rent.panelHeight, rent.content->height() + 100);
  EXPECT_FALSE(rent.map);
  host().dialer().clear();
  rent.calls[0]->click(0, 0);
  EXPECT_EQ(host().dialer().calls(), std::vector<std::string>{"dial: \"+3726059001\""});

  tapHeader(2);
  text_row& taxi = *row(2);
  ASSERT_EQ(taxi.calls.size(), 1U);  // "Phone:" is not the keyword with its space
  EXPECT_EQ(taxi.calls[0]->number, "+3721200");
  ASSERT_TRUE(taxi.map);
  EXPECT_EQ(taxi.map->link.urlLink, host::platform().settings->webMapAddress);
  EXPECT_DOUBLE_EQ(taxi.content->position.x + taxi.map->right(), screenWidth / 2 - 40);  // inside the area
  EXPECT_EQ(page->feed[1]["content"],
            "The taxi stand is in front of the<br />arrivals hall<br /><br /><br>A ride costs about 15 euros.");

  tapHeader(3);
  text_row& plain = *row(3);
  ASSERT_EQ(plain.content->identifier, "Custom content");
  ASSERT_EQ(plain.content->children.size(), 1U);
  EXPECT_EQ(textOf(plain.content->children[0]), "Only content.");

  tapHeader(4);
  text_row& bus = *row(4);
  ASSERT_TRUE(bus.map);
  EXPECT_EQ(bus.map->link.mapIndex, "bus");
  EXPECT_FALSE(bus.map->link.urlLink);
  EXPECT_DOUBLE_EQ(bus.map->right(), screenWidth / 2 - 40);
  EXPECT_EQ(page->feed[3]["content"], "No break in this one");

  // No content: the shell's empty-text placeholder fills the panel.
  tapHeader(5);
  EXPECT_EQ(row(5)->content->identifier, "Failed text");
}

TEST_F(Lists, SectionTenHoldsFourMapRecords) {
  for (const char* lang : {"ees", "eng"}) {
    SCOPED_TRACE(lang);
    makePage(10, lang);
    clearLog();
    enter();
    runMs(1000);
    ASSERT_EQ(page->list.rowCount(), 4);
    EXPECT_EQ(page->suffix, "maps");
    const bool eng = std::string(lang) == "eng";
    EXPECT_EQ(textOf(row(3)->title), eng ? "Bus terminal card" : "Bussiterminali kaart");
    const json transport = shell->articles.json["transport"];
    const json expected[] = {json(56239), json("parking"), json("bus"), json()};
    for (int i = 1; i <= 4; ++i) {
      tapHeader(i);
      ASSERT_TRUE(row(i)->map) << i;
      EXPECT_EQ(row(i)->map->link.mapIndex, expected[i - 1]) << i;
      EXPECT_EQ(row(i)->map->link.urlLink.has_value(), i == 4) << i;
      EXPECT_DOUBLE_EQ(row(i)->panelHeight, row(i)->content->height() + 50);
    }
    EXPECT_EQ(row(4)->map->link.urlLink, host::platform().settings->webMapAddress);
    EXPECT_EQ(textOf(row(3)->content),
              lists::rewrapFirstLine(transport[eng ? 0 : 1]["content"].get<std::string>(), eng ? 35 : 40));

    // The bus plan opens from its button.
    row(3)->map->click(0, 0);
    runMs(100);
    EXPECT_TRUE(shell->gate);
    shell->closeOverlays();
    runMs(600);
  }
}

TEST_F(Lists, TheOpenRowsHeaderRidesWithTheTopOfTheView) {
  json articles = jsonfile::open("articles_en.json").json;
  for (int k = 0; k < 12; ++k) articles["reisijainfo"].push_back({{"ID", 900 + k}, {"name", "<b>More</b>"}});
  makePage(9, "eng", articles);
  enter();
  runMs(1000);
  tapHeader(3);  // "Special assistance": two phone lines and a web line
  text_row& r = *row(3);
  const double h = r.panelHeight;
  ASSERT_GT(h, 200);
  const auto scrollTo = [&](double d) {
    p->scroller->movetoy(-(r.startpos - 128 + screenHeight + d), true);
    runMs(16);
  };
  scrollTo(0);
  EXPECT_DOUBLE_EQ(r.header->position.y, 0);
  const double atTop = r.header->absolutey();
  for (double d : {1.0, 40.0, h / 2, h - 1}) {
    scrollTo(d);
    EXPECT_NEAR(r.header->position.y, d, 1e-6) << d;
    // On the screen the title stays where it stood with the row at the top of the view.
    EXPECT_NEAR(r.header->absolutey(), atTop, 1e-6) << d;
  }
  scrollTo(h + 30);  // past the panel: it stays where it last stood
  EXPECT_NEAR(r.header->position.y, h - 1, 1e-6);
  scrollTo(-50);
  EXPECT_DOUBLE_EQ(r.header->position.y, 0);
  scrollTo(40);
  // Closing puts it back at once.
  r.header->click(0, 0);
  runMs(16);
  EXPECT_DOUBLE_EQ(r.header->position.y, 0);
  runMs(600);
  // Opening another row brings a pinned one home over the fade.
  tapHeader(3);
  scrollTo(40);
  row(1)->header->click(0, 0);
  runMs(250);
  EXPECT_GT(r.header->position.y, 0);
  EXPECT_LT(r.header->position.y, 40);
  runMs(400);
  EXPECT_DOUBLE_EQ(r.header->position.y, 0);
}

TEST_F(Lists, TheParkingRowOpensTheCalculatorOverEverything) {
  makePage(8, "ees");
  enter();
  runMs(1000);
  text_row& parking = *row(1);  // ID 25, no list ads
  ASSERT_TRUE(parking.adArea);
  EXPECT_TRUE(parking.calculatorButton);
  EXPECT_EQ(parking.adArea->identifier, "Ad area");
  EXPECT_DOUBLE_EQ(parking.adArea->height(), 82);
  EXPECT_DOUBLE_EQ(parking.adArea->right(), screenWidth / 2 - 10);
  EXPECT_FALSE(row(2)->adArea);  // 26: no calculator

  // A real tap on the button opens the overlay and leaves the row closed.
  tapOn(*parking.adArea);
  ASSERT_TRUE(page->calculatorOverlay);
  EXPECT_EQ(page->calculatorOverlay->identifier, "adContainer");
  EXPECT_EQ(shell->children.back(), page->calculatorOverlay);
  std::shared_ptr<stand_in_calculator> calc = calculator.lock();
  ASSERT_TRUE(calc);
  EXPECT_EQ(shell->openAd.page, calc);
  EXPECT_EQ(shell->openAd.close_btn, calc->button);
  runMs(600);
  EXPECT_EQ(page->list.activeElement, nullptr);
  EXPECT_DOUBLE_EQ(page->calculatorOverlay->alpha, 1);
  // The calculator's own press handling no longer runs; the list stays live beneath.
  calc->focus(0, 0);
  EXPECT_EQ(calc->ownFocus, 0);
  EXPECT_TRUE(page->visible);
  EXPECT_TRUE(page->active);
  // Row taps are ignored while it is open.
  row(2)->header->click(0, 0);
  runMs(600);
  EXPECT_EQ(page->list.activeElement, nullptr);

  // Leaving the section leaves it open; the back key closes it with a fade.
  p->bypassEnded();
  runMs(100);
  EXPECT_TRUE(page->calculatorOverlay);
  // The back ladder's rung: a click on the open overlay's close button.
  ASSERT_TRUE(shell->openAd.close_btn);
  shell->openAd.close_btn->click(0, 0);
  EXPECT_EQ(calc->ownCloses, 0);
  runMs(250);
  ASSERT_TRUE(page->calculatorOverlay);
  EXPECT_LT(page->calculatorOverlay->alpha, 1);
  runMs(400);
  EXPECT_FALSE(page->calculatorOverlay);
  EXPECT_FALSE(shell->openAd);
  runMs(100);
  EXPECT_TRUE(std::none_of(shell->children.begin(), shell->children.end(),
                           [](const std::shared_ptr<object>& c) { return c->identifier == "adContainer"; }));
}

TEST_F(Lists, TheCalculatorIgnoresACloseWhileItFadesIn) {
  makePage(8, "eng");
  enter();
  runMs(1000);
  const int parking = rowOf(185);
  ASSERT_TRUE(row(parking)->calculatorButton);
  row(parking)->adArea->click(0, 0);
  runMs(100);
  std::shared_ptr<stand_in_calculator> calc = calculator.lock();
  ASSERT_TRUE(calc);
  calc->button->click(0, 0);
  runMs(600);
  EXPECT_TRUE(page->calculatorOverlay);
  EXPECT_DOUBLE_EQ(page->calculatorOverlay->alpha, 1);
  // A second tap on the button while it shows opens nothing more.
  row(parking)->adArea->click(0, 0);
  EXPECT_EQ(calculator.lock(), calc);
  calc->button->click(0, 0);
  runMs(600);
  EXPECT_FALSE(page->calculatorOverlay);
  // A page unloaded while the calculator shows: the close still works and the overlay goes.
  row(parking)->adArea->click(0, 0);
  runMs(500);
  ASSERT_TRUE(shell->openAd.close_btn);
  const std::weak_ptr<object_base> unloaded = page->weak_from_this();
  p->bodyholder->unload_content();
  runMs(16);
  EXPECT_TRUE(unloaded.expired());
  shell->openAd.close_btn->click(0, 0);
  runMs(600);
  EXPECT_FALSE(shell->openAd);
  EXPECT_TRUE(std::none_of(shell->children.begin(), shell->children.end(),
                           [](const std::shared_ptr<object>& c) { return c->identifier == "adContainer"; }));
  // The scroller builds the body again; the new one works as before.
  runMs(200);
  page = dynamic_cast<lists_page*>(p->body());
  ASSERT_NE(page, nullptr);
  enter();
  runMs(1000);

  // Without a calculator component nothing opens and the row stays usable.
  registerComponent("magazine/parking_calculator", [](const component_args&) { return nullptr; });
  clearLog();
  row(parking)->adArea->click(0, 0);
  EXPECT_FALSE(page->calculatorOverlay);
  EXPECT_TRUE(logged("ERROR: the parking calculator could not be opened"));
  tapHeader(parking);
  EXPECT_EQ(page->list.activeElement, row(parking));
}

TEST_F(Lists, TheRealCalculatorOpensOverTheListAndItsCloseButtonTakesItAway) {
  registerComponent("magazine/parking_calculator",
                    [](const component_args& a) { return parking_calculator::create(a); });
  makePage(8, "eng");
  enter();
  runMs(1000);
  const int parking = rowOf(185);
  ASSERT_GT(parking, 0);
  ASSERT_TRUE(row(parking)->calculatorButton);
  row(parking)->adArea->click(0, 0);
  runMs(600);
  auto* calc = dynamic_cast<parking_calculator*>(shell->openAd.page.get());
  ASSERT_NE(calc, nullptr);
  ASSERT_TRUE(calc->close && calc->close->button);
  EXPECT_EQ(shell->openAd.close_btn, calc->close->button);
  EXPECT_DOUBLE_EQ(page->calculatorOverlay->alpha, 1);
  // What the back ladder does with an open overlay.
  shell->openAd.close_btn->click(0, 0);
  runMs(700);
  EXPECT_FALSE(page->calculatorOverlay);
  EXPECT_FALSE(shell->openAd);
}

TEST_F(Lists, AListAdTakesTheParkingRowsButtonAndCoversTheList) {
  testkit::list_ad_stand_in::registerPage();
  feed_store::for_tests::setContent(shell->adfeed,
                                    json::array({{{"url", "https://ads.example/transport/25"}, {"name", "Park"}},
                                                 {{"url", "https://ads.example/transport/26"}, {"notAvailable", true}},
                                                 {{"url", "https://ads.example/services/26"}, {"name", "Other"}}}));
  makePage(8, "ees");
  enter();
  runMs(1000);
  text_row& parking = *row(1);  // ID 25
  ASSERT_TRUE(parking.adArea);
  EXPECT_FALSE(parking.calculatorButton);
  auto* offers = dynamic_cast<directory::offers_button*>(parking.adArea.get());
  ASSERT_NE(offers, nullptr);
  EXPECT_EQ(offers->ads, std::vector<int>{1});
  auto* label = dynamic_cast<text*>(offers->label.get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->content, "1 " + shell->translations->list.offer);
  // An ended ad, or one of another section, gives no button.
  EXPECT_FALSE(row(2)->adArea);

  // A real tap opens the ad over everything and leaves the row closed.
  tapOn(*offers);
  ASSERT_TRUE(page->adOverlay.isOpen());
  EXPECT_TRUE(page->overlayOpen());
  runMs(600);
  EXPECT_EQ(page->list.activeElement, nullptr);
  auto* ad = dynamic_cast<testkit::list_ad_stand_in*>(shell->openAd.page.get());
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->adIndex, 1);
  EXPECT_EQ(ad->starts, 1);
  // The list is hidden and takes nothing while the ad shows.
  EXPECT_FALSE(page->visible);
  EXPECT_FALSE(page->active);
  row(2)->header->click(0, 0);
  runMs(600);
  EXPECT_EQ(page->list.activeElement, nullptr);

  // The close (the back ladder clicks the same button) brings the list back.
  ASSERT_TRUE(shell->openAd.close_btn);
  shell->openAd.close_btn->click(0, 0);
  EXPECT_EQ(ad->ends, 1);
  EXPECT_TRUE(page->visible);
  EXPECT_TRUE(page->active);
  runMs(500);
  EXPECT_FALSE(page->adOverlay.isOpen());
  EXPECT_FALSE(shell->openAd);
  tapHeader(2);
  EXPECT_EQ(page->list.activeElement, row(2));
}

TEST_F(Lists, WaitsForTheFeedAndRetriesWhileShown) {
  makePage(8, "eng", json());
  clearLog();
  enter();
  runMs(300);
  EXPECT_TRUE(page->loading);  // the spinner turns
  EXPECT_TRUE(page->feed.is_null());
  EXPECT_EQ(page->list.rowCount(), 0);
  // A feed without the section's key is no better.
  feed_store::for_tests::setContent(shell->articles, {{"reisijainfo", json::array()}});
  runMs(600);
  EXPECT_EQ(page->list.rowCount(), 0);
  EXPECT_TRUE(page->loading);
  feed_store::for_tests::setContent(shell->articles, jsonfile::open("articles_en.json").json);
  runMs(1500);
  EXPECT_EQ(page->list.rowCount(), 4);
  EXPECT_FALSE(page->loading);

  // An earlier copy carries on when the feed goes away.
  p->bypassEnded();
  runMs(100);
  feed_store::for_tests::setContent(shell->articles, json());
  p->bypassStarted();
  runMs(100);
  EXPECT_EQ(page->list.rowCount(), 4);

  // Leaving stops the retry.
  makePage(9, "eng", json());
  enter();
  p->bypassEnded();
  feed_store::for_tests::setContent(shell->articles, jsonfile::open("articles_en.json").json);
  runMs(1500);
  EXPECT_EQ(page->list.rowCount(), 0);

  // An empty section shows no rows.
  makePage(9, "eng", json{{"reisijainfo", json::array()}});
  enter();
  runMs(1000);
  EXPECT_EQ(page->list.rowCount(), 0);
  EXPECT_EQ(page->list.pageCount(), 0);
  EXPECT_FALSE(page->loading);
}

TEST_F(Lists, AVisitIsCountedAndTheRowsOutliveAShortLeave) {
  makePage(9);
  host().analytics().clear();
  p->bypassEnded();  // no entry before
  EXPECT_TRUE(analytics("analytics: event \"Views\" \"Close\" \"List: passengerinfo\" 0"));
  EXPECT_TRUE(analytics("analytics: timing \"Views\" 5000 \"Visit Time\" \"List: passengerinfo\""));
  enter();
  runMs(1000);
  host().analytics().clear();
  p->bypassEnded();
  EXPECT_FALSE(analytics("analytics: timing \"Views\" 5000 \"Visit Time\" \"List: passengerinfo\""));
  runMs(1000);
  p->bypassStarted();
  EXPECT_DOUBLE_EQ(page->bodyNode->alpha, 1);
  ASSERT_EQ(page->list.rowCount(), 3);
  tapHeader(2);  // every row still opens
  EXPECT_EQ(page->list.activeElement, row(2));
  p->bypassEnded();
  runMs(1400);
  EXPECT_FALSE(page->bodyNode);
  EXPECT_EQ(page->list.rowCount(), 0);
  p->bypassStarted();
  runMs(1000);
  EXPECT_EQ(page->list.rowCount(), 3);
  EXPECT_EQ(page->list.activeElement, nullptr);
}

TEST_F(Lists, TheMapsLastPanelOpensWholeOnTheScreenWithItsMapButton) {
  for (const char* lang : {"ees", "eng"}) {
    SCOPED_TRACE(lang);
    makePage(10, lang);
    enter();
    runMs(1500);
    const int last = page->list.rowCount();
    ASSERT_GT(last, 1);
    tapHeader(last);
    runMs(1500);
    text_row& r = *row(last);
    ASSERT_TRUE(r.map) << "the last map entry has its map button";
    for (const object* node :
         {static_cast<const object*>(r.map.get()), static_cast<const object*>(r.active_bg.get())}) {
      const testkit::LogicalBox box = testkit::screenBoxOf(*node);
      EXPECT_GE(box.y, 0) << node->identifier;
      EXPECT_LE(box.y + box.height, screenHeight) << node->identifier << " runs past the screen's bottom";
    }
  }
}

// ---- Screenshots at 1080 x 1920 ----

using ListsScreenshot = testkit::PhoneScreenshot<Lists>;

TEST_F(ListsScreenshot, TransportWithAnOpenRowAndTheMaps) {
  makePage(8, "eng");
  enter();
  runMs(1500);
  tapHeader(rowOf(185));
  runMs(500);
  save("lists_transport_open.png");

  makePage(10, "ees");
  enter();
  runMs(1500);
  save("lists_maps.png");
  tapHeader(3);
  runMs(500);
  save("lists_maps_open.png");
}

}  // namespace
}  // namespace zt

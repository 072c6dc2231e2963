// The departures and arrivals boards in a real section page, fed from the fallback feeds:
// the panel rules (boarding time, the remark matrix, gates and map keys), rows and
// panels as built, codeshare rotation, the buttons' calls into the shell, the live
// refresh, the analytics of a visit, and screenshots at 1080 x 1920.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/registry.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "framework/draw/text.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/scrollable.h"
#include "magazine/flights/flight_board.h"
#include "tests/magazine/flights/long_text_feed.h"
#include "tests/magazine/shell/overview_fixture.h"
#include "tests/testkit/contrast.h"
#include "tests/testkit/screenshot.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

TEST(BoardRules, BoardingIsTwentyMinutesBeforeTheUseTime) {
  struct Case {
    const char* use;
    const char* want;  // nullptr: no line
  };
  for (const Case c : {Case{"10:20", "10:00"}, Case{"10:05", "09:45"}, Case{"00:10", "23:50"}, Case{"23:59", "23:39"},
                       Case{"9:05", nullptr}, Case{"", nullptr}, Case{"ab:cd", nullptr}, Case{"10:20:00", nullptr},
                       Case{"25:10", nullptr}, Case{"10:75", nullptr}}) {
    const std::optional<std::string> got = flight_board::boardingTime(c.use);
    if (c.want) {
      EXPECT_EQ(got, std::optional<std::string>(c.want)) << c.use;
    } else {
      EXPECT_FALSE(got) << c.use;
    }
  }
}

TEST(BoardRules, TheRemarkDecidesTheDeparturesPanel) {
  struct Case {
    nlohmann::json record;
    bool gate, boarding, airlineInfo, cut;
  };
  const Case cases[] = {
      {{{"remark1", "Boarding"}, {"gates", "G5"}}, true, false, false, false},
      {{{"remark1", "Departed 11:21"}, {"gates", "G5"}}, true, false, false, false},
      {{{"remark1", "Cancelled"}, {"gates", "G5"}}, false, false, true, true},
      {{{"gates", "G5"}}, true, true, false, false},
      {{{"remark1", "Boarding closed"}, {"gates", "G11"}}, true, true, false, false},
      {{{"remark1", "Gate open"}}, false, true, false, true},
      {{{"remark1", 7}, {"gates", 5}}, true, true, false, false},  // wrong types: no remark
  };
  for (const Case& c : cases) {
    const flight_board::panel_plan p = flight_board::planPanel(c.record, true);
    EXPECT_EQ(p.gateBlock, c.gate) << c.record;
    EXPECT_EQ(p.boardingLine, c.boarding) << c.record;
    EXPECT_EQ(p.airlineInfo, c.airlineInfo) << c.record;
    EXPECT_EQ(p.cutBackground, c.cut) << c.record;
  }
  // The arrivals panel has none of them.
  const flight_board::panel_plan a = flight_board::planPanel(cases[3].record, false);
  EXPECT_FALSE(a.gateBlock || a.boardingLine || a.airlineInfo || a.cutBackground);

  EXPECT_EQ(flight_board::gateNumber({{"gates", "G5"}}), "5");
  EXPECT_EQ(flight_board::gateNumber({{"gates", "5"}}), "5");
  EXPECT_FALSE(flight_board::gateNumber({{"gates", "G"}}));
  EXPECT_FALSE(flight_board::gateNumber({{"gates", nullptr}}));
  EXPECT_EQ(flight_board::panelDate({{"dateorder", "20261229"}}), "29.12.2026");
  EXPECT_FALSE(flight_board::panelDate({{"dateorder", "2026122"}}));
  EXPECT_FALSE(flight_board::panelDate(nlohmann::json::parse(R"({"dateorder": [20261229]})")));
  EXPECT_FALSE(flight_board::panelDate(nlohmann::json::parse(R"([1, 2])")));
}

class Board : public testkit::OverviewTest {
 protected:
  void makeBoard(int section, const char* lang = "eng", const nlohmann::json& departures = nullptr,
                 const nlohmann::json& arrivals = nullptr) {
    page_kit::for_tests::useTexts(*shell, shell->languageTable(lang));
    feed_store::for_tests::setContent(shell->departures,
                                      departures.is_null() ? jsonfile::open("departures.json").json : departures);
    feed_store::for_tests::setContent(shell->arrivals,
                                      arrivals.is_null() ? jsonfile::open("arrivals.json").json : arrivals);
    feed_store::for_tests::setContent(shell->maps, jsonfile::open("maps.json").json);
    root = object::create("root");
    shell->scaleable = root->add(scaleable::create(*shell));
    overview = shell->scaleable.get();
    overview->step = nullptr;
    // Zoomed out while the body is built, as the shell builds it.
    overview->scale = vec3{scaleable::smallscale, scaleable::smallscale, 1};
    pageNode = createComponent("magazine/articlepage",
                               {std::static_pointer_cast<object>(shell), static_cast<double>(section), 0.425});
    ASSERT_NE(pageNode, nullptr);
    root->add(pageNode);
    p = dynamic_cast<articlepage*>(pageNode.get());
    openScene(root);
    runMs(1300);
    board = dynamic_cast<flight_board*>(p->body());
    ASSERT_NE(board, nullptr);
  }
  void enter() {
    overview->scale = vec3{1, 1, 1};
    p->bypassStarted();
    p->scroller->movetoy(-screenHeight, true);
  }
  board_row* row(int i) const { return static_cast<board_row*>(board->list.row(i)); }
  nlohmann::json& shellList() { return shell->departures.json["departures"]; }
  static std::string textOf(const std::shared_ptr<object>& node) {
    if (auto* b = dynamic_cast<text_block*>(node.get())) return b->string;
    if (auto* t = dynamic_cast<text*>(node.get())) return t->content;
    return "";
  }
  int vibrations() {
    return static_cast<int>(
        std::count(host().vibration().calls().begin(), host().vibration().calls().end(), std::string("vibrate: 25")));
  }
  bool analytics(const std::string& line) {
    const auto& c = host().analytics().calls();
    return std::find(c.begin(), c.end(), line) != c.end();
  }
  void openRow(int i) {
    row(i)->click(0, 0);
    runMs(600);
  }

  std::shared_ptr<object> pageNode;
  articlepage* p = nullptr;
  flight_board* board = nullptr;
};

TEST_F(Board, AnEntryWithAnEmptyListHasTheShellRereadItsFeeds) {
  makeBoard(2);
  feed_store::for_tests::setContent(shell->departures, nlohmann::json{{"departures", nlohmann::json::array()}});
  enter();
  // The stored list read again by the shell builds the rows in the same entry.
  EXPECT_EQ(board->list.rowCount(), 26);
  EXPECT_EQ(board->feed.size(), 26U);
}

TEST_F(Board, ShowsTheLocalRemarkAndPlacesInEstonian) {
  makeBoard(2, "ees");
  enter();
  runMs(1000);
  EXPECT_EQ(textOf(row(1)->remark), "V\xC3\xA4ljunud 10:41");
  EXPECT_EQ(board->suffix, "");
  // A record without the remark of the current language shows none.
  EXPECT_FALSE(row(8)->remark);
}

TEST_F(Board, CodeshareNumbersRotateEveryFiveSeconds) {
  // The shell's shared dots, as its view loads them: the turns hand their textures on.
  shell->shared_active = image::create("content/shared_active.png");
  shell->shared_inactive = image::create("content/shared_inactive.png");
  ASSERT_NE(shell->shared_active->texture_id, shell->shared_inactive->texture_id);
  makeBoard(2);
  enter();
  runMs(600);                // checks fall 600 ms after each turn, past its 400 ms fade
  board_row& two = *row(2);  // two partners
  ASSERT_EQ(two.number.size(), 3U);
  ASSERT_EQ(two.dot.size(), 3U);
  EXPECT_TRUE(two.number[0]->visible);
  EXPECT_FALSE(two.number[1]->visible);
  for (size_t shown : {size_t{1}, size_t{2}, size_t{0}}) {
    runMs(5000);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(two.number[k]->visible, k == shown) << shown << " " << k;
    for (size_t k = 0; k < 3; ++k)
      EXPECT_EQ(two.dot[k]->texture_id, (k == shown ? shell->shared_active : shell->shared_inactive)->texture_id)
          << shown << " " << k;
  }
  // An empty partner list shows one dot and never rotates.
  board_row& three = *row(7);
  EXPECT_EQ(three.dot.size(), 1U);
  EXPECT_EQ(three.numbers->anim.animations(), 0U);
}

TEST_F(Board, PanelsFollowTheRemarkAndTheGate) {
  makeBoard(2);
  enter();
  runMs(1000);

  openRow(5);  // "Boarding" at G5
  board_row& boarding = *row(5);
  ASSERT_TRUE(boarding.map);
  EXPECT_EQ(boarding.map->link.mapIndex, "G5");
  EXPECT_EQ(textOf(boarding.gate), "Gate 5 ");
  EXPECT_FALSE(boarding.boarding);
  EXPECT_FALSE(boarding.airlineinfo);
  EXPECT_EQ(textOf(boarding.date), "29.12.2026");
  EXPECT_NE(textOf(boarding.serving).find(":</b> " + board->feed[4]["airline_name"].get<std::string>()),
            std::string::npos);
  EXPECT_DOUBLE_EQ(boarding.active_bg->height(), 360);

  openRow(2);  // a bare gate "5", departed
  EXPECT_EQ(row(2)->map->link.mapIndex, "G5");
  EXPECT_EQ(textOf(row(2)->gate), "Gate 5 ");

  openRow(7);  // cancelled
  board_row& cancelled = *row(7);
  EXPECT_FALSE(cancelled.map);
  EXPECT_FALSE(cancelled.boarding);
  EXPECT_TRUE(cancelled.airlineinfo);
  const double b = cancelled.addflight->position.y;
  EXPECT_DOUBLE_EQ(cancelled.active_bg->height(), 265 + b);
  EXPECT_DOUBLE_EQ(cancelled.active_bg->top(), -180.5);

  openRow(8);  // no remark, no gate: the boarding line under the operator line
  EXPECT_EQ(textOf(row(8)->boarding), shell->translations->flight.boarding + ": 12:10");
  EXPECT_FALSE(row(8)->map);

  openRow(10);  // gate GX has no map key: the button opens the plain plan
  ASSERT_TRUE(row(10)->map);
  EXPECT_TRUE(row(10)->map->link.mapIndex.is_null());
}

TEST_F(Board, FeedTextsThousandsOfLettersLongShowCutOnOneLineInBoundedMemory) {
  struct Shown {
    double bitmapBytes = 0;
    long resident = 0;
    double cityHeight = 0, airportHeight = 0, servingHeight = 0;
    std::string city, airport, serving;
  };
  // The board opened and scrolled through, with a panel open; the normal feed first, so
  // the resident figure it leaves is the floor the long one is held to.
  auto show = [&](const nlohmann::json& departures) {
    const double before = textBitmapBytesMade();
    makeBoard(2, "eng", departures);
    enter();
    runMs(1000);
    openRow(10);
    Shown s;
    s.bitmapBytes = textBitmapBytesMade() - before;
    s.resident = testkit::residentBytes();
    board_row& r = *row(10);
    s.cityHeight = r.city->height();
    s.airportHeight = r.airport->height();
    s.servingHeight = r.serving->height();
    s.city = textOf(r.city);
    s.airport = textOf(r.airport);
    s.serving = textOf(r.serving);
    return s;
  };
  const Shown normal = show(nullptr);
  const nlohmann::json feed = testkit::longTextFeed(jsonfile::open("departures.json").json, "departures");
  ASSERT_GT(feed.dump().size(), 600000u);  // 25 KB a flight
  const Shown longer = show(feed);

  EXPECT_LE(longer.bitmapBytes, 1.5 * normal.bitmapBytes);
  ASSERT_GT(normal.resident, 0);
  EXPECT_LE(longer.resident, 1.5 * normal.resident) << normal.resident << " then " << longer.resident;
  // Each field one line high, as a short one, ending in "...".
  EXPECT_EQ(longer.cityHeight, normal.cityHeight);
  EXPECT_EQ(longer.airportHeight, normal.airportHeight);
  EXPECT_EQ(longer.servingHeight, normal.servingHeight);
  for (const std::string* field : {&longer.city, &longer.airport}) {
    ASSERT_GT(field->size(), 10u);
    EXPECT_LT(field->size(), 200u);
    EXPECT_EQ(field->substr(field->size() - 3), "...");
  }
  EXPECT_EQ(longer.city.rfind("Frankfurt\u00f5", 0), 0u) << longer.city;
  EXPECT_NE(longer.serving.find(":</b> Lufthansa Lufthansa"), std::string::npos) << longer.serving;
  EXPECT_NE(longer.serving.find("..."), std::string::npos) << longer.serving;
  EXPECT_LT(longer.serving.size(), 1000u);
}

TEST_F(Board, ARemarkAndFlightNumbersThousandsOfLettersLongShowCutOnOneLine) {
  const std::string longRemark = testkit::longText("Delayed", 5000);
  const std::string longCode = testkit::longText("LH", 5000), longNumber = testkit::longText("4041", 5000);
  // Every flight with a remark and two codeshares: short ones, then the long ones.
  const auto withTexts = [](nlohmann::json feed, const char* list, const std::string& remark, const std::string& code,
                            const std::string& number) {
    for (nlohmann::json& f : feed[list]) {
      f["remark1"] = remark;
      f["line"] = number;
      f["shared"] = {{{"code", code}, {"number", "123"}}, {{"code", "BT"}, {"number", number}}};
    }
    return feed;
  };
  struct Shown {
    std::string remark;
    double remarkWidth = 0, remarkHeight = 0;
    std::vector<std::string> numbers;
    std::vector<double> numberHeights;
  };
  const auto show = [&](int section, const std::string& remark, const std::string& code, const std::string& number) {
    makeBoard(section, "eng", withTexts(jsonfile::open("departures.json").json, "departures", remark, code, number),
              withTexts(jsonfile::open("arrivals.json").json, "arrivals", remark, code, number));
    enter();
    runMs(1000);
    Shown s;
    board_row& r = *row(1);
    s.remark = textOf(r.remark);
    s.remarkWidth = r.remark->width();
    s.remarkHeight = r.remark->height();
    for (const auto& n : r.number) {
      s.numbers.push_back(textOf(n));
      s.numberHeights.push_back(n->height());
    }
    return s;
  };
  for (const int section : {2, 3}) {
    SCOPED_TRACE(section == 2 ? "departures" : "arrivals");
    const Shown normal = show(section, "Delayed", "LH", "4041");
    const Shown longer = show(section, longRemark, longCode, longNumber);

    EXPECT_EQ(normal.remark, "Delayed");
    EXPECT_TRUE(longer.remark.starts_with("Delayed Delayed")) << longer.remark;
    EXPECT_TRUE(longer.remark.ends_with("...")) << longer.remark;
    EXPECT_LT(longer.remark.size(), 200u);
    EXPECT_EQ(longer.remarkHeight, normal.remarkHeight) << "one line";
    EXPECT_LE(longer.remarkWidth, screenWidth - 32) << "within the row";

    ASSERT_EQ(longer.numbers.size(), 3u);
    EXPECT_EQ(normal.numbers[1], "<b>LH</b> 123");
    EXPECT_EQ(longer.numberHeights, normal.numberHeights) << "each number one line";
    // Cut in the number, or in a long code with no number after it.
    EXPECT_NE(longer.numbers[0].find("</b> 4041"), std::string::npos) << longer.numbers[0];
    EXPECT_TRUE(longer.numbers[0].ends_with("...")) << longer.numbers[0];
    EXPECT_TRUE(longer.numbers[1].starts_with("<b>LH LH")) << longer.numbers[1];
    EXPECT_TRUE(longer.numbers[1].ends_with("...</b>")) << longer.numbers[1];
    EXPECT_TRUE(longer.numbers[2].starts_with("<b>BT</b> 4041")) << longer.numbers[2];
    EXPECT_TRUE(longer.numbers[2].ends_with("...")) << longer.numbers[2];
    for (const std::string& n : longer.numbers) EXPECT_LT(n.size(), 200u) << n;
  }
}

TEST_F(Board, ButtonsHandTheRecordToTheShellOnlyOnceThePanelIsShown) {
  makeBoard(2);
  enter();
  runMs(1000);
  row(5)->click(0, 0);
  runMs(100);
  clearLog();
  row(5)->addflight->click(0, 0);  // still fading in
  EXPECT_FALSE(logged("addMyFlight"));
  runMs(500);
  row(5)->addflight->click(0, 0);
  EXPECT_TRUE(logged("addMyFlight"));
  openRow(7);
  clearLog();
  row(7)->addflight->click(0, 0);
  EXPECT_TRUE(logged("openAirline"));
  // A record that left the feed does nothing.
  board->feed.erase(board->feed.begin() + 2, board->feed.end());
  clearLog();
  row(7)->addflight->click(0, 0);
  EXPECT_FALSE(logged("openAirline"));
}

TEST_F(Board, TheRefreshRebuildsOnlyChangedRowsOnScreen) {
  makeBoard(2);
  enter();
  runMs(1000);
  paged_row* one = row(1);
  const std::shared_ptr<paged_row> two = board->list.rows[2];  // kept past its removal
  paged_row* twenty = row(20);
  const int before = vibrations();
  shellList()[1]["remark1"] = "Boarding";
  shellList()[19]["remark1"] = "Boarding";  // row 20 is off screen
  runMs(4100);
  EXPECT_EQ(row(1), one);
  EXPECT_NE(row(2), two.get());
  EXPECT_TRUE(two->willdelete);
  EXPECT_EQ(row(20), twenty);
  EXPECT_EQ(vibrations(), before + 1);
  EXPECT_EQ(board->feed[1]["remark1"], "Boarding");
  runMs(1000);
  EXPECT_EQ(textOf(row(2)->remark), "Boarding");

  // The same content again: nothing.
  runMs(5000);
  EXPECT_EQ(vibrations(), before + 1);

  // A shorter list: the missing records build nothing.
  shellList().erase(shellList().begin() + 3, shellList().end());
  paged_row* five = row(5);
  runMs(5000);
  EXPECT_EQ(row(5), five);
  EXPECT_EQ(vibrations(), before + 2);
  // Pages built after that hold rows past the list's end: empty rows whose tap opens nothing.
  p->scroller->movetoy(-(p->scroller->contentsize.height - screenHeight), true);
  runMs(1500);
  ASSERT_TRUE(row(26) && row(26)->built);
  EXPECT_FALSE(row(26)->time);
  EXPECT_FALSE(row(26)->city);
  EXPECT_EQ(textOf(row(26)->number[0]), "<b></b> ");
  openRow(26);
  EXPECT_EQ(board->list.activeElement, nullptr);
  EXPECT_FALSE(row(26)->activestate->visible);
  EXPECT_EQ(vibrations(), before + 3);  // the tap's own

  // A wrong type in place of the list counts as empty.
  shell->departures.json["departures"] = "nothing";
  runMs(5000);
  EXPECT_EQ(vibrations(), before + 4);

  // Leaving and entering again runs one timer.
  p->bypassEnded();
  p->bypassStarted();
  EXPECT_EQ(board->timerNode->anim.animations(), 1U);
}

TEST_F(Board, AnOffScreenChangeShowsWhenScrolledToAndAddedFlightsGetRows) {
  makeBoard(2);
  enter();
  runMs(1000);
  const int n = static_cast<int>(shellList().size());
  // The last row of page 1 that is built but off the screen: its page stays loaded while
  // it is scrolled into view.
  int off = 0;
  for (int i = 1; i <= 10; ++i)
    if (row(i) && row(i)->built && !row(i)->visible) off = i;
  ASSERT_GT(off, 1) << "a row of page 1 off the screen";
  const int before = vibrations();
  shellList()[static_cast<size_t>(off - 1)]["remark1"] = "Cancelled";
  nlohmann::json added = shellList()[0];
  added["id"] = 9000001;
  added["remark1"] = "Added one";
  shellList().push_back(added);
  runMs(5000);
  EXPECT_EQ(vibrations(), before + 1) << "one vibration for the refresh";
  EXPECT_EQ(board->list.rowCount(), n + 1);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, screenHeight + 48 + 128.0 * (n + 1));

  // Scrolled to as the opening of a row scrolls: to the top of the view.
  p->scroller->movetoy(-(row(off)->startpos - 128 + screenHeight), true);
  runMs(100);
  ASSERT_TRUE(row(off)->visible);
  EXPECT_EQ(textOf(row(off)->remark), "Cancelled");
  EXPECT_DOUBLE_EQ(row(off)->rotate.x, 0) << "ready when it comes into view";

  // At the end of the list the added flight has its row; one more added while its page
  // is loaded gets its row on that page.
  p->scroller->movetoy(-(p->scroller->contentsize.height - screenHeight), true);
  runMs(1500);
  ASSERT_TRUE(row(n + 1) && row(n + 1)->built);
  EXPECT_EQ(textOf(row(n + 1)->remark), "Added one");
  added["id"] = 9000002;
  added["remark1"] = "Added two";
  shellList().push_back(added);
  runMs(5000);
  EXPECT_EQ(vibrations(), before + 2);
  EXPECT_EQ(board->list.rowCount(), n + 2);
  p->scroller->movetoy(-(p->scroller->contentsize.height - screenHeight), true);
  runMs(1500);
  ASSERT_TRUE(row(n + 2) && row(n + 2)->built);
  EXPECT_TRUE(row(n + 2)->visible);
  EXPECT_EQ(textOf(row(n + 2)->remark), "Added two");
  EXPECT_EQ(row(n + 2)->owner(), row(n + 1)->owner()) << "on the page of the rows before it";
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, screenHeight + 48 + 128.0 * (n + 2));
}

TEST_F(Board, ARowKeptOverAQuickLeaveAndReturnShowsAChangeMadeMeanwhileAtTheNextRefresh) {
  makeBoard(2);
  enter();
  runMs(1000);
  p->bypassEnded();
  runMs(500);
  shellList()[1]["remark1"] = "Cancelled";
  p->bypassStarted();  // within the leave fade: the rows stay as built
  EXPECT_EQ(textOf(row(2)->remark), "Departed 11:02");
  const int before = vibrations();
  runMs(5200);
  EXPECT_EQ(textOf(row(2)->remark), "Cancelled");
  EXPECT_EQ(vibrations(), before + 1);
  // Nothing changed since: the next refresh leaves the rows alone.
  board_row* two = row(2);
  runMs(5000);
  EXPECT_EQ(row(2), two);
  EXPECT_EQ(vibrations(), before + 1);
}

// The screen's top edge of a node and its bottom edge (y grows downwards).
double topOf(const object& node) { return node.absolutey() - node.height() / 2; }
double bottomOf(const object& node) { return node.absolutey() + node.height() / 2; }

TEST_F(Board, AnOpenRowLeavesTheNextFlightsTimeAndRemarkInView) {
  struct Case {
    const char* name;
    int section, open;
  };
  for (const Case c :
       {Case{"arrival", 3, 1}, Case{"departure with a gate", 2, 1}, Case{"departure without a gate: a cut panel", 2, 4},
        Case{"cancelled departure: a cut panel", 2, 3}}) {
    SCOPED_TRACE(c.name);
    makeBoard(c.section);
    enter();
    runMs(1000);
    openRow(c.open);
    board_row& open = *row(c.open);
    board_row& next = *row(c.open + 1);
    ASSERT_TRUE(open.activestate->visible);
    const double panelBottom = bottomOf(*open.active_bg);
    EXPECT_GE(topOf(next) + 1e-9, panelBottom) << "the next row stands clear of the panel";
    ASSERT_TRUE(next.time);
    EXPECT_GT(topOf(*next.time), panelBottom);
    if (next.remark) {
      EXPECT_GT(topOf(*next.remark), panelBottom);
    }
    // The push is no more than the panel needs: the next row stands right below it.
    EXPECT_NEAR(topOf(next), panelBottom, 1e-9);
    EXPECT_DOUBLE_EQ(next.position.y, next.startpos + open.pushed);
    // Closed again, everything is home.
    openRow(c.open);
    EXPECT_DOUBLE_EQ(next.position.y, next.startpos);
  }
}

TEST_F(Board, AnOpenRowScrolledAboveTheViewClosesWithoutMovingTheRowsInView) {
  makeBoard(2);
  enter();
  runMs(1000);
  openRow(2);
  const double pushed = row(2)->pushed;
  EXPECT_DOUBLE_EQ(pushed, 107 + 180 - 64.0) << "the full panel's reach below its row";
  // Scrolled down, the open row above the view but its panel still near it.
  double s = row(2)->startpos - 128 + screenHeight + 500;
  p->scroller->movetoy(-s, true);
  runMs(1500);
  ASSERT_EQ(board->list.activeElement, row(2));
  // A row in the middle of the view and where it stands.
  board_row* middle = nullptr;
  for (int i = 3; i <= board->list.rowCount() && !middle; ++i)
    if (row(i) && row(i)->visible && std::abs(row(i)->absolutey()) < 100) middle = row(i);
  ASSERT_NE(middle, nullptr);
  const double y = middle->absolutey();
  // 300 px further the culling closes it at once.
  s += 300;
  p->scroller->movetoy(-s, true);
  runMs(50);
  EXPECT_EQ(board->list.activeElement, nullptr);
  EXPECT_FALSE(row(2)->visible);
  EXPECT_DOUBLE_EQ(p->scroller->instance->position.y, -s + pushed);
  EXPECT_NEAR(middle->absolutey(), y - 300, 1e-9) << "the view moved by the scroll alone";
}

TEST_F(Board, AtTheEndOfTheArrivalsTheLastRowAndItsOpenPanelScrollIntoView) {
  makeBoard(3);
  enter();
  const int n = board->list.rowCount();
  p->scroller->movetoy(-(p->scroller->contentsize.height - screenHeight), true);
  runMs(1500);
  openRow(n - 1);
  ASSERT_EQ(board->list.activeElement, row(n - 1));
  p->scroller->movetoy(-(p->scroller->contentsize.height - screenHeight), true);
  runMs(1500);
  ASSERT_TRUE(row(n)->visible);
  EXPECT_LE(bottomOf(*row(n)), screenHeight / 2) << "the last row ends on the screen";
  // The last row opened shows its whole panel there.
  openRow(n);
  p->scroller->movetoy(-(p->scroller->contentsize.height - screenHeight), true);
  runMs(1500);
  EXPECT_LE(bottomOf(*row(n)->active_bg), screenHeight / 2);
}

TEST_F(Board, AVisitIsCountedOpenAndClosed) {
  makeBoard(2);
  host().analytics().clear();
  p->bypassEnded();  // no entry before
  EXPECT_TRUE(analytics("analytics: event \"Views\" \"Close\" \"Departures\" 0"));
  EXPECT_TRUE(analytics("analytics: timing \"Views\" 5000 \"Visit Time\" \"Departures\""));
  host().analytics().clear();
  enter();
  EXPECT_TRUE(analytics("analytics: screen \"Departures\""));
  EXPECT_TRUE(analytics("analytics: event \"Views\" \"Open\" \"Departures\" 0"));
  runMs(1600);
  p->bypassEnded();
  const auto& c = host().analytics().calls();
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(c.back(), "analytics: timing \"Views\" 1600 \"Visit Time\" \"Departures\"");
  // The rows fade out 500 + 800 ms after leaving; an entry before that keeps them.
  runMs(1000);
  p->bypassStarted();
  EXPECT_EQ(board->bodyNode->alpha, 1);
  EXPECT_GT(board->list.rowCount(), 0);
  p->bypassEnded();
  runMs(1500);
  EXPECT_FALSE(board->bodyNode);
  EXPECT_EQ(board->list.pageCount(), 0);
  p->bypassStarted();
  runMs(100);
  EXPECT_EQ(board->list.rowCount(), 26);
}

TEST_F(Board, TheArrivalsBoardShowsOriginsAndAPlainPanel) {
  makeBoard(3);
  enter();
  runMs(1000);
  host().analytics().clear();
  EXPECT_EQ(board->label, std::string("Arrivals"));
  EXPECT_EQ(board->header->identifier, "image(headers/header_arrival_en.png)");
  EXPECT_GT(board->list.rowCount(), 0);
  // The list's end leaves room for an open row's push below the last row.
  const double length = screenHeight + 48 + 128.0 * board->list.rowCount() + 160 + (196 - 128);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, length);
  openRow(1);
  board_row& one = *row(1);
  EXPECT_FALSE(one.map);
  EXPECT_FALSE(one.boarding);
  EXPECT_FALSE(one.airlineinfo);
  EXPECT_DOUBLE_EQ(one.active_bg->height(), 360);
  // Pushed by what the panel (at 360 / 4 - 10) reaches below the row.
  EXPECT_DOUBLE_EQ(row(2)->position.y, 2 * 128.0 + (80 + 180 - 64));
  // The scroll length stays as built.
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, length);
}

TEST_F(Board, MalformedRecordsBuildEmptyTextsAndFeedTextsStayOutOfTheMarkup) {
  makeBoard(2);
  nlohmann::json& list = shellList();
  list[0] = nlohmann::json::object();
  list[1] = 42;
  list[2] = nlohmann::json::parse(R"({"scheduled_time": 7, "stopovers": "Valmora-Aldric", "shared": {"code": "X"},
      "dateorder": "2026", "remark1": ["Boarding"], "gates": true, "airline_name": 5, "line": null})");
  list[3] = nlohmann::json::parse(R"({"scheduled_time": "10:00", "timeorder": "10:30",
      "stopovers": [{"name_en": "A<b>&B-C<br>D", "name_ee": "x"}], "airline_cust_code": "N<V", "line": "3&4",
      "airline_name": "Air <i>", "shared": [{"code": "X>", "number": "1", "name": "P&Q"}],
      "dateorder": "2026<&>9", "gates": "G<5>", "remark1": "Gate <b>"})");
  enter();
  runMs(1000);

  board_row& empty = *row(1);
  ASSERT_TRUE(empty.built);
  EXPECT_FALSE(empty.time);
  EXPECT_FALSE(empty.city);
  EXPECT_FALSE(empty.remark);
  EXPECT_EQ(textOf(empty.number[0]), "<b></b> ");
  openRow(1);
  EXPECT_EQ(board->list.activeElement, &empty);
  EXPECT_FALSE(empty.date);  // no dateorder
  EXPECT_FALSE(empty.boarding);
  EXPECT_FALSE(empty.map);
  EXPECT_TRUE(empty.addflight);

  ASSERT_TRUE(row(2)->built);  // not even an object
  openRow(2);
  EXPECT_EQ(board->list.activeElement, row(2));
  EXPECT_EQ(textOf(row(2)->serving), "<b>" + shell->translations->flight.serving + ":</b> ");

  board_row& wrong = *row(3);  // every key of another type
  EXPECT_EQ(textOf(wrong.time), "7");
  EXPECT_FALSE(wrong.city);
  EXPECT_FALSE(wrong.remark);
  EXPECT_EQ(wrong.dot.size(), 1U);
  EXPECT_EQ(wrong.numbers->anim.animations(), 0U);
  openRow(3);
  EXPECT_FALSE(wrong.date);  // four characters
  EXPECT_FALSE(wrong.map);
  EXPECT_FALSE(wrong.boarding);  // "7" is no HH:MM

  board_row& marked = *row(4);
  EXPECT_EQ(textOf(marked.city), "A&lt;b&gt;&amp;B");
  EXPECT_EQ(textOf(marked.airport), "C&lt;br&gt;D");
  EXPECT_EQ(textOf(marked.number[0]), "<b>N&lt;V</b> 3&amp;4");
  EXPECT_EQ(textOf(marked.number[1]), "<b>X&gt;</b> 1");
  EXPECT_EQ(textOf(marked.remark), "Gate <b>");  // a plain text node, no markup
  openRow(4);
  EXPECT_EQ(textOf(marked.date), "&gt;9.&lt;&amp;.2026");
  EXPECT_EQ(textOf(marked.serving), "<b>" + shell->translations->flight.serving + ":</b> Air &lt;i&gt;, P&amp;Q");
  EXPECT_EQ(textOf(marked.gate), shell->translations->flight.gate + " &lt;5&gt; ");
  EXPECT_TRUE(marked.map->link.mapIndex.is_null());
  EXPECT_EQ(textOf(marked.boarding), shell->translations->flight.boarding + ": 10:10");
}

TEST_F(Board, TheFirstRowStartsBelowTheHeadersOrangeLine) {
  // The line is the header's lower edge on the screen: the lowest orange pixel near the top
  // of a column beside the rows' text.
  const auto orange = [](const std::array<int, 4>& px) {
    return px[0] > 200 && px[1] > 70 && px[1] < 140 && px[2] < 90;
  };
  for (const int section : {2, 3}) {
    SCOPED_TRACE(section);
    makeBoard(section);
    enter();
    runMs(3500);
    int lineBottom = -1;
    for (int y = 0; y < 160; ++y)
      if (orange(pixel(470, y))) lineBottom = y;
    ASSERT_GT(lineBottom, 0) << "the header's orange line";
    ASSERT_NE(row(1), nullptr);
    board_row& first = *row(1);  // rows count from 1
    ASSERT_TRUE(first.remark && first.time);
    const testkit::LogicalBox remark = testkit::screenBoxOf(*first.remark);
    EXPECT_GT(remark.y, lineBottom + 2) << "the first row's remark starts below the line, clear of the header";
    EXPECT_GT(testkit::screenBoxOf(*first.time).y, lineBottom + 2);
  }
}

// ---- Screenshots at 1080 x 1920 ----

using BoardScreenshot = testkit::PhoneScreenshot<Board>;

TEST_F(BoardScreenshot, DeparturesInBothLanguagesAnOpenRowAndArrivals) {
  makeBoard(2, "eng");
  enter();
  runMs(3500);
  save("board_departures_en.png");
  openRow(2);
  runMs(500);
  save("board_departures_open.png");

  makeBoard(2, "ees");
  enter();
  runMs(3500);
  save("board_departures_ee.png");

  makeBoard(3, "eng");
  enter();
  runMs(3500);
  openRow(1);
  save("board_arrivals_open.png");
}

// Pixels of the surface inside a node's box on the screen that pass `keep` (RGB).
template <typename Keep>
int pixelsIn(const std::vector<uint8_t>& px, int surfaceW, const object& node, Keep keep) {
  const double left = screenWidth / 2 + node.absolutex() - node.width() / 2;
  const double top = screenHeight / 2 + node.absolutey() - node.height() / 2;
  const int x0 = static_cast<int>(left / layoutScale.x + layoutOffset.x);
  const int x1 = static_cast<int>((left + node.width()) / layoutScale.x + layoutOffset.x);
  const int y0 = static_cast<int>(top / layoutScale.y + layoutOffset.y);
  const int y1 = static_cast<int>((top + node.height()) / layoutScale.y + layoutOffset.y);
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(surfaceW) + static_cast<size_t>(x)) * 4;
      if (i + 2 < px.size() && keep(px[i], px[i + 1], px[i + 2])) ++n;
    }
  }
  return n;
}

TEST_F(BoardScreenshot, AnOpenRowLeavesEveryPixelOfTheNextFlightsTimeAndRemarkDrawn) {
  const auto amber = [](int r, int g, int b) { return r > 200 && g > 150 && b < 80; };
  const auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
  for (const int section : {3, 2}) {
    SCOPED_TRACE(section);
    makeBoard(section);
    enter();
    runMs(3500);
    board_row& next = *row(2);
    ASSERT_TRUE(next.remark && next.time);
    const int width = static_cast<int>(std::lround(screenWidth / layoutScale.x));
    std::vector<uint8_t> px = surfacePixels();
    const int remarkShown = pixelsIn(px, width, *next.remark, amber);
    const int timeShown = pixelsIn(px, width, *next.time, white);
    ASSERT_GT(remarkShown, 20);
    ASSERT_GT(timeShown, 20);
    openRow(1);
    runMs(100);
    save(section == 3 ? "board_arrivals_next_row.png" : "board_departures_next_row.png");
    px = surfacePixels();
    // As many as before, but for the anti-aliasing of a shift by a fraction of a pixel.
    EXPECT_GE(pixelsIn(px, width, *next.remark, amber), remarkShown * 85 / 100);
    EXPECT_GE(pixelsIn(px, width, *next.time, white), timeShown * 85 / 100);
  }
}

}  // namespace
}  // namespace zt

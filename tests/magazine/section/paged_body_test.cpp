// The four paged bodies (the departures board, the text rows, the picture tiles and the
// airlines) in a real section page on the fallback feeds: each is made inactive with its
// header on the page's scroller and no rows, and its first entry counts the visit, builds
// its rows and sizes the scroller; then each case checks what its own rows show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "framework/core/registry.h"
#include "framework/core/scene.h"
#include "framework/draw/html_text.h"
#include "framework/draw/text.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/scrollable.h"
#include "magazine/directories/airlines.h"
#include "magazine/directories/custom_lists.h"
#include "magazine/directories/lists.h"
#include "magazine/flights/flight_board.h"
#include "magazine/section/paged_body.h"
#include "tests/magazine/shell/overview_fixture.h"

namespace zt {
namespace {

class PagedBody;

std::string textOf(const std::shared_ptr<object>& node) {
  if (auto* b = dynamic_cast<text_block*>(node.get())) return b->string;
  if (auto* t = dynamic_cast<text*>(node.get())) return t->content;
  return "";
}

struct Case {
  const char* name;  // the test's name
  int section;
  const char* label;  // analytics
  bool underShell;    // the page under the shell root in the scene
  bool scrollFirst;   // the cover scrolled away before the entry, else after it
  double settleMs;    // the entry's wheel and the rows' stagger
  int rows;           // the records the list builds rows for
  // The page height the scroller's length adds to one screen.
  std::function<double()> pageheight;
  std::function<void(PagedBody&)> made;   // before the first entry
  std::function<void(PagedBody&)> shown;  // once the rows stand
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PagedBody : public testkit::OverviewTest, public ::testing::WithParamInterface<Case> {
 public:
  // What the cases' own checks reach.
  using OverviewTest::runMs;
  using OverviewTest::shell;
  // The body as the case's type; a failure (and an exception the test reports) if it is not.
  template <typename T>
  T& bodyAs() const {
    auto* b = dynamic_cast<T*>(body);
    if (!b) throw std::logic_error("the section's body is of another type");
    return *b;
  }
  articlepage* p = nullptr;
  paged_body* body = nullptr;

 protected:
  void TearDown() override {
    // Picture downloads end before the next test's documents folder.
    root.reset();
    scene::destroyInstance();
    awaitWorkers(10);
    OverviewTest::TearDown();
  }

  // The section page of `section` on every fallback feed, zoomed out as the shell builds
  // it; `underShell` puts the page under the shell root in the scene, as its tiles need.
  void makePage(int section, bool underShell) {
    page_kit::for_tests::useTexts(*shell, shell->languageTable("eng"));
    feed_store::for_tests::setContent(shell->departures, jsonfile::open("departures.json").json);
    feed_store::for_tests::setContent(shell->arrivals, jsonfile::open("arrivals.json").json);
    feed_store::for_tests::setContent(shell->maps, jsonfile::open("maps.json").json);
    feed_store::for_tests::setContent(shell->articles, jsonfile::open("articles_en.json").json);
    root = object::create("root");
    object& parent = underShell ? *root->add(shell) : *root;
    if (underShell && shell->splash) shell->splash->removeSelf();
    shell->scaleable = parent.add(scaleable::create(*shell));
    overview = shell->scaleable.get();
    overview->step = nullptr;
    overview->scale = vec3{scaleable::smallscale, scaleable::smallscale, 1};
    pageNode = createComponent("magazine/articlepage",
                               {std::static_pointer_cast<object>(shell), static_cast<double>(section), 0.425});
    ASSERT_NE(pageNode, nullptr);
    parent.add(pageNode);
    p = dynamic_cast<articlepage*>(pageNode.get());
    openScene(root);
    runMs(1300);
    body = dynamic_cast<paged_body*>(p->body());
    ASSERT_NE(body, nullptr);
  }
  // Full size; the cover scrolled away before the entry or after it.
  void enter(bool scrollFirst) {
    overview->scale = vec3{1, 1, 1};
    if (scrollFirst) p->scroller->movetoy(-screenHeight, true);
    p->bypassStarted();
    if (!scrollFirst) p->scroller->movetoy(-screenHeight, true);
  }
  bool analytics(const std::string& line) {
    const auto& c = host().analytics().calls();
    return std::find(c.begin(), c.end(), line) != c.end();
  }

  std::shared_ptr<object> pageNode;
};

const Case kCases[] = {
    {"Departures", 2, "Departures", false, false, 1000, 26, [] { return 48 + 128.0 * 26; },
     [](PagedBody& t) {
       auto& board = t.bodyAs<flight_board>();
       EXPECT_EQ(board.header->identifier, "image(headers/header_departure_en.png)");
       // A language change draws the header again; without it the header stays.
       page_kit::for_tests::useTexts(*t.shell, t.shell->languageTable("ees"));
       board.drawHeader(false);
       EXPECT_EQ(board.header->identifier, "image(headers/header_departure_en.png)");
       board.drawHeader(true);
       EXPECT_EQ(board.header->identifier, "image(headers/header_departure.png)");
       EXPECT_EQ(board.suffix, "");
       page_kit::for_tests::useTexts(*t.shell, t.shell->languageTable("eng"));
     },
     [](PagedBody& t) {
       auto& board = t.bodyAs<flight_board>();
       EXPECT_EQ(board.list.pageCount(), 3);
       board_row& first = *board.row(1);
       EXPECT_EQ(textOf(first.time), "10:35");
       EXPECT_EQ(textOf(first.city), "Valmora");
       EXPECT_EQ(textOf(first.airport), "Aldric");
       EXPECT_EQ(textOf(first.remark), "Departed 10:41");
       EXPECT_EQ(textOf(first.number[0]), "<b>NV</b> 341");
       EXPECT_TRUE(first.dot.empty());
       EXPECT_EQ(first.useTime, "10:41");
       EXPECT_EQ(board.row(2)->useTime, "11:02");  // timeorder over scheduled_time
     }},
    {"TextRows", 8, "List: transport", false, false, 1000, 4,
     [] { return std::max(screenHeight, 48 + 128.0 * 4 + 160); },
     [](PagedBody& t) { EXPECT_EQ(t.bodyAs<lists_page>().suffix, "transport"); },
     [](PagedBody& t) {
       auto& page = t.bodyAs<lists_page>();
       const double pageheight = std::max(screenHeight, 48 + 128.0 * 4 + 160);
       EXPECT_DOUBLE_EQ(t.p->scroller->loaddistance, std::max(screenHeight, 100 * pageheight));
       text_row& first = *page.row(1);
       EXPECT_EQ(first.identifier, "button container");
       EXPECT_EQ(textOf(first.title), "<b>Buses</b>");
       ASSERT_TRUE(first.header);
       EXPECT_EQ(first.header->identifier, "Header");
       EXPECT_EQ(first.bg->owner(), first.header.get());
       EXPECT_EQ(first.activestate->identifier, "outgoing Open");
       EXPECT_FALSE(first.activestate->visible);
       // The row node itself opens nothing; its header does.
       first.click(0, 0);
       t.runMs(600);
       EXPECT_EQ(page.list.activeElement, nullptr);
     }},
    {"PictureTiles", 4, "List: food", true, true, 1200, 4, [] { return std::max(screenHeight, 48 + 256.0 * 4); },
     [](PagedBody& t) { EXPECT_EQ(t.bodyAs<custom_lists>().header->identifier, "image(headers/header_food_en.png)"); },
     [](PagedBody& t) {
       auto& tiles = t.bodyAs<custom_lists>();
       // Every tile of the copy is built, with its name over the mask band.
       for (int i = 1; i <= tiles.list.rowCount(); ++i) {
         tile_row& r = *tiles.row(i);
         ASSERT_TRUE(r.built) << i;
         EXPECT_TRUE(r.mask) << i;
         ASSERT_TRUE(r.city) << i;
         EXPECT_EQ(r.city->string, directory::entryText(tiles.feed[static_cast<size_t>(i) - 1], "name")) << i;
       }
     }},
    {"Airlines", 7, "List: airlines", false, true, 1200, 8, [] { return std::max(screenHeight, 48 + 256.0 * 8 + 160); },
     nullptr,
     [](PagedBody& t) {
       auto& air = t.bodyAs<airlines>();
       for (int i = 1; i <= 8; ++i) {
         airline_row& r = *air.row(i);
         ASSERT_TRUE(r.built) << i;
         EXPECT_DOUBLE_EQ(r.startpos, 256.0 * i);
         EXPECT_NE(r.pictureArea->texture_id, 0U) << "resource picture of row " << i;
         EXPECT_FALSE(r.pictureArea->blend);
         EXPECT_EQ(dynamic_cast<text_block*>(r.title.get())->string, air.feed[static_cast<size_t>(i) - 1]["name"]);
       }
       // The text ID became a number on the page's copy only; the shell's list is as stored.
       EXPECT_EQ(air.feed[2]["ID"], 603);
       EXPECT_EQ(air.feed[2]["index"], 3);
       EXPECT_EQ(t.shell->articles.json["lennufirmad"][2]["ID"], "603");
       EXPECT_FALSE(t.shell->articles.json["lennufirmad"][2].contains("index"));
     }},
};

TEST_P(PagedBody, IsMadeWithItsHeaderAndBuildsItsRowsAtItsFirstEntry) {
  const Case& c = GetParam();
  makePage(c.section, c.underShell);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(body->active);
  ASSERT_TRUE(body->header);
  EXPECT_EQ(body->header->owner(), p->scroller->instance.get());
  if (c.made) c.made(*this);
  EXPECT_EQ(body->list.rowCount(), 0);
  host().analytics().clear();
  enter(c.scrollFirst);
  EXPECT_TRUE(analytics("analytics: screen \"" + std::string(c.label) + "\""));
  EXPECT_TRUE(analytics("analytics: event \"Views\" \"Open\" \"" + std::string(c.label) + "\" 0"));
  runMs(c.settleMs);
  EXPECT_TRUE(body->active);
  EXPECT_FALSE(body->loading);  // the wheel faded and went
  ASSERT_EQ(body->list.rowCount(), c.rows);
  EXPECT_DOUBLE_EQ(p->scroller->contentsize.height, screenHeight + c.pageheight());
  if (c.shown) c.shown(*this);
}

INSTANTIATE_TEST_SUITE_P(FourBodies, PagedBody, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zt

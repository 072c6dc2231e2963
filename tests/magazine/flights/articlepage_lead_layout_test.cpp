// The lead page's tracked-flight summary against the logo's place: on both phone sizes, in
// both languages, for departures and arrivals with and without their gate, belt, countdown
// and remark lines, no summary line lies under the emergency ticker's bar (or the logo when
// no ticker runs) or under the section strip, and the lines keep their order on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/registry.h"
#include "framework/draw/html_text.h"
#include "framework/draw/text.h"
#include "framework/storage/jsonfile.h"
#include "magazine/components.h"
#include "magazine/flights/articlepage_lead.h"
#include "magazine/flights/flight_times.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/flight_tracking.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"
#include "tests/testkit/contrast.h"
#include "tests/testkit/framework_test.h"

namespace zt {
namespace {

using nlohmann::json;

// The sum goes to formatClock unwrapped, and the wrap at midnight is left to it: at 23:50 an
// offset of 145 gives 1430 + 145 = 1575. Negative offsets give times already past.
std::string clockIn(int minutes) {
  return flight_times::formatClock(flight_times::clockOf(flight_times::localNow()).minutes() + minutes);
}

// Names a summary line in the failure trace. A node that is neither kind of text, such as the
// plane, falls back to its identifier.
std::string lineText(const object& node) {
  if (const auto* block = dynamic_cast<const text_block*>(&node)) return block->string;
  if (const auto* line = dynamic_cast<const text*>(&node)) return line->content;
  return node.identifier;
}

class LeadSummaryLayout : public testkit::FrameworkTest {
 protected:
  // The nodes are released before the base fixture takes the framework down.
  void TearDown() override {
    drop();
    FrameworkTest::TearDown();
  }
  // The scene root lets go first, then the page, and last the shell the page was created over.
  void drop() {
    root.reset();
    page.reset();
    shell.reset();
  }
  // The page alone in a scene over a shell root tracking `record`, with or without a ticker.
  void build(const char* lang, const json& record, bool ticker) {
    // One test calls build() 48 times (2 sizes, 2 languages, ticker or logo, 6 flights), so what
    // the previous round left is dropped first.
    drop();
    registerMagazineComponents();
    shell = magazine::create();
    shell->setLanguage(lang, false);
    feed_store::for_tests::setContent(shell->articles, jsonfile::open("articles.json").json);
    if (ticker)
      shell->articles.json["emergency"] = "Notice: gate G17 is closed today 14:00-16:00 for maintenance.";
    else
      shell->articles.json.erase("emergency");
    // Tracked before the page is created, so the summary under test is the one the page makes
    // while it is built.
    flight_tracking::for_tests::track(*shell, record);
    page = std::dynamic_pointer_cast<articlepage_lead>(
        createComponent("magazine/articlepage_lead", {std::static_pointer_cast<object>(shell)}));
    ASSERT_TRUE(page);
    root = object::create("root");
    root->add(page);
    openScene(root);
    frame();
  }

  // The shell is not part of the scene, so this pointer keeps it alive for the page.
  std::shared_ptr<magazine> shell;
  std::shared_ptr<articlepage_lead> page;
  std::shared_ptr<object> root;
};

json departure(std::string timeorder, bool gate) {
  json r{{"id", 1},
         {"direction", "D"},
         {"timeorder", std::move(timeorder)},
         {"stopovers", json::array({{{"name_ee", "Valmora - Aldric Lennujaam"}, {"name_en", "Valmora - Aldric"}}})}};
  // Without a gate the key is left out, not set to null. At the same time of day that is one line
  // less: 4 instead of 5.
  if (gate) r["gates"] = "G05";
  return r;
}

json arrival(std::string timeorder, bool belt) {
  json r{{"id", 2},
         {"direction", "A"},
         {"timeorder", std::move(timeorder)},
         {"stopovers", json::array({{{"name_ee", "Žurholm - Idaväli"}, {"name_en", "Zurholm - Eastfield"}}})}};
  if (belt) r["belts"] = "B3";
  return r;
}

TEST_F(LeadSummaryLayout, NoSummaryLineLiesUnderTheTickerTheLogoOrTheSectionStripAndTheLinesKeepTheirOrder) {
  struct Flight {
    const char* name;
    json record;
    size_t lines;  // home city, plane, other city, then what the flight has
  };
  // Boarding starts 20 minutes before departure: 145 leaves 125 minutes to count down, while 10
  // means it began 10 minutes ago, so that line is missing. An arrival at -5 still has 15 minutes
  // to its baggage.
  const Flight flights[] = {
      {"departure with gate and countdown", departure(clockIn(145), true), 6},
      {"departure with gate, boarding begun", departure(clockIn(10), true), 5},
      {"departure without gate or countdown", departure(clockIn(10), false), 4},
      {"departure with a remark",
       [] {
         // The remark takes the place of the "departs" line, so the count stays 6. Both remarks
         // are set because the loop runs in both languages.
         json r = departure(clockIn(145), true);
         r["remark1"] = "Gate open";
         r["remark2"] = "Värav avatud";
         return r;
       }(),
       6},
      {"arrival with belt and baggage countdown", arrival(clockIn(-5), true), 6},
      {"arrival without belt, baggage later", arrival(clockIn(90), false), 4},
  };
  struct Device {
    int w, h;
  };
  for (const Device d : {Device{480, 854}, Device{1080, 1920}})
    for (const char* lang : {"ees", "eng"})
      for (const bool ticker : {true, false})
        for (const Flight& f : flights) {
          SCOPED_TRACE(std::to_string(d.w) + "x" + std::to_string(d.h) + " " + lang + (ticker ? " ticker " : " logo ") +
                       f.name);
          // The size is set before build(), so the page is laid out for it.
          useDevice(d.w, d.h);
          build(lang, f.record, ticker);
          ASSERT_TRUE(page->flightinfo);
          ASSERT_EQ(page->emergency(), ticker);
          // The ticker is measured by its first child. The references end with this round, as the
          // next build() drops the page.
          const object& place = ticker ? *page->emergencyTicker->children.front() : *page->logo;
          const testkit::LogicalBox bar = testkit::screenBoxOf(place);
          const testkit::LogicalBox box = testkit::screenBoxOf(*page->flightinfo);
          // A place without height would let nearly every line pass the overlap check below.
          ASSERT_GT(bar.height, 50);
          const auto& lines = page->flightinfo->children;
          ASSERT_EQ(lines.size(), f.lines);
          // The section strip covers the page from its top edge down.
          const double stripTop =
              screenHeight / 2 + scaleable::stripY(scaleable::smallscale) - screenHeight * scaleable::smallscale / 2;
          // Starting at 0, the screen's top edge, makes the first line prove that it is on the
          // screen.
          double above = 0;
          for (const auto& line : lines) {
            const testkit::LogicalBox b = testkit::screenBoxOf(*line);
            SCOPED_TRACE(lineText(*line));
            // Touching edges are allowed: with a place at 300..360, a line at 270..300 passes and
            // one at 350..380 fails.
            EXPECT_TRUE(b.y + b.height <= bar.y || b.y >= bar.y + bar.height)
                << "line " << b.y << ".." << b.y + b.height << " under the place " << bar.y << ".."
                << bar.y + bar.height;
            EXPECT_GE(b.y, above - 1e-9) << "on the screen and below the line before it";
            // The nearer of the two limits counts; 1e-9 absorbs floating-point rounding.
            EXPECT_LE(b.y + b.height, std::min(stripTop, box.y + box.height) + 1e-9)
                << "above the section strip, inside the summary's box";
            above = b.y + b.height;
          }
        }
}

}  // namespace
}  // namespace zt

// Pictures of the flight pages at 1080 x 1920 with the wall clock and the zone pinned, over
// the development backend: the lead page by day and by night, with and without a flight
// the backend tracks, and the my flight page of a departure over its section's picture.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/main.h"
#include "magazine/flights/articlepage_lead.h"
#include "magazine/flights/myflight.h"
#include "tests/magazine/flights/flight_pages_fixture.h"
#include "tests/testkit/screenshot.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testkit::kMorningMs;
using testkit::kZone;
constexpr double kTwelveHoursMs = 12 * 3600000.0;

class FlightScreenshots : public testkit::PhoneScreenshot<testkit::FlightPagesTest> {
 protected:
  // The lead page once it is built and its cross-fade has ended.
  articlepage_lead& lead() {
    EXPECT_TRUE(stepUntil([&] { return shell->builtLeadPage() != nullptr; }, 3000));
    stepFor(1800);
    auto* page = dynamic_cast<articlepage_lead*>(shell->builtLeadPage());
    EXPECT_NE(page, nullptr);
    return *page;
  }
};

struct LeadCase {
  const char* picture;
  double epochMs;
  const char* localtime;
  bool tracked;
  int background;
  const char* clock;
};

void PrintTo(const LeadCase& c, std::ostream* os) { *os << c.picture; }

// Each picture in a test of its own: a build of the whole view at this size takes a while.
class LeadScreenshots : public FlightScreenshots, public ::testing::WithParamInterface<LeadCase> {};

TEST_P(LeadScreenshots, ByDayAndByNightWithAndWithoutATrackedFlight) {
  const LeadCase& c = GetParam();
  pin(c.epochMs, kZone, c.localtime);
  // "Gate open" at G13, boarding 20 minutes before 12:20 (00:20 by night).
  buildView(c.tracked ? testkit::boardRecord("departures", 5) : json());
  articlepage_lead& page = lead();
  EXPECT_EQ(page.curBg, c.background);
  ASSERT_TRUE(page.time);
  EXPECT_EQ(page.time->string, c.clock);
  EXPECT_EQ(page.flightinfo != nullptr, c.tracked);
  EXPECT_EQ(page.weather != nullptr, !c.tracked);
  if (c.tracked) {
    std::vector<std::string> texts;
    collectTexts(*page.flightinfo, texts);
    const std::string countdown = shell->translations->flight.boarding_starts + ": <b>55min</b>";
    EXPECT_NE(std::find(texts.begin(), texts.end(), countdown), texts.end()) << "the backend's times";
  }
  save(c.picture);
}

INSTANTIATE_TEST_SUITE_P(
    PinnedClock, LeadScreenshots,
    ::testing::Values(LeadCase{"flight_lead_day.png", kMorningMs, "11:05", false, 5, "11:05"},
                      LeadCase{"flight_lead_day_tracked.png", kMorningMs, "11:05", true, 5, "11:05"},
                      LeadCase{"flight_lead_night.png", kMorningMs + kTwelveHoursMs, "23:05", false, 1, "23:05"},
                      LeadCase{"flight_lead_night_tracked.png", kMorningMs + kTwelveHoursMs, "23:05", true, 1,
                               "23:05"}),
    [](const ::testing::TestParamInfo<LeadCase>& shot) {
      const std::string name = shot.param.picture;
      return name.substr(0, name.find('.'));
    });

TEST_F(FlightScreenshots, TheMyFlightPageOfADeparture) {
  pin(kMorningMs, kZone, "11:05");
  buildView(testkit::boardRecord("departures", 5));
  shell->setLanguage("eng", false);
  articlepage& page = enterSection(1);
  myflight& mine = bodyOf<myflight>(page);
  ASSERT_TRUE(stepUntil([&] { return mine.builds > 0; }, 3000));
  page.scroller->movetoy(-screenHeight, true);
  stepFor(1500);  // the blocks fade in
  EXPECT_TRUE(shows(mine, "Lissadra"));
  EXPECT_TRUE(shows(mine, "Expected boarding: 12:00"));
  EXPECT_TRUE(shows(mine, "Non-Schengen destination!"));
  // The codeshare's two dots stand 13 px apart, each within its own place.
  std::vector<const object*> dots;
  for (const auto& child : mine.mainBlock->children)
    if (child->identifier == "dot") dots.push_back(child.get());
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_DOUBLE_EQ(dots[1]->position.x.get() - dots[0]->position.x.get(), 13);
  for (const object* dot : dots)
    for (const auto& picture : dot->children) EXPECT_LE(dynamic_cast<const quad&>(*picture).width(), 13);
  ASSERT_TRUE(mine.clock);
  EXPECT_EQ(mine.clock->string, "12:05") << "an hour ahead of the airport";
  save("flight_myflight_departure.png");
  // The city's white letters stand just under the header, with no empty band between.
  bool letters = false;
  for (int y = 230; y < 420 && !letters; y += 2)
    for (int x = 60; x < 500 && !letters; x += 2) {
      const auto px = pixel(x, y);
      letters = px[0] > 200 && px[1] > 200 && px[2] > 200;
    }
  EXPECT_TRUE(letters) << "the main block starts under the header";
  // The backdrop is blended: beside the blocks the section's picture shows through,
  // darkened, where an unblended black one would leave the margin black.
  int brightest = 0;
  for (double y = 130; y < 400; y += 5) {
    const auto rgb = rgbAt(8, y);
    brightest = std::max(brightest, rgb[0] + rgb[1] + rgb[2]);
  }
  EXPECT_GT(brightest, 30) << "the section picture shows behind the backdrop";
}

}  // namespace
}  // namespace zt

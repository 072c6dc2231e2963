// The my flight page: its time rules around midnight and in half-hour zones, currency,
// desks, weather pictures and the share address; then the page on a real section page with
// a departure and an arrival of the resource feeds: the blocks, the map pin, the blended
// backdrop and the numbers' fade, share in both languages, the poll that rebuilds once per
// change, removal, and a screenshot. The toggle and its hints: myflight_notifications_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/globals.h"
#include "framework/core/registry.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/rectangle.h"
#include "framework/net/http_post.h"
#include "framework/widgets/scrollable.h"
#include "magazine/components.h"
#include "magazine/flights/myflight.h"
#include "magazine/section/articlepage.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/scaleable.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "tests/magazine/flights/long_text_feed.h"
#include "tests/magazine/flights/myflight_page_fixture.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace myflight_rules;

using testkit::resource;

// These cases call the rule functions directly on small records, without a shell or a page, so a
// failure here points at the arithmetic and not at the layout.
TEST(MyFlightRules, TimesWrapAroundMidnightAndHalfHourZones) {
  // Boarding is 20 minutes before the order time, wrapped into the day: 00:10 is minute 10, minus
  // 20 gives -10, which becomes minute 1430, or 23:50.
  EXPECT_EQ(boardingTime({{"timeorder", "00:10"}}), "23:50");
  EXPECT_EQ(boardingTime({{"timeorder", "14:25"}}), "14:05");
  // A time without its colon, or a number where a text belongs, yields no boarding time.
  EXPECT_EQ(boardingTime({{"timeorder", "1425"}}), std::nullopt);
  EXPECT_EQ(boardingTime({{"timeorder", 5}}), std::nullopt);

  // The countdown reaches zero 20 minutes after the order time and then has no value: for 10:00 it
  // is 15 at 10:05, 0 at 10:20 and absent from 10:21 on. Before the landing it adds the wait, so
  // 23:30 seen at 23:00 gives 30 + 20 = 50.
  struct Bag {
    const char* timeorder;
    const char* dateorder;  // or none
    int nowDay;             // of December 2026
    const char* now;
    std::optional<int> minutes;
  };
  // Rows without a date must work from the time of day alone. With a date the day counts too:
  // 23:50 on the 29th, seen at 00:05 on the 30th, is 15 minutes ago and leaves 5.
  for (const Bag& b : std::vector<Bag>{{"23:50", nullptr, 29, "23:55", 15},
                                       {"10:00", nullptr, 29, "10:05", 15},
                                       {"10:00", nullptr, 29, "11:20", std::nullopt},
                                       {"10:00", nullptr, 29, "10:21", std::nullopt},
                                       {"10:00", nullptr, 29, "10:20", 0},
                                       {"23:30", nullptr, 29, "23:00", 50},
                                       {"23:50", "20261229", 30, "00:05", 5},
                                       // the same time of day a day later: passed, by its date
                                       {"10:00", "20261228", 29, "10:05", std::nullopt}}) {
    json f{{"timeorder", b.timeorder}};
    // A null date leaves the key out of the record altogether, which is a different case from an
    // empty or wrong date.
    if (b.dateorder) f["dateorder"] = b.dateorder;
    std::tm now{};
    now.tm_year = 2026 - 1900;
    now.tm_mon = 11;
    now.tm_mday = b.nowDay;
    // parseHm gives minutes since midnight, so 10:05 is 605 and splits into hour 10 and minute 5.
    // The result is dereferenced unchecked, so each row needs a well-formed time.
    now.tm_hour = *parseHm(b.now) / 60;
    now.tm_min = *parseHm(b.now) % 60;
    // A negative value tells the C library that it is not known whether daylight saving applies;
    // zero would claim that it does not.
    now.tm_isdst = -1;
    EXPECT_EQ(baggageMinutes(f, now), b.minutes)
        << b.timeorder << " " << (b.dateorder ? b.dateorder : "") << " " << b.now;
  }

  // Leading zeros go, and a flight under an hour shows no hours part and the longer "min" form
  // after a space.
  EXPECT_EQ(flightTime({{"flighttime", "02:05"}}), "2h 5min");
  EXPECT_EQ(flightTime({{"flighttime", "00:45"}}), "45 min");
  EXPECT_EQ(flightTime(json::object()), std::nullopt);

  // Local arrival is the scheduled time plus the flight length plus the offset in seconds, wrapped
  // to one day: 22:30 + 3:40 is 02:10 the next day, and 3600 more seconds make 03:10. With -36000
  // it wraps back to 16:10.
  struct Arrival {
    const char* scheduled;
    const char* length;
    // Held as json so that a row can give a number, a text of digits, a text that is no number, or
    // null, which leaves the key out below.
    json offset;
    std::optional<std::string> local;
  };
  for (const Arrival& a : std::vector<Arrival>{{"22:30", "03:40", 3600, "03:10"},
                                               {"22:30", "03:40", -36000, "16:10"},
                                               {"23:30", "10:00", 19800, "15:00"},
                                               {"12:00", "01:00", "3600", "14:00"},
                                               {"12:00", "01:00", "Unknown", std::nullopt},
                                               {"12:00", "01:00", json(), std::nullopt}}) {
    json f = {{"scheduled_time", a.scheduled}, {"flighttime", a.length}};
    if (!a.offset.is_null()) f["timeoffset"] = a.offset;
    EXPECT_EQ(localArrival(f), a.local) << a.scheduled << " " << a.offset.dump();
  }

  // The first argument is in minutes, the second in seconds. Here 180 minutes and -18000 seconds,
  // or -300 minutes, make -120, which wraps to 22:00.
  EXPECT_EQ(clockText(3 * 60, -7 * 3600 + 7200), "22:00");
  EXPECT_EQ(clockText(23 * 60, 7200 + 7200), "03:00");
  EXPECT_EQ(clockText(10 * 60, 19800), "15:30");
  // Minute 1439 plus one is 1440, which must read 00:00 and not 24:00.
  EXPECT_EQ(clockText(23 * 60 + 59, 60), "00:00");

  // The second entry has a number for its start and no end; it must be passed over without
  // spoiling the valid window beside it.
  const json home = {{"security", {{{"start", "09:00"}, {"end", "10:00"}}, {{"start", 9}}}}};
  EXPECT_TRUE(securityHigh(home, "09:05"));
  // Both ends of the window are outside it: 09:00 and 10:00 are not high, 09:05 is.
  EXPECT_FALSE(securityHigh(home, "09:00"));
  EXPECT_FALSE(securityHigh(home, "10:00"));
  EXPECT_FALSE(securityHigh(json(), "09:05"));
  // An end earlier than the start means the window runs over midnight. The end has a one-digit
  // hour, and 01:15 must count as that same minute, so comparing the texts letter by letter would
  // not do.
  const json night = {{"security", {{{"start", "22:30"}, {"end", "1:15"}}}}};
  EXPECT_TRUE(securityHigh(night, "00:40"));
  EXPECT_FALSE(securityHigh(night, "01:15"));
}

TEST(MyFlightRules, CurrencyDesksWeatherCityAndShare) {
  // Rates carry five significant digits, padded with zeros: 26.5 becomes 26.500 and 1500.56 rounds
  // to 1500.6. A text holding a number is taken as well; other values give no rate.
  EXPECT_EQ(rateText(7.4529), "7.4529");
  EXPECT_EQ(rateText(26.5), "26.500");
  EXPECT_EQ(rateText(1500.56), "1500.6");
  EXPECT_EQ(rateText(150), "150.00");
  EXPECT_EQ(rateText("8.1"), "8.1000");
  EXPECT_EQ(rateText("n/a"), std::nullopt);
  EXPECT_EQ(rateText(json::array()), std::nullopt);

  // The desk letters are dropped, and a single desk gives one number instead of a range.
  EXPECT_EQ(deskRange("C3-C7"), "3 - 7");
  EXPECT_EQ(deskRange("C12"), "12");

  // Code 113 has a day and a night picture; hour 5 is still night and hour 6 is day. Code 200 uses
  // one picture even at hour 23.
  EXPECT_EQ(weatherPicture(113, 23), "weather_icons/orange/113_night.png");
  EXPECT_EQ(weatherPicture(113, 5), "weather_icons/orange/113_night.png");
  EXPECT_EQ(weatherPicture("113", 6), "weather_icons/orange/113_day.png");
  EXPECT_EQ(weatherPicture(200, 23), "weather_icons/orange/200.png");
  // The code becomes part of a file name, so a text that is no number, a negative number and null
  // each give no picture.
  EXPECT_EQ(weatherPicture("../../x", 12), std::nullopt);
  EXPECT_EQ(weatherPicture(-3, 12), std::nullopt);
  EXPECT_EQ(weatherPicture(json(), 12), std::nullopt);

  // The English name is split at its hyphen into city and airport. The other name has no hyphen,
  // so the whole of it is the city and the airport stays empty.
  const json f = {{"stopovers", {{{"name_en", "Saint Petersburg-Pulkovo"}, {"name_ee", "Peterburi"}}}}};
  EXPECT_EQ(cityAndAirport(f, true), (std::pair<std::string, std::string>{"Saint Petersburg", "Pulkovo"}));
  EXPECT_EQ(cityAndAirport(f, false), (std::pair<std::string, std::string>{"Peterburi", ""}));
  EXPECT_EQ(cityAndAirport(json::object(), true).first, "");

  host::AppSettings s;
  s.shareDialogHost = "m.social.example";
  s.shareAppId = "1234567890123456";
  const std::optional<std::string> en = shareAddress(s, true, "Saint Petersburg");
  ASSERT_TRUE(en);
  // rfind with position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(en->rfind("https://m.social.example/dialog/feed?app_id=1234567890123456&redirect_uri=", 0), 0u);
  EXPECT_NE(en->find("&display=touch&picture="), std::string::npos);
  EXPECT_NE(en->find("&caption=Rirared%20Airport%27s%20Facebook&name=I%27m%20flying"), std::string::npos);
  // The compared ending is 17 characters long. In this last part the space inside the city's name
  // becomes a plus, while the caption uses %20.
  EXPECT_EQ(en->substr(en->size() - 17), "Saint+Petersburg!");
  // The & and = inside a city name must be escaped, or the rest of the name would be read as
  // another parameter of the address.
  EXPECT_NE(shareAddress(s, false, "Tartu&x=1")->find("sihtpunkti%20Tartu%26x%3D1!"), std::string::npos);
  // A host holding a path or a query, like an empty one, yields no address at all.
  s.shareDialogHost = "evil.example/x?";
  EXPECT_EQ(shareAddress(s, true, "Tartu"), std::nullopt);
  s.shareDialogHost = "";
  EXPECT_EQ(shareAddress(s, true, "Tartu"), std::nullopt);
}

using MyFlightPage = testkit::MyFlightPageTest;

TEST_F(MyFlightPage, ADepartureShowsItsBlocks) {
  makePage(departure(), true);
  EXPECT_EQ(page->identifier, "myflight");
  EXPECT_DOUBLE_EQ(page->bodyHeight(), 1315);
  EXPECT_EQ(page->builds, 0);  // nothing is built before entry
  enter();
  EXPECT_EQ(page->builds, 1);
  // The last entry is there to be absent: Transport belongs to the arrival's page, and the
  // comparison below expects true for the others and false for it.
  for (const char* t : {"Valmora", "Aldric", "10:35", "NV 341", "Expected boarding: 10:21", "GATE 5", "OPEN", "3 - 7",
                        "1h 35min", "1130 km", "4°", "Vester krona", "1 EUR - 11.743 VSK", "Transport"}) {
    EXPECT_EQ(shows(t), std::string(t) != "Transport") << t;
  }
  EXPECT_TRUE(shows("Parking"));
  EXPECT_EQ(page->remarkBlock, nullptr);  // gate 5, no remark
  ASSERT_NE(page->weatherBlock, nullptr);
  ASSERT_NE(page->clock, nullptr);
  ASSERT_NE(page->mapControl, nullptr);
}

// The same flight is shown twice, with its usual texts and with very long ones, and the two pages
// are compared. The limits thus follow the normal page and not fixed pixel counts.
TEST_F(MyFlightPage, FeedTextsThousandsOfLettersLongShowCutOnOneLineInBoundedMemory) {
  struct Shown {
    double bitmapBytes = 0, mainHeight = 0;
    std::vector<std::string> texts;
  };
  auto show = [&](const json& flight) {
    // The counter runs on across pages, so the bytes of one page are the difference between its
    // value before and after.
    const double before = textBitmapBytesMade();
    makePage(flight, true);
    enter();
    runMs(500);
    Shown s;
    s.bitmapBytes = textBitmapBytesMade() - before;
    // Looks at the direct children of the main block that are texts; texts nested deeper are not
    // measured.
    for (const auto& c : page->mainBlock->children)
      if (auto* t = dynamic_cast<const text_block*>(c.get())) {
        s.texts.push_back(t->string);
        s.mainHeight += t->height();
      }
    std::sort(s.texts.begin(), s.texts.end());
    return s;
  };
  const Shown normal = show(departure());
  // The helper works on a whole feed, so the one departure is wrapped in a list under its key and
  // taken out again below.
  const json feed = testkit::longTextFeed(json{{"departures", json::array({departure()})}}, "departures");
  const Shown longer = show(feed["departures"][0]);
  EXPECT_LE(longer.bitmapBytes, 1.5 * normal.bitmapBytes);
  // A field that wrapped to a second line would raise the summed height, so equal sums show that
  // the long texts stay on one line.
  EXPECT_EQ(longer.mainHeight, normal.mainHeight) << "each field one line, as the short ones";
  int cut = 0;
  for (const std::string& t : longer.texts) {
    // size() counts bytes, so letters outside ASCII weigh more than one towards the 300.
    EXPECT_LT(t.size(), 300u) << t;
    if (t.find("...") != std::string::npos) ++cut;
  }
  EXPECT_EQ(cut, 3) << "the city, the airport and the airline: " << ::testing::PrintToString(longer.texts);
}

TEST_F(MyFlightPage, CodeshareNumbersTakeTurns) {
  json f = departure();
  // Two partners besides the flight's own number make three numbers that take turns in one place.
  // The space inside the first code is part of the test data.
  f["shared"] = {{{"name", "Skylark"}, {"code", "S K"}, {"number", "77"}},
                 {{"name", "Aero"}, {"code", "AE"}, {"number", "9"}}};
  makePage(f, true);
  enter();
  EXPECT_TRUE(shows("Operated by: Nordvia, Skylark, Aero"));
  ASSERT_EQ(page->numbers.size(), 3u);
  // Reads the page afresh at each call, so the same lambda serves before and after the turns.
  auto shown = [this] {
    std::vector<bool> v;
    for (const auto& n : page->numbers) v.push_back(n->visible);
    return v;
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  // The extra 500 ms go past the change itself, so that the next number has also finished fading
  // in.
  runMs(myflight::kRotationMs + 500);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  EXPECT_DOUBLE_EQ(page->numbers[1]->alpha, 1);
  // Three turns have now passed in all; with three numbers that leads back to the first.
  runMs(2 * myflight::kRotationMs);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(MyFlightPage, RemarkBlockFollowsTheRemarkAndTheGate) {
  struct Case {
    const char* gate;
    const char* remark;
    bool block;
    bool nonSchengen;
  };
  // Gates 13 and 17 bring the block without a remark, 11 and 14 do not. For gate 11 the
  // non-Schengen line appears together with the block once a remark brings it. A gate without a
  // number must simply give no block.
  for (const Case& c : std::vector<Case>{{"G13", nullptr, true, true},
                                         {"G11", nullptr, false, false},
                                         {"G11", "Gate closing", true, true},
                                         {"G17", nullptr, true, false},
                                         {"G14", nullptr, false, false},
                                         {"Gx", nullptr, false, false}}) {
    json f = departure();
    f["gates"] = c.gate;
    if (c.remark) f["remark1"] = c.remark;
    makePage(f, true);
    enter();
    EXPECT_EQ(page->remarkBlock != nullptr, c.block) << c.gate;
    EXPECT_EQ(shows("Non-Schengen destination!"), c.nonSchengen) << c.gate;
  }
}

TEST_F(MyFlightPage, BoardingLineHidesForBoardingDepartedAndCancelled) {
  for (const char* remark : {"Boarding", "Departed 11:21", "Cancelled"}) {
    json f = departure();
    f["remark1"] = remark;
    makePage(f, true);
    enter();
    EXPECT_FALSE(shows("Expected boarding: 10:55")) << remark;
    // The gate itself stays on the page under each of the three remarks.
    EXPECT_TRUE(shows("GATE 5")) << remark;
  }
}

TEST_F(MyFlightPage, AnArrivalShowsItsBeltTransportAndHomeWeather) {
  makePage(arrival(), true);
  enter();
  EXPECT_TRUE(shows("Zurholm"));
  EXPECT_TRUE(shows("BQ 440"));
  EXPECT_TRUE(shows("BAGGAGE BELT 3"));
  EXPECT_TRUE(shows("Transport"));
  // This temperature comes from the shell's home weather, not from the flight's record: for an
  // arrival the destination is the home airport.
  EXPECT_TRUE(shows("-2°"));
  EXPECT_FALSE(shows("Parking"));
  ASSERT_NE(page->weatherBlock, nullptr);
  EXPECT_EQ(page->clock, nullptr);  // no known offset
}

TEST_F(MyFlightPage, RecordsWithMissingOrWrongKeysOmitRows) {
  // Each key is spoiled in a different way: a word for a number, the text "null", a number for a
  // list, a missing key. The page must still be built once and leave out what it cannot show.
  json f = departure();
  f["currency"]["rate"] = "soon";
  f["weather"]["temp"] = "null";
  f["stopovers"] = 3;
  f["timeoffset"] = "Unknown";
  f["distance"] = "Unknown";
  f.erase("flighttime");
  makePage(f);
  enter();
  EXPECT_EQ(page->builds, 1);
  EXPECT_EQ(page->weatherBlock, nullptr);
  EXPECT_FALSE(shows("1130 km"));

  // Keys of the wrong type: a currency that is no record, a null distance, a weather
  // temperature that is a record.
  f = departure();
  f["currency"] = "VSK";
  f["distance"] = nullptr;
  f["weather"]["temp"] = json::object();
  makePage(f);
  enter();
  // An unusable temperature does not take the whole weather block away here.
  ASSERT_NE(page->weatherBlock, nullptr);
  EXPECT_FALSE(std::any_of(page->shownTexts.begin(), page->shownTexts.end(), [](const std::string& t) {
    // An empty record written out as text would begin with {}, so this catches a temperature
    // printed raw.
    return t.find("1 EUR") != std::string::npos || t.find(" km") != std::string::npos || t.find("{}") == 0;
  }));

  // An arrival under a home weather without its temperature: the block without the row.
  shell->home.json["weather"] = {{"code", 113}};
  makePage(arrival());
  enter();
  ASSERT_NE(page->weatherBlock, nullptr);
  EXPECT_TRUE(shows(shell->translations->flight.destination_weather + ": Rirared"));
  EXPECT_FALSE(shows("-2°"));
}

TEST_F(MyFlightPage, AReplacedHeaderLeavesTheScrollersAttachedList) {
  makePage(departure());
  auto& attached = p->scroller->attachable;
  const size_t count = attached.size();
  ASSERT_GE(count, 1u);
  // Holding a shared pointer keeps the old picture alive after the page lets go of it, so its
  // address can be compared and its owner read further down.
  const std::shared_ptr<quad> first = attached.back().picture;
  // Switching the text table first gives the header a real change of language to redraw for.
  page_kit::for_tests::useTexts(*shell, shell->languageTable("eng"));
  page->drawHeader(true);
  page->drawHeader(true);
  EXPECT_EQ(attached.size(), count) << "one header, not three";
  EXPECT_TRUE(std::none_of(attached.begin(), attached.end(), [&](const auto& a) { return a.picture == first; }));
  // The old picture leaves the tree when frames run, not inside drawHeader, so its owner is
  // checked after this.
  runMs(20);
  EXPECT_EQ(first->owner(), nullptr) << "the old picture left the tree";
  page->drawHeader(false);
  EXPECT_EQ(attached.size(), count) << "without a change the header stays";
}

TEST_F(MyFlightPage, ShareOpensTheDialogInBothLanguages) {
  for (bool english : {true, false}) {
    makePage(departure(), english);
    enter();
    // Emptied for each language, so that exactly one call can be demanded after sharing.
    host().browser().clear();
    page->share();
    ASSERT_EQ(host().browser().calls().size(), 1u);
    const std::string& call = host().browser().calls()[0];
    EXPECT_NE(call.find("https://"), std::string::npos);
    EXPECT_NE(call.find(english ? "Rirared%20Airport%27s" : "Razizera%20Lennujaama"), std::string::npos) << call;
    EXPECT_NE(call.find("Valmora!"), std::string::npos) << call;
  }
}

TEST_F(MyFlightPage, ThePollRebuildsOncePerChangeWithOneVibration) {
  makePage(departure());
  enter();
  EXPECT_EQ(page->builds, 1);
  host().vibration().clear();
  // The tracked record is replaced by an equal one. The page has to compare contents; reacting to
  // a new object would rebuild and vibrate for nothing.
  flight_tracking::for_tests::track(*shell, json(departure()));  // same content, a new record
  runMs(2 * myflight::kPollMs + 200);
  EXPECT_EQ(page->builds, 1);
  EXPECT_EQ(vibrations(), 0u);
  // Changes the shell's record in place without telling the page, which must find the difference
  // at its next poll.
  shell->flight["gates"] = "G7";
  runMs(myflight::kPollMs + 200);
  EXPECT_EQ(page->builds, 2);
  EXPECT_EQ(vibrations(), 1u);
  EXPECT_TRUE(shows(string::uppercase(shell->translations->flight.gate) + " 7"));
  // One more poll with no further change shows that the page has taken the new gate as its state
  // to compare with.
  runMs(myflight::kPollMs + 200);
  EXPECT_EQ(page->builds, 2);

  // Four quick departures and returns would leave extra timers behind if an entry did not reuse or
  // end the earlier one.
  for (int i = 0; i < 4; ++i) {
    page->bypassEnded();
    runMs(100);
    enter();
  }
  EXPECT_EQ(page->anim.animations(), 1u);  // one poll timer
}

TEST_F(MyFlightPage, TheFlightNumberFadesIn100MsAfterTheMainBlock) {
  makePage(departure(), true);
  page->bypassStarted();
  // At 60 ms the main block is already fading in while the number is still invisible; at 160 ms
  // the number has begun; at 860 ms both are full.
  runMs(60);
  ASSERT_FALSE(page->numbers.empty());
  EXPECT_GT(page->mainBlock->alpha, 0);
  EXPECT_DOUBLE_EQ(page->numbers.front()->alpha, 0);
  runMs(100);
  EXPECT_GT(page->numbers.front()->alpha, 0);
  runMs(700);
  EXPECT_DOUBLE_EQ(page->mainBlock->alpha, 1);
  EXPECT_DOUBLE_EQ(page->numbers.front()->alpha, 1);
}

TEST_F(MyFlightPage, TheBackdropsAreBlended) {
  makePage(departure(), true);
  enter();
  const object& container = *page->children.front();
  ASSERT_EQ(container.identifier, "page container");
  const auto* backdrop = dynamic_cast<const rectangle*>(container.children.front().get());
  ASSERT_NE(backdrop, nullptr);
  // The alpha lets the picture behind show through only when blending is on, so both values are
  // checked.
  EXPECT_TRUE(backdrop->blend);
  EXPECT_DOUBLE_EQ(backdrop->alpha, 0.6);
  page->toggleNotifications();
  // The hint box is looked for only after the question raised by the toggle has been accepted.
  accept();
  ASSERT_NE(page->hintBox, nullptr);
  const auto* back = dynamic_cast<const rectangle*>(page->hintBox->children.front().get());
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->blend);
  EXPECT_DOUBLE_EQ(back->alpha, 0.5);
}

// The gate's whole row opens the map; of a belt's row only the pin does. The pin stands
// before the label in both.
TEST_F(MyFlightPage, TheMapPinComesBeforeTheLabelAndOfABeltOnlyThePinTaps) {
  struct Case {
    json flight;
    const char* label;
    bool labelTaps;
    const char* mapIndex;
  };
  const Case cases[] = {{arrival(), "BAGGAGE BELT", false, "B3"}, {departure(), "GATE", true, "G5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    makePage(c.flight, true);
    // The section page takes presses while it is the open one, at full size.
    shell->scaleable->step = nullptr;
    // With its step removed the overview no longer moves the scale, so it stays at this value for
    // the whole case.
    shell->scaleable->scale = vec3{1, 1, 1};
    p->bypassStarted();
    enter();
    runMs(1500);
    ASSERT_NE(page->mapControl, nullptr);
    // The pin, at half scale, and the label right of it.
    const object* pin = nullptr;
    const text_block* label = nullptr;
    // A std::function, because the search calls itself for each child and a plain lambda has no
    // name to call. It looks through the whole secondary block, since the label may lie inside the
    // control or beside it.
    std::function<void(const object&)> find = [&](const object& node) {
      if (node.identifier == "button(content/map_icon.png)") pin = &node;
      if (auto* t = dynamic_cast<const text_block*>(&node); t && t->string.find(c.label) == 0) label = t;
      for (const auto& child : node.children) find(*child);
    };
    find(*page->secondaryBlock);
    ASSERT_NE(pin, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_DOUBLE_EQ(pin->scale.value().x, 0.5);
    // Positions are centres, so half a width is added for the pin's right edge and taken off for
    // the label's left edge.
    EXPECT_LE(pin->absolutex() + pin->width() / 2, label->absolutex() - label->width() / 2);
    // The pin is always inside the control; the label only where it taps too.
    EXPECT_EQ(pin->owner(), page->mapControl.get());
    EXPECT_EQ(label->owner() == page->mapControl.get(), c.labelTaps);

    // The row in the middle of the screen.
    p->scroller->movetoy(p->scroller->instance->position.value().y - label->absolutey(), true);
    runMs(100);
    host().vibration().clear();
    tapAt(*label);
    // The shell's gate stays null until a tap has opened the map, so it tells whether the label
    // answered.
    EXPECT_EQ(shell->gate != nullptr, c.labelTaps);
    EXPECT_EQ(vibrations(), c.labelTaps ? 1u : 0u);
    if (!c.labelTaps) {
      // The belt's label did nothing, so the same row is tapped again on its pin, which must open
      // the map with a single vibration.
      tapAt(*pin);
      EXPECT_NE(shell->gate, nullptr);
      EXPECT_EQ(vibrations(), 1u);
    }
    ASSERT_NE(shell->terminalMap(), nullptr);
    // The map is closed and given time to go before the next case builds its page.
    shell->closeOverlays();
    runMs(600);
  }
}

TEST_F(MyFlightPage, LeavingDropsTheCopyAndTimesTheVisit) {
  makePage(departure());
  host().analytics().clear();
  // Without an entry there is no start time to measure from, and the logged visit then carries
  // 5000.
  page->bypassEnded();  // no entry recorded
  // Kept as a reference, because the checks after the second departure read the calls logged since
  // then.
  const auto& calls = host().analytics().calls();
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.find("5000") != std::string::npos; }));
  enter();
  runMs(200);
  page->bypassEnded();
  for (const char* line :
       {"screen \"My flight\"", "event \"Views\" \"Open\" \"My flight\"", "event \"Views\" \"Close\" \"My flight\""})
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.find(line) != std::string::npos;
    })) << line;
  // The visit's length from the host clock: the 250 ms stepped, up to a frame or two more.
  ASSERT_FALSE(calls.empty());
  double visit = 0;
  // The timing must be the last call logged; the result 1 means that the visit's length was read
  // from it.
  ASSERT_EQ(std::sscanf(calls.back().c_str(), "analytics: timing \"Views\" %lf \"Visit Time\" \"My flight\"", &visit),
            1)
      << calls.back();
  EXPECT_GE(visit, 250);
  EXPECT_LT(visit, 350);
  // The page's own copy of the flight goes at once on leaving, while its body is still there for a
  // while and is gone after 1400 ms more.
  EXPECT_TRUE(page->copy().is_null());
  runMs(1400);
  EXPECT_EQ(page->body, nullptr);
}

TEST_F(MyFlightPage, TheClockTextIsReplacedOnceWhenTheMinuteTurns) {
  makePage(departure());
  p->bypassStarted();
  enter();
  ASSERT_NE(page->clock, nullptr);
  const double ms = host::platform().clock->epochMs();
  // With the clock 12345 ms into a minute this gives 47655 ms to the next one.
  const double toNextMinute = 60000 - std::fmod(ms, 60000);
  // Stops 200 ms short of the turn; when less than that is left, the test is already close enough.
  if (toNextMinute > 200) runMs(toNextMinute - 200);
  // Used for comparing addresses only and not followed later, since the old text may be gone by
  // then.
  const text_block* before = page->clock.get();
  const std::string shown = page->clock->string;
  // Starting at most 200 ms before the turn, 400 ms carry the clock past it.
  runMs(400);
  ASSERT_NE(page->clock, nullptr);
  EXPECT_NE(page->clock.get(), before);
  EXPECT_NE(page->clock->string, shown);
  const text_block* after = page->clock.get();
  // Another second within the same minute must keep the same text object, so the text is not made
  // anew at each frame.
  runMs(1000);
  EXPECT_EQ(page->clock.get(), after);
}

// The section page rests with the page's top at the screen's top, under its 100 units tall
// header: the first line must start below it and the last control end within the height
// the page reports. The controls keep their names in both languages.
TEST_F(MyFlightPage, BlocksLieBetweenTheHeaderAndThePageEndInBothLanguages) {
  for (const auto& [flight, english] : {std::pair{departure(), true}, std::pair{departure(), false},
                                        std::pair{arrival(), true}, std::pair{arrival(), false}}) {
    SCOPED_TRACE(std::string(english ? "eng " : "ees ") + flight.value("direction", ""));
    makePage(flight, english);
    enter();
    ASSERT_NE(page->mainBlock, nullptr);
    ASSERT_FALSE(page->mainBlock->children.empty());
    // Positions count from the page's centre, so its top is minus half its height: -657.5 for a
    // height of 1315.
    const double top = -page->bodyHeight() / 2;
    const auto& city = page->mainBlock->children.front();
    EXPECT_GE(city->position.value().y - city->height() / 2 - top, 100) << "the city is under the header";
    ASSERT_NE(page->iconsBlock, nullptr);
    std::vector<std::string> names;
    double bottom = top;
    for (const auto& c : page->iconsBlock->children) {
      names.push_back(c->identifier);
      // A control's position is relative to the icons block, so the block's own position is added
      // before half the control's height.
      bottom = std::max(bottom, page->iconsBlock->position.value().y + c->position.value().y + c->height() / 2);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Notifications", "Parking", "Facebook share", "Remove"}));
    EXPECT_LE(bottom, page->bodyHeight() / 2) << "the last controls lie past the page's end";
  }
}

TEST_F(MyFlightPage, RemoveHandsOverToTheShell) {
  makePage(departure());
  enter();
  clearLog();
  // Makes sure a flight is tracked beforehand; otherwise the null check at the end would prove
  // nothing.
  ASSERT_FALSE(shell->flight.is_null());
  page->remove();
  EXPECT_TRUE(shell->flight.is_null()) << "the shell stopped tracking";
}

TEST_F(MyFlightPage, Screenshot) {
  makePage(departure(), true);
  ASSERT_NE(shell->scaleable, nullptr);
  shell->scaleable->step = nullptr;  // the overview stays open at full size
  shell->scaleable->scale = vec3{1, 1, 1};
  p->bypassStarted();
  page->bypassStarted();
  runMs(1000);
  // One screen height scrolls the front out of view, and the further fifth goes on into the body.
  // The following second lets the scroll settle.
  p->scroller->movetoy(-screenHeight * 1.2);
  runMs(1000);
  // Passes when the picture could be written; its contents are not compared here.
  EXPECT_TRUE(host().screenshot(testkit::testOutputPath("myflight_departure.png")));
}

}  // namespace
}  // namespace zt

// The flight pages in the built magazine view against the development backend: a board's
// add-flight button subscribes once and brings the my flight page in, a cancelled
// departure's button opens its airline; a flight the backend tracks shows on the lead
// page and on the my flight page, whose toggle, share, poll and removal reach the backend,
// the browser layer and the shell as they should; the bell follows the backend's answers,
// the open page rebuilds once per change without a blank frame, and no log line carries
// the token.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/strings.h"
#include "magazine/flights/articlepage_lead.h"
#include "magazine/flights/flight_board.h"
#include "magazine/flights/myflight.h"
#include "tests/magazine/flights/flight_pages_fixture.h"

namespace zt {
namespace {

using nlohmann::json;
using FlightPages = testkit::FlightPagesTest;
using testkit::boardRecord;

// ---- The boards' buttons ----

TEST_F(FlightPages, ABoardsAddButtonSubscribesOnceAndBringsTheMyFlightPageIn) {
  buildView();
  lazyrequire2& myFlightHolder = *shell->slots[0].page;
  ASSERT_FALSE(myFlightHolder.visible) << "no flight tracked yet";
  const double width = shell->carousel->contentsize.width;

  articlepage& page = enterSection(2);
  flight_board& board = bodyOf<flight_board>(page);
  ASSERT_TRUE(stepUntil([&] { return board.list.rowCount() > 8 && board.list.row(8)->click != nullptr; }, 3000));
  auto& row = static_cast<board_row&>(*board.list.row(8));  // no remark: the add-flight button
  row.click(0, 0);
  stepFor(600);
  ASSERT_TRUE(row.addflight);
  ASSERT_FALSE(row.airlineinfo);
  row.addflight->click(0, 0);
  ASSERT_TRUE(waitForPosts(1));
  stepFor(1000);

  const auto posts = flightPosts();
  ASSERT_EQ(posts.size(), 1u) << "one subscribe post";
  EXPECT_EQ(posts[0], subscribe);
  EXPECT_EQ(recorded("/flightPost.php")[0].value("method", ""), "POST");
  EXPECT_TRUE(myFlightHolder.visible) << "section 1 is shown";
  EXPECT_DOUBLE_EQ(shell->carousel->contentsize.width, width + screenWidth + magazine::itempad);
  EXPECT_EQ(shell->flight.value("id", 0), 4812304);
  EXPECT_EQ(shell->flight.value("notif_status", 0), 1);
  const std::optional<std::string> stored = document("myflight.json");
  ASSERT_TRUE(stored);
  EXPECT_EQ(json::parse(*stored).value("id", 0), 4812304);
  EXPECT_TRUE(stepUntil(
      [&] { return logged(R"(ADDED {"flightID":"4812304","hash":"add","notif_status":1,"status":"ok"})"); }, 5000));
  expectTokenNeverLogged();
}

TEST_F(FlightPages, ACancelledDeparturesButtonOpensItsAirlineAndPostsNothing) {
  buildView();
  articlepage& page = enterSection(2);
  flight_board& board = bodyOf<flight_board>(page);
  ASSERT_TRUE(stepUntil([&] { return board.list.rowCount() > 7 && board.list.row(7)->click != nullptr; }, 3000));
  auto& row = static_cast<board_row&>(*board.list.row(7));  // "Cancelled"
  row.click(0, 0);
  stepFor(600);
  ASSERT_TRUE(row.airlineinfo);
  const double before = shell->carousel->instance->targetposition.x;
  row.addflight->click(0, 0);
  EXPECT_EQ(shell->openArticle, std::optional<std::string>("AX"));
  stepFor(2500);
  const lazyrequire2& airlines = *shell->slots[static_cast<size_t>(shell->categories[7] - 1)].page;
  EXPECT_NE(shell->carousel->instance->targetposition.x, before);
  EXPECT_DOUBLE_EQ(shell->carousel->instance->targetposition.x + airlines.position.x, 0)
      << "the airlines page is centred";
  EXPECT_TRUE(shell->scaleable->isopen);
  EXPECT_TRUE(flightPosts().empty());
  EXPECT_TRUE(shell->flight.is_null());
}

// ---- A flight the backend tracks ----

TEST_F(FlightPages, TheLeadPageSummarisesTheTrackedFlightUnderTheSmallClock) {
  buildView(boardRecord("departures", 5));  // "Gate open" at G13
  ASSERT_TRUE(stepUntil([&] { return shell->builtLeadPage() != nullptr; }, 3000));
  auto* lead = dynamic_cast<articlepage_lead*>(shell->builtLeadPage());
  ASSERT_NE(lead, nullptr);
  shell->updateMyFlight();  // a download shows the summary afresh
  ASSERT_TRUE(stepUntil([&] { return lead->flightinfo != nullptr; }, 20000));
  step();
  std::vector<std::string> texts;
  collectTexts(*lead->flightinfo, texts);
  const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("Lissadra-Corvo")) << "a name without \" - \" shows whole";
  EXPECT_TRUE(has(shell->translations->flight.gate + " : <b>13</b>"));
  EXPECT_FALSE(lead->weather) << "the summary takes the weather's place";
  // The small clock: 30 units tall at half scale, right-aligned 25 units from the edge.
  const double w = host::platform().fonts->measure(lead->time->string, shell->font.roboto_thin.title.face, 30).width;
  EXPECT_NEAR(lead->time->position.x.get() - lead->time->width() / 2 + w, screenWidth / 2 - 25, 1);
  // Removal takes the summary away and brings the large clock back.
  const double small = lead->time->height();
  shell->removeMyFlight();
  stepFor(100);
  EXPECT_FALSE(lead->flightinfo);
  EXPECT_GT(lead->time->height(), small);
}

TEST_F(FlightPages, TheMyFlightPageShowsTheBlocksOfADepartureAndOfAnArrival) {
  struct Case {
    const char* list;
    size_t index;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
    bool weather, clock;
  };
  const Case cases[] = {
      {"departures",
       0,
       {"Valmora", "Aldric", "NV 341", "GATE 5", "1h 35min", "1130 km", "4\xC2\xB0", "Vester krona",
        "1 EUR - 11.743 VSK", "Parking"},
       {"Transport", "BAGGAGE BELT 3"},
       true,
       true},
      {"arrivals",
       0,
       {"Zurholm", "Eastfield", "BQ 440", "BAGGAGE BELT 3", "Transport", "-2\xC2\xB0", "Destination weather: Rirared"},
       {"Parking", "GATE 5"},
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    buildView(boardRecord(c.list, c.index));
    shell->setLanguage("eng", false);
    articlepage& page = enterSection(1);
    myflight& mine = bodyOf<myflight>(page);
    ASSERT_TRUE(stepUntil([&] { return mine.builds > 0; }, 3000));
    EXPECT_EQ(mine.copy().value("timestamp", 0.0), shell->flight.value("timestamp", -1.0)) << "the backend's record";
    for (const std::string& t : c.shown) EXPECT_TRUE(shows(mine, t)) << t;
    for (const std::string& t : c.absent) EXPECT_FALSE(shows(mine, t)) << t;
    EXPECT_EQ(mine.weatherBlock != nullptr, c.weather);
    EXPECT_EQ(mine.clock != nullptr, c.clock);
    ASSERT_NE(mine.mapControl, nullptr);
    shell.reset();
    backend.reset();
    clearDocuments();
  }
}

TEST_F(FlightPages, TheToggleShareAndRemovalReachTheBackendTheBrowserAndTheShell) {
  buildView(boardRecord("departures", 7));  // 4812304, no remark
  ASSERT_EQ(shell->flight.value("notif_status", -1), 0) << "the backend knows no subscription yet";
  articlepage& page = enterSection(1);
  myflight& mine = bodyOf<myflight>(page);
  ASSERT_TRUE(stepUntil([&] { return mine.builds > 0; }, 3000));

  // Off to on, then on to off: a subscribe and an unsubscribe, each tap after the answer
  // to the one before.
  mine.toggleNotifications();
  ASSERT_TRUE(waitForPosts(1));
  ASSERT_TRUE(waitForSubscriptionAnswer(1));
  EXPECT_EQ(shell->flight.value("notif_status", -1), 1);
  stepFor(400);
  mine.toggleNotifications();
  ASSERT_TRUE(waitForPosts(2));
  ASSERT_TRUE(waitForSubscriptionAnswer(2));
  EXPECT_EQ(shell->flight.value("notif_status", -1), 0);
  std::vector<std::map<std::string, std::string>> posts = flightPosts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0], subscribe);
  EXPECT_EQ(posts[1], unsubscribe);

  // Share in both languages: the exact address, the city encoded.
  const std::string common = "https://" + settings.shareDialogHost + "/dialog/feed?app_id=" + settings.shareAppId +
                             "&redirect_uri=" + settings.shareRedirectUri +
                             "&display=touch&picture=" + settings.sharePicture + "&link=" + settings.sharePageLink;
  for (const char* lang : {"eng", "ees"}) {
    SCOPED_TRACE(lang);
    page_kit::for_tests::useTexts(*shell, shell->languageTable(lang));
    host().browser().clear();
    mine.share();
    ASSERT_EQ(host().browser().calls().size(), 1u);
    const std::string want =
        std::string(lang) == "eng"
            ? common +
                  "&caption=Rirared%20Airport%27s%20Facebook&name=I%27m%20flying%20from%20Rirared%20Airport%20to%20"
            : common +
                  "&caption=Razizera%20Lennujaama%20Facebook&name=Lendan%20Razizera%20Lennujaamast%20sihtpunkti%20";
    const std::string city = std::string(lang) == "eng" ? "Saint" : "P%C3%BCha";
    EXPECT_NE(host().browser().calls()[0].find("\"" + want + city + "!\""), std::string::npos)
        << host().browser().calls()[0];
  }

  // Remove hands over to the shell, which unsubscribes and forgets the flight.
  mine.remove();
  ASSERT_TRUE(waitForPosts(3));
  EXPECT_EQ(flightPosts()[2], unsubscribe);
  EXPECT_TRUE(shell->flight.is_null());
  EXPECT_FALSE(document("myflight.json"));
  stepFor(600);
  EXPECT_FALSE(shell->slots[0].page->visible) << "section 1 hides";
  expectTokenNeverLogged();
}

TEST_F(FlightPages, ThePollRebuildsOnceForAChangedGateAndNeverForTheBackendsSameFlight) {
  // Boards that do not move with the backend's real-time clock: every look-up brings the
  // same flight.
  pin(testkit::kMorningMs, testkit::kZone, "11:05");
  buildView(boardRecord("departures", 7));
  articlepage& page = enterSection(1);
  myflight& mine = bodyOf<myflight>(page);
  ASSERT_TRUE(stepUntil([&] { return mine.builds > 0; }, 3000));
  const int builds = mine.builds;
  host().vibration().clear();

  // The shell looks the flight up every 10 s: the same flight under a later time stamp,
  // twice while the poll checks twice in between. Nothing shown changes, so neither the
  // shell's reload nor the poll builds, and nothing vibrates.
  const size_t lookUps = recorded("/getflight.php").size();
  for (int download = 0; download < 2; ++download) {
    const double stamp = shell->flight.value("timestamp", 0.0);
    ASSERT_TRUE(stepUntil([&] { return shell->flight.value("timestamp", 0.0) > stamp; }, 25000));
  }
  stepFor(100);
  EXPECT_GE(recorded("/getflight.php").size(), lookUps + 2);
  EXPECT_EQ(mine.builds, builds);
  EXPECT_EQ(vibrations(), 0u) << "nothing shown changed";
  const int afterDownloads = mine.builds;

  // A gate change the shell brings in, right after a download: one rebuild, one vibration.
  json changed = shell->flight;
  changed["gates"] = "G7";
  flight_tracking::for_tests::track(*shell, changed);
  stepFor(myflight::kPollMs + 200);
  EXPECT_EQ(mine.builds, afterDownloads + 1);
  EXPECT_EQ(vibrations(), 1u);
  EXPECT_TRUE(shows(mine, string::uppercase(shell->translations->flight.gate) + " 7"));

  // Entering and leaving again and again keeps one poll timer.
  for (int i = 0; i < 4; ++i) {
    mine.bypassEnded();
    stepFor(100);
    mine.bypassStarted();
  }
  EXPECT_EQ(mine.anim.animations(), 1u);
}

// The bell, the stored choice and the hint follow what the backend answered: without a
// device token it refuses the subscription, under "error500" every post fails, and only
// "up" with a token accepts it. Later look-ups of the flight agree with what is shown.
TEST_F(FlightPages, TheBellFollowsTheBackendsAnswerToTheToggle) {
  struct Case {
    const char* what;
    bool token;
    const char* scenario;  // the backend that answers the post
    bool accepted;
  };
  const Case cases[] = {
      {"no device token", false, "up", false},
      {"error500", true, "error500", false},
      {"up", true, "up", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.token) settings.deviceToken.reset();
    pin(testkit::kMorningMs, testkit::kZone, "11:05");
    buildView(boardRecord("departures", 7));  // 4812304, no remark
    ASSERT_EQ(shell->flight.value("notif_status", -1), 0);
    if (std::string(c.scenario) != "up") {
      const int port = backendPort();
      backend.reset();
      startBackend(c.scenario, port);
    }
    articlepage& page = enterSection(1);
    myflight& mine = bodyOf<myflight>(page);
    ASSERT_TRUE(stepUntil([&] { return mine.builds > 0; }, 3000));
    ASSERT_FALSE(bellOn(mine));
    clearLog();
    mine.toggleNotifications();
    ASSERT_TRUE(waitForSubscriptionAnswer());
    stepFor(400);  // the icons' cross-fade
    const int want = c.accepted ? 1 : 0;
    EXPECT_EQ(shell->flight.value("notif_status", -1), want);
    EXPECT_EQ(mine.copy().value("notif_status", -1), want);
    EXPECT_EQ(storedStatus(), std::optional<int>(want));
    EXPECT_EQ(bellOn(mine), c.accepted);
    EXPECT_EQ(hintHeader(mine), string::markupEscaped(shell->translations->hintBox[c.accepted ? 1 : 2].header));

    // A look-up of the flight, then a poll: what the backend says is what is shown.
    const int builds = mine.builds;
    host().vibration().clear();
    const double stamp = shell->flight.value("timestamp", 0.0);
    if (std::string(c.scenario) == "up")
      ASSERT_TRUE(stepUntil([&] { return shell->flight.value("timestamp", 0.0) > stamp; }, 25000));
    else
      stepFor(12000);
    stepFor(myflight::kPollMs + 200);
    EXPECT_EQ(shell->flight.value("notif_status", -1), want);
    EXPECT_EQ(bellOn(mine), c.accepted);
    EXPECT_EQ(vibrations(), 0u);
    EXPECT_EQ(mine.builds, builds);
    expectTokenNeverLogged();
    shell.reset();
    backend.reset();
    clearDocuments();
    settings.deviceToken = testkit::kToken;
  }
}

// A minute on the open page while the backend changes the flight once: one rebuild, one
// vibration, and every frame shows the city line (the new blocks replace the old without
// a fade). A rebuild while a hint box shows keeps the box.
TEST_F(FlightPages, TheOpenPageRebuildsOnceInAMinuteWithoutABlankFrameAndKeepsItsHint) {
  pin(testkit::kMorningMs, testkit::kZone, "11:05");
  buildView(boardRecord("departures", 7));
  articlepage& page = enterSection(1);
  myflight& mine = bodyOf<myflight>(page);
  ASSERT_TRUE(stepUntil([&] { return mine.builds > 0; }, 3000));
  stepFor(1500);  // the entry's fade-in
  ASSERT_TRUE(shell->animationsEnabled);
  const int builds = mine.builds;
  host().vibration().clear();

  // The rows of the city line on the surface (y down from the top).
  const auto& city = *mine.mainBlock->children.front();
  const int top = static_cast<int>(screenHeight / 2 + city.absolutey() - city.height() / 2);
  const int bottom = static_cast<int>(screenHeight / 2 + city.absolutey() + city.height() / 2);
  ASSERT_GT(top, 0);
  ASSERT_LT(bottom, static_cast<int>(screenHeight));
  const auto cityShown = [&] {
    const std::vector<uint8_t> px = surfacePixels();
    const auto width = static_cast<size_t>(screenWidth);
    for (int y = top; y < bottom; ++y)
      for (size_t x = 0; x < width; ++x)
        if (px[(static_cast<size_t>(y) * width + x) * 4] > 180) return true;
    return false;
  };
  ASSERT_TRUE(cityShown());

  const double start = now();
  bool changed = false;
  int blankFrames = 0;
  while (now() - start < 60000) {
    if (!changed && now() - start > 20000) {
      backend->amendData("departures.json", [](json& d) { d["departures"][7]["gates"] = "G7"; });
      changed = true;
    }
    step();
    if (!cityShown()) ++blankFrames;
  }
  EXPECT_EQ(blankFrames, 0);
  EXPECT_EQ(shell->flight.value("gates", ""), "G7");
  EXPECT_EQ(mine.builds, builds + 1);
  EXPECT_EQ(vibrations(), 1u);
  EXPECT_TRUE(shows(mine, string::uppercase(shell->translations->flight.gate) + " 7"));

  // A hint box open over a rebuild for another change stays as it was.
  mine.toggleNotifications();
  ASSERT_TRUE(waitForSubscriptionAnswer());
  stepFor(600);
  const object* box = mine.hintBox.get();
  ASSERT_NE(box, nullptr);
  const double height = page.scroller->contentsize.height;
  json moved = shell->flight;
  moved["gates"] = "G8";
  flight_tracking::for_tests::track(*shell, moved);
  ASSERT_TRUE(mine.checkforupdates());
  EXPECT_EQ(mine.hintBox.get(), box);
  EXPECT_EQ(box->owner(), mine.body.get());
  EXPECT_DOUBLE_EQ(box->alpha, 1);
  EXPECT_DOUBLE_EQ(page.scroller->contentsize.height, height);
  step();
  EXPECT_TRUE(cityShown());
}

TEST_F(FlightPages, TheParkingOrTransportControlCentresTheTransportSectionOpen) {
  for (const char* list : {"departures", "arrivals"}) {
    SCOPED_TRACE(list);
    buildView(boardRecord(list, 0));
    articlepage& page = enterSection(1);
    myflight& mine = bodyOf<myflight>(page);
    ASSERT_TRUE(stepUntil([&] { return mine.builds > 0; }, 3000));
    ASSERT_NE(mine.parkingControl, nullptr);
    const size_t before = vibrations();
    mine.parkingControl->click(0, 0);
    stepFor(2500);
    const lazyrequire2& transport = *shell->slots[static_cast<size_t>(shell->categories[8] - 1)].page;
    EXPECT_DOUBLE_EQ(shell->carousel->instance->targetposition.x + transport.position.x, 0)
        << "the transport and parking page is centred";
    EXPECT_TRUE(shell->scaleable->isopen);
    EXPECT_EQ(vibrations(), before + 1);
    shell.reset();
    backend.reset();
    clearDocuments();
  }
}

}  // namespace
}  // namespace zt

// The phone-service stand-ins as the headless host installs them: the one log line each
// call makes, the web view's page loads, the refusal of any address but http and https,
// and the push spool in a real temporary folder (each payload taken once, a spool others
// may use refused). Test thread only.
#include "host/common/phone_standins.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "host/headless/script.h"
#include "tests/testkit/framework_test.h"

namespace zt::host {
namespace {

namespace fs = std::filesystem;

// Gives each test the host's push service with no callback and nothing pending, an empty log, and
// a private folder to use as a spool.
class PhoneStandIns : public testkit::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    host().push().setArrivalCallback({});
    host().push().clear();
    // Must come after the push reset, because clearing the arrival callback logs a line of its
    // own.
    clearLog();
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    dir_ = fs::temp_directory_path() / ("zt-standins-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that ended abruptly may have left a folder of the same name, and its files
    // would be taken as payloads.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // create_directories leaves the mode to the umask, which commonly lets others read. HostPush
    // refuses such a spool, so the mode is set to exactly 0700.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace);
  }
  void TearDown() override {
    // Callbacks set by a test capture its local variables by reference, and those are gone by now,
    // so the callback must be dropped before anything can arrive.
    host().push().setArrivalCallback({});
    host().push().clear();
    fs::remove_all(dir_);
    FrameworkTest::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the caller's next poll.
  void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

// One row: call makes a single service call, and line is the entire log that it must leave behind.
struct LineCase {
  std::string what;
  std::function<void()> call;
  std::string line;
};

TEST_F(PhoneStandIns, EveryCallLogsOneLineNamingItsServiceAndArguments) {
  const Platform& p = platform();
  const LineCase cases[] = {
      {"tracker", [&] { p.analytics->startTracker("UA-1"); }, "analytics: tracker \"UA-1\""},
      {"screen", [&] { p.analytics->screenView("Departures"); }, "analytics: screen \"Departures\""},
      {"event", [&] { p.analytics->event("Application", "Open", "Opened", 0); },
       "analytics: event \"Application\" \"Open\" \"Opened\" 0"},
      {"timing", [&] { p.analytics->timing("Views", 5000, "Visit Time", "ad 3"); },
       "analytics: timing \"Views\" 5000 \"Visit Time\" \"ad 3\""},
      // Control characters in an argument never split the line.
      {"escaped", [&] { p.analytics->screenView("a\nb\"c"); }, "analytics: screen \"a\\nb\"c\""},
      {"vibrate", [&] { p.vibration->vibrate(25); }, "vibrate: 25"},
      {"vibrate fraction", [&] { p.vibration->vibrate(12.5); }, "vibrate: 12.5"},
      {"dial", [&] { p.dialer->dial("+372 605 8888"); }, "dial: \"+372 605 8888\""},
      {"browser", [&] { p.browser->openUrl("https://example.org/a?b=1"); },
       "browser: open \"https://example.org/a?b=1\""},
      {"token none", [&] { EXPECT_FALSE(p.push->deviceToken()); }, "push: token asked (none)"},
      {"pending", [&] { EXPECT_TRUE(p.push->takePending().empty()); }, "push: took 0 pending"},
      {"callback", [&] { p.push->setArrivalCallback([](bool) {}); }, "push: arrival callback set"},
      {"callback cleared", [&] { p.push->setArrivalCallback({}); }, "push: arrival callback cleared"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    clearLog();
    c.call();
    // Comparing the whole log, not searching it, makes a second line fail the test as well.
    EXPECT_EQ(logLines(), std::vector<std::string>{c.line});
  }
}

// The page callback is held back until a frame runs, so calling open can't re-enter the caller.
// The test checks both sides of that delay and then releases a view while a page is still waiting.
TEST_F(PhoneStandIns, AWebViewReportsItsPageAtTheNextFrameAndNeverAfterItsRelease) {
  LoggedWebView& service = host().webView();
  // Drops calls recorded earlier, so that the first line read back below is this view's create.
  service.clear();
  // Declared before the view, so it is destroyed after it and the callback's reference stays
  // valid.
  std::vector<std::string> loaded;
  auto view = platform().webView->createWebView();
  view->setPageCallback([&](const std::string& address) { loaded.push_back(address); });
  view->setBlend(true);
  view->setBounds(0, 135, 1080, 1785);
  view->open("http://example.org/map");
  view->show();
  EXPECT_TRUE(loaded.empty()) << "called inside open";
  EXPECT_TRUE(service.anyShown());
  frame();
  EXPECT_EQ(loaded, std::vector<std::string>{"http://example.org/map"});
  // A second frame without another open must not report the same page again.
  frame();
  EXPECT_EQ(loaded.size(), 1u) << "reported twice";
  view->hide();
  EXPECT_FALSE(service.anyShown());

  view->open("https://example.org/second");
  view.reset();  // released before the frame: its callback is never called
  frame();
  EXPECT_EQ(loaded.size(), 1u);
  EXPECT_EQ(service.live(), 0);

  const std::vector<std::string> lines = service.calls();
  // Stops the test here if the list is short, since the next line reads its first element.
  ASSERT_GE(lines.size(), 8u);
  // The view's number is not fixed in advance, so the prefix is taken from the log: a line
  // "webview 3: create" gives "webview 3".
  const std::string id = lines[0].substr(0, lines[0].find(':'));
  // There is no loaded line between the second open and the release, which shows that the waiting
  // page was dropped and not merely left unreported to the callback.
  const std::vector<std::string> expected = {
      id + ": create",
      id + ": page callback set",
      id + ": blend on",
      id + ": bounds 0 135 1080 1785",
      id + ": open \"http://example.org/map\"",
      id + ": show",
      id + ": loaded \"http://example.org/map\"",
      id + ": hide",
      id + ": open \"https://example.org/second\"",
      id + ": release",
  };
  EXPECT_EQ(lines, expected);
  // The service's own list of calls and the host's log must agree, so each line is looked up in
  // the log too.
  for (const std::string& line : expected) EXPECT_TRUE(logged(line)) << line;
}

// A phone's web view reports a page start and a finished page of its own (a link inside
// the page, a redirect); the host's report reaches the view shown most recently, at once,
// and never a view that is hidden or released.
TEST_F(PhoneStandIns, TheHostsPageEventsReachTheMostRecentlyShownView) {
  LoggedWebView& service = host().webView();
  service.clear();
  std::vector<std::string> events;
  // Builds a callback that tags each address with its view and event. It copies who, because the
  // argument is a temporary string, and refers to events, which all four callbacks share so that
  // their order can be checked.
  auto record = [&](const std::string& who) {
    return [&events, who](const std::string& address) { events.push_back(who + " " + address); };
  };
  auto first = platform().webView->createWebView();
  auto second = platform().webView->createWebView();
  // Loops over raw pointers because an initializer list can't hold unique_ptr objects, which don't
  // copy. Ownership stays with first and second.
  for (auto* view : {first.get(), second.get()}) {
    const std::string who = view == first.get() ? "first" : "second";
    view->setPageCallback(record(who + " started"));
    view->setPageFinishedCallback(record(who + " finished"));
  }
  first->show();
  second->show();
  std::string error;
  ASSERT_TRUE(service.reportPageStart("https://x.example/two", error)) << error;
  ASSERT_TRUE(service.reportPageFinished(error)) << error;
  // With second hidden, events fall back to first, which is still shown and need not be shown
  // again.
  second->hide();
  ASSERT_TRUE(service.reportPageStart("https://x.example/one", error)) << error;
  // Removing the callback does not make the report fail: it still returns true and is logged, but
  // adds nothing to events.
  first->setPageFinishedCallback({});
  ASSERT_TRUE(service.reportPageFinished(error)) << error;  // logged, nothing to call
  EXPECT_EQ(events,
            (std::vector<std::string>{"second started https://x.example/two", "second finished https://x.example/two",
                                      "first started https://x.example/one"}));
  const std::vector<std::string> lines = service.calls();
  // The views were created in this order after the clear, so the first two lines give their
  // prefixes.
  const std::string one = lines[0].substr(0, lines[0].find(':'));
  const std::string two = lines[1].substr(0, lines[1].find(':'));
  const std::vector<std::string> expected = {
      one + ": create",
      two + ": create",
      one + ": page callback set",
      one + ": page-finished callback set",
      two + ": page callback set",
      two + ": page-finished callback set",
      one + ": show",
      two + ": show",
      two + ": started \"https://x.example/two\"",
      two + ": finished \"https://x.example/two\"",
      two + ": hide",
      one + ": started \"https://x.example/one\"",
      one + ": page-finished callback cleared",
      one + ": finished \"https://x.example/one\"",
  };
  EXPECT_EQ(lines, expected);
  for (const std::string& line : expected) EXPECT_TRUE(logged(line)) << line;

  // A released view that was shown is no longer the one events reach.
  second->show();
  second.reset();
  events.clear();
  ASSERT_TRUE(service.reportPageStart("https://x.example/three", error)) << error;
  EXPECT_EQ(events, std::vector<std::string>{"first started https://x.example/three"});
  first.reset();
  // No view is left to receive the event, so the report returns false.
  EXPECT_FALSE(service.reportPageStart("https://x.example/four", error));
  EXPECT_FALSE(service.anyShown());
}

// The number N of a view's `webview N` lines, from its `create` line.
int numberOf(LoggedWebView& service, const std::function<std::unique_ptr<WebViewObject>()>& make,
             std::unique_ptr<WebViewObject>& into) {
  // Clearing the record makes the new view's create line the first one. It does not affect views
  // that already exist, so this can be called for one view after another.
  service.clear();
  into = make();
  const std::string& line = service.calls().at(0);
  // For "webview 7: create" the text after the first space is "7: create", and stoi stops at the
  // colon and returns 7.
  return std::stoi(line.substr(line.find(' ') + 1));
}

// The rectangle a shown view covers is the one its last `setBounds` gave, in device
// pixels, left and top edges in and right and bottom edges out; a view that is hidden,
// released, never placed or placed on an empty or broken rectangle covers nothing, and of
// two overlapping views the one shown last is on top.
TEST_F(PhoneStandIns, APressLandsOnTheTopmostShownViewWhoseBoundsHoldIt) {
  LoggedWebView& service = host().webView();
  const auto make = [] { return platform().webView->createWebView(); };
  std::unique_ptr<WebViewObject> page, badge, unplaced, hidden, gone, empty, broken;
  const int pageN = numberOf(service, make, page);
  const int badgeN = numberOf(service, make, badge);
  // The number is dropped for views that must not be found at any point. The hidden view's number
  // is kept, as it is shown again near the end.
  numberOf(service, make, unplaced);
  const int hiddenN = numberOf(service, make, hidden);
  numberOf(service, make, gone);
  numberOf(service, make, empty);
  numberOf(service, make, broken);
  // Bounds are left, top, width and height, so the page covers x from 0 to 1080 and y from 135 to
  // 1920.
  page->setBounds(0, 135, 1080, 1785);
  // Covers x from 100 to 150 and y from 200 to 240.5, wholly inside the page, so the order of
  // showing decides who gets a press there.
  badge->setBounds(100, 200, 50, 40.5);
  hidden->setBounds(0, 0, 1080, 1920);
  gone->setBounds(0, 0, 1080, 1920);
  empty->setBounds(0, 0, 1080, 0);
  // Comparisons with NaN are false, so a test written to reject outside points could let every x
  // through. This view guards against that.
  broken->setBounds(std::nan(""), 0, 1080, 1920);
  // The order matters: the views that cover nothing are shown after page and badge, so any of them
  // that wrongly counted would lie on top and take the presses.
  page->show();
  badge->show();
  unplaced->show();
  hidden->show();
  hidden->hide();
  gone->show();
  gone.reset();
  empty->show();
  broken->show();

  // A view of 0 means that no view is hit.
  struct Case {
    double x, y;
    int view;
  };
  // Points sit on both sides of each edge. For the page, x = 1079.9 is in and 1080 is out, y = 135
  // is in and 134.9 is out. For the badge, (149.9, 240.4) is in, while x = 150 or y = 240.5 falls
  // through to the page beneath.
  const Case cases[] = {
      {540, 1000, pageN},     {0, 135, pageN},   {1079.9, 1919.9, pageN}, {540, 134.9, 0},
      {1080, 1000, 0},        {540, 1920, 0},    {-0.1, 1000, 0},         {100, 200, badgeN},
      {149.9, 240.4, badgeN}, {150, 220, pageN}, {120, 240.5, pageN},     {540, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(service.viewAt(c.x, c.y), c.view);
  }

  // Shown again, the page lies over the badge; placed again, it covers its new rectangle.
  page->show();
  EXPECT_EQ(service.viewAt(120, 220), pageN);
  // The page now covers y from 300 to 400, so a press at y = 220 misses it and reaches the badge,
  // and one at y = 350 hits it.
  page->setBounds(0, 300, 1080, 100);
  EXPECT_EQ(service.viewAt(120, 220), badgeN);
  EXPECT_EQ(service.viewAt(540, 350), pageN);
  // Bounds given while hidden hold once it shows.
  hidden->setBounds(500, 1500, 10, 10);
  // New bounds alone don't show a hidden view.
  EXPECT_EQ(service.viewAt(505, 1505), 0);
  hidden->show();
  EXPECT_EQ(service.viewAt(505, 1505), hiddenN);
  // The press that hit the page a moment ago finds nothing, as (540, 350) is outside the badge and
  // the small rectangle of the hidden view.
  page.reset();
  EXPECT_EQ(service.viewAt(540, 350), 0) << "a released view still takes pointers";
}

// The browser and the web view must apply the same rule as isWebAddress, so each address goes
// through it and the browser, and the refused ones through the view as well.
TEST_F(PhoneStandIns, OnlyHttpAndHttpsAddressesOpen) {
  // The scheme alone is not enough: the rows include an address without a host, one without the
  // slashes, one with a character before the scheme, and ones with a space or a newline.
  const std::string refused[] = {"ftp://example.org/",
                                 "file:///etc/passwd",
                                 "javascript:alert(1)",
                                 "mailto:a@example.org",
                                 "",
                                 "http://",
                                 "https:example.org",
                                 "-http://x",
                                 "http://a b",
                                 "http://a\nb",
                                 "data:text/html,hi"};
  // The scheme is matched without regard to letter case, and paths, queries and fragments are
  // accepted.
  const std::string allowed[] = {"http://example.org", "HTTPS://Example.org/x", "https://a/b?c=d#e"};
  std::vector<std::string> loaded;
  auto view = platform().webView->createWebView();
  view->setPageCallback([&](const std::string& address) { loaded.push_back(address); });
  for (const std::string& address : refused) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(isWebAddress(address));
    clearLog();
    platform().browser->openUrl(address);
    view->open(address);
    // One line from the browser and one from the view, in the order of the calls. The assertion
    // also protects the two indexed reads below.
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_EQ(logLines()[0], "browser: refused " + quoted(address) + " (only http and https open)");
    // The view's line starts with its own number, so only the part after that is searched for.
    EXPECT_NE(logLines()[1].find(": refused " + quoted(address)), std::string::npos) << logLines()[1];
  }
  // One frame after the whole list is enough: a page wrongly accepted by open would be reported
  // now.
  frame();
  EXPECT_TRUE(loaded.empty()) << "a refused page was reported loaded";
  for (const std::string& address : allowed) {
    SCOPED_TRACE(address);
    EXPECT_TRUE(isWebAddress(address));
    clearLog();
    platform().browser->openUrl(address);
    EXPECT_TRUE(logged("browser: open " + quoted(address)));
  }
}

TEST_F(PhoneStandIns, EachSpoolFileIsDeliveredOnceInNameOrder) {
  // A separate HostPush whose spool is the test's folder. It logs to the host's captured log, so
  // logged() sees its lines.
  HostPush push(host().capturedLog(), "", dir_.string());
  std::vector<bool> arrivals;
  push.setArrivalCallback([&](bool openedByUser) { arrivals.push_back(openedByUser); });
  // Written as 2 and then 1, so the order of delivery can't come from the order of creation.
  writeFile("2.json", R"({"alert":"second"})");
  writeFile("1.json", R"({"alert":"first"})");
  // The .open ending marks a payload that the user opened and reaches the callback as true; a
  // .json file gives false.
  writeFile("3.open", R"({"alert":"opened"})");
  // Stands for a file that a sender is still writing. Polling must neither deliver it nor remove
  // it, so a sender can write under such a name and rename the file when it is complete.
  writeFile(".4.json.tmp", "half written");
  EXPECT_EQ(push.pollSpool(), 3u);
  EXPECT_EQ(arrivals, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(push.pollSpool(), 0u) << "a payload was taken twice";
  EXPECT_TRUE(fs::exists(dir_ / ".4.json.tmp")) << "an unfinished file was taken";
  EXPECT_FALSE(fs::exists(dir_ / "1.json"));

  const std::vector<std::string> expected = {R"({"alert":"first"})", R"({"alert":"second"})", R"({"alert":"opened"})"};
  // Taking empties the queue, so the second call returns nothing. The payloads stay queued even
  // though the callback was already told of each.
  EXPECT_EQ(push.takePending(), expected);
  EXPECT_TRUE(push.takePending().empty());
  EXPECT_TRUE(logged(R"(push: arrived, opened by the user, {"alert":"opened"})"));

  // A long payload is kept whole but logged by its start and its length.
  const std::string big = R"({"alert":")" + std::string(60000, 'w') + R"("})";
  writeFile("7.json", big);
  EXPECT_EQ(push.pollSpool(), 1u);
  EXPECT_EQ(push.takePending(), std::vector<std::string>{big});
  EXPECT_TRUE(logged("push: arrived " + big.substr(0, 200) + "... (60012 bytes)"));
  // The logged start holds 190 of the w characters, so a run of 300 can only appear if more than
  // the first 200 bytes were logged.
  EXPECT_FALSE(logged(std::string(300, 'w'))) << "the payload is not logged whole";

  // Polled by the clock: not again within the interval.
  writeFile("5.json", "{}");
  // The first poll by the clock looks at the spool at once; the interval counts from here.
  push.poll(1000);
  EXPECT_EQ(push.pendingCount(), 1u);
  writeFile("6.json", "{}");
  push.poll(1000 + HostPush::kPollMs / 2);
  EXPECT_EQ(push.pendingCount(), 1u);
  // Exactly kPollMs later is enough. The pending count goes to 2 because 5.json was not taken from
  // the queue.
  push.poll(1000 + HostPush::kPollMs);
  EXPECT_EQ(push.pendingCount(), 2u);

  // Too big: removed unread, never delivered.
  writeFile("7.json", std::string(HostPush::kMaxPayloadBytes + 1, 'x'));
  EXPECT_EQ(push.pollSpool(), 0u);
  EXPECT_FALSE(fs::exists(dir_ / "7.json"));
  EXPECT_TRUE(logged("push: \"7.json\" is over 64 KiB; dropped"));
}

// Any permission for the group or others is enough for a refusal, and the payload stays on disk.
// The later parts cover a path that is no folder and one that does not exist yet.
TEST_F(PhoneStandIns, ASpoolOthersMayUseIsRefusedAndNothingInItIsTaken) {
  // In octal these are 0777, 0770, 0703 and 0750. The last lets the group only read and enter, and
  // is refused as well.
  const fs::perms modes[] = {fs::perms::all, fs::perms::owner_all | fs::perms::group_all,
                             fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec,
                             fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec};
  for (const fs::perms mode : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    fs::permissions(dir_, mode, fs::perm_options::replace);
    // The owner keeps full rights in each mode, so the test itself can still write here.
    writeFile("1.json", "{}");
    clearLog();
    // A new HostPush for each mode, because the refusal is logged once per object and a reused one
    // would stay silent.
    HostPush push(host().capturedLog(), "", dir_.string());
    EXPECT_EQ(push.pollSpool(), 0u);
    EXPECT_EQ(push.pollSpool(), 0u);
    EXPECT_TRUE(fs::exists(dir_ / "1.json"));
    EXPECT_EQ(logLines(), std::vector<std::string>{"push: spool " + quoted(dir_.string()) +
                                                   " refused: others may use it (it must be 0700)"})
        << "refused once, not on every poll";
  }

  // Not a folder.
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace);
  writeFile("plain", "{}");
  HostPush onFile(host().capturedLog(), "", (dir_ / "plain").string());
  EXPECT_EQ(onFile.pollSpool(), 0u);
  EXPECT_TRUE(logged("refused: not a folder"));

  // Missing: made for this user alone, then used.
  const fs::path made = dir_ / "spool";
  HostPush fresh(host().capturedLog(), "", made.string());
  // The first poll creates the folder and finds it empty.
  EXPECT_EQ(fresh.pollSpool(), 0u);
  struct stat st {};
  ASSERT_EQ(stat(made.c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::ofstream(made / "a.json") << "{}";
  EXPECT_EQ(fresh.pollSpool(), 1u);
}

// As on a phone, a paused application hears of no arrival: the payloads wait, and the
// resume's intake finds them all, in the order they came.
TEST_F(PhoneStandIns, PayloadsThatArriveWhileTheHostIsPausedWaitForTheResume) {
  // The host's own push service is used here, since the script's push commands act on the host.
  HostPush& push = host().push();
  std::vector<std::string> events;
  push.setArrivalCallback([&](bool openedByUser) { events.push_back(openedByUser ? "arrival opened" : "arrival"); });
  // The resume callback takes the queue in one go, as an application would, and records the
  // payloads in one entry so that their order can be compared.
  host().setCallbacks({.pause = [&] { events.push_back("pause"); },
                       .resume =
                           [&] {
                             std::string taken = "resume:";
                             for (const std::string& payload : push.takePending()) taken += " " + payload;
                             events.push_back(taken);
                           }});
  // Three payloads arrive between pause and resume, with frames running in between, so a callback
  // that was merely delayed to a frame would show up in events.
  const ScriptRunner::Result r = ScriptRunner(host(), "t.txt")
                                     .run(
                                         "pause\npush {\"n\":1}\npush-open {\"n\":2}\npush {\"n\":3}\n"
                                         "frames 5\nresume\n");
  // These callbacks refer to local variables of the test, so they are removed before the function
  // ends.
  host().setCallbacks({});
  EXPECT_TRUE(r.ok) << r.error;
  // Two entries in total: no arrival was reported during the pause, and none was made up for after
  // the resume.
  EXPECT_EQ(events, (std::vector<std::string>{"pause", R"(resume: {"n":1} {"n":2} {"n":3})"}));
  EXPECT_TRUE(logged(R"(push: arrived, opened by the user, {"n":2})"));

  // Running again: an arrival calls back at once.
  events.clear();
  push.deliver(R"({"n":4})", false);
  EXPECT_EQ(events, std::vector<std::string>{"arrival"});
  // One and not four, because the resume callback emptied the queue.
  EXPECT_EQ(push.pendingCount(), 1u);
}

// Sends the token in by both routes, the setter and the constructor, exercises the spool and the
// script commands, and then searches each log line for it.
TEST_F(PhoneStandIns, ARunWithADeviceTokenNeverLogsIt) {
  const std::string token = "tok-9f8e7d6c5b4a";
  host().push().setDeviceToken(token);
  writeFile("1.json", R"({"alert":"spooled"})");
  HostPush spooled(host().capturedLog(), token, dir_.string());
  EXPECT_EQ(spooled.deviceToken(), token);
  spooled.pollSpool();
  spooled.takePending();
  // The script's expect-log step makes the run fail if no arrival was logged, so the search below
  // has push lines to look through.
  const ScriptRunner::Result r = ScriptRunner(host(), "t.txt")
                                     .run(
                                         "push {\"alert\":\"a\"}\npush-open {\"alert\":\"b\"}\nsettle 100\n"
                                         "frames 20\nexpect-log push: arrived");
  EXPECT_TRUE(r.ok) << r.error;
  // Asking for the token is itself logged, and that line must say only that one is set.
  EXPECT_EQ(platform().push->deviceToken(), token);
  platform().push->takePending();
  // SetUp and TearDown above reset the callback and the queue but not the token, so the test puts
  // it back itself.
  host().push().setDeviceToken("");
  // Without this an empty log would let the loop below pass without checking anything.
  ASSERT_FALSE(logLines().empty());
  for (const std::string& line : logLines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
  EXPECT_TRUE(logged("push: token asked (set)"));
}

}  // namespace
}  // namespace zt::host

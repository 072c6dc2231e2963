// The ad page's packages: a stored copy that fails its check is replaced once, a fresh
// download that fails is deleted and fetched again only by a later page, records whose
// digests are not 32 hex digits write nothing, an upper-case template name still finds the
// template, and a stored package is digested once however often it is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/magazine/adhost/adpage_fixture.h"

namespace zt {
namespace {

using adkit::package_check;
using testkit::md5Of;
using testkit::Reply;

// The tests judge a page by three traces: the requests the server counted, the files left in the
// documents folder and the log lines.
class AdPagePackages : public testkit::AdPageTest {
 protected:
  // A holder without a child means the template was not made, so one child is required. A null
  // page gives false, since openAndShow returns null when no page opened.
  bool templateBuilt(const std::shared_ptr<adpage>& p) const {
    return p && p->builtAd() && p->builtAd()->children.size() == 1;
  }
  void closeOverlay() {
    // The frames after the close let the overlay fade out, so a following open starts from a
    // closed one.
    overlay->close();
    runMs(450);
  }
};

TEST_F(AdPagePackages, AStoredCopyThatFailsItsCheckIsReplacedOnce) {
  const std::string good = package(0.2);
  nlohmann::json rec = adRecord("a", good);
  const std::string file = md5Of(good) + ".zip";
  // The name is the right digest but the bytes are not, so finding the file is not enough to pass
  // the check.
  storeDocument(file, "not the package");
  useFeed({rec});
  std::shared_ptr<adpage> p = openAndShow({1});
  EXPECT_TRUE(logged("NOTE: ad package failed its check, fetching it again: " + file));
  EXPECT_EQ(served("/a.zip"), 1U);
  EXPECT_TRUE(templateBuilt(p)) << "the fresh copy is shown";
  EXPECT_EQ(document(file), good);
}

TEST_F(AdPagePackages, AFreshDownloadThatFailsIsDeletedAndFetchedAgainOnlyByALaterPage) {
  nlohmann::json rec = adRecord("wrong", package(0.2));
  // This is a well-formed package too, grey 0.5 instead of 0.2; only its digest differs from the
  // one in the record.
  server.reply("/wrong.zip", Reply{.body = package(0.5), .contentType = "application/zip"});
  const std::string file = rec["md5"].get<std::string>() + ".zip";
  useFeed({rec});
  overlay->open(*body, {1});
  std::shared_ptr<adpage> p = page();
  ASSERT_TRUE(settle([&] { return logged("ERROR: downloaded ad package failed its check: " + file); }));
  // A repeated download would need time to reach the server, so the count is read only after these
  // frames.
  runMs(1500);
  EXPECT_EQ(served("/wrong.zip"), 1U) << "one download per page build";
  EXPECT_FALSE(document(file)) << "a copy that is not the ad's package is not kept";
  EXPECT_FALSE(p->packageReady());
  EXPECT_EQ(p->builtAd(), nullptr);
  EXPECT_DOUBLE_EQ(p->imageArea()->alpha, 1) << "the splash stays";
  closeOverlay();

  overlay->open(*body, {1});
  // The second reply is just as wrong, so the wait is for the request and not for a built ad.
  ASSERT_TRUE(settle([&] { return served("/wrong.zip") == 2; }));
}

// A package that cannot be had: "ad error", then "ad loaded:", and the splash stays.
TEST_F(AdPagePackages, AFailedDownloadLeavesTheSplash) {
  // The first round fails at the server with a 404, the second by an address that is not http.
  for (const char* zip : {"missing", "file:///etc/passwd"}) {
    SCOPED_TRACE(zip);
    nlohmann::json rec = adRecord("gone", package(0.2));
    if (std::string(zip) == "missing") {
      server.reply("/gone.zip", Reply{.status = 404, .body = "no"});
    } else {
      rec["zip"] = zip;
    }
    useFeed({rec});
    overlay->open(*body, {1});
    std::shared_ptr<adpage> p = page();
    ASSERT_TRUE(settle([&] { return logged("ad loaded: samples/ " + rec["zip"].get<std::string>()); }));
    const auto error = std::find(logLines().begin(), logLines().end(), "ad error");
    const auto loaded =
        std::find(logLines().begin(), logLines().end(), "ad loaded: samples/ " + rec["zip"].get<std::string>());
    // If "ad error" was never logged, its search ends at the end of the log, which is not before
    // the other line, so this fails as well.
    EXPECT_LT(error, loaded) << "the error first";
    runMs(500);
    EXPECT_FALSE(p->packageReady());
    EXPECT_FALSE(document(rec["md5"].get<std::string>() + ".zip"));
    EXPECT_DOUBLE_EQ(p->imageArea()->alpha, 1) << "the splash stays";
    closeOverlay();
    // Both rounds log the same "ad error" line; left in place, the first would satisfy the
    // second's search.
    clearLog();
  }
}

TEST_F(AdPagePackages, RecordsWhoseDigestsAreNotThirtyTwoHexDigitsWriteNothing) {
  struct Case {
    const char* name;
    nlohmann::json md5, codebase;
    const char* line;
  };
  const std::string hex = md5Of(package(0.2));
  // In turn: a path that climbs out of the folder, 31 digits, a number instead of a string, and a
  // good package digest with a bad template name.
  const Case cases[] = {
      {"path", "../../settings", nlohmann::json::array(), "ERROR: ad record refused: md5"},
      {"short", hex.substr(1), nlohmann::json::array(), "ERROR: ad record refused: md5"},
      {"number", 42, nlohmann::json::array(), "ERROR: ad record refused: md5"},
      {"codebase", hex, nlohmann::json::array({{{"md5", "../myflight"}}}), "ERROR: ad record refused: codebase md5"},
  };
  const std::filesystem::path outside = std::filesystem::path(documents()).parent_path();
  auto listing = [&] {
    std::vector<std::string> names;
    // Only direct entries are listed, so the documents folder counts as one name and files written
    // inside it do not change the list.
    for (const auto& e : std::filesystem::directory_iterator(outside)) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> outsideBefore = listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server does hold the package under this name, so a request for it would be answered and
    // counted.
    nlohmann::json rec = adRecord(c.name, package(0.2));
    rec["md5"] = c.md5;
    rec["codebase"] = c.codebase;
    useFeed({rec});
    // Taken anew each round, so files from earlier cases do not count as added.
    const std::vector<std::string> before = documentNames();
    overlay->open(*body, {1});
    std::shared_ptr<adpage> p = page();
    ASSERT_TRUE(settle([&] { return p->splashShown(); }));
    runMs(500);
    EXPECT_TRUE(
        std::any_of(logLines().begin(), logLines().end(), [&](const std::string& l) { return l.starts_with(c.line); }));
    EXPECT_EQ(served(std::string("/") + c.name + ".zip"), 0U);
    // Only the splash's cache copy is new.
    std::vector<std::string> added;
    for (const std::string& n : documentNames())
      if (std::find(before.begin(), before.end(), n) == before.end()) added.push_back(n);
    // The case names differ and so do their splash addresses, which is why every round adds a
    // cache copy of its own.
    EXPECT_EQ(added.size(), 1U);
    for (const std::string& n : added) EXPECT_FALSE(n.ends_with(".zip")) << n;
    EXPECT_DOUBLE_EQ(p->imageArea()->alpha, 1) << "the splash stays";
    closeOverlay();
    clearLog();
  }
  EXPECT_EQ(listing(), outsideBefore) << "nothing is written beside the documents folder";
}

TEST_F(AdPagePackages, AnUpperCaseTemplateNameStillFindsItsTemplate) {
  nlohmann::json rec = adRecord("upper", package(0.2));
  std::string upper = kTestAdMd5;
  // Digits stay as they are; the cast keeps toupper within the range it is defined for.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
  rec["codebase"] = nlohmann::json::array({{{"md5", upper}}});
  useFeed({rec});
  std::shared_ptr<adpage> p = openAndShow({1});
  EXPECT_TRUE(templateBuilt(p));
}

TEST_F(AdPagePackages, AStoredPackageIsDigestedOnceOverVisits) {
  useFeed({adRecord("a", package(0.2))});
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE(visit);
    std::shared_ptr<adpage> p = openAndShow({1});
    EXPECT_TRUE(templateBuilt(p));
    closeOverlay();
  }
  EXPECT_EQ(served("/a.zip"), 1U);
  // The count starts from the reset in SetUp. The first visit downloads the package, the other two
  // show the stored file, and all three together may take one digest.
  EXPECT_EQ(package_check::for_tests::digestsTaken(package_check::shared()), 1U);
}

}  // namespace
}  // namespace zt

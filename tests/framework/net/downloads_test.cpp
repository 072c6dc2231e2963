// The download loaders' own rules: a stored picture is never fetched again, two downloads
// of one name end with one whole file, a feed is stored raw and only when it decodes, a
// documents file that cannot be written is a logged failure, file names must stay one
// component inside the documents folder, and twenty downloads run while frames go on.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>

#include "framework/net/loader_support.h"
#include "framework/net/url_image_2.h"
#include "framework/net/url_json_2.h"
#include "framework/net/url_zip_object_2.h"
#include "tests/framework/net/loader_fixture.h"
#include "tests/testkit/net/test_server.h"

namespace zt {
namespace {

using testkit::Reply;
using testkit::TestServer;
using json = nlohmann::json;

// Runs the picture, feed and package downloads against a loopback server and judges them by their
// callbacks, the files in the documents folder, the log and the server's own counts. Each test
// adds loaders to the root and then drives frames until the callbacks have filled local variables
// captured by reference. The expectations come after that wait, because the answers are fetched by
// workers while frames run. File names decide much of the outcome: a stored picture saves its
// request, while a stored feed or package is replaced.
class Downloads : public testkit::LoaderTest {};

TEST_F(Downloads, AStoredPictureIsNeverFetchedAgain) {
  TestServer server;
  server.reply("/img/a.png", Reply{.body = "new bytes"});
  const std::string url = server.url("/img/a.png");
  // The name comes from the same rule the loader is expected to use, so the file stored below lies
  // exactly where the download will look.
  const std::string name = pictureCacheName(url);
  // storeDocument opens its stream without creating folders or checking the result, so without
  // this folder nothing would be stored and the loader would go to the server.
  std::filesystem::create_directories(documentPath("pictures"));
  storeDocument(name, "stored bytes");
  std::vector<std::pair<bool, std::optional<std::string>>> seen;
  auto loader = root->add(url_image_2::create(
      url, [&](bool finished, const std::optional<std::string>& file) { seen.emplace_back(finished, file); }));
  EXPECT_EQ(loader->identifier, "url_image_2(" + url + ")");
  EXPECT_EQ(loader->filename, name) << "the address rule";
  ASSERT_TRUE(runUntil([&] { return !seen.empty(); }));
  // One entry only, holding the name relative to the documents folder and not a full path.
  EXPECT_EQ(seen, (std::vector<std::pair<bool, std::optional<std::string>>>{{true, name}}));
  // Connections are counted, not requests, so even one that was opened and never used would fail
  // here.
  EXPECT_EQ(server.connections(), 0u);
  EXPECT_EQ(document(name), "stored bytes");
  frame();
  EXPECT_TRUE(root->children.empty()) << "the picture download removes itself";
}

TEST_F(Downloads, TwoDownloadsOfOneNameAtOnceEndWithOneWholeFile) {
  TestServer server;
  // Each body is 1,048,576 bytes of a single letter, within the fixture's limit of 8 MiB. A file
  // holding bytes of both answers would equal neither string.
  const std::string first(1 << 20, 'a'), second(1 << 20, 'b');
  // The 100 ms delay keeps the first answer from being stored before the second download has
  // looked for the file; otherwise the second could end without a request.
  server.reply("/p.png", [&](size_t index) { return Reply{.body = index == 0 ? first : second, .delayMs = 100}; });
  int done = 0;
  std::vector<std::optional<std::string>> names;
  for (int i = 0; i < 2; ++i) {
    root->add(url_image_2::create(
        server.url("/p.png"),
        [&](bool finished, const std::optional<std::string>& file) {
          // The flag adds 0 or 1, so the sum reaches 2 only if both callbacks report the end of
          // their download.
          done += finished;
          names.push_back(file);
        },
        "p.png"));
  }
  ASSERT_TRUE(runUntil([&] { return names.size() == 2; }));
  EXPECT_EQ(done, 2);
  EXPECT_EQ(names, (std::vector<std::optional<std::string>>{"p.png", "p.png"})) << ::testing::PrintToString(logLines());
  EXPECT_EQ(server.requests().size(), 2u) << "neither found the other's file: both fetched";
  const std::optional<std::string> stored = document("p.png");
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(*stored == first || *stored == second) << "a whole answer, never a mix";
  EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

TEST_F(Downloads, AFeedIsStoredExactlyAsReceivedAndDeliveredDecoded) {
  TestServer server;
  // The odd spacing, the key b before a, the escaped letter and the trailing blanks would all be
  // lost if the value were parsed and written out again, since nlohmann::json sorts keys and
  // writes UTF-8.
  const std::string raw = "{ \"b\" : 1,\n  \"a\": [true, \"\\u00e4\"] }  ";
  server.reply("/home.json", Reply{.body = raw});
  // Unlike a stored picture, a stored feed does not stop the request; its content must give way to
  // the new answer.
  storeDocument("home.json", "{\"stored\": \"before\"}");
  std::shared_ptr<const json> delivered;
  int calls = 0;
  auto loader = root->add(url_json_2::create(server.url("/home.json"), "home.json", [&](std::shared_ptr<const json> d) {
    ++calls;
    delivered = d;
  }));
  EXPECT_EQ(loader->identifier, "url_json_2(" + server.url("/home.json") + ", home.json)");
  ASSERT_TRUE(runUntil([&] { return calls > 0; }));
  ASSERT_TRUE(delivered);
  EXPECT_EQ(*delivered, json::parse(raw));
  EXPECT_EQ(document("home.json"), raw) << "not re-encoded";
  // Polled, not checked once, because a temporary name may still exist for a moment after the
  // callback.
  EXPECT_TRUE(runUntil([&] { return temporaryFiles().empty(); })) << "the old feed's link is released";
  runFor(30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(root->children.size(), 1u) << "the feed download does not remove itself";
}

TEST_F(Downloads, AFileThatCannotBeWrittenIsALoggedFailureAndStaysAsItWas) {
  TestServer server;
  server.reply("/x", Reply{.body = "{\"a\":1}"});
  // A directory that already bears the target name makes the write fail even for a user whom file
  // permissions do not stop.
  for (const char* name : {"feed.json", "pic.png", "pkg.zip"}) std::filesystem::create_directory(documentPath(name));
  std::vector<std::string> seen;
  root->add(url_json_2::create(server.url("/x"), "feed.json", [&](std::shared_ptr<const json> d) {
    seen.push_back(d ? "json:value" : "json:nothing");
  }));
  root->add(url_image_2::create(
      server.url("/x"),
      [&](bool finished, const std::optional<std::string>& file) {
        seen.push_back(std::string("image:") + (finished ? "true," : "false,") + file.value_or("-"));
      },
      "pic.png"));
  root->add(url_zip_object_2::create(
      server.url("/x"), [&] { seen.push_back("zip:complete"); }, {}, [&] { seen.push_back("zip:error"); }, "pkg.zip"));
  // Three loaders give four entries, because the package download reports its error and its
  // completion.
  ASSERT_TRUE(runUntil([&] { return seen.size() == 4; }));
  // The three answers may arrive in any order. Sorting also hides the order of the two package
  // entries, which the refused names test checks.
  std::sort(seen.begin(), seen.end());
  // The picture's flag is true although nothing was stored: it says that the download has ended,
  // and only the absent name tells of the failure.
  EXPECT_EQ(seen, (std::vector<std::string>{"image:true,-", "json:nothing", "zip:complete", "zip:error"}));
  for (const char* name : {"feed.json", "pic.png", "pkg.zip"}) {
    EXPECT_TRUE(logged("Could not open file: " + documentPath(name) + ": Is a directory")) << name;
    EXPECT_TRUE(std::filesystem::is_directory(documentPath(name))) << name;
  }
  EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

TEST_F(Downloads, FileNamesOutsideTheDocumentsFolderAreRefusedWithoutARequest) {
  TestServer server;
  server.reply("/x", Reply{.body = "{}"});
  // The explicit length 3 keeps the zero byte inside the last name; without it the string would
  // end after x and be an acceptable name.
  const std::string names[] = {"", ".", "..", "a/b.png", "../up.png", "/etc/passwd", std::string("x\0y", 3)};
  for (const std::string& name : names) {
    clearLog();
    std::vector<std::string> seen;
    root->add(url_json_2::create(server.url("/x"), name, [&](std::shared_ptr<const json> d) {
      seen.push_back(d ? "json:value" : "json:nothing");
    }));
    root->add(url_image_2::create(
        server.url("/x"),
        [&](bool finished, const std::optional<std::string>& file) {
          seen.push_back(std::string("image:") + (finished ? "true," : "false,") + file.value_or("-"));
        },
        name));
    root->add(url_zip_object_2::create(
        server.url("/x"), [&] { seen.push_back("zip:complete"); }, {}, [&] { seen.push_back("zip:error"); }, name));
    // A single frame is enough because a refusal waits for no answer. The entries therefore come
    // in the order in which the loaders were added.
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"json:nothing", "image:true,-", "zip:error", "zip:complete"}));
    std::string shown;
    // The log writes a zero byte as a backslash and a 0, so the three-byte name is expected there
    // as four characters.
    for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    for (const char* loader : {"url_json_2", "url_image_2", "url_zip_object_2"})
      EXPECT_TRUE(logged(std::string("ERROR: refused file name for ") + loader + ": \"" + shown + "\"")) << loader;
    runFor(10);
    // The loaders refer to the seen list of this round, so they have to leave the tree before the
    // round ends.
    for (auto& child : root->children) child->removeSelf();
    frame();
  }
  // The picture cache's rule names every address inside its folder, even one of no host,
  // whose download then fails without a request.
  std::vector<std::string> seen;
  root->add(url_image_2::create("http://", [&](bool finished, const std::optional<std::string>& file) {
    seen.push_back(std::string(finished ? "true," : "false,") + file.value_or("-"));
  }));
  ASSERT_TRUE(runUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, std::vector<std::string>{"true,-"});
  // The server lives through the whole test, so this also covers every refused name of the loop.
  EXPECT_EQ(server.connections(), 0u);
}

TEST_F(Downloads, APackageReplacesAStoredOneAndPassesThroughTheStoredHook) {
  TestServer server;
  server.reply("/ads/pkg", Reply{.body = "new package", .contentType = "application/zip"});
  storeDocument("0123abcd.zip", "old package");
  std::vector<std::string> seen;
  auto loader = root->add(url_zip_object_2::create(
      server.url("/ads/pkg"), [&] { seen.push_back("complete"); }, [&] { seen.push_back("data"); },
      [&] { seen.push_back("error"); }, "0123abcd.zip"));
  EXPECT_EQ(loader->identifier, "url_zip_object2(" + server.url("/ads/pkg") + ")");
  // The identifier and this line write url_zip_object2, whereas the refusal message writes
  // url_zip_object_2; both spellings are checked as they stand.
  EXPECT_EQ(logLines(), std::vector<std::string>{"url_zip_object2:new(" + server.url("/ads/pkg") + ")"});
  // The hook can still be set after creation because no frame has run yet. It must come before the
  // completion, and the data callback must not come at all.
  loader->packageStored = [&](const std::string& name) { seen.push_back("stored:" + name); };
  ASSERT_TRUE(runUntil([&] { return !seen.empty() && seen.back() == "complete"; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"stored:0123abcd.zip", "complete"}));
  EXPECT_EQ(document("0123abcd.zip"), "new package");
  runFor(20);
  EXPECT_EQ(root->children.size(), 1u) << "the package download does not remove itself";
}

TEST_F(Downloads, TwentyDownloadsRunWhileFramesGoOn) {
  TestServer server;
  // Request 0 is answered after 50 ms and request 19 after 50 + 190 = 240 ms, so the answers are
  // spread over many frames.
  server.reply("/p.png", [](size_t index) {
    return Reply{.body = std::string(100000, static_cast<char>('a' + index % 26)),
                 .delayMs = 50 + 10 * static_cast<int>(index)};
  });
  int done = 0;
  for (int i = 0; i < 20; ++i) {
    // Twenty different names keep one download from finding another's picture. The count requires
    // a file name too, since a failed download also reports that it has finished.
    root->add(url_image_2::create(
        server.url("/p.png"),
        [&](bool finished, const std::optional<std::string>& file) { done += finished && file.has_value(); },
        "p" + std::to_string(i) + ".png"));
  }
  // Frame count and longest frame start here, so adding the loaders does not weigh on them.
  driver.resetStats();
  ASSERT_TRUE(runUntil([&] { return done == 20; }));
  EXPECT_GT(driver.frames(), 20u) << "frames went on while the answers took 50 to 240 ms";
  EXPECT_EQ(server.requests().size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(document("p" + std::to_string(i) + ".png")->size(), 100000u);
  // The figure itself comes from bench/loader_bench.cpp.
  RecordProperty("longest_frame_ms", std::to_string(driver.longestFrameMs()));
}

}  // namespace
}  // namespace zt

// The lifecycle every background loader shares: one callback on the frame loop, a repaint
// requested at every poll while a worker exists, no callback at all once removed, a poll
// only while drawn, and a refused worker start reported through the failure callback.
// One table of the seven loaders drives each behaviour.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <thread>

#include "framework/net/http_post.h"
#include "framework/net/http_post2.h"
#include "framework/net/https_request.h"
#include "framework/net/url_image_2.h"
#include "framework/net/url_json_2.h"
#include "framework/net/url_json_2_backup.h"
#include "framework/net/url_zip_object_2.h"
#include "tests/framework/net/loader_fixture.h"
#include "tests/testkit/net/test_server.h"

namespace zt {
namespace {

using testkit::Reply;
using testkit::TestServer;
using json = nlohmann::json;
using Seen = std::vector<std::string>;

// Puts seven loaders through the same checks by way of a table: each row builds one loader whose
// callbacks write short texts into a list, and names the texts expected after success and after a
// refused start. The tests serve every path, hang the loaders below holder nodes, step frames and
// compare the whole list, so a missing, surplus or reordered callback fails. The loaders keep
// references to these lists, which must therefore stay in place until the loaders have left the
// tree.
std::string shape(const std::shared_ptr<const json>& value) { return value ? "value" : "nothing"; }

struct LoaderKind {
  const char* name;
  const char* path;  // on the test server
  // The loader made here keeps a reference to seen; the caller has to keep that list alive, and at
  // the same address, while callbacks can still come.
  std::function<std::shared_ptr<object>(const std::string& url, Seen& seen)> make;
  Seen success;  // the callbacks of a successful exchange
  Seen refused;  // the callbacks when no worker could start
};

// The table is built on the first call and shared afterwards, so an index into it means the same
// loader in every loop and in the lists kept beside it.
const std::vector<LoaderKind>& kinds() {
  static const std::vector<LoaderKind> k = {
      {"https_request",
       "/r",
       [](const std::string& url, Seen& seen) -> std::shared_ptr<object> {
         // The text records which of the three optionals are present. Only the error is written
         // out, because its wording is part of the expectation.
         return https_request::create(url, [&seen](const auto& body, const auto& headers, const auto& error) {
           seen.push_back(std::string("complete(") + (body ? "body" : "-") + "," + (headers ? "headers" : "-") + "," +
                          (error ? "error:" + *error : "-") + ")");
         });
       },
       {"complete(body,headers,-)"},
       {"complete(-,-,error:could not start a worker thread: 0 are running)"}},
      {"http_post",
       "/post",
       [](const std::string& url, Seen& seen) -> std::shared_ptr<object> {
         return http_post::create(
             url, {{"a", "b"}}, [&seen](auto value) { seen.push_back("complete(" + shape(value) + ")"); },
             [&seen] { seen.push_back("error()"); });
       },
       {"complete(value)"},
       {"error()"}},
      {"url_json_2",
       "/feed.json",
       [](const std::string& url, Seen& seen) -> std::shared_ptr<object> {
         // A refused start reaches this loader's completion callback with a null value, and its
         // error callback stays silent although one is given.
         return url_json_2::create(
             url, "feed.json", [&seen](auto value) { seen.push_back("complete(" + shape(value) + ")"); },
             [&seen] { seen.push_back("error()"); });
       },
       {"complete(value)"},
       {"complete(nothing)"}},
      {"url_image_2",
       "/pic.png",
       [](const std::string& url, Seen& seen) -> std::shared_ptr<object> {
         return url_image_2::create(
             url,
             [&seen](bool finished, const std::optional<std::string>& name) {
               // The second argument holds a file name after success but the error text after a
               // refused start, where the flag is false.
               seen.push_back(std::string("complete(") + (finished ? "true" : "false") + "," + name.value_or("-") +
                              ")");
             },
             "pic.png");
       },
       {"complete(true,pic.png)"},
       {"complete(false,could not start a worker thread: 0 are running)"}},
      {"url_zip_object_2",
       "/pkg.zip",
       [](const std::string& url, Seen& seen) -> std::shared_ptr<object> {
         // Completion follows the error here, so complete() alone does not mean that a package was
         // stored.
         return url_zip_object_2::create(
             url, [&seen] { seen.push_back("complete()"); }, [&seen] { seen.push_back("data()"); },
             [&seen] { seen.push_back("error()"); }, "pkg.zip");
       },
       {"complete()"},
       {"error()", "complete()"}},
      {"http_post2",
       "/post2",
       [](const std::string& url, Seen& seen) -> std::shared_ptr<object> {
         return http_post2::create(
             url, {{"a", "b"}}, [&seen](auto value) { seen.push_back("complete(" + shape(value) + ")"); },
             [&seen] { seen.push_back("error()"); });
       },
       {"complete(value)"},
       {"error()"}},
      {"url_json_2_backup",
       "/old.json",
       [](const std::string& url, Seen& seen) -> std::shared_ptr<object> {
         // Unlike url_json_2, this loader reports a refused start twice: first through the error
         // callback, then as a completion with nothing.
         return url_json_2_backup::create(
             url, "old.json", [&seen](auto value) { seen.push_back("complete(" + shape(value) + ")"); },
             [&seen] { seen.push_back("error()"); });
       },
       {"complete(value)"},
       {"error()", "complete(nothing)"}},
  };
  return k;
}

class LoaderLifecycle : public testkit::LoaderTest {
 protected:
  // Every path answers a small JSON document after `delayMs`.
  void serve(TestServer& server, int delayMs) {
    // One small JSON text serves all: the feed and post loaders need an answer that decodes, while
    // the picture and package loaders are expected to succeed with these bytes too.
    for (const LoaderKind& k : kinds()) server.reply(k.path, Reply{.body = "{\"ok\":1}", .delayMs = delayMs});
  }
  // Waits (drawing nothing of the loaders) until the server has answered `count` requests
  // and the workers have had time to end.
  void waitForAnswers(TestServer& server, size_t count, int delayMs) {
    // After 5 seconds the wait gives up without failing; the caller's own expectations have to
    // notice.
    const double end = testkit::realNowMs() + 5000;
    while (server.requests().size() < count && testkit::realNowMs() < end) frame();
    // The delay is added again in case a request is counted before its answer goes out. A delay of
    // 200 gives a further 500 ms.
    const double settle = testkit::realNowMs() + delayMs + 300;
    while (testkit::realNowMs() < settle) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

TEST_F(LoaderLifecycle, EachLoaderCallsBackOnceFromItsFrameStep) {
  TestServer server;
  serve(server, 0);
  for (const LoaderKind& k : kinds()) {
    Seen seen;
    auto holder = root->add(object::create("holder"));
    holder->add(k.make(server.url(k.path), seen));
    // The comparison is "at least", so a surplus callback also ends the wait and is then caught by
    // the exact comparison below.
    ASSERT_TRUE(runUntil([&] { return seen.size() >= k.success.size(); })) << k.name;
    // Gives a second callback 50 ms in which to show itself.
    runFor(50);
    EXPECT_EQ(seen, k.success) << k.name;
    // The picture download has already left by itself; removing the holder clears up alike for
    // every kind before seen goes out of scope.
    holder->removeSelf();
    frame();
  }
}

TEST_F(LoaderLifecycle, ARepaintIsRequestedOnEveryFrameWhileAWorkerExists) {
  TestServer server;
  serve(server, 150);
  for (const LoaderKind& k : kinds()) {
    Seen seen;
    auto holder = root->add(object::create("holder"));
    holder->add(k.make(server.url(k.path), seen));
    int frames = 0;
    const double end = testkit::realNowMs() + 5000;
    // The list is looked at only between frames, so the frame that delivers the callback must
    // request a repaint as well.
    while (seen.empty() && testkit::realNowMs() < end) {
      EXPECT_TRUE(frameRequestsRepaint()) << k.name << " frame " << frames;
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // With 2 ms of sleep per round, 150 ms allow about 75 frames at most; asking for more than 5
    // leaves room for a slow machine.
    EXPECT_GT(frames, 5) << k.name << ": the answer took 150 ms";
    EXPECT_FALSE(frameRequestsRepaint()) << k.name << ": nothing pending after the callback";
    holder->removeSelf();
    frame();
  }
}

TEST_F(LoaderLifecycle, ALoaderRemovedBeforeItsWorkerEndsNeverCallsBack) {
  enum class How { itself, itsParent, inTheFrameItWouldCallBack };
  for (How how : {How::itself, How::itsParent, How::inTheFrameItWouldCallBack}) {
    clearDocuments();  // a stored picture would end its worker at once
    // A new server for each way of removal starts the request count at zero, which waitForAnswers
    // relies on.
    TestServer server;
    serve(server, 200);
    // Sized once and never grown, because each loader holds a reference to its own element.
    std::vector<Seen> seen(kinds().size());
    // These pointers keep the loaders alive after their removal, so silence comes from the removal
    // itself and not from the object being destroyed.
    std::vector<std::shared_ptr<object>> holders, loaders;
    // Added before the holders so that its step runs before theirs; in the third case it has to
    // act ahead of the polls in the same frame.
    auto remover = root->add(object::create("remover"));
    for (size_t i = 0; i < kinds().size(); ++i) {
      holders.push_back(root->add(object::create("holder")));
      loaders.push_back(holders.back()->add(kinds()[i].make(server.url(kinds()[i].path), seen[i])));
    }
    frame();
    if (how == How::inTheFrameItWouldCallBack) {
      // Keep the loaders unpolled until their workers have ended; then, in the frame that
      // would deliver, a node drawn before them removes them.
      for (auto& h : holders) h->visible = false;
      waitForAnswers(server, kinds().size(), 200);
      // The step runs again on later frames until the remover goes, so removeSelf is repeated on
      // loaders that have already been removed.
      remover->step = [&loaders](double) {
        for (auto& l : loaders) l->removeSelf();
      };
      for (auto& h : holders) h->visible = true;
    } else {
      for (size_t i = 0; i < kinds().size(); ++i) (how == How::itself ? loaders[i] : holders[i])->removeSelf();
    }
    // In the third case the first frame driven in here is the one that would have delivered the
    // results.
    waitForAnswers(server, kinds().size(), 200);
    // The abandoned workers run out on their own.
    EXPECT_TRUE(runUntil([this] { return host().workers().running() == 0; }, 10000));
    for (size_t i = 0; i < kinds().size(); ++i)
      EXPECT_TRUE(seen[i].empty()) << kinds()[i].name << " removed " << static_cast<int>(how);
    EXPECT_FALSE(document("feed.json").has_value()) << "a removed feed download writes nothing";
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{}) << "nor leaves its staged file";
    remover->removeSelf();
    for (auto& h : holders) h->removeSelf();
    frame();
    loaders.clear();  // released here, their workers long ended or abandoned
  }
}

TEST_F(LoaderLifecycle, AHiddenAncestorDelaysTheCallbackUntilItIsDrawnAgain) {
  TestServer server;
  serve(server, 0);
  std::vector<Seen> seen(kinds().size());
  auto hidden = root->add(object::create("hidden"));
  // The extra level makes the hidden node a grandparent, so a check of the direct parent alone
  // would not pass.
  auto middle = hidden->add(object::create("middle"));
  for (size_t i = 0; i < kinds().size(); ++i) middle->add(kinds()[i].make(server.url(kinds()[i].path), seen[i]));
  // Hidden before any frame has run, so no loader has been polled yet.
  hidden->visible = false;
  waitForAnswers(server, kinds().size(), 0);
  for (size_t i = 0; i < kinds().size(); ++i) EXPECT_TRUE(seen[i].empty()) << kinds()[i].name;
  hidden->visible = true;
  // One frame must deliver all seven results, since the workers had time to end during the wait.
  frame();
  for (size_t i = 0; i < kinds().size(); ++i) EXPECT_EQ(seen[i], kinds()[i].success) << kinds()[i].name;
}

TEST_F(LoaderLifecycle, ARefusedWorkerStartIsReportedThroughTheFailureCallback) {
  TestServer server;
  serve(server, 0);
  // With a limit of zero no worker can start. The expected messages say that 0 are running because
  // each tear-down waits for the workers to end; it also sets the limit back to 64.
  host().workers().maxThreads = 0;
  for (const LoaderKind& k : kinds()) {
    Seen seen;
    clearLog();
    auto holder = root->add(object::create("holder"));
    holder->add(k.make(server.url(k.path), seen));
    // Neither creating the loader nor adding it to the tree may call back, even though the start
    // is bound to be refused.
    EXPECT_TRUE(seen.empty()) << k.name << ": callbacks come from the frame step only";
    frame();
    EXPECT_EQ(seen, k.refused) << k.name;
    frame();
    EXPECT_EQ(seen, k.refused) << k.name << ": once";
    holder->removeSelf();
    frame();
  }
  EXPECT_EQ(server.connections(), 0u);
}

}  // namespace
}  // namespace zt

// The std::thread worker service: ends, joins, failures, refused starts, abandoned jobs.
#include "host/common/thread_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace zt::host {
namespace {

// Starts small jobs on ThreadWorkers and judges them by the Worker handles, the error string,
// running() and the values the jobs leave behind. Two tests hold a job open with a release flag,
// so that the limit or the count can be checked while it surely still runs. waitFor polls
// finished() every millisecond with no deadline: a held job must be released first, and one that
// never ends hangs the test instead of failing it.
void waitFor(const Worker& w) {
  while (!w.finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(ThreadWorkers, AJobRunsToItsEndAndIsJoinedForHowItEnded) {
  ThreadWorkers workers;
  auto result = std::make_shared<int>(0);
  std::string error;
  auto ok = workers.start([result] { *result = 42; }, &error);
  // The exception has to be caught inside the worker: one that escapes a std::thread's function
  // calls std::terminate and would end the whole test binary.
  auto thrown = workers.start([] { throw std::runtime_error("boom"); }, &error);
  ASSERT_TRUE(ok && thrown) << error;
  waitFor(*ok);
  waitFor(*thrown);
  WorkerEnd okEnd = ok->join();
  EXPECT_TRUE(okEnd.ranToEnd);
  EXPECT_EQ(okEnd.error, "");
  EXPECT_EQ(*result, 42);
  WorkerEnd thrownEnd = thrown->join();
  EXPECT_FALSE(thrownEnd.ranToEnd);
  EXPECT_EQ(thrownEnd.error, "boom");
  EXPECT_TRUE(thrown->join().error == "boom") << "a second join repeats the first";
  EXPECT_EQ(workers.running(), 0u);
}

TEST(ThreadWorkers, AStartBeyondTheLimitIsRefusedWithAReason) {
  ThreadWorkers workers;
  workers.maxThreads = 1;
  std::atomic<bool> release{false};
  std::string error;
  auto first = workers.start(
      [&release] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      },
      &error);
  ASSERT_TRUE(first);
  // The first job still spins on its flag, so the single place is taken and this start yields null
  // plus a reason.
  EXPECT_EQ(workers.start([] {}, &error), nullptr);
  EXPECT_EQ(error, "could not start a worker thread: 1 are running");
  release = true;
  waitFor(*first);
  first->join();
  EXPECT_NE(workers.start([] {}, &error), nullptr) << "a joined thread frees its place";
}

TEST(ThreadWorkers, AnAbandonedJobRunsOutWithoutAnyoneWaitingAndIsReaped) {
  ThreadWorkers workers;
  std::atomic<bool> release{false};
  auto ran = std::make_shared<std::atomic<bool>>(false);
  std::string error;
  auto w = workers.start(
      [&release, ran] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        *ran = true;
      },
      &error);
  ASSERT_TRUE(w);
  w.reset();  // returns at once although the job still runs
  EXPECT_EQ(workers.running(), 1u);
  release = true;
  while (workers.running() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(*ran);
  // With room for just one thread, this start succeeds only if the abandoned one no longer counts.
  workers.maxThreads = 1;
  EXPECT_NE(workers.start([] {}, &error), nullptr) << "the abandoned thread was reaped: " << error;
}

TEST(ThreadWorkers, DestructionWaitsForTheJobsStillRunning) {
  auto ran = std::make_shared<std::atomic<bool>>(false);
  // Declared outside the block so that the handle outlives the service.
  std::unique_ptr<Worker> kept;
  {
    ThreadWorkers workers;
    std::string error;
    kept = workers.start(
        [ran] {
          // Long enough that the job is normally still running when the block closes; the flag
          // read afterwards then shows that the destructor waited.
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          *ran = true;
        },
        &error);
    ASSERT_TRUE(kept);
  }
  EXPECT_TRUE(*ran);
  EXPECT_TRUE(kept->finished());
  EXPECT_TRUE(kept->join().ranToEnd) << "a handle outliving its service still joins";
}

}  // namespace
}  // namespace zt::host

// The background job managers: one job at a time with the hand-over in
// update, the queue of the functions manager, and jobs that fail.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gui/characters/AsyncFunctionsManager.hpp"
#include "gui/characters/ThreadLoaderManager.hpp"
#include "gui/characters/loader_fixture.hpp"

namespace {

using corva::tidewell::gui::AsyncFunctionsManager;
using corva::tidewell::gui::ThreadLoaderManager;

// Lets a job run on once the test opens it.
class Gate {
 public:
  // A promise hands out its future once, so one gate serves one wait; a second call would throw
  // std::future_error. Opening before the wait is fine, because the set value stays in the shared
  // state.
  void wait() { opened_.get_future().wait(); }
  void open() { opened_.set_value(); }

 private:
  std::promise<void> opened_;
};

TEST(ThreadLoaderManager, InlineJobsHandOverInUpdateAndRefuseRequestsUntilThen) {
  const loader_test::ThreadsSetting threads(false);
  ThreadLoaderManager manager("test-jobs");
  std::vector<std::string> journal;
  EXPECT_TRUE(manager.start_callback_job([&] { journal.push_back("job 1"); }, [&] { journal.push_back("done 1"); }));
  EXPECT_EQ(journal, (std::vector<std::string>{"job 1"})) << "the job runs inside the start call";
  // The refused request is dropped, not queued: neither "job 2" nor "done 2" ever reaches the
  // journal.
  EXPECT_FALSE(manager.start_callback_job([&] { journal.push_back("job 2"); }, [&] { journal.push_back("done 2"); }))
      << "a finished job not yet taken still holds the manager";
  manager.update(0.0f);
  // The second update shows that a completion is delivered once; a repeated hand-over would add
  // another "done 1".
  manager.update(0.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"job 1", "done 1"}));
  EXPECT_FALSE(manager.is_busy());
}

TEST(ThreadLoaderManager, ACallbackMayStartTheNextJob) {
  const loader_test::ThreadsSetting threads(false);
  ThreadLoaderManager manager("test-jobs");
  int completed = 0;
  bool next_accepted = false;
  // An empty job function is accepted and still completes. The manager must count as free before
  // it invokes the callback, or the nested start would be refused.
  manager.start_callback_job({}, [&] {
    ++completed;
    next_accepted = manager.start_callback_job({}, [&] { ++completed; });
  });
  manager.update(0.0f);
  EXPECT_TRUE(next_accepted);
  // Takes the job started inside the first callback, which brings completed from 1 to 2.
  manager.update(0.0f);
  EXPECT_EQ(completed, 2);
}

// A job that raises must neither end the process nor hold the manager for
// good: it completes, and the next request is accepted.
TEST(ThreadLoaderManager, AJobThatRaisesCompletesOnEitherPath) {
  // The two paths fail differently: inline, an escaping exception would come out of the start
  // call, while one leaving a thread's function would end in std::terminate.
  for (const bool with_threads : {false, true}) {
    SCOPED_TRACE(with_threads ? "worker thread" : "inline");
    const loader_test::ThreadsSetting threads(with_threads);
    ThreadLoaderManager manager("test-jobs");
    bool completed = false;
    ASSERT_TRUE(
        manager.start_callback_job([] { throw std::runtime_error("no such file"); }, [&] { completed = true; }));
    while (manager.is_busy()) manager.update(0.0f);
    EXPECT_TRUE(completed);
    // This last job is never taken by an update, so the manager is also destroyed with a job still
    // held.
    EXPECT_TRUE(manager.start_callback_job({}, {}));
  }
}

TEST(ThreadLoaderManager, AnAnimationThatCannotLoadCompletesEmpty) {
  const loader_test::ThreadsSetting threads(false);
  ThreadLoaderManager manager("test-animations");
  bool called = false;
  // A failed load is reported through the same callback with a null pointer, so receivers have to
  // check for null before they use the animation.
  manager.start_animation3d_job("data/none.a3d", [&](std::shared_ptr<corva::kite::a3d::Animation> animation) {
    called = true;
    EXPECT_EQ(animation, nullptr);
  });
  manager.update(0.0f);
  EXPECT_TRUE(called);
}

TEST(ThreadLoaderManager, AWorkerJobCompletesOnTheGameThread) {
  const loader_test::ThreadsSetting threads(true);
  ThreadLoaderManager manager("test-jobs");
  Gate gate;
  std::thread::id job_thread;
  std::thread::id callback_thread;
  manager.start_callback_job(
      [&] {
        // Keeps the job running across the checks below. Without the gate it could finish before
        // the first update, which might then complete it and leave the manager free.
        gate.wait();
        job_thread = std::this_thread::get_id();
      },
      [&] { callback_thread = std::this_thread::get_id(); });
  manager.update(0.0f);
  EXPECT_TRUE(manager.is_busy()) << "update does not wait for a running job";
  EXPECT_FALSE(manager.start_callback_job({}, {}));
  gate.open();
  while (manager.is_busy()) manager.update(0.0f);
  // Both ids are read after the loop has seen the manager free, so the job and its callback are
  // over by then.
  EXPECT_NE(job_thread, std::this_thread::get_id());
  EXPECT_EQ(callback_thread, std::this_thread::get_id());
}

TEST(ThreadLoaderManager, DestructionWaitsForTheRunningJobWithoutItsCallback) {
  const loader_test::ThreadsSetting threads(true);
  std::atomic<bool> job_ended = false;
  bool callback_ran = false;
  Gate gate;
  // Declared outside the block so that it outlives the manager and can be joined afterwards;
  // destroying a std::thread that is still joinable ends the process.
  std::thread opener;
  {
    ThreadLoaderManager manager("test-jobs");
    manager.start_callback_job(
        [&] {
          gate.wait();
          job_ended = true;
        },
        [&] { callback_ran = true; });
    // The gate opens about 20 ms later, normally while the closing brace is already destroying the
    // manager. The destructor therefore has to block until the job ends, and job_ended tells
    // whether it did.
    opener = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      gate.open();
    });
  }
  opener.join();
  EXPECT_TRUE(job_ended);
  EXPECT_FALSE(callback_ran);
}

TEST(AsyncFunctionsManager, JobsRunOneAfterAnotherInStartOrder) {
  const loader_test::ThreadsSetting threads(true);
  AsyncFunctionsManager manager;
  Gate gate;
  std::atomic<int> running = 0;
  std::atomic<int> overlaps = 0;
  std::vector<int> order;  // written by the jobs, one at a time
  std::vector<int> callbacks;
  for (int n = 0; n < 5; ++n) {
    // The job number is captured by copy because the loop variable changes and is gone before the
    // later jobs run; the counters and vectors are shared by reference.
    manager.start(
        [&, n] {
          // fetch_add returns the value before the addition, so anything but 0 means that another
          // job is inside at this moment.
          if (running.fetch_add(1) != 0) ++overlaps;
          // Holding job 0 keeps the four others queued behind it, which makes the empty callback
          // list after the first update certain rather than a matter of timing.
          if (n == 0) gate.wait();
          order.push_back(n);
          running.fetch_sub(1);
        },
        [&, n] { callbacks.push_back(n); });
  }
  manager.update(0.0f);
  EXPECT_TRUE(callbacks.empty()) << "update returns at once while a job runs";
  gate.open();
  while (callbacks.size() < 5) manager.update(0.0f);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(callbacks, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(overlaps, 0);
}

TEST(AsyncFunctionsManager, InlineJobsRunAtStartAndCompleteInUpdate) {
  const loader_test::ThreadsSetting threads(false);
  AsyncFunctionsManager manager;
  std::vector<std::string> journal;
  manager.start([&] { journal.push_back("job"); }, [&] { journal.push_back("done"); });
  // The exception stays inside start and the failed job still gets its completion. Unlike
  // ThreadLoaderManager, this manager accepts a second request before the first is taken, and one
  // update then delivers both callbacks in start order.
  manager.start([] { throw std::runtime_error("broken"); }, [&] { journal.push_back("done after failure"); });
  EXPECT_EQ(journal, (std::vector<std::string>{"job"}));
  manager.update(0.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"job", "done", "done after failure"}));
}

TEST(AsyncFunctionsManager, DestructionDropsWaitingJobsAndWaitsForTheRunningOne) {
  const loader_test::ThreadsSetting threads(true);
  Gate gate;
  std::atomic<int> ran = 0;
  bool callback_ran = false;
  std::thread opener;
  {
    AsyncFunctionsManager manager;
    std::promise<void> started;
    manager.start(
        [&] {
          started.set_value();
          gate.wait();
          ++ran;
        },
        [&] { callback_ran = true; });
    // Waits behind the held first job and is dropped with the manager, so ran ends at 1, not 2.
    manager.start([&] { ++ran; }, [&] { callback_ran = true; });
    // Makes sure that the first job is running before the manager is destroyed; otherwise it could
    // still be waiting and be dropped as well, leaving ran at 0.
    started.get_future().wait();
    opener = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      gate.open();
    });
  }
  opener.join();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(callback_ran);
}

}  // namespace

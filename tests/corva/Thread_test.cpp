/*
 * Checks the life of a corva::Thread: creating, suspending, joining, closing and setting a
 * priority. The thread functions report through the argument pointer, either into a locked Journal
 * that records order or into an atomic flag. One object can be used for several threads in turn,
 * and after join or close its handle is null and its id 0.
 */
#include "corva/Thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "corva/Exception.hpp"
#include "corva/log_test_support.hpp"
#include "corva/occurrences.hpp"

namespace {

// The order in which the test threads got somewhere.
struct Journal {
  std::mutex mutex;
  std::vector<std::string> entries;
  void add(const std::string& entry) {
    std::lock_guard lock(mutex);
    entries.push_back(entry);
  }
};

unsigned slow_first(void* argument) {
  auto& journal = *static_cast<Journal*>(argument);
  journal.add("first begins");
  // The pause gives the second thread time to get in between if create did not wait for the first.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  journal.add("first ends");
  return 0;
}

unsigned quick_second(void* argument) {
  static_cast<Journal*>(argument)->add("second");
  return 0;
}

TEST(Thread, SecondCreateRunsAfterTheFirstHasEnded) {
  Journal journal;
  corva::Thread thread;
  thread.create(nullptr, 0, slow_first, &journal, 0);
  const unsigned first_id = thread.id();
  EXPECT_NE(first_id, 0u);
  thread.create(nullptr, 0x100000, quick_second, &journal, 0);
  EXPECT_NE(thread.handle(), nullptr);
  ASSERT_TRUE(thread.join());
  // Read without the mutex, as both threads have made their entries by now.
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"first begins", "first ends", "second"}));
  EXPECT_EQ(thread.handle(), nullptr);
  EXPECT_EQ(thread.id(), 0u);
}

unsigned set_flag(void* argument) {
  *static_cast<std::atomic<bool>*>(argument) = true;
  return 0;
}

TEST(Thread, CreateSuspendedWaitsForResumeAndIgnoresOtherFlags) {
  std::atomic<bool> ran{false};
  corva::Thread thread;
  // Of these two flags only CREATE_SUSPENDED has an effect; the same 0x10000 alone, further down,
  // starts the thread at once.
  thread.create(nullptr, 0, set_flag, &ran, 0x10000 | platform::CREATE_SUSPENDED);
  EXPECT_EQ(platform::wait_for_thread(thread.handle(), 2), platform::WaitResult::timeout);
  EXPECT_FALSE(ran);
  platform::resume_thread(thread.handle());
  ASSERT_TRUE(thread.join());
  EXPECT_TRUE(ran);

  ran = false;
  thread.create(nullptr, 0, set_flag, &ran, 0x10000);  // not suspended
  ASSERT_TRUE(thread.join());
  EXPECT_TRUE(ran);
}

TEST(Thread, JoinWithoutThreadFailsAndCloseLetsItRunOn) {
  corva::Thread thread;
  EXPECT_FALSE(thread.join());

  std::atomic<bool> ran{false};
  thread.create(nullptr, 0, set_flag, &ran, 0);
  // close lets go of the thread without waiting. The loop at the end keeps ran alive until the
  // thread has written to it.
  thread.close();
  EXPECT_EQ(thread.handle(), nullptr);
  EXPECT_EQ(thread.id(), 0u);
  while (!ran) std::this_thread::yield();
}

TEST(Thread, PriorityFailureIsASystemExceptionAtItsPlace) {
  std::atomic<bool> ran{false};
  corva::Thread thread;
  // Suspended, so that the thread cannot finish before its priority is set.
  thread.create(nullptr, 0, set_flag, &ran, platform::CREATE_SUSPENDED);
  EXPECT_TRUE(thread.set_priority(platform::THREAD_PRIORITY_BELOW_NORMAL));
  const std::string location = "..\\src\\corva\\Thread(118) : corva::Thread::set_priority : ";
  const int logged_before = occurrences(corva_test::default_log_text(), location);
  try {
    // The refused value arrives as EINVAL in the exception, and one line naming the place is added
    // to the log.
    thread.set_priority(3);
    FAIL() << "an unknown priority was taken";
  } catch (const corva::SystemException& failure) {
    EXPECT_EQ(failure.code(), static_cast<std::uint32_t>(EINVAL));
    EXPECT_STREQ(failure.what(), "Invalid argument");
  }
  EXPECT_EQ(occurrences(corva_test::default_log_text(), location), logged_before + 1);
  // Without this the thread would stay suspended and the join would never return.
  platform::resume_thread(thread.handle());
  EXPECT_TRUE(thread.join());
}

}  // namespace

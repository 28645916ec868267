/*
 * Runs real threads through a handle-based interface and checks starting, waiting, suspending,
 * priority, affinity and error codes. The thread function records what it sees in a Probe owned by
 * the test, so a test that lends its Probe waits for the thread before returning. Suspended starts
 * give a window in which settings can be changed before the function runs. Failures are reported
 * by the return value, with errno checked where the reason matters.
 */
#include "platform/thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

// Filled in by the thread and read by the test. stack_size is a plain field, so it may be read
// only after a successful wait for the thread.
struct Probe {
  std::atomic<bool> ran{false};
  std::atomic<unsigned> id{0};
  std::size_t stack_size = 0;
};

// Asks pthreads for the running thread's real stack size rather than trusting the requested one.
// If the query fails, stack_size stays 0. Setting ran last means the id is already stored when ran
// reads true.
unsigned record_run(void* argument) {
  auto& probe = *static_cast<Probe*>(argument);
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &probe.stack_size);
    pthread_attr_destroy(&attributes);
  }
  probe.id = platform::current_thread_id();
  probe.ran = true;
  return 0;
}

TEST(PlatformThread, RunsWithItsIdAndStackSize) {
  Probe probe;
  unsigned id = 0;
  // Requests a stack of 0x100000 bytes, which is 1 MiB; the check below accepts more, as the
  // system may round up.
  platform::ThreadHandle thread = platform::begin_thread(0x100000, record_run, &probe, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(platform::wait_for_thread(thread, platform::INFINITE), platform::WaitResult::signaled);
  EXPECT_TRUE(probe.ran);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(probe.id, id);
  EXPECT_NE(id, platform::current_thread_id());
  EXPECT_GE(probe.stack_size, 0x100000u);
  // A thread that has ended can be waited on again.
  EXPECT_EQ(platform::wait_for_thread(thread, 0), platform::WaitResult::signaled);
  EXPECT_TRUE(platform::close_thread_handle(thread));
}

TEST(PlatformThread, SuspendedThreadWaitsForResume) {
  Probe probe;
  platform::ThreadHandle thread = platform::begin_thread(0, record_run, &probe, platform::CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  // The timeout shows that the thread has not ended, and the unset ran flag that its function has
  // not begun.
  EXPECT_EQ(platform::wait_for_thread(thread, 2), platform::WaitResult::timeout);
  EXPECT_FALSE(probe.ran);
  EXPECT_TRUE(platform::resume_thread(thread));
  EXPECT_EQ(platform::wait_for_thread(thread, platform::INFINITE), platform::WaitResult::signaled);
  EXPECT_TRUE(probe.ran);
  EXPECT_TRUE(platform::close_thread_handle(thread));
}

TEST(PlatformThread, ClosedHandleLeavesTheThreadRunning) {
  std::atomic<bool> release{false};
  std::atomic<bool> done{false};
  // The thread gets pointers to this test's locals, so the test may not return before done is set,
  // which is the thread's last access to them.
  struct Shared {
    std::atomic<bool>* release;
    std::atomic<bool>* done;
  } shared{&release, &done};
  platform::ThreadHandle thread = platform::begin_thread(
      0,
      [](void* argument) -> unsigned {
        auto& s = *static_cast<Shared*>(argument);
        while (!*s.release) std::this_thread::yield();
        *s.done = true;
        return 0;
      },
      &shared, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The thread still spins on release here, so the handle is certain to close while it runs.
  EXPECT_TRUE(platform::close_thread_handle(thread));
  release = true;
  while (!done) std::this_thread::yield();
  SUCCEED() << "the thread ran on after its handle was closed";
}

TEST(PlatformThread, PriorityIsBestEffortButChecked) {
  Probe probe;
  platform::ThreadHandle thread = platform::begin_thread(0, record_run, &probe, platform::CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  for (int priority : {platform::THREAD_PRIORITY_LOWEST, platform::THREAD_PRIORITY_NORMAL,
                       platform::THREAD_PRIORITY_TIME_CRITICAL}) {
    EXPECT_TRUE(platform::set_thread_priority(thread, priority)) << priority;
  }
  // Successful calls need not clear errno, so it is reset to make sure EINVAL comes from the next
  // call.
  errno = 0;
  EXPECT_FALSE(platform::set_thread_priority(thread, 7));
  EXPECT_EQ(errno, EINVAL);
  // The thread must run to its end before the test returns, because it writes to the local probe.
  platform::resume_thread(thread);
  platform::wait_for_thread(thread, platform::INFINITE);
  platform::close_thread_handle(thread);
}

TEST(PlatformThread, AffinityNeedsAnAvailableProcessor) {
  Probe probe;
  platform::ThreadHandle thread = platform::begin_thread(0, record_run, &probe, platform::CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  // Processor 0 may be closed to this process, so the lowest allowed one is searched for. If only
  // 2 and 3 are allowed, first becomes 2 and the mask 1u << 2 is 4.
  int first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  EXPECT_TRUE(platform::set_thread_affinity(thread, 1u << first));
  errno = 0;
  // An empty mask names no processor and is refused with EINVAL.
  EXPECT_FALSE(platform::set_thread_affinity(thread, 0));
  EXPECT_EQ(errno, EINVAL);
  platform::resume_thread(thread);
  platform::wait_for_thread(thread, platform::INFINITE);
  EXPECT_TRUE(probe.ran);
  platform::close_thread_handle(thread);
}

TEST(PlatformThread, NullHandleFailsWithBadHandle) {
  errno = 0;
  EXPECT_EQ(platform::wait_for_thread(nullptr, 0), platform::WaitResult::failed);
  EXPECT_EQ(errno, EBADF);
  EXPECT_FALSE(platform::close_thread_handle(nullptr));
  EXPECT_FALSE(platform::resume_thread(nullptr));
  EXPECT_FALSE(platform::set_thread_priority(nullptr, 0));
}

}  // namespace

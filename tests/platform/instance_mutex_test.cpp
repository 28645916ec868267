#include "platform/instance_mutex.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace platform;

// A name of this test process's own, apart from every other process's.
std::wstring mutex_name() { return L"InstanceMutexTest" + std::to_wstring(::getpid()) + L"Mutex"; }

// Takes the next notice within the time, as a message pump would.
bool take_notice(std::wstring& name, WPARAM& wparam, LPARAM& lparam) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!receive_instance_notice(name, wparam, lparam)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A sender is told that its notice was taken only when the holder's pump
// took it in time; without a holder the notice reaches nobody.
TEST(InstanceMutex, ANoticeIsAnsweredOnlyWhenTheHolderTakesIt) {
  bool exists = true;
  const InstanceMutex held = create_instance_mutex(mutex_name(), exists);
  ASSERT_NE(held, nullptr);
  ASSERT_FALSE(exists);
  bool again = false;
  close_instance_mutex(create_instance_mutex(mutex_name(), again));
  EXPECT_TRUE(again) << "a second process finds the mutex held";

  // Nobody pumps: the notice waits unanswered.
  EXPECT_FALSE(notify_instance_holder(mutex_name(), L"NotifyTest", 0, 0, 50));
  std::wstring name;
  WPARAM wparam = 1;
  LPARAM lparam = 1;
  ASSERT_TRUE(take_notice(name, wparam, lparam));
  EXPECT_EQ(name, L"NotifyTest");

  // Taken while the sender waits: answered.
  std::future<bool> told = std::async(std::launch::async, [] {
    return notify_instance_holder(mutex_name(), L"NotifyTest", 7, -3, 10000);
  });
  ASSERT_TRUE(take_notice(name, wparam, lparam));
  EXPECT_TRUE(told.get());
  EXPECT_EQ(wparam, 7u);
  EXPECT_EQ(lparam, -3);

  close_instance_mutex(held);
  EXPECT_FALSE(notify_instance_holder(mutex_name(), L"NotifyTest", 0, 0, 50)) << "no holder";
}

}  // namespace

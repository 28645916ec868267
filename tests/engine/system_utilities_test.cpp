/*
 * Checks the platform answers, DirectX error names, leak report, random numbers and lock. The
 * allocation records and the process's random generator are shared by the whole process, so a test
 * that uses them sets up what it needs, and the leak test removes its records again. The lock test
 * needs a second thread, since the owner itself is let in again.
 */
#include "engine/system_utilities.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "engine/CriticalLock.hpp"
#include "engine/RandomGenerator.hpp"
#include "engine_test_support.hpp"

namespace {

TEST(SystemUtilities, VersionAnswers) {
  EXPECT_FALSE(Kite::IsWindows9xFamily());
  EXPECT_TRUE(Kite::IsWindowsVistaOrNewer());
}

TEST(SystemUtilities, DirectXErrorNames) {
  EXPECT_STREQ(Kite::DirectXErrorName(0), "S_OK");
  // Codes with the top bit set do not fit a signed 32-bit literal, hence the cast to the negative
  // value.
  EXPECT_STREQ(Kite::DirectXErrorName(static_cast<std::int32_t>(0x887601C2)), "DDERR_SURFACELOST");
  EXPECT_STREQ(Kite::DirectXErrorName(static_cast<std::int32_t>(0x8876086C)), "D3DERR_INVALIDCALL");
  EXPECT_STREQ(Kite::DirectXErrorName(static_cast<std::int32_t>(0x88780096)), "DSERR_BUFFERLOST");
  EXPECT_STREQ(Kite::DirectXErrorName(static_cast<std::int32_t>(0x80070057)), "E_INVALIDARG");
  EXPECT_STREQ(Kite::DirectXErrorName(12345), "Unknown");
}

TEST(SystemUtilities, LeakReportListsAllocationsInAddressOrder) {
  engine_test::CurrentFolder folder;
  // Only addresses inside this array are recorded, nothing is allocated; offsets in one array make
  // the address order certain.
  static const char block[3000] = {};
  // The higher address is recorded first, so the report has to sort to list a.cpp before b.cpp.
  Kite::RecordAllocation(block + 100, 1, "b.cpp", 7);
  Kite::RecordAllocation(block, 2048, "a.cpp", 12);
  Kite::RecordAllocation(block + 200, 5, "gone.cpp", 1);
  Kite::ForgetAllocation(block + 200);
  Kite::WriteLeakReport();
  Kite::ForgetAllocation(block);
  Kite::ForgetAllocation(block + 100);

  const std::string report = test_support::read_file("mem_leaks.txt");
  ASSERT_EQ(report.rfind("Memory Leak Report for ", 0), 0u) << report;
  const std::string rest = report.substr(report.find("\r\n\r\n") + 4);  // asctime's own line end, then ours
  // 2048 + 1 gives 2049 bytes, shown as 2KB; a single byte is written without the "s".
  EXPECT_EQ(rest,
            "a.cpp(12) : Leak 2048 bytes\r\n"
            "b.cpp(7) : Leak 1 byte\r\n" +
                std::string(59, '-') +
                "\r\n"
                "Total Unfreed: 2049 bytes (2KB)\r\n\r\n");
}

TEST(RandomGenerator, IsTheStandardTwister) {
  Kite::RandomGenerator generator(5489);
  std::mt19937 reference(5489);
  // 2000 draws go past the twister's 624-word state several times, so its refill is compared too.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(generator.Next(), reference()) << i;
  Kite::RandomGenerator zero(0);
  // A seed of 0 is replaced by 4357.
  std::mt19937 fallback(4357);
  EXPECT_EQ(zero.Next(), fallback());
  Kite::SeedRandom(4357);
  EXPECT_EQ(Kite::ProcessRandomGenerator().Next(), std::mt19937(4357)());
}

TEST(CriticalLock, KeepsOtherThreadsOutUntilItsOwnerLeavesIt) {
  Kite::CriticalLock lock;
  std::atomic<bool> entered{false};
  // Declared outside the block so that the join comes after both locks are released; joining
  // inside would wait forever.
  std::thread other;
  {
    Kite::CriticalLock::Lock outer(lock);
    Kite::CriticalLock::Lock inner(lock);  // its owner may take it again
    other = std::thread([&] {
      Kite::CriticalLock::Lock taken(lock);
      entered = true;
    });
    // Gives the other thread time to try; if it starts late the check still passes, so a slow
    // machine causes no false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered) << "another thread entered while the lock was held";
  }
  other.join();
  EXPECT_TRUE(entered);
}

}  // namespace

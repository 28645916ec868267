#include "platform/crash_handler.hpp"

#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

// Named by the test, in a folder of its own, before it forks the crashing child.
std::string marker;
std::string marker_path() { return marker; }

// Writers run in the crashing child; the marker tells the parent what they saw.
void first_writer(const platform::CrashInfo& crash) {
  std::ofstream(marker_path()) << "first " << platform::crash_signal_name(crash.signal) << " frames "
                               << (crash.frame_count > 0 ? "yes" : "no") << "\n";
}

void second_writer(const platform::CrashInfo&) { std::ofstream(marker_path(), std::ios::app) << "second\n"; }

void install_writers() {
  platform::install_crash_handler();
  platform::add_crash_writer(first_writer);
  platform::add_crash_writer(second_writer);
  platform::add_crash_writer(first_writer);
}

TEST(CrashHandlerDeathTest, WritersRunInOrderOnAFaultAndTheSignalEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "fast");
  test_support::TempFolder folder;
  marker = folder.file("crash");
  EXPECT_EXIT(
      {
        install_writers();
        std::raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(test_support::read_file(marker), "first SIGSEGV frames yes\nsecond\n");
}

TEST(CrashHandlerDeathTest, UncaughtExceptionReachesTheWriters) {
  GTEST_FLAG_SET(death_test_style, "fast");
  test_support::TempFolder folder;
  marker = folder.file("crash");
  EXPECT_EXIT(
      {
        install_writers();
        std::thread([] { throw std::runtime_error("nobody catches this"); }).join();
      },
      testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(test_support::read_file(marker), "first SIGABRT frames yes\nsecond\n");
}

TEST(CrashHandler, SecondInstallationDoesNothing) {
  platform::install_crash_handler();
  EXPECT_FALSE(platform::install_crash_handler());
}

}  // namespace

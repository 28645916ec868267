#include "platform/crash_handler.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

// Made by the test before it forks the crashing child.
std::string marker;
std::string marker_path() { return marker; }

// Writers run in the crashing child; the marker tells the parent what they saw.
void first_writer(const platform::CrashInfo& crash) {
  std::ofstream(marker_path()) << "first " << platform::crash_signal_name(crash.signal) << " frames "
                               << (crash.frame_count > 0 ? "yes" : "no") << "\n";
}

void second_writer(const platform::CrashInfo&) { std::ofstream(marker_path(), std::ios::app) << "second\n"; }

void make_marker() {
  char folder[] = "/tmp/platform_tests.XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  marker = std::string(folder) + "/crash";
}

std::string take_marker() {
  std::ifstream in(marker);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(marker.c_str());
  ::rmdir(marker.substr(0, marker.rfind('/')).c_str());
  return text.str();
}

void install_writers() {
  platform::install_crash_handler();
  platform::add_crash_writer(first_writer);
  platform::add_crash_writer(second_writer);
  platform::add_crash_writer(first_writer);
}

TEST(CrashHandlerDeathTest, WritersRunInOrderOnAFaultAndTheSignalEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "fast");
  make_marker();
  EXPECT_EXIT(
      {
        install_writers();
        std::raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(take_marker(), "first SIGSEGV frames yes\nsecond\n");
}

TEST(CrashHandlerDeathTest, UncaughtExceptionReachesTheWriters) {
  GTEST_FLAG_SET(death_test_style, "fast");
  make_marker();
  EXPECT_EXIT(
      {
        install_writers();
        std::thread([] { throw std::runtime_error("nobody catches this"); }).join();
      },
      testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(take_marker(), "first SIGABRT frames yes\nsecond\n");
}

TEST(CrashHandler, SecondInstallationDoesNothing) {
  platform::install_crash_handler();
  EXPECT_FALSE(platform::install_crash_handler());
}

}  // namespace

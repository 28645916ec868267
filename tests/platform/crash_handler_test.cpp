/*
 * Checks the crash handler: writers added to it run in order when the process faults, and the
 * signal then still ends the process. The crashes happen in forked children, whose writers leave
 * text in a marker file that the parent reads afterwards. The remaining tests run in the test
 * process itself and cover the exception codes, the list of writers and repeated installation.
 */
#include "platform/crash_handler.hpp"

#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

// Named by the test, in a folder of its own, before it forks the crashing child.
std::string marker;
std::string marker_path() { return marker; }

// Writers run in the crashing child; the marker tells the parent what they saw.
void first_writer(const platform::CrashInfo& crash) {
  // This truncates the file while second_writer appends, so a wrong order would lose the second
  // line.
  std::ofstream(marker_path()) << "first " << platform::crash_signal_name(crash.signal) << " frames "
                               << (crash.frame_count > 0 ? "yes" : "no") << "\n";
}

void second_writer(const platform::CrashInfo&) { std::ofstream(marker_path(), std::ios::app) << "second\n"; }

void install_writers() {
  platform::install_crash_handler();
  platform::add_crash_writer(first_writer);
  platform::add_crash_writer(second_writer);
  // Added again on purpose: a second run would truncate the file and wipe out "second".
  platform::add_crash_writer(first_writer);
}

TEST(CrashHandlerDeathTest, WritersRunInOrderOnAFaultAndTheSignalEndsTheProcess) {
  // The fast style forks without starting the program anew, so the child inherits the marker path.
  // A re-executed child would run the test body again and make another folder.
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

TEST(CrashHandler, CrashesGetTheOriginalPlatformsExceptionCodes) {
  // The signal alone does not decide: SIGBUS has two answers here, depending on its code.
  const struct {
    int signal;
    int code;
    std::uint32_t exception;
  } cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0xC0000005}, {SIGBUS, BUS_ADRALN, 0x80000002}, {SIGBUS, BUS_ADRERR, 0xC0000006},
      {SIGILL, ILL_ILLOPC, 0xC000001D},   {SIGILL, ILL_PRVOPC, 0xC0000096}, {SIGFPE, FPE_INTDIV, 0xC0000094},
      {SIGFPE, FPE_FLTDIV, 0xC000008E},   {SIGFPE, FPE_FLTINV, 0xC0000090}, {SIGABRT, 0, 0xE06D7363},
  };
  for (const auto& c : cases) {
    platform::CrashInfo crash;
    crash.signal = c.signal;
    crash.code = c.code;
    EXPECT_EQ(platform::crash_exception_code(crash), c.exception) << c.signal << " " << c.code;
  }
  EXPECT_FALSE(platform::crash_registers(platform::CrashInfo()).known);
}

TEST(CrashHandler, ARemovedWriterCanComeBackOnce) {
  // The death tests added their writers in forked children, so none is registered in this process
  // yet.
  EXPECT_FALSE(platform::remove_crash_writer(second_writer));
  ASSERT_TRUE(platform::add_crash_writer(second_writer));
  ASSERT_TRUE(platform::add_crash_writer(first_writer));
  EXPECT_TRUE(platform::remove_crash_writer(second_writer));
  EXPECT_FALSE(platform::remove_crash_writer(second_writer));
  // first_writer stays where it was; adding it again does not fill the gap.
  EXPECT_TRUE(platform::add_crash_writer(first_writer));
  EXPECT_TRUE(platform::remove_crash_writer(first_writer));
  // One removal was enough after two additions, so the second made no duplicate.
  EXPECT_FALSE(platform::remove_crash_writer(first_writer));
}

TEST(CrashHandler, SecondInstallationDoesNothing) {
  // The result is ignored, since the handler may or may not be installed already.
  platform::install_crash_handler();
  EXPECT_FALSE(platform::install_crash_handler());
}

}  // namespace

/*
 * Checks the text written for a call stack and for a crash, first with made-up frames and
 * addresses, then with a process that really dies. The suffix of the dump's file name is set
 * through free functions and outlasts the call, so the test of the name ends by clearing it. The
 * last test sets its suffix in the forked child, which leaves the parent's setting alone.
 */
#include "corva/CallStack.hpp"
#include "corva/crash_dump.hpp"
#include "corva/log_file.hpp"
#include "corva/log_test_support.hpp"
#include "platform/crash_handler.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace {

using test_support::read_file;

TEST(CallStack, WritesTheCallingThreadsFrames) {
  std::ostringstream out;
  corva::CallStack().write(out);
  const std::string text = out.str();
  // Searching backwards from position 0 can match at position 0 alone, so this is a test of how
  // the text starts.
  EXPECT_EQ(text.rfind("\nCallStack:\n\n", 0), 0u);
  // The heading accounts for three line breaks, so at least two more must come from the frames and
  // the end of the text.
  EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 5);
  EXPECT_EQ(text.back(), '\n');
}

TEST(CallStack, FramesWithoutSymbolsShowTheirAddress) {
  // The null frame in the middle is left out without ending the list, and short addresses are
  // padded to eight digits.
  void* frames[] = {reinterpret_cast<void*>(0x1234), nullptr, reinterpret_cast<void*>(0xABCDEF12)};
  corva::CallStack stack;
  stack.set_context(frames, 3);
  std::ostringstream out;
  stack.write(out);
  EXPECT_EQ(out.str(), "\nCallStack:\n\n0x00001234();\n0xABCDEF12();\n\n");
}

TEST(CrashDump, FileNameIsTheExecutableTheSuffixAndDmp) {
  corva::set_crash_dump_suffix("-1.0.3");
  EXPECT_EQ(corva::crash_dump_file_name(), "corva_tests-1.0.3.dmp");
  // Both setters change the same suffix, so the empty one here replaces "-1.0.3".
  corva::set_minidump_suffix("");
  EXPECT_EQ(corva::crash_dump_file_name(), "corva_tests.dmp");
}

TEST(CrashDump, WritesTheCrashTextAndKeepsAnOlderOneAsPrev) {
  test_support::TempFolder folder;
  const std::string path = folder.file("x-2.dmp");
  test_support::write_file(path, "older crash");
  void* frames[] = {reinterpret_cast<void*>(0x10)};
  platform::CrashInfo crash;
  crash.signal = SIGSEGV;
  crash.address = reinterpret_cast<void*>(0x20);
  crash.frames = frames;
  crash.frame_count = 1;
  ASSERT_TRUE(corva::write_minidump_file(path.c_str(), crash));
  // The older text moves to a name with ".prev" put before the extension.
  EXPECT_EQ(read_file(folder.file("x-2.prev.dmp")), "older crash");
  EXPECT_EQ(read_file(path).rfind("Crash: SIGSEGV (signal 11) at address 0x0000000000000020 in thread ", 0), 0u);
  EXPECT_NE(read_file(path).find("\nCallStack:\n\n0x00000010();\n"), std::string::npos);
  EXPECT_NE(corva_test::default_log_text().find("\nCallStack:\n\n0x00000010();\n"), std::string::npos);
}

// A real invalid write: the undefined-behaviour checker of the sanitizer build
// would otherwise end the process before the signal is raised.
__attribute__((no_sanitize("undefined"))) void write_through_null() {
  // The volatile access counts as an observable effect, so the store is not dropped as useless.
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}

TEST(CrashDumpDeathTest, CrashLeavesItsTextBesideTheExecutable) {
  // The fast style forks without starting the test again, so the child uses the suffix computed
  // below in the parent. A child that ran the test anew would put its own process id in the name,
  // and the parent would look for another file.
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string suffix = "-death-" + std::to_string(::getpid());
  const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  const std::string path = folder + "/corva_tests" + suffix + ".dmp";
  EXPECT_EXIT(
      {
        corva::set_crash_dump_suffix(suffix);
        write_through_null();
      },
      testing::KilledBySignal(SIGSEGV), "");
  const std::string text = read_file(path);
  std::filesystem::remove(path);
  EXPECT_EQ(text.rfind("Crash: SIGSEGV (signal 11) at address 0x0000000000000000", 0), 0u);
  EXPECT_NE(text.find("\nCallStack:\n\n"), std::string::npos);
}

}  // namespace

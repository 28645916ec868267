/*
 * Checks exception messages, the descriptions of nested errors, and the raise helpers that log a
 * record before they throw. The helpers take a source location, pass type, location and message to
 * the "[exception]" channel, and with assert_on_raise set they first ask the user through the
 * assertion dialog. Message boxes are answered by hooks, and answers that end the process are
 * tried in a child process. The default log keeps growing while the tests run, so they compare its
 * end, search it, or compare it before and after.
 */
#include "corva/Exception.hpp"
#include "corva/log_test_support.hpp"
#include "platform/message_box.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>

namespace {

std::string spaces(std::size_t count) { return std::string(count, ' '); }

TEST(Exception, WithoutMessageReportsItsTypeName) {
  // A missing message and an empty one are treated alike: the type name takes their place.
  EXPECT_STREQ(corva::Exception().what(), "corva::Exception");
  EXPECT_STREQ(corva::Exception("").what(), "corva::Exception");
  EXPECT_STREQ(corva::Exception("Cannot load").what(), "Cannot load");
}

TEST(Exception, LongMessageIsCutTo2047Characters) {
  const std::string message(3000, 'm');
  EXPECT_EQ(std::string(corva::Exception(message.c_str()).what()), message.substr(0, 2047));
}

TEST(Exception, SystemExceptionDescribesTheLastErrorWithoutLineBreak) {
  // The failed open sets errno to ENOENT, and the exception reads it when constructed. No other
  // call that might change errno belongs between the two.
  ASSERT_LT(::open("/nonexistent/corva/file", O_RDONLY), 0);
  const corva::SystemException failure;
  EXPECT_EQ(failure.code(), static_cast<std::uint32_t>(ENOENT));
  EXPECT_STREQ(failure.what(), std::strerror(ENOENT));
}

TEST(ErrorInfo, DescribesTheChainOfCauses) {
  // The cause is passed by address, so it is declared first and outlives the object that refers to
  // it. The description starts with the innermost cause and adds the name in brackets behind it.
  const corva::TextualErrorInfo io_error("i/o error");
  const corva::ErrorInfo stream("saves/profiles.dat", &io_error);
  char text[128];
  // The result is the length without the terminating zero.
  EXPECT_EQ(stream.describe(text, sizeof text), std::strlen("i/o error ('saves/profiles.dat')"));
  EXPECT_STREQ(text, "i/o error ('saves/profiles.dat')");
  EXPECT_STREQ(corva::Exception(stream).what(), "i/o error ('saves/profiles.dat')");
  const corva::SystemErrorInfo system(ENOENT);
  const corva::ErrorInfo file("x.bin", &system);
  file.describe(text, sizeof text);
  EXPECT_EQ(std::string(text), std::string(std::strerror(ENOENT)) + " ('x.bin')");
}

TEST(ErrorInfo, NeverWritesPastTheBuffer) {
  const corva::TextualErrorInfo io_error("i/o error");
  const corva::ErrorInfo stream("name", &io_error);
  // The full text has 18 characters, so all four sizes cut it. Size 1 leaves room for the
  // terminator alone, 10 ends exactly after "i/o error", and 14 cuts inside the name, giving "i/o
  // error ('n".
  for (std::size_t size : {1u, 5u, 10u, 14u}) {
    char text[32];
    std::memset(text, '#', sizeof text);
    const std::size_t length = stream.describe(text, size);
    EXPECT_LT(length, size);
    EXPECT_EQ(std::strlen(text), length);
    EXPECT_EQ(std::string(text), std::string("i/o error ('name')").substr(0, size - 1));
    // The byte right after the allowed size still holds the filler, which proves that nothing was
    // written past the end.
    EXPECT_EQ(text[size], '#');
  }
  char untouched = '#';
  // With size 0 there is no room even for the terminator, so the byte stays untouched.
  EXPECT_EQ(stream.describe(&untouched, 0), 0u);
  EXPECT_EQ(untouched, '#');
  EXPECT_EQ(stream.describe(nullptr, 10), 0u);
}

TEST(Raise, HelpersThrowTheStandardClassesWithTheMessage) {
  const corva::SourceLocation here{"..\\src\\corva\\Test", 1, "corva::test"};
  EXPECT_THROW(corva::raise_logic_error(here, "l"), std::logic_error);
  EXPECT_THROW(corva::raise_domain_error(here, "d"), std::domain_error);
  EXPECT_THROW(corva::raise_overflow_error(here, "enum overflow"), std::overflow_error);
  EXPECT_THROW(corva::raise_exception(here, "e"), corva::Exception);
  try {
    corva::raise_runtime_error(here, "Cannot create game desktop");
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "Cannot create game desktop");
  }
}

TEST(Raise, HookWritesTypeLocationAndMessageOnTheExceptionChannel) {
  EXPECT_THROW(corva::raise_runtime_error({"..\\src\\corva\\Thread", 65, "corva::Thread::create"}, "Cannot start"),
               std::runtime_error);
  const std::string prefix = "[exception] error: ";
  // Lines after the first are indented by the width of the prefix plus four, so they stand under
  // the type name.
  const std::string record = prefix + "std::runtime_error\n" + spaces(prefix.size()) +
                             "    ..\\src\\corva\\Thread(65) : corva::Thread::create : \n" + spaces(prefix.size()) +
                             "    Cannot start\n";
  const std::string log = corva_test::default_log_text();
  ASSERT_GE(log.size(), record.size());
  // Earlier tests have written to the same log, so the record is compared with its end. The size
  // check above keeps the subtraction from wrapping around.
  EXPECT_EQ(log.substr(log.size() - record.size()), record);
}

TEST(Raise, LocationWithoutFileShowsTheFunctionOnly) {
  EXPECT_THROW(corva::raise_logic_error({"", 0, "f"}, "x"), std::logic_error);
  const std::string log = corva_test::default_log_text();
  // With an empty file name the record drops the line number too. The 19 spaces are again the
  // width of "[exception] error: ".
  EXPECT_NE(log.find("std::logic_error\n" + spaces(19) + "    f : \n"), std::string::npos);
}

TEST(Raise, SystemExceptionKeepsTheErrorOfTheFailedCall) {
  // Stands in for a failed call. The raise has to take the code before its own work can overwrite
  // errno.
  errno = EACCES;
  try {
    corva::raise_system_exception(CORVA_HERE);
  } catch (const corva::SystemException& failure) {
    EXPECT_EQ(failure.code(), static_cast<std::uint32_t>(EACCES));
  }
}

// A class with a constructor of two arguments shows that raise() forwards whatever follows the
// location.
struct ParseFailure : std::runtime_error {
  ParseFailure(const char* what, int line) : std::runtime_error(std::string(what) + " at " + std::to_string(line)) {}
};

TEST(Raise, TemplateRaisesAnyClassThroughTheHook) {
  EXPECT_THROW(corva::raise<ParseFailure>(CORVA_HERE, "bad token", 7), ParseFailure);
  EXPECT_NE(corva_test::default_log_text().find("bad token at 7\n"), std::string::npos);
}

TEST(Raise, ThrowExceptionWritesNoRecord) {
  // The whole log is taken before and after, since a record from an earlier test could satisfy or
  // spoil a search.
  const std::string before = corva_test::default_log_text();
  EXPECT_THROW(corva::throw_exception("NOT IMPLEMENTED"), corva::Exception);
  EXPECT_EQ(corva_test::default_log_text(), before);
}

// Answers every box with one answer while it lives.
class AnsweringBoxes {
 public:
  explicit AnsweringBoxes(int answer)
      : previous_(platform::set_message_box_hook([answer](void*, const char*, const char*, unsigned) { return answer; })) {}
  // Restoring the former hook here keeps a failed test from answering the boxes of later ones.
  ~AnsweringBoxes() { platform::set_message_box_hook(previous_); }

 private:
  platform::MessageBoxHook previous_;
};

class RaiseWithAssertions : public testing::Test {
 protected:
  // The flag is global. Set and cleared by the fixture, it returns to false even when a test
  // fails, so raises in other tests do not open dialogs.
  RaiseWithAssertions() { corva::assert_on_raise = true; }
  ~RaiseWithAssertions() override { corva::assert_on_raise = false; }
};

TEST_F(RaiseWithAssertions, IgnoreLetsTheRaiseThrow) {
  AnsweringBoxes ignore(platform::IDIGNORE);
  EXPECT_THROW(corva::raise_runtime_error(CORVA_HERE, "ignored"), std::runtime_error);
}

using RaiseWithAssertionsDeathTest = RaiseWithAssertions;

// The suite's name ends in "DeathTest", and GoogleTest runs such suites ahead of the others,
// before those can start threads that a fork would not copy.
TEST_F(RaiseWithAssertionsDeathTest, RetryBreaksIntoTheDebuggerAndAbortEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "fast");
  // The statement runs in a child process, so the hook it installs does not reach the parent. With
  // no debugger attached, the breakpoint signal ends the child.
  EXPECT_EXIT(
      {
        AnsweringBoxes retry(platform::IDRETRY);
        corva::raise_runtime_error(CORVA_HERE, "debug me");
      },
      testing::KilledBySignal(SIGTRAP), "");
  // Abort ends the child before the raise can throw.
  EXPECT_EXIT(
      {
        AnsweringBoxes abort(platform::IDABORT);
        corva::raise_runtime_error(CORVA_HERE, "stop");
      },
      testing::KilledBySignal(SIGABRT), "");
}

TEST(ReportException, ShowsTheMessageWithTheTypeAsCaption) {
  std::string caption, text;
  const platform::MessageBoxHook previous =
      platform::set_message_box_hook([&](void*, const char* shown, const char* title, unsigned) {
        text = shown;
        caption = title;
        return platform::IDOK;
      });
  EXPECT_EQ(corva::report_exception(std::overflow_error("enum overflow"), 0, nullptr, nullptr), 0);
  platform::set_message_box_hook(previous);
  EXPECT_EQ(caption, "std::overflow_error");
  // The recent log lines follow the message, so its start alone is compared.
  EXPECT_EQ(text.rfind("enum overflow\n\n", 0), 0u);
}

}  // namespace

/*
 * Checks the error box and the assertion dialog built on it without opening a window. A hook takes
 * the place of the platform's message box, records what would be shown and supplies the user's
 * answer. The tests then compare buttons, text and returned codes, and look in the default log for
 * what is reported there instead. Hook and log are shared by the whole process, so each recorder
 * puts the former hook back, and log checks search for a passage rather than compare the whole
 * text.
 */
#include "corva/ErrorReport.hpp"
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/assertion.hpp"
#include "corva/log_test_support.hpp"
#include "platform/message_box.hpp"
#include "support/ProcessLogFolder.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// One box as the hook saw it.
struct Box {
  std::string text;
  std::string caption;
  unsigned type = 0;
};

// Records every box and answers it through a function while it lives.
class BoxRecorder {
 public:
  // The hook keeps a pointer to this object, so the recorder must stay in place until its
  // destructor restores the former hook. The boxes member is declared before previous_ and so
  // already exists when the hook is installed.
  explicit BoxRecorder(std::function<int(const Box&)> answer)
      : previous_(platform::set_message_box_hook([this, answer](void*, const char* text, const char* caption, unsigned type) {
          boxes.push_back({text, caption, type});
          // The answer function gets a reference into the vector. It is valid until another box is
          // recorded, so an answer that opens a further box must not use it afterwards.
          return answer(boxes.back());
        })) {}
  explicit BoxRecorder(int answer) : BoxRecorder([answer](const Box&) { return answer; }) {}
  ~BoxRecorder() { platform::set_message_box_hook(previous_); }

  std::vector<Box> boxes;

 private:
  platform::MessageBoxHook previous_;
};

// Flags expected on top of the buttons, whichever buttons are chosen.
constexpr unsigned always = platform::MB_TOPMOST | platform::MB_SETFOREGROUND | platform::MB_ICONERROR;

TEST(ReportError, FlagsChooseTheButtonsAndAnswersMapBack) {
  // Flags 0 and 1 both give a lone OK button, 3 gives Retry and Cancel, and 7 gives three buttons
  // with the second one, Retry, as the default.
  const struct {
    int flags;
    unsigned type;
  } buttons[] = {{0, platform::MB_OK},
                 {1, platform::MB_OK},
                 {3, platform::MB_RETRYCANCEL},
                 {7, platform::MB_ABORTRETRYIGNORE | platform::MB_DEFBUTTON2}};
  for (const auto& expected : buttons) {
    // A new recorder for each row keeps the count of boxes at one.
    BoxRecorder boxes(platform::IDOK);
    EXPECT_EQ(corva::report_error("m", "c", expected.flags, nullptr, nullptr), corva::report_ok);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].type, expected.type | always) << "flags " << expected.flags;
  }
  // Several answers of the box share one result: Cancel counts as Abort, Try Again as Retry,
  // Continue as Ignore, and Yes as OK.
  const struct {
    int box_answer;
    int answer;
  } answers[] = {{platform::IDCANCEL, corva::report_abort},  {platform::IDABORT, corva::report_abort},
                 {platform::IDRETRY, corva::report_retry},   {platform::IDTRYAGAIN, corva::report_retry},
                 {platform::IDIGNORE, corva::report_ignore}, {platform::IDCONTINUE, corva::report_ignore},
                 {platform::IDOK, corva::report_ok},         {platform::IDYES, corva::report_ok}};
  for (const auto& expected : answers) {
    BoxRecorder boxes(expected.box_answer);
    EXPECT_EQ(corva::report_error("m", "c", 7, nullptr, nullptr), expected.answer);
  }
}

TEST(ReportError, ShowsTheLastNineLinesOfTheLog) {
  static corva::LogChannel channel("ReportErrorTest", corva::log_channel_info, 0);
  for (int line = 1; line <= 25; ++line) channel << "line " << line << std::endl;
  BoxRecorder boxes(platform::IDOK);
  corva::report_error("Cannot go on", "Caption", 0, nullptr, "details");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  std::string expected =
      "Cannot go on\n\nRecent log entries (\"" + test_support::process_log_folder() + "/corva_tests.log" + "\"):\n";
  // Of 25 lines the last nine are 17 to 25. They stand between the heading with the log's path and
  // the caller's details.
  for (int line = 17; line <= 25; ++line) expected += "[ReportErrorTest] line " + std::to_string(line) + "\n";
  expected += "\ndetails";
  EXPECT_EQ(boxes.boxes[0].text, expected);
  EXPECT_EQ(boxes.boxes[0].caption, "Caption");
}

TEST(ReportError, OverlongLineEndsTheRecentLines) {
  static corva::LogChannel channel("Long", corva::log_channel_info, 0);
  for (int line = 1; line <= 10; ++line) channel << "line " << line << std::endl;
  const std::string long_text(300, 'L');
  channel << long_text << std::endl;
  channel << "after" << std::endl;
  BoxRecorder boxes(platform::IDOK);
  // The message, the details and the window may all be null; the recent lines still appear.
  corva::report_error(nullptr, "c", 0, nullptr, nullptr);
  const std::string& text = boxes.boxes.at(0).text;
  EXPECT_EQ(text.find("[Long] line 1\n"), std::string::npos);
  EXPECT_NE(text.find("[Long] line 2\n"), std::string::npos);
  EXPECT_NE(text.find("[Long] line 10\n" + ("[Long] " + long_text).substr(0, 258) + "\n\n"), std::string::npos);
  EXPECT_EQ(text.find("after"), std::string::npos);
}

TEST(ReportError, FailingBoxIsLoggedAndAnsweredAsAbort) {
  // An exception from the box must not leave report_error(): it is logged on a channel without a
  // name and turned into the abort answer.
  BoxRecorder boxes([](const Box&) -> int { throw std::runtime_error("no display"); });
  EXPECT_EQ(corva::report_error("m", "c", 0, nullptr, nullptr), corva::report_abort);
  EXPECT_NE(corva_test::default_log_text().find(
                "[] error: corva::report_error() failed with std::exception: no display\n"),
            std::string::npos);
}

TEST(AssertionDialog, AnswersAndDetails) {
  const corva::SourceLocation location{"..\\src\\corva\\Thread", 83, "corva::Thread::create"};
  const struct {
    int box_answer;
    int answer;
  } answers[] = {{platform::IDIGNORE, corva::assertion_continue},
                 {platform::IDRETRY, corva::assertion_debug},
                 {platform::IDABORT, corva::assertion_abort}};
  for (const auto& expected : answers) {
    BoxRecorder boxes(expected.box_answer);
    EXPECT_EQ(corva::show_assertion_message(location, "Cannot start"), expected.answer);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const Box& box = boxes.boxes[0];
    EXPECT_EQ(box.caption, "Assertion failed!");
    EXPECT_EQ(box.type, platform::MB_ABORTRETRYIGNORE | platform::MB_DEFBUTTON2 | always);
    // The start and the end of the text are compared separately, since the recent log lines
    // between them depend on what ran before.
    EXPECT_EQ(box.text.rfind("Cannot start\n\n", 0), 0u);
    const std::string details =
        "File:     ..\\src\\corva\\Thread\nLine:     83\nFunction: corva::Thread::create\n"
        "\nPress 'Abort'  to stop program execution\nPress 'Retry'  to debug program\n"
        "Press 'Ignore' to continue program execution\n";
    // Without this check a shorter text would make the subtraction below wrap around, and substr()
    // would throw instead of showing a failed comparison.
    ASSERT_GE(box.text.size(), details.size());
    EXPECT_EQ(box.text.substr(box.text.size() - details.size()), details);
  }
}

TEST(AssertionDialog, FailureWhileTheDialogIsOpenIsLoggedAsNested) {
  // The value -1 shows whether the hook ran the inner call at all.
  int nested_answer = -1;
  BoxRecorder boxes([&](const Box&) {
    // What the dialog's message loop may run on the same thread.
    nested_answer = corva::show_assertion_message({"", 0, "inner"}, "inner failure");
    return platform::IDIGNORE;
  });
  EXPECT_EQ(corva::show_assertion_message({"", 0, "outer"}, "outer failure"), corva::assertion_continue);
  // The inner failure opened no second box. It was answered with "continue" at once, since waiting
  // for the outer dialog on the same thread would never end.
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(nested_answer, corva::assertion_continue);
  // The 19 spaces are the width of "[assertion] error: ", so the second line of the record is
  // aligned under the first and then indented by four.
  EXPECT_NE(corva_test::default_log_text().find("[assertion] error: Nested failed assertion: \n" + std::string(19, ' ') +
                                                "    inner : inner failure\n"),
            std::string::npos);
}

TEST(AssertionDialog, AnotherThreadWaitsForTheOpenDialog) {
  std::vector<std::string> order;
  std::thread second;
  BoxRecorder boxes([&](const Box& box) {
    order.push_back(box.text.substr(0, box.text.find('\n')));
    // The first box alone starts the thread; the box of the second thread must not start another.
    if (order.size() == 1) {
      second = std::thread([] { corva::show_assertion_message({}, "second"); });
      // Gives the second thread time to reach its dialog. If it did not wait for the open one,
      // "second" would be noted before "first answered".
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      order.push_back("first answered");
    }
    return platform::IDIGNORE;
  });
  corva::show_assertion_message({}, "first");
  // The join has to come after the first dialog has returned. Inside the hook it would wait for a
  // thread that is itself waiting for that dialog. It also has to come before the recorder is
  // destroyed, because the second thread still uses the hook.
  second.join();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "first answered", "second"}));
}

}  // namespace

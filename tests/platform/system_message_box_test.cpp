// What a box shows fits the screen, and a stop signal closes a box.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/system_message_box.hpp"
#include "platform/termination.hpp"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SystemMessageBox, TheTextIsWrappedIntoLinesThatFitTheScreen) {
  const std::string words = "The game's files are damaged: packages/xml.pak. Please reinstall the game. " +
                            std::string("Then start it again, and it will go on where you left it. ");
  const std::string path = "/home/someone/" + std::string(120, 'p') + "/Coralvane/coralvane.log";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"short lines stay as they are", "First line\n\nlast line\r\n", {"First line", "", "last line"}},
      {"a long line breaks at blanks",
       words,
       {"The game's files are damaged: packages/xml.pak. Please reinstall",
        "the game. Then start it again, and it will go on where you left", "it. "}},
      {"a path breaks after a separator, a long name anywhere",
       "The log file: " + path,
       {"The log file:", "/home/someone/", std::string(64, 'p'), std::string(56, 'p') + "/",
        "Coralvane/coralvane.log"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lines_of(platform::fit_box_text(c.text)), c.expected);
  }
}

TEST(SystemMessageBox, ALongTextKeepsItsFirstAndLastLines) {
  std::string text;
  for (int line = 1; line <= 100; ++line) text += "line " + std::to_string(line) + "\n";
  const std::vector<std::string> lines = lines_of(platform::fit_box_text(text));
  ASSERT_EQ(lines.size(), platform::box_max_lines);
  EXPECT_EQ(lines.front(), "line 1");
  EXPECT_EQ(lines[platform::box_max_lines - 5], "line 26");
  EXPECT_EQ(lines[platform::box_max_lines - 4], "...");
  EXPECT_EQ(lines.back(), "line 100");
}

// SDL draws a box in a child process of its own and waits for it: a stop
// signal to the program ends that child, so the box closes. Run in a child
// of the test, whose signal handling it changes; the box's process is played
// by a grandchild that would wait a minute.
TEST(SystemMessageBox, AStopSignalEndsTheProcessThatDrawsTheBox) {
  enum { box_closed = 0, box_not_started = 1, box_still_open = 2 };
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    platform::catch_termination_signals();
    const platform::BoxChildWatch watch;
    const pid_t box = ::fork();
    if (box < 0) ::_exit(box_not_started);
    if (box == 0) {
      ::sleep(60);
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(::getpid(), SIGTERM);
    int status = 0;
    const bool ended_by_signal = ::waitpid(box, &status, 0) == box && WIFSIGNALED(status);
    ::_exit(ended_by_signal && platform::termination_requested() ? box_closed : box_still_open);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(program, &status, 0), program);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), box_closed);
}

}  // namespace

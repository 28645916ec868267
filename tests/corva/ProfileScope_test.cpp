/*
 * Checks the call trees that corva::ProfileScope builds and the report written from them. A scope
 * opens a node under the innermost open scope of its thread and closes it on destruction, so block
 * structure in the tests decides the shape of the tree. The tree tests each run on a fresh thread
 * and inspect the nodes there, because the tree belongs to the thread. The report test runs in a
 * separate process, where a hand-driven clock makes the times exact.
 */
#include "corva/ProfileScope.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "corva/ProfileNode.hpp"
#include "corva/Thread.hpp"
#include "platform/ManualClock.hpp"

namespace {

// Runs body on a new thread, which starts with an empty tree of its own.
template <class Body>
void on_fresh_thread(Body body) {
  std::thread(body).join();
}

// A missing child is recorded as a failure and an empty node returned, so a chain of lookups can
// go on without touching an invalid iterator.
const corva::ProfileNode& child(const corva::ProfileNode& node, const char* name) {
  const auto found = node.children.find(std::string(name));
  if (found == node.children.end()) {
    ADD_FAILURE() << "no node " << name;
    static const corva::ProfileNode none;
    return none;
  }
  return found->second;
}

TEST(ProfileScope, SameNameUnderOneParentSharesANode) {
  on_fresh_thread([] {
    corva::ProfileThreadTree& tree = corva::profile_thread_tree();
    {
      corva::ProfileScope outer("outer");
      { corva::ProfileScope a("step"); }
      { corva::ProfileScope b("step"); }
      // The two inner scopes have closed, so current has gone back to the scope that was open
      // before them.
      EXPECT_EQ(tree.current, &outer);
    }
    EXPECT_EQ(tree.current, nullptr);
    const corva::ProfileNode& outer = child(tree.root, "outer");
    EXPECT_EQ(outer.calls, 1);
    // Both "step" scopes found the same node, so it counts 2 calls.
    EXPECT_EQ(child(outer, "step").calls, 2);
    EXPECT_EQ(outer.open_scope, nullptr);
  });
}

TEST(ProfileScope, SameNameUnderTwoParentsGivesTwoNodes) {
  on_fresh_thread([] {
    {
      corva::ProfileScope load("load");
      corva::ProfileScope read("read");
    }
    {
      corva::ProfileScope save("save");
      corva::ProfileScope read("read");
    }
    const corva::ProfileNode& root = corva::profile_thread_tree().root;
    EXPECT_EQ(child(child(root, "load"), "read").calls, 1);
    EXPECT_EQ(child(child(root, "save"), "read").calls, 1);
  });
}

// The second constructor argument attaches the scope to the root even though "outer" is open at
// that moment.
TEST(ProfileScope, RootFlagHangsTheScopeUnderTheRoot) {
  on_fresh_thread([] {
    {
      corva::ProfileScope outer("outer");
      corva::ProfileScope sound("sound", true);
    }
    const corva::ProfileNode& root = corva::profile_thread_tree().root;
    EXPECT_EQ(child(root, "sound").calls, 1);
    EXPECT_EQ(child(root, "outer").children.count("sound"), 0u);
  });
}

// The third argument forces the node itself. Each ancestor gets forced_below instead, which tells
// the two apart: b has something forced under it without being forced.
TEST(ProfileScope, ForcedNodeMarksItsAncestors) {
  on_fresh_thread([] {
    {
      corva::ProfileScope a("a");
      corva::ProfileScope b("b");
      corva::ProfileScope c("c", false, true);
    }
    const corva::ProfileNode& a = child(corva::profile_thread_tree().root, "a");
    const corva::ProfileNode& b = child(a, "b");
    EXPECT_TRUE(a.forced_below);
    EXPECT_TRUE(b.forced_below);
    EXPECT_FALSE(b.forced);
    EXPECT_TRUE(child(b, "c").forced);
    EXPECT_FALSE(child(b, "c").forced_below);
  });
}

// The report as a fresh process writes it: its first scope measures the
// profiler's overhead, and the fake clock stands still while the profiler
// reads it, so the profiler's own cost is nothing.
const char report_at_threshold_0[] =
    "Time lost on profile: 0\n"
    "all: 100.00%[100.00]. time: 2.00\n"
    "  Main: 100.00%[57.50]. time: 2.00. n: 1. average: 2000.00\n"
    "    Frame: 20.00%[62.50]. time: 0.40. n: 10. average: 40.00\n"
    "      Draw: 12.50%. time: 0.25. n: 10. average: 25.00\n"
    "    Load: 37.50%[0.27]. time: 0.75. n: 1. average: 750.00\n"
    "      Decode: 0.10%. time: 0.00. n: 1. average: 2.00\n"
    "    one_profile_time_measure: 0.00%. time: 0.00. n: 100. average: 0.00\n"
    "Time lost on profile: 0\n"
    "all: 100.00%[100.00]. time: 0.30\n"
    "  Worker: 100.00%. time: 0.30. n: 1. average: 300.00\n";

const char report_at_threshold_50[] =
    "Time lost on profile: 0\n"
    "all: 100.00%[100.00]. time: 2.00\n"
    "  Main: 100.00%[57.50]. time: 2.00. n: 1. average: 2000.00\n"
    "      Decode: 0.10%. time: 0.00. n: 1. average: 2.00\n"
    "Time lost on profile: 0\n"
    "all: 100.00%[100.00]. time: 0.30\n"
    "  Worker: 100.00%. time: 0.30. n: 1. average: 300.00\n";

std::string read_profile_log() {
  std::ifstream in("profile.log", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs in the child process, where the parent sees just the exit code, so a mismatch prints both
// texts and ends with 1 instead of using a gtest check.
void expect_report(float threshold, const char* expected) {
  corva::write_profile_report(threshold);
  const std::string written = read_profile_log();
  if (written != expected) {
    std::fprintf(stderr, "threshold %g wrote:\n%s\nexpected:\n%s\n", threshold, written.c_str(), expected);
    std::_Exit(1);
  }
}

unsigned worker(void* argument) {
  corva::ProfileScope scope("Worker");
  static_cast<platform::ManualClock*>(argument)->advance_ms(300);
  return 0;
}

// Runs in a process of its own, in a folder of its own; exits 0 when both
// reports read as expected.
[[noreturn]] void profile_and_report() {
  // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
  char folder[] = "/tmp/profile_report_XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) std::_Exit(2);
  platform::ManualClock clock(1'000'000);  // no time-stamp counter: the profiler reads this counter
  corva::ProfileScope main_scope("Main");
  // Main's time adds up to 500 + 750 for Load + 400 for ten frames + 300 for the worker + 50 =
  // 2000 ms. Its bracketed 57.50 is the share of its children, 1150 of 2000.
  clock.advance_ms(500);
  {
    corva::ProfileScope load("Load");
    {
      corva::ProfileScope decode("Decode", false, true);
      clock.advance_ms(2);
    }
    clock.advance_ms(748);
  }
  for (int frame = 0; frame < 10; ++frame) {
    // Draw is declared later and so closes first: each round gives Frame 40 ms, 25 of them in
    // Draw, hence 62.50 in Frame's brackets.
    corva::ProfileScope frame_scope("Frame");
    clock.advance_ms(15);
    corva::ProfileScope draw("Draw");
    clock.advance_ms(25);
  }
  corva::Thread thread;
  thread.create(nullptr, 0, worker, &clock, 0);
  // Joining first makes the worker's 300 ms complete before the report; its tree is still reported
  // after the thread has ended.
  thread.join();
  clock.advance_ms(50);
  // "Main" is still open: the reports include its time so far.
  expect_report(0, report_at_threshold_0);
  // The second report has to replace the first in profile.log, since the whole file is compared.
  expect_report(50, report_at_threshold_50);
  // rmdir needs an empty folder, so the log goes first.
  std::remove("profile.log");
  chdir("/");
  rmdir(folder);
  std::_Exit(0);
}

// The child is this program started again, so that its profiler state is new.
TEST(ProfileReport, LaysOutEveryThreadsTree) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(profile_and_report(), testing::ExitedWithCode(0), "");
  // The flag is global to the test program, so the former style is put back for the tests that
  // follow.
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace

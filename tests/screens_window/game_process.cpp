/*
 * Runs a program as a child with its own environment and output files, and can first cut the test
 * process off from the system's network. The namespace has to be entered before a child is
 * spawned, since children inherit it at their start. The constructor spawns, has_ended collects
 * the exit status without blocking, and wait_for_exit polls it. The destructor and has_ended share
 * reaped_, so that a child is waited for only once.
 */
#include "screens_window/game_process.hpp"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

bool write_text(const char* path, const std::string& text) {
  // No O_CREAT, as the files under /proc exist already; the kernel wants an id map in a single
  // write.
  const int file = open(path, O_WRONLY);
  if (file < 0) return false;
  const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(file);
  return written;
}

// Without the right to make a network namespace (not root), a user namespace
// gives it, with the user's own ids mapped to themselves so that files keep
// their owner.
bool enter_user_and_network_namespace() {
  // The ids are read before unshare, because afterwards they show as the overflow id until the
  // maps are written.
  const uid_t user = getuid();
  const gid_t group = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
  // Without privileges the kernel accepts gid_map only after setgroups is denied. User 1000 gives
  // "1000 1000 1", a range of one id.
  return write_text("/proc/self/setgroups", "deny") &&
         write_text("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1") &&
         write_text("/proc/self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1");
}

// The test's environment with the variables put in and the removed ones out.
std::vector<std::string> environment_with(const std::map<std::string, std::string>& variables,
                                          const std::vector<std::string>& removed) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    // Inherited entries of the same name are dropped to avoid duplicates; a name in both lists is
    // still set below.
    if (variables.count(name) == 0 && std::find(removed.begin(), removed.end(), name) == removed.end())
      entries.push_back(text);
  }
  for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
  return entries;
}

}  // namespace

bool enter_own_network_namespace() { return unshare(CLONE_NEWNET) == 0 || enter_user_and_network_namespace(); }

ChildProcess::ChildProcess(const std::string& program, const std::map<std::string, std::string>& variables,
                           const std::string& output_file, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& removed_variables, const std::string& error_file) {
  std::vector<std::string> entries = environment_with(variables, removed_variables);
  std::vector<char*> environment;
  // These pointers reach into the strings, so entries and words must not change before the spawn.
  for (std::string& entry : entries) environment.push_back(entry.data());
  environment.push_back(nullptr);
  std::string path = program;
  std::vector<std::string> words = arguments;
  std::vector<char*> argument_list{path.data()};
  for (std::string& word : words) argument_list.push_back(word.data());
  argument_list.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Sharing one open file keeps a common offset, so the two streams don't overwrite each other.
  if (error_file.empty())
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawn returns an error number; on failure pid_ stays -1 and started() is false.
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argument_list.data(), environment.data()) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  // A reaped pid may belong to another process by now, so it must not be signalled.
  if (!started() || reaped_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool ChildProcess::has_ended() {
  if (!started() || reaped_) return true;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child runs.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  reaped_ = true;
  if (WIFEXITED(status)) exit_code_ = WEXITSTATUS(status);
  return true;
}

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The child is checked at least once, even with a limit of zero.
  while (!has_ended() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return exit_code_;
}

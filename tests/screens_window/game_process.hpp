#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Moves the test process, and so every child it starts, into a network
// namespace of its own: the game's single-instance socket lives there, apart
// from those of the other game tests running beside this one. False when the
// system allows no new namespace.
bool enter_own_network_namespace();

// A program run as a child process, without a shell: the given variables
// replace or join the test's environment, the removed ones are left out of
// it, the output goes to a file (the standard error to a file of its own
// when one is named). A child still running when the object goes is killed.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::map<std::string, std::string>& variables,
               const std::string& output_file, const std::vector<std::string>& arguments = {},
               const std::vector<std::string>& removed_variables = {}, const std::string& error_file = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  // The exit code once the child has ended within the time; nothing when it
  // still runs then, or when it ended by a signal.
  std::optional<int> wait_for_exit(std::chrono::milliseconds limit);
  // The child has ended (its code, if any, is kept for wait_for_exit).
  bool has_ended();

 private:
  int pid_ = -1;
  bool reaped_ = false;
  std::optional<int> exit_code_;
};

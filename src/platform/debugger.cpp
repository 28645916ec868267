/*
 * Finds a tracer through the kernel's process status, writes debug text to standard error and
 * raises a trap.
 */
#include "platform/debugger.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform {

bool is_debugger_present() {
  // The kernel names the tracer of a process in its status file; 0 means none.
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return false;
  static constexpr char key[] = "TracerPid:";
  char line[256];
  long tracer = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    // The length without the terminator, 10, both limits the comparison and skips to the number;
    // strtol passes over the tab.
    if (std::strncmp(line, key, sizeof key - 1) == 0) {
      tracer = std::strtol(line + sizeof key - 1, nullptr, 10);
      break;
    }
  }
  std::fclose(status);
  return tracer != 0;
}

void output_debug_string(const char* text) {
  if (text == nullptr) return;
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, text, left);
    // A write may take only part of the text, so the loop continues from there; an error drops the
    // rest.
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

void debug_break() { std::raise(SIGTRAP); }

}  // namespace platform

#include "platform/process.hpp"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <unistd.h>

namespace platform {

std::string executable_path() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return {};
  return std::string(path, static_cast<std::size_t>(length));
}

std::size_t page_size() {
  const long reported = ::sysconf(_SC_PAGESIZE);
  return reported > 0 ? static_cast<std::size_t>(reported) : 4096;
}

// The C library otherwise gives each allocating thread a heap of its own, so
// the memory the game thread frees (its decoding and reading buffers, the
// last level's pictures) is never reused by the loading threads: they
// decode the next pictures into fresh pages, and the first touch of a page
// costs more than the work done in it on some virtual machines (about 18 µs
// a page). The few contended locks of one heap cost far less.
void use_one_heap_for_all_threads() { ::mallopt(M_ARENA_MAX, 1); }

std::string command_line() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string arguments((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string line;
  std::size_t start = 0;
  while (start < arguments.size()) {
    std::size_t end = arguments.find('\0', start);
    if (end == std::string::npos) end = arguments.size();
    const std::string argument = arguments.substr(start, end - start);
    if (!line.empty()) line += ' ';
    line += argument.find(' ') == std::string::npos ? argument : '"' + argument + '"';
    start = end + 1;
  }
  return line;
}

void raise_access_violation() {
  std::raise(SIGSEGV);
  std::abort();  // only when the signal was ignored
}

}  // namespace platform

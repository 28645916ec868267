#include "platform/process.hpp"

#include <climits>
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

}  // namespace platform

#include "platform/cache_folder.hpp"

#include <cstdlib>

#include "platform/code_page.hpp"

namespace platform {

std::string user_cache_folder() {
  const char* cache_home = std::getenv("XDG_CACHE_HOME");
  if (cache_home != nullptr && cache_home[0] == '/') return utf8_to_ansi(cache_home);
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  return utf8_to_ansi(std::string(home) + "/.cache");
}

}  // namespace platform

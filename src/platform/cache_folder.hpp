#pragma once

#include <string>

namespace platform {

// The user's cache folder: $XDG_CACHE_HOME when it is an absolute path, else
// the home's .cache (user_folders.hpp); in the ANSI code page, without a
// trailing separator. Empty when neither is known. Not created.
std::string user_cache_folder();

}  // namespace platform

/*
 * Passes the variable and its fallback under home to user_folder.
 */
#include "platform/cache_folder.hpp"

#include "platform/user_folders.hpp"

namespace platform {

std::string user_cache_folder() { return user_folder("XDG_CACHE_HOME", ".cache"); }

}  // namespace platform

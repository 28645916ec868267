#include "platform/user_folders.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/code_page.hpp"

namespace platform {

namespace {

std::string without_trailing_separators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An absolute path that is not the root, as given (UTF-8); empty otherwise.
std::string absolute_below_root(const char* path) {
  if (path == nullptr || path[0] != '/') return {};
  std::string folder = without_trailing_separators(path);
  return folder == "/" ? std::string() : folder;
}

bool is_existing_folder(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The home that an account names: an existing folder below the root.
std::string usable_home(const char* path) {
  std::string folder = absolute_below_root(path);
  return !folder.empty() && is_existing_folder(folder) ? folder : std::string();
}

// A process started without HOME (a service, a cron job, "env -i") still
// has an account, and the account has its home.
std::string password_database_home() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  return usable_home(found->pw_dir);
}

}  // namespace

std::string home_folder() {
  std::string home = usable_home(std::getenv("HOME"));
  if (home.empty()) home = password_database_home();
  return utf8_to_ansi(home);
}

std::string user_folder(const char* variable, const char* under_home) {
  const std::string configured = absolute_below_root(std::getenv(variable));
  if (!configured.empty()) return utf8_to_ansi(configured);
  const std::string home = home_folder();
  return home.empty() ? std::string() : home + "/" + under_home;
}

}  // namespace platform

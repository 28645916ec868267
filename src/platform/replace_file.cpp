#include "corva/kite/xml/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/file_system.hpp"

namespace corva::kite::xml {

namespace {

bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The permissions a newly created file would get, or those of the file that
// is replaced.
mode_t permissions_for(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool replace_file(const std::string& path, std::string_view content) {
  const std::string target = platform::disk_path(path.c_str());
  if (target.empty() || target.back() == '/') return false;
  std::string pattern = target + ".XXXXXX";
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  const bool written = write_all(fd, content) && ::fchmod(fd, permissions_for(target)) == 0 && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (written && closed && ::rename(temporary.data(), target.c_str()) == 0) return true;
  ::unlink(temporary.data());
  return false;
}

bool keep_aside(const std::string& path) {
  const std::string file = platform::disk_path(path.c_str());
  if (::rename(file.c_str(), (file + ".bad").c_str()) == 0) return true;
  return errno == ENOENT;
}

bool keep_copy_aside(const std::string& path) {
  const std::string file = platform::disk_path(path.c_str());
  std::error_code error;
  std::filesystem::copy_file(file, file + ".bad", std::filesystem::copy_options::overwrite_existing, error);
  return !error || !std::filesystem::exists(file);
}

}  // namespace corva::kite::xml

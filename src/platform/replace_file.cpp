#include "platform/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "platform/file_system.hpp"
#include "platform/folder_listing.hpp"

namespace platform {

namespace {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename is durable only once the folder that holds the name is synced.
bool sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Creates a file no other writer can have chosen: the process id and a
// counter make the name unique among threads and processes, and O_EXCL
// refuses a name that exists anyway. The mode 0666 lets the kernel apply the
// process's umask, so no thread has to read and restore it.
int create_unique(const std::string& target, std::string& temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A replaced file keeps its permissions; a new one keeps what open gave it.
bool keep_permissions(int fd, const std::string& target) {
  struct stat status;
  if (::stat(target.c_str(), &status) != 0) return true;
  return ::fchmod(fd, status.st_mode & 07777) == 0;
}

}  // namespace

bool replace_file(const std::string& path, std::string_view bytes) {
  const std::string target = disk_path(path.c_str());
  if (target.empty() || target.back() == '/') return false;
  std::string temporary;
  const int fd = create_unique(target, temporary);
  if (fd < 0) return false;
  const bool written = write_all(fd, bytes) && keep_permissions(fd, target) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (written && closed && ::rename(temporary.c_str(), target.c_str()) == 0) {
    // The new content is in place; a folder that cannot be synced only
    // weakens durability after a power cut, it does not fail the save.
    sync_folder(folder_of(target));
    forget_folder_of(target);
    return true;
  }
  ::unlink(temporary.c_str());
  return false;
}

bool keep_aside(const std::string& path) {
  const std::string file = disk_path(path.c_str());
  if (::rename(file.c_str(), (file + ".bad").c_str()) != 0) return errno == ENOENT;
  forget_folder_of(file);
  return true;
}

bool keep_copy_aside(const std::string& path) {
  const std::string file = disk_path(path.c_str());
  std::error_code error;
  std::filesystem::copy_file(file, file + ".bad", std::filesystem::copy_options::overwrite_existing, error);
  if (!error) forget_folder_of(file);
  return !error || !std::filesystem::exists(file);
}

}  // namespace platform

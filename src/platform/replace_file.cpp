#include "platform/replace_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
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

const char temporary_mark[] = ".tmp";

// Damaged files kept aside beside one file before it is left in place.
constexpr int max_kept_aside = 1000;

std::string file_name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Whether the name is one that create_unique gives for the target's name:
// the name, ".tmp", the process id, "-" and a counter.
bool is_temporary_of(const std::string& name, const std::string& target_name) {
  const std::string prefix = target_name + temporary_mark;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string_view rest = std::string_view(name).substr(prefix.size());
  const std::size_t dash = rest.find('-');
  return dash != std::string_view::npos && all_digits(rest.substr(0, dash)) && all_digits(rest.substr(dash + 1));
}

// A save holds an exclusive lock on its temporary file until the file is
// renamed or removed, and the system drops the lock of a killed process. A
// temporary file that can be locked still carrying its name is thus a
// leftover of a save that never ended.
bool remove_if_abandoned(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened, named;
  const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
                         ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
                         opened.st_ino == named.st_ino;
  const bool removed = abandoned && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

// Removes the temporary files of earlier saves of the target that were
// killed before their rename; nothing else in the folder is touched.
void remove_leftovers(const std::string& target) {
  const std::string folder = folder_of(target);
  const std::string target_name = file_name_of(target);
  std::error_code error;
  bool removed = false;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (is_temporary_of(name, target_name)) removed |= remove_if_abandoned(folder + "/" + name);
  }
  if (removed) forget_folder_of(target);
}

// Holds the new file's lock, which tells other saves that it is in use; false
// when a removal of leftovers took the file's name before the lock did. A
// file system without locks still saves.
bool lock_as_in_use(int fd) {
  if (::flock(fd, LOCK_EX) != 0) return true;
  struct stat status;
  return ::fstat(fd, &status) == 0 && status.st_nlink > 0;
}

// Creates a file no other writer can have chosen: the process id and a
// counter make the name unique among threads and processes, and O_EXCL
// refuses a name that exists anyway. The mode 0666 lets the kernel apply the
// process's umask, so no thread has to read and restore it.
int create_unique(const std::string& target, std::string& temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target + temporary_mark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return fd;
    if (fd < 0) continue;
    if (lock_as_in_use(fd)) return fd;
    ::close(fd);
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
  remove_leftovers(target);
  std::string temporary;
  const int fd = create_unique(target, temporary);
  if (fd < 0) return false;
  const bool written = write_all(fd, bytes) && keep_permissions(fd, target) && ::fsync(fd) == 0;
  // The lock that marks the file as in use lasts while a descriptor of it is
  // open: a copy is kept until the rename, and closing the writer's own still
  // reports a write that failed.
  const int lock_holder = ::dup(fd);
  const bool closed = ::close(fd) == 0;
  const bool replaced =
      written && closed && lock_holder >= 0 && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (replaced) {
    // The new content is in place; a folder that cannot be synced only
    // weakens durability after a power cut, it does not fail the save.
    sync_folder(folder_of(target));
    forget_folder_of(target);
  } else {
    ::unlink(temporary.c_str());
  }
  if (lock_holder >= 0) ::close(lock_holder);
  return replaced;
}

bool keep_aside(const std::string& path) {
  const std::string file = disk_path(path.c_str());
  if (::rename(file.c_str(), (file + ".bad").c_str()) != 0) return errno == ENOENT;
  forget_folder_of(file);
  return true;
}

std::string keep_aside_numbered(const std::string& path) {
  const std::string file = disk_path(path.c_str());
  for (int number = 1; number <= max_kept_aside; ++number) {
    const std::string kept = file + ".bad" + (number == 1 ? std::string() : "-" + std::to_string(number));
    // The kernel refuses to rename over a name that exists, so two programs
    // keeping files aside at once cannot take the same name.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) {
      forget_folder_of(file);
      return kept;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

bool keep_copy_aside(const std::string& path) {
  const std::string file = disk_path(path.c_str());
  std::error_code error;
  std::filesystem::copy_file(file, file + ".bad", std::filesystem::copy_options::overwrite_existing, error);
  if (!error) forget_folder_of(file);
  return !error || !std::filesystem::exists(file);
}

}  // namespace platform

/*
 * Gives POSIX descriptors a handle-style interface: the handle is the descriptor itself, so
 * position and lock stay with the kernel and nothing is stored here. Opening, reading, writing and
 * locking start over when a signal interrupts them. Names pass through disk_path first, so a file
 * spelled in another letter case is found again.
 */
#include "platform/file_handle.hpp"

#include "platform/file_system.hpp"
#include "platform/folder_listing.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {
namespace {

// Access without either bit opens for reading, and open_existing adds nothing. For example,
// generic_write with create_always gives O_WRONLY | O_CREAT | O_TRUNC, besides O_CLOEXEC.
int open_flags(std::uint32_t access, std::uint32_t creation) {
  int flags = O_CLOEXEC;
  const bool reading = (access & generic_read) != 0, writing = (access & generic_write) != 0;
  flags |= reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
  switch (creation) {
    case create_new: return flags | O_CREAT | O_EXCL;
    case create_always: return flags | O_CREAT | O_TRUNC;
    case open_always: return flags | O_CREAT;
    default: return flags;
  }
}

bool is_folder(int descriptor) {
  struct stat status;
  return ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

bool lock_without_waiting(int descriptor, int kind) {
  int result;
  do result = ::flock(descriptor, kind | LOCK_NB);
  while (result < 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

FileHandle create_file(const char* name, std::uint32_t access, std::uint32_t /*share*/, std::uint32_t creation,
                       std::uint32_t /*attributes*/) {
  if (name == nullptr || creation < create_new || creation > open_always) {
    errno = EINVAL;
    return invalid_file_handle;
  }
  const std::string path = disk_path(name);
  int descriptor;
  do descriptor = ::open(path.c_str(), open_flags(access, creation), 0666);
  while (descriptor < 0 && errno == EINTR);
  // POSIX opens a folder for reading without complaint, so the type is checked on the open
  // descriptor.
  if (descriptor >= 0 && is_folder(descriptor)) {
    ::close(descriptor);
    errno = EISDIR;
    return invalid_file_handle;
  }
  if (descriptor < 0) return invalid_file_handle;
  // A name may have been added, so the folder's kept listing is dropped; a stale one could miss
  // the new file.
  if (creation != open_existing) forget_folder_of(path);
  return descriptor;
}

bool read_file(FileHandle handle, void* buffer, std::uint32_t count, std::uint32_t& read) {
  read = 0;
  ssize_t result;
  do result = ::read(handle, buffer, count);
  while (result < 0 && errno == EINTR);
  if (result < 0) return false;
  read = static_cast<std::uint32_t>(result);
  return true;
}

bool write_file(FileHandle handle, const void* buffer, std::uint32_t count, std::uint32_t& written) {
  written = 0;
  const char* bytes = static_cast<const char*>(buffer);
  // One call may take only part: with count 10 and a first result of 6, the next sends 4 bytes
  // from offset 6. A result of 0 ends in failure instead of looping on.
  while (written < count) {
    ssize_t result = ::write(handle, bytes + written, count - written);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) return false;
    written += static_cast<std::uint32_t>(result);
  }
  return true;
}

std::int64_t set_file_pointer(FileHandle handle, std::int64_t distance, int origin) {
  // Indexed by origin, so the order must follow file_begin, file_current and file_end.
  static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < file_begin || origin > file_end) {
    errno = EINVAL;
    return -1;
  }
  return ::lseek(handle, distance, whence[origin]);
}

std::int64_t get_file_size(FileHandle handle) {
  struct stat status;
  return ::fstat(handle, &status) == 0 ? status.st_size : -1;
}

bool set_end_of_file(FileHandle handle) {
  off_t position = ::lseek(handle, 0, SEEK_CUR);
  return position >= 0 && ::ftruncate(handle, position) == 0;
}

bool flush_file_buffers(FileHandle handle) { return ::fsync(handle) == 0; }

// Not retried on EINTR: Linux has released the descriptor by then, and its number may already
// belong to another file.
bool close_handle(FileHandle handle) { return handle != invalid_file_handle && ::close(handle) == 0; }

const std::uint8_t* map_view_of_file(FileHandle handle, std::size_t size) {
  if (handle == invalid_file_handle || size == 0) return nullptr;
  void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, handle, 0);
  return view == MAP_FAILED ? nullptr : static_cast<const std::uint8_t*>(view);
}

void unmap_view_of_file(const std::uint8_t* view, std::size_t size) {
  if (view != nullptr) ::munmap(const_cast<std::uint8_t*>(view), size);
}

bool hold_file(FileHandle handle) { return lock_without_waiting(handle, LOCK_EX); }

bool is_file_held(const char* name) {
  if (name == nullptr) return false;
  int descriptor;
  do descriptor = ::open(disk_path(name).c_str(), O_RDONLY | O_CLOEXEC);
  while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return false;
  // A shared lock clashes with a holder's exclusive one but not with another asker's. Errors other
  // than EWOULDBLOCK do not count as held.
  const bool held = !lock_without_waiting(descriptor, LOCK_SH) && errno == EWOULDBLOCK;
  ::close(descriptor);
  return held;
}

}  // namespace platform

#include "platform/file_system.hpp"

#include "platform/code_page.hpp"
#include "platform/folder_listing.hpp"
#include "platform/user_folders.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
namespace {

bool name_exists(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
}

// Whether the first folder the ANSI path names is missing in every spelling
// from where the path starts ("/" or the current folder): then nothing below
// it is on the disk. Most missing paths are loose-file probes of archive
// entries ("data/..." beside the archives), so this one probe of a cached
// listing spares one of each missing folder down the tree.
bool first_folder_missing(std::string_view ansi) {
  const std::size_t start = ansi.find_first_not_of('/');
  const std::size_t end = start == std::string_view::npos ? start : ansi.find('/', start);
  if (end == std::string_view::npos) return false;
  const std::string_view first = ansi.substr(start, end - start);
  if (first == "." || first == "..") return false;
  const FolderLookup root = look_up_folder(start > 0 ? "/" : "");
  return root.listing != nullptr && root.listing->find(first).empty();
}

// Respells every component of the ANSI path ("/" separators) that exists on
// the disk in another letter case; separators, "." and "..", and names not
// there are kept as given. Each component is one probe of its folder's
// listing; a folder missing as spelled is found the same way, one level up,
// once its first folder is known to be there (the check made once a path).
std::string resolve(std::string_view ansi, bool first_folder_there = false) {
  const std::size_t last = ansi.find_last_not_of('/');
  if (last == std::string_view::npos) return std::string(ansi);
  const std::size_t slash = ansi.find_last_of('/', last);
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view head = ansi.substr(0, name_start);
  const std::string_view name = ansi.substr(name_start, last + 1 - name_start);
  std::string folder = disk_name(head);
  FolderLookup lookup = look_up_folder(folder);
  // A folder missing as spelled is looked up again only when it is spelled
  // otherwise on the disk: up a tree of missing folders, each is probed once.
  if (!lookup.is_folder && !head.empty() && (first_folder_there || !first_folder_missing(head))) {
    std::string respelled = resolve(head, true);
    if (respelled != folder) {
      folder = std::move(respelled);
      lookup = look_up_folder(folder);
    }
  }
  std::string_view spelled;
  if (lookup.listing != nullptr && name != "." && name != "..") spelled = lookup.listing->find(name);
  return folder + (spelled.empty() ? disk_name(name) : std::string(spelled)) + std::string(ansi.substr(last + 1));
}

std::string ansi_path(const char* path) {
  std::string ansi(path);
  std::replace(ansi.begin(), ansi.end(), '\\', '/');
  return ansi;
}

// Runs the lookup on the path as spelled and, only when nothing is there, on
// the path as the disk spells it: a path that names something as spelled is
// what resolving it would give, so a hit costs no folder listing at all.
template <typename Lookup>
auto as_spelled_first(const char* path, Lookup lookup) -> decltype(lookup(std::string())) {
  const std::string ansi = ansi_path(path);
  const std::string spelled = disk_name(ansi);
  auto found = lookup(spelled);
  if (found || (errno != ENOENT && errno != ENOTDIR)) return found;
  const int missing = errno;
  const std::string resolved = resolve(ansi);
  if (resolved != spelled) return lookup(resolved);
  errno = missing;
  return found;
}

// Runs a change of the disk at the path and, when it succeeded, drops what is
// kept of the folder that holds the path.
template <typename Change>
bool change_in_folder(const std::string& path, Change change) {
  if (!change(path.c_str())) return false;
  forget_folder_of(path);
  return true;
}

bool rename_unless_taken(const std::string& source, const char* target) {
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace flag: test, then rename.
  if (name_exists(target)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(source.c_str(), target) == 0;
}

// Whether a stream opened in the C library's mode may make a file.
bool may_create(const char* mode) { return mode[0] == 'w' || mode[0] == 'a'; }

mode_t write_bits() { return S_IWUSR | S_IWGRP | S_IWOTH; }

}  // namespace

std::string disk_path(const char* path) { return path == nullptr ? std::string() : resolve(ansi_path(path)); }

std::shared_ptr<const FolderListing> folder_listing(const char* folder) {
  FolderLookup found;
  const auto look_up = [&found](const std::string& native) {
    found = look_up_folder(native);
    if (!found.is_folder) errno = ENOENT;
    return found.is_folder;
  };
  if (folder == nullptr || !as_spelled_first(folder, look_up))
    return std::make_shared<const FolderListing>(std::vector<std::string>());
  return found.listing;
}

std::uint32_t file_attributes(const char* path) {
  struct stat status;
  const auto look_up = [&status](const std::string& native) { return ::stat(native.c_str(), &status) == 0; };
  if (path == nullptr || !as_spelled_first(path, look_up)) return invalid_file_attributes;
  std::uint32_t attributes = 0;
  if (S_ISDIR(status.st_mode)) attributes |= file_attribute_directory;
  if ((status.st_mode & S_IWUSR) == 0) attributes |= file_attribute_readonly;
  return attributes == 0 ? file_attribute_normal : attributes;
}

bool is_symbolic_link(const char* path) {
  struct stat status;
  return path != nullptr && ::lstat(disk_path(path).c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool set_file_attributes(const char* path, std::uint32_t attributes) {
  const std::string native = disk_path(path);
  struct stat status;
  if (::stat(native.c_str(), &status) != 0) return false;
  mode_t mode = status.st_mode & 07777;
  mode = (attributes & file_attribute_readonly) ? (mode & ~write_bits()) : (mode | S_IWUSR);
  return ::chmod(native.c_str(), mode) == 0;
}

bool create_directory(const char* path, FolderAccess access) {
  const mode_t mode = access == FolderAccess::owner_only ? 0700 : 0777;
  return path != nullptr &&
         change_in_folder(disk_path(path), [mode](const char* native) { return ::mkdir(native, mode) == 0; });
}

bool create_folder_path(std::string_view folder, FolderAccess access) {
  constexpr std::string_view separators = "\\/";
  const auto is_separator = [](char c) { return c == '\\' || c == '/'; };
  // What is taken as it stands: a drive, then a network path's server name.
  std::size_t kept = folder.size() >= 2 && folder[1] == ':' ? 2 : 0;
  const std::string_view rest = folder.substr(kept);
  if (rest.size() > 2 && is_separator(rest[0]) && is_separator(rest[1]))
    kept += std::min(rest.find_first_of(separators, 2), rest.size());
  std::string made(folder.substr(0, kept));
  folder.remove_prefix(kept);
  if (made.empty() && !folder.empty() && is_separator(folder[0])) made.push_back('/');
  while (!folder.empty()) {
    const std::size_t end = std::min(folder.find_first_of(separators), folder.size());
    const std::string_view component = folder.substr(0, end);
    folder.remove_prefix(end == folder.size() ? end : end + 1);
    if (component.empty()) continue;
    if (!made.empty() && made.back() != '/') made += '/';
    made.append(component);
    if (component == "." || component == "..") continue;
    if (file_attributes(made.c_str()) == invalid_file_attributes && !create_directory(made.c_str(), access))
      return false;
  }
  return true;
}

bool remove_directory(const char* path) {
  return path != nullptr && change_in_folder(disk_path(path), [](const char* native) { return ::rmdir(native) == 0; });
}

bool delete_file(const char* path) {
  return path != nullptr && change_in_folder(disk_path(path), [](const char* native) { return ::unlink(native) == 0; });
}

bool set_current_directory(const char* path) { return path != nullptr && ::chdir(disk_path(path).c_str()) == 0; }

bool move_file(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return false;
  const std::string source = disk_path(from);
  const std::string target = disk_path(to);
  const auto rename = [&source](const char* native) { return rename_unless_taken(source, native); };
  const bool moved = change_in_folder(target, rename);
  if (moved) forget_folder_of(source);
  return moved;
}

std::string current_directory() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : utf8_to_ansi(folder.string());
}

std::FILE* open_file_stream(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  std::FILE* file = nullptr;
  if (may_create(mode)) {
    // Writing to the path as spelled could make a second file beside one
    // spelled in another case.
    const std::string native = disk_path(path);
    file = std::fopen(native.c_str(), mode);
    if (file != nullptr) forget_folder_of(native);
  } else {
    file = as_spelled_first(path, [mode](const std::string& native) { return std::fopen(native.c_str(), mode); });
  }
  if (file == nullptr) return nullptr;
  struct stat status;
  if (::fstat(::fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

std::string temp_directory() {
  const char* configured = std::getenv("TMPDIR");
  std::string folder = configured != nullptr && *configured != '\0' ? configured : "/tmp";
  if (folder.back() != '/') folder += '/';
  return utf8_to_ansi(folder);
}

std::string special_folder_path(int csidl) {
  if (csidl != csidl_appdata && csidl != csidl_common_appdata) return {};
  return user_folder("XDG_DATA_HOME", ".local/share");
}

}  // namespace platform

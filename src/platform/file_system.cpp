#include "platform/file_system.hpp"

#include "platform/code_page.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {
namespace {

bool name_exists(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
}

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The entry of a folder whose name equals the ANSI name ignoring case, as
// spelled on the disk; empty when there is none.
std::string find_entry_ignoring_case(const std::string& folder, std::string_view ansi_name) {
  DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) return {};
  const std::string wanted = upper_case_ansi(ansi_name);
  std::string found;
  while (const dirent* entry = ::readdir(directory)) {
    std::string name = entry->d_name;
    if (upper_case_ansi(utf8_to_ansi(name)) != wanted) continue;
    if (found.empty() || name < found) found = std::move(name);
  }
  ::closedir(directory);
  return found;
}

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

mode_t write_bits() { return S_IWUSR | S_IWGRP | S_IWOTH; }

}  // namespace

std::string disk_path(const char* path) {
  if (path == nullptr) return {};
  std::string ansi(path);
  std::replace(ansi.begin(), ansi.end(), '\\', '/');
  std::string exact = ansi_to_utf8(ansi);
  if (exact.empty() || name_exists(exact)) return exact;

  std::string resolved = ansi.front() == '/' ? "/" : "";
  bool on_disk = true;  // every component so far exists
  for (std::string_view part : components(ansi)) {
    std::string name = ansi_to_utf8(part);
    if (on_disk && part != "." && part != ".." && !name_exists(join(resolved, name))) {
      std::string found = find_entry_ignoring_case(resolved, part);
      if (found.empty())
        on_disk = false;
      else
        name = std::move(found);
    }
    resolved = join(resolved, name);
  }
  if (ansi.back() == '/' && resolved.back() != '/') resolved += '/';
  return resolved;
}

std::uint32_t file_attributes(const char* path) {
  struct stat status;
  if (path == nullptr || ::stat(disk_path(path).c_str(), &status) != 0) return invalid_file_attributes;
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
  return path != nullptr && ::mkdir(disk_path(path).c_str(), mode) == 0;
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

bool remove_directory(const char* path) { return path != nullptr && ::rmdir(disk_path(path).c_str()) == 0; }

bool delete_file(const char* path) { return path != nullptr && ::unlink(disk_path(path).c_str()) == 0; }

bool set_current_directory(const char* path) { return path != nullptr && ::chdir(disk_path(path).c_str()) == 0; }

bool move_file(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return false;
  const std::string source = disk_path(from);
  const std::string target = disk_path(to);
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace flag: test, then rename.
  if (name_exists(target)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(source.c_str(), target.c_str()) == 0;
}

std::string current_directory() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : utf8_to_ansi(folder.string());
}

std::FILE* open_file_stream(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  std::FILE* file = std::fopen(disk_path(path).c_str(), mode);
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
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] == '/') return utf8_to_ansi(data_home);
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  return utf8_to_ansi(join(home, ".local/share"));
}

}  // namespace platform

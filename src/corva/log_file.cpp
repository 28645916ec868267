#include "corva/log_file.hpp"

#include "corva/File.hpp"
#include "corva/FixedPath.hpp"
#include "corva/LogChannel.hpp"
#include "corva/paths.hpp"

#include "platform/file_handle.hpp"
#include "platform/file_system.hpp"
#include "platform/user_folders.hpp"

namespace corva {

namespace {

constexpr int unique_name_attempts = 101;

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_read_mode(int mode) { return (mode & file_mode::in) != 0; }
bool is_write_mode(int mode) { return (mode & (file_mode::out | file_mode::trunc)) != 0; }

std::string base36(int number) {
  static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string text;
  for (; number > 0; number /= 36) text.insert(text.begin(), digits[number % 36]);
  return text;
}

// A file written here is held for as long as it is open: a log that a
// running program writes is never moved aside, emptied or written over by
// another program that starts (a second start of the game), which takes a
// name of its own instead, as the original platform's sharing made it do.
bool open_as(File& file, const std::string& path, int mode, std::string* opened_path) {
  const bool writing = is_write_mode(mode);
  if (writing && platform::is_file_held(path.c_str())) return false;
  if (!file.open(path.c_str(), mode)) return false;
  if (writing) platform::hold_file(file.handle());
  if (opened_path) *opened_path = path;
  return true;
}

// One place: the file itself (keeping an older one as ".prev"), else a free
// numbered name beside it when writing.
bool try_place(File& file, const FilePlace& place, const PathParts& parts, int mode, std::string* opened_path) {
  std::string folder = place.folder;
  if (place.create && !folder.empty()) platform::create_folder_path(folder, platform::FolderAccess::owner_only);
  if (!folder.empty() && !is_separator(folder.back())) folder += '/';
  const std::string base = folder + std::string(parts.base_name);
  const std::string extension(parts.extension);
  const std::string path = base + extension;
  if (is_write_mode(mode) && file_exists(path.c_str()) && !platform::is_file_held(path.c_str())) {
    const std::string previous = base + ".prev" + extension;
    delete_file(previous.c_str());
    move_file(path.c_str(), previous.c_str());
  }
  if (open_as(file, path, mode, opened_path)) return true;
  if (is_read_mode(mode)) return false;
  for (int number = 1; number <= unique_name_attempts; ++number) {
    if (number > 1) info_channel << "can't create unique file, trying again" << std::endl;
    if (open_as(file, base + "_" + base36(number) + extension, mode, opened_path)) return true;
  }
  return false;
}

std::string executable_path() {
  FixedPath path;
  module_file_path(path);
  return path.c_str();
}

std::string& log_file_name_storage() {
  static std::string name;
  return name;
}

std::string& settings_file_name_storage() {
  static std::string name;
  return name;
}

// Builds name on first use; a name set before that is kept.
const char* name_with_suffix(std::string& name, const char* suffix) {
  if (name.empty()) name = make_module_file_name() + suffix;
  return name.c_str();
}

bool set_name_before_use(std::string& name, const char* path) {
  if (!name.empty() || path == nullptr || path[0] == '\0') return false;
  name = path;
  return true;
}

}  // namespace

std::string executable_base_name() { return std::string(split_path(executable_path()).base_name); }

std::string make_module_file_name() {
  const std::string base = executable_base_name();
  return base.empty() ? "_corva" : base;
}

const char* log_file_name() { return name_with_suffix(log_file_name_storage(), ".log"); }

const char* log_settings_file_name() { return name_with_suffix(settings_file_name_storage(), ".log.ini"); }

bool set_log_file_name(const char* path) { return set_name_before_use(log_file_name_storage(), path); }

bool set_log_settings_file_name(const char* path) {
  return set_name_before_use(settings_file_name_storage(), path);
}

std::vector<FilePlace> fallback_places(const char* path) {
  const PathParts parts = split_path(path);
  std::vector<FilePlace> places;
  if (!parts.folder.empty()) places.push_back({std::string(parts.folder), false});
  else if (is_separator(path[0])) places.push_back({"/", false});
  const std::string executable = executable_path();
  if (!executable.empty()) places.push_back({std::string(split_path(executable).folder) + "/", false});
  if (const std::string state = platform::user_folder("XDG_STATE_HOME", ".local/state"); !state.empty()) {
    places.push_back({state + "/" + std::string(parts.base_name), true});
  }
  // Never the shared temporary folder: a predictable name there can be taken
  // over by another user.
  places.push_back({"./", false});
  return places;
}

bool open_in_places(File& file, const char* path, int mode, const std::vector<FilePlace>& places,
                    std::string* opened_path) {
  if (file.mode() != 0) return false;
  const PathParts parts = split_path(path);
  for (const FilePlace& place : places) {
    if (try_place(file, place, parts, mode, opened_path)) return true;
    if (is_read_mode(mode)) return false;
  }
  return false;
}

bool open_with_fallbacks(File& file, const char* path, int mode, std::string* opened_path) {
  return open_in_places(file, path, mode, fallback_places(path), opened_path);
}

}  // namespace corva

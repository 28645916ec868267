/*
 * Takes paths apart, resolves them against a folder, and asks the platform layer about files and
 * folders. The string functions accept both separators and do not touch the disk; AbsolutePath
 * adds the current folder to ResolvePath, which does the folding of dots. DeleteFolderTree calls
 * itself for each folder inside. The only state kept is the user data folder, which is empty until
 * SetUserDataFolder stores one.
 */
#include "engine/path_utilities.hpp"

#include <algorithm>

#include "engine/system_utilities.hpp"
#include "platform/file_system.hpp"
#include "platform/find_files.hpp"

namespace Kite {
namespace {

constexpr std::uint64_t unixEpochAsFileTime = 116444736000000000ull;

std::string userDataFolder;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

// Where the last component of a folder that ends with a separator starts; the
// folder's size when it has none (the root, or nothing).
std::size_t LastComponentStart(const std::string& folder) {
  // The search starts before the closing separator: in "\a\b\" it finds the one at index 2 and
  // gives 3, and "a\" gives 0.
  if (folder.size() < 2) return folder.size();
  const std::size_t previous = folder.find_last_of("\\/", folder.size() - 2);
  return previous == std::string::npos ? 0 : previous + 1;
}

}  // namespace

std::string WorkingFolder() {
  std::string folder = platform::current_directory();
  // A longer folder counts as none, and AbsolutePath then returns a relative path unresolved, with
  // only its separators made alike.
  return folder.size() < 256 ? folder : std::string();
}

std::string AbsolutePath(const std::string& path) { return ResolvePath(path, WorkingFolder()); }

// Moves the path's components one by one onto folder, which ends with a separator whenever it is
// not empty. Base "C:\game\data" with "..\img\a.png" goes from "\game\data\" to "\game\" to
// "\game\img\", giving "C:\game\img\a.png". The last component is appended as it stands, even if
// it is "..".
std::string ResolvePath(const std::string& path, const std::string& base) {
  if (path.size() > 1 && path[1] == ':') return path;
  const char separator =
      (path.find('\\') != std::string::npos || base.find('\\') != std::string::npos) ? '\\' : '/';
  std::string drive;
  std::string folder = base;
  if (folder.size() > 1 && folder[1] == ':') {
    drive = folder.substr(0, 2);
    folder.erase(0, 2);
  }
  if (!folder.empty() && !IsSeparator(folder.back())) folder.push_back(separator);

  std::string rest = path;
  // A relative base can be used up: with base "a" and path "..\..\b", the first ".." empties
  // folder, the loop ends and "..\b" is the result.
  while (!folder.empty()) {
    const std::size_t end = rest.find_first_of("\\/");
    if (end == std::string::npos) break;
    const std::string component = rest.substr(0, end);
    rest.erase(0, end + 1);
    // A leading separator gives an empty component: the path restarts at the root of the base's
    // drive, and the remainder is appended without folding its dots.
    if (component.empty()) {
      folder.assign(1, separator);
      break;
    }
    if (component == "..") {
      const std::size_t start = LastComponentStart(folder);
      if (start == folder.size()) continue;  // nothing above the root
      // A ".." that already ends the folder cannot be cancelled by another, so they add up: base
      // ".." with "..\x" gives "..\..\x".
      if (folder.compare(start, std::string::npos, std::string("..") + folder.back()) == 0)
        folder += component + separator;
      else
        folder.resize(start);
    } else if (component != ".") {
      folder += component + separator;
    }
  }
  std::string result = drive + folder + rest;
  for (char& c : result)
    if (IsSeparator(c)) c = separator;
  return result;
}

bool DeleteFolderTree(const std::string& folder) {
  // Refuses an empty name and a lone separator, which would mean the root.
  if (folder.size() < 2) return false;
  // A link goes as a link; what it points to is not touched.
  const std::string name = StripTrailingSeparator(folder);
  if (platform::is_symbolic_link(name.c_str())) return platform::delete_file(name.c_str());
  const std::string prefix = IsSeparator(folder.back()) ? folder : folder + "\\";
  platform::FindData data;
  platform::FileSearch* search = platform::find_first((prefix + "*.*").c_str(), data);
  if (!search) return false;
  // A failure is remembered but does not stop the loop: each deletion stands before the && and so
  // runs even when success is already false.
  bool success = true;
  do {
    const std::string name = data.name;
    if (name == "." || name == "..") continue;
    const std::string path = prefix + name;
    if (data.attributes & platform::file_attribute_directory)
      success = DeleteFolderTree(path) && success;
    else
      success = platform::delete_file(path.c_str()) && success;
  } while (platform::find_next(search, data));
  platform::find_close(search);
  return platform::remove_directory(folder.c_str()) && success;
}

bool PathExists(const std::string& path) {
  platform::FindData data;
  platform::FileSearch* search = platform::find_first(path.c_str(), data);
  if (!search) return false;
  platform::find_close(search);
  return true;
}

void CreateFolderPath(const std::string& path) { platform::create_folder_path(path); }

std::string PathLeaf(const std::string& path, bool noExtension) {
  const std::size_t separator = LastSeparator(path);
  const std::size_t start = separator == std::string::npos ? 0 : separator + 1;
  std::size_t end = path.size();
  if (noExtension) {
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) end = dot;
  }
  return path.substr(start, end - start);
}

std::string PathFolder(const std::string& path, bool withSeparator) {
  const std::size_t separator = LastSeparator(path);
  if (separator == std::string::npos) return std::string();
  return path.substr(0, withSeparator ? separator + 1 : separator);
}

std::string SystemPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string StripTrailingSeparator(const std::string& path) {
  if (!path.empty() && IsSeparator(path.back())) return path.substr(0, path.size() - 1);
  return path;
}

std::int64_t FileModifiedTime(const std::string& path) {
  platform::FindData data;
  platform::FileSearch* search = platform::find_first(path.c_str(), data);
  if (!search) return 0;
  platform::find_close(search);
  // The difference is in 100 ns units, so the division gives whole seconds since 1970, negative
  // for earlier times. A missing file gives 0.
  return (static_cast<std::int64_t>(data.last_write_time) - static_cast<std::int64_t>(unixEpochAsFileTime)) / 10000000;
}

std::string UserDataFolder() { return userDataFolder; }

void SetUserDataFolder(const std::string& folder) {
  // On older systems the call changes nothing. Otherwise the stored folder ends with a separator,
  // and an empty one becomes a single backslash.
  if (!IsWindowsVistaOrNewer()) return;
  userDataFolder = folder;
  if (folder.empty() || !IsSeparator(folder.back())) userDataFolder.push_back('\\');
}

}  // namespace Kite

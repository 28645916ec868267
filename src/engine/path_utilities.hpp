#pragma once

#include <cstdint>
#include <string>

// The engine's path and folder operations. Both "\" and "/" count as
// separators; names on the disk are looked up as the original file system did
// (letter case ignored).
namespace Kite {

// The current folder; empty when it does not fit 255 characters.
std::string WorkingFolder();
std::string AbsolutePath(const std::string& path);
// Resolves a relative path against a base folder ("..", "." and a leading
// separator); a path with a drive letter comes back unchanged.
std::string ResolvePath(const std::string& path, const std::string& base);

// Deletes a folder with everything below it. A symbolic link inside it is
// removed as a link; what it points to is left alone. True only when every
// deletion and the removal of the folder succeeded.
bool DeleteFolderTree(const std::string& folder);
// Whether a file search for the path (wildcards allowed) finds a match.
bool PathExists(const std::string& path);
// Makes every folder of the path, each prefix in order; failures are ignored.
void CreateFolderPath(const std::string& path);
std::string PathLeaf(const std::string& path, bool noExtension);
std::string PathFolder(const std::string& path, bool withSeparator);
std::string StripTrailingSeparator(const std::string& path);
// The path as this system writes it to a person: "/" between its components.
std::string SystemPath(std::string path);
// The last write time of the first match, in seconds since 1970-01-01 UTC; 0 when none.
std::int64_t FileModifiedTime(const std::string& path);

std::string UserDataFolder();
// Stores the folder, with a "\" appended unless it ends with a separator.
void SetUserDataFolder(const std::string& folder);

}  // namespace Kite

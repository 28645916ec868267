#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/folder_listing.hpp"

// Files and folders on a POSIX disk, answered the way the original platform
// answered them. Every path taken here is ANSI (windows-1251) text in which
// "\" and "/" both separate components; it is converted to the disk's UTF-8
// and each component is looked up ignoring letter case, as the original file
// system did, in its folder's kept listing (folder_listing.hpp). Failures
// leave the reason in errno.
namespace platform {

inline constexpr std::uint32_t file_attribute_readonly = 0x01;
inline constexpr std::uint32_t file_attribute_directory = 0x10;
inline constexpr std::uint32_t file_attribute_normal = 0x80;
inline constexpr std::uint32_t invalid_file_attributes = 0xFFFFFFFFu;

// The path as it stands on the disk (UTF-8, "/" separators): every component
// that exists in any letter case is spelled as on the disk (an exact spelling
// wins; among several others the first in byte order); the rest stays as
// given, so the result also names files still to be made.
std::string disk_path(const char* path);

// The listing of the folder at the path, to ask for many names of one folder
// at the cost of one: an empty listing when there is no such folder, null
// when the folder is there but cannot be read.
std::shared_ptr<const FolderListing> folder_listing(const char* folder);

// As GetFileAttributesA: the attributes of a file or folder, or
// invalid_file_attributes when there is none.
std::uint32_t file_attributes(const char* path);

// Whether the path names a symbolic link itself (what it points to does not
// matter).
bool is_symbolic_link(const char* path);

// As SetFileAttributesA; only the read-only attribute changes anything here.
bool set_file_attributes(const char* path, std::uint32_t attributes);

// Who may enter a folder made here: whoever the process's umask lets in, or
// its owner alone (for logs and crash texts, nobody else's business).
enum class FolderAccess { usual, owner_only };

// As CreateDirectoryA: makes one folder; fails when it exists or its parent does not.
bool create_directory(const char* path, FolderAccess access = FolderAccess::usual);

// Makes every missing folder along the path, one component after the other,
// and stops with false at the first that cannot be made. A drive ("C:") and
// the server name of a network path ("\\server") are taken as they stand;
// empty components, "." and ".." are passed over; a path from the root stays
// rooted. The components are joined with "/".
bool create_folder_path(std::string_view folder, FolderAccess access = FolderAccess::usual);

// As RemoveDirectoryA: removes one empty folder.
bool remove_directory(const char* path);

// As DeleteFileA: removes one file (never a folder).
bool delete_file(const char* path);

// As SetCurrentDirectoryA: makes the folder the current one.
bool set_current_directory(const char* path);

// As MoveFileA: renames a file or folder; fails when the target exists.
bool move_file(const char* from, const char* to);

// As GetCurrentDirectoryA: the current folder, as ANSI text; empty when the
// system does not say.
std::string current_directory();

// As the runtime's fopen, with the mode letters of the C library: the file at
// the path, or null. A folder is never opened as a file (errno EISDIR).
std::FILE* open_file_stream(const char* path, const char* mode);

// As GetTempPathA: the temporary folder ($TMPDIR, else "/tmp"), ending with "/".
std::string temp_directory();

// Shell folder identifiers answered by special_folder_path.
inline constexpr int csidl_appdata = 0x1A;
inline constexpr int csidl_common_appdata = 0x23;

// As SHGetSpecialFolderPathW without creating: the user data folder
// ($XDG_DATA_HOME, else the home's .local/share, as ANSI text; see
// user_folders.hpp) for the application data identifiers above; empty for
// any other identifier or without a home.
std::string special_folder_path(int csidl);

}  // namespace platform

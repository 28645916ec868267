#pragma once

#include "corva/FixedPath.hpp"

#include <cstddef>
#include <ios>
#include <iosfwd>
#include <string>
#include <string_view>

// Path helpers. Paths are ANSI text in which "\" and "/" both separate
// components; the disk is reached through the platform's file functions,
// which also ignore letter case.
namespace corva {

// The three parts of a path, as views into it: the folder ends before the
// last "\" or "/" (the separator belongs to neither part); the extension
// starts at the last "." of the name and includes it.
struct PathParts {
  std::string_view folder;
  std::string_view base_name;
  std::string_view extension;
};
PathParts split_path(std::string_view path);

// The position of the last character of set in text at or before start
// (-1: from the end), or -1.
std::ptrdiff_t find_last_of(std::string_view text, std::string_view set, std::ptrdiff_t start = -1);

// Fills path with the executable's path in the ANSI code page (this file
// system keeps no short names); empty when it is unknown or does not fit.
// Returns the length.
std::size_t module_file_path(FixedPath& path);

// The path in the ANSI code page; empty when nothing is there.
FixedPath short_path_name(const std::wstring& path);

// The folder for a shell folder identifier (see platform/file_system.hpp),
// not created; empty when there is none.
FixedPath special_folder_path(int csidl);
// The user's application data folder.
FixedPath app_data_folder();

// Fills path with the temporary folder (ending with a separator); returns
// the length, 0 on failure.
std::size_t temp_directory(FixedPath& path);

// Creates every missing folder of the path's folder part, one after the
// other; false when one cannot be created.
bool create_path_directories(const std::string& path);

// Creates the path's folders and, when that succeeded, opens the stream on
// the path. The sharing mode is not enforced here.
bool open_output_file(std::ofstream& stream, const std::string& path, std::ios_base::openmode mode, int sharing);

}  // namespace corva

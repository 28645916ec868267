#pragma once

#include <cstdint>

// Searching a folder for the names that match a pattern, as FindFirstFileA,
// FindNextFileA and FindClose answered it: the pattern is a folder (looked up
// ignoring letter case, see file_system.hpp) and a last component that holds
// the wildcards (see wildcard.hpp). A search delivers every matching entry of
// the folder, "." and ".." included, sorted by upper-cased name and then by
// name, so no order depends on the order in which the disk lists them.
namespace platform {

inline constexpr int max_path = 260;

// One entry, with the fields of the original find record. Times count 100 ns
// since 1601-01-01 UTC; the name is ANSI text, cut to 259 characters.
struct FindData {
  std::uint32_t attributes = 0;  // file_attribute_* of file_system.hpp
  std::uint64_t creation_time = 0;
  std::uint64_t last_access_time = 0;
  std::uint64_t last_write_time = 0;
  std::uint64_t size = 0;
  char name[max_path] = {};
};

class FileSearch;

// Starts a search and fills data with the first match; null (errno ENOENT)
// when nothing matches or the folder cannot be listed.
FileSearch* find_first(const char* pattern, FindData& data);

// Fills data with the next match; false (errno ENOENT) after the last one.
bool find_next(FileSearch* search, FindData& data);

// Ends a search; false for a null search.
bool find_close(FileSearch* search);

}  // namespace platform

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Packs files into a pak archive in the exact layout the engine mounts:
// magic, version, the name table (backslash names, sizes, FILETIMEs), the
// closing flags byte and the data back to back, every byte scrambled.
namespace pakbuild {

// One file of an archive: its relative name with backslash separators, its
// bytes and its last-write time as a FILETIME (100 ns units since 1601).
struct SourceFile {
  std::string name;
  std::string data;
  std::uint64_t fileTime = 0;
};

// The whole archive, scrambled, for files in the given order.
std::string EncodeArchive(const std::vector<SourceFile>& files);

// Packs every regular file below folder (symbolic links are not followed)
// into outPath, in upper-cased name order; names are stored in the ANSI code
// page, as the game asks for them. The archive is written beside
// outPath first and renamed over it, so a failed build leaves no half file.
// On failure returns false with a message in *error.
bool BuildArchive(const std::string& folder, const std::string& outPath, std::string* error);

// FILETIME of a time in seconds and nanoseconds since 1970-01-01 UTC.
std::uint64_t FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds);

}  // namespace pakbuild

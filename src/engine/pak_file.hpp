#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// The pak-aware file functions used everywhere in place of the standard I/O
// functions. Each forwards to the process's shared archive interface
// (GetSharedPakInterface); without one it is the standard call on the disk.
namespace Kite {

struct PakFileHandle;

PakFileHandle* PakFOpen(const char* name, const char* mode);
int PakFClose(PakFileHandle* handle);
// Origins 0 (from the start), 1 (from the position), 2 (from the end).
int PakFSeek(PakFileHandle* handle, std::int32_t offset, int origin);
std::int32_t PakFTell(PakFileHandle* handle);
// The number of whole elements read.
int PakFRead(void* buffer, int elementSize, int count, PakFileHandle* handle);
// A character 0..255, or -1 at the end.
int PakFGetC(PakFileHandle* handle);
int PakUnGetC(int c, PakFileHandle* handle);
// A 16-bit unit, or 0xFFFF at the end.
std::uint16_t PakFGetWC(PakFileHandle* handle);
int PakFEof(PakFileHandle* handle);
bool PakFileExists(const char* name);
// The whole file, through the archives or from the disk; false when it is
// missing, unreadable or larger than max_size bytes.
bool PakReadWholeFile(const std::string& name, std::vector<std::uint8_t>& bytes,
                      std::int32_t max_size = std::numeric_limits<std::int32_t>::max());

}  // namespace Kite

#pragma once

#include <cstdint>

namespace Kite {

struct PakFileHandle;

// The disk branch of the pak-aware file functions: the standard I/O calls on
// the handle's FILE, with names looked up as the original file system did
// (either separator, letter case ignored) and its text mode, in which a
// carriage return and line feed are read as a line feed. Used by the archive interface for files that
// no archive holds, and by the free functions when no interface exists.
PakFileHandle* DiskFOpen(const char* name, const char* mode);
int DiskFClose(PakFileHandle* handle);
int DiskFSeek(PakFileHandle* handle, std::int32_t offset, int origin);
std::int32_t DiskFTell(PakFileHandle* handle);
int DiskFRead(void* buffer, int elementSize, int count, PakFileHandle* handle);
int DiskFGetC(PakFileHandle* handle);
std::uint16_t DiskFGetWC(PakFileHandle* handle);
int DiskUnGetC(int c, PakFileHandle* handle);
int DiskFEof(PakFileHandle* handle);
bool DiskFileExists(const char* name);

}  // namespace Kite

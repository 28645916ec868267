/*
 * Sends each file call to the shared archive interface when there is one, and to the disk
 * functions otherwise. The interface is looked up anew in every call and not remembered in the
 * handle, so a handle is served by whichever branch applies at that moment. Most of the disk
 * functions use the handle unchecked, which is why the null checks for that branch stand here.
 */
#include "engine/pak_file.hpp"

#include "engine/PakInterface.hpp"
#include "engine/pak_disk_file.hpp"

namespace Kite {

PakFileHandle* PakFOpen(const char* name, const char* mode) {
  if (PakInterface* pak = GetSharedPakInterface()) return pak->FOpen(name, mode);
  return DiskFOpen(name, mode);
}

int PakFClose(PakFileHandle* handle) {
  if (PakInterface* pak = GetSharedPakInterface()) return pak->FClose(handle);
  return DiskFClose(handle);
}

int PakFSeek(PakFileHandle* handle, std::int32_t offset, int origin) {
  if (PakInterface* pak = GetSharedPakInterface()) return pak->FSeek(handle, offset, origin);
  return handle ? DiskFSeek(handle, offset, origin) : -1;
}

std::int32_t PakFTell(PakFileHandle* handle) {
  if (PakInterface* pak = GetSharedPakInterface()) return pak->FTell(handle);
  return handle ? DiskFTell(handle) : -1;
}

int PakFRead(void* buffer, int elementSize, int count, PakFileHandle* handle) {
  if (PakInterface* pak = GetSharedPakInterface()) return pak->FRead(buffer, elementSize, count, handle);
  return handle && buffer ? DiskFRead(buffer, elementSize, count, handle) : 0;
}

int PakFGetC(PakFileHandle* handle) {
  if (PakInterface* pak = GetSharedPakInterface()) return pak->FGetC(handle);
  return handle ? DiskFGetC(handle) : -1;
}

int PakUnGetC(int c, PakFileHandle* handle) {
  if (PakInterface* pak = GetSharedPakInterface()) return pak->UnGetC(c, handle);
  return handle ? DiskUnGetC(c, handle) : -1;
}

std::uint16_t PakFGetWC(PakFileHandle* handle) {
  if (PakInterface* pak = GetSharedPakInterface()) return pak->FGetWC(handle);
  return handle ? DiskFGetWC(handle) : 0xFFFF;
}

int PakFEof(PakFileHandle* handle) {
  if (PakInterface* pak = GetSharedPakInterface()) return pak->FEof(handle);
  // A null handle counts as ended, so a loop that reads until the end stops.
  return handle ? DiskFEof(handle) : 1;
}

bool PakFileExists(const char* name) {
  if (PakInterface* pak = GetSharedPakInterface()) return pak->FileExists(name);
  return DiskFileExists(name);
}

bool PakReadWholeFile(const std::string& name, std::vector<std::uint8_t>& bytes, std::int32_t max_size) {
  // Binary mode is needed: in text mode, dropped carriage returns would leave fewer bytes than the
  // size measured below.
  PakFileHandle* file = PakFOpen(name.c_str(), "rb");
  if (file == nullptr) return false;
  bool read = false;
  if (PakFSeek(file, 0, 2) == 0) {
    const std::int32_t size = PakFTell(file);
    if (size >= 0 && size <= max_size && PakFSeek(file, 0, 0) == 0) {
      bytes.resize(static_cast<std::size_t>(size));
      // The file is read as one element of size bytes, so a short read gives 0 and counts as a
      // failure. An empty file is settled without reading, since an element size of 0 gives 0 as
      // well.
      read = size == 0 || PakFRead(bytes.data(), size, 1, file) == 1;
    }
  }
  PakFClose(file);
  return read;
}

}  // namespace Kite

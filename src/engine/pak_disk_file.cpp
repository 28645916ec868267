#include "engine/pak_disk_file.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/PakInterface.hpp"
#include "platform/file_system.hpp"

namespace Kite {
namespace {

constexpr int carriageReturn = '\r';
constexpr int lineFeed = '\n';

// The byte after the last one read, left in the file.
int PeekByte(std::FILE* file) {
  const int next = std::fgetc(file);
  if (next != EOF) std::ungetc(next, file);
  return next;
}

// Reads up to count bytes in text mode, until count are delivered or the file
// ends: a carriage return before a line feed is dropped, a lone one is kept,
// so 16-bit text keeps its byte pairs.
std::size_t ReadText(std::uint8_t* out, std::size_t count, std::FILE* file) {
  std::size_t delivered = 0;
  while (delivered < count) {
    const std::size_t end = delivered + std::fread(out + delivered, 1, count - delivered, file);
    if (end == delivered) break;
    for (std::size_t i = delivered; i < end; ++i) {
      const bool pairedReturn = out[i] == carriageReturn && (i + 1 < end ? out[i + 1] : PeekByte(file)) == lineFeed;
      if (!pairedReturn) out[delivered++] = out[i];
    }
  }
  return delivered;
}

}  // namespace

PakFileHandle* DiskFOpen(const char* name, const char* mode) {
  if (!name || !mode) return nullptr;
  // The standard library here knows no "t"; text mode is ours to keep.
  std::string diskMode;
  for (const char* c = mode; *c; ++c)
    if (*c != 't') diskMode.push_back(*c);
  std::FILE* file = platform::open_file_stream(name, diskMode.c_str());
  if (!file) return nullptr;
  auto* handle = new PakFileHandle;
  handle->file = file;
  handle->textMode = std::strchr(mode, 'b') == nullptr;
  return handle;
}

int DiskFClose(PakFileHandle* handle) {
  if (!handle) return -1;
  const int result = handle->file ? std::fclose(handle->file) : 0;
  delete handle;
  return result;
}

int DiskFSeek(PakFileHandle* handle, std::int32_t offset, int origin) { return std::fseek(handle->file, offset, origin); }

std::int32_t DiskFTell(PakFileHandle* handle) { return static_cast<std::int32_t>(std::ftell(handle->file)); }

int DiskFRead(void* buffer, int elementSize, int count, PakFileHandle* handle) {
  if (elementSize <= 0 || count <= 0) return 0;
  if (!handle->textMode) return static_cast<int>(std::fread(buffer, elementSize, count, handle->file));
  const std::size_t want = static_cast<std::size_t>(elementSize) * static_cast<std::size_t>(count);
  return static_cast<int>(ReadText(static_cast<std::uint8_t*>(buffer), want, handle->file) / elementSize);
}

int DiskFGetC(PakFileHandle* handle) {
  const int c = std::fgetc(handle->file);
  if (handle->textMode && c == carriageReturn && PeekByte(handle->file) == lineFeed) return std::fgetc(handle->file);
  return c;
}

// A little-endian 16-bit unit, read as it stands in the file.
std::uint16_t DiskFGetWC(PakFileHandle* handle) {
  const int low = std::fgetc(handle->file);
  const int high = low == EOF ? EOF : std::fgetc(handle->file);
  if (high == EOF) return 0xFFFF;
  return static_cast<std::uint16_t>(low | (high << 8));
}

int DiskUnGetC(int c, PakFileHandle* handle) { return std::ungetc(c, handle->file); }

int DiskFEof(PakFileHandle* handle) { return std::feof(handle->file); }

bool DiskFileExists(const char* name) {
  return name && platform::file_attributes(name) != platform::invalid_file_attributes;
}

}  // namespace Kite

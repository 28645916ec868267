#pragma once

#include <cstddef>
#include <cstdint>

// Files opened by handle, as CreateFileA, ReadFile, WriteFile and their
// companions answered on the original platform, over POSIX descriptors.
// Names are taken as in file_system.hpp (ANSI, either separator, letter case
// ignored). Sharing modes are accepted and not enforced: POSIX has no
// mandatory sharing. Failures leave the reason in errno.
namespace platform {

using FileHandle = int;
inline constexpr FileHandle invalid_file_handle = -1;

inline constexpr std::uint32_t generic_read = 0x80000000u;
inline constexpr std::uint32_t generic_write = 0x40000000u;

inline constexpr std::uint32_t file_share_read = 0x1;
inline constexpr std::uint32_t file_share_write = 0x2;

// Creation dispositions.
inline constexpr std::uint32_t create_new = 1;
inline constexpr std::uint32_t create_always = 2;  // made or emptied
inline constexpr std::uint32_t open_existing = 3;
inline constexpr std::uint32_t open_always = 4;  // made when missing, kept otherwise

// Origins of set_file_pointer.
inline constexpr int file_begin = 0;
inline constexpr int file_current = 1;
inline constexpr int file_end = 2;

// Opens a file (never a folder: that fails with EISDIR). The attributes are
// those of file_system.hpp; a new file is made writable in any case.
FileHandle create_file(const char* name, std::uint32_t access, std::uint32_t share, std::uint32_t creation,
                       std::uint32_t attributes);

// Reads up to count bytes; read gets the number delivered (0 at the end).
bool read_file(FileHandle handle, void* buffer, std::uint32_t count, std::uint32_t& read);

// Writes count bytes; written gets the number that reached the file.
bool write_file(FileHandle handle, const void* buffer, std::uint32_t count, std::uint32_t& written);

// Moves the position; the new position, or -1 (a position before the start fails).
std::int64_t set_file_pointer(FileHandle handle, std::int64_t distance, int origin);

// The size of the file, or -1.
std::int64_t get_file_size(FileHandle handle);

// Cuts or extends the file at the current position.
bool set_end_of_file(FileHandle handle);

bool flush_file_buffers(FileHandle handle);

bool close_handle(FileHandle handle);

// Marks the open file as in use by its holder until the handle is closed or
// the process ends, as the original platform's sharing refused a file open
// for writing to every other opener: others ask is_file_held before they
// move, empty or write it. Advisory: only those who ask are kept off. False
// when another holder has it already.
bool hold_file(FileHandle handle);

// Whether a holder (hold_file), through another handle of this process or
// any other process, has the file at the path. False when there is no such
// file or it cannot be opened to ask.
bool is_file_held(const char* name);

// As a read-only file mapping and its view: the first size bytes of the open
// file, readable until unmap_view_of_file, also after the handle is closed.
// Null when the file cannot be mapped (a size of 0 included).
const std::uint8_t* map_view_of_file(FileHandle handle, std::size_t size);

// Releases a view; size is the one it was mapped with.
void unmap_view_of_file(const std::uint8_t* view, std::size_t size);

}  // namespace platform

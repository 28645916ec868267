#include "corva/kite/PakIFStreamBuf.hpp"

#include <cstdint>
#include <limits>

#include "engine/pak_file.hpp"

namespace corva::kite {

namespace {

int pak_origin(std::ios_base::seekdir origin) {
  if (origin == std::ios_base::beg) return 0;
  return origin == std::ios_base::cur ? 1 : 2;
}

}  // namespace

std::streamsize PakIFStreamBuf::xsgetn(char* buffer, std::streamsize count) {
  if (file_ == nullptr || count <= 0 || count > std::numeric_limits<int>::max()) return 0;
  const int blocks = Kite::PakFRead(buffer, static_cast<int>(count), 1, file_);
  return blocks == 1 ? count : 0;
}

PakIFStreamBuf::pos_type PakIFStreamBuf::seekoff(off_type offset, std::ios_base::seekdir origin,
                                                 std::ios_base::openmode) {
  // Archive entries are addressed by 32-bit positions.
  if (file_ == nullptr || offset < std::numeric_limits<std::int32_t>::min() ||
      offset > std::numeric_limits<std::int32_t>::max()) {
    return pos_type(off_type(-1));
  }
  if (Kite::PakFSeek(file_, static_cast<std::int32_t>(offset), pak_origin(origin)) != 0) return pos_type(off_type(-1));
  return pos_type(off_type(Kite::PakFTell(file_)));
}

// The object streams go back to a remembered position (after looking for a
// stream header, or at the end of the data) by absolute position.
PakIFStreamBuf::pos_type PakIFStreamBuf::seekpos(pos_type position, std::ios_base::openmode mode) {
  return seekoff(off_type(position), std::ios_base::beg, mode);
}

}  // namespace corva::kite

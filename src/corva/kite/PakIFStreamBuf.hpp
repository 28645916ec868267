#pragma once

#include <streambuf>

namespace Kite {
struct PakFileHandle;
}  // namespace Kite

namespace corva::kite {

// A stream buffer over one file opened through the pak-aware file functions,
// from a mounted archive or the disk. It keeps no buffer of its own: only
// block reads and positioning work, which is all a binary object stream does.
class PakIFStreamBuf : public std::streambuf {
 public:
  PakIFStreamBuf() = default;
  // Leaves the file open: its stream closes it.
  ~PakIFStreamBuf() override = default;

  Kite::PakFileHandle* file() const { return file_; }
  void set_file(Kite::PakFileHandle* file) { file_ = file; }

 protected:
  std::streamsize showmanyc() override { return 0; }
  // The whole block or nothing: a short read delivers 0 bytes.
  std::streamsize xsgetn(char* buffer, std::streamsize count) override;
  // The new position from the start of the file.
  pos_type seekoff(off_type offset, std::ios_base::seekdir origin, std::ios_base::openmode mode) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;
  int sync() override { return 0; }

 private:
  Kite::PakFileHandle* file_ = nullptr;
};

}  // namespace corva::kite

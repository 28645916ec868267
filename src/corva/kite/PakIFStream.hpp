#pragma once

#include <string>

#include "corva/io/IStream.hpp"
#include "corva/kite/PakIFStreamBuf.hpp"

namespace corva::kite {

// A binary object stream read from a file in the mounted archives, or from
// the disk when no archive has it. Callers test is_open() before reading.
class PakIFStream : public io::IStream {
 public:
  // Opens the file and reads its stream header, if it has one; a file that
  // cannot be opened leaves the stream closed and its state as it was.
  explicit PakIFStream(const std::string& file_name);
  ~PakIFStream() override;

  bool is_open() const { return buffer_.file() != nullptr; }
  void close();

 private:
  PakIFStreamBuf buffer_;
};

}  // namespace corva::kite

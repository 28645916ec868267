#pragma once

#include "corva/io/FStreamMixin.hpp"
#include "corva/io/IStream.hpp"

namespace corva::io {

// An object stream read from a file: a current stream when the file begins
// with the stream header, else a legacy stream. The system's readers open it
// with mode 0 and the mask badbit.
class IFStream : public IStream, public FStreamMixin {
 public:
  // A closed stream.
  IFStream();
  IFStream(const char* path, int mode, int exception_mask);

  // Opens the file (mode plus in and binary) and reads the stream header
  // unless the flags have no_header.
  void open(const char* path, int mode, int exception_mask);
  void close();
};

}  // namespace corva::io

#pragma once

#include "corva/io/FStreamMixin.hpp"
#include "corva/io/OStream.hpp"

namespace corva::io {

// An object stream written to a file, beginning with the stream header. The
// system opens every one with the mode out + trunc and the mask badbit +
// failbit + skipbit. File failures become stream states, never exceptions
// of the file layer.
class OFStream : public OStream, public FStreamMixin {
 public:
  // A closed stream.
  OFStream();
  OFStream(const char* path, int mode, int exception_mask);

  // Opens the file (mode plus out and binary, modes of corva/AbstractFile.hpp)
  // and writes the stream header unless the flags have no_header.
  void open(const char* path, int mode, int exception_mask);
  // Closes the file and empties the registry's tables.
  void close();
};

}  // namespace corva::io

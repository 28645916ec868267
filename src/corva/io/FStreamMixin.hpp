#pragma once

#include "corva/io/FileBuf.hpp"

namespace corva::io {

// The file buffer of a file stream; its destructor closes the file.
class FStreamMixin {
 public:
  bool is_open() const { return file_buffer_.is_open(); }

 protected:
  FileBuf file_buffer_;
};

}  // namespace corva::io

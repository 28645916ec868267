#pragma once

#include <sstream>
#include <string>

#include "corva/io/OStream.hpp"

namespace corva::io {

// An object stream written into memory, beginning with the stream header. A
// save builds the whole image of its file this way and hands the bytes to the
// platform's file replacement, so no file is ever written in place.
class OStringStream : public OStream {
 public:
  explicit OStringStream(int exception_mask);

  // The bytes written so far, header included.
  std::string str() const { return buffer_.str(); }

 private:
  std::stringbuf buffer_{std::ios_base::out | std::ios_base::binary};
};

}  // namespace corva::io

#pragma once

#include <streambuf>

namespace corva {
class ErrorInfo;
}

namespace corva::io {

// A stream buffer that can explain its failures: the object streams name the
// buffer's file and its last error in their failure messages.
class StreamBufEx : public std::streambuf {
 public:
  // What explains the buffer's last failure, or null.
  virtual const ErrorInfo* error_info() const { return nullptr; }
  // The name of the buffer's file; empty when it has none.
  virtual const char* name() const { return ""; }
};

}  // namespace corva::io

#pragma once

#include "corva/io/Stream.hpp"

namespace corva::io {

// A failure of the older packed stream format, named after its stream. The
// system reads and writes no packed stream; the codes stay to describe such
// failures:
//   1 "reading rw1 header failed"
//   2 "g1rw streams packed with dkpack are not supported"
//   3 "Encrypted g1rw streams are not supported"
//   4 "Unknown g1rw stream packer type"
//   5 "z_uncompress() failed while opening g1rw stream"
class Stream::Error : public ErrorInfo {
 public:
  explicit Error(const Stream& stream, const ErrorInfo* cause = nullptr) : ErrorInfo(nullptr, cause), stream_(stream) {}

  int code() const { return code_; }
  void set_code(int code) { code_ = code; }

  // " " + the code's text, then the named buffer's error information, then the
  // base description.
  std::size_t describe(char* buffer, std::size_t size) const override;

 private:
  const Stream& stream_;
  int code_ = 0;
};

}  // namespace corva::io

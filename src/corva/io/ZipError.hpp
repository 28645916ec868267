#pragma once

#include "corva/Exception.hpp"

namespace corva::io {

// A return code of the compression library, described by zlib's own message.
class ZipError : public ErrorInfo {
 public:
  explicit ZipError(int code = 0, const ErrorInfo* cause = nullptr) : ErrorInfo(nullptr, cause), code_(code) {}

  int code() const { return code_; }
  std::size_t describe(char* buffer, std::size_t size) const override;

 private:
  int code_;
};

}  // namespace corva::io

/*
 * Turns a zlib return code into text, such as ": data error" for Z_DATA_ERROR, and passes it on
 * with the cause.
 */
#include "corva/io/ZipError.hpp"

#include <zlib.h>

#include <string>

namespace corva::io {

std::size_t ZipError::describe(char* buffer, std::size_t size) const {
  const std::string text = std::string(": ") + zError(code_);
  return TextualErrorInfo(text.c_str(), cause()).describe(buffer, size);
}

}  // namespace corva::io

/*
 * Demangles through the C++ ABI, whose malloc'ed result is copied and freed; null gives an empty
 * string.
 */
#include "platform/demangle.hpp"

#include <cstdlib>
#include <cxxabi.h>

namespace platform {

std::string demangle(const char* name) {
  if (name == nullptr) return {};
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (readable == nullptr) return name;
  std::string result(readable);
  std::free(readable);
  return result;
}

}  // namespace platform

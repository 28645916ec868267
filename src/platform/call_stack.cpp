/*
 * Wraps backtrace and dladdr, with demangling for readable names.
 */
#include "platform/call_stack.hpp"

#include <dlfcn.h>
#include <execinfo.h>

#include "platform/demangle.hpp"

namespace platform {

int capture_call_stack(void** frames, int capacity) {
  if (frames == nullptr || capacity <= 0) return 0;
  return ::backtrace(frames, capacity);
}

std::string symbol_name(const void* address) {
  Dl_info info{};
  // dladdr can succeed with a null dli_sname: a file matched, but no symbol.
  if (address == nullptr || ::dladdr(address, &info) == 0 || info.dli_sname == nullptr) return {};
  return demangle(info.dli_sname);
}

}  // namespace platform

#pragma once

#include <string>

namespace platform {

// The readable form of a compiler-made (mangled) name; the name itself when it
// is not one.
std::string demangle(const char* name);

}  // namespace platform

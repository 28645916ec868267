#pragma once

#include <string>

// Optional libraries of the program. A library is loaded only from the
// executable's own folder by its full path, never by a bare name that a
// search path could resolve elsewhere.
namespace platform {

struct SharedLibraryObject;
using LibraryHandle = SharedLibraryObject*;

// The file name the platform gives a library of that name ("name.so").
std::string library_file_name(const std::string& name);
// Loads the library of that name from the executable's folder; null when it
// is absent or cannot be loaded.
LibraryHandle load_library_beside_executable(const std::string& name);
// The address of an exported function, or null.
void* library_symbol(LibraryHandle library, const char* name);
void free_library(LibraryHandle library);

}  // namespace platform

/*
 * Loads optional libraries with dlopen; null stands for a missing one throughout, so a failed load
 * may be passed on to the lookup and the release.
 */
#include "platform/shared_library.hpp"

#include <dlfcn.h>

#include <filesystem>

#include "platform/process.hpp"

namespace platform {

std::string library_file_name(const std::string& name) { return name + ".so"; }

LibraryHandle load_library_beside_executable(const std::string& name) {
  const std::filesystem::path executable(executable_path());
  if (executable.empty()) return nullptr;
  const std::filesystem::path full_path = executable.parent_path() / library_file_name(name);
  if (!std::filesystem::is_regular_file(full_path)) return nullptr;
  // RTLD_NOW makes an unresolved function fail the load here instead of at its first call.
  return static_cast<LibraryHandle>(dlopen(full_path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* library_symbol(LibraryHandle library, const char* name) {
  return library != nullptr ? dlsym(library, name) : nullptr;
}

void free_library(LibraryHandle library) {
  if (library != nullptr) dlclose(library);
}

}  // namespace platform

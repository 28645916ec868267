#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The full path of the running executable; empty when the system does not say.
std::string executable_path();

// The size of a page of memory, as the system reports it; 4096 when it does not.
std::size_t page_size();

}  // namespace platform

#pragma once

#include <string>

namespace platform {

// The full path of the running executable; empty when the system does not say.
std::string executable_path();

}  // namespace platform

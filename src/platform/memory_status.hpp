#pragma once

#include <cstdint>

// The memory figures of the developer overlay, in bytes; 0 when the system
// does not say.
namespace platform {

// The memory the process holds now and at most so far (resident sets).
std::uint64_t process_memory_bytes();
std::uint64_t process_peak_memory_bytes();
// Physical memory still available to programs.
std::uint64_t available_physical_bytes();

}  // namespace platform

#pragma once

#include <string>

// Call stacks and the names of the functions in them, as the symbol services
// of the original platform gave them.
namespace platform {

// Fills frames with the return addresses of the calling thread, innermost
// first, at most capacity of them; returns how many were stored.
int capture_call_stack(void** frames, int capacity);

// The readable name of the function that holds the address; empty when the
// program's symbol tables do not name it.
std::string symbol_name(const void* address);

}  // namespace platform

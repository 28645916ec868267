#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The full path of the running executable; empty when the system does not say.
std::string executable_path();

// The size of a page of memory, as the system reports it; 4096 when it does not.
std::size_t page_size();

// Makes every thread started from now on allocate from the process's one
// heap; called first thing, before any thread starts.
void use_one_heap_for_all_threads();

// The process's command line as GetCommandLineA gave it: the program and its
// arguments separated by blanks, each one that holds a blank in double
// quotes; empty when the system does not say.
std::string command_line();

// Raises an access violation at once, as a fault of the program would: the
// crash handler takes over.
[[noreturn]] void raise_access_violation();

}  // namespace platform

#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Where an address lies among the loaded program and libraries: the file's
// path, the number of its loaded segment (from 1, in the order of the file's
// program headers) and the offset inside it. A segment and offset pair is the
// same in every run of one build, whatever address the file was loaded at.
struct CodeLocation {
  std::string module;  // empty when no loaded file holds the address
  int section = 0;
  std::uint64_t offset = 0;
  // The readable name of the exported symbol that holds the address, and the
  // distance from its start; empty when none does (a program's own functions
  // are named only when it exports them).
  std::string symbol;
  std::uint64_t displacement = 0;
};

CodeLocation locate_code_address(const void* address);

// The operating system's name, release, version and machine ("Linux 6.1.0 #1
// SMP ... x86_64"); empty when the system does not say.
std::string system_version_text();

}  // namespace platform

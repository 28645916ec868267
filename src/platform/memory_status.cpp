/*
 * Reads each figure afresh from a line of Linux's /proc files, keeping nothing between calls; a
 * file, key or number that cannot be read gives 0.
 */
#include "platform/memory_status.hpp"

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// The value of a "Key:   1234 kB" line of a /proc file, in bytes.
std::uint64_t kilobytes_field(const char* file, const char* key) {
  std::FILE* status = std::fopen(file, "r");
  if (status == nullptr) return 0;
  const std::size_t key_length = std::strlen(key);
  char line[256];
  unsigned long long kilobytes = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    // The colon makes the key match whole, not as the beginning of a longer one.
    if (std::strncmp(line, key, key_length) == 0 && line[key_length] == ':') {
      std::sscanf(line + key_length + 1, "%llu", &kilobytes);
      break;
    }
  }
  std::fclose(status);
  // The kernel's kB are units of 1024 bytes: 2048 gives 2097152.
  return kilobytes * 1024;
}

}  // namespace

std::uint64_t process_memory_bytes() { return kilobytes_field("/proc/self/status", "VmRSS"); }

std::uint64_t process_peak_memory_bytes() { return kilobytes_field("/proc/self/status", "VmHWM"); }

std::uint64_t available_physical_bytes() { return kilobytes_field("/proc/meminfo", "MemAvailable"); }

}  // namespace platform

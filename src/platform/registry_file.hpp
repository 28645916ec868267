#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text of a registry file: a first line "coralvane-registry 1", then one
// line per value: subkey, name, type and size in decimal, and the bytes in
// hexadecimal, separated by tabs. Subkeys and names hold no tab or line end.
namespace platform {

struct RegistryValue {
  std::string subkey;  // "" for the key itself, else "Sub" or "Sub\Deeper"
  std::string name;
  std::uint32_t type = 0;
  std::string data;
};

// Reads the file's text into values; false when anything in it was damaged,
// in which case values keeps every line that could be read.
bool read_registry_file(std::string_view text, std::vector<RegistryValue>& values);
std::string write_registry_file(const std::vector<RegistryValue>& values);

}  // namespace platform

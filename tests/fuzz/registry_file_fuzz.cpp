// The registry stand-in's file read from the input; what could be read is
// written again and must read back whole and the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/registry_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<platform::RegistryValue> values;
  platform::read_registry_file(std::string_view(reinterpret_cast<const char*>(data), size), values);
  std::vector<platform::RegistryValue> again;
  if (!platform::read_registry_file(platform::write_registry_file(values), again) || again.size() != values.size())
    std::abort();
  for (std::size_t i = 0; i < values.size(); ++i)
    if (again[i].data != values[i].data || again[i].type != values[i].type) std::abort();
  return 0;
}

// The binary property file read into a property manager, then written back.
#include <cstdint>

#include "corva/kite/properties/PropertyManager.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("input.bin", data, size);
  corva::properties::PropertyManager manager;
  manager.set_read_only();
  // Only a file that cannot be opened raises; the input always opens.
  manager.load(path.c_str());
  if (!manager.groups().empty()) manager.save(fuzz_support::input_folder().file("saved.bin").c_str());
  return 0;
}

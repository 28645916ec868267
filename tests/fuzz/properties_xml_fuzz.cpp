// The properties XML read into a property manager of the layer, then written
// back as a modified manager writes it.
#include <cstdint>

#include "corva/kite/KitePropertyManager.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("input.xml", data, size);
  corva::kite::KitePropertyManager manager;
  manager.set_read_only();
  manager.load(path.c_str());
  manager.save(fuzz_support::input_folder().file("saved.xml").c_str());
  return 0;
}

// An XML document of the layer read whole, then written back as the game
// writes its documents.
#include <cstdint>

#include "corva/kite/xml/Document.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("input.xml", data, size);
  corva::kite::xml::Document document;
  if (!document.load(path)) return 0;
  document.save(fuzz_support::input_folder().file("saved.xml"));
  return 0;
}

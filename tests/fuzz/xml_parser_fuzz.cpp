// The engine's streaming XML parser, record by record to the end or an error.
#include <cstdint>

#include "engine/XMLParser.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("input.xml", data, size);
  Kite::XMLParser parser;
  if (!parser.Open(path)) return 0;
  Kite::XMLElement element;
  while (parser.ReadElement(&element)) {
  }
  return 0;
}

// A file opened as the save reader opens one (current or legacy stream, by its
// header), then read as a run of counted references to objects of every saved
// class, failures kept in the stream state, until the stream fails.
#include <cstdint>
#include <memory>

#include "core/save_types.hpp"
#include "corva/io/IArcStream.hpp"
#include "corva/io/Object.hpp"
#include "corva/io/counted_references.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  corva::tidewell::core::link_save_types();
  const std::string path = fuzz_support::write_input("input.dat", data, size);
  corva::io::IArcStream stream;
  stream.open(path, 0, 0);
  std::shared_ptr<corva::io::Object> objects[16];
  for (auto& object : objects) {
    if (stream.failed()) break;
    stream >> object;
  }
  return 0;
}

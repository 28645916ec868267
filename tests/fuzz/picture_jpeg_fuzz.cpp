// JPEG pictures, loaded by name through the picture loader.
#include <cstdint>

#include "fuzz/picture_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::LoadPictureInput(data, size, ".jpg");
  return 0;
}

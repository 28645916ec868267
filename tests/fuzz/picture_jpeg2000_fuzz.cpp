// JPEG 2000 pictures (codestreams and JP2 files), loaded by name through the
// picture loader and the built-in codec module.
#include <cstdint>

#include "fuzz/picture_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool codec = ImageLib::LoadJPEG2000Codec();
  (void)codec;
  fuzz_support::LoadPictureInput(data, size, ".j2k");
  return 0;
}

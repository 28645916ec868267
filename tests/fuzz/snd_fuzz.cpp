// A ".snd" sound script read into an animation as the loader reads one.
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "animation/Animation.hpp"
#include "corva/io/IStream.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size),
                        std::ios_base::in | std::ios_base::binary);
  corva::io::IStream stream(&buffer);
  stream.detect_format();
  corva::kite::a3d::Animation animation;
  try {
    animation.read_sounds(stream);
  } catch (const std::runtime_error&) {
  }
  return 0;
}

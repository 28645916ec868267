// A positions path read from a binary stream, as the game's obstacle-map
// files hold them.
#include <cstdint>
#include <sstream>
#include <string>

#include "corva/io/IStream.hpp"
#include "corva/kite/PositionsPath.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size),
                        std::ios_base::in | std::ios_base::binary);
  corva::io::IStream stream(&buffer);
  corva::kite::PositionsPath path;
  corva::kite::read_positions_path(stream, path);
  for (std::int32_t i = 0; i < path.size(); ++i) path.position(i);
  return 0;
}

// A positions path read from a binary stream, as the game's obstacle-map
// files hold them, then moved, turned, scaled, flipped and tested against a
// box as a game may do with a path it read.
#include <cstdint>
#include <sstream>
#include <string>

#include "corva/io/IStream.hpp"
#include "corva/kite/PositionsPath.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Point = corva::kite::PositionsPath::Point;
  std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size),
                        std::ios_base::in | std::ios_base::binary);
  corva::io::IStream stream(&buffer);
  corva::kite::PositionsPath path;
  corva::kite::read_positions_path(stream, path);
  for (std::int32_t i = 0; i < path.size(); ++i) path.position(i);
  const Point middle(path.width() / 2, path.height() / 2);
  path.is_inside(Point(0, 0), Point(path.width(), path.height()));
  path.translate(Point(1, -1));
  path.rotate(0.5f, middle);
  path.scale(2.0f, -3.0f, middle);
  path.mirror_horizontally();
  path.mirror_vertically();
  return 0;
}

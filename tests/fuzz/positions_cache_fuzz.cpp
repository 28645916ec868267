// A ".pmap" positions file read as the level start reads it, once against a
// picture it was not made from and once against the fingerprint it carries,
// and the path it gives walked from end to end.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "corva/kite/PositionsPath.hpp"
#include "gui/characters/PositionsMap.hpp"
#include "gui/characters/positions_cache_file.hpp"

namespace {

void read_with(std::string_view bytes, std::uint64_t fingerprint) {
  corva::kite::PositionsPath path;
  std::string why;
  if (!corva::tidewell::gui::read_positions_cache(bytes, fingerprint, path, why)) return;
  corva::tidewell::gui::PositionsMap map;
  map.set_path(path);
  if (map.path().empty()) return;
  map.first_position();
  map.last_position();
  for (std::int32_t i = 0; i < map.path().size(); ++i) map.path().position(i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  read_with(bytes, 0);
  std::uint64_t carried = 0;
  if (size >= sizeof carried) std::memcpy(&carried, data + size - sizeof carried, sizeof carried);
  read_with(bytes, carried);
  return 0;
}

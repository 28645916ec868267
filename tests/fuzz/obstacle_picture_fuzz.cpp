// An obstacle picture (PNG, as the game ships them) decoded by the picture
// loader and made into the obstacle grid, added to it as an obstacle and
// mirrored, then searched as the walkers search it.
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "engine/ImageLib.hpp"
#include "engine/MemoryImage.hpp"
#include "fuzz/fuzz_input.hpp"
#include "gui/characters/ObstaclesMap.hpp"

namespace {

using corva::tidewell::gui::ObstaclesMap;

void walk(const ObstaclesMap& map) {
  const ObstaclesMap::Cell corner{map.width() - 1, map.height() - 1};
  const ObstaclesMap::Cell start = nearest_free_cell(map, {0, 0});
  find_wave_path(map, start, nearest_free_cell(map, corner));
  find_wave_path(map, corner, {map.width() / 2, map.height() / 2});
}

void use(const std::shared_ptr<Kite::MemoryImage>& image, int cell_size) {
  ObstaclesMap map(1024, 768);
  try {
    map.create(image, cell_size, cell_size);
  } catch (const std::runtime_error&) {
    return;  // refused: too large
  }
  walk(map);
  for (const ObstaclesMap::Cell position : {ObstaclesMap::Cell{0, 0}, ObstaclesMap::Cell{-512, -384}}) {
    try {
      map.add_obstacle(image.get(), position);
    } catch (const std::runtime_error&) {
      // beyond the map
    }
  }
  walk(map);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("input.png", data, size);
  const std::unique_ptr<ImageLib::Image> decoded = ImageLib::LoadImageByName(path, true);
  if (decoded == nullptr) return 0;
  auto image = std::make_shared<Kite::MemoryImage>();
  image->SetBits(decoded->GetBits(), decoded->GetWidth(), decoded->GetHeight(), false);
  use(image, 10);
  use(image, 1);
  return 0;
}

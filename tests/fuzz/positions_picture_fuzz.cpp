// A positions picture (PNG, as the game ships them) decoded by the picture
// loader and scanned into a positions map, whose ".pmap" form must read back
// to the same path.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/ImageLib.hpp"
#include "engine/MemoryImage.hpp"
#include "fuzz/fuzz_input.hpp"
#include "gui/characters/PositionsMap.hpp"
#include "gui/characters/positions_cache_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corva::tidewell::gui;
  const std::string path = fuzz_support::write_input("input.png", data, size);
  const std::unique_ptr<ImageLib::Image> decoded = ImageLib::LoadImageByName(path, true);
  if (decoded == nullptr) return 0;
  auto image = std::make_shared<Kite::MemoryImage>();
  image->SetBits(decoded->GetBits(), decoded->GetWidth(), decoded->GetHeight(), false);
  PositionsMap map;
  try {
    map.create(image);
  } catch (const std::runtime_error&) {
    return 0;  // refused: too large
  }
  const std::uint64_t fingerprint = picture_fingerprint(*image);
  corva::kite::PositionsPath read;
  std::string why;
  if (!read_positions_cache(positions_cache_bytes(map.path(), fingerprint), fingerprint, read, why)) std::abort();
  if (read.size() != map.path().size()) std::abort();
  for (std::int32_t i = 0; i < read.size(); ++i)
    if (!(read.position(i) == map.path().position(i))) std::abort();
  return 0;
}

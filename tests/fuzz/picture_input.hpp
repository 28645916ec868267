#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ImageLib.hpp"
#include "fuzz/fuzz_input.hpp"

namespace fuzz_support {

// Writes the input as "input" + extension and loads it by name, as the game
// loads its pictures, without alpha pictures.
inline void LoadPictureInput(const std::uint8_t* data, std::size_t size, const char* extension) {
  const std::string path = write_input(std::string("input") + extension, data, size);
  ImageLib::LoadImageByName(path, false);
}

}  // namespace fuzz_support

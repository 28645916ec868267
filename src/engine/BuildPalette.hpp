#pragma once

#include <cstdint>

namespace Kite {

// Gives each distinct pixel value of the width × height pixels an index in the
// order of first appearance, writing one index per pixel and each value into
// the table at its index. False, with the outputs partly written, as soon as a
// 257th distinct value turns up. Table entries past the distinct values are
// not written.
bool BuildPalette(const std::uint32_t* bits, int width, int height, std::uint8_t* indices, std::uint32_t* table);

}  // namespace Kite

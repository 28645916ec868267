#pragma once

#include <cstdint>
#include <vector>

#include "platform/window.hpp"

namespace test_support {

// What the window holds, row after row, as opaque 0xAARRGGBB words (empty
// when it has no 32-bit surface): SDL's own copy of the window's pixels.
std::vector<std::uint32_t> WindowPixels(platform::WindowHandle window);

}  // namespace test_support
